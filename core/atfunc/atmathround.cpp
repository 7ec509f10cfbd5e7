// Rounding to decimal digits and the conversions between decimal prices and prices written in
// fractional notation (1.02 at 16ths is 1 and 2/16).
#include "core/atfunc/atmath.h"

#include "core/atfunc/atmathargs.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kDigitsLimit = 308;
constexpr double kWhole = 4503599627370496.0;  // 2^52: every double at or past it is an integer

enum FracDirection { kToDecimal = 0, kToFraction = 1 };

void FracPriceConvert(int32_t count, FracDirection direction)
{
    if (!ATTakeNumbers(count, 2, 2)) return;
    int32_t n = FMNStackPopNumber();
    if (n < 1) {
        NStackDropPushErr(1);
        return;
    }
    // P: the smallest power of ten at or above n.
    double P = 1;
    if (n > 1) {
        double lg = std::log10(double(n));
        double k = std::trunc(lg);
        if (!FMNumbersEqual(lg, k)) k += 1;
        P = FMPowerOfTen(int(k));
    }
    double x = FMNStackAt(0)->number;
    double ax = std::fabs(x);
    double i = FMTruncNudgedValue(ax);
    double f = ax - std::trunc(ax);
    double r = i;
    if (!FMNumbersEqual(ax, i)) r = direction == kToFraction ? i + f * n / P : i + f * P / n;
    ATReplaceTop(std::signbit(x) ? -r : r);
}

}  // namespace

double ATRoundToDigits(double value, int32_t digits)
{
    if (digits < -kDigitsLimit || digits > kDigitsLimit) return FMErrValue();
    double p = FMPowerOfTen(std::abs(digits));
    double s = value >= 0 ? 1 : -1;
    // A negative count of digits divides by the exact power rather than multiplying by its
    // inexact reciprocal.
    double y = digits >= 0 ? s * value * p : s * value / p;
    if (!(y < kWhole)) return value;  // already whole at these digits
    double whole;
    std::modf(AtNudgeAwayFromZero(y) + 0.5, &whole);
    return digits >= 0 ? whole / (s * p) : whole * p * s;
}

void AtRoundDigits(int32_t count)
{
    if (!ATTakeNumbers(count, 2, 2)) return;
    int32_t digits = FMNStackPopInt();
    if (digits < -kDigitsLimit || digits > kDigitsLimit) {
        NStackDropPushErr(1);
        return;
    }
    ATReplaceTop(ATRoundToDigits(FMNStackAt(0)->number, digits));
}

void AtFracPriceToDecimal(int32_t count) { FracPriceConvert(count, kToDecimal); }
void AtDecimalToFracPrice(int32_t count) { FracPriceConvert(count, kToFraction); }
