// The worksheet's view commands by id (trait 0x01181600): the cell pointer moved by a movement
// code and a count, the panes scrolled by one, and the panes' first column or row set. The
// worksheet serves them, so that undo and the script recorder see every move; what the panes
// show is the views' part, through the hook they set.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkmember.h"

#include <cstdint>

class SHcMVDS;
class TKcObject;

// SetOrigin's first argument.
enum : uint32_t { kSHOriginColumns = 0, kSHOriginRows = 1 };

// The member table of the trait's commands, as the SHEET tool's table holds it.
inline constexpr uint32_t kSHViewCommandArgs[] = {TKTypeWord(1, 2), TKTypeWord(1, 2)};
// Where the pointer stands and what the panes show is no change to the document.
inline constexpr TKCommandRecord kSHViewCommandRecord[] = {{kTKMemberNoticeNone, 2, kSHViewCommandArgs}};
inline constexpr TKCommandRow kSHViewCommandRows[] = {
    {kSHCmdMoveOrigin, {"MoveOrigin", 0, kSHViewCommandRecord, 1, kTKValLong, 0}},
    {kSHCmdMoveCellPointer, {"MoveCellPointer", 0, kSHViewCommandRecord, 1, kTKValLong, 0}},
    {kSHCmdSetOrigin, {"SetOrigin", 0, kSHViewCommandRecord, 1, 0, 0}},
};
inline constexpr auto kSHViewCommands = TKMemberTable<kSHViewCommandRows>();

// One view command as the views carry it out: for MoveCellPointer the cell the worksheet moved
// to (on another sheet of the book when sheet differs from the current one), for MoveOrigin
// the movement code and count, for SetOrigin the axis (in code) and the line (in count).
struct SHViewMove {
    uint32_t command;
    uint32_t code, count;
    uint32_t column, row, sheet;
};
// What the views lend the worksheet (their start-up sets it): the move shown in the view of
// source (view data, or null for the worksheet's active view); its answer is the command's
// result (MoveCellPointer: the steps shown, 0 when the move could not be shown; MoveOrigin:
// 1 when the panes scrolled).
using SHViewMoveHook = uint32_t (*)(SHcMVDS* ws, TKcObject* source, const SHViewMove& move);
void SHSetViewMoveHook(SHViewMoveHook hook);  // null takes it back
