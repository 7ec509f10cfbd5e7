// Fitting the rows of a block to the fonts of the styles in them and to the texts that wrap
// or are turned, and the columns of a range to their widest entries; the column-text
// measurement that the column fitting uses.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class TDcRange;

inline constexpr int32_t kSHMaxRowUnits = 255;  // a fitted row is at most this many units high
inline constexpr int32_t kSHMaxColumnChars = 240;  // a fitted column is at most this wide

// Whole row units (17.4 graphic units) and the graphic units of the dimension lists.
int32_t SHRowUnitsToGru(int32_t units);  // units x 1740 / 100
int32_t SHGruToRowUnits(int32_t gru);  // (gru x 100 + 880) / 1740
// The row height in whole units that a font of p points needs: round(p x 1.2), at most 255.
int32_t SHFontRowUnits(int32_t points);

// SHFitRowHeights (ordinal 240): the rows of the block (null: the range's extent) on each of
// its sheets made as high as their styles' fonts and their wrapping or turned texts need
// (rows that keep their height keep it); force writes every band. Undoable, with the band's
// notices before and after.
void SHFitRowHeights(TDcRange* range, const uint16_t* block, uint32_t force);
// SHRangeColumnTextWidth (ordinal 1748): the width in characters that the widest display text
// of column c on sheet s needs over the range's rows (labels only with withLabels); 0 when
// nothing is shown there.
int32_t SHRangeColumnTextWidth(TDcRange* range, WGLHCTX context, uint16_t column, uint16_t sheet,
                               uint32_t withLabels);
// SHFitColumnWidths: refused with 0x8006C102 while the document is read-only; every column of
// the range on each of its sheets as wide as its widest entry (labels count with withLabels: FitWidest; without: FitWidestNumber), at most 240
// characters; a wider need asks 0x8006C113 when ask is set (No stops: false is answered);
// then the rows of the sheets are fitted again. True when it ran to the end.
bool SHFitColumnWidths(TDcRange* range, uint32_t withLabels, bool ask);
