// Showing and selecting a range: bringing it into view of a worksheet view (refused for hidden
// columns, rows or sheets), whether it can be shown and whether the active view's selection
// holds it, the members of that selection that lie within or equal a range, and the selection
// frame and its corner handle under the mouse.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class TDcRange;
class TKcObject;
class TKcViewData;

// What the worksheet views lend the ranges (their start-up registers it): a view data's
// show-range operation, the range revealed in its windows by the mode (the view data's show
// flags: bit 1 the whole block, else its first cell).
using SHRangeShowFn = void (*)(TKcViewData* view, TDcRange* range, uint32_t mode);
void SHSetRangeShowHook(SHRangeShowFn show);  // null takes it back
// And its selection operation: the range becomes the selection of the view data's worksheet
// view (Select, 0x01004F00), joins it (AddToSelection, 0x01004F01) or leaves it
// (RemoveFromSelection, 0x01004F02). Without it a range is selected, joins and leaves the
// frame's selection as every view does.
using SHRangeSelectFn = void (*)(TKcViewData* view, TDcRange* range, uint32_t command);
void SHSetRangeSelectHook(SHRangeSelectFn select);  // null takes it back

// SHShowRange (ordinal 1365): reports 0x800BC18B for a range that cannot be resolved,
// 0x8006C10E when all its columns share one hidden state and its first one is hidden (on the
// owner's sheet), 0x8006C10F the same for rows, 0x8006C110 for a hidden worksheet (each report
// raises); otherwise the first view of the owner worksheet shows it. SHShowRangeIn shows it in
// the given view (none: the worksheet's).
void SHShowRange(TDcRange* range, uint32_t mode);
void SHShowRangeIn(TDcRange* range, uint32_t mode, TKcViewData* view);
void SHShowRangeDefault(TDcRange* range);  // mode 0
// The range's can-be-shown: raises 0x8006C110 for a hidden worksheet and, unless the range is
// whole columns or rows, 0x8006C10E or 0x8006C10F when its first column or row is hidden; 1.
uint32_t SHRangeCanBeShown(TDcRange* range);
// The range's is-selected: its own active flag, else whether the active view's selection
// covers it (the members of a multiple selection together, or the single range).
uint32_t SHRangeIsSelected(TDcRange* range);
// 1 when the active view's selection is a multiple selection whose members cover the range.
uint32_t SHRangeInMultipleSelection(TDcRange* range);
// The first member of the active view's selection whose sheets and columns (by columns) or
// rows lie within the range's: found in the multiple selection gives 1 and its index, the
// single range of a view without one 0 and index 0; null when none does.
TKcObject* SHFindSelectedWithin(TDcRange* range, bool byColumns, uint32_t* inCollection, int32_t* index);
// The first member whose extent equals the range's (or the single range), with its index.
TKcObject* SHFindSelectedEqual(TDcRange* range, int32_t* index);
// SHHitSelectionFrame: 1 when the point lies on the frame of the selection's rectangle (within
// 2 pixels of its edges), with onHandle 1 on the right half of the last cell's bottom edge or
// the lower half of its right edge; 0 when it does not, or when the active view shows no range
// or a multiple selection. The pane gives both rectangles in its pixels.
uint32_t SHHitSelectionFrame(const WGLRECT* selection, const WGLRECT* lastCell, int32_t x, int32_t y,
                             uint32_t* onHandle);
