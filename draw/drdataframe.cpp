// The data frame: its band rule, painting and title, its fit to the range when the cells move,
// and the range redefined by the cells under it when the user moves or sizes it.
#include "draw/drdataframe.h"

#include "draw/drbuttonface.h"
#include "draw/drmodel.h"
#include "draw/drstream.h"
#include "draw/drstreamfields.h"
#include "draw/drtitleband.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxdraw.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

namespace {

// Keeps a frame and its worksheet range in step in both directions. A move or resize of the frame
// ends in RedefineRange, which writes the cells under the inner rectangle to the range; a move of
// the cells enters through AnchorsMoved, which fits the frame to the range. The member following_
// keeps the second path from setting off the first. PlaceBand chooses the title's side from the
// inner top, and TitleRect and Paint read that choice from frameFlags.
constexpr uint32_t kOutlineBits = 0xFF00 | 0xFD;  // the draw bits without the fill

WGLRECT AsRect(const DRRect& r) { return {r.left, r.top, r.right, r.bottom}; }

bool SameRect(const DRRect& a, const DRRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

DRcDataFrame::DRcDataFrame(const DRRect& inner, TKcSafeObj* range, uint16_t mode)
    : DRcFramedObject(kDRDataFrameKind, inner, &kDRBandOnTop, kDRStyleDefault, mode)
{
    flags |= kDRFlagSnapsToCells | kDRFlagInRectAlways | kDRFlagKeptFirst;
    flags &= ~(kDRFlagPersistent | kDRFlagSelectable);
    TKPtrAssign(&source, range);
    // Zone 0 records no undo for the flags; the base was given the band on top, and this corrects
    // it for a range near the sheet's top.
    PlaceBand(0);
}

DRcDataFrame::~DRcDataFrame() { TKPtrHolderDtor(&source, 0); }

void DRcDataFrame::UndoableDelete()
{
    TKPtrClearUndoable(&source);
    DRcFramedObject::UndoableDelete();
}

DRcDrawObject* DRcDataFrame::Clone() const
{
    auto* copy = new (kTKAllocUndoable, kTKObjectsPool) DRcDataFrame(bounds, source.object, 0);
    CopyFramedTo(copy);
    // These flags belong to this class, so they are copied here, after the framed level's own
    // copy.
    copy->frameFlags = frameFlags;
    return copy;
}

DRcDrawObject* DRcDataFrame::HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX, WGLHCTX view)
{
    return DRBandHitTest(this, point, distance, view);
}

bool DRcDataFrame::InRect(WGLHCTX view, const DRRect& r, bool intersect, bool force)
{
    // The inner test comes first, so even force cannot select the frame by a rectangle inside it.
    return !DRBandInsideInner(this, r) && DRcDrawObject::InRect(view, r, intersect, force);
}

void DRcDataFrame::PlaceBand(uint16_t zone)
{
    if (!(frameFlags & kDRFrameHasTitle)) {
        SetInsets(kDRNoBand, zone);
        return;
    }
    // With the limit at 270, an inner top of 200 puts the band below, and a top of 270 or more
    // leaves it on top.
    const bool below = GetInnerRect().top < kDRBandSideLimit;
    // The old flags must be saved before the next line changes them, or undo would restore the new
    // side.
    if (zone == kTKUndoMode) TKUndoSaveWord(&frameFlags, zone);
    frameFlags = below ? frameFlags | kDRFrameBandBelow : frameFlags & ~kDRFrameBandBelow;
    SetInsets(below ? kDRBandBelow : kDRBandOnTop, zone);
}

void DRcDataFrame::MoveTo(int32_t x, int32_t y, uint16_t zone)
{
    DRcFramedObject::MoveTo(x, y, zone);
    // The move may carry the top across the limit, so the band is placed again before
    // RedefineRange reads the inner rectangle.
    PlaceBand(zone);
    if (!following_) RedefineRange();
}

void DRcDataFrame::SetCorner(int32_t x, int32_t y, uint16_t zone)
{
    DRcFramedObject::SetCorner(x, y, zone);
    if (!following_) RedefineRange();
}

void DRcDataFrame::RedefineRange()
{
    TDcRange* range = SHRangeOf(source.object);
    uint16_t now[6], cells[4];
    if (!range || !model || SHGetRangeExtent(range, now) != 0) return;
    if (!DRCellsUnder(model->owner, GetInnerRect(), cells)) return;
    // Columns and rows come from the cells, both sheets from the old extent: {1, 2, 0, 3, 5, 0}
    // over cells {2, 2, 4, 5} becomes {2, 2, 0, 4, 5, 0}. An equal result leaves the range
    // untouched.
    const uint16_t next[6] = {cells[0], cells[1], now[2], cells[2], cells[3], now[5]};
    if (std::equal(next, next + 6, now)) return;
    range->SetExtent(next);
}

void DRcDataFrame::AnchorsMoved(uint16_t zone)
{
    // Set for the whole update, as the calls below may move the frame; any early return added here
    // must clear it again.
    following_ = true;
    FollowAnchors(zone);
    DRRect range{};
    if (IsShown() && model && DRRangeRectangle(source.object, model->owner, &range) &&
        !SameRect(range, AnchoredRect())) {
        DRFitToRange(this, range, zone);
        PlaceBand(zone);
    }
    following_ = false;
}

DRRect DRcDataFrame::TitleRect() const
{
    DRRect band{};
    if (!(frameFlags & kDRFrameHasTitle) || !GetBand(frameFlags & kDRFrameBandBelow ? 2 : 0, &band))
        return kDREmptyRect;
    return DRBandTitleRect(band, kDRTitleBand);
}

void DRcDataFrame::Paint(WGLHCTX ctx)
{
    const uint16_t style = GetStyleId();
    // Bands 0 and 2, the two that can hold the title, are filled last and so lie on top where
    // bands overlap.
    for (const uint32_t side : {1u, 3u, 0u, 2u}) {
        DRRect band{};
        if (!GetBand(side, &band)) continue;
        const WGLRECT r = AsRect(band);
        WGLRect(ctx, &r, WGL_FILL, style);
    }
    // The fill bit is masked out, or the two outlines would paint over the bands and the cells.
    const uint32_t bits = uint32_t(uint16_t(renderBits)) & kOutlineBits;
    const WGLRECT outer = AsRect(GetBounds(true)), inner = AsRect(GetInnerRect());
    WGLRect(ctx, &outer, bits, style);
    WGLRect(ctx, &inner, bits, style);
    const DRRect title = TitleRect();
    if (!DRIsEmptyRect(title)) DRPaintButtonFace(ctx, title, style, Title(), GetTextStyle(), 0, false, 0);
}

void DRcDataFrame::SaveFields(DRStream* st)
{
    DRcFramedObject::SaveFields(st);
    DRPutReference(st, source.object);
    DRPutI32(st, int32_t(frameFlags));
}

void DRcDataFrame::LoadFields(DRStream* st, DRcDrawMViewDSet* m)
{
    DRcFramedObject::LoadFields(st, m);
    // Read in the order SaveFields writes: framed level, reference, flags. Flag bits other than
    // the two known ones are dropped, so 7 loads as 3.
    TKPtrAssign(&source, DRGetReference(st));
    frameFlags = uint32_t(DRGetI32(st)) & (kDRFrameBandBelow | kDRFrameHasTitle);
}
