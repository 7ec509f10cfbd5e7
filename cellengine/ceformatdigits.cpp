// The digit generator and the positional layout of numbers.
#include "cellengine/ceformat.h"
#include "cellengine/ceformat_internal.h"
#include "cellengine/ceformatintl.h"
#include "core/formula/fmpacked.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSignificant = 15;

// floor(log10 a) of a positive finite number, denormals included.
int ExactExponent(double a)
{
    int e = FMDecimalExponent(a);
    return e == -32768 ? int(std::floor(std::log10(a))) : e;
}

// The digits of a value for n positions: the packed number's own digits, else the generator's.
bool DigitsOfValue(const CECellValue* value, double x, int n, char* out, int* exponent)
{
    if (value->kind != kCEValuePacked || n <= 0) return CEDigitsOfNumber(x, n, out, exponent);
    char digits[40];
    int16_t before = 0;
    bool negative = false;
    FMPackedToDigits(digits, value->payload.packed, n, 0, &before, &negative);
    bool carried = before - 1 > *exponent;
    *exponent = before - 1;
    std::memcpy(out, digits, size_t(n));
    out[n] = '\0';
    return carried;
}

}  // namespace

bool DRDecimalDigits(double x, int n, char* out, int* exponent, char* sign)
{
    *sign = std::signbit(x) ? '-' : '+';
    if (n < 1) n = 1;
    if (n > kSignificant) n = kSignificant;
    double a = std::fabs(x);
    if (a == 0 || !std::isfinite(a)) {
        std::memset(out, '0', size_t(n));
        out[n] = '\0';
        *exponent = 0;
        return false;
    }
    // The value's 15 significant digits first, so that a number shows as the 15-digit
    // decimal it stands for (2.675 shows 2.68 at two decimals).
    // Exactly what "%.14e" writes, without the cost of the formatted output.
    char text[32];
    *std::to_chars(text, text + sizeof text - 1, a, std::chars_format::scientific, kSignificant - 1).ptr = 0;
    char digits[kSignificant + 1];
    digits[0] = text[0];
    std::memcpy(digits + 1, text + 2, kSignificant - 1);
    int e = std::atoi(text + 17);
    if (n < kSignificant && digits[n] >= '5') {
        int i = n - 1;
        for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++e;
        }
    }
    std::memcpy(out, digits, size_t(n));
    out[n] = '\0';
    *exponent = e;
    // The 15-digit form itself may already have carried (0.09999999999999999 is 0.1): then
    // the value lies below the power of ten its digits begin at.
    return e > -308 && e <= 308 ? a < FMPowerOfTen(e) : e > ExactExponent(a);
}

bool CEDigitsOfNumber(double x, int n, char* out, int* exponent)
{
    if (n > kSignificant) n = kSignificant;
    char sign;
    if (n <= 0) {
        out[0] = '\0';
        // Nothing is shown of the value, unless it rounds up into the first position shown.
        if (n < 0 || x == 0) return false;
        char first[kSignificant + 1];
        int e = 0;
        DRDecimalDigits(x, kSignificant, first, &e, &sign);
        if (e <= *exponent && first[0] < '5') return false;
        *exponent += 1;
        return true;
    }
    if (x == 0) {
        std::memset(out, '0', size_t(n));
        out[n] = '\0';
        return false;
    }
    int e = 0;
    DRDecimalDigits(x, n, out, &e, &sign);
    // A carry is measured against the exponent the caller laid the digits out by.
    bool carried = e > *exponent;
    *exponent = e;
    return carried;
}

int CEDecimalExponent(const CECellValue* value)
{
    double x = 0;
    if (!CENumberOfValue(value, &x) || x == 0 || !std::isfinite(x)) return kCEZeroExponent;
    return ExactExponent(std::fabs(x));
}

