// The active cell and the shape of a selected range: the Range trait's SetActiveCell moves the
// cell pointer to a cell inside the active view's selection, Reshape puts a new range in the
// place of a selected one. The views lend the telling of their cell pointers at their start-up.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class SHcMVDS;
class TDcRange;
struct TKValue;

// Tells the views of a worksheet that its cell pointer went to the cell (the views' own
// cell-pointer message, drawn at once).
using SHViewsCellFn = void (*)(SHcMVDS* ws, uint32_t column, uint32_t row);
void SHSetViewsCellHook(SHViewsCellFn tell);  // null takes it back
// The worksheet's cell pointer goes to the cell, its views told.
void SHMoveCellPointer(SHcMVDS* ws, uint32_t column, uint32_t row);

// SetActiveCell: the cell (a one-cell range in the argument; none given: the range's first cell)
// becomes the active cell: the selected range that holds it becomes the current one and the
// worksheet's cell pointer goes to it. 0x8006C100 (raised) without an active range view or
// when no selected range holds the cell; 0x8006C101 for an argument that holds no range or,
// with a cell given, when no selected range is exactly that cell.
void SHRangeSetActiveCell(TDcRange* range, const TKValue* args, uint32_t count);
// Reshape: the new range (in the argument) takes the place of the selected range equal to this
// one, when it is of the same document and one of its corners lies inside this range; else
// nothing.
void SHRangeReshape(TDcRange* range, const TKValue* args, uint32_t count);
