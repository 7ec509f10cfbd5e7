// Directed rounding: the scaled value is cleaned of representation error at about 15
// significant digits, truncated with the nudge, and moved by one when a fraction that counts
// remains in the rounding direction.
#include "core/atfunc/atround.h"

#include "core/atfunc/atmath.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kPlacesLimit = 100;
constexpr double kTolerance = 1e-15;  // a relative fraction below this is representation error

int Sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

double RoundDirected(double x, int direction, int32_t places)
{
    if (x == 0) return x;
    // Scaling by a division for negative places keeps the power exact.
    double p = FMPowerOfTen(std::abs(places));
    double y = places >= 0 ? x * p : x / p;
    // Too large to scale: x has no digits at these places and is its own result.
    if (!std::isfinite(y)) return x;
    int sg = Sign(x);
    bool away =
        (sg == 1 && direction == kATRoundTowardPlus) || (sg == -1 && direction == kATRoundTowardMinus);
    // A subnormal x, or one scaled below every place: all of it is a fraction.
    if (FMIsZeroOrTiny(y)) return away ? (places >= 0 ? sg / p : sg * p) : 0.0;
    double R = y;
    int e = int(std::trunc(std::log10(std::fabs(y))));
    // Past the power table the value is far below any digit that could count; it stays.
    if (15 - e <= 308) R = sg * ATRoundToDigits(std::fabs(y), 15 - e);
    double Z = std::fabs((y - R) / y) < kTolerance ? y : R;
    double T = FMTruncNudgedValue(Z);
    if (away) {
        double f = R - T;
        bool counts = T == 0 ? f != 0 : std::fabs(f / T) >= kTolerance;
        if (counts) T += direction == kATRoundTowardPlus ? 1 : -1;
    }
    return places >= 0 ? T / p : T * p;
}

int TowardZero(double x) { return x < 0 ? kATRoundTowardPlus : kATRoundTowardMinus; }

double Top() { return FMNStackAt(0)->number; }

// Round up (up) or down at optional places with an optional mode.
void RoundUpDown(int32_t count, bool up)
{
    if (!ATTakeNumbers(count, 1, 3)) return;
    int32_t mode = count == 3 ? NStackPopInt() : 0;
    int32_t places = count >= 2 ? NStackPopInt() : 0;
    if (mode != 0 && mode != 1) {
        AtCheckArgCount(count, count - 1);
        return;
    }
    int toward = up ? kATRoundTowardPlus : kATRoundTowardMinus;
    int away = up ? kATRoundTowardMinus : kATRoundTowardPlus;
    AtRoundDirectedEval(mode == 0 || Top() > 0 ? toward : away, places);
}

// Away from zero to an integer, then to the next integer of the wanted parity.
void RoundParity(int32_t count, bool odd)
{
    if (!ATTakeNumbers(count, 1, 1)) return;
    double x = Top();
    if (x - std::trunc(x) != 0) AtRoundDirectedEval(x > 0 ? kATRoundTowardPlus : kATRoundTowardMinus, 0);
    if (NStackClassifyAt(0) != kFMTagNumber) return;
    double n = Top(), r = 0;
    FMRemainder(n, 2, &r);
    double step = x >= 0 ? 1 : -1;
    if (odd && n == 0)
        ATReplaceTop(2 * Sign(x));
    else if ((r == 0) == odd)
        ATReplaceTop(n + step);
}

}  // namespace

void AtRoundDirectedEval(int direction, int32_t places)
{
    if (!FMNStackDepth()) {
        FMNStackPushErr();
        return;
    }
    if (NStackClassifyAt(0) != kFMTagNumber || places < -kPlacesLimit || places > kPlacesLimit) {
        NStackDropPushErr(1);
        return;
    }
    ATReplaceTop(RoundDirected(Top(), direction, places));
}

void AtRoundUp(int32_t count) { RoundUpDown(count, true); }
void AtRoundDown(int32_t count) { RoundUpDown(count, false); }

void AtRoundTowardZero(int32_t count)
{
    if (!ATTakeNumbers(count, 1, 2)) return;
    int32_t places = count == 2 ? NStackPopInt() : 0;
    double x = Top();
    if (x == 0) {
        ATReplaceTop(0);
        return;
    }
    AtRoundDirectedEval(TowardZero(x), places);
}

void AtQuotient(int32_t count)
{
    if (!ATTakeNumbers(count, 2, 2)) return;
    double m;
    FMNStackPopDouble(&m);
    if (m == 0) {
        NStackDropPushErr(1);
        return;
    }
    double q = Top() / m;
    ATReplaceTop(q);
    if (q == 0) return;
    AtRoundDirectedEval(TowardZero(q), 0);
}

void AtRoundOdd(int32_t count) { RoundParity(count, true); }
void AtRoundEven(int32_t count) { RoundParity(count, false); }

void AtRoundToMultiple(int32_t count)
{
    if (!ATTakeNumbers(count, 2, 3)) return;
    int32_t mode = count == 3 ? NStackPopInt() : 0;
    double m;
    FMNStackPopDouble(&m);
    if (FMIsZeroOrTiny(m)) return;  // x is the result
    m = std::fabs(m);
    double x = Top();
    int sg = Sign(x);
    if (sg == 0) {
        ATReplaceTop(0);
        return;
    }
    int k = sg * mode;
    if (k < -1 || k > 1) {
        AtCheckArgCount(count, count - 1);
        return;
    }
    double q = std::fabs(x / m);
    if (!std::isfinite(q)) return;  // m lies far below x's last digit: x is its own multiple
    double whole = FMTruncNudgedValue(q);
    if (k == 0)
        whole = std::trunc(AtNudgeAwayFromZero(q) + 0.5);
    else if (k == 1 && q > whole && !FMNumbersEqual(q, whole))
        whole += 1;
    ATReplaceTop(sg * whole * m);
}
