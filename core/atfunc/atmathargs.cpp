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

bool ATNumberAt(uint32_t depth, double* out)
{
    gFMCheckResult = 0;
    NStackClassifyAt(depth);
    if (!NStackCheckArgType(depth, kFMMaskValue)) return false;
    const FMStackValue* v = FMNStackAt(depth);
    *out = (v->tag & kFMTagString) ? 0.0 : v->number;
    return true;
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
