// The handler stack. Kernel-internal.
#pragma once

#include "framework/kernel/tklink.h"

#include <cstdint>

// Levels of notice delivery, each with the next record it will call.
uint32_t TKHandlerStackPush(TKLinkRecord* first);  // a new level; answers its index
void TKHandlerStackPop(uint32_t level);  // the level and those above it end
TKLinkRecord* TKHandlerStackEntry(uint32_t level);
// Stores an entry; mode other than 0 keeps the old entry for an error unwinding the frame.
void TKHandlerStackStore(uint32_t level, TKLinkRecord* record, uint16_t mode);
// Moves every entry holding the record on to the record that follows it in its source.
void TKHandlerStackSkip(const TKLinkRecord* record, uint16_t mode);
