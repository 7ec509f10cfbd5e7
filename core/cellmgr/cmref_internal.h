// Between the reference table and the name table of the store.
#pragma once

#include "core/cellmgr/cmref.h"

CMRefHandle CMRefNewCounted(const CMRefRecord* record);  // a new unshared record, one use; 0 without memory
void CMRefFreeRecord(CMRefHandle handle);  // frees a record whatever its uses
CMRefRecord* CMRefEdit(CMRefHandle handle);  // an unshared record to change in place, or null
void CMRefHold(CMRefHandle handle);  // one more use of any record (a formula copied)
bool CMRefIsShared(CMRefHandle handle);  // a record of the shared index
// The order cache of a shared range: the formula of its range placed last by the natural order,
// valid for one ordering pass (mark kCMRefOrderCached); null when not set.
void* CMRefOrderCache(CMRefHandle handle);
void CMRefOrderCacheSet(CMRefHandle handle, void* formula);
void CMRefOrderCachesClear();
void CMNameForgetRecord(CMRefHandle handle);  // a name's last use went: drop its entry
const char* CMNameTextOfRecord(const CMRefRecord* record);  // the text of a name record, or null
