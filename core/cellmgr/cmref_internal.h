// Between the reference table and the name table of the store.
#pragma once

#include "core/cellmgr/cmref.h"

CMRefHandle CMRefNewCounted(const CMRefRecord* record);  // a new unshared record, one use; 0 without memory
void CMRefFreeRecord(CMRefHandle handle);               // frees a record whatever its uses
CMRefRecord* CMRefEdit(CMRefHandle handle);              // an unshared record to change in place, or null
void CMNameForgetRecord(CMRefHandle handle);             // a name's last use went: drop its entry
