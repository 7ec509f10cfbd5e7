// The sheet tab bar's geometry and drawing: measuring and placing the tabs, the buttons and
// the arrow control, hit tests and drop positions, scrolling, and painting the tabs, the
// baseline, the arrows and the drop marker.
#include "framework/windows/tkwtabbar.h"

#include "framework/windows/tkwplatform.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxpixmap.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxregion.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/wsm.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns the list of tabs into pixel positions and paints from them. TKTabMgrLayoutButtons places
// the buttons from the right edge and so fixes tabAreaRight; TKTabMgrLayout then gives the visible
// tabs their x from scrollOffset and records contentEnd, so it has to run second. Hit tests, drop
// positions and painting work from these stored values. Neighbouring tabs overlap by two pixels,
// so the painting order and the hit-test order must agree on which tab lies on top.
constexpr uint32_t kSrcCopy = 0xCC0020;
constexpr int32_t kArrowSize = 21;
constexpr uint32_t kArrowPixmaps[4] = {61, 58, 59, 60};  // disabled, enabled, back, forward
constexpr uint32_t kDropMarkPixmap = 1891;
constexpr uint32_t kCentreOnBaseline = 0x13;

// Layout passes over hidden tabs and leaves their x as it was, so loops over the tabs test this
// before they use a position.
bool Visible(const TKTabRecord* tab) { return !(tab->tabFlags & kTKTabHidden); }

void ArrowsFollowContent(TKcTabMgr* bar)
{
    // In a scrolled bar contentEnd has moved left with the tabs and may lie inside the area while
    // tabs are hidden on the left, so the comparison below only counts at offset 0.
    if (bar->scrollOffset != 0) return;
    if (bar->arrows->arrowState >= kTKArrowsBack) return;  // a held arrow stays pressed
    bar->arrows->arrowState = bar->contentEnd >= bar->tabAreaRight ? kTKArrowsEnabled : kTKArrowsDisabled;
}

// Fills with an element's fill colour (the background keeps it in its fill colour, the
// others in their fill background).
void FillStyle(TKcTabMgr* bar, WGLHCTX ctx, TKTabElement e)
{
    uint16_t id = bar->elements[e];
    uint16_t attribute = e == kTKTabBackground ? kWsmFillColor : kWsmFillBack;
    WGLSetStyle(ctx, id);
    WGLSetFillPattern(ctx, 1);
    WGLSetFillFGColor(ctx, uint32_t(WSMElemQuery(bar->styleManager, id, attribute)));
    // The edge takes the fill's colour, so a shape drawn with WGL_EDGE shows no border of its own.
    WGLSetEdgeFGColor(ctx, uint32_t(WSMElemQuery(bar->styleManager, id, attribute)));
}

// Sets up the selected style for a colour of the tab's own; the drawing call that follows must
// pass WGL_STYLE_SELECTED to use it.
void FillColour(WGLHCTX ctx, uint32_t colour)
{
    WGLSetStyle(ctx, WGL_STYLE_BACKGROUND);
    WGLSetFillPattern(ctx, 1);
    WGLSetFillFGColor(ctx, colour);
    WGLSetEdgeFGColor(ctx, colour);
}

void Line(TKcTabMgr* bar, WGLHCTX ctx, TKTabElement e, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    WGLLine(ctx, x1, y1, x2, y2, WGL_EDGE, bar->elements[e]);
}

// Indexed by current, group and face class, which must be 0 to 2: a current, ungrouped tab with
// class 1 gets kTKTabCurrentDark.
TKTabElement TextElement(bool isCurrent, uint32_t faceClass, bool group)
{
    static const TKTabElement table[2][2][3] = {
        {{kTKTabLabel, kTKTabLabelDark, kTKTabLabelLight},
         {kTKTabGroupLabel, kTKTabGroupDark, kTKTabGroupLight}},
        {{kTKTabCurrent, kTKTabCurrentDark, kTKTabCurrentLight},
         {kTKTabGroupCurrent, kTKTabGroupCurrentDark, kTKTabGroupCurrentLight}}};
    return table[isCurrent][group][faceClass];
}

