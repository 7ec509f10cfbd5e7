// The selection highlight and the cell pointer of a pane: the selection inverted within a
// region that leaves out the cell pointer's cell, moves that invert only what changed, and
// the cell pointer frame.
#include "sheet/views/shpane.h"

#include "framework/kernel/tkappl.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxregion.h"

#include <algorithm>

namespace {

// Marks the selection by inverting pixels, so inverting the same area a second time takes the mark
// away. Ranges are gathered into a region, the cell pointer's cell is cut out, and PaintSelection
// inverts within the clip; moving, showing and removing the highlight differ in the region they
// build. The pane's scratch regions are shared: gathering ranges overwrites the first and third,
// so a move or a show builds its own result in the second. Ranges are reported only while
// highlightDrawn and selectionShown are set, which fixes when those fields may change.
constexpr uint32_t kUnite = 2, kExclusive = 3, kDifference = 4, kIntersect = 1;
constexpr uint32_t kInvertMode = 0x200A;
constexpr uint32_t kPointerMode = 0x2F01;
constexpr uint32_t kNoStyle = 0xFFFD;
constexpr uint32_t kAutoColour = 0xEF;

bool PaintingDeferred()
{
    TKcAppl* app = TKGetApp();
    return app && (app->flags & kTKApplPaintQueued);
}

// The clip region of a context kept and given back however the scope ends.
class ClipScope {
public:
    ClipScope(SHcPane* pane, WGLHCTX context) : context_(context), kept_(WGLGetClipRgn(context))
    {
        // A context without a clip region gets one made from the client rectangle, so that Kept()
        // can be intersected like a real clip.
        if (!kept_) kept_ = own_ = WGLCreateRgn(context, &pane->client);
    }
    ~ClipScope()
    {
        // An own region stands for "no clip", so 0 is given back instead. The clip is reset before
        // own_ and work_ are destroyed, since work_ may be the current clip.
        WGLSetClipRgn(context_, kept_ == own_ ? 0 : kept_);
        if (own_) WGLDestroyRgn(own_);
        if (work_) WGLDestroyRgn(work_);
    }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;
    WGLHRGN Kept() const { return kept_; }
    WGLHRGN Work(WGLHCTX context)
    {
        if (!work_) work_ = WGLCreateRgn(context, nullptr);
        return work_;
    }

private:
    WGLHCTX context_;
    WGLHRGN kept_, own_ = 0, work_ = 0;
};

// Puts a range's visible rectangle with its edge mask into a region; false when it has none.
bool RangeInto(SHcPane* pane, WGLHRGN region, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    WGLRECT rect{};
    // On false the region keeps its old content, so a caller must have cleared it or must not use
    // it.
    if (!SHPaneRangeRect(pane, &rect, c1, r1, c2, r2)) return false;
    WGLResetRgn(region, &rect,
                SHPaneEdgeSides(SHPaneRangeEdges(pane, std::min(c1, c2), std::min(r1, r2), std::max(c1, c2),
                                                 std::max(r1, r2))));
    return true;
}

// Takes the shown cell pointer's cell out of a region.
void WithoutPointer(SHcPane* pane, WGLHRGN region)
{
    if (!pane->pointerShown) return;
    WGLBBOX box{};
    if (!SHPaneCellRect(pane, pane->pointerColumn, pane->pointerRow, &box)) return;
    WGLRECT cell{};
    WGLBBoxToRect(&box, &cell);
    WGLHRGN scratch = WGLCreateRgn(pane->context, nullptr);
    WGLResetRgn(scratch, &cell, SHPaneEdgeSides(kSHRangeEdgePointer));
    WGLCombineRgn(region, region, scratch, kDifference);
    WGLDestroyRgn(scratch);
}

void WithoutExclusion(SHcPane* pane, WGLHRGN region)
{
    WGLRECT bounds{};
    WGLGetRgnBounds(region, &bounds);
    // A zero handle means nothing is excluded. The region is only read here and not destroyed.
    if (WGLHRGN exclusion = pane->ExclusionRegion(&bounds))
        WGLCombineRgn(region, region, exclusion, kDifference);
}

// Inverts the pane's client rectangle within a region it builds.
void InvertWithin(SHcPane* pane, WGLHCTX context, WGLHRGN region)
{
    WithoutExclusion(pane, region);
    ClipScope clip(pane, context);
    WGLSetClipRgn(context, region);
    // The clip already holds the exact area, so the whole flag is 1: PaintSelection then skips its
    // own clipping and inverts even when no range is reported.
    pane->PaintSelection(context, &pane->client, 1, 0);
}

// Unites the reported ranges in regions[0], with regions[2] as scratch. The result belongs to the
// pane and lasts until the next call; on false its content means nothing.
bool Collect(SHcPane* pane, WGLHRGN* region, bool skip, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    WGLHRGN first = pane->regions[0], third = pane->regions[2];
    bool any = false;
    uint32_t a = 0, b = 0, c = 0, d = 0;
    for (uint32_t index = 0; pane->GetSelectionRange(index, &a, &b, &c, &d); ++index) {
        // Corners are compared in order, so a range given as 5,6 to 2,3 is skipped for 2,3 to 5,6
        // as well.
        if (skip && std::min(a, c) == std::min(c1, c2) && std::max(a, c) == std::max(c1, c2) &&
            std::min(b, d) == std::min(r1, r2) && std::max(b, d) == std::max(r1, r2))
            continue;
        // The first visible range replaces what an earlier call left in the region; later ones are
        // added to it.
        if (!any) {
            any = RangeInto(pane, first, a, b, c, d);
        } else if (RangeInto(pane, third, a, b, c, d)) {
            WGLCombineRgn(first, first, third, kUnite);
        }
    }
    *region = first;
    if (!any) return false;
    WithoutPointer(pane, first);
    WGLResetRgn(third, &pane->client, 0);
    WGLCombineRgn(first, first, third, kIntersect);
    return true;
}

}  // namespace

