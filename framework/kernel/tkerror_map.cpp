// Small condition codes mapped to the framework's error codes.
#include "framework/kernel/tkerror.h"

uint32_t TKMapSmallCode(uint32_t code)
{
    if (code == 0 || code > 16384 || (code & (code - 1)) != 0) return code;
    uint32_t bit = uint32_t(__builtin_ctz(code));
    // Conditions 1..256 are errors, 512..16384 warnings.
    return (bit <= 8 ? 0x803FC100u : 0x403FC100u) + bit;
}
