// Measuring control texts in their fonts, and the fonts that dialog templates name.
#include "platform/win32/w32dialog_internal.h"

#include "platform/win32/w32gdi.h"

#include <algorithm>

namespace {

// A memory DC of the thread for measuring; kept for the thread's life, as DCs belong to
// the thread that made them.
HDC MeasureDc()
{
    thread_local HDC dc = CreateCompatibleDC(0);
    return dc;
}

HFONT FontOrSystem(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

}  // namespace

W32FontMetrics W32MeasureFont(HFONT font)
{
    HDC dc = MeasureDc();
    HGDIOBJ old = SelectObject(dc, FontOrSystem(font));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    return W32FontMetrics{std::max<INT>(tm.tmHeight + tm.tmExternalLeading, 1), tm.tmAscent,
                          std::max<INT>(tm.tmAveCharWidth, 1)};
}

INT W32MeasureText(HFONT font, std::u16string_view text)
{
    if (text.empty()) return 0;
    HDC dc = MeasureDc();
    HGDIOBJ old = SelectObject(dc, FontOrSystem(font));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<INT>(text.size()), &size);
    SelectObject(dc, old);
    return size.cx;
}

HFONT W32DialogMakeFont(WORD pointSize, const std::string& face)
{
    // Points at the screen's 96 dots an inch, as a character (em) height.
    INT height = -static_cast<INT>((pointSize * 96 + 36) / 72);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                       DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

void W32DialogDeleteFont(HFONT font)
{
    if (font) DeleteObject(font);
}
