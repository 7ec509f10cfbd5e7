// The Range trait's in-cell editing methods: while a cell of the range's worksheet is being
// edited in place, select all the editor's text, or cut, copy, paste or clear its selection.
// The views lend the editor of a worksheet at their start-up.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class SHcMVDS;
class TDcRange;
class TKcEdit;

// The field of the worksheet's in-cell editor while an edit is open in one of its panes, or null.
using SHCellEditorFn = TKcEdit* (*)(SHcMVDS* ws);
void SHSetCellEditorHook(SHCellEditorFn editor);  // null takes it back
// SHActiveCellEditor: the owner worksheet's in-cell editor while the application edits a cell
// in place (its entry state 0x20000000), else null.
TKcEdit* SHActiveCellEditor(TDcRange* range);
// One of the five methods on the active in-cell editor; nothing without one.
void SHRangeCellEditMethod(TDcRange* range, uint32_t id);