void DrawTab(TKcTabMgr* bar, WGLHCTX ctx, int32_t index)
{
    TKTabRecord* tab = bar->Tab(index);
    bool isCurrent = index == bar->current;
    int32_t x = tab->x, w = tab->width, b = bar->baseline;
    uint32_t faceClass = TKTabMgrFaceClass(bar, tab);
    auto face = [&] {
        if (tab->tabFlags & kTKTabColoured)
            FillColour(ctx, tab->colour);
        else
            FillStyle(bar, ctx, kTKTabFace);
    };
    // A count followed directly by its points, because it is passed as a WGLPOINTLIST. With x 10,
    // w 80 and b 20 the points are (10,20), (15,3), (17,1), (83,1), (85,3) and (90,20).
    struct {
        int32_t count;
        WGLPOINT points[6];
    } outline{6, {{x, b}, {x + 5, 3}, {x + 7, 1}, {x + w - 7, 1}, {x + w - 5, 3}, {x + w, b}}};
    face();
    WGLFastPolygon(ctx, reinterpret_cast<WGLPOINTLIST*>(&outline), WGL_FILL | WGL_EDGE, WGL_STYLE_SELECTED);
    if (isCurrent) {
        // The current tab opens into the page below in its own colour.
        WGLRECT strip{0, b + 1, bar->tabAreaRight, bar->barHeight};
        face();
        WGLRect(ctx, &strip, WGL_FILL, WGL_STYLE_SELECTED);
    }
    // Highlight on the left and top and shadow on the right make the tab look raised.
    Line(bar, ctx, kTKTabHighlight, x, b, x + 5, 3);
    Line(bar, ctx, kTKTabHighlight, x + 5, 3, x + 7, 1);
    Line(bar, ctx, kTKTabHighlight, x + 7, 1, x + w - 7, 1);
    Line(bar, ctx, kTKTabShadow, x + w - 7, 1, x + w - 5, 3);
    Line(bar, ctx, kTKTabShadow, x + w - 5, 3, x + w, b);
    // Ends one pixel right of the tab's width; TKTabMgrInvalidateTab widens its area to take this
    // in.
    Line(bar, ctx, kTKTabDarkLine, x + w - 6, 1, x + w + 1, b);
    WGLRECT box{x + 8, 3, x + w - 6, b + 1};
    // Three looks for the label's box: a current, unmarked tab without a colour gets a sunken
    // frame, a marked one without a colour gets the kTKTabBox0 fill, and a coloured one, current
    // or marked, is filled with its label colour.
    if (isCurrent || (tab->tabFlags & kTKTabMarked)) {
        if (faceClass == 0 && isCurrent && !(tab->tabFlags & kTKTabMarked)) {
            Line(bar, ctx, kTKTabShadow, box.x1, box.y1, box.x2, box.y1);
            Line(bar, ctx, kTKTabShadow, box.x1, box.y1, box.x1, box.y2);
            Line(bar, ctx, kTKTabHighlight, box.x1, box.y2 - 1, box.x2, box.y2 - 1);
            Line(bar, ctx, kTKTabHighlight, box.x2 - 1, box.y1, box.x2 - 1, box.y2);
        } else if (faceClass == 0) {
            FillStyle(bar, ctx, kTKTabBox0);
            WGLRect(ctx, &box, WGL_FILL, WGL_STYLE_SELECTED);
        } else {
            FillColour(ctx, tab->labelColour);
            WGLRect(ctx, &box, WGL_FILL, WGL_STYLE_SELECTED);
        }
    }
    TKTabElement text = TextElement(isCurrent, faceClass, tab->tabFlags & kTKTabGroup);
    WGLTextAt(ctx, x + (w + 1) / 2 + 1, b - 1, tab->name, int32_t(std::strlen(tab->name)), kCentreOnBaseline,
              bar->elements[text]);
}

// Compares only horizontally and counts touching edges as overlap; a null rectangle means that
// everything is to be drawn.
bool Overlaps(const TKTabRecord* tab, const WGLRECT* invalid)
{
    return !invalid || (tab->x <= invalid->x2 && tab->x + tab->width >= invalid->x1);
}

}  // namespace

bool TKTabMgrColourIsDark(TKcTabMgr* bar, uint32_t colour)
{
    COLORREF c = WGLGetColorRef(bar->context, colour);
    uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    // The weights add up to 1000, so this asks for a brightness of at most 128: grey 128 gives
    // 128000 and is dark, grey 129 gives 129000 and is light.
    return 299 * r + 587 * g + 114 * b < 128001;
}

