// The entry controller: beginning, restarting and ending pointing, carrying out the pointing
// machine's decisions, the focus rule of its field and the character-class tests.
#include "sheet/views/shentry.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tktextsearch.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwpointing.h"
#include "framework/windows/tkwview.h"
#include "resources/sheetstringids.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeshow.h"
#include "sheet/views/shpointing.h"
#include "sheet/views/shtool.h"
#include "sheet/views/shviewdata.h"

#include <cstring>

namespace {

// Both sets belong to the module, not to a controller: constructing any controller rewrites them
// for every user of the tests below. They hold at most 15 and 7 bytes plus the terminator.
char gSetA[16];
char gSetB[8];

// Read again for each new controller, from the language module current then: a set kept from
// an earlier module would classify the characters of another language.
void LoadSet(char* buffer, size_t size, uint32_t id)
{
    // Emptied before the load, so a string that cannot be loaded leaves an empty set, which
    // matches no character, rather than the set of an earlier controller.
    buffer[0] = 0;
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    if (!text) return;
    // A longer string is cut to leave room for the terminator: 20 bytes for the 16-byte buffer
    // copy 15 and put the zero at index 15.
    const size_t n = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
}

// The character is read through a copy of the cursor and scanned as a one-character string. The
// end of the text, a failed read and an empty set all count as not in the set.
bool CharInSet(const char* cursor, const char* set)
{
    if (!set[0]) return false;
    uint8_t byte = 0;
    const char* p = cursor;
    if (TKStrGetCharAsByte(&p, &byte) != kTKTextDone || !byte) return false;
    const char one[2] = {char(byte), 0};
    const char* q = one;
    return TKStrScanSet(&q, -1, set, kTKScanStopInSet, 1) == kTKTextDone;
}

// An object that is no view set stands for itself. The object must not be null, as it is asked for
// its members at once.
TKcObject* CurrentMember(TKcObject* object)
{
    auto* members = static_cast<TKcViewSetMemberPart*>(object->CastTo(kTKTraitViewSetMembers));
    return members ? members->At(members->GetCurrent()) : object;
}

void SetFramePointing(bool on)
{
    TKPointingFrame* frame = TKAppPointingFrame();
    if (!frame) return;
    if (on)
        frame->state |= kTKFramePointing;
    else
        frame->state &= ~kTKFramePointing;
}

SHViewDataBase* EntryViewData()
{
    TKPointingFrame* frame = TKAppPointingFrame();
    TKcViewData* data = frame ? frame->entryViewData : nullptr;
    return TKCastTo<SHViewDataBase>(data, kSHcViewDataId);
}

// A window that could take the focus now.
bool GrantsFocus(const TKcWindow* window)
{
    return window && !window->Closing() && window->Visible() && !window->Disabled();
}

// The show flags of a worksheet view: bit 0 leaves the focus where it is (with the entry,
// which takes it back at once anyway), bit 1 reveals the whole block instead of its first cell.
constexpr uint32_t kShowQuiet = 0x1, kShowBlock = 0x2;

// The range brought into view; a range that cannot be shown has been reported by the show.
void Show(TDcRange* range, uint32_t flags)
{
    // The catch result is dropped on purpose: a raise ends here, so callers go on to release their
    // ranges and finish their state changes.
    TKCatch([&] { SHShowRange(range, flags | kShowQuiet); });
}

}  // namespace

bool SHPointCharInSetA(const char* cursor) { return CharInSet(cursor, gSetA); }
bool SHPointCharInSetB(const char* cursor) { return CharInSet(cursor, gSetB); }
bool SHPointCharFinishes(const char* cursor)
{
    // With both sets empty, just the search for the parenthesis can still answer true.
    if (SHPointCharInSetA(cursor) || SHPointCharInSetB(cursor)) return true;
    const char* p = cursor;
    return TKTextSeekChar(&p, ")") == kTKTextDone;
}
const char* SHPointSetA() { return gSetA; }
const char* SHPointSetB() { return gSetB; }

TKcObject* SHActiveItem()
{
    TKcObject* view = TKGetActiveView();
    return view ? CurrentMember(view) : nullptr;
}

// Because an item without a range counts as marked, a start state of 0 resolves to the anchored
// state for it.
bool SHItemPointingMark(TKcObject* item)
{
    TDcRange* range = SHRangeOf(item);
    return !range || CERefHolderShowsBothCorners(&range->holder);
}

