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
// The range-name index follows the name table: an entry made or moved, and dropped.
uint32_t CMRangeNameIndexPut(CMRefHandle name, const char* text, const CMRefRecord* range, int16_t fileId);
void CMRangeNameIndexDrop(CMRefHandle name);
const char* CMNameTextOfRecord(const CMRefRecord* record);  // the text of a name record, or null
// Calls fn for every record in use, which may change it in place and answers whether it did;
// the shared records are then indexed by their new content (one equal to another stops being
// shared). Used when sheets move.
void CMRefEditAll(bool (*fn)(CMRefHandle handle, CMRefRecord* record, void* user), void* user);
void CMRefRewrite(CMRefHandle handle, const CMRefRecord* content);  // one record, indexed again
