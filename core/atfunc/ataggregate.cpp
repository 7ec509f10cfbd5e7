// The aggregate by function code: one statistic over the cells of ranges, leaving out blank
// cells and every cell whose formula calls the aggregate itself.
#include "core/atfunc/ataggregate.h"

#include "core/atfunc/atmathargs.h"
#include "core/cellmgr/cmiter.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

constexpr uint32_t kMostVarianceRanges = 96;

enum class Op : uint8_t { kAdd, kMultiply, kMax, kMin, kCount, kSquaredDeviation };

// The accumulator of a member's walks: ERR outranks NA, which outranks any number.
struct Accumulator {
    Op op;
    bool numbersOnly;
    long double value;
    double mean;  // for the squared deviations
    uint32_t count;
    bool err, na;
};

void Combine(Accumulator* acc, uint8_t kind, double x)
{
    ++acc->count;
    if (kind == kFMTagErr || kind == kFMTagNA) {
        (kind == kFMTagErr ? acc->err : acc->na) = true;
        return;
    }
    switch (acc->op) {
    case Op::kAdd:
        acc->value += x;
        break;
    case Op::kMultiply:
        acc->value = double(acc->value) * x;
        break;
    case Op::kMax:
        if (acc->count == 1 || x > acc->value) acc->value = x;
        break;
    case Op::kMin:
        if (acc->count == 1 || x < acc->value) acc->value = x;
        break;
    case Op::kSquaredDeviation: {
        double d = x - acc->mean;
        acc->value += d * d;
        break;
    }
    case Op::kCount:
        break;
    }
}

// Walks the range argument at depth into the accumulator; false when it is no range or its
// walk cannot start.
bool AggWalk(uint32_t depth, Accumulator* acc)
{
    if (NStackClassifyAt(depth) != kFMTagRange || !FMNStackRoom()) return false;
    const CMRefRecord* r = CMRefGet(FMNStackAt(depth)->ref);
    CMRangeIter it;
    if (!r || !CMRangeIterInit(r, kCMIterSkipBlanks, 1, &it)) return false;
    while (CMRangeIterNext(&it)) {
        if (acc->numbersOnly && it.view.kind == kCMViewLabel) continue;
        if (it.view.formula && ATCellCallsExtended(it.current, kATAggregateNumber)) continue;
        FMNStackPushCellView(it.view, it.current);
        uint8_t kind = NStackClassifyAt(0);
        // Texts and blanks hold 0.
        double x = FMNStackAt(0)->number;
        FMNStackDrop();
        Combine(acc, kind, x);
    }
    return true;
}

// Walks the ranges at depths ranges - 1 down to 0; false when one fails.
bool WalkAll(uint32_t ranges, Accumulator* acc)
{
    for (uint32_t i = 0; i < ranges; ++i)
        if (!AggWalk(ranges - 1 - i, acc)) return false;
    return true;
}

double Result(const Accumulator& acc, double x)
{
    if (acc.err) return FMErrValue();
    return acc.na ? FMNAValue() : std::isfinite(x) ? x : FMErrValue();
}

// The variance of the values of the ranges, by two walks; false when a walk fails.
bool Variance(uint32_t ranges, bool sample, double* out)
{
    Accumulator acc = {Op::kAdd, true, 0, 0, 0, false, false};
    if (!WalkAll(ranges, &acc)) return false;
    if (acc.err || acc.na) {
        *out = Result(acc, 0);
        return true;
    }
    double mean = double(acc.value / acc.count);
    acc = {Op::kSquaredDeviation, true, 0, mean, 0, false, false};
    if (!WalkAll(ranges, &acc)) return false;
    uint32_t offset = sample ? 1 : 0;
    *out = acc.count < offset + 1 ? FMErrValue() : Result(acc, double(acc.value / (acc.count - offset)));
    return true;
}

// The statistic of a code over the ranges at depths ranges - 1 to 0; false when a range failed.
bool Statistic(int32_t code, uint32_t ranges, double* out)
{
    Accumulator acc = {Op::kAdd, true, 0, 0, 0, false, false};
    switch (code) {
    case 1:
        if (!WalkAll(ranges, &acc)) return false;
        *out = acc.count ? Result(acc, double(acc.value / acc.count)) : FMErrValue();
        return true;
    case 2:
    case 3:
        acc.op = Op::kCount;
        acc.numbersOnly = code == 2;
        if (!WalkAll(ranges, &acc)) return false;
        *out = acc.count;
        return true;
    case 4:
    case 5:
        acc.op = code == 4 ? Op::kMax : Op::kMin;
        if (!WalkAll(ranges, &acc)) return false;
        *out = acc.count ? Result(acc, double(acc.value)) : FMErrValue();
        return true;
    case 6:
        acc.op = Op::kMultiply;
        acc.value = 1;
        if (!WalkAll(ranges, &acc)) return false;
        *out = Result(acc, acc.count ? double(acc.value) : 0.0);
        return true;
    case 7:
    case 8:
    case 10:
    case 11:
        if (ranges > kMostVarianceRanges) {
            *out = FMErrValue();
            return true;
        }
        if (!Variance(ranges, code == 7 || code == 10, out)) return false;
        if ((code == 7 || code == 8) && !FMNumberErrKind(*out)) *out = std::sqrt(*out);
        return true;
    case 9:
        acc.numbersOnly = false;
        if (!WalkAll(ranges, &acc)) return false;
        *out = Result(acc, double(acc.value));
        return true;
    default:
        *out = FMErrValue();
        return true;
    }
}

}  // namespace

void AtAggregateByCode(int32_t count)
{
    if (count < 2 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint32_t n = uint32_t(count);
    // The code: a number (a one-cell reference as its cell), truncated toward zero.
    NStackClassifyAt(n - 1);
    if (!FMNStackRoom() || !NStackCheckArgType(n - 1, kFMMaskNumber)) {
        NStackDropPushErr(n);
        return;
    }
    FMNStackPushCopy(n - 1);
    int32_t code = NStackPopInt();
    double result;
    if (!Statistic(code, n - 1, &result)) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATReplaceArgsBy(n, result);
}
