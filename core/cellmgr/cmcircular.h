// The cells of circular references that the natural order found: each formula that closes a
// circle is kept dirty, and the list names them.
#pragma once

#include "core/cellmgr/cmaddr.h"

#include <vector>

// The global addresses of the formulas that close a circle, in chain order; empty when none.
std::vector<CMCellAddr> CMListCircularCells();
