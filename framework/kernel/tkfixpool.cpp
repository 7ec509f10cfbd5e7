// The kernel's pool allocation as the sibling libraries call it.
#include "framework/kernel/tkfixpool.h"

void* TKPoolAlloc(TKPoolId pool, uint32_t size, uint16_t step, uint16_t type)
{
    return TKMemAlloc(pool, size, step, type);
}

void* TKPoolRealloc(void* block, uint32_t size, uint16_t step, uint16_t type)
{
    return TKMemRealloc(block, size, step, type);
}

void TKPoolFree(void* block) { TKMemFree(block); }

uintptr_t TKPoolIdentity(uintptr_t value) { return value; }
