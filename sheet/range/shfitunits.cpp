// Row units, graphic units and the row height that a font size needs.
#include "sheet/range/shfit.h"

#include <algorithm>

int32_t SHRowUnitsToGru(int32_t units) { return units * 1740 / 100; }
int32_t SHGruToRowUnits(int32_t gru) { return (gru * 100 + 880) / 1740; }

int32_t SHFontRowUnits(int32_t points)
{
    points = std::clamp(points, 0, 255);
    // round(p x 1.2) with halves up, in integers: (12p + 5) / 10.
    return std::min((12 * points + 5) / 10, kSHMaxRowUnits);
}