// 0 for a tab without its own colour, 1 for a dark one, 2 for a light one; TextElement uses the
// number as a table index.
uint32_t TKTabMgrFaceClass(TKcTabMgr* bar, const TKTabRecord* tab)
{
    if (!(tab->tabFlags & kTKTabColoured)) return 0;
    return TKTabMgrColourIsDark(bar, tab->colour) ? 1 : 2;
}

int32_t TKTabMgrMeasure(TKcTabMgr* bar, WGLHCTX ctx, const char* name, uint32_t tabFlags)
{
    // Measures with the current tab's element whether or not the tab is current, so its width need
    // not change when it is selected.
    TKTabElement e = (tabFlags & kTKTabGroup) ? kTKTabGroupCurrent : kTKTabCurrent;
    int32_t w = 0, h = 0;
    WGLGetTextExtentPoint(ctx, name, int32_t(std::strlen(name)), bar->elements[e], &w, &h);
    // Rounds the text width plus 2 up to an even number and adds 14 for the slanted sides: widths
    // 41 and 42 both give 58, 43 gives 60.
    return std::max(((w + 3) & ~1) + 14, bar->minTabWidth);
}

// Positions follow from scrollOffset, which is 0 or negative, so after each correction of the
// offset the loop places the tabs again. An empty bar keeps its old contentEnd and arrows.
void TKTabMgrLayout(TKcTabMgr* bar, bool keepCurrentVisible)
{
    if (bar->count == 0) return;
    // Two corrections at most: one that brings the current tab in from either side.
    for (int pass = 0; pass < 3; pass++) {
        int32_t x = bar->scrollOffset;
        for (int32_t i = 0; i < bar->count; i++) {
            TKTabRecord* tab = bar->Tab(i);
            if (!Visible(tab)) continue;
            // The width is kept between layouts; a tab is measured again only after its width was
            // set to 0.
            if (tab->width == 0) tab->width = TKTabMgrMeasure(bar, bar->context, tab->name, tab->tabFlags);
            tab->x = x;
            // Each tab starts two pixels inside the one before. At offset 0, widths 60 and 80 give
            // x 0 and 58, and contentEnd becomes 140, two past the last tab's right edge at 138.
            x += tab->width - 2;
        }
        bar->contentEnd = x + 4;
        ArrowsFollowContent(bar);
        TKTabRecord* current = bar->current >= 0 ? bar->Tab(bar->current) : nullptr;
        if (!keepCurrentVisible || !current || !Visible(current)) break;
        if (current->x < 0) {
            // Brings the tab's left edge to 0: offset -100 with x -30 becomes -70. The limit of 0
            // keeps a gap from opening before the first tab.
            bar->scrollOffset = std::min(0, bar->scrollOffset - current->x);
        } else if (current->x + current->width > bar->tabAreaRight && current->x > 0) {
            // Moves by the overhang, but never past the tab's own left edge. A tab at 50, 300 wide
            // in an area of 200, overhangs by 150 yet moves only 50, so its beginning stays in
            // view.
            bar->scrollOffset -= std::min(current->x, current->x + current->width - bar->tabAreaRight);
        } else {
            break;
        }
    }
}

// The first button in the list ends up rightmost, and empty slots take no room. With a width of
// 400 and two buttons 20 wide, they land at 378 and 356, arrowX is 334 and tabAreaRight 332.
void TKTabMgrLayoutButtons(TKcTabMgr* bar)
{
    int32_t x = bar->width;
    for (TKTabButton* button : bar->buttons) {
        if (!button) continue;
        x -= button->width + 2;
        button->Move(x, 1, 0);
        button->Show(1);
        button->Refresh();
    }
    bar->arrowX = x - 22;
    bar->tabAreaRight = x - 24;
    ArrowsFollowContent(bar);
}

void TKTabMgrInvalidate(TKcTabMgr* bar)
{
    // With redraw off nothing is invalidated, so whoever turns it on again has to ask for the
    // repaint.
    if (!bar->redraw) return;
    WGLRECT all{0, 0, bar->width, bar->height};
    bar->InvalidateRect(&all, kTKInvalidateErase);
}

