// Absolute value, nudged truncation and the two remainders.
#include "core/atfunc/atmath.h"

#include "core/atfunc/atmathargs.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"

#include <cmath>

// Each body here converts its arguments with ATTakeNumbers and does nothing more when that fails.
// The floored modulo starts from the remainder that FMNStackRemainder leaves on the stack and
// corrects its sign.
void AtAbsolute(int32_t count)
{
    if (ATTakeNumbers(count, 1, 1)) ATReplaceTop(std::fabs(FMNStackAt(0)->number));
}

void AtTruncate(int32_t count)
{
    if (ATTakeNumbers(count, 1, 1)) ATReplaceTop(FMTruncNudgedValue(FMNStackAt(0)->number));
}

void AtRemainder(int32_t count)
{
    if (ATTakeNumbers(count, 2, 2)) FMNStackRemainder();
}

void AtFlooredModulo(int32_t count)
{
    if (!ATTakeNumbers(count, 2, 2)) return;
    // Both are read now, since the remainder takes their place on the stack.
    double a = FMNStackAt(1)->number, b = FMNStackAt(0)->number;
    FMNStackRemainder();
    if (NStackClassifyAt(0) != kFMTagNumber) return;
    double r = FMNStackAt(0)->number;
    bool signsDiffer = (a < 0 && b > 0) || (a > 0 && b < 0);
    // For -7 and 3 the remainder -1 becomes 2; a zero remainder stays.
    if (r != 0 && signsDiffer) ATReplaceTop(r + b);
}
