// Values by a classic format code.
#include "cellengine/cefmtword.h"
#include "cellengine/ceformat.h"
#include "cellengine/ceformat_internal.h"
#include "cellengine/ceformatintl.h"

#include <cmath>
#include <cstring>

namespace {

// The +/- bar: one character per unit of the value's integer part (truncated), '.' for zero.
uint32_t FormatBar(char* buffer, uint32_t size, uint32_t width, const CECellValue* value)
{
    double x = 0;
    buffer[0] = '\0';
    // A value that is no number leaves the text empty.
    if (!CENumberOfValue(value, &x)) return 0;
    double n = std::trunc(x);
    double count = n == 0 ? 1 : std::fabs(n);
    // The bar is all or nothing: at width 5 the value 4.9 truncates to 4 and gives "++++", while 5
    // gives an empty text. The size test keeps a byte for the NUL.
    if (count >= width || count >= size) return 0;
    char c = n == 0 ? '.' : (n > 0 ? '+' : '-');
    std::memset(buffer, c, size_t(count));
    buffer[size_t(count)] = '\0';
    return uint32_t(count);
}

// Only the low seven bits pick the branch, so 0xFF lands on kCEFmtDefaultCode and shows nothing.
// Codes not listed go through the catalogue: 0x72 becomes entry 113, or 122 in Japan, Korea, China
// and Taiwan.
uint32_t FormatSpecial(char* buffer, uint32_t size, uint32_t width, const CECellValue* value, uint32_t word)
{
    switch (word & 0x7F) {
    case kCEFmtBar:
        return FormatBar(buffer, size, width, value);
    case kCEFmtGeneral:
    case kCEFmtText:
    case kCEFmtAutomatic:
    case kCEFmtGeneral2: {
        // The value zero yields "0" with length 1, so it does not fall through to exponential
        // notation.
        uint32_t n = UFFormatGeneralIn(buffer, size, value);
        return n ? n : CEFormatExponentialIn(buffer, size, value, kCEGeneralDecimals);
    }
    case kCEFmtHiddenCode:
    case kCEFmtDefaultCode:
        buffer[0] = '\0';
        return 0;
    default: {  // dates and times
        uint32_t number = UFFormatNumberFromCode(CENumberFormatToolGet(), word);
        return CEFormatByCatalogue(buffer, size, value, number,
                                   CESheetFourDigitYears() ? kUFFormatFourDigitYears : 0, 0);
    }
    }
}

}  // namespace

uint32_t UFFormatGeneralIn(char* buffer, uint32_t size, const CECellValue* value)
{
    buffer[0] = '\0';
    double x = 0;
    if (!CENumberOfValue(value, &x) || size < 2) return 0;
    int d = CEDecimalExponent(value);
    if (d == kCEZeroExponent) {
        std::memcpy(buffer, "0", 2);
        return 1;
    }
    // Exponents -4 to 19 are laid out plainly; outside them the 0 sends FormatSpecial on to
    // exponential notation.
    if (d < -4 || d > 19) return 0;
    char sign;
    uint32_t n = CELayOutDigits(value, buffer, size, {}, &sign);
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    // Drops a separator left at the end, so "12." becomes "12". The length test comes first, or
    // the compare could read before the buffer.
    if (n >= intl->decimalLength &&
        std::memcmp(buffer + n - intl->decimalLength, intl->decimal, intl->decimalLength) == 0) {
        n -= intl->decimalLength;
        buffer[n] = '\0';
    }
    return n;
}

uint32_t UFFormatGeneral(char* buffer, const CECellValue* value)
{
    return UFFormatGeneralIn(buffer, kCETextRoom, value);
}

uint16_t UFFormatByCode(char* buffer, uint32_t width, const CECellValue* value, uint32_t word)
{
    uint32_t kind = word & kCEFmtKind;
    // Among the special codes only kCEFmtGeneral honours bit 9; a bar or a date is never wrapped.
    // When it counts, the text starts one byte in and room is held back for the wrapping.
    bool parentheses =
        (word & kCEFmtParentheses) && (kind != kCEKindSpecial || (word & 0x7F) == kCEFmtGeneral);
    char* out = parentheses ? buffer + 1 : buffer;
    uint32_t size = parentheses ? kCETextRoom - 3 : kCETextRoom;
    int decimals = int(word & kCEFmtDecimals);
    uint32_t n = 0;
    buffer[0] = out[0] = '\0';  // an empty text is terminated where it starts
    switch (kind) {
    case kCEKindFixed:
        n = CEFormatFixedIn(out, size, value, decimals, 0);
        break;
    case kCEKindScientific:
        n = CEFormatExponentialIn(out, size, value, uint32_t(decimals));
        break;
    case kCEKindCurrency:
        n = CEFormatCurrencyIn(out, size, value, decimals);
        break;
    case kCEKindPercent:
        // One byte less room, so that '%' and the new NUL still fit after the longest text.
        n = CEFormatFixedIn(out, size - 1, value, decimals, 2);
        if (n) {
            out[n++] = '%';
            out[n] = '\0';
        }
        break;
    case kCEKindComma:
        n = CEFormatCommaIn(out, size, value, decimals);
        break;
    case kCEKindSpecial:
        n = FormatSpecial(out, size, width, value, word);
        break;
    default:
        break;  // kinds 0x50 and 0x60 show nothing
    }
    if (!parentheses || n == 0) return uint16_t(n);  // no text, no parentheses
    buffer[0] = '(';
    // For "1.50" n is 4: ')' goes to index 5, the NUL to 6, and the length is 6.
    buffer[n + 1] = ')';
    buffer[n + 2] = '\0';
    return uint16_t(n + 2);
}
