// The cell-entry edit fields: the edit controls in which a cell entry is typed. The cell edit
// base embeds the entry controller and the range that pointing will replace; the entry field
// adds the entry mode machine, completion as you type, formula-aware words, the function keys
// and the hand-over of a finished entry to the worksheet view's commit; the console field is
// the edit console's contents box and editor, the in-cell field the in-cell editor's.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/windows/tkweditconsole.h"
#include "framework/windows/tkwevent.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shsheetviewcommit.h"

#include <cstdint>

struct CEDocument;
class SHFillItem;
class SHTableView;
class SHViewDataBase;
class SHcMVDS;
class TDcEditConsole;
class TDcEntryMachine;
class TDcRange;

inline constexpr uint32_t kSHEntryTextLimit = 512;
inline constexpr uint32_t kSHEntryRefBytes = 516;  // completion and reference texts
inline constexpr uint32_t kSHAppEntryFlag = 0x20000000;  // the application's state: an entry runs
// Dialogs an entry opens.
enum : uint32_t {
    kSHDialogRangeNames = 6657,
    kSHDialogMacroKeywords = 11009,
    kSHDialogFunctions = 11010,
    kSHDialogGoTo = 12674,
    kSHPopupNames = 13120,  // the console's names button
    kSHPopupFunctions = 13121,  // the console's functions button
};
// Windows of the edit console that take the focus from a field without ending its entry.
enum : uint16_t {
    kSHConsoleFirstChild = 501,
    kSHConsoleNamesButton = 502,
    kSHConsoleFunctionsButton = 503,
    kSHConsoleCancel = 504,
    kSHConsoleConfirm = 505,
    kSHConsoleLastChild = 507,
    kSHPseudoWindowA = 0xFFFD,
    kSHPseudoWindowB = 0xFFFE,
};
// The entry modes shown on the frames.
enum : uint8_t { kSHEntryModeNone = 0, kSHEntryModeLabel = 2, kSHEntryModeValue = 4, kSHEntryModeEdit = 6 };
// The event flag of the key that started the entry, set by the worksheet view that forwards it.
inline constexpr uint16_t kSHEventFirstKey = 0x10;
// The key codes of the function-key command: the virtual key plus 0x1800.
inline constexpr uint32_t kSHFunctionKeyBase = 0x1800;
inline constexpr uint32_t kSHEntryHandled = uint32_t(-1);

// The base of the family: a sheet edit window (an edit control that hands its events to an
// entry machine first) with an entry controller and the pointed range.
class TDcEditBase : public TKcSheetEditWindow {
public:
    // The entry controller of a field: its questions go to the field.
    class Controller final : public SHcEntryController {
    public:
        explicit Controller(TDcEditBase* field);
        uint32_t PointingKeyTest(TKEventRecord* event) override { return field->PointingKey(event); }
        uint32_t MayBegin() override { return field->CanPointingStart() ? 1 : 0; }
        void BeginPointing(uint32_t startState, uint32_t flags, uint32_t mode, TKcObject* target,
                           uintptr_t activation) override;
        void EndPointing(uint32_t confirm, uint32_t flag) override
        {
            field->ReturnFromPointing(confirm, flag);
        }
        void FinishPointing() override { field->CaretToEnd(); }
        uint32_t SelectionChanged(uint32_t code) override;
        // What the pointing machine passes on (the moves) goes to the worksheet view, which
        // moves the cell pointer; without one the field goes on with its own handling.
        uint32_t DefaultEvent(TKEventRecord* event) override;
        // The controller's own operations, for the field's answers.
        void OwnBeginPointing(uint32_t startState, uint32_t flags, uint32_t mode, TKcObject* target,
                              uintptr_t activation)
        {
            SHcEntryController::BeginPointing(startState, flags, mode, target, activation);
        }
        void OwnEndPointing(uint32_t confirm, uint32_t flag)
        {
            SHcEntryController::EndPointing(confirm, flag);
        }

        TDcEditBase* field;
    };

    TDcEditBase(uint32_t style, uint32_t editStyle, TKcWindow* parent, TKcWindow* owner, uint16_t id,
                int32_t x, int32_t y, int32_t width, int32_t height, uint16_t mode);
    ~TDcEditBase() override;  // the pointed range let go

    void* CastTo(TKClassId id) override;  // the controller's ids, then the edit's

