// The entry mode machine: its state table, the classifiers of ready and of the three entry
// groups, and the actions that begin, run and end an entry.
#include "sheet/views/shentrymode.h"

#include "cellengine/cefolder.h"
#include "cellengine/ceparse.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkweditconsole.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwpointing.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32window.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/views/shpointing.h"
#include "sheet/views/shtableview.h"
#include "sheet/views/shtool.h"
#include "shell/vrdlastentry.h"

#include <cstring>

namespace {

constexpr uint32_t kFocusKind = 4;

TDcEntryMachine* Machine(TKSMContext* ctx) { return static_cast<TDcEntryMachine*>(ctx->machine); }
TKEventRecord* Event(TKSMContext* ctx) { return static_cast<TKEventRecord*>(ctx->record); }
// The event record of a key or mouse event (forced events carry the machine's own record).
TKEventRecord* UserEvent(TKSMContext* ctx) { return ctx->code == kTKSMAbort ? nullptr : Event(ctx); }

uint16_t VirtualKey(const TKEventRecord* e)
{
    return e && e->kind == kTKEventChar && (e->key.flags & kTKKeyHasCode) ? e->key.keyCode : 0;
}

uint32_t Classify(TKSMContext* ctx, int32_t value)
{
    ctx->value = value;
    return 1;
}

bool TextIsEmpty(TDcEntryField* field) { return field->ReadText() == 0; }

// Ready: F2 edits; a character starts LABEL or VALUE by the way the typed text begins.
uint32_t ReadyKey(TKSMContext* ctx, uintptr_t)
{
    TDcEntryMachine* m = Machine(ctx);
    TKEventRecord* e = Event(ctx);
    if (VirtualKey(e) == VK_F2) return Classify(ctx, kSHEntryF2);
    if (!SHEntryEventChar(e)) return Classify(ctx, kTKSMNotHandled);
    m->KeepTyped(e);
    const bool label = CELabelPrefixTest(m->typed) || !CEIsValueLead(m->typed);
    return Classify(ctx, label ? kSHEntryLabelChar : kSHEntryValueChar);
}

int32_t VirtualKeyClass(TDcEntryMachine* m, TKEventRecord* e, uint16_t vk)
{
    TDcEntryField* f = m->field;
    const uint16_t mods = e->modifiers;
    const bool first = (e->eventFlags & kSHEventFirstKey) && !TKAppKeyHookHeld();
    switch (vk) {
    case VK_CANCEL:
        f->DropCompletion();
        return kSHEntryCancel;
    case VK_BACK:
        f->DropCompletion();
        return kTKSMNotHandled;
    case VK_ESCAPE:
        if (first) return kTKSMConsumed;
        if (m->Group() == kSHEntryEdit && !TextIsEmpty(f)) {
            TKEditSetText(f, "", 1);
            return kTKSMConsumed;
        }
        f->DropCompletion();
        return kSHEntryCancel;
    case VK_LEFT:
    case VK_RIGHT:
        if (!(mods & kTKModCtrl)) return kTKSMNotHandled;
        if (vk == VK_LEFT)
            f->WordLeft(mods & kTKModShift);
        else
            f->WordRight(mods & kTKModShift);
        return kTKSMConsumed;
    case VK_INSERT:
        if (mods & (kTKModShift | kTKModCtrl | kTKModAlt)) return kTKSMNotHandled;
        f->overtype ^= 1;
        return kTKSMNotHandled;
    case VK_F1:
        return kSHEntryF1;
    case VK_F2:
        return first ? kSHEntryFirstF2 : kSHEntryF2;
    case VK_F3: {
        const bool asian =
            VRDIsAsianCountry(kTKCountryChina | kTKCountryKorea | kTKCountryTaiwan | kTKCountryJapan);
        return asian && (mods & kTKModShift) ? kSHEntryRecall : kSHEntryF3;
    }
    case VK_F4:
        return kSHEntryF4;
    case VK_F5:
        return TextIsEmpty(f) ? int32_t(kSHEntryF5) : int32_t(kTKSMConsumed);
    case VK_F9:
        return kSHEntryF9;
    case VK_F10:
        return kTKSMConsumed;
    default:
        return kTKSMNotHandled;
    }
}

// The frame that holds the field is asked to close, as Alt+F4 does outside an entry: the frame
// of a field in a pane, the frame that owns the floating editor. Posted, so that the entry has
// ended before it runs.
void CloseFrameOf(TDcEntryField* f)
{
    HWND frame = f->nativeWindow;
    while (frame && (GetWindowLongA(frame, GWL_STYLE) & WS_CHILD)) frame = GetParent(frame);
    if (HWND owner = frame ? GetWindow(frame, GW_OWNER) : 0) frame = owner;
    if (frame) PostMessageA(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Groups 1 to 3: what a key means during an entry.
uint32_t EntryKey(TKSMContext* ctx, uintptr_t)
{
    TDcEntryMachine* m = Machine(ctx);
    TDcEntryField* f = m->field;
    TKEventRecord* e = Event(ctx);
    const uint16_t mods = e->modifiers;
    const uint16_t vk = VirtualKey(e);
    if (mods & kTKModAlt) {
        if (vk != VK_F4 || (mods & (kTKModShift | kTKModCtrl))) return Classify(ctx, kTKSMConsumed);
        // Alt+F4 quits as it does outside an entry: the entry is cancelled first.
        CloseFrameOf(f);
        f->DropCompletion();
        return Classify(ctx, kSHEntryCancel);
    }
    if ((mods & kTKModCtrl) && (vk == VK_UP || vk == VK_DOWN) && f->CanPointingStart())
        return Classify(ctx, kTKSMConsumed);
    if (vk && f->PointingKey(e)) {
        f->ReadText();
        const char* text = TDcEntryField::TextBuffer();
        const bool points = m->Group() != kSHEntryLabel && (!text[0] || CEIsValueLead(text)) &&
                            !TKAppKeyHookHeld() && !(e->eventFlags & kSHEventFirstKey) && vk != VK_RETURN &&
                            f->CanPointingStart();
        if (!points) e->eventFlags &= ~kSHEventFirstKey;
        return Classify(ctx, points ? kSHEntryPointKey : kSHEntryCommit);
    }
    if (vk) return Classify(ctx, VirtualKeyClass(m, e, vk));
    const char c = SHEntryEventChar(e);
    if (c == 0x7F) f->DropCompletion();
    if (mods & kTKModCtrl) {
        if (c == 'M' - '@' || c == 'L' - '@' || c == 'I' - '@' || c == 'J' - '@')
            return Classify(ctx, kTKSMConsumed);
        if (c == 0x7F) {
            f->DeletePreviousWord();
            return Classify(ctx, kTKSMConsumed);
        }
        return Classify(ctx, kTKSMNotHandled);
    }
    if ((e->eventFlags & kSHEventFirstKey) && !TKAppKeyHookHeld()) return Classify(ctx, kSHEntryFirstChar);
    if (c && f->completion) {
        const char one[2] = {c, 0};
        if (f->CompleteTyped(one)) return Classify(ctx, kTKSMConsumed);
    }
    return Classify(ctx, kTKSMNotHandled);
}

uint32_t EntryKeyDown(TKSMContext* ctx, uintptr_t)
{
    TKEventRecord* e = Event(ctx);
    const bool tab = (e->key.flags & kTKKeyHasCode) && e->key.keyCode == VK_TAB;
    return Classify(ctx, tab ? kTKSMConsumed : kTKSMNotHandled);
}

// A window that takes the focus without ending the entry: a list dialog of the entry, the
// frame's edit console or its names and functions buttons.
bool KeepsEntry(const TKcWindow* other)
{
    for (; other; other = other->parent) {
        const uint16_t id = other->id;
        if (id == kSHDialogRangeNames || id == kSHDialogMacroKeywords || id == kSHDialogFunctions ||
            id == kSHConsoleNamesButton || id == kSHConsoleFunctionsButton || id == kTKEditConsoleId)
            return true;
    }
    return false;
}

uint32_t EntryFocus(TKSMContext* ctx, uintptr_t)
{
    TDcEntryField* f = Machine(ctx)->field;
    TKEventRecord* e = Event(ctx);
    if ((e->focus.code & kTKFocusGained) || (e->eventFlags & kSHEventPointing) || f->busy)
        return Classify(ctx, kTKSMNotHandled);
    if (f->CanPointingStart()) return Classify(ctx, kSHEntryPointFocus);
    if (KeepsEntry(e->focus.other)) return Classify(ctx, kTKSMNotHandled);
    // A field hidden before it lost the focus hands its entry over first.
    if (!f->Visible()) f->Commit(e->focus.other);
    return Classify(ctx, kSHEntryFocusEnd);
}

uint32_t EntryDoubleClick(TKSMContext* ctx, uintptr_t)
{
    Machine(ctx)->field->SelectWord();
    return Classify(ctx, kTKSMConsumed);
}

// --- Actions ---

uint16_t BeginEntry(TDcEntryMachine* m, uintptr_t newMode)
{
    if (m->tool) m->tool->editTarget = m->field;
    m->pendingDialog = kSHNoDialog;
    TKAppBeginState(kSHAppEntryFlag);
    TKNoticeHub()->PostNotice(kTKNoticeNotReady, reinterpret_cast<uintptr_t>(m->field));
    if (TKWindowApp* app = TKGetWindowApp()) app->flags &= ~kTKAppNoEditFocus;
    m->field->SetMode(uint8_t(newMode));
    return 1;
}

uint16_t StartEdit(TDcEntryMachine* m, TKSMContext* ctx)
{
    TDcEntryField* f = m->field;
    f->Prepare();
    f->StartEditing(false);
    TKEventRecord* e = UserEvent(ctx);
    return e && e->kind == kTKEventMouseDown ? 0 : 1;
}

// VALUE and LABEL: a completion of the typed text, else the typed text with the caret at its end.
uint16_t StartTyped(TDcEntryMachine* m)
{
    TDcEntryField* f = m->field;
    f->SetUpCompletion();
    if (f->completion && f->CompleteTyped(m->typed)) return 1;
    TKEditSetText(f, m->typed, 1);
    const int32_t end = int32_t(std::strlen(m->typed));
    TKEditSelect(f, end, end, 1);
    return 1;
}

uint16_t PassOn(uintptr_t* result)
{
    *result = kSHEntryPassOn;
    return 1;
}

uint16_t CommitEntry(TDcEntryMachine* m, TKSMContext* ctx)
{
    TDcEntryField* f = m->field;
    if (f->Commit(nullptr))
        f->MoveCompletionAnchor();
    else
        ctx->target = kSHEntryStateBack;
    return 1;
}

// A refused entry stays as typed in EDIT: the refusal is said in words (the box's focus does
// not end the entry), then the caret goes to the error with the beep.
uint16_t BackToEdit(TDcEntryMachine* m, uintptr_t* result)
{
    TDcEntryField* f = m->field;
    *result = 0;
    f->SetMode(kSHEntryModeEdit);
    const uint32_t busy = f->busy;
    f->busy = 1;
    f->ReadText();
    TKReportError(kSHErrFormulaSyntax, TDcEntryField::TextBuffer(), nullptr, nullptr, 0, kTKReportReturn);
    TKSetFocus(f, 0);
    f->busy = busy;
    f->CaretToError();
    return 1;
}

// F2 in EDIT: VALUE or LABEL as the text begins; an empty text ends the entry at once, so that
// the entry flag, the mode and the edit target do not outlive the editing.
uint16_t EditToTyped(TDcEntryMachine* m, TKSMContext* ctx, uintptr_t* result)
{
    TDcEntryField* f = m->field;
    if (f->ReadText() == 0) {
        *result = kSHEntryEnded;
        ctx->flags |= kTKSMAgain;
        return 1;
    }
    const bool value = CEIsValueLead(TDcEntryField::TextBuffer());
    ctx->target = value ? kSHEntryStateValue : kSHEntryStateLabel;
    ctx->flags |= kTKSMWholeTarget;
    f->SetMode(value ? kSHEntryModeValue : kSHEntryModeLabel);
    return 1;
}

uint16_t ToEdit(TDcEntryMachine* m)
{
    m->field->SetMode(kSHEntryModeEdit);
    return 1;
}

uint16_t GoToRequest(TDcEntryMachine* m)
{
    if (TextIsEmpty(m->field)) m->pendingDialog = kSHDialogGoTo;
    return 1;
}

// The key goes to the entry controller, which points from it (or, pointing, moves the range).
uint16_t PointingKey(TDcEntryMachine* m, TKEventRecord* e)
{
    TDcEntryField* f = m->field;
    if (e->kind != kTKEventChar || (f->controller.active && f->controller.running)) return 0;
    f->controller.PointFromKey(e, f->TargetWindow());
    CEDocument* doc = f->ReferenceDocument();
    if (e->key.keyCode == VK_F6 && !(e->modifiers & (kTKModShift | kTKModCtrl | kTKModAlt)) && doc &&
        doc->folder)
        TKExecuteCommand(doc->folder, nullptr, kBKCmdNextPane, nullptr, 0, 1, 0);
    return 1;
}

uint16_t FirstKey(TDcEntryMachine* m, TKSMContext* ctx, TKEventRecord* e)
{
    TDcEntryField* f = m->field;
    int32_t start = 0, end = 0;
    f->GetSelection(&start, &end);
    TKEditSelect(f, end, end, 0);
    if (ctx->value == kSHEntryFirstChar) {
        m->KeepTyped(e);
        f->ReplaceSelection(m->typed);
    }
    return 1;
}

uint16_t FunctionKey(TDcEntryMachine* m, TKEventRecord* e)
{
    m->field->FunctionKeyCommand(kSHFunctionKeyBase + e->key.keyCode);
    return 1;
}

// F3: the list that fits the construct at the caret, opened as a dialog of the entry.
uint16_t ListDialog(TDcEntryMachine* m)
{
    const uint32_t list = m->field->FunctionKeyCommand(kSHFunctionKeyBase + VK_F3);
    uint32_t dialog = 0;
    if (list == kSHTraitEditLineHost) dialog = kSHDialogRangeNames;
    if (list == kSHLinePropFunctionList) dialog = kSHDialogFunctions;
    if (list == kSHLinePropFunctionText) dialog = kSHDialogMacroKeywords;
    if (list == 0) TKBeep();
    if (!dialog) return 1;
    m->pendingDialog = dialog;
    if (TKcAppl* app = TKGetApp()) app->CallAppCommand(dialog, 0, 0);
    if (dialog != kSHDialogRangeNames) m->field->SelectArgument(0);
    m->pendingDialog = kSHNoDialog;
    return 1;
}

uint16_t Compute(TDcEntryMachine* m)
{
    m->field->Compute();
    return 1;
}

// The previous entry's text (without its label prefix) inserted at the caret.
uint16_t RecallEntry(TDcEntryMachine* m)
{
    const char* last = VRDAppLastCellEntry();
    if (!last) return 1;
    if (std::strchr("'\"\\^|", *last) && *last) last++;
    m->field->ReplaceSelection(last);
    return 1;
}

uint16_t ErrorReset(TDcEntryMachine* m)
{
    m->ClearTyped();
    m->pendingDialog = kSHNoDialog;
    m->field->Show(1);
    TKSetFocus(m->field, 0);
    return 1;
}

uint16_t EndEntryAction(TDcEntryMachine* m, uintptr_t* result)
{
    TDcEntryField* f = m->field;
    f->overtype = 0;
    f->EndEntry();
    if (result) {
        if (m->pendingDialog == kSHDialogGoTo)
            *result = kSHEntryGoTo;
        else
            *result |= kSHEntryEnded;
    }
    if (m->tool) m->tool->editTarget = nullptr;
    return 1;
}

// --- The table ---

template <auto F>
constexpr TKSMTransition T(int32_t key, uint16_t target, uint16_t flags, uintptr_t argument = 0)
{
    return {flags, key, target, TKSMActionOf<F>, argument};
}
constexpr TKSMTransition Go(int32_t key, uint16_t target, uint16_t flags)
{
    return {flags, key, target, nullptr, 0};
}
constexpr uint16_t kWhole = kTKSMWholeTarget;
constexpr uint16_t kAgain = kTKSMAgain;
constexpr uint16_t kChoose = kTKSMActionTarget;
constexpr uint16_t kChooseFlags = kTKSMActionFlags;
constexpr uint16_t kStay = 0x02;  // the running state of each entry group

// An action's error resets the entry and ends it at once.
const TKSMTransition kStartReady[] = {
    Go(kTKSMStart, kSHEntryStateReady, 0),
    T<ErrorReset>(kTKSMAbort, kSHEntryStateEnd, kWhole | kAgain),
};
const TKSMTransition kStartEntry[] = {T<ErrorReset>(kTKSMAbort, kSHEntryStateEnd, kWhole | kAgain)};
const TKSMTransition kReady[] = {
    T<BeginEntry>(kSHEntryF2, 0x0101, kWhole | kAgain, kSHEntryModeEdit),
    T<BeginEntry>(kSHEntryPress, 0x0101, kWhole | kAgain, kSHEntryModeEdit),
    T<BeginEntry>(kSHEntryLabelChar, 0x0301, kWhole | kAgain, kSHEntryModeLabel),
    T<BeginEntry>(kSHEntryValueChar, 0x0201, kWhole | kAgain, kSHEntryModeValue),
};

// The keys that VALUE and EDIT share with LABEL (functions, lists, computing, recall).
#define SH_ENTRY_COMMON_KEYS \
    T<FunctionKey>(kSHEntryF1, kStay, 0), T<FunctionKey>(kSHEntryF4, kStay, 0), \
        T<ListDialog>(kSHEntryF3, kStay, 0), T<Compute>(kSHEntryF9, kStay, 0), \
        T<RecallEntry>(kSHEntryRecall, kStay, 0), Go(kTKSMAny, kStay, 0)
#define SH_ENTRY_POINT_KEYS \
    T<PointingKey>(kSHEntryPointKey, kStay, 0), T<PointingKey>(kSHEntryPointFocus, kStay, 0), \
        T<FirstKey>(kSHEntryFirstChar, kStay, 0), T<FirstKey>(kSHEntryFirstF2, kStay, 0)

const TKSMTransition kEditStart[] = {T<StartEdit>(kTKSMAny, 0x0102, 0)};
const TKSMTransition kEdit[] = {
    Go(kSHEntryCancel, 0x05, kAgain),
    Go(kSHEntryFocusEnd, 0x05, kAgain),
    T<PassOn>(kSHEntryCommit, 0x03, kAgain),
    T<EditToTyped>(kSHEntryF2, 0x05, kChoose | kChooseFlags),
    T<GoToRequest>(kSHEntryF5, 0x05, kAgain),
    SH_ENTRY_POINT_KEYS,
    SH_ENTRY_COMMON_KEYS,
};
const TKSMTransition kCommit[] = {T<CommitEntry>(kTKSMAny, 0x05, kAgain | kChoose)};
const TKSMTransition kBack[] = {T<BackToEdit>(kTKSMAny, 0x02, 0)};
const TKSMTransition kEnd[] = {T<EndEntryAction>(kTKSMAny, kSHEntryStateReady, kWhole)};

const TKSMTransition kValueStart[] = {T<StartTyped>(kTKSMAny, 0x0202, 0)};
const TKSMTransition kValue[] = {
    Go(kSHEntryCancel, kSHEntryStateEnd, kWhole | kAgain | kChoose),
    Go(kSHEntryFocusEnd, kSHEntryStateEnd, kWhole | kAgain | kChoose),
    T<PassOn>(kSHEntryCommit, kSHEntryStateCommit, kWhole | kAgain | kChoose),
    T<ToEdit>(kSHEntryF2, kSHEntryStateEdit, kWhole | kChoose),
    T<GoToRequest>(kSHEntryF5, kSHEntryStateEnd, kWhole | kAgain | kChoose),
    SH_ENTRY_POINT_KEYS,
    SH_ENTRY_COMMON_KEYS,
};
const TKSMTransition kLabelStart[] = {T<StartTyped>(kTKSMAny, 0x0302, 0)};
// LABEL has no pointing: those keys stay with the edit control.
const TKSMTransition kLabel[] = {
    Go(kSHEntryCancel, kSHEntryStateEnd, kWhole | kAgain | kChoose),
    Go(kSHEntryFocusEnd, kSHEntryStateEnd, kWhole | kAgain | kChoose),
    T<PassOn>(kSHEntryCommit, kSHEntryStateCommit, kWhole | kAgain | kChoose),
    T<ToEdit>(kSHEntryF2, kSHEntryStateEdit, kWhole | kChoose),
    T<GoToRequest>(kSHEntryF5, kSHEntryStateEnd, kWhole | kAgain | kChoose),
    SH_ENTRY_COMMON_KEYS,
};
#undef SH_ENTRY_COMMON_KEYS
#undef SH_ENTRY_POINT_KEYS

template <size_t N>
constexpr TKSMList L(const TKSMTransition (&transitions)[N])
{
    return {uint16_t(N), transitions};
}
constexpr TKSMList kNone{0, nullptr};

const TKSMList kReadyLists[] = {kNone, L(kReady)};
const TKSMList kEditLists[] = {kNone, L(kEditStart), L(kEdit), L(kCommit), L(kBack), L(kEnd)};
const TKSMList kValueLists[] = {kNone, L(kValueStart), L(kValue)};
const TKSMList kLabelLists[] = {kNone, L(kLabelStart), L(kLabel)};
const TKSMList kReadyInitial = L(kStartReady);
const TKSMList kEntryInitial = L(kStartEntry);

const TKSMRule kReadyRules[] = {
    {0, kTKEventChar, 0, ReadyKey, 0},
    {0, kTKEventMouseDown, kSHEntryPress, nullptr, 0},
    {0, kTKEventDoubleClick, kSHEntryF2, nullptr, 0},
    {0, kTKSMAny, kTKSMNotHandled, nullptr, 0},
};
const TKSMRule kEntryRules[] = {
    {0, kTKEventChar, 0, EntryKey, 0},          {0, kTKEventKeyDown, 0, EntryKeyDown, 0},
    {0, kTKEventFocus, 0, EntryFocus, 0},       {0, kTKEventDoubleClick, 0, EntryDoubleClick, 0},
    {0, kTKSMAny, kTKSMNotHandled, nullptr, 0},
};

template <size_t N>
constexpr uint16_t Count(const TKSMRule (&)[N])
{
    return uint16_t(N);
}

const TKSMGroup kEntryGroups[kSHEntryGroupCount] = {
    {0, Count(kReadyRules), kReadyRules, 0, kReadyLists, &kReadyInitial},
    {0, Count(kEntryRules), kEntryRules, 0, kEditLists, &kEntryInitial},
    {0, Count(kEntryRules), kEntryRules, 0, kValueLists, &kEntryInitial},
    {0, Count(kEntryRules), kEntryRules, 0, kLabelLists, &kEntryInitial},
};

// Every change of group goes to the views' focus hook, which keeps the modal count.
uint16_t GroupChanged(TKcStateMachine* machine, uint16_t code, uintptr_t, uintptr_t a, uintptr_t)
{
    if (code != kTKSMNoteGroup) return 0;
    auto* m = static_cast<TDcEntryMachine*>(machine);
    return uint16_t(SHViewFocusCallback(m->field, kFocusKind, uint32_t(a)));
}

}  // namespace

char SHEntryEventChar(const TKEventRecord* e)
{
    if (!e || e->kind != kTKEventChar || (e->key.flags & kTKKeyHasCode) || !(e->key.flags & kTKKeyHasChar))
        return 0;
    return char(e->key.character & 0xFF);
}

TDcEntryMachine::TDcEntryMachine(TDcEntryField* owner)
    : TKcStateMachine(kSHEntryGroupCount, kEntryGroups, kTKAllocUnmanaged), field(owner)
{
    notify = GroupChanged;
    tool = SHGetSheetTool();
}

void TDcEntryMachine::Restart()
{
    if (current != kTKSMStopped) TKStateMachineStop(this, 0, 0);
    TKStateMachineStart(this, kSHEntryReady, 0, 0);
}

void TDcEntryMachine::KeepTyped(const TKEventRecord* event)
{
    ClearTyped();
    // The field holds the user-interface code page: the character as converted into it, where
    // the event carries that (an accented letter is another byte there).
    const char* converted = event->key.converted;
    if (converted[0]) {
        while (typedLength < sizeof event->key.converted && converted[typedLength]) {
            typed[typedLength] = converted[typedLength];
            ++typedLength;
        }
        typed[typedLength] = 0;
        return;
    }
    const uint16_t c = event->key.character;
    typed[typedLength++] = char(c & 0xFF);
    if (c > 0xFF) typed[typedLength++] = char(c >> 8);
    typed[typedLength] = 0;
}

void TDcEntryMachine::ClearTyped()
{
    typedLength = 0;
    typed[0] = 0;
}
