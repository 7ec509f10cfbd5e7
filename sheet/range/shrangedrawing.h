// What the drawing lends the worksheet ranges at start-up: the designer frames over a range's
// cells (its %DesignerFrame properties, trait 0x01008E00, and the frames taken away when its
// borders are cleared) and the frames and drawn objects carried with cells that were moved or
// copied. Without the drawing a range has no frames and carries nothing.
#pragma once

#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TDcRange;

struct SHRangeDrawingHooks {
    void (*frameProperty)(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode) = nullptr;
    void (*deleteFrames)(TDcRange* range) = nullptr;
    void (*carry)(TDcRange* range, const uint16_t from[6], TDcRange* target, const uint16_t to[6],
                  bool move) = nullptr;
    bool (*clipboard)(TDcRange* range, uint32_t command) = nullptr;
};
// Null takes them back; the table stays the caller's.
void SHSetRangeDrawingHooks(const SHRangeDrawingHooks* hooks);

// The %DesignerFrame properties of a range by id, in the property handlers' modes (16 reads,
// 32 sets): whether its cells carry a frame on each worksheet it spans, the frame's style and
// colour.
void SHRangeDesignerFrameProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode);
// Copy, Cut or Paste of the range handed to the drawing first: true when the drawing took it
// (drawn objects selected on its worksheet, or a paste of what only the drawing reads).
bool SHRangeDrawingClipboard(TDcRange* range, uint32_t command);
// Sets one of the properties to v of the given value type, as mode 32 does.
void SHSetRangeDesignerFrame(TDcRange* range, uint32_t id, uint32_t v, uint8_t type);
// The frames that lie wholly inside the range's block on each worksheet it spans go, undoably.
void SHRangeDeleteDesignerFrames(TDcRange* range);
// After the cells of the block from moved (or were copied) to the block to: the frames and the
// anchored drawings over each sheet of from follow to the sheet of to in step.
void SHRangeCarryDrawings(TDcRange* range, const uint16_t from[6], TDcRange* target, const uint16_t to[6],
                          bool move);
