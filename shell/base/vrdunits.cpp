// The style manager's size values in points.
#include "shell/base/vrdunits.h"

int32_t VRDStyleSizeConvert(int32_t value) { return (value * 100 / 83 + 16) / 32; }
