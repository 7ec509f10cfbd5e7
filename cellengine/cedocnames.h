// The names that a document makes for its range objects: the hidden generated names (text 0x19,
// "T", a counter) that back a range whose reference is not a plain range of its own document,
// so that the store moves them with their cells.
#pragma once

#include "cellengine/cerefholder.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

// A new hidden name in the file of the holder's reference for the range it stands for, with one
// use held for the caller; 0 when no name can be made.
CMRefHandle CEMakeHiddenName(const CEcRefHolder* holder);
// The hidden name moved to the range (file-relative sheets): 0 or the store's error.
uint32_t CERedefineHiddenName(CMRefHandle name, const CMRefRecord* range);
const char* CENameTextOf(CMRefHandle name);  // the text of a name's record, or null
bool CEIsHiddenName(CMRefHandle name);  // a generated name
void CEDeleteHiddenName(CMRefHandle name);  // its reference becomes a deleted reference
// 0 when the text is acceptable as a range name, else the store's code.
uint32_t CERangeNameCheck(const char* text);
