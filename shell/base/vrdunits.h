// Units the shell converts for the tools: the style manager's size value (attribute 76 of a
// style element) in points.
#pragma once

#include <cstdint>

// (value x 100 / 83 + 16) / 32, both divisions whole-number.
int32_t VRDStyleSizeConvert(int32_t value);
