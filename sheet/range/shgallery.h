// The gallery styles of a range: fourteen ready-made looks (256 to 269) that dress a range as a
// grid of nine parts (corners, edges, interior) with text faces, colours, font sizes, borders,
// number formats, bands of rows and, for a few, a designer frame around the whole range.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class TDcRange;

inline constexpr uint32_t kSHGalleryFirst = 256;
inline constexpr uint32_t kSHGalleryLast = 269;

// SetGalleryStyle: clears the range's named styles, number formats and borders with the designer
// frames inside it (refused with 0x8006C102 while the layout is locked), clears its background, aligns its first column left
// and the rest right, applies the style (a number outside 256..269 applies nothing more) on
// every sheet of the range, and fits the column widths to the new texts. Every step is
// recorded for undo by the component or property it changes.
void SHRangeSetGalleryStyle(TDcRange* range, uint32_t style);
