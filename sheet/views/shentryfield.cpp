// The cell edit base and the entry field: construction with the entry machine, the events
// and their dispatch, the entry's mode and end, the cancel and confirm buttons, the
// application's cancel notice and the shared text buffers.
#include "sheet/views/shentryfield.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwpointing.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32message.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shentrymode.h"
#include "sheet/views/shtableview.h"
#include "sheet/views/shtool.h"
#include "sheet/views/shviewdata.h"

#include <cstring>

namespace {

char gText[kSHEntryTextBytes];  // the text of a field as last read

bool IsInput(uint32_t kind)
{
    return kind == kTKEventKeyDown || kind == kTKEventKeyUp || kind == kTKEventChar ||
           kind == kTKEventMouseDown || kind == kTKEventMouseUp || kind == kTKEventDoubleClick;
}

// The middle and the right button leave the field alone.
bool OtherButton(const TKEventRecord* event)
{
    return event->mouse.buttons & (kTKButtonMiddle | kTKButtonRight);
}

}  // namespace

TDcEditBase::Controller::Controller(TDcEditBase* owner) : SHcEntryController(owner), field(owner) {}

void TDcEditBase::Controller::BeginPointing(uint32_t startState, uint32_t flags, uint32_t mode,
                                            TKcObject* target, uintptr_t activation)
{
    field->StartPointing(startState, flags, mode, target, activation);
}

// Passed on while pointing, the event carries the pointing mark, so that the view takes "."
// and ":" as anchors and leaves Enter and F2 alone, as for the key that began pointing.
uint32_t TDcEditBase::Controller::DefaultEvent(TKEventRecord* event)
{
    TKcWindow* view = field->PointingView();
    if (!view) return 0;
    if (active && running) event->eventFlags |= kSHEventPointing;
    return TKWindowDispatchEvent(view, event);
}

uint32_t TDcEditBase::Controller::SelectionChanged(uint32_t code)
{
    if (code != kTKEventActivated && code != kTKEventActivated + 1) return 0;
    return active ? field->InsertPointedReference() : 0;
}

TDcEditBase::TDcEditBase(uint32_t style, uint32_t editStyle, TKcWindow* parent, TKcWindow* owner, uint16_t id,
                         int32_t x, int32_t y, int32_t width, int32_t height, uint16_t mode)
    : TKcSheetEditWindow(style, editStyle, parent, owner, nullptr, id, x, y, width, height, mode)
{
}

TDcEditBase::~TDcEditBase() { SetPointedRange(nullptr); }

void* TDcEditBase::CastTo(TKClassId id)
{
    if (void* part = controller.CastTo(id)) return part;
    return TKcSheetEditWindow::CastTo(id);
}

