// The palette's colours as drawn: the entries the views and the tab bar rely on by number, the
// automatic colour resolved as text or as window, and indices beyond the palette.
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_internal.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32metrics.h"

#include <gtest/gtest.h>

namespace {

TEST(Palette, EntriesDrawTheirColours)
{
    struct Case {
        uint32_t index;
        uint32_t rgb;
        const char* what;
    };
    const Case cases[] = {
        {0, 0xFFFFFF, "white"},
        {95, 0xC0C0C0, "the light face and grid colour"},
        {129, 0xFF0000, "red, the note marker"},
        {159, 0x808080, "an inactive pane's outline"},
        {223, 0x2F2F2F, "a label on a dark tab"},
        {238, 0x813F62, "the last colour"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WGLPaletteRGB(c.index), c.rgb) << c.what;
        const COLORREF drawn = WGLGetColorRef(0, c.index);
        EXPECT_EQ(uint32_t(GetRValue(drawn)) << 16 | GetGValue(drawn) << 8 | GetBValue(drawn), c.rgb)
            << c.what;
    }
    EXPECT_EQ(WGLPaletteRGB(246), 0u);
    EXPECT_EQ(WGLGetColorRef(0, 250), RGB(0, 0, 0)) << "beyond the palette";
    EXPECT_EQ(GfxColor(WGL_COLOR_AUTO, true), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(GfxColor(WGL_COLOR_AUTO, false), GetSysColor(COLOR_WINDOW));
}

}  // namespace
