// Between the reference table and the name table of the store.
#pragma once

#include "core/cellmgr/cmref.h"

CMRefHandle CMRefNewCounted(const CMRefRecord* record);  // a new unshared record, one use; 0 without memory
void CMRefFreeRecord(CMRefHandle handle);               // frees a record whatever its uses
CMRefRecord* CMRefEdit(CMRefHandle handle);              // an unshared record to change in place, or null
void CMNameForgetRecord(CMRefHandle handle);             // a name's last use went: drop its entry
// The range-name index follows the name table: an entry made or moved, and dropped.
uint32_t CMRangeNameIndexPut(CMRefHandle name, const char* text, const CMRefRecord* range, int16_t fileId);
void CMRangeNameIndexDrop(CMRefHandle name);
const char* CMNameTextOfRecord(const CMRefRecord* record);  // the text of a name record, or null
