// The squared correlation and the standard error of the simple regression of two ranges taken in
// step, row by row: a pair of two numbers counts, a pair with a text or a blank is passed over.
// The sums are taken about the means, and the residuals of the fitted line once more, so that
// no digits cancel when the points lie close to a line.
#include "core/atfunc/atregression.h"

#include "core/atfunc/atcriteria.h"
#include "core/atfunc/atdescstat_internal.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

enum : uint32_t { kCorrelationSquared = 1, kRegressionStdError = 2 };
enum : uint32_t { kPassMeans, kPassDeviations, kPassResiduals };

struct Sums {
    uint32_t pass, n;
    long double sx, sy;  // first pass
    long double mx, my, sxx, syy, sxy;  // second pass, about the means
    long double slope, sse;  // third pass: range1 on range2
};

void AtPairedSums(const ATCell& first, const ATCell& second, void* context)
{
    if (first.kind != kFMTagNumber || second.kind != kFMTagNumber) return;
    auto* s = static_cast<Sums*>(context);
    long double x = first.number, y = second.number;
    if (s->pass == kPassMeans) {
        ++s->n;
        s->sx += x;
        s->sy += y;
        return;
    }
    long double dx = x - s->mx, dy = y - s->my;
    if (s->pass == kPassDeviations) {
        s->sxx += dx * dx;
        s->syy += dy * dy;
        s->sxy += dx * dy;
    } else {
        long double e = dx - s->slope * dy;
        s->sse += e * e;
    }
}

double Statistic(const CMRefRecord* first, const CMRefRecord* second, uint32_t kind)
{
    Sums s{};
    auto walk = [&](uint32_t pass) {
        s.pass = pass;
        return AtPairIterate(first, second, AtPairedSums, &s) != 0;
    };
    // The regression's standard error needs a freedom beyond its line.
    if (!walk(kPassMeans) || s.n < (kind == kRegressionStdError ? 3u : 1u)) return FMErrValue();
    s.mx = s.sx / s.n;
    s.my = s.sy / s.n;
    walk(kPassDeviations);
    // A range whose values are all equal: a division by zero.
    if (s.syy == 0 || (kind == kCorrelationSquared && s.sxx == 0)) return FMErrValue();
    if (kind == kCorrelationSquared) return double(s.sxy / s.sxx * (s.sxy / s.syy));
    s.slope = s.sxy / s.syy;
    walk(kPassResiduals);
    return double(std::sqrt(s.sse / (s.n - 2)));
}

void AtPairedStatsEval(int32_t count, uint32_t kind)
{
    if (count != 2 || FMNStackDepth() < 2) {
        AtCheckArgCount(count, 0);
        return;
    }
    const CMRefRecord *first = ATRangeArg(1), *second = ATRangeArg(0);
    // The sums of the ranges need room for their walks.
    if (!first || !second || FMNStackRoom() < 3) {
        NStackDropPushErr(2);
        return;
    }
    double check = AtPairCheck(1, 0);
    ATReplaceArgsBy(2, check != 0.0 ? check : Statistic(first, second, kind));
}

}  // namespace

void AtCorrelationSquared(int32_t count) { AtPairedStatsEval(count, kCorrelationSquared); }
void AtRegressionStdError(int32_t count) { AtPairedStatsEval(count, kRegressionStdError); }
