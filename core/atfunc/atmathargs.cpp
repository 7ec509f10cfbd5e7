// Argument count checks and numeric conversion for the numeric bodies.
#include "core/atfunc/atmathargs.h"

#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>

// Brings a body's arguments on the value stack to numbers and puts one result in their place. The
// count is checked against the limits and the stack depth before an argument is read, and the
// ATApply functions call f only once the conversion has succeeded. ATReplaceArgsBy then drops the
// arguments and pushes the result.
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

bool ATTakeNumberArgs(int32_t count, int32_t least, int32_t most, double* out)
{
    if (!ATTakeNumbers(count, least, most)) return false;
    // The last argument is on top: with count 3, out[0] comes from depth 2 and out[2] from depth
    // 0.
    for (int32_t i = 0; i < count; ++i) out[i] = FMNStackAt(uint32_t(count - 1 - i))->number;
    return true;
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

int32_t ATShortOf(double x)
{
    double t = std::trunc(x);
    // The test precedes the cast, which is undefined out of range: 32767.9 gives 32767, while
    // 32768 and NaN give -32768.
    return t >= -32768.0 && t < 32768.0 ? int32_t(t) : -32768;
}

void ATApplyToTop(int32_t count, double (*f)(double))
{
    if (ATTakeNumbers(count, 1, 1)) ATReplaceTop(f(FMNStackAt(0)->number));
}

void ATApplyToArgs(int32_t count, int32_t n, double (*f)(const double* args))
{
    double args[7];
    // n is tested first, since args holds 7 numbers.
    if (n <= 7 && ATTakeNumberArgs(count, n, n, args)) ATReplaceArgsBy(uint32_t(n), f(args));
}

void ATReplaceTop(double r) { ATReplaceArgsBy(1, r); }

void ATReplaceArgsBy(uint32_t n, double r)
{
    FMNStackDropN(n);
    switch (FMNumberErrKind(r)) {
    case kFMTagErr:
        FMNStackPushErr();
        break;
    case kFMTagNA:
        FMNStackPushNA();
        break;
    default:
        NStackPushReal(r);
    }
}
