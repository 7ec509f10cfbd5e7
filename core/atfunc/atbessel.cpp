// Bessel functions of integer order through Boost.Math, which keeps the precision of a double
// at every order, also where the terms of a recurrence grow or cancel.
#include "core/atfunc/atbessel.h"

#include "core/atfunc/atdistnum_internal.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <boost/math/special_functions/bessel.hpp>

#include <cmath>

namespace {

enum class Kind { kI, kJ, kK, kY };

double BesselValue(Kind kind, int32_t n, double x)
{
    return ATBoostValue([&] {
        // J and I of a negative x: J_n(-x) = (-1)^n J_n(x), and the same for I.
        double sign = x < 0 && n % 2 ? -1 : 1;
        switch (kind) {
        case Kind::kI:
            return sign * boost::math::cyl_bessel_i(n, std::fabs(x));
        case Kind::kJ:
            return sign * boost::math::cyl_bessel_j(n, std::fabs(x));
        case Kind::kK:
            return boost::math::cyl_bessel_k(n, x);
        case Kind::kY:
            return boost::math::cyl_neumann(n, x);
        }
        return FMErrValue();
    });
}

void BesselBody(int32_t count, Kind kind)
{
    double a[2];
    if (!ATTakeNumberArgs(count, 2, 2, a)) return;
    int32_t n = ATShortOf(a[1]);
    bool positiveOnly = kind == Kind::kK || kind == Kind::kY;
    if (n < 0 || (positiveOnly && !(a[0] > 0))) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATReplaceArgsBy(2, BesselValue(kind, n, a[0]));
}

}  // namespace

void AtBesselI(int32_t count) { BesselBody(count, Kind::kI); }
void AtBesselJ(int32_t count) { BesselBody(count, Kind::kJ); }
void AtBesselK(int32_t count) { BesselBody(count, Kind::kK); }
void AtBesselY(int32_t count) { BesselBody(count, Kind::kY); }
