// Between the files of the driver manager.
#pragma once

#include "core/dbase/extdb/dxmanager.h"
#include "framework/kernel/tkmemory.h"

// Names of drivers and databases compare character by character, letter case aside.
bool DXSameName(const char* a, const char* b);
void DXCopyEntryRecord(DXEntryRecord* record, const DXConfigEntry* entry);  // a database entry
// Loads a library by name and calls its entry 1; with the driver path, the installation's
// component folders are searched first for the time of the load. Raises what the load raises.
void DXLoadLibraryEntry(const char* name, bool driverPath, uint32_t* library, const DXDriverTable** table);

// Where the configuration's text comes from: read fills out with up to room bytes and answers
// how many, 0 at the end.
struct DXByteSource {
    uint32_t (*read)(void* user, char* out, uint32_t room);
    void* user;
};
// The driver entries of a configuration text, their databases attached, in the pool; raises
// kDXErrSyntax.
DXConfigEntry* DXConfigParse(const DXByteSource& source, TKPoolId pool);
