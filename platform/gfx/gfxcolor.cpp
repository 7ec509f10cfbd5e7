// Colours: the library's palette of 256 indices, the six system colours and colour values
// that carry a colour themselves.
#include "platform/gfx/gfx_internal.h"
#include "platform/win32/w32shim.h"

#include <array>

namespace {

// Indices 0..15 the classic colours, 16..231 a 6x6x6 cube, 232..255 greys; 239..245 are
// resolved separately (the automatic colour and the system colours).
std::array<COLORREF, 256> MakePalette()
{
    static const COLORREF classic[16] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    std::array<COLORREF, 256> p{};
    for (int i = 0; i < 16; ++i) p[i] = classic[i];
    static const BYTE level[6] = {0, 51, 102, 153, 204, 255};
    for (int i = 16; i < 232; ++i) {
        // The cube digits come from n = 36 * red + 6 * green + blue: index 208 gives n = 192,
        // digits 5, 2 and 0, and so RGB(255, 102, 0).
        int n = i - 16;
        p[i] = RGB(level[n / 36], level[(n / 6) % 6], level[n % 6]);
    }
    for (int i = 232; i < 256; ++i) {
        // Runs from 8 at index 232 to 238 at index 255, so the ramp repeats neither black nor
        // white.
        BYTE g = static_cast<BYTE>(8 + (i - 232) * 10);
        p[i] = RGB(g, g, g);
    }
    return p;
}

std::array<COLORREF, 256>& Palette()
{
    static std::array<COLORREF, 256> p = MakePalette();
    return p;
}

// Once an entry is true, SystemColor stops asking the system for that colour and reads the palette
// slot that WGLSetSystemColor filled.
bool systemSet[6] = {};

COLORREF SystemColor(uint32_t index)
{
    static const INT sys[6] = {COLOR_BTNFACE, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,
                               COLOR_BTNTEXT, COLOR_WINDOW,       COLOR_WINDOWTEXT};
    // There is no range check here: GfxColor tests the index first, and sys must keep the order of
    // the WGL_COLOR_* indices.
    uint32_t i = index - WGL_COLOR_FACE;
    return systemSet[i] ? Palette()[index] : GetSysColor(sys[i]);
}

}  // namespace

COLORREF GfxColor(uint32_t value, bool text)
{
    if ((value & 0xFF000000u) == WGL_COLOR_RGB) return value & 0xFFFFFF;
    // Without the carried-colour mark only the low byte counts, so the palette lookup cannot run
    // past its 256 entries.
    value &= 0xFF;
    // Has to precede the range test, which then resolves the substituted index as a system colour.
    if (value == WGL_COLOR_AUTO) value = text ? WGL_COLOR_WINDOWTEXT : WGL_COLOR_WINDOW;
    if (value >= WGL_COLOR_FACE && value <= WGL_COLOR_WINDOWTEXT) return SystemColor(value);
    return Palette()[value];
}

COLORREF WGLGetColorRef(WGLHCTX, uint32_t color) { return GfxColor(color, true); }

uint32_t WGLTranslateColor(WGLHCTX, uint32_t color) { return WGL_COLOR_RGB | GfxColor(color, true); }

uint32_t WGLSetSystemColor(uint32_t index, COLORREF color)
{
    if (index < WGL_COLOR_FACE || index > WGL_COLOR_WINDOWTEXT) return kWglBadArgument;
    Palette()[index] = color & 0xFFFFFF;
    systemSet[index - WGL_COLOR_FACE] = true;
    return kWglOk;
}