// Does nothing for an item without a range, so such an item still reads as marked after the mark
// is set off.
void SHItemSetPointingMark(TKcObject* item, bool on)
{
    if (TDcRange* range = SHRangeOf(item)) CERefHolderSetFlag40(&range->holder, on);
}

bool SHViewStateCount12()
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app || app->frameStates.empty()) return false;
    return TKStateCountIsSet(app->frameStates.front(), 12);
}

// The machine receives this controller while it is still being built: the members declared after
// it (running, ending, selection) are not initialised yet, so the machine's constructor must not
// read them.
SHcEntryController::SHcEntryController(TKcWindow* ownerWindow)
    : owner(ownerWindow), machine(new (kTKAllocUnmanaged, kTKGeneralPool) SHcPointMachine(this))
{
    LoadSet(gSetA, sizeof gSetA, kStrPointSetA);
    LoadSet(gSetB, sizeof gSetB, kStrPointSetB);
}

SHcEntryController::~SHcEntryController()
{
    // Pointing ends while the machine still exists, since ending stops it. Virtual calls made from
    // here reach this class's own versions, not those of a derived controller.
    if (active && running) EndPointing(0, 0);
    // Needed even after the end above, which is skipped when pointing is not running and keeps the
    // handler when the application refuses to end.
    ReleaseWindow();
    delete machine;
    MakeSelection(nullptr, false);
}

void* SHcEntryController::CastTo(TKClassId id)
{
    if (id == kSHEntryControllerId || id == kTKTraitHoverTracker) return this;
    if (id == kTKTraitRangeDialogLink) return &part;
    return nullptr;
}

void* SHcEntryController::NoticeQuery(uint32_t id)
{
    // The two answers are different objects behind a plain pointer. Activation goes to the part,
    // whose OnNotice forwards to SelectionChanged.
    return id == kTKEventActivated ? static_cast<void*>(&part) : static_cast<void*>(this);
}

uint32_t SHcEntryController::DefaultEvent(TKEventRecord* event)
{
    return event->target ? TKWindowDispatchEvent(event->target, event) : 0;
}

// With counted, the controller takes over one use of the range and gives it back when the next
// selection replaces it. An uncounted range is merely remembered and never released here.
void SHcEntryController::MakeSelection(TDcRange* range, bool counted)
{
    if (range) TKSetActiveView(range);
    if (selection && selectionCounted) {
        // The old range must not remain the active view once its use is given back. This matters
        // most when the new range is null, because nothing has replaced it then.
        if (TKGetActiveView() == selection) TKSetActiveView(nullptr);
        selection->Release(0);
    }
    selection = range;
    selectionCounted = range && counted;
}

uint32_t SHcEntryController::StartMachine(uint32_t startState, bool marks)
{
    TKcObject* item = SHActiveItem();
    // The item's mark decides: a marked item starts anchored, an unmarked one or no item at all
    // starts at the cell.
    if (startState == 0) startState = item && SHItemPointingMark(item) ? kSHPointAnchored : kSHPointAtCell;
    if (marks) {
        if (item) SHItemSetPointingMark(item, startState == kSHPointAnchored);
        SetFramePointing(startState == kSHPointAnchored);
    }
    // A machine still running would refuse the start and leave pointing dead: stop it first.
    if (machine->current != kTKSMStopped) SHPointMachineStop(machine, 0);
    return TKStateMachineStart(machine, 0, startState, 0) == 0;
}

