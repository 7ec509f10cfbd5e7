// Variable declining balance: the depreciation between two points of time of the life, declining
// by a factor and switching to straight line once that gives more, unless told not to.
#include "core/atfunc/atfinancial.h"

#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <algorithm>
#include <cmath>

namespace {

double Fraction(double x) { return x - std::trunc(x); }

struct Asset {
    double cost, salvage, life, start, end, factor;
    bool noSwitch;
};

double Depreciation(Asset a)
{
    if (a.end < a.start || a.start < 0 || a.factor < 0 || a.start >= a.life || a.cost < a.salvage)
        return FMErrValue();
    a.end = std::min(a.end, a.life);
    double rate = a.factor / a.life;
    // The first period ends at the fraction of the start, else of the end, else after one unit.
    double first = Fraction(a.start) ? Fraction(a.start) : Fraction(a.end) ? Fraction(a.end) : 1;
    double t = 0, g = std::min(first, a.life), book = a.cost, remaining = a.life, total = 0;
    double straightRate = 0;  // per unit of time, fixed once switched
    bool switched = false;
    while (t < a.end) {
        double d = g - t;
        double declining = book * rate * d;
        double straight = switched ? straightRate * d : (book - a.salvage) / remaining * d;
        // The part of the period that lies between the start and the end.
        double inside = t >= a.start   ? std::min(g, a.end) - t
                        : g <= a.start ? 0
                                       : std::min(g, a.end) - a.start;
        double amount = declining;
        if (!a.noSwitch && straight > declining) {
            amount = straight;
            switched = true;
        }
        if (book - amount <= a.salvage) return total + std::min(amount * inside / d, book - a.salvage);
        book -= amount;
        total += inside ? amount * inside / d : 0;
        // Without the switch, the last period takes the asset down to its salvage value.
        if (a.noSwitch && g >= a.life) return total + (book - a.salvage) * inside / d;
        if (switched) straightRate = straight / d;
        t = g;
        g = std::min(g + 1, a.life);
        remaining = std::max(a.life - t, 0.0);
    }
    return total;
}

}  // namespace

void AtVariableDecliningDepreciation(int32_t count)
{
    double a[7] = {0, 0, 0, 0, 0, 2, 0};
    if (!ATTakeNumberArgs(count, 5, 7, a)) return;
    // The no-switch flag as a 16-bit integer.
    double flag = std::trunc(a[6]);
    if (flag != 0 && flag != 1) {
        NStackDropPushErr(uint32_t(count));
        return;
    }
    ATReplaceArgsBy(uint32_t(count), Depreciation({a[0], a[1], a[2], a[3], a[4], a[5], flag == 1}));
}
