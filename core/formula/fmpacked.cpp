// Packed numbers, the 15-digit decimal record and the decimal helpers of the @functions.
#include "core/formula/fmpacked.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Converts numbers between doubles, two packed forms and decimal digits, and supplies the decimal
// rounding, remainder and comparison that go with them. A 32-bit packed number is a 26-bit
// mantissa multiplied or divided by a power of ten from 0 to 15; the 16-bit form is a small
// integer or a 12-bit mantissa with one of eight factors. Packing can fail, and the output is then
// left untouched, so callers must test the answer. The only shared state is the two power tables,
// built on first use and constant afterwards.
constexpr int kPowers = 309;

// 10^k and 10^-k for k below kPowers, each the double nearest to it (1 / 10^k is not always).
std::array<double, kPowers> PowerTable(const char* prefix)
{
    std::array<double, kPowers> t{};
    for (int k = 0; k < kPowers; ++k)
        t[size_t(k)] = std::strtod((prefix + std::to_string(k)).c_str(), nullptr);
    return t;
}

const std::array<double, kPowers>& Powers()
{
    static const std::array<double, kPowers> table = PowerTable("1e");
    return table;
}

const std::array<double, kPowers>& NegativePowers()
{
    static const std::array<double, kPowers> table = PowerTable("1e-");
    return table;
}

uint64_t Bits(double x)
{
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}
// 0 for zeros and subnormals, 0x7FF for infinities and NaN.
int ExponentField(double x) { return int((Bits(x) >> 52) & 0x7FF); }

// y counts as an integer when its fraction is 0 or lies 51 or more binary places below it.
bool NearlyInteger(double y)
{
    double fraction = y - std::trunc(y);
    // 0.07 * 100 gives 7.000000000000001: the excess 2^-50 lies 52 places below the leading bit
    // 2^2, so it counts as 7.
    return fraction == 0 || std::ilogb(y) - std::ilogb(fraction) >= 51;
}

// Indexes 0 and 1 multiply the mantissa and the others divide it: 22 with index 2 is 22 / 20 =
// 1.1.
constexpr double kShortFactors[8] = {5000, 500, 20, 200, 2000, 20000, 16, 64};

// m must be below 2^26 and k at most 15, or they spill into other bits. 12.5 is 125 / 10^1: 125 <<
// 6 | 0x10 | 1 = 0x1F51.
FMPacked32 Compose(uint64_t m, bool negative, bool divide, int k)
{
    return FMPacked32(m << 6) | (negative ? 0x20u : 0u) | (divide ? 0x10u : 0u) | uint32_t(k);
}

}  // namespace

double FMPowerOfTen(int k)
{
    if (k >= 0) return k < kPowers ? Powers()[size_t(k)] : HUGE_VAL;
    return -k < kPowers ? NegativePowers()[size_t(-k)] : 0;
}

bool FMPackDouble(double x, FMPacked32* out)
{
    bool negative = std::signbit(x);
    double a = std::fabs(x);
    // Subnormals pack as zero as well, and the sign of a zero is lost.
    if (ExponentField(a) == 0) {
        *out = kFMPackedZero;
        return true;
    }
    if (!std::isfinite(a)) return false;
    int e = std::ilogb(a);
    // The largest packed value, (2^26 - 1) * 10^15, is about 6.7e22 and below 2^76, so anything
    // with a higher exponent cannot fit.
    if (e >= 76 || e <= -50) return false;
    if (a == std::trunc(a)) {
        if (a < double(1u << 26)) {
            *out = Compose(uint64_t(a), negative, false, 0);
            return true;
        }
        // The smallest power that brings the mantissa under 2^26 wins: 1500000000 becomes 15000000
        // * 10^2. 100000001 has no packed form, since dividing it by 10 already leaves a fraction.
        for (int k = 0; k <= 15; ++k) {
            double y = a / Powers()[size_t(k)];
            if (!NearlyInteger(y)) continue;
            double n = std::nearbyint(y);
            if (n != 0 && n < double(1u << 26)) {
                *out = Compose(uint64_t(n), negative, false, k);
                return true;
            }
        }
        return false;
    }
    // 0.29 * 100 comes out just under 29 and is passed over; the next power gives 290, so 0.29
    // packs as 290 / 10^3.
    for (int k = 0; k <= 15; ++k) {
        double y = a * Powers()[size_t(k)];
        if (!NearlyInteger(y)) continue;
        double n = std::nearbyint(y);
        // Higher powers only make n larger, so the search can end here.
        if (n >= double(1u << 26)) return false;
        *out = Compose(uint64_t(n), negative, true, k);
        return true;
    }
    return false;
}

