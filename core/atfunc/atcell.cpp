// Cells as the searching and matching bodies compare them.
#include "core/atfunc/atcell.h"

#include "core/formula/fmpacked.h"
#include "core/string/cmstring.h"

ATCell ATCellOf(const CMCellView& v)
{
    double x;
    if (FMCellViewNumber(v, &x)) {
        // A number that is not finite is what the stack's classification makes of it.
        uint8_t err = FMNumberErrKind(x);
        return err ? ATCell{err, 0.0, nullptr} : ATCell{kFMTagNumber, x, nullptr};
    }
    switch (v.kind) {
    case kCMViewLabel:
    case kCMViewString:
        return {kFMTagString, 0.0, v.text};
    case kCMViewErr:
        return {kFMTagErr, 0.0, nullptr};
    case kCMViewNA:
        return {kFMTagNA, 0.0, nullptr};
    default:
        return {kFMTagBlank, 0.0, nullptr};
    }
}

ATCell ATCellAt(CMCellAddr a)
{
    CMCellView v;
    CMCellViewAt(a, &v);
    return ATCellOf(v);
}

int ATCompareNumbers(double a, double b)
{
    if (a == b || FMNumbersEqual(a, b)) return 0;
    return a > b ? 1 : -1;
}

int ATCompareTexts(const char* a, const char* b, uint32_t mode)
{
    return CMStrCompare(a, b, mode == 1 ? 1 : 0);
}
