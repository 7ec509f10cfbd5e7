// Between the reference table and the names and links of the store.
#pragma once

#include "core/cellmgr/cmref.h"

// What a record of the table is for: a formula's (or anyone's counted) record, a name's entry
// record (its words are handles, not corners) or a name's definition.
enum CMRefRole : uint8_t {
    kCMRefRoleFormula = 0,
    kCMRefRoleEntry = 1,
    kCMRefRoleDefinition = 2,
};

CMRefHandle CMRefNewCounted(const CMRefRecord* record);  // a new unshared record, one use; 0 without memory
// A new unshared record of a name with its owner (the name entry): an entry record starts
// without uses, a definition with the one its entry holds; 0 without memory.
CMRefHandle CMRefNewOwned(const CMRefRecord* record, CMRefRole role, void* owner);
void* CMRefOwner(CMRefHandle handle);  // the owner of a name's record, or null
CMRefRole CMRefRoleOf(CMRefHandle handle);
void CMRefFreeRecord(CMRefHandle handle);  // frees a record whatever its uses
CMRefRecord* CMRefEdit(CMRefHandle handle);  // an unshared record to change in place, or null
void CMRefHold(CMRefHandle handle);  // one more use of any record (a formula copied)
// Takes a use off without its consequences: the caller gives one back before anyone looks.
void CMRefUseTakeBack(CMRefHandle handle);
bool CMRefIsShared(CMRefHandle handle);  // a record of the shared index
// Calls fn for every record in use whatever its role (fn does not change them).
void CMRefVisitAll(void (*fn)(CMRefHandle handle, const CMRefRecord* record, CMRefRole role, void* user),
                   void* user);
// The order cache of a shared range: the formula of its range placed last by the natural order,
// valid for one ordering pass (mark kCMRefOrderCached); null when not set.
void* CMRefOrderCache(CMRefHandle handle);
void CMRefOrderCacheSet(CMRefHandle handle, void* formula);
void CMRefOrderCachesClear();
// The last use of a name entry's record went: the name goes unless it is still wanted.
void CMNameUsesGone(CMRefHandle entry);
