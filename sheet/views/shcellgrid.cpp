// The paint passes of a cell pane that lie under and over the cell texts: the cell
// backgrounds from the style layer's runs, the grid lines with the border pass, and the
// selection highlight repainted as inverted backgrounds.
#include "sheet/views/shcellgrid.h"
#include "framework/kernel/tkappl.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxregion.h"
#include "sheet/model/shcollector.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/sheetrange.h"
#include "sheet/views/shpane.h"

#include <algorithm>

namespace {

// Backgrounds are painted in bands of rows that share the same style runs, then the area past the
// last cell is filled; grid lines follow with the borders over them. The SHcCellPane methods
// gather what a pass needs through SHCellPaneSources and hand it to the free functions. The
// selection has no drawing code of its own: it narrows the clip to the selected cells and calls
// the pane's PaintCellBackground again with the highlight bit, which travels in the same value as
// the edge sides.
constexpr uint32_t kPrintContext = 0x402;
constexpr uint32_t kHighlight = 0x2000;
constexpr uint32_t kRunMode = 0x0A;
constexpr uint32_t kCurrentStyle = 0xFFFD;
constexpr uint32_t kBeyondStyle = 0x2000;
constexpr uint32_t kAutoColour = 239, kWindowColour = 244;
constexpr int32_t kPrintBleed = 20;  // graphic units past the page's top and left
constexpr uint32_t kIntersect = 1, kDifference = 4;

bool PaintingDeferred()
{
    // With no application object, painting counts as not deferred.
    TKcAppl* app = TKGetApp();
    return app && (app->flags & kTKApplPaintQueued);
}

// The library's side bits of the sides that a run keeps where the rectangle cuts it.
uint32_t KeptSides(uint16_t sides, const WGLRECT& run, const WGLRECT& rect)
{
    // A side counts only if the run reaches past the rectangle there and the caller asked for it.
    // A run from x 40 in a rectangle from x 100 keeps its left side; a run from x 120 does not,
    // since its real edge is inside.
    uint32_t kept = 0;
    if (run.x1 < rect.x1 && (sides & kSHRangeEdgeLeft)) kept |= WGL_SIDE_LEFT;
    if (run.y1 < rect.y1 && (sides & kSHRangeEdgeTop)) kept |= WGL_SIDE_TOP;
    if (run.x2 > rect.x2 && (sides & kSHRangeEdgeRight)) kept |= WGL_SIDE_RIGHT;
    if (run.y2 > rect.y2 && (sides & kSHRangeEdgeBottom)) kept |= WGL_SIDE_BOTTOM;
    return kept;
}

// The cells under a rectangle of the pane.
void BlockOf(SHcPane* pane, const WGLRECT& rect, uint32_t* c1, uint32_t* r1, uint32_t* c2, uint32_t* r2)
{
    SHPaneHitTest(pane, rect.x1, rect.y1, c1, r1, false);
    SHPaneHitTest(pane, rect.x2, rect.y2, c2, r2, false);
}

// The context's clip region given back however the scope ends.
class ClipKeeper {
public:
    // The clip is read on construction, so the object must exist before the clip is changed. A
    // context without a clip region gets 0 back.
    explicit ClipKeeper(WGLHCTX context) : ctx_(context), kept_(WGLGetClipRgn(context)) {}
    ~ClipKeeper() { WGLSetClipRgn(ctx_, kept_); }
    // A copy would set the clip a second time when it went out of scope.
    ClipKeeper(const ClipKeeper&) = delete;
    ClipKeeper& operator=(const ClipKeeper&) = delete;
    WGLHRGN Kept() const { return kept_; }

private:
    WGLHCTX ctx_;
    WGLHRGN kept_;
};

}  // namespace