    // What the field answers its entry controller.
    virtual uint32_t PointingKey(TKEventRecord* event) = 0;  // 1: the key points or ends the entry
    virtual bool CanPointingStart() = 0;
    virtual void StartPointing(uint32_t startState, uint32_t flags, uint32_t mode, TKcObject* target,
                               uintptr_t activation) = 0;
    virtual void ReturnFromPointing(uint32_t confirm, uint32_t flag) = 0;
    virtual uint32_t InsertPointedReference() = 0;
    virtual void CaretToEnd();  // the selection collapsed at its end
    virtual TKcWindow* PointingView() = 0;  // the window that moves the cell pointer

    // The range pointing replaces; the base takes over the caller's use (null: none).
    void SetPointedRange(TDcRange* range);

    Controller controller{this};
    uint32_t pointingAllowance = 0;  // bit 0: pointing may start in an empty field
    TDcRange* pointedRange = nullptr;
};

// The entry field: an edit base with the entry mode machine; the console and in-cell fields
// supply its target, commit, start, end and line test.
class TDcEntryField : public TDcEditBase, public TKcListenIface {
public:
    // The edit, its text limit, the machine started in ready with the views' focus hook and the
    // application's entry-cancel notice.
    TDcEntryField(uint32_t style, uint32_t editStyle, TKcWindow* parent, TKcWindow* owner, uint16_t id,
                  int32_t x, int32_t y, int32_t width, int32_t height, uint16_t mode);
    ~TDcEntryField() override;  // pointing cancelled, the entry ended without a restart

    TKcObject* GetNamedObject() override { return this; }
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    uint32_t OnKeyDown(TKEventRecord* event) override { return Dispatch(event); }
    uint32_t OnKeyUp(TKEventRecord* event) override { return Dispatch(event); }
    uint32_t OnKey(TKEventRecord* event) override { return Dispatch(event); }
    uint32_t OnPaint(TKEventRecord* event) override { return Dispatch(event); }
    uint32_t GetEventRect(TKEventRecord* event) override { return Dispatch(event); }
    uint32_t OnMouseDown(TKEventRecord* event) override;
    uint32_t OnDoubleClick(TKEventRecord* event) override;
    uint32_t OnMouseUp(TKEventRecord* event) override;
    uint32_t OnFocus(TKEventRecord* event) override;
    uint32_t OnNotice(TKEventRecord* event) override;  // the cancel and confirm buttons

    // The entry's road.
    virtual uint32_t Dispatch(TKEventRecord* event);
    uint32_t TypeForwarded(const TKEventRecord* event);
    // 1 when the entry was handed over (or nothing was to commit), else 0; focus is the window
    // that takes the focus.
    virtual uint32_t Commit(TKcWindow* focus) = 0;
    virtual void CaretToError();
    virtual uint32_t FunctionKeyCommand(uint32_t code);
    virtual CEDocument* ReferenceDocument();
    virtual SHTableView* Target() = 0;
    virtual SHTableView* LastTarget() = 0;
    TKcWindow* TargetWindow();
    TKcWindow* PointingView() override { return TargetWindow(); }
    // The sheet edit window's questions: the target as the view it edits for, the last target
    // as the window the focus goes back to, the end of editing.
    TKSheetEditView* EditView() override;
    TKcWindow* FocusWindow() override;
    void EndOfEdit() override { EndEditing(); }
    virtual void Prepare() = 0;
    virtual void StartEditing(bool emptyFirst) = 0;
    virtual void EndEditing();  // the editing finished; the variants end it where they show it
    virtual uint32_t OvertypeLimit();
    virtual void SelectArgument(int32_t offset);
    virtual void SelectWord();
    virtual void WordRight(bool extend);
    virtual void WordLeft(bool extend);
    virtual bool LineTest(bool up) = 0;

    // Answers to the controller.
    uint32_t PointingKey(TKEventRecord* event) override;
    bool CanPointingStart() override;
    void StartPointing(uint32_t startState, uint32_t flags, uint32_t mode, TKcObject* target,
                       uintptr_t activation) override;
    void ReturnFromPointing(uint32_t confirm, uint32_t flag) override;
    uint32_t InsertPointedReference() override;

    // The entry: the mode on the field and every frame (0 off), the end of an entry (entry
    // flag cleared, mode off, notice 0x13C0482), F9, the previous word deleted.
    void SetMode(uint8_t newMode);
    void EndEntry();
    void Compute();
    void DeletePreviousWord();
    // Completion: set up from the cell pointer's neighbours; a typed character completed
    // (true: the text now holds the completion); dropped.
    void SetUpCompletion();
    bool CompleteTyped(const char* typed);
    void DropCompletion();
    void MoveCompletionAnchor();

