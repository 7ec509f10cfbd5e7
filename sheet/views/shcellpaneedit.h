// In-cell editing in the cell pane: the SHEET tool's in-cell editor opened over the pane's
// cell pointer cell (whose own text is hidden meanwhile), ended, and the room it may take as
// its text grows.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class SHcCellPane;
class TKEventRecord;

// SHCellPaneBeginEdit: the editor laid over the pane's cell pointer cell, 1 unit inside it, in
// the cell's style left-aligned, at least two lines high; the starting event (or none) is
// dispatched to its field. 0, or kTKErrNotSupported after the cell-protected error was
// reported, with nothing changed.
uint32_t SHCellPaneBeginEdit(SHcCellPane* pane, TKEventRecord* event, uint32_t mode);
// SHCellPaneEndEdit: the editor hidden and emptied, the cell shown as it was; nothing while no
// edit is open.
void SHCellPaneEndEdit(SHcCellPane* pane);
// SHCellPaneEditExtent: the editor's outer size for a text width: wider (by the alignment's
// direction: -1 rightwards, 1 leftwards or both ways) up to the edge of the column the text
// reaches, then, past the pane's edge, the pane's room and more lines. 1 when the size
// changed (or the cell is not shown, the size as it is), 0 when the edge stays in its column.
uint32_t SHCellPaneEditExtent(SHcCellPane* pane, int32_t* width, int32_t* height, intptr_t alignment,
                              int32_t* direction, bool keepSize, bool singleLine);
// The open edit's editor moved with its cell when the pane's origin changed: shown while the
// cell is shown whole, hidden otherwise.
void SHCellPaneFollowEdit(SHcCellPane* pane);
// The tool's editor of a pane that goes away: its edit ended, the editor deleted.
void SHCellPaneDropEditor(SHcCellPane* pane);
