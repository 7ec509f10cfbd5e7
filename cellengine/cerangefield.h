// The range services the cell engine gives the window layer's range fields.
#pragma once

#include <cstdint>

struct TKRangeFieldServices;

// The table (static); CEEngineStartup registers it.
const TKRangeFieldServices* CERangeFieldServices();
// The selection the user sees: the active view's when it is a range, else the current
// selection; 0 without a document.
uint32_t CEActiveSelection(uint16_t extent[6]);
