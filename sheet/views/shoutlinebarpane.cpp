// The outline bar pane: the bracket lines along each outline group and the ticks where groups
// end, painted under the symbols; its line styles and their renewal when the system colours
// change; its frame line towards the cells; the invalidation that takes the summary line along.
#include "sheet/views/shoutlinebarcalls.h"
#include "sheet/views/shoutlinepane.h"

#include "framework/kernel/tknotice.h"
#include "framework/windows/tkwcontrol.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/wsm.h"
#include "sheet/views/shheadingpane.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr uint16_t kPlainFill = 0x2000;
constexpr uint16_t kBracketBase = 0x1000;
constexpr intptr_t kDefaultFill = 240;
constexpr intptr_t kBracketColour = 239;
constexpr intptr_t kBracketDash = 1;
constexpr uint32_t kBatch = 25;

// One axis of the bar: the lines (rows of the row bar, columns of the column bar) and the
// levels, in the pane's coordinates, so that both bars share the bracket walk.
struct BarAxes {
    SHOutlineBarPane* pane;
    bool rows;

    uint32_t FirstLine() const { return rows ? pane->firstRow : pane->firstColumn; }
    uint32_t FirstLevel() const { return rows ? pane->firstColumn : pane->firstRow; }
    const int32_t* LineEdges() const { return rows ? pane->rowEdges : pane->columnEdges; }
    int32_t LineStart(uint32_t line) const
    {
        return line > FirstLine() ? LineEdges()[line - FirstLine() - 1] : 0;
    }
    int32_t LineEnd(uint32_t line) const { return LineEdges()[line - FirstLine()]; }
    uint32_t LineLimit() const { return rows ? pane->rowLimit : pane->columnLimit; }
    int32_t LineSize(uint32_t line) const { return rows ? pane->RowHeight(line) : pane->ColumnWidth(line); }
    // The left (top) edge of a level's cells; levels before the first visible one lie before 0.
    int32_t LevelStart(uint32_t level) const
    {
        return (int32_t(level) - int32_t(FirstLevel())) * SHBarLevelSize(pane);
    }
    // A line along the lines at a level position, or across the levels at a line position.
    void Along(WGLHCTX ctx, int32_t at, int32_t from, int32_t to, uint32_t style) const
    {
        if (rows)
            WGLLine(ctx, at, from, at, to, WGL_EDGE, style);
        else
            WGLLine(ctx, from, at, to, at, WGL_EDGE, style);
    }
    void Across(WGLHCTX ctx, int32_t at, int32_t from, int32_t to, uint32_t style) const
    {
        if (from > to) std::swap(from, to);
        if (rows)
            WGLLine(ctx, from, at, to, at, WGL_EDGE, style);
        else
            WGLLine(ctx, at, from, at, to, WGL_EDGE, style);
    }
};

// Vertical lines of the row bar (horizontal ones of the column bar) for one batch: at each
// painted level's leading edge, every run deeper than the level in the bracket style and every
// run at the level in the level line style.
void BatchLines(const BarAxes& a, WGLHCTX ctx, const WGLRECT* rect, uint32_t level0, uint32_t level1,
                uint32_t first, const uint32_t* levels, uint32_t count)
{
    int32_t low = a.rows ? rect->x1 : rect->y1, high = a.rows ? rect->x2 : rect->y2;
    for (uint32_t k = level0; k <= level1; ++k) {
        int32_t at = std::max(0, a.LevelStart(k));
        if (at <= low || at >= high) continue;
        for (uint32_t i = 0; i < count;) {
            bool deeper = levels[i] > k, same = levels[i] == k;
            if (!deeper && !same) {
                ++i;
                continue;
            }
            uint32_t j = i;
            while (j + 1 < count && (deeper ? levels[j + 1] > k : levels[j + 1] == k)) ++j;
            int32_t from = a.LineStart(first + i), to = a.LineEnd(first + j);
            if (from < to) a.Along(ctx, at, from, to, deeper ? a.pane->bracketStyle : a.pane->levelLineStyle);
            i = j + 1;
        }
    }
}

// The ticks of one batch: where a line's level differs from the next shown line's, across the
// levels between the two at the line's far edge; hidden lines after it are passed over within
// the batch.
void BatchTicks(const BarAxes& a, WGLHCTX ctx, const WGLRECT* rect, uint32_t first, const uint32_t* levels,
                uint32_t count)
{
    int32_t low = a.rows ? rect->y1 : rect->x1, high = a.rows ? rect->y2 : rect->x2;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t line = first + i;
        if (line >= a.LineLimit()) continue;
        uint32_t next = i + 1 < count ? levels[i + 1] : SHBarLevel(a.pane, line + 1);
        if (next == levels[i]) continue;
        int32_t at = a.LineEnd(line);
        if (a.LineSize(line + 1) <= 0) {
            uint32_t j = i + 1;
            while (j < count && a.LineSize(first + j) <= 0) ++j;
            if (j >= count) continue;
            next = levels[j];
        }
        if (next == levels[i] || at < low || at > high) continue;
        a.Across(ctx, at - 1, a.LevelStart(levels[i]), a.LevelStart(next),
                 next > levels[i] ? a.pane->endTickStyle : a.pane->levelLineStyle);
    }
}

}  // namespace

