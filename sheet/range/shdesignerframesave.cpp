// SHSaveDesignerFrames: the frames collected inside the range's block, written relative to the
// block's first cell.
#include "sheet/range/shdesignerframesave.h"

#include "draw/drobject.h"
#include "draw/drtypes.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shdesignerframe.h"
#include "sheet/range/shquickmove.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>

namespace {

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
