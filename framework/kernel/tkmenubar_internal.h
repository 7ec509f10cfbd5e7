// The kernel's own entries of the menu bars: the template run that the resource builder
// bounds by the item record it reads.
#pragma once

#include "framework/kernel/tkmenubar.h"

#include <cstdint>

// Runs an item record's template in execute mode, reading no byte at or after end.
uint32_t TKRunItemTemplateIn(TKcMenuBar* bar, const uint8_t** cursor, const uint8_t* end, TKcItem* item,
                             uint32_t currentId);
