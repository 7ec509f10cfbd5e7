// Duration of a coupon bond: the mean time to its payments weighted by their present values,
// in years, and the modified duration that divides it by one period's growth.
#include "core/atfunc/atsecurities.h"

#include "core/atfunc/atbondops.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

// A sum that carries the low-order digits its additions lose.
struct CompensatedSum {
    double sum = 0, carry = 0;
    void Add(double x)
    {
        double t = sum + x;
        carry += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
        sum = t;
    }
    double Value() const { return sum + carry; }
};

// settlement, maturity, rate, yield, [frequency 2], [basis 0]: the duration in years, divided by
// one period's growth when modified is set.
double Duration(const double* a, bool modified)
{
    int32_t s = ATDateArg(a[0]), m = ATDateArg(a[1]), step = ATCouponStepArg(a[4]), basis = ATBasisArg(a[5]);
    double rate = a[2], yield = a[3];
    if (!s || !m || s >= m || !step || basis < 0 || rate < 0 || yield < 0) return FMErrValue();
    ATCouponDates c{};
    if (!AtCouponDates(s, m, step, basis, AtIsMonthEndForBasis(m, basis), &c)) return FMErrValue();
    double frequency = 12.0 / step, coupon = 100 * rate / frequency;
    double period = basis == kATBasisActual ? AtDayCountBasis(c.previous, c.next, basis)
                                            : ATYearDaysOfBasis(basis) / frequency;
    double w = (period - AtDayCountBasis(c.previous, s, basis)) / period;
    // Each payment discounted to the settlement date, i - 1 + w periods for the i-th coupon.
    double l = std::log1p(yield / frequency);
    CompensatedSum times, values;
    for (int32_t i = 1; i <= c.count; ++i) {
        double t = i - 1 + w, v = std::exp(-t * l);
        times.Add(coupon * t * v);
        values.Add(coupon * v);
    }
    double last = c.count - 1 + w, v = std::exp(-last * l);
    times.Add(100 * last * v);
    values.Add(100 * v);
    double duration = times.Value() / (frequency * values.Value());
    return modified ? duration / (1 + yield / frequency) : duration;
}

void DurationBody(int32_t count, bool modified)
{
    double a[6] = {0, 0, 0, 0, 2, 0};
    if (ATTakeNumberArgs(count, 4, 6, a)) ATReplaceArgsBy(uint32_t(count), Duration(a, modified));
}

}  // namespace

void AtBondDuration(int32_t count) { DurationBody(count, false); }

void AtBondModifiedDuration(int32_t count) { DurationBody(count, true); }
