// The range services the cell engine gives the window layer's range fields.
#pragma once

struct TKRangeFieldServices;

// The table (static); CEEngineStartup registers it.
const TKRangeFieldServices* CERangeFieldServices();
