// The %DesignerFrame properties of a range (trait 0x01008E00): whether its cells carry a
// designer frame on each of its worksheets, and the frame's style and colour, read over every
// worksheet with a mixed answer and set on each.
#pragma once

#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TDcRange;

// Mode 16 reads: the first frame found over the worksheets from the owner's through the range's
// last sheet gives the style and colour (style 0 and colour 239 without one; ShowDesignerFrame
// is whether the style is not 0); the style and colour are marked mixed when a later worksheet's
// frame differs or the first frame was not on the first worksheet. Mode 32 sets, refused with
// 0x8006C102 (raised) while the layout is locked: ShowDesignerFrame removes the frames on every
// worksheet and, when true, makes one on each and announces the style and colour; the style or
// the colour goes to each worksheet's frame, a worksheet without one getting a frame with that
// value (and 0 for the other). Other modes do nothing.
// What the ranges' own property handler calls (SHRangeDesignerFrameProperty, lent at start-up).
void DRRangeFrameProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode);
