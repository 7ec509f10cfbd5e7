// Services around a worksheet's cell pointer and the application's current sheet: reading
// the cell pointer as a cell triple, telling the worksheet's views where it went, the active
// range and sheet as other tools ask for them, the grid style of the current sheet and the
// last sheet of a range as stored. (The cell pointer is moved and snapped to visible cells by
// the worksheet model's SHSetCursorCell and SHSnapToVisibleCell.)
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"

#include <cstdint>

class SHcMVDS;
class TDcRange;
class TKcObject;

// A cell: column, row, sheet; 0xFFFF in all three is no cell.
struct SHCellTriple {
    uint16_t column, row, sheet;
};
// The record of kSHMsgCellPointer.
enum : uint16_t { kSHCellPointerMoved = 1, kSHCellPointerRedraw = 2 };
struct SHCellPointerMessage {
    uint16_t kind;
    uint32_t column, row, sheet;
    uint32_t redraw;  // 1 draws the cell pointer at once, 0 invalidates its area
    uint32_t scroll;  // handed to the receiving view's scrolling step
};

// SHGetCursorCell (ordinal 312): the cell pointer's first cell into out, and out; a worksheet
// without a cell pointer gives 0xFFFF three times and null.
SHCellTriple* SHGetCursorCell(SHcMVDS* ws, SHCellTriple* out);
// SHNotifyViewsCell (ordinal 1408): kSHMsgCellPointer (kind 1, the cell on the current sheet)
// to the parts of every view data of the worksheet.
void SHNotifyViewsCell(SHcMVDS* ws, uint32_t column, uint32_t row, uint32_t scroll, uint32_t redraw);
// SHGetActiveRange: the application's active view as a worksheet range (the current member of a
// multiple selection) of the worksheet's document, or null; unless any, null too while a
// pending mode of the active worksheet view runs.
TDcRange* SHGetActiveRange(SHcMVDS* ws, bool any);
// SHGetActiveSheet (ordinal 1002): the owner worksheet of the active range when it has its
// own range; without an active range, the owner of the range a range view shows when both it
// and the worksheet answer the range-view interface; else null.
SHcMVDS* SHGetActiveSheet(SHcMVDS* ws, bool any);
// SHSheetGridStyle: the grid style of the current sheet's settings record (the context's
// default for a sheet without one).
uint32_t SHSheetGridStyle(SHcMVDS* ws);
// SHRangeEndSheetEx (ordinal 1673): the last sheet of the range's extent as stored.
uint16_t SHRangeEndSheetEx(TDcRange* range);