    // The field's text (at most 512 bytes) into the shared buffer; its length.
    int32_t ReadText();
    static char* TextBuffer();
    void GetSelection(int32_t* start, int32_t* end);
    void ReplaceSelection(const char* text);
    SHcMVDS* TargetWorksheet();
    SHViewDataBase* TargetViewData();

    TDcEntryMachine* modeMachine = nullptr;  // also the sheet edit window's machine
    TKEventRecord* handedBack = nullptr;  // the event the entry controller handles, when it gives it back
    uint32_t nestedAnswer = 0;  // the field's answer to it
    uint8_t mode = kSHEntryModeNone;
    uint32_t overtype = 0;  // follows the Insert key; the control itself always inserts
    uint32_t busy = 0;
    SHCellTriple anchorCell{0xFFFF, 0xFFFF, 0xFFFF};  // where the last entry was committed
    CEDocument* anchorDocument = nullptr;
    SHFillItem* completion = nullptr;
    uint32_t typedCount = 0;
    SHCellTriple editCell{0xFFFF, 0xFFFF, 0xFFFF};  // where pointing returns and the entry is stored
    uint16_t scrollColumn = 0, scrollRow = 0;
};

// The edit console's contents box (and, with edit style 0x40, its contents editor).
class TDcConsoleField final : public TDcEntryField {
public:
    // editStyle: kTKEditPopup for the contents editor, 0 for the contents box.
    TDcConsoleField(TDcEditConsole* console, uint32_t style, uint32_t editStyle, TKcWindow* parent,
                    TKcWindow* owner, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                    uint16_t mode);

    uint32_t OnMouseDown(TKEventRecord* event) override;
    uint32_t OnDoubleClick(TKEventRecord* event) override;
    uint32_t Commit(TKcWindow* focus) override;
    SHTableView* Target() override;
    SHTableView* LastTarget() override;
    void Prepare() override;
    void StartEditing(bool emptyFirst) override;
    void EndEditing() override;
    bool LineTest(bool up) override;
    // Whether editing may start: a worksheet selection, a target without tracking, no key hook,
    // the cell pointer's cell not protected (0x8006C103 reported).
    bool MayEdit();
    // Editing in the console: the contents editor placed over the contents box with its text,
    // the cancel and confirm buttons shown, and the click handed on to the editor; the end
    // takes them away again.
    void BeginConsoleEditing(TKEventRecord* event);
    void EndConsoleEditing();
    TDcConsoleField* Editor();

    TDcEditConsole* console;
    bool placed = false;  // the contents editor is over the contents box
    SHTableView* targetView = nullptr;
    SHTableView* lastTarget = nullptr;
};

// The field of the in-cell editor window; its target is the worksheet view that owns the pane.
class TDcCellEditField final : public TDcEntryField {
public:
    // The in-cell editor's field kind and style bits are added to the given ones.
    TDcCellEditField(SHTableView* view, uint32_t style, uint32_t editStyle, TKcWindow* parent,
                     TKcWindow* owner, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                     uint16_t mode);

    // A right press shows the in-cell editor's menu; any other press places the caret.
    uint32_t OnMouseDown(TKEventRecord* event) override;
    uint32_t Commit(TKcWindow* focus) override;
    // The view given, else the worksheet view of the pane its in-cell editor edits in.
    SHTableView* Target() override;
    SHTableView* LastTarget() override { return Target(); }
    void Prepare() override;  // the cell's contents
    // In the in-cell editor: its start of editing (fitted to the text, the focus); the end
    // hands the edit back to the cell pane.
    void StartEditing(bool emptyFirst) override;
    void EndEditing() override;
    bool LineTest(bool up) override;
    // The cell of the entry: the field's own, else the editor's cell.
    void TakeEditCell();

    SHTableView* view;
};

// 1 when the window taking the focus from the field keeps its entry from being committed: the
// edit console's children, the in-cell editor, the framework's pseudo-windows (the console's
// cancel and confirm buttons also make the field busy).
uint32_t SHEntryFocusStaysNear(TDcEntryField* field, TKcWindow* focus);
// The word boundaries of formula text.
bool SHEntryWordBoundary(char c);
