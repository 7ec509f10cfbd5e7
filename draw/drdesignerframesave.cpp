// SHSaveDesignerFrames: the frames collected inside the range's block, written relative to the
// block's first cell; a worksheet's frames over its own range in its stream.
#include "draw/drdesignerframesave.h"

#include "draw/drcarry.h"
#include "draw/drdesignerframe.h"
#include "draw/drobject.h"
#include "draw/drtypes.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

#include "sheet/model/shworksheetsave.h"

#include <algorithm>
#include <memory>

namespace {

struct RangeDelete {
    void operator()(SHcRange* range) const { delete range; }
};
using HeldRange = std::unique_ptr<SHcRange, RangeDelete>;

HeldRange OwnRange(SHcMVDS* ws)
{
    const SHCellRange& o = ws->ownRange;
    const uint16_t extent[6] = {uint16_t(o.firstColumn), uint16_t(o.firstRow), uint16_t(o.firstSheet),
                                uint16_t(o.lastColumn),  uint16_t(o.lastRow),  uint16_t(o.lastSheet)};
    return HeldRange(SHRangeOver(ws->doc, extent, 0));
}

void SaveSheetFrames(SHcMVDS* ws, SHStream* stream) { SHSaveDesignerFrames(OwnRange(ws).get(), stream, ws); }
void LoadSheetFrames(SHcMVDS* ws, SHStream* stream) { SHLoadDesignerFrames(OwnRange(ws).get(), stream, ws); }

// The last column or row a frame's far anchor closes: the one before it when the anchor lies
// on that line's near edge.
uint32_t LastLine(uint32_t line, uint32_t fraction) { return fraction == 0 && line > 0 ? line - 1 : line; }

}  // namespace

void SHSaveDesignerFrames(TDcRange* range, SHStream* writer, SHcMVDS* ws)
{
    uint16_t block[6];
    if (!ws || SHGetRangeExtent(range, block) != 0) return;
    block[2] = block[5] = uint16_t(ws->CurrentSheet());
    for (const SHFramePair& pair : SHCollectDesignerFrames(range, ws, block)) {
        DRcDrawObject* frame = SHFrameOf(pair);
        if (!frame) continue;
        const SHAnchorCell &a = pair.first, &b = pair.second;
        writer->Begin(kSHRecordDesignerFrame);
        writer->PutU16(uint16_t(int16_t(a.column - block[0])));
        writer->PutU16(uint16_t(int16_t(a.row - block[1])));
        writer->PutU16(uint16_t(int16_t(LastLine(b.column, b.xFraction) - block[0])));
        writer->PutU16(uint16_t(int16_t(LastLine(b.row, b.yFraction) - block[1])));
        writer->PutU32(uint32_t(frame->Value(kDRValueFrameStyle)));
        writer->PutU32(uint32_t(frame->Value(kDRValueFrameColour)));
        writer->End();
        if (writer->flags & kSHFramesMoving) frame->UndoableDelete();
    }
}

void SHRegisterSheetFrameRecords() { SHSetFrameRecordHooks(SaveSheetFrames, LoadSheetFrames); }
