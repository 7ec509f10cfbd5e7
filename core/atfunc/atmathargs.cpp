// Argument count checks and numeric conversion for the numeric bodies.
#include "core/atfunc/atmathargs.h"

#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>

bool ATTakeNumbers(int32_t count, int32_t least, int32_t most)
{
    if (count < least || count > most || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return false;
    }
    if (count == 0) return true;
    uint32_t n = uint32_t(count);
    NStackClassifyArgs(n - 1);
    return NStackTestArgsMask(n, kFMMaskNumber) || NStackConvertNum(n);
}

void ATApplyToTop(int32_t count, double (*f)(double))
{
    if (ATTakeNumbers(count, 1, 1)) ATReplaceTop(f(FMNStackAt(0)->number));
}

void ATReplaceTop(double r)
{
    FMNStackDrop();
    std::isfinite(r) ? NStackPushReal(r) : FMNStackPushErr();
}
