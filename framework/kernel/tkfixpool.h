// The kernel's pool allocation as the sibling libraries call it: step is the allocation
// flags word (0x400 zero-fills), type the clean-up kind. Blocks belong to the caller.
#pragma once

#include "framework/kernel/tkmemory.h"

void* TKPoolAlloc(TKPoolId pool, uint32_t size, uint16_t step, uint16_t type);  // TKMemAlloc
void* TKPoolRealloc(void* block, uint32_t size, uint16_t step, uint16_t type);  // TKMemRealloc
void TKPoolFree(void* block);  // TKMemFree
uintptr_t TKPoolIdentity(uintptr_t value);  // answers value
