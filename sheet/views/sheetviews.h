// The worksheet views (the SHEET tool's views subsystem): the tool object with its class
// factory and the state its views share, and the per-view state of a worksheet.
#pragma once

#include "sheet/views/shtool.h"
#include "sheet/views/shviewdata.h"