double FMUnpack32(FMPacked32 packed)
{
    double m = double(packed >> 6);
    int k = int(packed & 0x0F);
    // Dividing keeps negative powers exact: 3 / 10 is the double nearest to 0.3.
    double v = packed & 0x10 ? m / Powers()[size_t(k)] : m * Powers()[size_t(k)];
    return packed & 0x20 ? -v : v;
}

// Writes the first n significant digits, rounded half up, at offset; *exponent is the number of
// digits before the decimal point, negative when zeros follow the point. 12.5 with n = 2 gives
// "13" and exponent 2, while 0.05 gives "5" and exponent -1.
void FMPackedToDigits(char* destination, FMPacked32 packed, int n, int offset, int16_t* exponent,
                      bool* negative)
{
    *negative = (packed & 0x20) != 0;
    std::memset(destination, '0', 16);
    // A negative n leaves *exponent as it was.
    if (n < 0) return;
    char* out = destination + offset;
    uint32_t m = packed >> 6;
    if (m == 0) {
        std::memset(out, '0', size_t(n > 0 ? n : 1));
        out[n > 0 ? n : 1] = '\0';
        *exponent = 0;
        return;
    }
    // Room for the 8 digits of the largest mantissa and 15 appended zeros.
    char digits[32];
    int length = std::snprintf(digits, sizeof digits, "%u", m);
    int k = int(packed & 0x0F);
    int before;
    if (!(packed & 0x10)) {
        std::memset(digits + length, '0', size_t(k));
        length += k;
        before = length;
    } else {
        // Trailing zeros are dropped only among the decimals, which leaves the count before the
        // point unchanged: 150 / 10^2 becomes "15" with one digit before it.
        int decimals = k;
        while (decimals > 0 && digits[length - 1] == '0') --length, --decimals;
        before = length - decimals;
    }
    if (length > n) {
        bool up = digits[n] >= '5';
        length = n;
        // The carry runs left through the nines: 99.9 with n = 2 turns into "00" with a carry left
        // over, and then into "10" with exponent 3.
        for (int i = n - 1; up && i >= 0; --i) {
            up = digits[i] == '9';
            digits[i] = up ? '0' : char(digits[i] + 1);
        }
        if (up) {
            // The carry ran off the left: one new leading digit.
            std::memmove(digits + 1, digits, size_t(length));
            digits[0] = '1';
            ++before;
            // With n = 0 no digit was kept, so the carried 1 is the only one.
            if (length == 0) length = 1;
        }
    }
    int copy = n > 0 ? n : 1;
    for (int i = 0; i < copy; ++i) out[i] = i < length ? digits[i] : '0';
    out[copy] = '\0';
    *exponent = int16_t(before);
}

