// The title band's layout and hit test, shared by the frames around ranges.
#include "draw/drtitleband.h"

#include "draw/drframed.h"
#include "draw/drgeometry.h"
#include "draw/drmodel.h"
#include "framework/ids/ids.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"

#include <algorithm>

// Supplies the geometry of frames around cell ranges: splitting the band into title and button,
// hit testing, fitting a frame to a range and finding the cells under a rectangle. A rectangle
// with -1 in all four coordinates stands for "none", and callers test for it with this function.
bool DRIsEmptyRect(const DRRect& r) { return r.left == -1 && r.top == -1 && r.right == -1 && r.bottom == -1; }

DRRect DRBandButtonRect(const DRRect& band)
{
    // A band from 100 to 1000 gives a button from 640 to 1000, and the title gets 100 to 640.
    if (band.right - band.left < kDRTitleBand) return kDREmptyRect;
    return {std::max(band.right - kDRTitleBand, band.left), band.top, band.right, band.bottom};
}

DRRect DRBandTitleRect(const DRRect& band, int32_t least)
{
    if (band.right - band.left < least) return kDREmptyRect;
    return {band.left, band.top, band.right - kDRTitleBand, band.bottom};
}

DRcDrawObject* DRBandHitTest(DRcFramedObject* frame, WGLPOINT point, uint16_t* distance, WGLHCTX view)
{
    if (!frame->IsVisible()) return nullptr;
    const int32_t t = 3 * (frame->model ? frame->model->unitsPerPoint : 20);
    DRRect outer = frame->InflateByLineWidth(view, frame->GetTransformedBounds(true));
    outer = {outer.left - t, outer.top - t, outer.right + t, outer.bottom + t};
    // The qualified call takes DRcFramedObject's own rectangle even if a derived class overrides
    // AnchoredRect.
    const DRRect inner = frame->DeflateByLineWidth(view, frame->DRcFramedObject::AnchoredRect());
    // Strict comparisons leave the inner rectangle's edge to the band. On a miss *distance is not
    // written.
    const bool inside =
        point.x > inner.left && point.x < inner.right && point.y > inner.top && point.y < inner.bottom;
    if (!DRPointInRect(point, outer) || inside) return nullptr;
    *distance = 0;
    return frame;
}

bool DRBandInsideInner(const DRcFramedObject* frame, const DRRect& r)
{
    const DRRect n = DRNormalizeRect(r), inner = frame->DRcFramedObject::AnchoredRect();
    // Once the rectangle is normalized, two opposite corners inside are enough for all of it to be
    // inside.
    return DRPointInRect({n.left, n.top}, inner) && DRPointInRect({n.right, n.bottom}, inner);
}

void DRFitToRange(DRcFramedObject* frame, const DRRect& range, uint16_t zone)
{
    // A hidden border takes no room, so the frame then lies exactly on the range. With a left
    // inset of 45, a range starting at 1000 puts the frame at 955.
    const DRFrameInsets w = frame->borderShown ? frame->insets : DRFrameInsets{0, 0, 0, 0};
    frame->MoveTo(range.left - w.left, range.top - w.top, zone);
    frame->SetCorner(range.right + w.right, range.bottom + w.bottom, zone);
}

namespace {

// The near corner of a cell: where the drawing puts the cells' rectangles.
WGLPOINT NearCorner(SHcMVDS* ws, uint32_t column, uint32_t row)
{
    WGLPOINT p{};
    SHCellOffset(ws, &p.x, &p.y, uint16_t(column), uint16_t(row), 1, 0);
    return p;
}

// The column and row whose cell holds the point, the guess of the sheet's distances put right
// by the near corners the rectangles are made from.
void CellAt(SHcMVDS* ws, WGLPOINT p, uint32_t* column, uint32_t* row)
{
    int32_t rest = 0, size = 0;
    // Points before the sheet's origin count as 0 for the guess. The limits 255 and 65535 keep the
    // correcting loops from asking for a corner past the last cell. A cell owns its near edge: a
    // point exactly on column 3's near corner is in column 3.
    SHDistanceToColumn(ws, std::max(p.x, 0), column, &rest, &size, true);
    SHDistanceToRow(ws, std::max(p.y, 0), row, &rest, &size, true);
    *column = std::min<uint32_t>(*column, 255);
    *row = std::min<uint32_t>(*row, 65535);
    while (*column > 0 && NearCorner(ws, *column, 0).x > p.x) --*column;
    while (*column < 255 && NearCorner(ws, *column + 1, 0).x <= p.x) ++*column;
    while (*row > 0 && NearCorner(ws, 0, *row).y > p.y) --*row;
    while (*row < 65535 && NearCorner(ws, 0, *row + 1).y <= p.y) ++*row;
}

}  // namespace

bool DRCellsUnder(TKcObject* owner, const DRRect& r, uint16_t out[4])
{
    auto* ws = TKCastTo<SHcMVDS>(owner, kSHcMVDSId);
    // out is left unwritten when the owner is not a worksheet.
    if (!ws) return false;
    const DRRect n = DRNormalizeRect(r);
    uint32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    CellAt(ws, {n.left, n.top}, &c1, &r1);
    // The far edge belongs to the cell before it.
    CellAt(ws, {n.right - 1, n.bottom - 1}, &c2, &r2);
    out[0] = uint16_t(c1);
    out[1] = uint16_t(r1);
    // For a rectangle of no width, right - 1 lies before left and may fall in the previous column;
    // the larger value keeps the last column from preceding the first.
    out[2] = uint16_t(std::max(c1, c2));
    out[3] = uint16_t(std::max(r1, r2));
    return true;
}