bool SHPaneSelectionRgn(SHcPane* pane, WGLHRGN* region) { return Collect(pane, region, false, 0, 0, 0, 0); }

bool SHPaneOtherRangesRgn(SHcPane* pane, WGLHRGN* region, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    return Collect(pane, region, true, c1, r1, c2, r2);
}

// Reports the single recorded highlight as index 0 and ends the caller's loop at index 1.
bool SHcPane::GetSelectionRange(uint32_t index, uint32_t* c1, uint32_t* r1, uint32_t* c2, uint32_t* r2)
{
    if (index != 0 || !highlightDrawn || !selectionShown) return false;
    *c1 = highlighted[0];
    *r1 = highlighted[1];
    *c2 = highlighted[2];
    *r2 = highlighted[3];
    return true;
}

void SHcPane::PaintSelection(WGLHCTX context, const WGLRECT* rect, uint32_t whole, uint16_t edges)
{
    bool deferred = PaintingDeferred();
    // While painting is deferred the rectangle is invalidated and inverted by a later paint; an
    // inactive pane does neither.
    if (!active || deferred) {
        if (deferred) InvalidateRect(rect, 0);
        return;
    }
    WGLHRGN selection = 0;
    bool any = SHPaneSelectionRgn(this, &selection);
    if (!any && !whole) return;
    ClipScope clip(this, context);
    WGLRECT target = *rect;
    if (!whole) {
        WGLHRGN work = clip.Work(context);
        WGLResetRgn(work, rect, SHPaneEdgeSides(edges));
        // The inversion is held to the rectangle, the selection, the caller's clip and the client
        // area, so a partial repaint does not invert pixels outside what was just painted.
        WGLCombineRgn(work, work, selection, kIntersect);
        WGLCombineRgn(work, work, clip.Kept(), kIntersect);
        WGLHRGN bounds = WGLCreateRgn(context, &client);
        WGLCombineRgn(work, work, bounds, kIntersect);
        WGLDestroyRgn(bounds);
        WGLSetClipRgn(context, work);
    }
    WGLSetStyle(context, cellStyle);
    if (WGLGetFillBGColor(context) == kAutoColour) WGLSetFillBGColor(context, 0);
    WGLRect(context, &target, kInvertMode, kNoStyle);
}

void SHcPane::MoveHighlight(uint32_t oc1, uint32_t or1, uint32_t oc2, uint32_t or2, uint32_t nc1,
                            uint32_t nr1, uint32_t nc2, uint32_t nr2)
{
    SHPaneCalcLayout(this);
    WGLHCTX ctx = GetRenderContext();
    if (!ctx) return;
    // regions[1] is used because gathering the other ranges below overwrites regions[0] and
    // regions[2].
    WGLHRGN changed = regions[1], added = WGLCreateRgn(ctx, nullptr);
    WGLResetRgn(changed, nullptr, 0);
    // A highlight not drawn has nothing on the screen to take back: the old range's cells
    // were never inverted, and inverting them now would leave them so.
    if (highlightDrawn) RangeInto(this, changed, oc1, or1, oc2, or2);
    RangeInto(this, added, nc1, nr1, nc2, nr2);
    // Cells in both ranges drop out and keep their inversion. Going from columns 1 to 2 to columns
    // 1 to 3 over the same rows leaves only column 3 to invert.
    WGLCombineRgn(changed, changed, added, kExclusive);
    WGLDestroyRgn(added);
    WGLHRGN others = 0;
    // Cells of other ranges stay inverted whatever this one does. This runs before highlighted
    // changes, so that the old range is still the one recognised and skipped.
    if (SHPaneOtherRangesRgn(this, &others, oc1, or1, oc2, or2))
        WGLCombineRgn(changed, changed, others, kDifference);
    WithoutPointer(this, changed);
    // The new range is recorded even when the selection is not shown, so that showing it later
    // paints the right cells.
    highlightDrawn = 1;
    highlighted = {nc1, nr1, nc2, nr2};
    if (selectionShown && !WGLEmptyRgn(changed)) InvertWithin(this, ctx, changed);
    ReleaseRenderContext(ctx);
}

