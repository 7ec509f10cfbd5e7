// The percentile of the values of a range with its decile and quartile forms, and the percent
// rank of a value among them.
#include "core/atfunc/atorderstat.h"

#include "core/atfunc/atmath.h"
#include "core/atfunc/atorderstat_internal.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

// The argument at depth as a number (a one-cell range as its cell); false when it is no number.
bool NumberArg(uint32_t depth, double* out)
{
    NStackClassifyAt(depth);
    if (!NStackCheckArgType(depth, kFMMaskNumber)) return false;
    *out = FMNStackAt(depth)->number;
    return true;
}

// A range argument of more than one cell that resolves.
bool SpreadRange(uint32_t depth)
{
    if (NStackClassifyAt(depth) != kFMTagRange) return false;
    const CMRefRecord* r = CMRefGet(FMNStackAt(depth)->ref);
    CMRefRecord range;
    return r && !CMRefResolve(r, &range, 0) &&
           uint64_t(CMRefRowCount(&range)) * CMRefColCount(&range) * CMRefSheetCount(&range) > 1;
}

// The value at fraction k of the sorted values, between the two neighbours it falls between.
double At(const ATOrderValues& v, double k)
{
    if (k == 0) return v.at[0];
    // One value is every percentile of itself.
    if (k == 1 || v.n == 1) return v.at[v.n - 1];
    double s = 1.0 / (v.n - 1);
    double l = std::trunc(k * (v.n - 1)), f = (k - l * s) / s;
    uint32_t i = uint32_t(l);
    if (i + 1 >= v.n) return v.at[v.n - 1];
    return v.at[i] + f * (v.at[i + 1] - v.at[i]);
}

// The fraction argument below the range replaced by trunc(value) / parts, when that is 0..parts.
bool ToFraction(int32_t count, double parts)
{
    double x;
    if (count != 2 || FMNStackDepth() < 2 || !NumberArg(1, &x)) return false;
    double whole = FMTruncNudgedValue(x);
    if (whole < 0 || whole > parts) return false;
    FMNStackAt(1)->number = whole / parts;
    return true;
}

}  // namespace

void AtPercentile(int32_t count)
{
    if (count != 2 || FMNStackDepth() < 2 || NStackClassifyAt(0) != kFMTagRange) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (!SpreadRange(0)) {
        NStackDropPushErr(2);
        return;
    }
    double k;
    if (!NumberArg(1, &k) || !(k >= 0 && k <= 1)) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATOrderValues v;
    ATGathered g = ATGatherValues(1, 0, FMArgForEachCellRuns, true, &v);
    if (g != ATGathered::kReady) {
        ATAnswerGathered(g, count, 0);
        return;
    }
    ATReplaceArgs(2, 0, At(v, k));
}

void AtDecile(int32_t count)
{
    if (ToFraction(count, 10))
        AtPercentile(count);
    else
        NStackDropPushErr(uint32_t(count));
}

void AtQuartile(int32_t count)
{
    if (ToFraction(count, 4))
        AtPercentile(count);
    else
        NStackDropPushErr(uint32_t(count));
}

void AtPercentRank(int32_t count)
{
    if (count < 2 || count > 3 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint32_t above = uint32_t(count) - 2;  // the digits argument over the range
    double digits = 2, x;
    bool valid = true;
    if (count == 3) {
        valid = NumberArg(0, &digits);
        digits = FMTruncNudgedValue(digits);
        valid = valid && digits >= 0 && digits <= 100;
    }
    if (!valid || NStackClassifyAt(above) != kFMTagRange || !NumberArg(above + 1, &x)) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATOrderValues v;
    ATGathered g = ATGatherValues(1, above, FMArgForEachCellRuns, true, &v);
    if (g != ATGathered::kReady) {
        ATAnswerGathered(g, count, 0);
        return;
    }
    // The first value that is not smaller than x, with the stack's equality tolerance.
    uint32_t i = 0;
    while (i < v.n && v.at[i] < x && !FMNumbersEqual(v.at[i], x)) ++i;
    double rank = i == 0     ? 0
                  : i == v.n ? 1
                             : ((x - v.at[i - 1]) / (v.at[i] - v.at[i - 1]) + i - 1) / (v.n - 1);
    ATReplaceArgs(uint32_t(count), 0, ATRoundToDigits(rank, int32_t(digits)));
}
