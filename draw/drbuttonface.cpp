// Push-button faces: the bevel's strips, the caption box and its shift for the system fonts of
// China, Korea and Taiwan, the picture inside the face; tabs expanded to blanks.
#include "draw/drbuttonface.h"

#include "draw/drgeometry.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tktextsearch.h"
#include "framework/windows/tkwapp.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxpixmap.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/wsm.h"

#include <algorithm>
#include <cstring>

namespace {

// Paints a push button in layers, each over the one before: the face with its bevel, an optional
// caption, an optional picture. DRPaintButtonFace runs them in that order and gives the caption
// and the picture the button's rectangle deflated by one. Strip thickness and picture margins come
// from DRDeviceUnit and so follow the context, while the caption's insets and shifts are fixed
// amounts. DRExpandTabs stands apart: it touches no context and only builds text.
constexpr uint32_t kCaptionCountries = kTKCountryChina | kTKCountryKorea | kTKCountryTaiwan;
constexpr int32_t kCaptionInset = 45;
constexpr int32_t kAsianCaptionInset = 28;
constexpr int32_t kCaptionShift = 15;
constexpr int32_t kSystemFontShift = 36;
constexpr uint32_t kCaptionAlign = 4;
constexpr uint32_t kSourceCopy = 0xCC0020;
constexpr TKCodePage kUiCodePage = 1;
// DRExpandTabs copies four bytes from here and reserves four per tab, so this length and those
// numbers must change together.
constexpr char kTabBlanks[] = "    ";

// Gulim (code page 949), SimSun (936) and PMingLiU (950), as their system code pages spell them.
const char* const kSystemFonts[] = {"\xB1\xBC\xB8\xB2", "\xCB\xCE\xCC\xE5",
                                    "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9"};

WGLRECT AsRect(const DRRect& r) { return {r.left, r.top, r.right, r.bottom}; }

bool IsSystemFont(WGLHCTX ctx, uint16_t style)
{
    const auto* face = reinterpret_cast<const char*>(WSMElemQuery(WGLGetStyleMgr(ctx), style, kWsmFace));
    if (!face) return false;
    // The comparison is byte for byte, so a face name matches only in the code page spelling
    // listed above.
    for (const char* name : kSystemFonts)
        if (std::strcmp(face, name) == 0) return true;
    return false;
}

// Needs a non-null caption. For a box from 0 to 600 in height, the zone runs from 60 to 540
// outside the Asian countries. Within them it runs from 13 to 587, or from 64 to 587 for a listed
// system font, which moves the middle of the text zone towards the bottom.
void PaintCaption(WGLHCTX ctx, const DRRect& b, uint16_t faceStyle, const char* caption,
                  uint16_t captionStyle, uint32_t options)
{
    const bool asian = VRDIsAsianCountry(kCaptionCountries) != 0;
    const int32_t inset = asian ? kAsianCaptionInset : kCaptionInset;
    DRRect z{b.left + inset, b.top + inset, b.right - inset, b.bottom - inset};
    // The bevel fills its whole rectangle with the face style, so it has to come before the text.
    if (options & kDRFaceInnerBevel) DRPaintBevel(ctx, z, true, faceStyle);
    // This side margin is added to the first inset, 90 in all or 73 for the Asian countries, and
    // keeps the text off the inner bevel's sides.
    z.left += kCaptionInset;
    z.right -= kCaptionInset;
    if (!(options & kDRFaceNoCaptionShift)) {
        if (asian) {
            z.bottom += kCaptionShift;
            z.top += IsSystemFont(ctx, captionStyle) ? kSystemFontShift : -kCaptionShift;
        } else {
            z.top += kCaptionShift;
            z.bottom -= kCaptionShift;
        }
    }
    const WGLRECT box = AsRect(z);
    WGLTextZone(ctx, caption, int32_t(std::strlen(caption)), &box, 0, 0, kCaptionAlign, captionStyle);
}

}  // namespace

void DRFillStripH(WGLHCTX ctx, int32_t x1, int32_t y, int32_t x2, WGLPOINT u, uint16_t style)
{
    // The far end is extended by one unit so that strips meeting at a corner cover it. With a unit
    // of 15, x from 90 to 10 fills 10 to 105; either order of the ends will do.
    const WGLRECT r{std::min(x1, x2), y, std::max(x1, x2) + u.x, y + u.y};
    WGLRect(ctx, &r, WGL_FILL, style);
}

