// Designer frames of a range's blocks over the worksheet's anchors and drawing model.
#include "draw/drdesignerframe.h"

#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drsheetmodel.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

namespace {

// Ties blocks of cells to the frames drawn around them, through the worksheet's anchors. A single
// frame is looked up by the exact corners of its block, and reading, styling and removing all go
// through that lookup; collecting instead scans the anchors and pairs the two corners of each
// frame, so it also finds smaller frames within the block. Creation is left to the drawing model,
// which needs the RangeRect callback that SHDesignerFramesStartup lends it.
constexpr uint32_t kFirstCorner = 0x02;  // the anchor carries the left edge
constexpr uint32_t kFarCorner = 0x04;  // the right edge

// The block's first cell's near corner and last cell's far corner.
DRRect Corners(SHcMVDS* ws, const uint16_t b[6])
{
    DRRect r{};
    // The argument after the row picks the near corner with 1 and the far corner with 0. The sheet
    // entries of the block are not used: ws alone decides the sheet.
    SHCellOffset(ws, &r.left, &r.top, b[0], b[1], 1, 0);
    SHCellOffset(ws, &r.right, &r.bottom, b[3], b[4], 0, 0);
    return r;
}

bool RangeRect(TKcObject* object, TKcObject* owner, DRRect* out)
{
    TDcRange* range = SHRangeOf(object);
    auto* ws = TKCastTo<SHcMVDS>(owner, kSHcMVDSId);
    uint16_t e[6];
    if (!range || !ws || SHGetRangeExtent(range, e) != 0) return false;
    *out = Corners(ws, e);
    return true;
}

// A collected anchor lies in the block, or (the far corner) at most on the edge after it.
bool Inside(const SHAnchorCell& a, const uint16_t b[6], bool farCorner)
{
    // For a block of columns 1 to 3, a far corner at column 4 with fraction 0 is on the block's
    // edge and counts as inside; any other fraction there is outside. Adding 1u widens the sum, so
    // column 65535 does not wrap to 0.
    if (a.column < b[0] || a.row < b[1]) return false;
    if (!farCorner) return a.column <= b[3] && a.row <= b[4];
    return (a.column <= b[3] || (a.column == b[3] + 1u && a.xFraction == 0)) &&
           (a.row <= b[4] || (a.row == b[4] + 1u && a.yFraction == 0));
}

}  // namespace

DRcDrawObject* SHFrameOf(const SHFramePair& pair)
{
    // Both anchors of a pair have the same object, so the first is enough.
    TKcObject* object = pair.first.anchor->object;
    return TKCastTo<DRcDrawObject>(object, kDRDrawObjectClass);
}

DRcDrawObject* SHFindDesignerFrame(TDcRange*, SHcMVDS* ws, const uint16_t block[6])
{
    SHAnchorKeeper* anchors = SHWorksheetAnchors(ws);
    if (!anchors) return nullptr;
    DRRect r = Corners(ws, block);
    TKcObject* found = anchors->FindShared(r.left, r.top, r.right, r.bottom, kDRDesignerKind);
    return TKCastTo<DRcDrawObject>(found, kDRDrawObjectClass);
}

void SHRemoveDesignerFrame(TDcRange* range, SHcMVDS* ws, const uint16_t block[6])
{
    if (DRcDrawObject* frame = SHFindDesignerFrame(range, ws, block)) frame->UndoableDelete();
}

void SHStyleDesignerFrame(TDcRange* range, SHcMVDS* ws, const uint16_t block[6], int32_t style,
                          int32_t colour)
{
    if (DRcDrawObject* frame = SHFindDesignerFrame(range, ws, block)) {
        // Both values are written each time, so a caller changing one must pass the present value
        // of the other.
        frame->SetValue(kDRValueFrameStyle, style, kTKUndoMode);
        frame->SetValue(kDRValueFrameColour, colour, kTKUndoMode);
    }
}

void SHReadDesignerFrame(TDcRange* range, SHcMVDS* ws, const uint16_t block[6], int32_t* style,
                         int32_t* colour)
{
    DRcDrawObject* frame = SHFindDesignerFrame(range, ws, block);
    *style = frame ? frame->Value(kDRValueFrameStyle) : 0;
    *colour = frame ? frame->Value(kDRValueFrameColour) : int32_t(kDRDefaultColour);
}

DRcDrawObject* SHCreateDesignerFrame(TDcRange* range, SHcMVDS* ws)
{
    return DRCreateRangeFrame(SHGetSheetDrawModel(ws), range);
}

std::vector<SHFramePair> SHCollectDesignerFrames(TDcRange*, SHcMVDS* ws, const uint16_t block[6])
{
    std::vector<SHFramePair> pairs;
    SHAnchorKeeper* anchors = SHWorksheetAnchors(ws);
    if (!anchors) return pairs;
    std::vector<SHAnchorCell> cells;
    // The upper bound goes one column past the block, where a far corner may rest on the edge.
    anchors->AnchorsInColumns(block[0], uint32_t(block[3]) + 1, &cells);
    for (size_t i = 0; i < cells.size(); ++i) {
        const SHAnchorCell& a = cells[i];
        if (a.anchor->classId != kDRDesignerKind || !(a.anchor->flags & kFirstCorner) ||
            !Inside(a, block, false))
            continue;
        // The search runs forward only, so a frame is paired when its far corner comes later in
        // the list than its first.
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const SHAnchorCell& b = cells[j];
            if (b.anchor->object == a.anchor->object && (b.anchor->flags & kFarCorner)) {
                if (Inside(b, block, true)) pairs.push_back({a, b});
                // The first far corner of the same object settles the matter: if it lies outside
                // the block, the frame reaches beyond it and is left out.
                break;
            }
        }
    }
    return pairs;
}

void SHDeleteDesignerFrames(TDcRange* range, SHcMVDS* ws, const uint16_t block[6])
{
    // The pairs are collected in full before the first deletion, so removing frames cannot disturb
    // the scan of the anchors.
    for (const SHFramePair& pair : SHCollectDesignerFrames(range, ws, block))
        if (DRcDrawObject* frame = SHFrameOf(pair)) frame->UndoableDelete();
}

void SHDesignerFramesStartup() { DRSetRangeRectangle(RangeRect); }