// The sides value carries both the edge bits and the highlight bit, and the highlight changes the
// colours, the drawing mode and whether the area past the cells is filled.
void SHCellPaintBackground(SHcPane* pane, const SHCellPaintSources& sources, WGLHCTX context,
                           const WGLRECT* rect, uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn,
                           uint32_t lastRow, uint16_t sides)
{
    SHPaneCalcLayout(pane);
    // The edge arrays are tested after the layout call because that is what brings them up to
    // date.
    if (!pane->columnEdges || !pane->rowEdges || !sources.styleLayer) return;
    sources.styleLayer->SheetDefaultStyle(sources.sheet);
    bool highlight = sides & kHighlight;
    bool printing = WGLGetType(context) == kPrintContext;
    lastColumn = std::min(lastColumn, pane->lastColumn);
    lastRow = std::min(lastRow, pane->lastRow);
    for (uint32_t r = firstRow; r <= lastRow;) {
        SHcCadbRunCollector* runs = SHCellRunsAt(sources.styleLayer, sources.styleRuns, sources.sheet, r,
                                                 firstColumn, lastColumn, true);
        // One set of runs serves all rows of the band. With r 4, runs valid to row 9 and lastRow
        // 7, the band is rows 4 to 7 and the loop ends. The outer max keeps the band at least one
        // row high, so the loop always advances.
        uint32_t bandEnd = std::max(r, std::min(runs->lastRow, lastRow));
        for (uint32_t i = 0; i < runs->count; ++i) {
            const SHCollectedRun& run = runs->records[i];
            // Runs can begin before or end after the block. Stopping at the first run past the
            // last column relies on the records being in column order.
            if (run.last < firstColumn) continue;
            if (run.first > lastColumn) break;
            WGLRECT area{}, part{};
            if (!SHPaneRangeRect(pane, &area, std::max(run.first, firstColumn), r,
                                 std::min(run.last, lastColumn), bandEnd) ||
                !WGLIntersectRect(&part, &area, rect))
                continue;
            // The sides are judged on the uncut area; the cut part never reaches past the
            // rectangle and would keep none.
            uint32_t mode = KeptSides(sides, area, *rect) | kRunMode | (highlight ? kHighlight : 0);
            auto* entry = static_cast<const SHcCadbStyleEntry*>(run.run);
            WGLSetStyle(context, entry->Style());
            if (highlight) {
                // Under the highlight an automatic fill is replaced by colour 0. It is found
                // either directly or as a system colour that translates to it, and a pane with its
                // own options treats the window colour alike.
                uint32_t fill = WGLGetFillBGColor(context);
                bool automatic =
                    fill == kAutoColour || (fill >= WGL_COLOR_FACE && fill <= WGL_COLOR_WINDOWTEXT &&
                                            WGLTranslateColor(context, fill) == kAutoColour);
                if (automatic || (pane->ownOptions && fill == kWindowColour)) WGLSetFillBGColor(context, 0);
            }
            if (printing && !(sides & (kSHRangeEdgeTop | kSHRangeEdgeLeft))) {
                // Only a part starting exactly at 0 is widened, so backgrounds at the page's top
                // and left run past its edge. This comes after the cut to the rectangle, which
                // would otherwise remove the extra strip.
                if (part.x1 == 0) part.x1 -= WGLMapGRULogRel(context, kPrintBleed, 5);
                if (part.y1 == 0) part.y1 -= WGLMapGRULogRel(context, kPrintBleed, 9);
            }
            // Drawing with the context's current style, not the entry's number, lets the fill
            // colour changed above take effect.
            WGLRect(context, &part, mode, kCurrentStyle);
        }
        r = bandEnd + 1;
    }
    if (highlight) return;
    // Beyond the last cell: the window background.
    int32_t right = pane->columnEdges[std::max(lastColumn, pane->firstColumn) - pane->firstColumn];
    // Edges are indexed from the pane's first row: with first row 10, row 14 reads entry 4. A last
    // row of 8 is raised to 10 and reads entry 0, since 8 - 10 would wrap in unsigned arithmetic.
    // Columns work the same way.
    int32_t bottom = pane->rowEdges[std::max(lastRow, pane->firstRow) - pane->firstRow];
    WGLRECT beyondRight{right, rect->y1, rect->x2, rect->y2},
        below{rect->x1, bottom, std::min(rect->x2, right), rect->y2}, part{};
    // The right strip takes the full height and the lower one stops at its left edge, so the
    // corner is filled once.
    if (WGLIntersectRect(&part, rect, &beyondRight)) WGLRect(context, &part, WGL_FILL, kBeyondStyle);
    if (WGLIntersectRect(&part, rect, &below)) WGLRect(context, &part, WGL_FILL, kBeyondStyle);
}

// The plain lines are called by class name because SHcCellPane's override leads back here and
// would recurse. A pane with its own options leaves them out on screen but not in print.
void SHCellPaintGridLines(SHcPane* pane, const SHCellPaintSources& sources, WGLHCTX context,
                          const WGLRECT* rect, uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn,
                          uint32_t lastRow, uint32_t)
{
    // The plain grid lines include the lines before the block's first cell.
    if (!pane->ownOptions || WGLGetType(context) == kPrintContext)
        pane->SHcPane::PaintGridLines(context, rect, firstColumn, firstRow, lastColumn, lastRow, 1);
    SHPaneDrawBorders(pane, sources, context, rect, firstColumn, firstRow, lastColumn, lastRow, false);
}

