// Loading a native document: the container's flags while it loads, the header of its
// "Vyn Property" stream with the password check, the root object of the stream made by its
// class id and loaded, and the end record. A load that fails or is refused leaves nothing of
// the stream behind: the half-made object is deleted and the container keeps what it had.
// User-interface thread only.
#pragma once

#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkstorage.h"
#include "shell/vrdarchive.h"
#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdstreamrecords.h"

#include <cstdint>

// Classes a stream may never make: the application object and its tools.
bool VRDIsLoadableClass(TKClassId classId);

// The object of the group that comes next: made by the owner from the group's class id,
// loaded, and closed by the end of its group with the same class id (any id when unchecked).
// A class that cannot be made here, or an object that takes no archive, raises 0x803FC11E; a
// failed load deletes the half-made object before the error passes on.
TKcObject* VRDRecordReadNewObject(VRDcStreamArchive* archive, TKcDSet* owner, bool checked);

// What a load of a native stream gives and takes.
struct VRDDocLoad {
    const char* password;  // null: none given
    uint8_t codePage;  // of the user interface
    VRDStreamHeader header;  // read from the stream
    int32_t typeCode = 3;  // of the file
};
// Reads the stream into the container: header (the password checked), root object (none
// in an empty document), end record. The object read replaces the container's stream object. 0, or
// kVRDWarnWrongPassword with nothing read; damaged streams raise.
uint32_t VRDDocLoadStream(VRDcCNVardle* doc, TKcStream* stream, VRDDocLoad* load);
// VRDDocLoadFromStorage: the native document of a container storage, its "Vyn Property"
// value ("WK3 Property" for type 7) with its file header checked first (formats too old or
// newer refused with their codes), then its document information (converted when the file's code page is another),
// with the container marked loading for the whole load and idle again after it, whatever
// happened.
uint32_t VRDDocLoadFromStorage(VRDcCNVardle* doc, TKcRootStorage* storage, VRDDocLoad* load);