void TDcEditBase::CaretToEnd()
{
    DWORD start = 0, end = 0;
    SendMessageA(nativeWindow, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    TKEditSelect(this, int32_t(end), int32_t(end), 1);
}

void TDcEditBase::SetPointedRange(TDcRange* range)
{
    if (pointedRange) pointedRange->Release(0);
    pointedRange = range;
}

TDcEntryField::TDcEntryField(uint32_t style, uint32_t editStyle, TKcWindow* parent, TKcWindow* owner,
                             uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t mode)
    : TDcEditBase(style, editStyle, parent, owner, id, x, y, width, height, mode)
{
    if (nativeWindow) SendMessageA(nativeWindow, EM_LIMITTEXT, kSHEntryTextLimit, 0);
    modeMachine = new (kTKAllocUnmanaged, kTKGeneralPool) TDcEntryMachine(this);
    machine = modeMachine;
    TKStateMachineStart(modeMachine, kSHEntryReady, 0, 0);
    TKAppListen(this, kTKNoticeUserBreak);
}

TDcEntryField::~TDcEntryField()
{
    if (controller.active) controller.OwnEndPointing(0, 0);
    EndEntry();
    SheetToolBase* tool = modeMachine->tool;
    if (tool && tool->editTarget == this) tool->editTarget = nullptr;
    machine = nullptr;
    delete modeMachine;
    TKAppUnlisten(this, kTKNoticeUserBreak);
    DropCompletion();
}

TKcWindow* TDcEntryField::TargetWindow() { return Target(); }

TKSheetEditView* TDcEntryField::EditView() { return dynamic_cast<TKSheetEditView*>(Target()); }

TKcWindow* TDcEntryField::FocusWindow() { return LastTarget(); }

char* TDcEntryField::TextBuffer() { return gText; }

int32_t TDcEntryField::ReadText() { return TKEditGetText(this, gText, kSHEntryTextBytes); }

void TDcEntryField::GetSelection(int32_t* start, int32_t* end)
{
    DWORD s = 0, e = 0;
    SendMessageA(nativeWindow, EM_GETSEL, WPARAM(&s), LPARAM(&e));
    *start = int32_t(s);
    *end = int32_t(e);
}

void TDcEntryField::ReplaceSelection(const char* text)
{
    SendMessageA(nativeWindow, EM_REPLACESEL, TRUE, LPARAM(text));
}

SHViewDataBase* TDcEntryField::TargetViewData()
{
    SHTableView* view = Target();
    TKcViewData* data = view && view->viewPart ? view->viewPart->owner : nullptr;
    return TKCastTo<SHcViewData>(data, kSHcViewDataId);
}

SHcMVDS* TDcEntryField::TargetWorksheet()
{
    SHViewDataBase* data = TargetViewData();
    return data ? data->Worksheet() : nullptr;
}

CEDocument* TDcEntryField::ReferenceDocument()
{
    SHcMVDS* ws = TargetWorksheet();
    return ws ? ws->doc : nullptr;
}

// While pointing, the entry controller sees the input first; an event it gives back to the
// field meanwhile is handled here, and its answer is the one the outer event gives.
uint32_t TDcEntryField::Dispatch(TKEventRecord* event)
{
    if (event != handedBack && IsInput(event->kind) && controller.active && controller.running) {
        TKEventRecord* outer = handedBack;
        handedBack = event;
        nestedAnswer = kSHEntryHandled;
        const uint32_t took = controller.Event(event);
        const uint32_t inner = nestedAnswer;
        handedBack = outer;
        if (took) return inner == kSHEntryHandled ? 1 : inner;
    }
    uint32_t answer = 0;
    TKCaught caught = TKCatch([&] { answer = SHEditWindowEvent(this, event); });
    if (caught.raised) {
        // The machine reset and ended the entry itself; the editing ends with it.
        EndEditing();
        if (TKcWindow* view = FocusWindow()) TKSetFocus(view, 0);
        answer = 1;
    }
    if (!answer) answer = TypeForwarded(event);
    if (event == handedBack) nestedAnswer = answer;
    return answer;
}

// A character that reached the field from another window (the view that had the focus while
// pointing, or the controller that ended pointing with it) is typed as the control would.
uint32_t TDcEntryField::TypeForwarded(const TKEventRecord* event)
{
    const char c = SHEntryEventChar(event);
    if (uint8_t(c) < 0x20 || c == 0x7F || (event->modifiers & (kTKModCtrl | kTKModAlt))) return 0;
    if (event->message && event->message->hwnd == nativeWindow) return 0;
    const char text[2] = {c, 0};
    ReplaceSelection(text);
    return 1;
}

uint32_t TDcEntryField::OnMouseDown(TKEventRecord* event) { return OtherButton(event) ? 1 : Dispatch(event); }

uint32_t TDcEntryField::OnDoubleClick(TKEventRecord* event)
{
    return OtherButton(event) ? 1 : Dispatch(event);
}

uint32_t TDcEntryField::OnMouseUp(TKEventRecord* event)
{
    const uint32_t answer = TKcSheetEditWindow::OnMouseUp(event);
    if (controller.active && (!CanPointingStart() || !pointedRange)) ReturnFromPointing(1, 0);
    return answer;
}

// A field that gains the focus in an entry shows its mode again on every frame that lacks it
// (a frame made during the entry), unless a key hook holds the keyboard.
uint32_t TDcEntryField::OnFocus(TKEventRecord* event)
{
    TKWindowApp* app = TKGetWindowApp();
    if ((event->focus.code & kTKFocusGained) && mode && !TKAppKeyHookHeld() && app)
        for (TKcFrameState* state : app->frameStates)
            if (state->modes[mode].counter == 0) TKFrameStateSetMode(state, mode, true);
    return Dispatch(event);
}

// The console's cancel and confirm buttons act as Escape and Enter.
uint32_t TDcEntryField::OnNotice(TKEventRecord* event)
{
    const uint16_t from = event->notice.senderId;
    if (from != kSHConsoleCancel && from != kSHConsoleConfirm) return TKcSheetEditWindow::OnNotice(event);
    const bool cancel = from == kSHConsoleCancel;
    if (cancel && controller.active) ReturnFromPointing(0, 0);
    TKEventRecord key(kTKEventChar);
    key.target = this;
    key.key.flags = kTKKeyHasChar | kTKKeyHasCode;
    key.key.keyCode = key.key.character = cancel ? 27 : 13;
    if (TKAppKeyHookHeld()) return controller.Event(&key);
    if (cancel) {
        Show(0);
        Dispatch(&key);
        Dispatch(&key);
        return 1;
    }
    Dispatch(&key);
    if (TKcWindow* view = TargetWindow()) {
        key.kind = kTKEventKeyUp;
        TKWindowDispatchEvent(view, &key);
    }
    return 1;
}

// The application's cancel notice ends a running entry as Ctrl+Break does.
uint32_t TDcEntryField::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t)
{
    if (!mode || code != kTKNoticeUserBreak) return 0;
    TKEventRecord key(kTKEventChar);
    key.target = this;
    key.modifiers = kTKModCtrl;
    key.key.flags = kTKKeyHasCode;
    key.key.keyCode = 3;
    Dispatch(&key);
    return 0;
}