void SHcEntryController::BeginPointing(uint32_t startState, uint32_t flags, uint32_t mode, TKcObject* target,
                                       uintptr_t)
{
    // A plain active range keeps this mode, so the block that activates and shows a target is
    // skipped for it: it is the active view already. Anything else turns into no target.
    if (mode == kSHPointModeActiveView) {
        target = TKGetActiveView();
        if (target && target->CastTo(kSHTraitRange))
            flags |= kSHPointTargetIsRange;
        else
            mode = kSHPointModeNoTarget;
    }
    SheetToolBase* tool = SHGetSheetTool();
    // For example, flags 0x50 become 0xC0 when the tool has an edit target: 0x80 is added and 0x10
    // removed.
    if (tool && tool->editTarget) flags = (flags | kSHPointHasEditTarget) & ~0x10u;
    active = TKAppBeginPointing(this, kSHTraitRange, flags);
    // A multiple selection is narrowed to its current member, and the mode changes with it, so
    // that member is activated and shown even if the call began with the active view.
    if (mode != kSHPointModeNoTarget && target && target->CastTo(kTKTraitViewSetMembers)) {
        target = CurrentMember(target);
        mode = kSHPointModeTarget;
    }
    TKPointingFrame* frame = TKAppPointingFrame();
    // Sent before the target is activated and shown, as showing it can scroll the view.
    if (frame && frame->entryViewData) TKSendToParts(0, frame->entryViewData, kSHMsgSavePosition, 0);
    if (mode == kSHPointModeTarget && target) {
        SetFramePointing(SHItemPointingMark(target));
        TDcRange* range = SHRangeOf(target);
        SHcMVDS* ws = range ? SHRangeOwnerSheet(range) : nullptr;
        if (ws && SHCellVisible(ws, SHRangeStartCol(range), SHRangeStartRow(range), true)) {
            TKCaught caught = TKCatch([&] {
                TKSetActiveView(target);
                // Its first cell comes into view.
                const uint16_t sheet = uint16_t(ws->CurrentSheet());
                const uint16_t column = uint16_t(SHRangeStartCol(range)),
                               row = uint16_t(SHRangeStartRow(range));
                // Both corners are the same cell, so a large range is brought into view by its
                // first cell alone.
                const uint16_t extent[6] = {column, row, sheet, column, row, sheet};
                SHcRange* first = SHRangeOver(ws->doc, extent, 0);
                // The use is held across the show. Show lets no raise through, so the release
                // below is reached even when the cell cannot be shown.
                first->AddRef(0);
                Show(first, kShowBlock);
                first->Release(0);
            });
            // Reported and not raised again, so the machine below still starts when the target
            // could not be activated.
            if (caught.raised) TKReportError(caught.code, nullptr, nullptr, nullptr, 0, 0x01);
        }
    }
    // The target has been shown even if the application refused to begin; the machine starts only
    // when it agreed.
    if (active) {
        running = StartMachine(startState, true);
        machine->option = (flags & kSHPointNoShiftFinish) ? 0 : 1;
    }
}

void SHcEntryController::Restart(uint32_t startState)
{
    // Read before the stop and put back after the start, so the Shift rule chosen by BeginPointing
    // survives a restart. The item's mark and the frame's bit follow only a restart with state 0.
    const uint32_t option = machine->option;
    running = SHPointMachineStop(machine, 0) != 0;
    running = StartMachine(startState, startState == 0);
    machine->option = option;
}

void SHcEntryController::ReleaseWindow()
{
    TKPointingFrame* frame = TKAppPointingFrame();
    // Checked first so that a handler installed by another controller stays in place.
    if (frame && frame->handler == this) TKAppSetWindowHandler(nullptr, nullptr);
}

void SHcEntryController::EndPointing(uint32_t, uint32_t flag)
{
    ending = 1;
    TKPointingFrame* frame = TKAppPointingFrame();
    // Taken before the application ends pointing, so the restore test below sees the bits as they
    // were during pointing.
    const uint32_t state = frame ? frame->state : 0;
    if (TDcRange* range = SHRangeOf(TKGetActiveView())) range->holder.own.flags |= 0x3F;
    // On a refusal the controller stays active and its machine and window handler are left alone.
    if (TKAppEndPointing(this, flag) == 0) {
        active = 1;
    } else {
        active = 0;
        running = SHPointMachineStop(machine, 0) != 0;
        ReleaseWindow();
    }
    // kTKFrameNoRestore stops the restore in every case, kTKFrameKeepView only with a nonzero
    // flag. With just the latter set, an end from Event (flag 1) leaves the view where it is,
    // while the destructor's (flag 0) scrolls it back.
    if (!(state & kTKFrameNoRestore) && (flag == 0 || !(state & kTKFrameKeepView))) {
        SHViewDataBase* view = EntryViewData();
        if (view) {
            SHScrollRequest request{kSHScrollTo, view->firstColumn, view->firstRow, 0, 0};
            view->Send(kSHMsgScroll, reinterpret_cast<uintptr_t>(&request));
        }
        TKcObject* target = TKAppEntryTarget();
        if (target) target = CurrentMember(target);
        if (TDcRange* range = target && target->CastTo(kSHTraitRange) ? SHRangeOf(target) : nullptr) {
            Show(range, kShowBlock);
        } else if (target) {
            TKValue source;
            TKValueInitRecord(&source);
            // Cast to the object base before it becomes an integer, so that the address is that of
            // the TKcObject part.
            source.payload = reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(view));
            source.type = kTKValObject;
            TKExecuteCommand(target, nullptr, kTKCmdGoto, &source, view ? 1 : 0, 0x405, 0);
        }
    }
    ending = 0;
}

