// The number texts the cell engine gives the window layer's dialog number fields.
#pragma once

struct TKNumberTextServices;

// The table (static); CEEngineStartup registers it.
const TKNumberTextServices* CEDlgNumberServices();
