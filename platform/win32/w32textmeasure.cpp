// Measuring control texts in their fonts.
#include "platform/win32/w32dialog_internal.h"

W32FontMetrics W32MeasureFont(HFONT) { return W32FontMetrics{16, 13, 7}; }

INT W32MeasureText(HFONT font, std::u16string_view text)
{
    return static_cast<INT>(text.size()) * W32MeasureFont(font).averageWidth;
}

HFONT W32DialogMakeFont(WORD, const std::string&) { return 0; }

void W32DialogDeleteFont(HFONT) {}
