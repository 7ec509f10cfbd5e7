// The worksheet's view commands: the cell pointer moved under the call's undo mode, the rest
// handed to the views.
#include "sheet/model/shviewcommands.h"

#include "framework/kernel/tkvalue.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shworksheet.h"

namespace {

// Decodes a command's arguments, moves the worksheet's own cell pointer where it can, and passes
// the rest to a single hook shared by all worksheets. Without a hook, moves within the current
// sheet still work, while the others answer 0 or do nothing.
SHViewMoveHook gMoveHook = nullptr;

uint32_t Argument(const TKMemberCall& call, uint32_t index)
{
    // An argument that was not given reads as 0.
    return index < call.count ? uint32_t(call.args[index].payload) : 0;
}

uint32_t MoveCellPointer(SHcMVDS* ws, const TKMemberCall& call, uint32_t code, uint32_t count)
{
    if (!ws->hasCellPointer || count == 0) return 0;
    uint32_t c = ws->cellPointer.firstColumn, r = ws->cellPointer.firstRow, s = ws->CurrentSheet();
    // SHMoveCell returns the steps it could not make: 5 asked and 2 left over means 3 made.
    const uint32_t made = count - SHMoveCell(ws, &c, &r, &s, code, count);
    if (made == 0) return 0;
    const SHViewMove move{kSHCmdMoveCellPointer, code, made, c, r, s};
    auto* source = reinterpret_cast<TKcObject*>(call.argument);
    // A move onto another sheet is that sheet's: the views turn to it.
    if (s != ws->CurrentSheet()) return gMoveHook ? gMoveHook(ws, source, move) : 0;
    const SHCellRange cell{c, r, s, c, r, s};
    // Set before the hook runs, so the views find the pointer already in its new place.
    ws->SetCellPointer(&cell, call.undoMode);
    if (gMoveHook) gMoveHook(ws, source, move);
    return made;
}

}  // namespace

void SHSetViewMoveHook(SHViewMoveHook hook) { gMoveHook = hook; }

void SHViewCommand(SHcMVDS* ws, TKMemberCall& call)
{
    const uint32_t first = Argument(call, 0), second = Argument(call, 1);
    auto* source = reinterpret_cast<TKcObject*>(call.argument);
    uint32_t answer = 0;
    switch (call.id) {
    case kSHCmdMoveCellPointer:
        answer = MoveCellPointer(ws, call, first, second);
        break;
    case kSHCmdMoveOrigin:
        if (gMoveHook && second) answer = gMoveHook(ws, source, {kSHCmdMoveOrigin, first, second, 0, 0, 0});
        break;
    case kSHCmdSetOrigin:
        if (gMoveHook) gMoveHook(ws, source, {kSHCmdSetOrigin, first, second, 0, 0, 0});
        // Returns early because this command has no result; call.value stays as it was.
        return;
    default:
        return;
    }
    if (call.value) {
        TKValueClear(call.value);
        TKValueSet(call.value, answer, kTKValLong);
    }
}