uint32_t CELayOutDigits(const CECellValue* value, char* buffer, uint32_t size, const CEDigitLayout& layout,
                        char* sign)
{
    int last = layout.last;
    const int decimals = layout.decimals;
    const bool grouping = layout.grouping, minus = layout.minus;
    int* exponent = layout.exponent;
    double x = 0;
    if (size) buffer[0] = '\0';
    bool numeric = CENumberOfValue(value, &x);
    *sign = numeric && (std::signbit(x) && x != 0) ? '-' : '+';
    if (!numeric || !std::isfinite(x) || size == 0) return 0;
    bool general = decimals < 0;
    int d = exponent ? *exponent : CEDecimalExponent(value);
    if (x == 0) d = last;
    if (d < -400 || d > 400 || last < -400 || last > 400 || decimals > 15) return 0;

    int integerDigits = d - last + 1;
    int n = general ? kSignificant : integerDigits + decimals;
    if (n > kSignificant) n = kSignificant;
    char digits[kSignificant + 2];
    if (x == 0) {
        n = n < 0 ? 0 : n;
        std::memset(digits, '0', size_t(n));
        digits[n] = '\0';
    } else if (DigitsOfValue(value, x, n, digits, &d)) {
        // A new leading digit: one more integer position, or in exponential use a larger exponent.
        if (layout.updateExponent) ++last;
        integerDigits = d - last + 1;
        if (!general) n = integerDigits + decimals;
        n = n > kSignificant ? kSignificant : n;
        std::memset(digits, '0', size_t(n > 0 ? n : 0));
        if (n > 0) digits[0] = '1';
        digits[n > 0 ? n : 0] = '\0';
    }
    if (exponent && layout.updateExponent) *exponent = d;
    int produced = int(std::strlen(digits));
    int fraction = general ? (produced - integerDigits > 0 ? produced - integerDigits : 0) : decimals;
    // Room: sign, integer positions and separators, the decimal separator, fraction, NUL.
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    int positions = integerDigits > 0 ? integerDigits : 1;
    bool point = general || fraction > 0;
    size_t need = (minus && *sign == '-' ? 1 : 0) + size_t(positions) +
                  (grouping && positions > 3 ? size_t((positions - 1) / 3) * intl->thousandsLength : 0) +
                  (point ? intl->decimalLength + size_t(fraction) : 0) + 1;
    if (need > size) return 0;

    char* out = buffer;
    if (minus && *sign == '-') *out++ = '-';
    auto digitAt = [&](int position) {
        return position >= 0 && position < produced ? digits[position] : '0';
    };
    if (integerDigits <= 0) {
        *out++ = '0';
    } else {
        for (int i = 0; i < integerDigits; ++i) {
            int left = integerDigits - i;
            if (grouping && i > 0 && integerDigits > 3 && left % 3 == 0) {
                std::memcpy(out, intl->thousands, intl->thousandsLength);
                out += intl->thousandsLength;
            }
            *out++ = digitAt(i);
        }
    }
    if (point) {
        std::memcpy(out, intl->decimal, intl->decimalLength);
        out += intl->decimalLength;
        char* fractionStart = out;
        for (int i = 0; i < fraction; ++i) *out++ = digitAt(integerDigits + i);
        *out = '\0';
        if (general) out = CETrimTrailingZeros(fractionStart, out);
    }
    *out = '\0';
    return uint32_t(out - buffer);
}

uint32_t CEFormatDigits(const CECellValue* value, char* buffer, uint32_t size, int last, int decimals,
                        bool grouping, bool minus, int* exponent, char* sign, bool updateExponent)
{
    return CELayOutDigits(value, buffer, size, {last, decimals, grouping, minus, exponent, updateExponent},
                          sign);
}

char* CETrimTrailingZeros(char* start, char* end)
{
    while (end > start && end[-1] == '0') --end;
    *end = '\0';
    return end;
}

char* CEWriteExponent(char* buffer, int exponent)
{
    int a = std::abs(exponent);
    *buffer++ = 'E';
    *buffer++ = exponent < 0 ? '-' : '+';
    *buffer++ = char('0' + a / 100 % 10);
    *buffer++ = char('0' + a / 10 % 10);
    *buffer++ = char('0' + a % 10);
    *buffer = '\0';
    return buffer;
}
