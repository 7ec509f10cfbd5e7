// Numbers written as digit texts of a base: the integer digits, the fraction's significant
// digits, two's complements in bases 2, 8 and 16, the zero digits in front and the read-back.
#include "core/atfunc/atbase_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPrecisionLog = 37.4299477502371;  // 54 ln 2: the bits a value carries, as a log
constexpr int32_t kMostPreparedBytes = 513;
constexpr uint32_t kMostTextBytes = 512;  // a text result, without its NUL
constexpr int32_t kMostDigits = kMostPreparedBytes;

// The digits of a text, each part from its last digit.
struct Digits {
    int32_t integer[kMostDigits];
    int32_t integerCount = 0;
    int32_t fraction[kMostDigits];
    int32_t fractionCount = 0;

    bool PutInteger(int32_t d)
    {
        if (integerCount == kMostDigits) return false;
        integer[integerCount++] = d;
        return true;
    }
    bool PutFraction(int32_t d)
    {
        if (fractionCount == kMostDigits) return false;
        fraction[fractionCount++] = d;
        return true;
    }
    bool AllZero() const
    {
        return std::all_of(integer, integer + integerCount, [](int32_t d) { return d == 0; }) &&
               std::all_of(fraction, fraction + fractionCount, [](int32_t d) { return d == 0; });
    }
};

// Whether places digit positions of a base fit the digit buffer.
bool Prepared(int32_t places, int32_t base)
{
    return places * (base > kATBaseOneCharMost ? 3 : 1) <= kMostPreparedBytes;
}

// The last digit of a whole number n and n / base: a digit that rounding took out of the base is 0.
int32_t SplitDigit(double* n, int32_t base)
{
    double q = std::trunc(*n / base);
    double d = *n - q * base;
    *n = q;
    return d >= 0 && d < base ? int32_t(d) : 0;
}

// The significant digits of a fraction f (places of them below the point, trailing zeros left
// out, the leading zeros after them); false when they cannot be written.
bool WriteFraction(double f, int32_t base, int32_t places, Digits* d)
{
    double scaled = std::trunc(f * std::pow(double(base), double(places)));
    if (!std::isfinite(scaled)) return false;
    if (scaled <= 0) return true;  // below the precision of the integer part
    int32_t zeros = 0;
    while (zeros < kMostDigits && f < std::pow(double(base), double(-(zeros + 1)))) ++zeros;
    bool started = false;
    while (scaled > 0) {
        int32_t digit = SplitDigit(&scaled, base);
        started = started || digit != 0;
        if (started && !d->PutFraction(digit)) return false;
    }
    for (int32_t i = 0; i < zeros; ++i)
        if (!d->PutFraction(0)) return false;
    return true;
}

// Every digit replaced by base - 1 - digit, and 1 added at the last digit with carry.
void AtBaseComplement(Digits* d, int32_t base)
{
    for (int32_t i = 0; i < d->fractionCount; ++i) d->fraction[i] = base - 1 - d->fraction[i];
    for (int32_t i = 0; i < d->integerCount; ++i) d->integer[i] = base - 1 - d->integer[i];
    bool carry = true;
    for (int32_t i = 0; carry && i < d->fractionCount; ++i) {
        carry = ++d->fraction[i] == base;
        if (carry) d->fraction[i] = 0;
    }
    for (int32_t i = 0; carry && i < d->integerCount; ++i) {
        carry = ++d->integer[i] == base;
        if (carry) d->integer[i] = 0;
    }
}

// A negative number in a base of two's complements: 10 digits in exact-places mode, else one
// zero digit more; false when the complement does not read back as negative.
bool WriteNegative(Digits* d, const ATBaseFormatMode& m)
{
    if (m.exactPlaces) {
        if (d->integerCount > kATBaseComplementPlaces) return false;
        while (d->integerCount < kATBaseComplementPlaces) d->PutInteger(0);
    } else if (!d->PutInteger(0)) {
        return false;
    }
    AtBaseComplement(d, m.to);
    bool sign = AtBaseIsSignDigit(m.to, d->integer[d->integerCount - 1]);
    return sign || !(m.exactPlaces || m.limit > 9);
}

