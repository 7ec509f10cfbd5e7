// The rate per period of an annuity: a bracket found by probing ever wider around the guess,
// then halved onto the rate at which the payments grow to the future value.
#include "core/atfunc/atannuity.h"

#include "core/atfunc/atannuity_internal.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmstack.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr uint32_t kProbes = 100;
constexpr double kFirstStep = 1e-4;
constexpr uint32_t kHalvings = 100;
// Relative width of the last bracket: narrow enough for every digit the rate's double keeps.
constexpr double kTolerance = 1e-15;

struct Annuity {
    double n, payment, present, future;
    int32_t type;
    // The sign of the balance at the end at a rate: -1, 0 or 1, or 2 where it cannot be formed.
    int Sign(double rate) const
    {
        double f = ATFutureValueExValue(payment, rate, n, type, -present) - future;
        return std::isnan(f) ? 2 : f > 0 ? 1 : f < 0 ? -1 : 0;
    }
};

double RateOf(const Annuity& a, double guess)
{
    if (!(a.n > 0) || a.type < 0) return FMErrValue();
    int s0 = a.Sign(guess);
    if (s0 == 2) return FMErrValue();
    double c = kFirstStep, hi = guess + c, lo = guess - c;
    bool found = false;
    for (uint32_t k = 1; k <= kProbes && !found; ++k) {
        int s = a.Sign(hi);
        if (s != 2 && s != s0) {
            lo = hi - c;
            found = true;
        } else if (lo > -1 && (s = a.Sign(lo)) != 2 && s != s0) {
            hi = lo + c;
            found = true;
        } else {
            if (k == 25 || k == 50 || k == 100) c *= 10;
            hi += c;
            lo -= c;
        }
    }
    int sHi = a.Sign(hi);
    if (!found || sHi == 2 || a.Sign(lo) == 2) return FMErrValue();
    for (uint32_t i = 0; i < kHalvings; ++i) {
        double mid = lo + (hi - lo) / 2;
        if (std::fabs((hi - lo) / mid) < kTolerance) return mid;
        int s = a.Sign(mid);
        // A balance of exactly zero is the rate, also where the bracket cannot narrow against its
        // midpoint (a rate of zero).
        if (s == 0) return mid;
        if (s == sHi)
            hi = mid;
        else
            lo = mid;
    }
    return FMErrValue();
}

}  // namespace

void AtRateEx(int32_t count)
{
    double a[6] = {0, 0, 0, 0, 0, 0.1};
    if (!ATTakeNumberArgs(count, 3, 6, a)) return;
    ATReplaceArgsBy(uint32_t(count), RateOf({a[0], a[1], a[2], a[4], ATAnnuityType(a[3])}, a[5]));
}
