// The outline pane: its grid of lines and levels over the outline interface, the symbols in
// its cells, a press on a symbol as the collapse or expand of the group, its styles, and the
// scrolling of its line axis with the worksheet and of its level axis on its own.
#include "sheet/views/shoutlinepane.h"
#include "sheet/views/shoutlinebarcalls.h"

#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxpixmap.h"
#include "platform/gfx/wsm.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shviewpanes.h"

#include <algorithm>

namespace {

// Presents one outline bar as a grid with a line axis and a level axis; Rows() decides which of
// column and row is which. SymbolCell is the shared test: painting and presses act only where a
// cell's level equals the level the outline interface gives for its line. Edges and sizes along
// the lines come from the base pane, those along the levels from the outline interface. Scrolling
// splits the same way: the line part goes to the owner, the level part moves this pane's own
// origin.
constexpr uint16_t kCellBase = 0x4000;
constexpr uint32_t kNoColour = 95;
constexpr uint32_t kTextColour = 239;

}  // namespace

SHOutlinePane::SHOutlinePane(SHPaneOwner* paneOwner, uint32_t windowStyle, TKcWindow* parentWindow,
                             int32_t px, int32_t py, int32_t w, int32_t h, TKcViewData* viewData,
                             uint32_t column, uint32_t row, uint32_t columnMax, uint32_t rowMax,
                             uint16_t mode, SHOutlineMetrics* metrics, int32_t paneKind)
    : SHcPane(paneOwner, windowStyle | kTKStyleVisible, parentWindow, px, py, w, h, viewData, column, row,
              columnMax, rowMax, mode | kTKModeBase),
      outline(metrics)
{
    SHBarFillSymbolsOnce(this);
    SHPaneShowCursor(this, 0, true);
    // Rows() compares kind, which the base leaves at 0, so the choice of axis holds only from here
    // on.
    kind = paneKind;
    SHPaneSetGridMode(this, kSHGridNone);
    TKConstructed(this, mode);
}

uint32_t SHOutlinePane::OnFocus(TKEventRecord* event)
{
    if (!(event->focus.code & 1)) return 0;
    // The owner interface is not itself a window type, so the cast goes across to the view behind
    // it; an owner that is no window gives null and the focus stays.
    if (auto* view = dynamic_cast<TKcWindow*>(owner)) TKSetFocus(view, 0);
    return 0;
}

bool SHOutlinePane::SymbolCell(uint32_t x, uint32_t y)
{
    return SHBarLevel(this, Line(x, y)) == LevelOf(x, y);
}

bool SHOutlinePane::FindSymbolCell(uint32_t x, uint32_t y, uint32_t move, uint32_t target, uint32_t* outX,
                                   uint32_t* outY, uint32_t* flag)
{
    *outX = x;
    *outY = y;
    if (SymbolCell(x, y)) {
        *flag = 0;
        return true;
    }
    return SHBarSearch(this, x, y, move, target, outX, outY, flag);
}

bool SHOutlinePane::PaintCell(uint32_t x, uint32_t y, const WGLRECT* rect, WGLHCTX context)
{
    if (!SymbolCell(x, y)) return true;
    WGLHPIXMAP symbol = SHBarSymbolAt(this, x, y);
    WGLPIXMAPINFO info{};
    // A missing symbol or a failed query still answers true, as a cell without a symbol does.
    if (!symbol || WGLGetPixmapInfo(symbol, &info) != kWglOk) return true;
    // The + 1 counts x2 as part of the cell: x1 10, x2 29 and a width of 11 give (20 - 11) / 2 =
    // 4, so left is 14.
    int32_t left = rect->x1 + (rect->x2 - rect->x1 + 1 - info.width) / 2;
    int32_t top = rect->y1 + (rect->y2 - rect->y1 + 1 - info.height) / 2;
    WGLRECT at{left, top, left + info.width, top + info.height};
    WGLRenderPixmapExt(context, symbol, &at, nullptr, SRCCOPY, -1, -1, WGL_PIXMAP_NATURAL);
    return true;
}

const int32_t* SHOutlinePane::ColumnEdges(uint32_t first, int32_t w, uint32_t* count)
{
    return Rows() ? SHBarLevelEdges(this, w, count) : SHcPane::ColumnEdges(first, w, count);
}

