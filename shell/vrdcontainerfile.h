// Writing and reading a workbook's container file: the record stream in the file type's
// value ("Vyn Property" or "WK3 Property") framed by header, password and end records, with
// the document information beside it. A save goes into the container's pending changes and
// is kept only when everything was written: a save that fails part-way leaves the previous
// file whole. A load that fails leaves nothing open. User-interface thread only.
#pragma once

#include "framework/kernel/tkpath.h"
#include "shell/vrddocinfo.h"
#include "shell/vrdstreamrecords.h"

#include <cstdint>
#include <functional>

// The workbook's value of a container file type; false for a type that is not one.
bool VRDWorkbookValue(uint8_t fileType, const char** name, const char** type);

// What the container's objects write, or read, between the header and the end record.
using VRDStreamBody = std::function<void(VRDcStreamArchive* archive)>;

struct VRDContainerSave {
    uint8_t fileType;
    uint16_t revision;
    uint8_t charset;  // of the user-interface code page
    VRDcFileCipher* password;  // null: none
    VRDDocInfo* info;  // null: none written
};
// Makes the file anew and keeps it when the body and every value were written; any error is
// raised after the pending file is dropped. A type that is not a container file: 0x803FC170.
void VRDContainerWriteFile(TKPathRecord* name, const VRDContainerSave& save, const VRDStreamBody& body);

struct VRDContainerOpen {
    uint8_t fileType;
    const char* password;  // null: none given
    VRDStreamHeader header;  // read from the file
    VRDDocInfo* info;  // null: not read
};
// Reads the header (the password checked), the body, the end record and the document
// information. 0, or kVRDWarnWrongPassword with nothing read; other errors are raised.
uint32_t VRDContainerReadFile(TKPathRecord* name, VRDContainerOpen* open, const VRDStreamBody& body);

// Tells the user (information 0x4000C13F) when the file carries the mail-routing tool's
// value; a file without it passes quietly.
void VRDRoutedRangeCheck(TKcStorageRoot* root);
