// The multiple selection of the worksheet views: blocks added with Ctrl (a range collection of
// the worksheet's document made the active view, held by the view's keyboard machine), the
// block a Ctrl-click takes out again, the current block reshaped, and the blocks the cell panes
// highlight besides the one the mouse or the keyboard moves.
#pragma once

#include <cstdint>

class SHcMVDS;
class SHWorksheetViewBase;
class TDcRange;
class TKcObject;
class TKcViewData;
class TKcViewSetMemberPart;

// The members of the active view when it is a selection of several ranges of the worksheet's
// document, or null.
TKcViewSetMemberPart* SHSelectionMembers(SHcMVDS* ws);
// The block of the index-th member of that selection that lies on the worksheet's current sheet
// (members on other sheets not counted); false past the last.
bool SHSelectionBlock(SHcMVDS* ws, uint32_t index, uint32_t* c1, uint32_t* r1, uint32_t* c2, uint32_t* r2);
// The selection of several ranges the next block joins: the active range alone becomes one,
// its block kept highlighted. Nothing without an active range of the worksheet's document or a
// keyboard machine.
void SHSelectionBeginAdd(SHWorksheetViewBase* view, SHcMVDS* ws);
// The views' highlight stands at the block as drawn, without painting: its cells show as they
// should already (the cell pointer's cell, or a member's block), and the highlight's next move
// starts from there instead of taking the blocks before it off the screen.
void SHSelectionMarkHighlight(SHcMVDS* ws, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);
// The block of the current sheet joins the selection as its current member (a selection of
// one range before becomes one of several).
void SHSelectionAdd(SHWorksheetViewBase* view, SHcMVDS* ws, uint32_t c1, uint32_t r1, uint32_t c2,
                    uint32_t r2);
// The member at the index becomes current: the cell pointer to its first cell, the highlight
// marked on its block.
void SHSelectionMakeCurrent(SHWorksheetViewBase* view, SHcMVDS* ws, uint32_t index);
// The current member leaves the selection, its block repainted; the last member left is the
// selection alone. A selection of one range keeps it: a sheet always has a selection.
void SHSelectionRemoveCurrent(SHWorksheetViewBase* view, SHcMVDS* ws);
// A new selection begins: a selection of several ranges gives way to its current member alone
// (the other blocks repainted).
void SHSelectionEndMultiple(SHWorksheetViewBase* view, SHcMVDS* ws);
// The current member's block becomes the block given; false when the active view is no
// selection of several ranges.
bool SHSelectionReshapeCurrent(SHcMVDS* ws, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);
// Select, AddToSelection and RemoveFromSelection by id on a range of the view data's worksheet
// (the ranges' selection hook): the range alone becomes the selection, its block joins the
// selection (the selection alone when there is none), or the member of the same block leaves
// it. The cell pointer goes to the block's first cell.
void SHSelectionById(TKcViewData* view, TDcRange* range, uint32_t command);
// A selection of several ranges that stops being the active view: the blocks it highlighted
// are repainted in the views of their worksheets.
void SHSelectionForget(TKcObject* selection);
