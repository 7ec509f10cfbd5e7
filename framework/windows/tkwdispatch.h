// Event delivery: one record to one window's handler by kind, with the pre-check against
// the states in progress, the automatic notice to the owner and the listeners, notices that
// climb the owner chain, and the walk over the window tree.
#pragma once

#include "framework/windows/tkwevent.h"

#include <cstdint>

class TKcWindow;

// Delivers a record to a window; 0 for a null or closing window, else the handler's answer.
uint32_t TKWindowDispatchEvent(TKcWindow* window, TKEventRecord* event);
// Hands a record to the window's owner; 0 without one, or when it closes or refuses notices.
uint32_t TKWindowNotifyOwner(TKcWindow* window, TKEventRecord* event);
// Fills a notice record: sender, target = the sender's owner, the window's id, value, class
// bit and data. Answers the data.
uintptr_t TKNoticeFill(TKcWindow* window, TKEventRecord* notice, TKcWindow* sender, uint16_t value,
                       uint32_t classBit, uintptr_t data);
// A notice about a control window to its owner and its link part's listeners, unless its
// notice mask holds the class bit.
void TKWindowSendEvent(TKcWindow* window, uint16_t value, uint32_t classBit, uintptr_t data);
// Whether the window takes input while the states of the mask are in progress.
uint32_t TKWindowAcceptsState(TKcWindow* window, uint32_t states);
// The test itself, with an acceptance word (menu items pass their mode word).
bool TKAcceptsStates(uint32_t acceptance, uint32_t states);
// Calls callback(window, argument) for every window of the tree from the application's root
// (the root's following siblings included), or of every tree of a window without a parent
// while there is no root; parents before children. A non-zero answer ends the walk and is
// answered.
uint32_t TKWindowTreeForEach(uint32_t (*callback)(TKcWindow* window, uintptr_t argument), uintptr_t argument);