// The record's value is its 15 digits, read as an integer, times 10^exponent. 12.5 arrives as
// 125000000000000 with exponent -13; stripping the zeros gives v = 125 and e = -1, which packs as
// 125 / 10. The answer is 1 in every case, so failure shows only in out->kind.
int FMDigitsToValue(const FMDigitRecord* record, FMDigitValue* out, bool packAllowed)
{
    *out = FMDigitValue{};
    int used = 15;
    int e = record->exponent;
    while (used > 0 && record->digits[used - 1] == '0') --used, ++e;
    uint64_t v = 0;
    for (int i = 0; i < used; ++i) {
        char c = record->digits[i];
        if (c < '0' || c > '9') {
            out->kind = kFMValueErr;
            return 1;
        }
        v = v * 10 + uint64_t(c - '0');
    }
    bool negative = record->sign == '-';
    // The limits are those of Compose. Zero is not packed here but returned as a plain number.
    if (packAllowed && v != 0 && v <= kFMPackedMantissaMax && e > -16 && e < 16) {
        out->kind = kFMValuePacked;
        out->packed = Compose(v, negative, e < 0, e < 0 ? -e : e);
        return 1;
    }
    // Read back as decimal text, so that the double is the one nearest to the digits.
    auto read = [](uint64_t mantissa, int exponent) {
        char text[40];
        std::snprintf(text, sizeof text, "%lluE%d", static_cast<unsigned long long>(mantissa), exponent);
        return std::strtod(text, nullptr);
    };
    double x = v != 0 ? read(v, e) : 0;
    // Digits that only their rounding to 15 places took past the largest double (the 15 digits
    // one less in the last place are in range) stand for it.
    int shift = 15 - used;
    // Restores the 15-digit mantissa, whose exponent is e - shift. 1.79769313486232E308 reads as
    // infinite, but the same digits ending in 231 are finite, so the result is DBL_MAX. For v = 0,
    // x is finite and whole - 1 is not evaluated.
    uint64_t whole = v;
    for (int i = 0; i < shift; ++i) whole *= 10;
    if (std::isinf(x) && std::isfinite(read(whole - 1, e - shift))) x = DBL_MAX;
    if (negative) x = -x;
    if (std::isinf(x)) {
        out->kind = kFMValueErr;
        return 1;
    }
    out->kind = kFMValueNumber;
    out->number = x;
    return 1;
}

double FMUnpack16(FMPacked16 word)
{
    int16_t w = int16_t(word);
    // With the low bit clear, the other 15 bits are a signed integer, -16384 to 16383.
    if (!(w & 1)) return double(w >> 1);
    int index = (w >> 1) & 7;
    double m = double(w >> 4);
    return index < 2 ? m * kShortFactors[index] : m / kShortFactors[index];
}

FMPacked32 FMPackedShortTo32(FMPacked16 word)
{
    FMPacked32 packed = kFMPackedZero;
    FMPackDouble(FMUnpack16(word), &packed);  // every 16-bit value has a packed form
    return packed;
}

// Tries whole numbers, then 64ths, then quarters held as 16ths, and last one decimal factor chosen
// by magnitude.
bool FMPackShort(double x, FMPacked16* out)
{
    if (!std::isfinite(x)) return false;
    int32_t candidate = 0;
    bool found = false;
    double a = std::nearbyint(x * 64);
    if (std::fabs(a) < 1e9 && FMNumbersEqual(a / 64, x)) {
        int64_t ai = int64_t(a);
        if (ai % 64 == 0 && std::llabs(ai) < (1 << 21)) {
            candidate = int32_t(ai / 64) * 2;  // past 16383 it wraps and fails the check below
            found = true;
        } else if (std::llabs(ai) < 2048) {
            // 0.25 is 16 / 64, so the mantissa is 16 and the word 16 * 16 + 15 = 271.
            candidate = int32_t(ai) * 16 + 7 * 2 + 1;
            found = true;
        } else if (ai % 16 == 0 && std::llabs(ai) < 32768) {
            // 40.25 is 2576 / 64, too large for a 12-bit mantissa, but 644 / 16 fits.
            candidate = int32_t(ai / 4) * 16 + 6 * 2 + 1;
            found = true;
        }
    }
    if (!found) {
        int e = FMDecimalExponent(x);
        int index = 7 - e;
        if (index < 0) index = 0;
        if (index > 7) index = 5;
        if (index == 6)
            index = 1;
        else if (index == 7)
            index = 2;
        // The mantissa undoes the factor: indexes 0 and 1 multiply when unpacked, so they divide here.
        double m = std::nearbyint(index < 2 ? x / kShortFactors[index] : x * kShortFactors[index]);
        if (!(m >= -2048 && m <= 2047)) return false;
        candidate = int32_t(m) * 16 + index * 2 + 1;
    }
    auto word = FMPacked16(uint16_t(int16_t(candidate)));
    // The final gate for all the paths: 1.11 * 20 rounds to 22, which unpacks to 1.1, so 1.11 is
    // refused.
    if (!FMNumbersEqual(FMUnpack16(word), x)) return false;
    *out = candidate == 0 ? kFMPackedShortZero : word;
    return true;
}