void SHCellPaintSelection(SHcPane* pane, WGLHCTX context, const WGLRECT* rect, uint32_t whole,
                          uint16_t regionFlags)
{
    if (PaintingDeferred()) {
        pane->InvalidateRect(rect, 0);
        return;
    }
    if (!pane->active) return;
    uint32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    // Here the whole rectangle is highlighted, so neither the selection region nor the clip is
    // needed.
    if (whole) {
        BlockOf(pane, *rect, &c1, &r1, &c2, &r2);
        pane->PaintCellBackground(context, rect, c1, r1, c2, r2, kHighlight);
        return;
    }
    WGLHRGN selection = 0;
    if (!SHPaneSelectionRgn(pane, &selection) || WGLEmptyRgn(selection)) return;
    WGLHRGN work = pane->regions[1];
    WGLResetRgn(work, rect, SHPaneEdgeSides(regionFlags));
    // Nothing of the selection lies in the rectangle, so the clip is left untouched.
    if (!WGLCombineRgn(work, work, selection, kIntersect)) return;
    WGLRECT bounds{};
    WGLGetRgnBounds(work, &bounds);
    BlockOf(pane, bounds, &c1, &r1, &c2, &r2);
    ClipKeeper clip(context);
    if (clip.Kept()) {
        WGLCombineRgn(selection, selection, clip.Kept(), kIntersect);
    } else {
        // The work region can be overwritten now because its bounds have already been taken.
        WGLResetRgn(work, &pane->client, 0);
        WGLCombineRgn(selection, selection, work, kIntersect);
    }
    if (WGLHRGN drawn = pane->ExclusionRegion(&bounds))
        WGLCombineRgn(selection, selection, drawn, kDifference);
    // The block spans the bounds, so it can hold unselected cells: with only the first and last
    // cells of a 3 by 3 block selected, all nine are walked, and the clip limits the painting to
    // those two.
    WGLSetClipRgn(context, selection);
    pane->PaintCellBackground(context, &bounds, c1, r1, c2, r2, kHighlight);
}

SHCellPaintSources SHCellPaneSources(SHcCellPane* pane)
{
    uint32_t sheet = pane->worksheet ? pane->worksheet->CurrentSheet() : 0;
    uint16_t extent[6] = {};
    // A range whose extent can be read decides the sheet over the worksheet's current one; with
    // neither, it is 0.
    if (pane->range && SHGetRangeExtentEx(pane->range, extent) == 0) sheet = extent[2];
    // The edge pen is passed by address, so the pen state lives on in the pane between passes, and
    // the sources must not outlive the pane.
    return {pane->worksheet,    sheet,          pane->styleLayer, pane->edgeLayer, pane->cadbStyleRuns,
            pane->cadbEdgeRuns, pane->edgeRuns, &pane->edgePen,   pane->showMarkA, pane->showMarkB};
}

void SHPaneDrawBorders(SHcCellPane* pane, WGLHCTX context, const WGLRECT* rect, uint32_t firstColumn,
                       uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow, bool outlineOnly)
{
    SHPaneDrawBorders(pane, SHCellPaneSources(pane), context, rect, firstColumn, firstRow, lastColumn,
                      lastRow, outlineOnly);
}

void SHcCellPane::PaintGridLines(WGLHCTX context, const WGLRECT* rect, uint32_t c1, uint32_t r1, uint32_t c2,
                                 uint32_t r2, uint32_t flag)
{
    // The flag has no effect: the function ignores it and draws the plain lines with a fixed 1.
    SHCellPaintGridLines(this, SHCellPaneSources(this), context, rect, c1, r1, c2, r2, flag);
}

void SHcCellPane::PaintCellBackground(WGLHCTX context, const WGLRECT* rect, uint32_t c1, uint32_t r1,
                                      uint32_t c2, uint32_t r2, uint32_t sides)
{
    // The sides are cut to 16 bits, which still holds the highlight bit, 0x2000.
    SHCellPaintBackground(this, SHCellPaneSources(this), context, rect, c1, r1, c2, r2, uint16_t(sides));
}

void SHcCellPane::PaintSelection(WGLHCTX context, const WGLRECT* rect, uint32_t whole, uint16_t edges)
{
    SHCellPaintSelection(this, context, rect, whole, edges);
}
