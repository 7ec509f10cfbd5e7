// Flows of a range: the modified internal rate of return, the non-negative flows reinvested and
// the negative ones financed at their own rates, and the present value of flows due at the
// start of their periods.
#include "core/atfunc/atannuity.h"

#include "core/atfunc/atfinancial.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// A sum of magnitudes with an exponent of its own, m 2^e with m in [0.5, 1) or 0, so that flows
// grown over a long range cannot overflow.
struct WideSum {
    double m = 0;
    int64_t e = 0;

    void Normalize()
    {
        int shift = 0;
        m = std::frexp(m, &shift);
        e += shift;
    }
    void Add(double x)
    {
        int ex = 0;
        double mx = std::frexp(x, &ex);
        if (m == 0) {
            m = mx;
            e = ex;
        } else if (e >= ex) {
            m += std::ldexp(mx, int(std::max<int64_t>(ex - e, -2100)));
        } else {
            m = std::ldexp(m, int(std::max<int64_t>(e - ex, -2100))) + mx;
            e = ex;
        }
        Normalize();
    }
    void Grow(double factor)
    {
        m *= factor;
        Normalize();
    }
    double Log() const { return std::log(m) + double(e) * std::numbers::ln2; }
};

// AtMirrSignedSum's words: the flows of one sign, each added and then grown by one period.
struct SignedSum {
    int selector;  // -1 skips the negative flows, 1 the positive ones
    double factor;  // 1 + the rate
    WideSum sum;
    bool err, na;
} gMirr;

void AddFlow(uint8_t kind, double v)
{
    gMirr.err |= kind == kFMTagErr;
    gMirr.na |= kind == kFMTagNA;
    bool skipped = gMirr.selector < 0 ? v < 0 : v > 0;
    if (kind != kFMTagErr && kind != kFMTagNA && !skipped && v != 0) gMirr.sum.Add(std::fabs(v));
    gMirr.sum.Grow(gMirr.factor);
}
void AtMirrSignedSum()
{
    uint8_t kind = NStackClassifyAt(0);
    double v = (kind & kFMTagString) ? 0 : FMNStackAt(0)->number;
    FMNStackDrop();
    AddFlow(kind, v);
}
void AtMirrSignedRun(const uint64_t* bits, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        double v = FMRunNumber(bits, i);
        uint8_t kind = FMNumberErrKind(v);
        AddFlow(kind ? kind : uint8_t(kFMTagNumber), v);
    }
}

// Walks a copy of the range on top; false when the range cannot be read.
bool WalkFlows(int selector, double rate, uint32_t* count)
{
    gMirr = {selector, 1 + rate, {}, false, false};
    FMNStackPushCopy(0);
    *count = FMArgWalkAllRuns(AtMirrSignedSum, AtMirrSignedRun);
    return NStackClassifyAt(0) == kFMTagRange;
}

// range, finance rate, reinvestment rate [, flag]: the modified internal rate with the range on
// top, or ERR or NA.
double ModifiedRate(double finance, double reinvest, bool atStart)
{
    uint32_t n = 0;
    if (!WalkFlows(-1, reinvest, &n)) return FMErrValue();
    SignedSum positive = gMirr;
    if (!WalkFlows(1, finance, &n)) return FMErrValue();
    if (positive.err || gMirr.err) return FMErrValue();
    if (positive.na || gMirr.na) return FMNAValue();
    // The value of the non-negative flows at the end of the last period, and of the negative
    // ones at the start of the first, as logarithms.
    double future = positive.sum.m == 0 ? -INFINITY : positive.sum.Log() - std::log1p(reinvest);
    double present =
        gMirr.sum.m == 0 ? -INFINITY : gMirr.sum.Log() - (atStart ? n : n + 1.0) * std::log1p(finance);
    double periods = atStart ? n - 1.0 : n;
    return periods > 0 ? std::expm1((future - present) / periods) : FMErrValue();
}

void ModifiedRateBody(int32_t count, int32_t most)
{
    double finance = 0, reinvest = 0, flag = 0;
    bool fit = count >= 3 && count <= most && uint32_t(count) <= FMNStackDepth();
    if (!fit) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint32_t rates = uint32_t(count - 3);
    if (count == 4 && !ATNumberAt(0, &flag)) {
        NStackFailArgs(4);
        return;
    }
    if (!ATNumberAt(rates, &reinvest) || !ATNumberAt(rates + 1, &finance)) {
        NStackFailArgs(uint32_t(count));
        return;
    }
    bool ok = (flag == 0 || flag == 1) && finance > -1 && reinvest > -1 &&
              NStackClassifyAt(uint32_t(count - 1)) == kFMTagRange && FMNStackRoom() >= 2;
    if (!ok) {
        NStackDropPushErr(uint32_t(count));
        return;
    }
    FMNStackDropN(uint32_t(count - 1));
    ATReplaceTop(ModifiedRate(finance, reinvest, flag == 1));
}

}  // namespace

void AtModifiedInternalRate(int32_t count) { ModifiedRateBody(count, 3); }

void AtModifiedInternalRateFlag(int32_t count) { ModifiedRateBody(count, 4); }

void AtNetPresentValueEx(int32_t count)
{
    double type = 0, rate = 0;
    if (count < 2 || count > 3 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (count == 3) {
        if (!ATNumberAt(0, &type)) {
            NStackFailArgs(3);
            return;
        }
        if (type != 0 && type != 1) {
            NStackDropPushErr(3);
            return;
        }
        FMNStackDrop();
    }
    if (type == 1) {
        static constexpr uint8_t kMasks[2] = {kFMMaskRange, kFMMaskValue};
        if (!NStackCheckArgsPattern(2, kMasks) || !ATNumberAt(1, &rate)) return;
    }
    AtNetPresentValue(2);
    // Each flow a period earlier.
    if (type == 1 && NStackClassifyAt(0) == kFMTagNumber) ATReplaceTop(FMNStackAt(0)->number * (1 + rate));
}
