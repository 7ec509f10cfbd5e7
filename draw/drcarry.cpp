// The designer frames and anchored drawings carried with a range's cells, the copy of a block's
// frames and the reader of frame records.
#include "draw/drcarry.h"

#include "draw/drdesignerframe.h"
#include "draw/drframepaint.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drsheetmodel.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"

#include <memory>

namespace {

// Carries designer frames and anchored drawings along when cells are moved or copied, and rebuilds
// frames from stored records. Copying and loading both turn a frame's place into an offset from a
// first corner, add it to the target range's first corner and end in MakeFrame, which replaces
// whatever frame the block had. DRCarryDrawings repeats the copy sheet by sheet, and DRGroupFrames
// clears the target block before copying the template's frames into it. The temporary ranges these
// steps need are owned by HeldRange and deleted through this functor.
struct RangeDelete {
    void operator()(SHcRange* range) const { delete range; }
};
using HeldRange = std::unique_ptr<SHcRange, RangeDelete>;

// The six numbers are the first column, row and sheet, then the last column, row and sheet, both
// ends included.
void Extent(TDcRange* range, uint16_t e[6])
{
    if (SHGetRangeExtent(range, e) != 0) TKReportError(kSHErrUnresolvable, nullptr, nullptr, nullptr, 0, 0);
}

// A frame over the block on the worksheet with the style and colour, replacing the block's own.
void MakeFrame(TDcRange* like, SHcMVDS* ws, const uint16_t block[6], int32_t style, int32_t colour)
{
    HeldRange range(SHRangeOver(like->Record(), block, 0));
    // The old frame goes first; otherwise the block would keep it beside the new one.
    SHRemoveDesignerFrame(range.get(), ws, block);
    if (DRcDrawObject* frame = SHCreateDesignerFrame(range.get(), ws)) {
        frame->SetValue(kDRValueFrameStyle, style, kTKUndoMode);
        frame->SetValue(kDRValueFrameColour, colour, kTKUndoMode);
    }
}

// The block's rectangle: the near corner of its first cell, the far corner of its last.
DRRect Rect(SHcMVDS* ws, const uint16_t b[6])
{
    DRRect r{};
    SHCellOffset(ws, &r.left, &r.top, b[0], b[1], 1, 0);
    SHCellOffset(ws, &r.right, &r.bottom, b[3], b[4], 0, 0);
    return r;
}

}  // namespace

void DRCarryDrawings(TDcRange* range, const uint16_t s[6], TDcRange* target, const uint16_t t[6], bool move)
{
    SHcMVDS* from = SHRangeOwnerSheet(range);
    SHcMVDS* to = SHRangeOwnerSheet(target);
    // The counter is wider than the 16-bit sheet numbers, so a last sheet of 65535 still ends the
    // loop. It also ends as soon as either side has no further sibling sheet.
    for (uint32_t sheet = s[2]; sheet <= s[5] && from && to; ++sheet) {
        SHCopyDesignerFrames(range, from, s, target, to, move);
        if (DRcDrawMViewDSet* model = SHSheetDrawModel(from))
            DRMoveAnchoredObjects(SHGetSheetDrawModel(to), model, Rect(from, s), Rect(to, t), move);
        from = SHSiblingSheet(from, true);
        to = SHSiblingSheet(to, true);
    }
}

void DRGroupFrames(SHcMVDS* templateSheet, SHcMVDS* other, const uint16_t block[6])
{
    // The cells are the block's, but both sheet numbers are the template's current sheet, whatever
    // sheets the block names.
    const uint16_t from[6] = {block[0], block[1], uint16_t(templateSheet->CurrentSheet()),
                              block[3], block[4], uint16_t(templateSheet->CurrentSheet())};
    HeldRange source(SHRangeOver(templateSheet->doc, from, 0));
    HeldRange target(SHRangeOver(other->doc, block, 0));
    // Clearing first also removes frames that have no counterpart on the template.
    SHDeleteDesignerFrames(target.get(), other, block);
    SHCopyDesignerFrames(source.get(), templateSheet, from, target.get(), other, false);
}

void SHCopyDesignerFrames(TDcRange* source, SHcMVDS* sourceWs, const uint16_t block[6], TDcRange* target,
                          SHcMVDS* targetWs, bool deleteSource)
{
    uint16_t t[6];
    Extent(target, t);
    const uint16_t sheet = uint16_t(targetWs->CurrentSheet());
    for (const SHFramePair& pair : SHCollectDesignerFrames(source, sourceWs, block)) {
        DRcDrawObject* frame = SHFrameOf(pair);
        if (!frame) continue;
        // The pair's second corner lies one past the frame, hence the subtraction of 1. With the
        // block starting at column 2, a frame from 3 to 6 and a target starting at column 10, the
        // new frame covers columns 11 to 13.
        const uint16_t at[6] = {uint16_t(t[0] + pair.first.column - block[0]),
                                uint16_t(t[1] + pair.first.row - block[1]),
                                sheet,
                                uint16_t(t[0] + pair.second.column - block[0] - 1),
                                uint16_t(t[1] + pair.second.row - block[1] - 1),
                                sheet};
        // Read before the deletion below, because the new frame is made only after the old one has
        // gone.
        int32_t style = frame->Value(kDRValueFrameStyle), colour = frame->Value(kDRValueFrameColour);
        // Deleting before making keeps a target that overlaps the source from losing its new
        // frame. The source goes even when the new place falls outside the sheet.
        if (deleteSource) frame->UndoableDelete();
        if (at[3] <= kSHLastColumn && at[4] <= kSHLastRow) MakeFrame(target, targetWs, at, style, colour);
    }
}

void SHLoadDesignerFrames(TDcRange* range, SHStream* reader, SHcMVDS* targetWs)
{
    uint16_t e[6];
    Extent(range, e);
    while (reader->NextIs(kSHRecordDesignerFrame)) {
        reader->Begin(kSHRecordDesignerFrame);
        int32_t offsets[4];
        // Offsets are signed: a stored 0xFFFF is -1, one column or row before the range's first
        // corner.
        for (int32_t& o : offsets) o = int16_t(reader->GetU16());
        int32_t style = int32_t(reader->GetU32()), colour = int32_t(reader->GetU32());
        // The record is closed before its values are checked, so passing it over leaves the reader
        // at the next one.
        reader->End();
        // A style without a painter is kept as the one it is painted as.
        if (style < 0 || style > kDRFrameStyleCount) style = 1;
        // Summed in 32 bits so that a place off the sheet shows up before it is narrowed: first
        // column 2 with offset -3 gives -1 and is passed over, where 16 unsigned bits would hold
        // 65535.
        const int32_t c0 = e[0] + offsets[0], r0 = e[1] + offsets[1], c1 = e[0] + offsets[2],
                      r1 = e[1] + offsets[3];
        if (c0 < 0 || r0 < 0 || c1 < c0 || r1 < r0 || c1 > int32_t(kSHLastColumn) || r1 > int32_t(kSHLastRow))
            continue;
        const uint16_t block[6] = {uint16_t(c0), uint16_t(r0), e[2], uint16_t(c1), uint16_t(r1), e[5]};
        MakeFrame(range, targetWs, block, style, colour);
    }
}
