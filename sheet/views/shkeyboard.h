// The worksheet keyboard machine: the state machine every key and notice event of a worksheet
// view is fed to. Group 0 turns keys into the classes below and runs one command per class;
// group 1 keeps a cell-pointer move going while its key auto-repeats. The tables are constant
// data; the classifiers are here, the commands are the view's cell-pointer and selection
// commands.
#pragma once

#include "framework/kernel/tkstatemachine.h"

#include <cstdint>

class SHWorksheetViewBase;
class TDcRange;
class TKcSafeObj;
class TKEventRecord;

// Event classes.
enum : int32_t {
    kSHKeyLeft = 0,
    kSHKeyRight = 1,
    kSHKeyUp = 2,
    kSHKeyDown = 3,
    kSHKeyHome = 4,
    kSHKeyFileHome = 5,
    kSHKeyPrevSheet = 6,
    kSHKeyNextSheet = 7,
    kSHKeyScreenLeft = 8,
    kSHKeyScreenRight = 9,
    kSHKeyScreenUp = 10,
    kSHKeyScreenDown = 11,
    kSHKeyStartEdit = 12,
    kSHKeyClassicMenu = 13,
    kSHKeyMacro = 14,
    kSHKeyClear = 15,
    kSHKeyEnd = 16,
    kSHKeyFileEnd = 25,
    kSHKeyWholeColumns = 26,
    kSHKeyWholeRows = 27,
    kSHKeyWholeSheet = 28,
    kSHKeyRepeatEnd = 29,
    kSHKeyDot = 30,
    kSHKeyColon = 31,
    kSHKeyTrackLeft = 32,
    kSHKeyTrackRight = 33,
    kSHKeyTrackUp = 34,
    kSHKeyTrackDown = 35,
    kSHKeyPrevRange = 36,
    kSHKeyNextRange = 37,
    kSHKeyScrollBarA = 38,
    kSHKeyScrollBarB = 39,
    kSHKeyPoint = 40,
    kSHKeyBeginTracking = 41,
    kSHKeyEndTracking = 42,
    kSHKeyTrackFirst = 43,
    kSHKeyTrackLast = 44,
    kSHKeyTrackPrevSheet = 45,
    kSHKeyTrackNextSheet = 46,
    kSHKeyEditBuffer = 47,
    kSHKeyControl28 = 48,
    kSHKeyClearAll = 49,
    kSHKeyNoMatch = 252,  // a modifier no transition takes
};
// States of group 0 (group 1: the repeat state 1).
enum : uint16_t {
    kSHKeyStateReady = 1,
    kSHKeyStateEdit = 2,
    kSHKeyStateMenu = 3,
    kSHKeyStateMacro = 4,
    kSHKeyStateEditAfterTracking = 5,
    kSHKeyStateTracking = 6,
    kSHKeyRepeat = 0x0101,
};
inline constexpr uint32_t kSHTabScreens = 257;  // TabReturnKeyMovement: Tab by screens, Enter stays
inline constexpr uint32_t kSHNoticeScrollBar = 32;
inline constexpr uint16_t kSHKeyTrackingCode = 41;  // the synthetic key that begins tracking
// A command's answer that is no error: the move was made at once and the machine stays ready.
inline constexpr uint32_t kSHKeyStayReady = 1;

// The repeat record of a move held down.
struct SHKeyRepeat {
    TDcRange* target = nullptr;  // the range the move works on
    uint16_t word = 0;
    uint32_t count = 0;
    uint32_t fromRepeat = 0;
    uint32_t steps = 0;  // the steps the held key made so far
    uint32_t toEnd = 0;  // the held arrow moves to the end of its block
    uint32_t command = 0;  // the move command the held key chose at its first step
    uint32_t code = 0;  // its movement code
    uint32_t startColumn = 0, startRow = 0;  // the cell pointer (or the panes' origin) at that step
    SHWorksheetViewBase* hiddenIn = nullptr;  // the view whose cell pointer the scrolling hid
};

// Where a keyboard tracking began: the tracked object and, when it began without a start
// cell, the view data's first visible cell and the cell pointer.
struct SHKeyTrackStart {
    TKcSafeObj* object = nullptr;
    uint32_t kept = 0;  // the position and the cell pointer below were kept
    uint32_t frameMode = 0;  // the frames were put in the tracking mode
    uint32_t firstColumn = 0, firstRow = 0;
    uint32_t column = 0, row = 0;
    uint16_t sheet = 0;
};

class SHcKeyboardMachine final : public TKcStateMachine {
public:
    // The machine of the view over its constant tables (two groups), its last key a character,
    // its group changes told to SHViewFocusCallback.
    explicit SHcKeyboardMachine(SHWorksheetViewBase* view);
    // Lets the range it made go; deleted in group 1, tells the return to group 0.
    ~SHcKeyboardMachine() override;
    // The range made for Tab and Enter (or a selection of several ranges) becomes the active
    // view and the repeat target; the machine holds a use of it until the next one or its reset.
    void SetMadeRange(TKcSafeObj* range);

    SHWorksheetViewBase* view;
    uint32_t lastKeyWasChar = 1;
    int32_t pendingClass = -4;
    uint16_t keyCode = 0;
    uint16_t keyModifiers = 0;
    uint32_t macroLetter = 0;  // the letter of a Ctrl+letter key
    uint32_t endPending = 0;  // End was pressed: the next arrow goes to the end of its block
    SHKeyRepeat repeat;
    TKcSafeObj* made = nullptr;
    SHKeyTrackStart trackStart;
};

// The classifiers (each answers a class).
int32_t SHClassifyKeyEvent(SHcKeyboardMachine* machine, TKEventRecord* event);
int32_t SHClassifyVirtualKey(TKEventRecord* event, SHcKeyboardMachine* machine);
int32_t SHClassifyTabEnter(uint16_t key, uint16_t modifiers, SHcKeyboardMachine* machine);
int32_t SHClassifyCharacter(TKEventRecord* event, uint32_t* letter, SHcKeyboardMachine* machine);
int32_t SHClassifyScrollNotice(TKEventRecord* event);
int32_t SHClassifyRepeat(SHcKeyboardMachine* machine, TKEventRecord* event);
// SHMachineReset: no pending class, the repeat data cleared; 1.
uint16_t SHMachineReset(SHcKeyboardMachine* machine);
// The commands the machine's transitions run.
enum class SHKeyCommand : uint8_t {
    QueueMove,  // SHQueueCellPointerMove
    RepeatMove,  // SHRepeatCellPointerMove
    FinishMove,  // SHFinishCellPointerMove
    TrackingMove,  // SHTrackingMove
    ClearSelection,  // SHClearSelection
    ScrollBar,  // SHScrollBarAction
    WholeBands,  // SHSelectWholeBands
    AnchorDot,  // SHAnchorDot
    AnchorColon,  // SHAnchorColon
    StartCellEdit,  // SHStartCellEdit
    ClassicMenu,  // SHClassicMenu
    RunKeyMacro,  // SHRunKeyMacro
    AsianChar,  // SHAsianCharCommand
    EditBuffer,  // SHEditEntryBuffer
    PointRange,  // SHPointRange
    EndTracking,  // SHEndTracking
};
// The view's cell-pointer, selection, editing, menu and macro commands for a class (shmoves):
// 0, kSHKeyStayReady, or the error that refused the command (the view beeps).
uint32_t SHKeyboardCommand(SHcKeyboardMachine* machine, SHKeyCommand command, int32_t eventClass,
                           TKEventRecord* event);
