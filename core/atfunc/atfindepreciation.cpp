// Depreciation of an asset over its life: straight line, sum of the years' digits, double
// declining and fixed-rate declining balance.
#include "core/atfunc/atfinancial.h"

#include "core/atfunc/atmathargs.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"

namespace {

// a < b, and a > b, with the stack's equality tolerance.
bool Below(double a, double b) { return a < b && !FMNumbersEqual(a, b); }
bool Above(double a, double b) { return a > b && !FMNumbersEqual(a, b); }

// cost, salvage, life, period.
double SumOfYears(const double* a)
{
    double cost = a[0], salvage = a[1], life = a[2], period = a[3];
    if (Below(period, 1) || Above(period, life)) return FMErrValue();
    // The divisor adds the digits 1 to life: cost 1000, salvage 100, life 5, period 1 give 900 * 5
    // / 15 = 300.
    return (cost - salvage) * (life - period + 1) / (life * (life + 1) / 2);
}

double DoubleDeclining(const double* a)
{
    double cost = a[0], salvage = a[1], life = a[2], period = a[3];
    // A life of 2 would make q below 0, and a shorter one negative.
    if (Above(period, life) || Below(period, 1) || !Above(life, 2) || cost < 0 || cost < salvage)
        return FMErrValue();
    double q = 1 - 2 / life;
    // Book values before and after the period, without a loop: cost 1000, life 5, period 2 give
    // 600 and 360.
    double book = cost * FMPowerValue(q, period - 1), end = book * q;
    if (end >= salvage) return book - end;
    // The period that crosses the salvage value stops there, and later ones give 0.
    return book < salvage ? 0 : book - salvage;
}

double FixedDeclining(const double* a)
{
    double cost = a[0], salvage = a[1], life = a[2], period = a[3];
    if (period < 1 || life < period || salvage < 0 || cost < 0) return FMErrValue();
    // Returns before salvage / cost would divide by zero.
    if (cost == 0) return 0;
    // This rate shrinks cost to salvage over the life; a zero salvage would make it 1, so 1 / life
    // stands in.
    double rate = salvage == 0 ? 1 / life : 1 - FMPowerValue(salvage / cost, 1 / life);
    if (period == 1) return life == 1 ? cost - salvage : cost * rate;
    return cost * rate * FMPowerValue(1 - rate, period - 1);
}

}  // namespace

void AtStraightLineDepreciation(int32_t count)
{
    // Cost, salvage, life: 1000, 100, 5 give 180.
    ATApplyToArgs(count, 3, [](const double* a) { return (a[0] - a[1]) / a[2]; });
}
void AtSumOfYearsDepreciation(int32_t count) { ATApplyToArgs(count, 4, SumOfYears); }
void AtDoubleDecliningDepreciation(int32_t count) { ATApplyToArgs(count, 4, DoubleDeclining); }
void AtFixedDecliningDepreciation(int32_t count) { ATApplyToArgs(count, 4, FixedDeclining); }
