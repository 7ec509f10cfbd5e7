// Cell value display text: the forms of a number tried in their order until one fits the
// cell, the fitting by the font's character width, the drawing and the overflow marks.
#include "sheet/model/shcelldisplay.h"

#include "cellengine/cefmtword.h"
#include "cellengine/ceformat.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tktextsearch.h"
#include "sheet/model/shrenderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kKindMask = 0x70;
constexpr uint32_t kKindScientific = 0x10;
constexpr uint32_t kMaxDigits = 15;

bool General(uint32_t format)
{
    const uint32_t low = format & 0x7F;
    return low == 0x71 || low == 0x75 || low == 0x7D || low == 0x7E;
}

bool Parentheses(uint32_t format) { return format & kCEFmtParentheses; }

// Removes a decimal separator left at the end of the text; the new length.
uint32_t DropTrailingSeparator(const SHDisplayContext* ctx, char* text, uint32_t length)
{
    const uint32_t n = ctx->decimalLength;
    if (n == 0 || length < n || std::memcmp(text + length - n, ctx->decimal, n) != 0) return length;
    text[length - n] = '\0';
    return length - n;
}

// Puts the text (length bytes) in brackets inside the buffer of kSHCellTextBytes; the length.
uint32_t Bracket(char* text, uint32_t length)
{
    if (length + 3 > kSHCellTextBytes) return 0;
    std::memmove(text + 1, text, length);
    text[0] = '(';
    text[length + 1] = ')';
    text[length + 2] = '\0';
    return length + 2;
}

// The significant digits at the exponent of the last position shown (0: the units; the value's
// own exponent: the exponential layout, with its exponent appended); the length.
uint32_t Digits(const SHDisplayContext* ctx, const CECellValue* value, uint32_t format, char* text, int last,
                int decimals, bool exponential)
{
    int exponent = CEDecimalExponent(value);
    char sign = '+';
    uint32_t length = CEFormatDigits(value, text, kSHCellTextBytes - 8, exponential ? exponent : last,
                                     decimals, false, true, &exponent, &sign, exponential);
    if (length == 0) return 0;
    length = DropTrailingSeparator(ctx, text, length);
    if (exponential) length = uint32_t(CEWriteExponent(text + length, exponent) - text);
    return Parentheses(format) ? Bracket(text, length) : length;
}

// The exponential form with the most decimals that fit; 0 when none does.
uint32_t FittedExponential(const SHDisplayContext* ctx, const CECellValue* value, uint32_t format, char* text,
                           int32_t width)
{
    for (int decimals = int(kMaxDigits) - 1; decimals >= 0; --decimals) {
        uint32_t length = CEFormatExponential(text, value, uint32_t(decimals));
        if (length == 0) return 0;
        if (Parentheses(format)) length = Bracket(text, length);
        if (length && SHFitCellText(ctx, text, length, width, false)) return length;
    }
    return 0;
}

// The text of a general format that fits, 0 for none.
uint32_t GeneralText(const SHDisplayContext* ctx, const CECellValue* value, uint32_t format, char* text,
                     int32_t width, WGLHLAYOUT font)
{
    const int exponent = CEDecimalExponent(value);
    if (exponent == kCEZeroExponent) {
        std::strcpy(text, "0");
        return SHFitCellText(ctx, text, 1, width, false);
    }
    WGLLAYOUTATTRS attrs{};
    const bool evenDigits =
        font && WGLGetLayoutAttributes(font, &attrs) == kWglOk && attrs.word[WGL_LA_EVEN_DIGITS] == 1;
    const bool exponential = evenDigits && width < std::abs(exponent * ctx->charWidth);
    uint32_t length = Digits(ctx, value, format, text, 0, -1, exponential);
    if (length && (length = SHFitCellText(ctx, text, length, width, false))) return length;
    // The exponential form with fewer decimals, also after the full exponential layout: a
    // number that has a form that fits never shows the overflow marks.
    if ((length = FittedExponential(ctx, value, format, text, width))) return length;
    if (exponent < 0 && (length = Digits(ctx, value, format, text, 0, 0, false)))
        return SHFitCellText(ctx, text, length, width, true);
    return 0;
}

}  // namespace

uint32_t SHFitCellText(const SHDisplayContext* ctx, char* text, uint32_t length, int32_t width,
                       bool shortening)
{
    const int32_t each = std::max<int32_t>(1, ctx->charWidth);
    if (int32_t(length) * each <= width) return length;
    if (!shortening) return 0;
    const char* separator = ctx->decimalLength ? std::strstr(text, ctx->decimal) : nullptr;
    if (!separator) return 0;
    const bool closing = length && text[length - 1] == ')';
    const uint32_t keep = uint32_t(separator - text);  // the digits before the separator stay
    const uint32_t tail = closing ? 1 : 0;
    uint32_t body = length - tail;
    while (body > keep + ctx->decimalLength && int32_t(body + tail) * each > width) --body;
    if (body == keep + ctx->decimalLength) body = keep;  // no decimal left: nor its separator
    if (int32_t(body + tail) * each > width) return 0;
    if (closing) text[body] = ')';
    text[body + tail] = '\0';
    return body + tail;
}

void SHDrawCellText(const SHDisplayContext*, const char* text, uint32_t length, int32_t,
                    const WGLRECT* target, WGLHLAYOUT font)
{
    WGLPopulateLayout(font, text, int32_t(length), target, kSHLayoutNumber, nullptr);
}

void SHDrawOverflow(const WGLRECT* target, WGLHLAYOUT font)
{
    const int32_t star = std::max(1, WGLGetLayoutCharWidth(font, 2));
    const int32_t n = std::clamp(WGLCalcAvailableDistance(font, target) / star, 1, int32_t(kSHMaxAsterisks));
    std::string stars(size_t(n), '*');
    WGLPopulateLayout(font, stars.data(), n, target, kSHLayoutPlain, nullptr);
    WGLTruncateLayout(font, target, 1);
}

uint32_t SHCellDisplayText(const SHDisplayContext* ctx, const CECellValue* value, uint32_t format,
                           int32_t width, const WGLRECT* target, WGLHLAYOUT font)
{
    char text[kSHCellTextBytes] = {};
    uint32_t length = 0;
    if ((format & kKindMask) == kKindScientific) {
        length = CEFormatExponential(text, value, format & 0xF);
        if (length && Parentheses(format)) length = Bracket(text, length);
    } else if (General(format)) {
        length = GeneralText(ctx, value, format, text, width, font);
    } else {
        length = UFFormatByCode(text, uint32_t(width / std::max<int32_t>(1, ctx->charWidth)), value, format);
    }
    if (length == 0) {
        SHDrawOverflow(target, font);
        return 1;
    }
    // Texts the device cannot take as they are go over in the display's code page, as the
    // renderer's do.
    char converted[kSHCellConvertBytes];
    if (ctx->convertTexts && TKTextHasControl(nullptr, text) &&
        TKStrToSecondCodePage(text, converted, sizeof converted) == 0) {
        SHDrawCellText(ctx, converted, uint32_t(std::strlen(converted)), width, target, font);
        return 1;
    }
    SHDrawCellText(ctx, text, length, width, target, font);
    return 1;
}