// Zero digits in front of a positive number in a base of two's complements, so that it does not
// read back as negative; false when the limit leaves no room for them.
bool AtBasePad(Digits* d, const ATBaseFormatMode& m)
{
    bool sign = AtBaseIsSignDigit(m.to, d->integer[d->integerCount - 1]);
    if (m.exactPlaces) {
        if (m.limit < d->integerCount) return false;
        if (d->integerCount == kATBaseComplementPlaces && sign) return false;
        while (m.zeroFill && d->integerCount < m.limit) d->PutInteger(0);
        return true;
    }
    if (m.limit == 0) return d->PutInteger(0);
    if (d->integerCount > m.limit) return false;
    if (!sign) return true;
    return d->integerCount < m.limit && d->PutInteger(0);
}

// The text of the digits at the operand's buffer; false when it is longer than a text result.
bool Render(const Digits& d, bool minus, int32_t base, const ATBaseSeparator& separator, ATBaseOperand* out)
{
    const bool wide = base > kATBaseOneCharMost;
    const uint32_t width = wide ? 3 : 1;
    uint32_t length = (minus ? (wide ? 2 : 1) : 0) + uint32_t(d.integerCount + d.fractionCount) * width;
    if (d.fractionCount) length += separator.length + (wide ? 1 : 0);
    if (length > kMostTextBytes) return false;
    char* o = out->buffer;
    auto put = [&](int32_t digit) {
        if (wide) {
            *o++ = ' ';
            *o++ = char('0' + digit / 10);
            *o++ = char('0' + digit % 10);
        } else {
            *o++ = "0123456789ABCDEF"[digit];
        }
    };
    if (minus) {
        if (wide) *o++ = ' ';
        *o++ = '-';
    }
    for (int32_t i = d.integerCount - 1; i >= 0; --i) put(d.integer[i]);
    if (d.fractionCount) {
        if (wide) *o++ = ' ';
        std::memcpy(o, separator.text, separator.length);
        o += separator.length;
        for (int32_t i = d.fractionCount - 1; i >= 0; --i) put(d.fraction[i]);
    }
    *o = '\0';
    out->text = out->buffer;
    return true;
}

}  // namespace

bool AtBaseFormat(ATBaseOperand* operand, const ATBaseFormatMode& m)
{
    if (m.from < kATBaseLeast || m.from > kATBaseMost || m.to < kATBaseLeast || m.to > kATBaseMost)
        return false;
    const ATBaseSeparator separator = AtBaseSeparator();
    double x = 0;
    if (!AtBaseParse(operand->text, {m.from, m.limit, false, m.complement}, separator, &x)) return false;
    const int32_t b = m.to;
    const double a = std::fabs(x);
    double i = std::trunc(a);
    const int32_t k = a == 0 ? 1 : int32_t(std::trunc(std::log(a) / std::log(double(b)))) + 1;
    const int32_t p = int32_t(kPrecisionLog / std::log(double(b)));
    const int32_t room = m.exactPlaces ? kATBaseComplementPlaces : m.limit;
    Digits d;
    if (m.fractional && a != i) {
        if (!Prepared(std::max(p + 1, room) + 3, b) || !WriteFraction(a - i, b, p + 1 - k, &d)) return false;
        if (m.limit > 0 && d.fractionCount > m.limit) return false;
    } else if (!Prepared(std::max(k, room) + 2, b)) {
        return false;
    }
    do {
        if (!d.PutInteger(SplitDigit(&i, b))) return false;
    } while (i > 0);
    // A magnitude that writes as zero is no negative number.
    const bool negative = x < 0 && !d.AllZero();
    if (b != 10 && m.limit > 0 && d.integerCount > m.limit &&
        !(m.exactPlaces && negative && d.integerCount <= kATBaseComplementPlaces))
        return false;
    bool minus = false;
    if (negative && AtBaseHasComplement(b)) {
        if (!WriteNegative(&d, m)) return false;
    } else if (negative) {
        minus = true;
    } else if (AtBaseHasComplement(b) && !AtBasePad(&d, m)) {
        return false;
    }
    if (!Render(d, minus, b, separator, operand)) return false;
    return AtBaseParse(operand->text, {b, m.limit, m.exactPlaces, m.complement}, separator, &operand->value);
}
