// The item window: its face (filled, or a pixmap, with a chiselled edge), its text inside
// margins, the control pixmap routine, and the aligned control's content offset.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwpaint.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxpixmap.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32shim.h"

#include <algorithm>

namespace {

// Paints an item in layers: a filled face with its text, or a pixmap, then a chiselled edge unless
// the item is disabled. The paint methods forward to free functions, and these call back through
// the virtual PaintText and TextMargins, so a subclass can replace one step. Text is measured
// before its margins are worked out, and the edge goes on last. A pressed item moves its text or
// picture by one unit. The aligned control draws nothing and only records where its content
// starts.
constexpr uint32_t kSrcCopy = 0xCC0020;
constexpr uint32_t kMergeWithBrush = 0xFC008A;
constexpr uint16_t kWsmEdgeColour = 18;

// The brush that greys a pixmap: a checker made once.
HBRUSH GreyBrush()
{
    static HBRUSH brush = [] {
        const uint16_t rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        // CreateBitmap reads word-aligned rows, so each 8-pixel row takes one uint16_t. The
        // pattern brush keeps its own copy of the bits, which is why the bitmap can be deleted at
        // once.
        HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
        HBRUSH made = bits ? CreatePatternBrush(bits) : 0;
        if (bits) DeleteObject(bits);
        return made;
    }();
    return brush;
}

// The light and dark edge elements: the window's own, made in its style manager on first use.
void EdgeStyles(TKcItemWindow* item, WGLHCTX ctx, uint16_t* light, uint16_t* dark)
{
    WSMHANDLE manager = WGLGetStyleMgr(ctx);
    // The elements are made again only when the context brings a different style manager. The ids
    // go in by address and are stored after the calls, so painting and the destructor use whatever
    // values the calls left.
    if (manager && item->styleManager != manager) {
        WSMID l = 4097, d = 4096;
        WSMElemSet(manager, &l, kWsmEdgeColour, 241, 1);
        WSMElemSet(manager, &d, kWsmEdgeColour, 242, 1);
        item->styleManager = manager;
        item->lightEdge = l;
        item->darkEdge = d;
    }
    *light = item->lightEdge;
    *dark = item->darkEdge;
}

}  // namespace

void TKDrawControlPixmap(WGLHPIXMAP pixmap, WGLHCTX ctx, const WGLRECT* rect, uint16_t style, COLORREF colour,
                         uint32_t mode)
{
    const auto key = int32_t(WGL_COLOR_RGB | colour);  // left out as it stands, not as a palette index
    WGLRECT at = *rect;
    if (mode & 0x01) WGLOffsetRect(&at, 1, 1);
    if (mode & 0x02) {
        WGLRect(ctx, &at, WGL_FILL, style);
        WGLPIXMAPINFO info{};
        WGLGetPixmapInfo(pixmap, &info);
        // The pixmap keeps its own size and is not stretched: 16 wide in a rectangle from 0 to 20
        // gives x = 2 and a target from 2 to 18.
        int32_t x = at.x1 + ((at.x2 - at.x1) - info.width) / 2;
        int32_t y = at.y1 + ((at.y2 - at.y1) - info.height) / 2;
        at = {x, y, x + info.width, y + info.height};
    }
    if (!(mode & 0x80)) {
        WGLRenderPixmapExt(ctx, pixmap, &at, nullptr, kSrcCopy, -1, key, 5);
        return;
    }
    HBRUSH brush = GreyBrush();
    if (!brush) TKThrow(kTKErrNotSupported);
    HDC dc = WGLGetNativeContext(ctx);
    // The render call combines the pixmap with the brush selected in the native context. The old
    // brush must go back afterwards, as the context outlives this call and the grey brush is
    // shared by later ones.
    HGDIOBJ old = SelectObject(dc, brush);
    WGLRenderPixmapExt(ctx, pixmap, &at, nullptr, kMergeWithBrush, -1, key, 5);
    SelectObject(dc, old);
}

TKcItemWindow::TKcItemWindow(uint32_t windowStyle, uint32_t optionWord, TKcWindow* parentWindow,
                             TKcWindow* ownerWindow, int32_t px, int32_t py, int32_t w, int32_t h,
                             const char* label, uint16_t mode)
    : TKcControlWindow(windowStyle | kTKStyleLightweight, parentWindow, ownerWindow, nullptr, 0, px, py, w, h,
                       0, label, mode | kTKModeBase),
      content{0, 0, w, h},
      itemOptions(optionWord)
{
    if (itemOptions & kTKItemTakesFocus) options |= kTKControlPassesFocus;
    styleElement = 8195;
    CreateContext();
    // Comes last, when the options, style element and context of this class are set; it gets the
    // caller's mode without the kTKModeBase bit that the base constructor was given.
    TKConstructed(this, mode);
}

TKcItemWindow::~TKcItemWindow()
{
    // Null until EdgeStyles has met a style manager; the edge fields then hold just their default
    // ids, with nothing to unsubscribe.
    if (styleManager) {
        WSMUnsubscribe(styleManager, lightEdge, 1);
        WSMUnsubscribe(styleManager, darkEdge, 1);
    }
}

void TKcItemWindow::Resize(int32_t w, int32_t h, uint32_t flags)
{
    // TKItemTextMargins measures this rectangle, so it must follow every change of size.
    content = {0, 0, w, h};
    TKcSysWindow::Resize(w, h, flags);
}