void* SHcOutlineBarListener::CastTo(TKClassId id)
{
    return id == kTKTraitListenIface ? this : TKcListenIface::CastTo(id);
}

TKcObject* SHcOutlineBarListener::GetNamedObject() { return pane_; }

uint32_t SHcOutlineBarListener::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t)
{
    if (code == kTKNoticeSystemColors) {
        TKcWindow* view = dynamic_cast<TKcWindow*>(pane_->owner);
        pane_->SetStyleManager(view && view->context ? WGLGetStyleMgr(view->context) : 0);
        pane_->InvalidateRect(nullptr, pane_->invalidation);
    }
    return 0;
}

SHOutlineBarPane::SHOutlineBarPane(SHPaneOwner* paneOwner, uint32_t windowStyle, TKcWindow* parentWindow,
                                   int32_t px, int32_t py, int32_t w, int32_t h, TKcViewData* viewData,
                                   uint32_t column, uint32_t row, uint32_t columnMax, uint32_t rowMax,
                                   uint16_t mode, SHOutlineMetrics* metrics, int32_t paneKind)
    : SHOutlinePane(paneOwner, windowStyle, parentWindow, px, py, w, h, viewData, column, row, columnMax,
                    rowMax, mode | kTKModeBase, metrics, paneKind)
{
    if (kind == kSHOutlineRowBar)
        SHPaneSetRightLine(this, 1);
    else
        SHPaneSetBottomLine(this, 1);
    selectionShown = 0;
    TKAppListen(&listener, kTKNoticeSystemColors);
    TKConstructed(this, mode);
}

SHOutlineBarPane::~SHOutlineBarPane() { TKAppUnlisten(&listener, kTKNoticeSystemColors); }

void* SHOutlineBarPane::CastTo(TKClassId id)
{
    return id == kTKTraitListenIface ? static_cast<void*>(&listener) : SHOutlinePane::CastTo(id);
}

bool SHOutlineBarPane::BeyondLevel(uint32_t x, uint32_t y)
{
    return SHBarLevel(this, Line(x, y)) < LevelOf(x, y);
}

void SHOutlineBarPane::SetStyleManager(WSMHANDLE manager)
{
    SHOutlinePane::SetStyleManager(manager);
    WSMID cell = kPlainFill;
    WSMID bracket = kBracketBase;
    if (manager) {
        WSMElemSet(manager, &cell, kWsmFillColor, kDefaultFill, 0);
        WSMElemSet(manager, &bracket, kWsmLineColor, kBracketColour, 0);
        WSMElemSet(manager, &bracket, kWsmLineDash, kBracketDash, 0);
    }
    cellStyle = cell;
    bracketStyle = bracket;
    // The view data keeps no line styles of its own: the bars draw their level lines and
    // ticks in the dark outline, as the headings draw theirs.
    levelLineStyle = WGL_STYLE_OUTLINE_DARK;
    endTickStyle = WGL_STYLE_OUTLINE_DARK;
}

void SHOutlineBarPane::InvalidateRangeFrame(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    bool rows = Rows();
    uint32_t& first = rows ? r1 : c1;
    uint32_t& last = rows ? r2 : c2;
    if (SHBarSummaryFirst(this)) {
        if (first > (rows ? homeRow : homeColumn)) --first;
    } else if (last < (rows ? rowLimit : columnLimit)) {
        ++last;
    }
    SHcPane::InvalidateRangeFrame(c1, r1, c2, r2);
}

void SHOutlineBarPane::PaintCellBackground(WGLHCTX context, const WGLRECT* rect, uint32_t c0, uint32_t r0,
                                           uint32_t c1, uint32_t r1, uint32_t mode)
{
    SHcPane::PaintCellBackground(context, rect, c0, r0, c1, r1, mode);
    if (!columnEdges || !rowEdges) return;
    const BarAxes a{this, Rows()};
    uint32_t line0 = a.rows ? r0 : c0, line1 = a.rows ? r1 : c1;
    uint32_t level0 = a.rows ? c0 : r0, level1 = a.rows ? c1 : r1;
    std::array<uint32_t, kBatch> levels{};
    for (uint32_t first = line0; first <= line1; first += kBatch) {
        uint32_t count = std::min(kBatch, line1 - first + 1);
        for (uint32_t i = 0; i < count; ++i) levels[i] = SHBarLevel(this, first + i);
        BatchLines(a, context, rect, level0, level1, first, levels.data(), count);
        BatchTicks(a, context, rect, first, levels.data(), count);
        if (line1 - first < kBatch) break;
    }
}
