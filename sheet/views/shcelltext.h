// What a cell pane's text painting shares between its files: the kinds, format codes and style
// elements of cells read through the row cache (the worksheet's cell renderer's band, with the
// nearest cells with contents beside it), and one cell laid out into the pane's layout.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class SHcCellPane;

// The renderer's band for the row across the columns; unless fresh is asked, one that holds
// them already stays (the cells may have changed since it was read).
void SHCellTextLoadBand(SHcCellPane* pane, uint32_t row, uint32_t firstColumn, uint32_t lastColumn,
                        bool fresh);
// A cell's kind flags (0x10 label, 0x02 formula, 0 empty), shown format code, alignment (a
// style without one aligns as general, 4) and whether spilled text may cross it (element 74).
uint8_t SHCellTextKind(SHcCellPane* pane, uint32_t column, uint32_t row);
uint32_t SHCellTextFormat(SHcCellPane* pane, uint32_t column, uint32_t row);
uint32_t SHCellTextAlignment(SHcCellPane* pane, uint32_t column, uint32_t row);
bool SHCellTextMayBeCrossed(SHcCellPane* pane, uint32_t column, uint32_t row);
// The cell laid into the row's layout in rect less the margins; text gets the laid text's box.
// False when contents are not shown, the cell is empty or shows nothing, or the box is empty.
bool SHCellTextLayOut(SHcCellPane* pane, uint32_t column, uint32_t row, const WGLRECT& rect, WGLHCTX context,
                      WGLRECT* text);