uint32_t TKcItemWindow::TableHook(uintptr_t argument)
{
    return (style & kTKStyleInTable) ? Hook74(argument) : 0;
}

void TKcItemWindow::PaintBackground(WGLHCTX ctx) { TKItemPaintFace(this, ctx); }

uint32_t TKcItemWindow::OnPaint(TKEventRecord* event)
{
    return TKPaintLightweightBackground(this, event) ? 1 : TKcControlWindow::OnPaint(event);
}
void TKcItemWindow::PaintText(WGLHCTX ctx, uint32_t focus) { TKItemPaintText(this, ctx, focus); }
void TKcItemWindow::TextMargins(int32_t* mx, int32_t* my) { TKItemTextMargins(this, mx, my); }

void TKItemTextMargins(TKcItemWindow* item, int32_t* mx, int32_t* my)
{
    int32_t innerW = item->content.x2 - item->content.x1, innerH = item->content.y2 - item->content.y1;
    if (item->itemOptions & kTKItemPixmapFace) {
        *mx = std::min(innerW, 4);
        *my = std::min(innerH, 4);
    } else {
        *mx = item->textWidth < innerW ? std::max(4, (innerW - item->textWidth) / 2) : 4;
        *my = item->textHeight < innerH ? (innerH - item->textHeight) / 2 : 0;
    }
    if (item->controlState & kTKControlPressed) {
        (*mx)++;
        (*my)++;
    }
}

void TKItemPaintText(TKcControlWindow* item, WGLHCTX ctx, uint32_t focus)
{
    auto* asItem = dynamic_cast<TKcItemWindow*>(item);
    if (!item->text) return;
    // A width of 0 means not measured yet. This must precede TextMargins, which centres by the
    // measured size.
    if (item->textWidth == 0) TKControlMeasureText(item, ctx);
    int32_t mx = 0, my = 0;
    item->TextMargins(&mx, &my);
    int32_t w = 0, h = 0;
    item->GetSizeInUnits(&w, &h);
    // Long text is cut rather than moved: with mx 20, text 60 wide and a window 70 wide, the right
    // edge is 68, not 80.
    WGLRECT box{mx, my, std::min(mx + item->textWidth, w - 2), std::min(my + item->textHeight, h - 2)};
    WGLTextZone(ctx, item->text, -1, &box, 0, 0, 4, item->textStyle);
    if (focus && asItem && (asItem->itemOptions & kTKItemFocusFrame)) item->PaintFocusFrame(ctx, &box);
    if (item->style & kTKStyleBorder) {
        WGLBBOX outline{0, 0, w, h};
        WGLRECT r{};
        WGLBBoxToRect(&outline, &r);
        WGLRect(ctx, &r, WGL_EDGE, WGL_STYLE_OUTLINE_LIGHT);
    }
}

void TKItemPaintFace(TKcItemWindow* item, WGLHCTX ctx)
{
    WGLRECT rect{0, 0, item->width, item->height};
    bool pressed = item->controlState & kTKControlPressed;
    // An item with the pixmap option but no pixmap set takes the other branch and shows its text.
    if ((item->itemOptions & kTKItemPixmapFace) && item->pixmap) {
        rect.x2++;
        rect.y2++;
        // The press offset is applied here and not by mode 0x01, so that the edge drawn below
        // moves with the picture.
        if (pressed) rect = {rect.x1 + 1, rect.y1 + 1, rect.x2 + 1, rect.y2 + 1};
        uint32_t mode = (item->itemOptions & kTKItemPixmapCentred) ? 0x02 : 0;
        if (item->Disabled()) mode |= 0x80;
        TKDrawControlPixmap(item->pixmap, ctx, &rect, item->faceStyle, WGLGetColorRef(ctx, item->pixmapStyle),
                            mode);
    } else {
        WGLRect(ctx, &rect, WGL_FILL, item->faceStyle);
        item->PaintText(ctx, 1);
    }
    if (item->Disabled()) return;
    uint16_t light = 0, dark = 0;
    EdgeStyles(item, ctx, &light, &dark);
    // The face is painted already, its picture or text on it: the edge alone.
    WGLChiselRect(ctx, &rect, pressed ? 257 : 256, -1, light, dark, -1);
}

TKcAlignedControl::TKcAlignedControl(uint32_t windowStyle, uint32_t align, TKcWindow* parentWindow,
                                     TKcWindow* ownerWindow, int32_t px, int32_t py, int32_t w, int32_t h,
                                     uint16_t mode)
    : TKcControlWindow(windowStyle, parentWindow, ownerWindow, nullptr, 0, px, py, w, h, 0, nullptr,
                       mode | kTKModeBase),
      alignStyle(align)
{
    TKConstructed(this, mode);
}

void TKcAlignedControl::TextMargins(int32_t* mx, int32_t* my)
{
    // The value 3 counts as left. With a width of 100, content 40 wide starts at 30 when centred
    // and 60 at the right; content 120 wide gives -10 and -20, so it runs over the left side.
    uint32_t align = alignStyle & 0x3;
    *mx = align == kTKAlignCentre  ? (width - contentWidth) / 2
          : align == kTKAlignRight ? width - contentWidth
                                   : 0;
    *my = 0;
}

void TKcAlignedControl::PaintBackground(WGLHCTX)
{
    int32_t unused = 0;
    TextMargins(&contentX, &unused);
}
