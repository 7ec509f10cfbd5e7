// Present value and internal rate of return of a range of flows, one a period; blank cells and
// labels are flows of 0 that still take their period.
#include "core/atfunc/atfinancial.h"

#include "core/atfunc/atmathargs.h"
#include "core/atfunc/atvaluewalk.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

// ERR or NA among the walked values; ERR outranks NA.
struct Flags {
    bool err, na;
    void Note(uint8_t kind)
    {
        err |= kind == kFMTagErr;
        na |= kind == kFMTagNA;
    }
    double Result(double x) const { return err ? FMErrValue() : na ? FMNAValue() : x; }
};

// Each flow discounted by one more period than the one before it. Summed directly rather than
// grown and divided at the end, so that long ranges do not overflow.
struct Discounting {
    long double sum, factor;
    double growth;  // 1 + rate
    Flags flags;
} gNpv;

void Discount(uint8_t kind, double x)
{
    gNpv.flags.Note(kind);
    gNpv.factor /= gNpv.growth;
    if (kind != kFMTagErr && kind != kFMTagNA) gNpv.sum += x * gNpv.factor;
}

// The flows as the polynomial v1 x^(n-1) + ... + vn and its derivative, by Horner's rule.
struct Polynomial {
    double x, value, slope;
    Flags flags;
} gIrr;

void Horner(uint8_t kind, double v)
{
    gIrr.flags.Note(kind);
    if (kind == kFMTagErr || kind == kFMTagNA) v = 0;
    gIrr.slope = gIrr.slope * gIrr.x + gIrr.value;
    gIrr.value = gIrr.value * gIrr.x + v;
}

constexpr uint32_t kIrrRounds = 20;
constexpr double kIrrTolerance = 1e-7;

// The rate, the range on top: the rate of return, or ERR or NA.
double InternalRate(double guess)
{
    double x = 1 + guess;
    if (x < kIrrTolerance) x = 0.01;
    for (uint32_t round = 0; round < kIrrRounds; ++round) {
        gIrr = {x, 0, 0, {}};
        FMNStackPushCopy(0);
        uint32_t n = FMArgWalkAllRuns(ATVisitValue<Horner>, ATVisitRun<Horner>);
        // A range that cannot be read has been turned into ERR.
        if (NStackClassifyAt(0) != kFMTagRange || n < 2) return FMErrValue();
        if (gIrr.flags.err || gIrr.flags.na) return gIrr.flags.Result(0);
        if (!std::isfinite(gIrr.value) || !std::isfinite(gIrr.slope)) return FMErrValue();
        double step = gIrr.value / gIrr.slope;
        if (std::fabs(step) < kIrrTolerance) return x - step - 1;
        x -= step;
        if (!(x >= kIrrTolerance)) return FMErrValue();
    }
    return FMErrValue();
}

// The rate argument under the range: its number, or false with both arguments replaced.
bool TakeRate(double* rate)
{
    if (ATNumberAt(1, rate)) return true;
    NStackFailArgs(2);
    return false;
}

}  // namespace

void AtNetPresentValue(int32_t count)
{
    double rate;
    if (count != 2 || FMNStackDepth() < 2) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (!TakeRate(&rate)) return;
    // The walk delivers each cell over the rate.
    if (1 + rate <= 0 || !FMNStackRoom()) {
        NStackDropPushErr(2);
        return;
    }
    gNpv = {0, 1, 1 + rate, {}};
    FMArgWalkAllRuns(ATVisitValue<Discount>, ATVisitRun<Discount>);
    // The walk turned the rate below the range into ERR when the range could not be read.
    bool read = NStackClassifyAt(0) != kFMTagErr;
    ATReplaceArgsBy(1, read ? gNpv.flags.Result(double(gNpv.sum)) : FMErrValue());
}

void AtInternalRate(int32_t count)
{
    double guess;
    if (count != 2 || FMNStackDepth() < 2) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (NStackClassifyAt(0) != kFMTagRange) {
        NStackDropPushErr(2);
        return;
    }
    if (!TakeRate(&guess)) return;
    if (FMNStackRoom() < 2) {
        NStackDropPushErr(2);
        return;
    }
    ATReplaceArgsBy(2, InternalRate(guess));
}
