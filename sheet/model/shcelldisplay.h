// The text a worksheet shows for a number in the room its cell has: scientific numbers laid
// out, numbers of a format with parentheses in brackets, and for the general formats ever
// shorter forms (all digits, the exponential form, fewer digits) until one fits; the overflow
// marks when none does.
#pragma once

#include "cellengine/cecellvalue.h"
#include "platform/gfx/gfxlayout.h"

#include <cstdint>

// What the display knows of the cell's font and the country settings.
struct SHDisplayContext {
    const char* decimal;  // the decimal separator text
    uint32_t decimalLength;
    bool convertTexts;  // texts with control or non-ASCII characters are converted first
    int32_t charWidth;  // the width of one character of the font
};
inline constexpr uint32_t kSHCellTextBytes = 512;
inline constexpr uint32_t kSHCellConvertBytes = 1540;

// Builds the text of the value in the format code for a cell of width pixels and draws it at
// the target in the font's layout (or the overflow marks); 1.
uint32_t SHCellDisplayText(const SHDisplayContext* ctx, const CECellValue* value, uint32_t format,
                           int32_t width, const WGLRECT* target, WGLHLAYOUT font);
// The length of the text (length bytes of capacity) that shows in width, 0 when it cannot.
// Shortening drops decimals from the end (a separator left last with them), never digits
// before the separator; the text is cut in place.
uint32_t SHFitCellText(const SHDisplayContext* ctx, char* text, uint32_t length, int32_t width,
                       bool shortening);
// Draws the text in width at the target; the overflow marks fill the target's width.
void SHDrawCellText(const SHDisplayContext* ctx, const char* text, uint32_t length, int32_t width,
                    const WGLRECT* target, WGLHLAYOUT font);
void SHDrawOverflow(const WGLRECT* target, WGLHLAYOUT font);