void TDcEntryField::SetMode(uint8_t newMode)
{
    if (newMode == mode) return;
    if (mode) TKFrameStatesSetMode(mode, false);
    mode = newMode;
    if (mode) TKFrameStatesSetMode(mode, true);
}

void TDcEntryField::EndEntry()
{
    if (!mode) return;
    TKAppEndState(kSHAppEntryFlag);
    SetMode(kSHEntryModeNone);
    TKNoticeHub()->PostNotice(kTKNoticeReady, reinterpret_cast<uintptr_t>(this));
    if (TKWindowApp* app = TKGetWindowApp()) app->flags |= kTKAppNoEditFocus;
}

// Finishing the editing: pointing given up (its reference taken out), the entry flag and the
// busy flag cleared.
void TDcEntryField::EndEditing()
{
    if (controller.active) ReturnFromPointing(0, 0);
    TKAppEndState(kSHAppEntryFlag);
    busy = 0;
}

void TDcEntryField::CaretToError()
{
    const int32_t length = ReadText();
    SHcMVDS* ws = TargetWorksheet();
    int32_t at = ws ? int32_t(ws->entryErrorOffset) : length;
    if (at < 0 || at > length) at = length;
    TKEditSelect(this, at, at, 1);
    TKBeep();
}

uint32_t TDcEntryField::OvertypeLimit()
{
    if (!overtype) return 1;
    if (ReadText() <= int32_t(kSHEntryTextLimit)) return 1;
    const int32_t length = int32_t(kSHEntryTextLimit);
    char text[kSHEntryTextBytes] = {};
    std::memcpy(text, gText, size_t(length));
    TKEditSetText(this, text, 1);
    TKEditSelect(this, length, length, 1);
    return 0;
}
