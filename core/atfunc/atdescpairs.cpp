// Two ranges taken position by position: the walk itself, the moments of their pairs in two
// passes (the means, then the deviations from them), and the covariance, correlation and
// least-squares forecast built on them.
#include "core/atfunc/atdescstat.h"

#include "core/atfunc/atdescstat_internal.h"
#include "core/atfunc/atmathargs.h"
#include "core/cellmgr/cmiter.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

// One PairWalk serves both passes of AtPairSums: Step first counts the pairs and adds up sx and
// sy, the means go into *m, and deviations then switches Step to the sums of products, which read
// those means. The err and na flags are only ever raised, so one bad pair marks the whole walk.
struct PairWalk {
    bool blanksPaired, err, na;
    bool deviations;  // the second pass
    long double sx, sy;
    ATPairMoments* m;
};

void Step(const ATCell& x, const ATCell& y, void* context)
{
    auto* w = static_cast<PairWalk*>(context);
    bool blankX = x.kind == kFMTagBlank, blankY = y.kind == kFMTagBlank;
    if (blankX || blankY) {
        // With both cells blank the position is skipped in either mode; one blank alone is an
        // error only under blanksPaired.
        if (w->blanksPaired && blankX != blankY) w->err = true;
        return;
    }
    // ERR is tested before NA, so a pair holding one of each counts as ERR.
    if (x.kind == kFMTagErr || y.kind == kFMTagErr) {
        w->err = true;
        return;
    }
    if (x.kind == kFMTagNA || y.kind == kFMTagNA) {
        w->na = true;
        return;
    }
    // A label counts as 0.
    ATPairMoments& m = *w->m;
    if (!w->deviations) {
        ++m.n;
        w->sx += x.number;
        w->sy += y.number;
        return;
    }
    // dd is the deviation of x - y from its own mean, mx - my. The pairs (1, 2) and (3, 6) have
    // means 2 and 4 and give sxx 2, syy 8, sxy 4 and sdd 2.
    long double dx = x.number - m.mx, dy = y.number - m.my, dd = dx - dy;
    m.sxx += dx * dx;
    m.syy += dy * dy;
    m.sxy += dx * dy;
    m.sdd += dd * dd;
}

// The two range arguments below `above` entries, when both are ranges.
bool TwoRanges(int32_t count, uint32_t above, const CMRefRecord** first, const CMRefRecord** second)
{
    uint32_t n = uint32_t(count);
    // A negative count turns into a huge n and fails the depth test. The first argument lies
    // deepest: with count 3 the ranges are at depths 2 and 1 and the option is at 0.
    if (n < above + 2 || FMNStackDepth() < n) return false;
    *first = ATRangeArg(n - 1);
    *second = ATRangeArg(n - 2);
    return *first && *second;
}

}  // namespace

const CMRefRecord* ATRangeArg(uint32_t depth)
{
    return NStackClassifyAt(depth) == kFMTagRange ? CMRefGet(FMNStackAt(depth)->ref) : nullptr;
}

bool ATResolvedRangeArg(uint32_t depth, CMRefRecord* out)
{
    const CMRefRecord* r = ATRangeArg(depth);
    return r && !CMRefResolve(r, out, 2);
}

bool ATWalkPositions(const CMRefRecord* first, const CMRefRecord* second, ATPairStep step, void* context)
{
    CMRefRecord a, b;
    if (!first || !second || CMRefResolve(first, &a, 2) || CMRefResolve(second, &b, 2)) return false;
    auto cells = [](const CMRefRecord& r) {
        return uint64_t(CMRefRowCount(&r)) * CMRefColCount(&r) * CMRefSheetCount(&r);
    };
    CMRangeIter ia, ib;
    // Cell counts are compared, not shapes, so a 2 by 3 range pairs with a 6 by 1 range.
    if (cells(a) != cells(b) || !CMRangeIterInit(&a, 0, 0, &ia) || !CMRangeIterInit(&b, 0, 0, &ib))
        return false;
    while (CMRangeIterNext(&ia) && CMRangeIterNext(&ib))
        step(ATCellAt(ia.current), ATCellAt(ib.current), context);
    return true;
}

double AtPairSums(const CMRefRecord* first, const CMRefRecord* second, bool blanksPaired, ATPairMoments* out)
{
    *out = {};
    PairWalk w{blanksPaired, false, false, false, 0, 0, out};
    // The flags are read after the full walk, so an ERR anywhere outranks an NA met earlier.
    if (!ATWalkPositions(first, second, Step, &w) || w.err) return FMErrValue();
    if (w.na) return FMNAValue();
    // Without pairs the moments stay zero and the result is still 0; callers catch this through
    // their divisor or sxx.
    if (out->n == 0) return 0;
    out->mx = w.sx / out->n;
    out->my = w.sy / out->n;
    w.deviations = true;
    ATWalkPositions(first, second, Step, &w);
    return 0;
}

void AtCovariance(int32_t count)
{
    const CMRefRecord *first, *second;
    double flag = 0;
    // TwoRanges also proves the stack depth, so it comes before the read of the option at depth 0.
    if (count > 3 || !TwoRanges(count, count == 3 ? 1 : 0, &first, &second) ||
        (count == 3 && (!ATNumberAt(0, &flag) || (ATShortOf(flag) != 0 && ATShortOf(flag) != 1)))) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATPairMoments m;
    double r = AtPairSums(first, second, false, &m);
    // Signed 64-bit arithmetic lets no pairs with flag 1 give -1 instead of wrapping. An sxy of 4
    // over two pairs yields 2 with flag 0 and 4 with flag 1.
    int64_t divisor = int64_t(m.n) - ATShortOf(flag);
    if (r == 0) r = divisor < 1 ? FMErrValue() : double(m.sxy / divisor);
    ATReplaceArgsBy(uint32_t(count), r);
}

void AtCorrelation(int32_t count)
{
    const CMRefRecord *first, *second;
    if (count != 2 || !TwoRanges(count, 0, &first, &second)) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATPairMoments m;
    double r = AtPairSums(first, second, false, &m);
    // No pairs, or a range whose values are all equal: a division by zero.
    if (r == 0) r = m.sxx == 0 || m.syy == 0 ? FMErrValue() : double(m.sxy / std::sqrt(m.sxx * m.syy));
    ATReplaceArgsBy(2, r);
}

void AtForecast(int32_t count)
{
    if (count != 3 || FMNStackDepth() < 3) {
        AtCheckArgCount(count, 0);
        return;
    }
    // This check must precede the unguarded reads of number and ref below.
    if (!NStackCheckPatC()) return;  // the arguments are ERR or NA now
    double x = FMNStackAt(2)->number;
    const CMRefRecord* knownY = CMRefGet(FMNStackAt(1)->ref);
    const CMRefRecord* knownX = CMRefGet(FMNStackAt(0)->ref);
    ATPairMoments m;
    // Known x is the top argument but is passed first, as AtPairSums takes x before y.
    double r = AtPairSums(knownX, knownY, true, &m);
    // The line through the means, so that a large intercept costs no digits.
    if (r == 0) r = m.sxx == 0 ? FMErrValue() : double(m.my + m.sxy / m.sxx * (x - m.mx));
    ATReplaceArgsBy(3, r);
}
