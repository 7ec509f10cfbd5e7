// Units of the display database: sizes in graphic units (1440 to the inch; a character of
// width is 17.4 of them, column widths are characters x 120), snapped to the display
// context's pixels, the default text height of a style, and sizes in the stream (archives of
// version 4100 keep them x 128 / 10).
#pragma once

#include "platform/gfx/gfx.h"
#include "sheet/model/shstream.h"

#include <cstdint>

inline constexpr int32_t kSHUnitsPerChar = 120;  // of a column width
inline constexpr uint32_t kSHMaxChars = 255;
// The largest size a stream may give: far above 255 characters (about 4437 units) at any
// resolution, and small enough that sums over every row of a sheet stay in 32 bits.
inline constexpr int32_t kSHMaxStreamSize = 32767;
// The date from which archives number catalogue formats as now.
inline constexpr uint32_t kSHDateNewNumbering = 971014;

// Characters of 17.4 graphic units as graphic units, through the context's vertical pixels
// (mapped to logical units and back, so that a size is a whole number of pixels).
int32_t SHCharsToUnits(WGLHCTX context, int32_t chars);
// The smaller of a size and 255 characters.
int32_t SHClampToMaxWidth(WGLHCTX context, int32_t size);
// The row height of a font size in points: the column-width table's characters for it.
int32_t SHFontSizeToUnits(WGLHCTX context, int32_t points);
// The height of a line of the style, measured in its manager's system context, in graphic units.
int32_t SHDefaultTextHeight(WSMHANDLE manager, WSMID style);
// The row height of a sheet whose rows follow the font: a line of the style in whole pixels of
// the context, at most 255 characters.
int32_t SHFontRowHeight(WGLHCTX context, WSMHANDLE manager, WSMID style);
// A size as the stream keeps it, and back. A stored size that is negative or gives more than
// kSHMaxStreamSize is damage: kTKErrReadFailed is raised.
int32_t SHSizeToStream(int32_t size, const SHStream& s);
int32_t SHSizeFromStream(int32_t stored, const SHStream& s);