void TKTabMgrInvalidateTab(TKcTabMgr* bar, int32_t index)
{
    TKTabRecord* tab = bar->Tab(index);
    if (!tab || !bar->redraw) return;
    // The current tab's open strip spans the bar: its whole height below the baseline too.
    WGLRECT area{tab->x - 1, 0, tab->x + tab->width + 2, bar->height};
    bar->InvalidateRect(&area, kTKInvalidateErase);
    WGLRECT strip{0, bar->baseline, bar->width, bar->height};
    bar->InvalidateRect(&strip, kTKInvalidateErase);
}

// The current tab is asked first because it is painted over its neighbours; among the others the
// lower index wins, as in painting. With tabs at 0 to 60 and 58 to 138, x 59 gives tab 0 unless
// tab 1 is current.
int32_t TKTabMgrHitTest(TKcTabMgr* bar, int32_t x)
{
    if (x > bar->tabAreaRight) return -1;
    TKTabRecord* current = bar->current >= 0 ? bar->Tab(bar->current) : nullptr;
    if (current && Visible(current) && x >= current->x && x <= current->x + current->width)
        return bar->current;
    for (int32_t i = 0; i < bar->count; i++) {
        TKTabRecord* tab = bar->Tab(i);
        if (Visible(tab) && x >= tab->x && x <= tab->x + tab->width) return i;
    }
    return -1;
}

// Unlike the hit test, a point right of the tab area is pulled back to its edge, and the current
// tab has no precedence. A point on no visible tab gives count, the place after the last tab.
int32_t TKTabMgrDropPosition(TKcTabMgr* bar, int32_t x)
{
    x = std::min(x, bar->tabAreaRight);
    for (int32_t i = 0; i < bar->count; i++) {
        TKTabRecord* tab = bar->Tab(i);
        if (Visible(tab) && x >= tab->x && x <= tab->x + tab->width) return i;
    }
    return bar->count;
}

// Positive d moves the tabs right, negative left, cut to the room there is: offset -30 with d 50
// moves 30, and contentEnd 340 in an area of 300 with d -60 moves -40. False means nothing moved.
bool TKTabMgrScroll(TKcTabMgr* bar, int32_t d)
{
    if (d > 0) {
        if (bar->scrollOffset >= 0) return false;
        d = std::min(d, -bar->scrollOffset);
    } else if (d < 0) {
        int32_t room = bar->contentEnd - bar->tabAreaRight;
        if (room <= 0) return false;
        d = std::max(d, -room);
    } else {
        return false;
    }
    bar->scrollOffset += d;
    // Passing true here could pull the current tab back into view and undo the scroll.
    TKTabMgrLayout(bar, false);
    WGLRECT area{0, 0, bar->tabAreaRight, bar->height};
    bar->Scroll(&area, &area, d, 0, 1, 0, nullptr);
    return true;
}

void TKTabMgrDrawMarker(TKcTabMgr* bar, WGLHCTX ctx, int32_t position)
{
    WGLHPIXMAP marker = TKLoadResPixmap(kDropMarkPixmap, 0, 0);
    if (!marker) return;
    int32_t x = 0;
    if (position < bar->count) {
        x = bar->Tab(position)->x;
    } else {
        // Position count stands for the end, so the marker goes to the right edge of the last
        // visible tab, or to 0 when there is none.
        for (int32_t i = bar->count - 1; i >= 0; i--) {
            TKTabRecord* tab = bar->Tab(i);
            if (Visible(tab)) {
                x = tab->x + tab->width;
                break;
            }
        }
    }
    WGLPIXMAPINFO info{};
    WGLGetPixmapInfo(marker, &info);
    // Centred on the tab's edge: 9 pixels wide at x 100 covers 96 to 105.
    WGLRECT at{x - info.width / 2, 8, x - info.width / 2 + info.width, 8 + info.height};
    int32_t key = int32_t(WGL_COLOR_RGB | WGLGetColorRef(ctx, bar->arrows->background));
    WGLRenderPixmapExt(ctx, marker, &at, nullptr, kSrcCopy, -1, key, WGL_PIXMAP_NATURAL | WGL_PIXMAP_KEYED);
}

