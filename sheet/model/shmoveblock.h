// Moving and copying blocks of display data between places and containers: the source block
// is written into the temporary stream of a storage named "Move.tmp" (kept in memory) in the
// display database's own record form, then read back at the destination; between containers
// the style-manager styles and the named styles the block uses travel along and are
// renumbered. The same stream keeps a block for undo. Blocks are {sheets, columns, rows}
// inclusive; all operations are guarded: an error returns its code, nothing is shown.
#pragma once

#include "sheet/model/shcomponent.h"

#include <cstdint>
#include <vector>

class SHcCADB;
class TKcRootStorage;

// The storage that holds a saved block's stream; empty until a save.
struct SHBlockStream {
    TKcRootStorage* storage = nullptr;
};
// Deletes the storage, and with it the stream.
void SHBlockStreamRelease(SHBlockStream* holder);
// The saved stream's bytes (a copy carries them); a new storage holding such bytes, for a load.
std::vector<uint8_t> SHBlockStreamBytes(const SHBlockStream* holder);
void SHBlockStreamFromBytes(SHBlockStream* holder, const std::vector<uint8_t>& bytes);

// SHCadbSaveBlock: the block's display data of the components of the mask (Part of the
// container's component mask: 0x01 context, 0x02 styles, 0x04 formats, 0x08 borders, 0x10
// columns, 0x20 rows) into a new stream; remap writes the style-manager styles the block uses
// first; mark marks the named styles the block's formats and borders use (remap off).
uint32_t SHCadbSaveBlock(SHcCADB* c, SHBlockStream* out, const SHCadbBlock& block, uint32_t mask, bool remap,
                         bool mark, bool currentForm);
// SHCadbLoadBlock: what the save wrote, into the block starting at the block's first corner.
uint32_t SHCadbLoadBlock(SHcCADB* c, SHBlockStream* holder, const SHCadbBlock& block, uint32_t mask,
                         bool remap, bool undo, bool currentForm);
// SHOffsetRange (#230): copies the source block to the destination's first corner (its last
// corner is worked out here); with a clear mask (0x01 formats, 0x02 styles, 0x04 borders) the
// source is cleared after the save, so the block moves. Remapped between containers.
uint32_t SHOffsetRange(SHcCADB* source, uint32_t clearMask, const SHCadbBlock& from, SHcCADB* destination,
                       const SHCadbBlock& to, uint32_t mask, bool undo, bool mark, bool currentForm);
// SHCadbCopyBlockUndoable (#285): keeps the block's display data so that undoing the step
// puts it back (and redraws its sheets).
uint32_t SHCadbCopyBlockUndoable(SHcCADB* c, const SHCadbBlock& block, uint32_t mask);
