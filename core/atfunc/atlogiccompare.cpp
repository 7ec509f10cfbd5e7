// @functions that compare: a value between two bounds, and the identity of two texts or values.
#include "core/atfunc/atlogic.h"

#include "core/formula/fmdispatch.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tktextsearch.h"

#include <cstring>
#include <utility>

namespace {

int CompareNumbers(double a, double b)
{
    // Numbers that FMNumbersEqual accepts count as equal even when > would tell them apart, so a
    // strict bound excludes them as well.
    if (a == b || FMNumbersEqual(a, b)) return 0;
    return a > b ? 1 : -1;
}

// The sign of a - b for the two bounds' kind: texts by collation with case ignored.
int CompareAt(uint32_t a, uint32_t b, bool texts)
{
    if (texts) return CMStrCompare(FMNStackStringAt(a), FMNStackStringAt(b), 0);
    return CompareNumbers(FMNStackAt(a)->number, FMNStackAt(b)->number);
}

void Replace(uint32_t n, bool truth)
{
    // The operands go first, so truth must be worked out before the call, while their texts are
    // still on the stack.
    FMNStackDropN(n);
    truth ? FMNStackPushOne() : FMNStackPushZero();
}

}  // namespace

void AtValueBetween(int32_t count)
{
    int32_t mode = 0;
    if (count == 4) {
        NStackClassifyAt(0);
        if (!NStackConvertNum(1)) {
            AtCheckArgCount(count, 0);
            return;
        }
        // Popping the mode leaves the value and bounds at the same depths as with three arguments.
        mode = NStackPopInt();
        if (mode < 0 || mode > 3) {
            AtCheckArgCount(count, 1);
            return;
        }
    } else if (count != 3) {
        AtCheckArgCount(count, 0);
        return;
    }
    // Depth 2 the value, 1 and 0 the bounds.
    uint8_t high = NStackClassifyAt(0), low = NStackClassifyAt(1);
    bool texts = (high & kFMTagString) && (low & kFMTagString);
    if (!texts && !(high == kFMTagNumber && low == kFMTagNumber)) {
        // One entry is already gone when a mode was given, hence 1 for four arguments and 0 for
        // three.
        AtCheckArgCount(count, count - 3);
        return;
    }
    NStackCheckArgType(2, kFMMaskAnyValue);
    uint8_t value = NStackClassifyAt(2);
    // A value of another kind than the bounds answers 0, not an error.
    if (texts ? !(value & kFMTagString) : value != kFMTagNumber) {
        Replace(3, false);
        return;
    }
    uint32_t lo = 1, hi = 0;
    // Bounds may come in either order; only the depths are swapped, the stack stays as it is.
    if (CompareAt(lo, hi, texts) > 0) std::swap(lo, hi);
    int fromLow = CompareAt(2, lo, texts), toHigh = CompareAt(2, hi, texts);
    // Bit 2 makes the smaller bound strict, bit 1 the larger, whatever their order: value 10 with
    // bounds 10 and 5 gives 0 in mode 1, but 1 in mode 2.
    bool aboveLow = mode & 2 ? fromLow > 0 : fromLow >= 0;
    bool belowHigh = mode & 1 ? toHigh < 0 : toHigh <= 0;
    Replace(3, aboveLow && belowHigh);
}

void AtTextIdentical(int32_t)
{
    if (!FMNStackCheckStr2()) return;
    Replace(2, std::strcmp(FMNStackStringAt(1), FMNStackStringAt(0)) == 0);
}

void AtValuesIdentical(int32_t)
{
    if (!NStackCheckValue2()) return;
    bool texts = (NStackClassifyAt(0) & kFMTagString) && (NStackClassifyAt(1) & kFMTagString);
    int sign = 1;
    // A nonzero return discards sign, so the texts then count as different.
    if (texts) {
        // Case and accents count: identity, not collation.
        if (TKStrCompareByChar(FMNStackStringAt(1), -1, FMNStackStringAt(0), -1, &sign, kTKFoldExact, 1))
            sign = 1;
    } else {
        sign = FMNStackCompare(3);
    }
    Replace(2, sign == 0);
}
