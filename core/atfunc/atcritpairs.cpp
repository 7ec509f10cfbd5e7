// Two ranges taken in step: the walk itself, the sums of squares of the pairs, and the
// probability that a value lies in an interval.
#include "core/atfunc/atcriteria.h"

#include "core/atfunc/atmathargs.h"
#include "core/atfunc/atstat_internal.h"
#include "core/formula/fmstack.h"

namespace {

// A resolved range read row by row.
struct RowWalk {
    CMRefRecord r;
    uint32_t column, row, sheet;
    bool done;

    explicit RowWalk(const CMRefRecord& range)
        : r(range),
          column(CMAddrColumn(range.first)),
          row(CMAddrRow(range.first)),
          sheet(CMAddrSheet(range.first)),
          done(false)
    {
    }
    bool Next(ATCell* out)
    {
        if (done) return false;
        *out = ATCellAt(CMAddrMake(column, row, sheet));
        if (++column > CMAddrColumn(r.last)) {
            column = CMAddrColumn(r.first);
            if (++row > CMAddrRow(r.last)) {
                row = CMAddrRow(r.first);
                done = ++sheet > CMAddrSheet(r.last);
            }
        }
        return true;
    }
};

// The records of the two range arguments; false (the arguments replaced by ERR) when either is
// no range, or has room for no walk beside it.
bool TwoRanges(uint32_t firstDepth, uint32_t secondDepth, uint32_t count, const CMRefRecord** first,
               const CMRefRecord** second)
{
    auto record = [](uint32_t depth) {
        const FMStackValue* v = FMNStackAt(depth);
        return v && (v->tag & ~kFMTagFromCell) == kFMTagRange ? CMRefGet(v->ref) : nullptr;
    };
    *first = record(firstDepth);
    *second = record(secondDepth);
    if (*first && *second && FMNStackRoom() >= 3) return true;
    NStackDropPushErr(count);
    return false;
}

// The sum of the values of the range argument at depth, absent cells counted as blanks, and the
// number of its cells.
struct RangeSum {
    double sum;
    uint32_t cells;
};
RangeSum SumOf(uint32_t depth)
{
    ATResetSum();
    FMNStackPushZero();  // what the walk turns into ERR when the range cannot be read
    FMNStackPushCopy(depth + 1);
    uint32_t cells = FMArgWalkAll(ATAddValue);
    bool read = NStackClassifyAt(0) != kFMTagErr;
    FMNStackDrop();
    return {read ? ATSumResult(1) : FMErrValue(), cells};
}

struct Squares {
    long double sum;
    bool difference;
};

void AddSquares(const ATCell& y, const ATCell& x, void* context)
{
    if (!(x.kind == kFMTagNumber) || !(y.kind == kFMTagNumber)) return;  // a blank or a text
    auto* s = static_cast<Squares*>(context);
    double xx = x.number * x.number, yy = y.number * y.number;
    s->sum += s->difference ? xx - yy : xx + yy;
}

void PairSquares(int32_t count, bool difference)
{
    if (count != 2 || FMNStackDepth() < 2) {
        AtCheckArgCount(count, 0);
        return;
    }
    const CMRefRecord *x, *y;
    if (!TwoRanges(1, 0, 2, &x, &y)) return;
    // NaN, the pattern of ERR or NA, is unequal to 0 as well.
    if (double check = AtPairCheck(1, 0); check != 0.0) {
        ATReplaceArgsBy(2, check);
        return;
    }
    Squares s{0, difference};
    ATReplaceArgsBy(2, AtPairIterate(y, x, AddSquares, &s) ? double(s.sum) : FMErrValue());
}

struct Interval {
    double lower, upper;
    long double total, inside;
    bool bad;
};

void AddProbability(const ATCell& v, const ATCell& p, void* context)
{
    auto* in = static_cast<Interval*>(context);
    double value = ATIsText(v) ? 0.0 : v.number, probability = ATIsText(p) ? 0.0 : p.number;
    if (probability > 1 || probability < 0) in->bad = true;
    in->total += probability;
    if (in->lower <= value && value <= in->upper) in->inside += probability;
}

}  // namespace

uint32_t AtPairIterate(const CMRefRecord* first, const CMRefRecord* second, ATPairStep step, void* context)
{
    CMRefRecord a, b;
    if (!first || !second || CMRefResolve(first, &a, 2) || CMRefResolve(second, &b, 2)) return 0;
    RowWalk wa(a), wb(b);
    ATCell ca, cb;
    while (wa.Next(&ca) && wb.Next(&cb)) step(ca, cb, context);
    return 1;
}

double AtPairCheck(uint32_t firstDepth, uint32_t secondDepth)
{
    RangeSum a = SumOf(firstDepth), b = SumOf(secondDepth);
    uint8_t ka = FMNumberErrKind(a.sum), kb = FMNumberErrKind(b.sum);
    if (ka == kFMTagErr || kb == kFMTagErr) return FMErrValue();
    if (ka || kb) return FMNAValue();
    return a.cells == b.cells ? 0.0 : FMErrValue();
}

void AtPairSumOfSquares(int32_t count) { PairSquares(count, false); }
void AtPairDiffOfSquares(int32_t count) { PairSquares(count, true); }

void AtProbInRange(int32_t count)
{
    if ((count != 3 && count != 4) || FMNStackDepth() < uint32_t(count)) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint32_t n = uint32_t(count);
    for (uint32_t d = 0; d + 2 < n; ++d) {
        if (NStackClassifyAt(d) != kFMTagNumber) {
            AtCheckArgCount(count, 0);
            return;
        }
    }
    Interval in{FMNStackAt(n - 3)->number, FMNStackAt(0)->number, 0, 0, false};
    const CMRefRecord *values, *probabilities;
    if (!TwoRanges(n - 1, n - 2, n, &values, &probabilities)) return;
    if (double check = AtPairCheck(n - 1, n - 2); check != 0.0) {
        ATReplaceArgsBy(n, check);
        return;
    }
    if (!AtPairIterate(values, probabilities, AddProbability, &in) || in.bad) {
        ATReplaceArgsBy(n, FMErrValue());
        return;
    }
    bool whole = ATCompareNumbers(double(in.total), 1.0) == 0;
    ATReplaceArgsBy(n, whole ? double(in.inside) : FMErrValue());
}
