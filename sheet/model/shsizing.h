// Sizing and hiding of a worksheet's columns and rows: widths in characters, heights in
// character units, hidden and shown again, back to the sheet's default, the sheet's default
// sizes, one entry's size copied. Every change spans the current sheet or its whole group,
// goes between two band notices of the list and is undoable; hiding that would leave a sheet
// without a visible column (row) is refused before anything changes.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class SHcMVDS;
class SHDimensionList;

struct SHSizeNotice {
    uint32_t first, last, phase, value;
};

// The sheets a change spans: the current one, or the group that holds it.
void SHSheetSpan(SHcMVDS* ws, uint32_t* first, uint32_t* last);

void SHHideColumns(SHcMVDS* ws, uint32_t first, uint32_t last);  // raises 0x8006C114
void SHUnhideColumns(SHcMVDS* ws, uint32_t first, uint32_t last);
void SHSetColumnWidth(SHcMVDS* ws, uint32_t first, uint32_t last, int32_t chars);  // 0 hides
void SHResetColumnWidth(SHcMVDS* ws, uint32_t first, uint32_t last);
void SHSetDefaultColumnWidth(SHcMVDS* ws, int32_t chars);
void SHHideRows(SHcMVDS* ws, uint32_t first, uint32_t last);  // raises 0x8006C115
void SHUnhideRows(SHcMVDS* ws, uint32_t first, uint32_t last);
void SHSetRowHeight(SHcMVDS* ws, uint32_t first, uint32_t last, int32_t chars);  // 0 hides
void SHResetRowHeight(SHcMVDS* ws, uint32_t first, uint32_t last);
void SHSetDefaultRowHeight(SHcMVDS* ws, int32_t chars);
// The target entry takes the source entry's size (or the default when the source has it).
void SHCopyDimEntry(SHcMVDS* ws, SHDimensionList* source, SHDimensionList* target, uint32_t targetSheet,
                    uint32_t targetIndex, uint32_t sourceSheet, uint32_t sourceIndex, bool notify);

// The size-change notification of a band notice of the column (rows false) or row list on the
// current sheet: phase 0 keeps the total of the indexes, phase 1 tells the views when it
// changed (always with refresh, and always for inserts and deletes).
void SHSizeChanged(SHcMVDS* ws, bool rows, uint32_t operation, uint32_t first, uint32_t last, uint32_t phase,
                   uint32_t value, uint32_t refresh);
