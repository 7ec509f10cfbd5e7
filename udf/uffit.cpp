// A formatted number fitted to the width of its cell: as many decimals as the width holds,
// laid out again with its exponent and parentheses.
#include "udf/ufwidth.h"

#include "cellengine/cefmtword.h"
#include "cellengine/ceformat.h"
#include "cellengine/ceformatintl.h"
#include "framework/kernel/tkcodepage.h"

#include <cmath>
#include <cstring>

namespace {

int32_t Measure(const CECellLayout* layout, const char* text, uint32_t length)
{
    char converted[kCETextRoom];
    if (layout->secondCodePage) {
        char source[kCETextRoom];
        uint32_t n = length < kCETextRoom - 1 ? length : kCETextRoom - 1;
        std::memcpy(source, text, n);
        source[n] = 0;
        if (TKStrToSecondCodePage(source, converted, sizeof converted) == 0) {
            text = converted;
            length = uint32_t(std::strlen(converted));
        }
    }
    int32_t width = 0, height = 0;
    WGLGetTextExtentPoint(layout->context, text, int32_t(length), layout->style, &width, &height);
    return width;
}

}  // namespace

uint32_t CEFitNumberToWidth(CECellLayout* layout, char* text, uint32_t length, const CECellValue* value,
                            bool exponential, int exponent, char sign, uint32_t word, int32_t available,
                            bool keepZeros)
{
    int32_t digit = Measure(layout, "0", 1);
    bool parenthesised = length > 0 && text[0] == '(';
    if (layout->alignment != 5) {
        if (parenthesised) {
            layout->rect.x2 += 1;
        } else {
            available -= layout->rightMargin;
            layout->rect.x2 -= digit - 1;
        }
    }
    int32_t width = Measure(layout, text, length);
    if (width <= available) return length;
    if (digit <= 0) return 0;

    int32_t excess = width - available + (layout->alignment == 6 ? digit / 2 : 0);
    int32_t over = (excess + digit - 1) / digit;
    // The decimals the text could hold: its length less the integer digits and the decimal
    // separator (or less the mantissa's digit, separator and exponent), the sign and parentheses.
    int32_t room = exponential    ? int32_t(length) - 7
                   : exponent < 1 ? int32_t(length) - 2
                                  : int32_t(length) - exponent - 2;
    // A negative number in parentheses shows no '-'.
    if (word & kCEFmtParentheses)
        room -= 2;
    else if (sign == '-')
        room -= 1;
    int32_t decimals = room - over;
    if (decimals < 0) decimals = 0;  // the integer part alone may still fit
    bool belowOne = exponent < 0 && exponent != kCEZeroExponent;
    if (!keepZeros && !exponential && belowOne && -exponent > decimals) return 0;

    char out[kCETextRoom];
    char* p = out;
    bool wrap = (word & kCEFmtParentheses) && CEValueSign(value) < 0;
    if (wrap) *p++ = '(';
    int e = exponent;
    char digitsSign;
    uint32_t n =
        exponential
            ? CELayOutDigits(
                  value, p, kCETextRoom - 8,
                  {.last = e, .decimals = decimals, .minus = !wrap, .exponent = &e, .updateExponent = true},
                  &digitsSign)
            : CELayOutDigits(value, p, kCETextRoom - 8, {.decimals = decimals, .minus = !wrap}, &digitsSign);
    if (n == 0) return 0;
    char* end = p + n;
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    char* point =
        intl->decimalLength ? static_cast<char*>(memmem(p, n, intl->decimal, intl->decimalLength)) : nullptr;
    if (point && !keepZeros) end = CETrimTrailingZeros(point + intl->decimalLength, end);
    if (point && end == point + intl->decimalLength) end = point;
    *end = 0;
    if (exponential) end = CEWriteExponent(end, e);
    if (wrap) *end++ = ')';
    *end = 0;
    uint32_t fitted = uint32_t(end - out);
    if (Measure(layout, out, fitted) > available) return 0;
    std::memcpy(text, out, fitted + 1);
    return fitted;
}
