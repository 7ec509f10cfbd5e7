// Values by format word, and the fixed, grouped, currency and exponential layouts.
#include "cellengine/cefmtword.h"
#include "cellengine/ceformat.h"
#include "cellengine/ceformat_internal.h"
#include "cellengine/ceformatintl.h"
#include "cellengine/ceformattool.h"
#include "core/formula/fmpacked.h"

#include <cmath>
#include <cstring>

// Turns cell values into text in a caller's buffer and returns the length. The fixed, comma and
// exponential layouts get their digits from CELayOutDigits; comma adds its own sign or
// parentheses, and exponential its exponent. Currency and catalogue formats go through
// UFFormatValue to the registered tool instead. The functions ending in In take the buffer's size,
// while their partners pass kCETextRoom and so need a buffer that large. A format word comes in
// through FormatValue, which chooses between the catalogue, the caller's zero text and
// UFFormatByCode.
bool CENumberOfValue(const CECellValue* value, double* out)
{
    if (value->kind == kCEValueFormula) {  // a formula read raw: its current value
        *out = value->payload.number;
        return std::isfinite(*out);
    }
    // The from-formula bit is masked off, so a computed value is read like a typed one of the same
    // kind.
    switch (value->kind & ~kCEValueFromFormula) {
    case kCEValueBlank:
        *out = 0;
        return true;
    case kCEValueNumber:
        *out = value->payload.number;
        return std::isfinite(*out);
    case kCEValuePacked:
        *out = FMUnpack32(value->payload.packed);
        return true;
    default:
        return false;
    }
}

