// The used area as a worksheet range answers it: the cell engine's kinds, and a sheet's last
// used cell widened by label text that runs over into the columns on its right (TDcRange's
// UsedArea, shusedarea.cpp).
#pragma once

#include "cellengine/ceusedarea.h"

#include <cstdint>

enum : uint16_t {
    kSHUsedSheetDrawn = 11,  // the sheet's last used cell with its drawn objects
    kSHUsedSheetShown = 12,  // as 11, with labels that run over to the right
};