const int32_t* SHOutlinePane::RowEdges(uint32_t first, int32_t h, uint32_t* count)
{
    return Rows() ? SHcPane::RowEdges(first, h, count) : SHBarLevelEdges(this, h, count);
}

int32_t SHOutlinePane::ColumnWidth(uint32_t column)
{
    return Rows() ? SHBarLevelSize(this) : SHcPane::ColumnWidth(column);
}

int32_t SHOutlinePane::RowHeight(uint32_t row)
{
    return Rows() ? SHcPane::RowHeight(row) : SHBarLevelSize(this);
}

void SHOutlinePane::RequestScrollTo(uint32_t column, uint32_t row)
{
    uint32_t line = Rows() ? row : column, level = Rows() ? column : row;
    if (line != (Rows() ? firstRow : firstColumn)) owner->ScrollPanesTo(column, row, true);
    // A reference, so that the clamped level lands in the pane's own origin member.
    uint32_t& first = Rows() ? firstColumn : firstRow;
    if (level == first) return;
    first = std::clamp(level, Rows() ? homeColumn : homeRow, Rows() ? columnLimit : rowLimit);
    SetOrigin(firstColumn, firstRow, 1, 0, 0);
    // Without a render context the new origin stands and nothing is painted now.
    if (WGLHCTX ctx = GetRenderContext()) {
        WGLRECT all{0, 0, width, height};
        SHPanePaintRect(this, &all, ctx);
        ReleaseRenderContext(ctx);
    }
}

void SHOutlinePane::RequestScrollBy(const WGLRECT* area, int32_t dx, int32_t dy, uint32_t column,
                                    uint32_t row)
{
    int32_t along = Rows() ? dy : dx, across = Rows() ? dx : dy;
    if (along) owner->ScrollPanesBy(this, area, dx, dy, column, row);
    // A move along the lines alone ends here; this method then leaves the origin to the owner.
    if (!across) return;
    firstColumn = column;
    firstRow = row;
    SetOrigin(firstColumn, firstRow, 1, 0, 0);
    WGLPOINT step{dx, dy};
    if (context) WGLMapRelPoint(context, &step, 1, WGL_MAP_TO_DEVICE);
    Scroll(area, area, step.x, step.y, 0, 0, nullptr);
    UpdateNow();
}

void SHOutlinePane::SetStyleManager(WSMHANDLE manager)
{
    if (context) WGLSetStyleMgr(context, manager);
    WSMID cell = kCellBase;
    WSMID text = WSM_TEXT_DEFAULT;
    if (manager) {
        // The calls take the id by address and may change it, so the members are stored only after
        // the last one.
        WSMElemSet(manager, &cell, kWsmFillPattern, 1, 0);
        WSMElemSet(manager, &cell, kWsmFillBack, kNoColour, 0);
        WSMElemSet(manager, &cell, kWsmLineColor, kNoColour, 0);
        WSMElemSet(manager, &text, kWsmTextColor, kTextColour, 0);
    }
    cellStyle = cell;
    textStyle = text;
}

uint32_t SHOutlinePane::OnMouseDown(TKEventRecord* event)
{
    int32_t px = 0, py = 0;
    TKEventGetPoint(event, &px, &py);
    if (TKAppActiveStates() & kSHAppEntryFlag) return 1;
    // Edges and last visible lines are fetched again so that the hit test does not work on an old
    // layout.
    SHPaneCalcLayout(this);
    uint32_t x = 0, y = 0;
    SHPaneHitTest(this, px, py, &x, &y, false);
    if (!SymbolCell(x, y)) return 1;
    // The command follows from the symbol found for the cell, and Other consumes the press without
    // one.
    switch (SHBarSymbolKind(this, SHBarSymbolAt(this, x, y))) {
    case SHBarSymbol::Expanded:
        SHBarCollapse(this, Line(x, y), nullptr);
        break;
    case SHBarSymbol::Collapsed:
        SHBarExpand(this, Line(x, y), nullptr);
        break;
    case SHBarSymbol::Other:
        break;
    }
    return 1;
}
