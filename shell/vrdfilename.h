// File-name objects: a path held in its full DOS form, split into directory and name, with the
// text it stands for, whether that file exists and whether two objects name one file.
#pragma once

#include "framework/kernel/tkpath.h"

#include <cstdint>

class VRDcFileName : public TKPathRecord {
public:
    const char* Text();  // the full path
    bool Exists();  // a file (not a folder) of that name exists
    bool Equals(VRDcFileName* other);  // directory and name equal without regard to case
};

// A new file-name object for a path, relative ones taken from the current directory (the
// caller's, for VRDFileNameDtor); null when no memory is left. A path that does not fit the
// record raises 0x803FC10F.
VRDcFileName* VRDNewFileName(const char* path);
// Destroys a file-name object; flag bit 0 frees its memory too. Null is ignored.
void VRDFileNameDtor(VRDcFileName* name, uint32_t flags);