void DRFillStripV(WGLHCTX ctx, int32_t x, int32_t y1, int32_t y2, WGLPOINT u, uint16_t style)
{
    const WGLRECT r{x, std::min(y1, y2), x + u.x, std::max(y1, y2) + u.y};
    WGLRect(ctx, &r, WGL_FILL, style);
}

void DRPaintBevel(WGLHCTX ctx, const DRRect& r, bool pressed, uint16_t faceStyle)
{
    const WGLPOINT u = DRDeviceUnit(ctx);
    // Strips reach one unit beyond their coordinates, so the right and bottom are drawn in first.
    // With right at 300 and a unit of 15, the edge strip starts at 285 and ends at 300, and the
    // inner strip covers 270 to 285.
    const DRRect f{r.left, r.top, r.right - u.x, r.bottom - u.y};
    const WGLRECT face = AsRect(f);
    WGLRect(ctx, &face, WGL_FILL, faceStyle);
    const int32_t L = f.left + u.x, T = f.top + u.y, R = f.right - u.x, B = f.bottom - u.y;
    const uint16_t light = pressed ? kDRBevelShadow : kDRBevelHighlight;
    const uint16_t dark = pressed ? kDRBevelHighlight : kDRBevelShadow;
    DRFillStripH(ctx, L, T, R, u, light);
    DRFillStripV(ctx, L, T, B, u, light);
    // The dark strips come after the light ones and so own the two corners they share, top right
    // and bottom left.
    DRFillStripH(ctx, L, B, R, u, dark);
    DRFillStripV(ctx, R, T, B, u, dark);
    if (pressed) {
        DRFillStripH(ctx, f.right, f.top, f.left, u, kDRBevelEdge);
        DRFillStripV(ctx, f.left, f.top, f.bottom, u, kDRBevelEdge);
    } else {
        DRFillStripH(ctx, f.left, f.bottom, f.right, u, kDRBevelEdge);
        DRFillStripV(ctx, f.right, f.bottom, f.top, u, kDRBevelEdge);
    }
}

void DRPaintButtonFace(WGLHCTX ctx, const DRRect& r, uint16_t faceStyle, const char* caption,
                       uint16_t captionStyle, WGLHPIXMAP picture, bool pressed, uint32_t options)
{
    DRPaintBevel(ctx, r, pressed, faceStyle);
    const WGLPOINT u = DRDeviceUnit(ctx);
    const DRRect b = DRDeflateRect(ctx, 1, r);
    // The caption is not told whether the button is pressed, so it stays in place while the
    // picture moves.
    if (caption) PaintCaption(ctx, b, faceStyle, caption, captionStyle, options);
    if (!picture) return;
    // Both boxes have the same size; pressing only moves the picture one unit right and down, with
    // margins of 4 and 2 units in place of 3 and 3.
    const WGLRECT target =
        pressed ? WGLRECT{b.left + 4 * u.x, b.top + 4 * u.y, b.right - 2 * u.x, b.bottom - 2 * u.y}
                : WGLRECT{b.left + 3 * u.x, b.top + 3 * u.y, b.right - 3 * u.x, b.bottom - 3 * u.y};
    // Whole and scaled, its pixels of the face's background colour left out.
    const auto back = int32_t(WSMElemQuery(WGLGetStyleMgr(ctx), faceStyle, kWsmFillBack));
    WGLRenderPixmapExt(ctx, picture, &target, nullptr, kSourceCopy, -1, back, WGL_PIXMAP_KEYED);
}

char* DRExpandTabs(const char* text)
{
    if (!text) return nullptr;
    uint32_t tabs = 0;
    for (const char* c = text; TKStrScanToChar(&c, '\t', kUiCodePage); ++c) ++tabs;
    // Null tells the caller to go on using its own text, with nothing to free.
    if (!tabs) return nullptr;
    const size_t length = std::strlen(text);
    // Enough for every tab's four blanks and the terminator: one tab between two letters reserves
    // 8 bytes and writes 7.
    auto* out =
        static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(length + 4 * tabs + 1), 0, kTKCleanupKeep));
    char* to = out;
    for (const char* from = text;;) {
        const char* c = from;
        const bool tab = TKStrScanToChar(&c, '\t', kUiCodePage) != 0;
        // Without a further tab the scan must leave c at the end of the text, since this copy then
        // takes the tail before the loop ends.
        std::memcpy(to, from, size_t(c - from));
        to += c - from;
        if (!tab) break;
        std::memcpy(to, kTabBlanks, 4);
        to += 4;
        from = c + 1;
    }
    *to = '\0';
    return out;
}
