// Row and column geometry of a worksheet's current sheet: positions to columns and rows and
// back, sizes in logical units and in characters, outline levels and bars, and which cells are
// visible. Walks go run by run over the dimension lists, so a sheet of default sizes costs one
// step. Sizes are graphic units (120 to a character of column width); columns are never
// mapped, rows follow the display context's zoom unless the worksheet is in raw-unit mode.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class SHcMVDS;
class SHDimensionList;

inline constexpr int32_t kSHOutlineLevelUnits = 170;  // bar width or height of one outline level

// SHDistanceToColumn: the column under a distance (units) from column 0's left edge, the
// distance left into it and its width; with clamp a column past 255 becomes 255.
void SHDistanceToColumn(SHcMVDS* ws, int32_t distance, uint32_t* column, int32_t* remainder, int32_t* width,
                        bool clamp);
// SHDistanceToRow: the same for rows; the remainder in units, the height unmapped.
void SHDistanceToRow(SHcMVDS* ws, int32_t distance, uint32_t* row, int32_t* remainder, int32_t* height,
                     bool clamp);
// SHColumnsWidth, SHRowsHeight: the total size of first..last in logical units of the context.
int32_t SHColumnsWidth(SHcMVDS* ws, WGLHCTX context, uint32_t first, uint32_t last);
int32_t SHRowsHeight(SHcMVDS* ws, WGLHCTX context, uint32_t first, uint32_t last);
int32_t SHColumnWidth(SHcMVDS* ws, WGLHCTX context, uint32_t column);  // logical units (mode 5)
int32_t SHRowHeight(SHcMVDS* ws, WGLHCTX context, uint32_t row);  // logical units (mode 9)
int32_t SHDefaultRowHeight(SHcMVDS* ws, WGLHCTX context);
int32_t SHColumnWidthChars(SHcMVDS* ws, uint32_t column);  // width / 120
int32_t SHDefaultColumnWidthChars(SHcMVDS* ws);
int32_t SHRowHeightChars(SHcMVDS* ws, uint32_t row);  // CEGruToChars of the height
int32_t SHDefaultRowHeightChars(SHcMVDS* ws);
// SHOutlineBarSize: {row bar width, column bar height} in logical units, one level more than
// the highest level of the own range's rows and columns.
void SHOutlineBarSize(SHcMVDS* ws, WGLHCTX context, int32_t out[2]);

// sumDimensions: the total size of first..last of a sheet (clamped to the list), the count of
// zero-size entries; with a zooming context each run is measured as the screen shows it.
int32_t SHSumDimensions(SHDimensionList* list, uint32_t sheet, uint32_t first, uint32_t last, uint32_t* zeros,
                        WGLHCTX context);
// The size of the first entry of the block with a non-zero size (0 when none has one), and
// true when every non-zero size equals it; a block of one entry gives its size.
bool SHDimUniformSize(SHDimensionList* list, uint32_t firstSheet, uint32_t firstIndex, uint32_t lastSheet,
                      uint32_t lastIndex, int32_t* size);
// The first entry's flags under mask, and true when every entry of the block has them.
bool SHDimUniformFlags(SHDimensionList* list, uint32_t firstSheet, uint32_t firstIndex, uint32_t lastSheet,
                       uint32_t lastIndex, uint32_t mask, uint32_t* value);
// The highest outline level over first..last (clamped to the list), 0 without levels.
uint32_t SHDimHighestLevel(SHDimensionList* list, uint32_t sheet, uint32_t first, uint32_t last);

// 0 on a hidden sheet; else 1 when the column and the row are not hidden (or, with
// includeHidden, their list shows hidden entries).
uint32_t SHCellVisible(SHcMVDS* ws, uint32_t column, uint32_t row, bool includeHidden);
// The column and the row moved down to the nearest visible ones, not before the own range's first.
void SHLastVisibleCell(SHcMVDS* ws, uint32_t* column, uint32_t* row);
// Outline state of column or row n of the current sheet (rows: list of rows).
uint32_t SHOutlineLevel(SHcMVDS* ws, bool rows, uint32_t n);
bool SHOutlineCollapsed(SHcMVDS* ws, bool rows, uint32_t n);
bool SHOutlineShown(SHcMVDS* ws, bool rows, uint32_t n);