uint32_t SHcEntryController::Event(TKEventRecord* event)
{
    if (!active || !running) return DefaultEvent(event);
    uintptr_t result = 0;
    if (TKStateMachineDispatch(machine, int32_t(event->kind), event, nullptr, &result, 0) != 1)
        return DefaultEvent(event);
    // One result can both select and finish, so the selection is made first, while the machine
    // still holds the pointed range.
    if (result & kSHPointSelect) {
        bool counted = false;
        TDcRange* range = machine->TakePointedRange(&counted);
        MakeSelection(range, counted);
        if (range) Show(range, 0);
    }
    if (result & (kSHPointConfirm | kSHPointNoConfirm)) {
        SheetToolBase* tool = SHGetSheetTool();
        TKcObject* editTarget = tool ? tool->editTarget : nullptr;
        // Ending stops the machine, which forgets the double click: keep it for below.
        const bool doubleClicked = machine->doubleClick != 0;
        EndPointing((result & kSHPointConfirm) ? 1 : 0, 1);
        TKcWindow* holder = owner;
        while (holder && !holder->GetFocusDelegate()) holder = holder->parent;
        // Without a window that has a focus delegate up the parent chain, the focus is dropped and
        // the entry receives neither FinishPointing nor the event.
        if (!holder) {
            TKSetFocus(nullptr, 0);
            return 1;
        }
        // The delegate is set before the focus moves, so the holder already names the owner when
        // the focus arrives.
        holder->SetFocusDelegate(owner);
        TKSetFocus(owner, 0);
        if (doubleClicked) {
            FinishPointing();
            machine->doubleClick = 0;
        } else if (editTarget && (result & kSHPointEnter)) {
            // The event that finished pointing is not passed on here; the owner gets a fresh
            // carriage return character instead, which commits the entry.
            FinishPointing();
            TKEventRecord enter(kTKEventChar);
            enter.target = owner;
            enter.key.flags = kTKKeyHasCode;
            enter.key.keyCode = 13;
            TKWindowDispatchEvent(owner, &enter);
        } else {
            // The reference stays selected while pointing moves it; confirmed, it stays in the
            // text, and the key that finished pointing goes in after it.
            if (result & kSHPointConfirm) FinishPointing();
            TKWindowDispatchEvent(owner, event);
        }
    }
    return 1;
}

void SHcEntryController::PointFromKey(TKEventRecord* event, TKcWindow* window)
{
    if (event->kind != kTKEventChar) return;
    BeginPointing(kSHPointExtending, 0, kSHPointModeActiveView, nullptr, 0);
    // The mark is what FocusMayLeave reads. Without a window the event is marked but not
    // dispatched here.
    event->eventFlags |= kSHEventPointing;
    if (!window) return;
    // Installed before the focus moves and the key is dispatched, so the window's events come here
    // from the start. If pointing did not start, no handler is left behind.
    if (active && running) TKAppSetWindowHandler(window, this);
    TKSetFocus(window, 0);
    TKWindowDispatchEvent(owner, event);
}

bool SHcEntryController::FocusMayLeave(TKEventRecord* event)
{
    const uint16_t value = event->eventFlags & ~kTKEventNotHandled;
    if (event->target == owner || value == 0) return true;
    // The pointing mark outranks the other two: flags 0x6 (pointing and hold) let the focus go to
    // a window that can take it, while 0x4 alone keeps it.
    if (value & kSHEventPointing) {
        if (!GrantsFocus(event->target)) {
            TKBeep();
            return false;
        }
        // Pointing already begun, as by PointFromKey, is not begun again. The focus may leave even
        // when no pointing starts.
        if (!active && MayBegin()) BeginPointing(0, 0, kSHPointModeNoTarget, nullptr, 0);
        return true;
    }
    return !(value & (kSHEventFocusKeep | kSHEventFocusHold));
}
