// The decoration that lives outside the cell store, carried with a range's cells: after QuickMove
// and QuickCopy moved or copied the cells, the designer frames and the drawn objects anchored on
// them go to the target's first corner. The copy of a block's frames also serves the display
// database's sheet moves and sheet groups, and the reader of frame records (tag 664) a
// worksheet's load.
#pragma once

#include <cstdint>

class SHcMVDS;
class TDcRange;
struct SHStream;

inline constexpr uint16_t kSHRecordDesignerFrame = 664;

// The frames and drawings of each sheet of the block from carried to the sheet of the block to
// in step (moved, or copied), the drawings' places scaled between the two blocks
// (SHRangeCarryDrawings, lent at start-up).
void DRCarryDrawings(TDcRange* range, const uint16_t from[6], TDcRange* target, const uint16_t to[6],
                     bool move);
// The frames of the source block on the source worksheet made again at the same offsets from
// the target's first corner on the target worksheet, with their styles and colours; with
// deleteSource the source frames go.
void SHCopyDesignerFrames(TDcRange* source, SHcMVDS* sourceWs, const uint16_t block[6], TDcRange* target,
                          SHcMVDS* targetWs, bool deleteSource);
// A sheet group's frames (SHSetGroupFramesHook): the other worksheet's frames inside the block
// go and the template's frames inside the block on its own sheet are made again over the same
// cells of the other worksheet's sheet.
void DRGroupFrames(SHcMVDS* templateSheet, SHcMVDS* other, const uint16_t block[6]);
// Reads the frame records that follow in the reader and makes each frame at its offsets from
// the range's first corner on the target worksheet. A record whose block leaves the sheet is
// passed over.
void SHLoadDesignerFrames(TDcRange* range, SHStream* reader, SHcMVDS* targetWs);