// 0 stands for zero and also for a value without a finite number, so text and errors never get a
// minus sign.
int CEValueSign(const CECellValue* value)
{
    double x = 0;
    if (!CENumberOfValue(value, &x)) return 0;
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

void CENegateValue(CECellValue* value)
{
    switch (value->kind & ~kCEValueFromFormula) {
    case kCEValueNumber:
        value->payload.number = -value->payload.number;
        break;
    case kCEValuePacked:
        // Bit 5 is the sign and the magnitude starts at bit 6: 0xC0 becomes 0xE0, and a second
        // call turns it back.
        if (value->payload.packed >> 6) value->payload.packed ^= 0x20;  // zero keeps its one form
        break;
    default:
        break;
    }
}

uint32_t CESpecialValueText(char* buffer, uint32_t kind)
{
    // NA is tested before ERR, and a kind with neither bit reads PEND. The copy takes the NUL too,
    // so the buffer needs up to 5 bytes.
    const char* text = kind & kCEValueNA ? "NA" : (kind & kCEValueErr ? "ERR" : "PEND");
    size_t n = std::strlen(text);
    std::memcpy(buffer, text, n + 1);
    return uint32_t(n);
}

uint32_t CEFormatFixedIn(char* buffer, uint32_t size, const CECellValue* value, int decimals, int power)
{
    char sign;
    // The layout counts places the other way round from power: a power of 3 is passed as last =
    // -3.
    return CELayOutDigits(value, buffer, size, {.last = -power, .decimals = decimals}, &sign);
}

uint32_t CEFormatFixed(char* buffer, const CECellValue* value, int decimals, int power)
{
    return CEFormatFixedIn(buffer, kCETextRoom, value, decimals, power);
}

uint32_t CEFormatCommaIn(char* buffer, uint32_t size, const CECellValue* value, int decimals)
{
    buffer[0] = '\0';
    if (size < 3) return 0;
    bool negative = CEValueSign(value) < 0;
    bool parentheses = negative && CEIntlSettings()->negativeStyle == kCENegativeParentheses;
    char* out = buffer;
    if (negative) *out++ = parentheses ? '(' : '-';
    char sign;
    // The sign is already in the buffer, hence minus = false. The two bytes held back are for that
    // sign and a closing parenthesis, which is why sizes below 3 are refused above.
    uint32_t n =
        CELayOutDigits(value, out, size - 2, {.decimals = decimals, .grouping = true, .minus = false}, &sign);
    // Without digits the sign written above must go too, or a lone minus or parenthesis would
    // remain.
    if (n == 0) {
        buffer[0] = '\0';
        return 0;
    }
    out += n;
    if (parentheses) *out++ = ')';
    *out = '\0';
    return uint32_t(out - buffer);
}

uint32_t CEFormatComma(char* buffer, const CECellValue* value, int decimals)
{
    return CEFormatCommaIn(buffer, kCETextRoom, value, decimals);
}

uint32_t CEFormatByCatalogue(char* buffer, uint32_t size, const CECellValue* value, uint32_t number,
                             uint32_t flags, uint32_t decimals)
{
    UFFormatRequest request{1, value, number, flags, decimals, nullptr, buffer, size, 0};
    buffer[0] = '\0';
    int result = UFFormatValue(&request);
    // A negative status and a length that leaves no room for the NUL both end as empty text: with
    // size 512, a result of 511 passes and 512 does not.
    if (result < 0 || uint32_t(result) >= size) {
        buffer[0] = '\0';
        return 0;
    }
    return uint32_t(result);
}

uint32_t CEFormatCurrencyIn(char* buffer, uint32_t size, const CECellValue* value, int decimals)
{
    CENumberFormatTool* tool = CENumberFormatToolGet();
    buffer[0] = '\0';
    if (!tool) return 0;
    return CEFormatByCatalogue(buffer, size, value, tool->FormatCode(kUFCategoryCurrencies), 0,
                               uint32_t(decimals));
}

uint32_t CEFormatCurrency(char* buffer, const CECellValue* value, int decimals)
{
    return CEFormatCurrencyIn(buffer, kCETextRoom, value, decimals);
}

uint32_t CEFormatExponentialIn(char* buffer, uint32_t size, const CECellValue* value, uint32_t decimals)
{
    buffer[0] = '\0';
    double x = 0;
    if (!CENumberOfValue(value, &x) || size < 8) return 0;
    int d = CEDecimalExponent(value);
    // Zero has a marker instead of an exponent and is written with exponent 0. Other exponents
    // beyond 308 either way are refused.
    if (d == kCEZeroExponent)
        d = 0;
    else if (d < -308 || d > 308)
        return 0;
    char sign;
    int places = decimals == kCEGeneralDecimals ? -1 : int(decimals);
    // The layout gets d by address and may change it, so the exponent is written from d only
    // afterwards. Five bytes are kept back for that exponent.
    uint32_t n =
        CELayOutDigits(value, buffer, size - 5,
                       {.last = d, .decimals = places, .exponent = &d, .updateExponent = true}, &sign);
    if (n == 0) return 0;
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    // A separator left at the end is dropped, so 5. becomes 5 before the exponent. The length test
    // keeps the comparison from starting before the buffer.
    if (n >= intl->decimalLength &&
        std::memcmp(buffer + n - intl->decimalLength, intl->decimal, intl->decimalLength) == 0)
        n -= intl->decimalLength;
    return uint32_t(CEWriteExponent(buffer + n, d) - buffer);
}

uint32_t CEFormatExponential(char* buffer, const CECellValue* value, uint32_t decimals)
{
    return CEFormatExponentialIn(buffer, kCETextRoom, value, decimals);
}

namespace {

uint32_t FormatValue(char* buffer, uint32_t width, const CECellValue* value, uint32_t word,
                     const char* zeroText, bool terminate)
{
    buffer[0] = '\0';
    if (word & kCEFmtCatalogue) {
        uint32_t flags = word & kCEFmtParentheses ? kUFFormatParentheses : 0;
        if (terminate && CESheetFourDigitYears()) flags |= kUFFormatFourDigitYears;
        // The catalogue number is bits 16 to 30 of the word: 0x00050000 in that field gives entry
        // 5. Width plays no part here; the buffer must have kCETextRoom bytes.
        return CEFormatByCatalogue(buffer, kCETextRoom, value, (word >> 16) & 0x7FFF, flags,
                                   word & kCEFmtDecimals);
    }
    double x = 0;
    // The zero text also replaces a blank, which counts as 0. A value without a finite number goes
    // to UFFormatByCode.
    if (!zeroText || !CENumberOfValue(value, &x) || x != 0) return UFFormatByCode(buffer, width, value, word);
    size_t n = strnlen(zeroText, kCETextRoom - 1);
    std::memcpy(buffer, zeroText, n);
    // For the counted form the zero text gets no NUL, so its caller must go by the returned
    // length.
    if (terminate) buffer[n] = '\0';
    return uint32_t(n);
}

}  // namespace

uint32_t CEFormatValueCounted(char* buffer, uint32_t width, const CECellValue* value, uint32_t word,
                              const char* zeroText)
{
    return FormatValue(buffer, width, value, word, zeroText, false);
}

uint32_t CEFormatValueText(char* buffer, uint32_t width, const CECellValue* value, uint32_t word,
                           const char* zeroText)
{
    return FormatValue(buffer, width, value, word, zeroText, true);
}
