// The pointing machine: the state machine an entry controller feeds with the key and mouse
// events of its field while the user points at cells. One group of four states (0 start and
// error, 1 pointing at a cell, 2 extending, 3 anchored); its classifiers turn events into the
// classes below and its actions mark, collapse, cancel or cycle the pointed range and leave
// their decisions in the result word for the controller to carry out.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkstatemachine.h"

#include <cstdint>

class SHcEntryController;
class TDcRange;

// Event classes.
enum : int32_t {
    kSHPointMove = 0,
    kSHPointShiftMove = 1,
    kSHPointCtrlMove = 2,
    kSHPointDot = 3,
    kSHPointColon = 4,
    kSHPointFinishKey = 5,
    kSHPointOtherChar = 6,
    kSHPointEscape = 7,
    kSHPointBackspace = 8,
    kSHPointSecondBackspace = 9,
    kSHPointPressed = 10,
    kSHPointShiftPress = 11,
    kSHPointCtrlPress = 12,
    kSHPointDrag = 13,
    kSHPointReleased = 14,
    kSHPointDoubleClicked = 15,
    kSHPointF4 = 16,
    kSHPointF6 = 17,
    kSHPointF3 = 18,
    kSHPointTab = 19,
};
// States of group 0.
enum : uint16_t { kSHPointAtCell = 1, kSHPointExtending = 2, kSHPointAnchored = 3 };
// Bits of the result word.
enum : uintptr_t {
    kSHPointSelect = 0x2,  // the pointed range becomes the selection
    kSHPointConfirm = 0x4,  // pointing finishes with confirmation
    kSHPointNoConfirm = 0x8,  // pointing finishes without it
    kSHPointEnter = 0x10,  // with kSHPointConfirm: the entry is committed with Enter
};

class SHcPointMachine final : public TKcStateMachine {
public:
    explicit SHcPointMachine(SHcEntryController* controller);
    ~SHcPointMachine() override;  // lets the pointed range go

    // The range an action built for the selection, or null; counted: the machine takes over
    // the caller's use of it (else the range is borrowed from its owner).
    void SetPointedRange(TDcRange* range, bool counted);
    // Hands the pointed range over, with the machine's use when counted is set; the machine
    // forgets it.
    TDcRange* TakePointedRange(bool* counted);

    SHcEntryController* controller;
    uint32_t previousBackspace = 0;
    uint32_t extendCommit = 0;
    uint32_t option = 0;
    uint32_t doubleClick = 0;
    TDcRange* pointedRange = nullptr;
    bool pointedCounted = false;
};

// SHPointMachineStop: unless flag bit 0, the previous-Backspace, extend-commit, option and
// double-click words are cleared; then the framework's stop (0, or -2 for a stopped machine).
int32_t SHPointMachineStop(SHcPointMachine* machine, uint32_t flag);
