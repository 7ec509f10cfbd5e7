// Collections as scripts see them: a collection of ranges (its items are texts, walked with a
// cursor) or an object collection (walked with its enumeration interface's iterator). Walk
// states travel to the engine as serials of the bridge's live walks, never as pointers.
#pragma once

#include "script/scbridge.h"

#include <cstdint>

int16_t SCIterItem(SCcBridge* bridge, VHandle* handle, SCItemParams* p);
int16_t SCIterFirst(SCcBridge* bridge, VHandle* handle, SCWalkParams* p);
// A step of a walk; counts the handle's walk steps and flushes the undo log every 1000 steps.
int16_t SCIterNext(SCcBridge* bridge, VHandle* handle, SCWalkParams* p);
int16_t SCIterEnd(SCcBridge* bridge, VHandle* handle, SCWalkParams* p);  // flushes the undo log
// The collection members: Count (a get, or a call into the return slot), and the handle's
// own walk and item lookup by call (arguments[0] the return slot, then the key).
int16_t SCCollectionMember(SCcBridge* bridge, VHandle* handle, uint32_t memberId, uint16_t count,
                           SCValue* arguments);
// Ends the walks of the handle of that serial (0: every walk), giving their iterators back.
void SCEndWalks(SCcBridge* bridge, uint32_t handleSerial);