void TKTabMgrPaint(TKcTabMgr* bar, WGLHCTX ctx, const WGLRECT* invalid)
{
    WGLRECT all{0, 0, bar->width, bar->height};
    FillStyle(bar, ctx, kTKTabBackground);
    WGLRect(ctx, &all, WGL_FILL, WGL_STYLE_SELECTED);
    WGLRECT area{0, 0, bar->tabAreaRight, bar->height};
    // Keeps tabs that run past the area from being painted over the arrows and buttons.
    WGLHRGN clip = WGLCreateRgn(ctx, &area);
    WGLSetClipRgn(ctx, clip);
    // Goes from last to first, so that each tab covers the two pixels it shares with the next one.
    for (int32_t i = bar->count - 1; i >= 0; i--) {
        TKTabRecord* tab = bar->Tab(i);
        if (i != bar->current && Visible(tab) && Overlaps(tab, invalid)) DrawTab(bar, ctx, i);
    }
    // Drawn over the other tabs but before the current one, whose face then covers the lines and
    // joins the page below.
    Line(bar, ctx, kTKTabHighlight, 0, bar->baseline, bar->tabAreaRight, bar->baseline);
    Line(bar, ctx, kTKTabShadow, 0, bar->baseline - 1, bar->tabAreaRight, bar->baseline - 1);
    if (bar->current >= 0 && bar->current < bar->count && Visible(bar->Tab(bar->current)))
        DrawTab(bar, ctx, bar->current);
    if (bar->dragState == kTKTabDragArmed || bar->dragState == kTKTabDragPage)
        TKTabMgrDrawMarker(bar, ctx, bar->dragIndex);
    // The clip has to be lifted before the arrows and the separator lines, which lie at or beyond
    // its right edge.
    WGLSetClipRgn(ctx, 0);
    WGLDestroyRgn(clip);
    uint8_t look = bar->arrows->showState ? bar->arrows->arrowState : uint8_t(kTKArrowsEnabled);
    if (WGLHPIXMAP arrows = TKLoadResPixmap(kArrowPixmaps[look], 0, 0)) {
        WGLRECT at{bar->arrowX, 1, bar->arrowX + kArrowSize, 1 + kArrowSize};
        WGLRenderPixmapExt(ctx, arrows, &at, nullptr, kSrcCopy, -1, -1, WGL_PIXMAP_NATURAL);
    }
    Line(bar, ctx, kTKTabShadow, bar->tabAreaRight, 0, bar->tabAreaRight, bar->baseline);
    Line(bar, ctx, kTKTabHighlight, bar->tabAreaRight + 1, 0, bar->tabAreaRight + 1, bar->baseline);
    Line(bar, ctx, kTKTabHighlight, bar->tabAreaRight + 1, bar->baseline, bar->width, bar->baseline);
}

uint32_t TKcTabMgr::OnPaint(TKEventRecord*)
{
    WGLHRGN region = 0;
    WGLHCTX ctx = BeginPaint(&region);
    if (redraw && count > 0) {
        WGLRECT invalid{};
        // Without a usable region a null rectangle is passed on and all visible tabs are drawn.
        bool bounded = region && !WGLEmptyRgn(region);
        if (bounded) WGLGetRgnBounds(region, &invalid);
        TKTabMgrPaint(this, ctx, bounded ? &invalid : nullptr);
    }
    EndPaint(ctx);
    return 1;
}

uint32_t TKcTabMgr::OnFrameChange(TKEventRecord* event)
{
    if (event->frame.change & kTKChangeSized) {
        barWidth = width;
        // The buttons come first, since the layout needs the new tabAreaRight to keep the current
        // tab in view in a narrower bar.
        TKTabMgrLayoutButtons(this);
        TKTabMgrLayout(this, true);
        TKTabMgrInvalidate(this);
    }
    return TKcControlWindow::OnFrameChange(event);
}

uint32_t TKcTabMgr::GetEventRect(TKEventRecord* event)
{
    // Requests count tabs from 1, so request 3 is tab 2; a number without a tab is left to the
    // base class.
    int32_t n = int32_t(event->rect.request) - 1;
    TKTabRecord* tab = Tab(n);
    if (!tab) return TKcControlWindow::GetEventRect(event);
    event->rect.rect[0] = tab->x;
    event->rect.rect[1] = 0;
    event->rect.rect[2] = tab->x + tab->width;
    event->rect.rect[3] = barHeight;
    return 1;
}