// The floor of log10 |x|, with -32768 for zeros and subnormals and 32767 for infinities and NaN;
// callers compare against these limits before using it as an index.
int FMDecimalExponent(double x)
{
    double a = std::fabs(x);
    if (ExponentField(a) == 0) return -32768;
    if (!std::isfinite(a)) return 32767;
    int e = int(std::floor(std::log10(a)));
    // Mend the logarithm's rounding so that 10^k gives k.
    if (e > -308 && e <= 308 && FMPowerOfTen(e) > a)
        --e;
    else if (e >= -308 && e < 308 && FMPowerOfTen(e + 1) <= a)
        ++e;
    return e;
}

bool FMIsZeroOrTiny(double x) { return ExponentField(x) == 0; }

void FMRound15(double* x)
{
    double v = *x;
    if (v == 0 || !std::isfinite(v)) return;
    int e = FMDecimalExponent(v);
    if (e >= 16 || e == -32768) return;
    // The shift that leaves 15 digits before the point: 0.30000000000000004 has e = -1 and p = 15,
    // is rounded at 300000000000000 and comes back as 0.3.
    int p = 14 - e;
    double half = v < 0 ? -0.5 : 0.5;
    if (p > 308) {
        // 10^p is past the table here, so the scaling takes two steps.
        double scaled = v * Powers()[308] * Powers()[size_t(p - 308)];
        *x = std::trunc(scaled + half) / Powers()[308] / Powers()[size_t(p - 308)];
    } else {
        double s = FMPowerOfTen(p);
        *x = p >= 0 ? std::trunc(v * s + half) / s
                    : std::trunc(v / Powers()[size_t(-p)] + half) * Powers()[size_t(-p)];
    }
}

bool FMRemainder(double x, double y, double* out)
{
    if (((Bits(y) >> 32) & 0x7FFFFFFF) == 0) return false;
    double ax = std::fabs(x), ay = std::fabs(y), r;
    int e = FMDecimalExponent(ax);
    double Y = 0, s = 0;
    // Keeps 15 - e within the table, 0 to 308; an infinite or NaN x falls through to fmod.
    if (e >= -293 && e <= 15) {
        s = Powers()[size_t(15 - e)];
        // Scaling both operands to decimal integers hides binary error: for 1 and 0.1, Y is 10^14
        // and X is 10^15, so the remainder is 0 where fmod would give 0.09999999999999995.
        Y = std::nearbyint(ay * s);
    }
    if (Y != 0) {
        double X = ax * s;
        double q = std::trunc(X / Y);
        r = (X - q * Y) / s;
        // Rounding can bring r up to the divisor itself, which counts as no remainder.
        if (!(r < ay)) r = 0;
    } else {
        // Out of the decimal range (a huge dividend, a tiny divisor) the quotient's product
        // would lose every digit: the exact binary remainder instead.
        r = std::fmod(ax, ay);
        if (std::isnan(r)) return false;
    }
    *out = std::signbit(x) ? -r : r;
    return true;
}

bool FMNumbersEqual(double a, double b)
{
    if (a == b) return true;
    // Near zero only exact equality counts, because a subnormal has too few bits for the relative
    // test.
    if (ExponentField(a) == 0 || ExponentField(b) == 0 || !std::isfinite(a) || !std::isfinite(b))
        return false;
    double diff = std::fabs(a - b);
    double larger = std::fmax(std::fabs(a), std::fabs(b));
    // 0.1 + 0.2 and 0.3 differ by 2^-54 and the larger has exponent -2, so 52 places separate them
    // and they are equal; twice that difference would not pass.
    return std::ilogb(larger) - std::ilogb(diff) >= 52;
}
