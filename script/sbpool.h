// The helper-object tool's memory pools. A helper object a script still holds keeps its pool:
// the tool letting go of a pool destroys it at once only when none of its blocks is held, else
// as the last of them is freed.
#pragma once

#include "framework/kernel/tkmemory.h"

// A pool for the tool (flags as TKPoolCreate's); raises kTKErrOutOfMemory when none can be made.
TKPoolId SBPoolCreate(const char* name, uint16_t flags);
// The tool lets go of the pool (0 is ignored).
void SBPoolRelease(TKPoolId pool);
// The operator delete of the helper objects: frees the block, then destroys each pool the tool
// let go of that holds no block any more.
void SBPoolFree(void* block);
