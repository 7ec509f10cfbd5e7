// Designer frames of a range's blocks: the drawn frame (kind 0x01222C00) around a block on a
// worksheet's drawing layer, anchored at the near corner of the block's first cell and the far
// corner of its last cell. Found by those two anchors, made through the drawing model (style 1,
// the default colour), given a style and a colour, read, removed, and collected for a block:
// the frames that lie wholly inside it. Blocks are extents {first column, row, sheet, last
// column, row, sheet}; the worksheet is the sheet's.
#pragma once

#include "sheet/model/shdrawlayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class DRcDrawObject;
class SHcMVDS;
class TDcRange;

// One collected frame: the anchor at its first cell and the one past its last cell.
struct SHFramePair {
    SHAnchorCell first, second;
};

DRcDrawObject* SHFindDesignerFrame(TDcRange* range, SHcMVDS* ws, const uint16_t block[6]);
void SHRemoveDesignerFrame(TDcRange* range, SHcMVDS* ws, const uint16_t block[6]);  // undoably
void SHStyleDesignerFrame(TDcRange* range, SHcMVDS* ws, const uint16_t block[6], int32_t style,
                          int32_t colour);
// Style 0 and colour 239 when the block has no frame.
void SHReadDesignerFrame(TDcRange* range, SHcMVDS* ws, const uint16_t block[6], int32_t* style,
                         int32_t* colour);
// A new frame around the range's cells on the worksheet (the drawing model's command
// 0x01008714), undoably; null when the range has no place there.
DRcDrawObject* SHCreateDesignerFrame(TDcRange* range, SHcMVDS* ws);
std::vector<SHFramePair> SHCollectDesignerFrames(TDcRange* range, SHcMVDS* ws, const uint16_t block[6]);
void SHDeleteDesignerFrames(TDcRange* range, SHcMVDS* ws, const uint16_t block[6]);  // undoably
// The frame object of a collected pair.
DRcDrawObject* SHFrameOf(const SHFramePair& pair);

// Calls visit with each worksheet from the range's owner through its last sheet and the range's
// block on that worksheet's sheet.
template <typename Visit>
void SHForEachFrameSheet(TDcRange* range, Visit&& visit)
{
    uint16_t e[6];
    if (SHGetRangeExtent(range, e) != 0) return;
    for (SHcMVDS* ws = SHRangeOwnerSheet(range); ws && ws->CurrentSheet() <= e[5];
         ws = SHSiblingSheet(ws, true)) {
        uint16_t block[6];
        std::copy(e, e + 6, block);
        block[2] = block[5] = uint16_t(ws->CurrentSheet());
        visit(ws, block);
    }
}

// The rectangle of a range's cells on the worksheet that owns a drawing model, which the
// drawing asks for when it makes a frame (lent at start-up).
void SHDesignerFramesStartup();
