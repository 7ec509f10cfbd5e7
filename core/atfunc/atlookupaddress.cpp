// The address text of a sheet, column and row by number, with the dollar signs of one of eight
// kinds.
#include "core/atfunc/atlookup.h"

#include "core/formula/fmaddress.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>
#include <cstdio>

namespace {

// A 1-based number below limit + 1 that truncates to at least 1, else 0.
uint32_t Ordinal(double x, uint32_t limit)
{
    if (!(x > -1 && x < double(limit) + 1)) return 0;
    return uint32_t(std::trunc(x));
}

}  // namespace

void AtAddressText(int32_t count)
{
    if (count != 4 || FMNStackDepth() < 4) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (!NStackCheckNum4()) return;
    uint32_t kind = Ordinal(FMNStackAt(0)->number, 8), column = Ordinal(FMNStackAt(2)->number, 256),
             sheet = Ordinal(FMNStackAt(3)->number, 256);
    double row = std::trunc(FMNStackAt(1)->number);
    FMNStackDropN(4);
    if (!kind || !column || !sheet || !(row > 0 && row < 65537)) {
        FMNStackPushErr();
        return;
    }
    // Of kind - 1, bit 2 leaves the sheet's dollar sign out, bit 0 the column's, bit 1 the row's.
    uint32_t k = kind - 1;
    char text[16];
    char* p = text;
    if (!(k & 4)) *p++ = '$';
    FMColumnLetters(&p, sheet - 1);
    *p++ = ':';
    if (!(k & 1)) *p++ = '$';
    FMColumnLetters(&p, column - 1);
    if (!(k & 2)) *p++ = '$';
    std::snprintf(p, size_t(text + sizeof text - p), "%u", uint32_t(row));
    FMNStackPushString(text);
}
