// The designer frames of a range's block written as frame records (tag 664), each at its offsets
// from the block's first cell, for the reader that makes them again (SHLoadDesignerFrames); a
// worksheet's stream carries the frames of its own range so.
#pragma once

#include <cstdint>

class SHcMVDS;
class TDcRange;
struct SHStream;

// The writer's flag that the block is being moved: each frame goes once it is written.
inline constexpr uint32_t kSHFramesMoving = 0x04;

// SHSaveDesignerFrames: one record per frame that lies wholly inside the range's block on the
// worksheet: the offsets of its first and last column and row from the block's first column and
// row (16 bits each), its style and its colour (32 bits each). With kSHFramesMoving in the
// writer's flags the frames are deleted (undoably) after they are written.
void SHSaveDesignerFrames(TDcRange* range, SHStream* writer, SHcMVDS* ws);
// The worksheet's frame records (shworksheetsave.h) written and read by the ranges: the frames
// of its own range, made again on load; registered by the ranges' start-up.
void SHRegisterSheetFrameRecords();