void SHcPane::ShowHighlight(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    SHPaneCalcLayout(this);
    if (!selectionShown) return;
    // A range that is just the pointer's cell would have nothing left once that cell is cut out.
    if (pointerShown && c1 == c2 && r1 == r2 && c1 == pointerColumn && r1 == pointerRow) return;
    WGLHCTX ctx = GetRenderContext();
    if (!ctx) return;
    uint32_t drawn = highlightDrawn;
    // Clearing the flag for this call keeps the recorded highlight out of the other ranges; it is
    // put back before anything is inverted.
    highlightDrawn = 0;
    WGLHRGN others = 0;
    bool any = SHPaneOtherRangesRgn(this, &others, c1, r1, c2, r2);
    highlightDrawn = drawn;
    WGLHRGN region = regions[1];
    WGLResetRgn(region, nullptr, 0);
    if (RangeInto(this, region, c1, r1, c2, r2)) {
        if (any) WGLCombineRgn(region, region, others, kDifference);
        WithoutPointer(this, region);
        InvertWithin(this, ctx, region);
    }
    ReleaseRenderContext(ctx);
}

void SHPaneRemoveHighlight(SHcPane* pane)
{
    SHPaneCalcLayout(pane);
    if (pane->selectionShown) {
        WGLHCTX ctx = pane->GetRenderContext();
        WGLHRGN region = 0;
        // A range equal to the pointer's cell was not inverted while the pointer is shown, so it
        // is skipped here too.
        bool any = pane->pointerShown
                       ? SHPaneOtherRangesRgn(pane, &region, pane->pointerColumn, pane->pointerRow,
                                              pane->pointerColumn, pane->pointerRow)
                       : SHPaneSelectionRgn(pane, &region);
        if (ctx && any && !WGLEmptyRgn(region)) {
            WithoutPointer(pane, region);
            InvertWithin(pane, ctx, region);
        }
        if (ctx) pane->ReleaseRenderContext(ctx);
    }
    // Cleared last, because with the flag at 0 GetSelectionRange reports nothing and there would
    // be no region to invert back.
    pane->highlightDrawn = 0;
}

void SHcPane::SetSelectionShown(uint32_t value, uint32_t redraw)
{
    if (redraw && value != selectionShown) {
        // Ranges are reported only while selectionShown is set. Turning it on therefore sets it
        // before the region is built, and turning it off leaves it set until the inversion is
        // undone.
        if (value) selectionShown = value;
        if (WGLHCTX ctx = GetRenderContext()) {
            WGLHRGN region = 0;
            if (SHPaneOtherRangesRgn(this, &region, pointerColumn, pointerRow, pointerColumn, pointerRow)) {
                WithoutPointer(this, region);
                WGLRECT bounds{};
                WGLGetRgnBounds(region, &bounds);
                ClipScope clip(this, ctx);
                WGLSetClipRgn(ctx, region);
                PaintSelection(ctx, &bounds, 0, 0);
            }
            ReleaseRenderContext(ctx);
        }
    }
    selectionShown = value;
}

void SHcPane::PaintPointerFrame(WGLHCTX context, uint32_t, uint32_t, const WGLRECT* rect)
{
    WGLRect(context, rect, kPointerMode, frameStyle);
}

// draw paints the frame; restore inverts the pointer's cell when it lies in the selection, which
// the selection's own painting leaves out.
void SHPaneDrawCellPointer(SHcPane* pane, WGLHCTX context, bool restore, bool draw)
{
    WGLBBOX box{};
    if (!pane->pointerShown || !SHPaneCellRect(pane, pane->pointerColumn, pane->pointerRow, &box)) return;
    WGLRECT cell{};
    WGLBBoxToRect(&box, &cell);
    if (draw) {
        // This scope ends before the restore step, so the cell is inverted under the caller's
        // clip.
        ClipScope clip(pane, context);
        WGLHRGN work = clip.Work(context);
        WGLResetRgn(work, &pane->client, 0);
        WGLCombineRgn(work, work, clip.Kept(), kIntersect);
        if (WGLHRGN exclusion = pane->ExclusionRegion(&cell))
            WGLCombineRgn(work, work, exclusion, kDifference);
        WGLSetClipRgn(context, work);
        pane->PaintPointerFrame(context, pane->pointerColumn, pane->pointerRow, &cell);
    }
    if (!restore) return;
    uint32_t a = 0, b = 0, c = 0, d = 0;
    for (uint32_t index = 0; pane->GetSelectionRange(index, &a, &b, &c, &d); ++index) {
        if (pane->pointerColumn < std::min(a, c) || pane->pointerColumn > std::max(a, c) ||
            pane->pointerRow < std::min(b, d) || pane->pointerRow > std::max(b, d))
            continue;
        // With the pointer marked hidden, its cell is no longer cut out of the selection region
        // and can be inverted.
        pane->pointerShown = 0;
        pane->PaintSelection(context, &cell, 0, kSHRangeEdgePointer);
        pane->pointerShown = 1;
        // One containing range is enough: inverting again for an overlapping range would undo the
        // first.
        return;
    }
}
