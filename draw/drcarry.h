// Moving and copying a range's cells with the decoration that lives outside the cell store:
// QuickMove and QuickCopy let the cell engine move or copy the cells and then carry the
// designer frames and the drawn objects anchored on the cells to the target's first corner.
// The copy of a block's frames also serves the display database's sheet moves, and the
// reader of frame records (tag 664) a worksheet's load.
#pragma once

#include <cstdint>

class SHcMVDS;
class TDcRange;
struct SHStream;

inline constexpr uint16_t kSHRecordDesignerFrame = 664;

// QuickMove: the cells, frames and anchored drawings to the target's first corner; the block
// keeps its size. 0, or the answer of a listener that stopped the engine's move (then nothing
// else is touched). QuickCopy: copies; the block takes the range's size along the dimensions
// in which the range spans more than one column, row or sheet, the rest stay the target's.
uint32_t SHRangeQuickMove(TDcRange* range, TDcRange* target);
void SHRangeQuickCopy(TDcRange* range, TDcRange* target);
// The frames of the source block on the source worksheet made again at the same offsets from
// the target's first corner on the target worksheet, with their styles and colours; with
// deleteSource the source frames go.
void SHCopyDesignerFrames(TDcRange* source, SHcMVDS* sourceWs, const uint16_t block[6], TDcRange* target,
                          SHcMVDS* targetWs, bool deleteSource);
// Reads the frame records that follow in the reader and makes each frame at its offsets from
// the range's first corner on the target worksheet. A record whose block leaves the sheet is
// passed over.
void SHLoadDesignerFrames(TDcRange* range, SHStream* reader, SHcMVDS* targetWs);
