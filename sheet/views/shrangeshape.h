// The shape of a selection as one word: whole columns, rows or the sheet, cells, several
// sheets or ranges, and whether a cell lies in it; the heading panes' context menu and the
// worksheet's command states read it.
#pragma once

#include <cstdint>

class SHcMVDS;
class TKcObject;

// Bits of the shape word.
enum : uint32_t {
    kSHShapeHasCell = 0x00000002,  // a range contains the given cell
    kSHShapeColumns = 0x00010000,  // whole columns
    kSHShapeColumnsSpan = 0x00020000,  // whole columns, more than one
    kSHShapeRows = 0x00040000,
    kSHShapeRowsSpan = 0x00080000,
    kSHShapeSheets = 0x00400000,  // over several sheets
    // A multiple selection counts as several ranges, as one over several sheets does: the bit
    // below it is a drawn object's, which the menu states and context menus read.
    kSHShapeMultiple = kSHShapeSheets,
    kSHShapeColumnCells = 0x01000000,  // cells over several rows of one column
    kSHShapeRowCells = 0x02000000,  // cells over several columns of one row
    kSHShapeNone = 0x10000000,  // no selection of the worksheet's document
    kSHShapeOneCell = 0x20000000,
    kSHShapeBlock = 0x40000000,
    kSHShapeSheet = 0x80000000,  // the whole sheet
};

// SHRangeShapeFlags: the shape word of the selection (range, or null for the application's
// active view) for the cell of the worksheet's current sheet; each range of a multiple
// selection adds its shape. The detail flag's further bits are not served: it is ignored.
uint32_t SHRangeShapeFlags(SHcMVDS* ws, uint32_t column, uint32_t row, uint32_t detail, TKcObject* selection);
