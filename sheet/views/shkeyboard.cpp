// The worksheet keyboard machine: its state tables, the classifiers of keys and notices, and
// the actions that run the view's commands.
#include "sheet/views/shkeyboard.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkregkey.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwinput.h"
#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwview.h"
#include "platform/win32/w32message.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shpasteformats.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/sheditconsole.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shmoves.h"
#include "sheet/views/shmultiselect.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtool.h"

#include <iterator>

namespace {

constexpr uint16_t kShift = kTKModShift, kAlt = kTKModAlt, kCtrl = kTKModCtrl;
constexpr uint16_t kStateBits = 0x38;  // bits 3 to 5: they matter only where a key names them
// This bit lies inside kStateBits, so tests on the masked modifiers never see it; Keypad looks at
// the raw modifiers instead.
constexpr uint16_t kPadBit = 0x20;
constexpr uint16_t kModeBit = 0x2;  // of the event's second flag word: range mode, from a repeat
constexpr uint16_t kRegClassicMenu = 25, kRegTabReturn = 50, kRegClassicMenuKey = 51;
constexpr uint32_t kClassicMenuAnyKey = 107;
// Stands in when the setting has no record, so that "absent" differs from a stored zero.
constexpr uint16_t kTabDefault = 257;

SHcKeyboardMachine* Machine(TKSMContext* ctx) { return static_cast<SHcKeyboardMachine*>(ctx->machine); }
TKEventRecord* EventOf(TKSMContext* ctx) { return static_cast<TKEventRecord*>(ctx->record); }

// Reads a numeric setting. An error thrown by the read is caught and leaves present false, so the
// caller gets the absent value just as for a missing record. The settings are read at each use, so
// a changed one counts from the next key.
uint32_t RegNumber(uint16_t record, uint32_t absent)
{
    TKRegData data{};
    uint32_t size = sizeof(uint32_t);
    bool present = false;
    TKCatch([&] { present = TKRegReadIfPresent(record, &data, &size) != 0; });
    return present ? data.number : absent;
}

// Compares the whole state word, group and index together, so it is false throughout the repeat
// group.
bool Tracking(const SHcKeyboardMachine* m) { return m->current == kSHKeyStateTracking; }

// The arrows: Shift+Alt for whole bands, -4 with Alt, Ctrl for screens where the key has one,
// the tracking class, 252 for another modifier, else the plain class.
int32_t Arrow(uint16_t mods, bool tracking, int32_t bands, int32_t screen, int32_t track, int32_t plain)
{
    // The order of the tests decides. Shift+Alt must come before Alt alone, or the band classes
    // could not be reached. Ctrl+Left gives the screen class even while tracking; Ctrl+Up passes
    // -1 for screen, so it falls through to the tracking class, or outside tracking to
    // kSHKeyNoMatch, because Ctrl survives the mask. Shift alone still gives the plain class.
    const uint16_t relevant = mods & ~kStateBits;
    if ((mods & kShift) && (mods & kAlt)) return bands;
    if (mods & kAlt) return kTKSMNotHandled;
    if ((mods & kCtrl) && screen >= 0) return screen;
    if (tracking) return track;
    if (relevant & ~kShift) return kSHKeyNoMatch;
    return plain;
}

// A keypad digit with Alt and the keypad bit: the navigation class, or (with Ctrl) the event
// rewritten to the navigation key.
int32_t Keypad(TKEventRecord* e)
{
    const uint16_t vk = e->key.keyCode, mods = e->modifiers;
    if (vk == VK_NUMPAD5 || !(mods & kAlt) || !(mods & kPadBit)) return kTKSMNotHandled;
    // The caller admits VK_NUMPAD1 to VK_NUMPAD9 only, so digit is 1 to 9 and stays inside both
    // tables.
    const uint32_t digit = vk - VK_NUMPAD0;
    if (mods & kCtrl) {
        // Only the four corner digits have an entry. Ctrl+Alt with keypad 7 becomes Ctrl+Home; a
        // zero entry, such as the one for 8, leaves the event as it came.
        static constexpr uint16_t kNavigation[10] = {0, VK_END, 0, VK_NEXT, 0, 0, 0, VK_HOME, 0, VK_PRIOR};
        if (kNavigation[digit]) {
            e->key.keyCode = kNavigation[digit];
            e->modifiers = uint16_t(kCtrl | (mods & kShift));
        }
        // The event is not handled here even when rewritten: the changed key code and modifiers
        // stay in the record, and SHClassifyKeyEvent stores them after this returns.
        return kTKSMNotHandled;
    }
    static constexpr int32_t kClasses[10] = {kTKSMNotHandled, kSHKeyEnd,       kSHKeyDown,  kSHKeyScreenDown,
                                             kSHKeyLeft,      kTKSMNotHandled, kSHKeyRight, kSHKeyHome,
                                             kSHKeyUp,        kSHKeyScreenUp};
    // Alt and the keypad bit only chose the digit's meaning, so they are dropped before the
    // command sees the event; Shift stays.
    e->modifiers = mods & kShift;
    return kClasses[digit];
}

// The SHEET range under the active item, or null.
TDcRange* ActiveRange() { return SHRangeOf(SHActiveItem()); }

// Group 0's classifier of key events and notices.
uint32_t ClassifyGroup0(TKSMContext* ctx, uintptr_t)
{
    // Leaves the class in the context, where the transition lists of the current state are matched
    // against it. Key codes and characters both arrive as char events here, while group 1 works
    // from key down and key up.
    TKEventRecord* e = EventOf(ctx);
    ctx->value = e->kind == kTKEventChar     ? SHClassifyKeyEvent(Machine(ctx), e)
                 : e->kind == kTKEventNotice ? SHClassifyScrollNotice(e)
                                             : int32_t(kTKSMNotHandled);
    return 1;
}

uint32_t ClassifyGroup1(TKSMContext* ctx, uintptr_t)
{
    ctx->value = SHClassifyRepeat(Machine(ctx), EventOf(ctx));
    return 1;
}

// --- Actions ---

// A command of the view; a refused one beeps. A refused move, or one made at once, stays in group 0.
uint16_t Command(SHcKeyboardMachine* m, TKSMContext* ctx, SHKeyCommand command, TKEventRecord* e)
{
    // The class goes along with the command, since several rows share one command: the four arrows
    // all run QueueMove and differ only in ctx->value.
    const uint32_t rc = SHKeyboardCommand(m, command, ctx->value, e);
    if (rc == 0) return 1;
    // kSHKeyStayReady is no refusal: the move is done and merely must not enter the repeat group,
    // so it stays silent but still takes the branch below.
    if (rc != kSHKeyStayReady) TKBeep();
    if (command == SHKeyCommand::QueueMove || command == SHKeyCommand::RepeatMove) {
        // The row of a held move names the repeat group as its target, so the target is replaced.
        // Again is cleared because the ready list has a row for the same class, which would queue
        // the move a second time.
        ctx->target = kSHKeyStateReady;
        ctx->flags = uint16_t((ctx->flags | kTKSMWholeTarget) & ~kTKSMAgain);
    }
    return 1;
}

// --- The tables ---

constexpr TKSMRule kRules0[] = {
    {0, kTKEventChar, kTKSMNotHandled, ClassifyGroup0, 0},
    {0, kTKEventNotice, kTKSMNotHandled, ClassifyGroup0, 0},
    {0, kTKSMAny, kTKSMNotHandled, nullptr, 0},
};
// While a move key is held, its char events are swallowed and only key down and key up are
// classified. Otherwise one repeat of the key would count twice, once as key down and once as
// character.
constexpr TKSMRule kRules1[] = {
    {0, kTKEventChar, kTKSMConsumed, nullptr, 0},
    {0, kTKEventKeyDown, kTKSMNotHandled, ClassifyGroup1, 0},
    {0, kTKEventKeyUp, kTKSMNotHandled, ClassifyGroup1, 0},
    {0, kTKSMAny, kTKSMNotHandled, nullptr, 0},
};

// The target lies in another group, hence the whole target; Again hands the same class to the
// repeat list. The two action flags let Command put its own target and flags in place of the
// row's, which it does when a move is refused or already made.
constexpr uint16_t kMoveFlags = kTKSMWholeTarget | kTKSMAgain | kTKSMActionTarget | kTKSMActionFlags;
// Builds a row that runs a command. All rows share the one function Command, and the command
// itself travels in the row's last word.
constexpr TKSMTransition Run(int32_t cls, uint16_t next, SHKeyCommand command, uint16_t flags = 0)
{
    return {flags, cls, next, TKSMActionOf<Command>, uintptr_t(command)};
}
// Builds a row that only changes state, with no action.
constexpr TKSMTransition Go(int32_t cls, uint16_t next, uint16_t flags = 0)
{
    return {flags, cls, next, nullptr, 0};
}

using C = SHKeyCommand;
constexpr uint16_t kReady = kSHKeyStateReady, kTrack = kSHKeyStateTracking;
constexpr TKSMTransition kStart[] = {
    Go(kTKSMStart, kReady),
    {kTKSMWholeTarget, kTKSMAbort, kReady, TKSMActionOf<SHMachineReset>, 0},
    Go(kTKSMAny, kReady),
};
// clang-format off
constexpr TKSMTransition kReadyList[] = {
    Run(kSHKeyLeft, kSHKeyRepeat, C::QueueMove, kMoveFlags), Run(kSHKeyRight, kSHKeyRepeat, C::QueueMove, kMoveFlags),
    Run(kSHKeyUp, kSHKeyRepeat, C::QueueMove, kMoveFlags), Run(kSHKeyDown, kSHKeyRepeat, C::QueueMove, kMoveFlags),
    Run(kSHKeyScreenLeft, kSHKeyRepeat, C::QueueMove, kMoveFlags),
    Run(kSHKeyScreenRight, kSHKeyRepeat, C::QueueMove, kMoveFlags),
    Run(kSHKeyScreenUp, kSHKeyRepeat, C::QueueMove, kMoveFlags),
    Run(kSHKeyScreenDown, kSHKeyRepeat, C::QueueMove, kMoveFlags),
    Run(kSHKeyHome, kReady, C::QueueMove), Run(kSHKeyEnd, kReady, C::QueueMove),
    Run(kSHKeyFileEnd, kReady, C::QueueMove), Run(kSHKeyFileHome, kReady, C::QueueMove),
    Run(kSHKeyPrevSheet, kReady, C::QueueMove), Run(kSHKeyNextSheet, kReady, C::QueueMove),
    Run(kSHKeyEndTracking, kReady, C::QueueMove),
    Run(kSHKeyTrackLeft, kReady, C::TrackingMove), Run(kSHKeyTrackRight, kReady, C::TrackingMove),
    Run(kSHKeyTrackUp, kReady, C::TrackingMove), Run(kSHKeyTrackDown, kReady, C::TrackingMove),
    Run(kSHKeyPrevRange, kReady, C::TrackingMove), Run(kSHKeyNextRange, kReady, C::TrackingMove),
    Run(kSHKeyTrackFirst, kReady, C::TrackingMove), Run(kSHKeyTrackLast, kReady, C::TrackingMove),
    Run(kSHKeyTrackPrevSheet, kReady, C::TrackingMove), Run(kSHKeyTrackNextSheet, kReady, C::TrackingMove),
    Run(kSHKeyClear, kReady, C::ClearSelection), Run(kSHKeyClearAll, kReady, C::ClearSelection),
    Run(kSHKeyScrollBarA, kReady, C::ScrollBar), Run(kSHKeyScrollBarB, kReady, C::ScrollBar),
    Run(kSHKeyWholeColumns, kReady, C::WholeBands), Run(kSHKeyWholeRows, kReady, C::WholeBands),
    Run(kSHKeyWholeSheet, kReady, C::WholeBands),
    Run(kSHKeyDot, kReady, C::AnchorDot), Run(kSHKeyColon, kReady, C::AnchorColon),
    Go(kSHKeyStartEdit, kSHKeyStateEdit, kTKSMAgain), Go(kSHKeyClassicMenu, kSHKeyStateMenu, kTKSMAgain),
    Go(kSHKeyMacro, kSHKeyStateMacro, kTKSMAgain),
    Run(kSHKeyControl28, kReady, C::AsianChar), Run(kSHKeyEditBuffer, kReady, C::EditBuffer),
    Run(kSHKeyPoint, kReady, C::PointRange), Go(kSHKeyBeginTracking, kTrack),
    Go(kTKSMAny, kReady),
};
// Entered with Again from the ready or tracking list, so the class that led here is matched once
// more and its command runs; either row then returns to ready. The menu and macro lists work the
// same way.
constexpr TKSMTransition kEditList[] = {Run(kSHKeyStartEdit, kReady, C::StartCellEdit), Go(kTKSMAny, kReady)};
constexpr TKSMTransition kMenuList[] = {Run(kSHKeyClassicMenu, kReady, C::ClassicMenu), Go(kTKSMAny, kReady)};
constexpr TKSMTransition kMacroList[] = {Run(kSHKeyMacro, kReady, C::RunKeyMacro), Go(kTKSMAny, kReady)};
// Moves keep the machine in tracking, and so does a class without a row, such as a plain Page Up.
// Typing ends tracking first and then, through Again, starts the edit in the state after it.
// Return or Escape also ends tracking and passes its class on to the ready list, which has its own
// row for it.
constexpr TKSMTransition kTrackingList[] = {
    Run(kSHKeyTrackLeft, kTrack, C::TrackingMove, kTKSMActionTarget),
    Run(kSHKeyTrackRight, kTrack, C::TrackingMove, kTKSMActionTarget),
    Run(kSHKeyTrackUp, kTrack, C::TrackingMove, kTKSMActionTarget),
    Run(kSHKeyTrackDown, kTrack, C::TrackingMove, kTKSMActionTarget),
    Run(kSHKeyPrevRange, kTrack, C::TrackingMove, kTKSMActionTarget),
    Run(kSHKeyNextRange, kTrack, C::TrackingMove, kTKSMActionTarget),
    Run(kSHKeyTrackFirst, kTrack, C::TrackingMove, kTKSMActionTarget),
    Run(kSHKeyTrackLast, kTrack, C::TrackingMove, kTKSMActionTarget),
    Run(kSHKeyTrackPrevSheet, kTrack, C::TrackingMove, kTKSMActionTarget),
    Run(kSHKeyTrackNextSheet, kTrack, C::TrackingMove, kTKSMActionTarget),
    Run(kSHKeyStartEdit, kSHKeyStateEditAfterTracking, C::EndTracking, kTKSMAgain),
    Run(kSHKeyEndTracking, kReady, C::EndTracking, kTKSMAgain),
    Go(kTKSMAny, kTrack),
};
// Group 1: a reset goes back to group 0's ready state, so that no move stays held.
constexpr TKSMTransition kRepeatStart[] = {
    {kTKSMWholeTarget, kTKSMAbort, kReady, TKSMActionOf<SHMachineReset>, 0},
    Go(kTKSMAny, 0),
};
// Again is not set here, so Command has no flag to clear and only its target needs to be let
// through; the action flags bit of kMoveFlags is therefore left out.
constexpr uint16_t kRepeatFlags = kTKSMWholeTarget | kTKSMActionTarget;
// Each repeated key down runs RepeatMove and stays in this list. The end class runs FinishMove and
// needs the whole target to get back to group 0, while the last row's 1 is an index within this
// group.
constexpr TKSMTransition kRepeatList[] = {
    Run(kSHKeyLeft, kSHKeyRepeat, C::RepeatMove, kRepeatFlags), Run(kSHKeyRight, kSHKeyRepeat, C::RepeatMove, kRepeatFlags),
    Run(kSHKeyUp, kSHKeyRepeat, C::RepeatMove, kRepeatFlags), Run(kSHKeyDown, kSHKeyRepeat, C::RepeatMove, kRepeatFlags),
    Run(kSHKeyScreenLeft, kSHKeyRepeat, C::RepeatMove, kRepeatFlags),
    Run(kSHKeyScreenRight, kSHKeyRepeat, C::RepeatMove, kRepeatFlags),
    Run(kSHKeyScreenUp, kSHKeyRepeat, C::RepeatMove, kRepeatFlags),
    Run(kSHKeyScreenDown, kSHKeyRepeat, C::RepeatMove, kRepeatFlags),
    Run(kSHKeyRepeatEnd, kReady, C::FinishMove, kTKSMWholeTarget),
    Go(kTKSMAny, 1),
};
// clang-format on
template <size_t N>
constexpr TKSMList ListOf(const TKSMTransition (&transitions)[N])
{
    // Takes the count from the array itself, so a row added to a list needs no second change.
    return {uint16_t(N), transitions};
}
// The position in this array is the state's index, so the order must agree with the kSHKeyState
// constants. The edit list appears twice: once for an edit begun from ready, once for the one that
// follows the end of tracking.
constexpr TKSMList kStates0[] = {ListOf(kStart),       ListOf(kReadyList), ListOf(kEditList),
                                 ListOf(kMenuList),    ListOf(kMacroList), ListOf(kEditList),
                                 ListOf(kTrackingList)};
constexpr TKSMList kStates1[] = {ListOf(kRepeatStart), ListOf(kRepeatList)};
// The position here is the group number found in the high byte of a state; the destructor's test
// for group 1 depends on the repeat group being second.
constexpr TKSMGroup kGroups[] = {
    {0, uint16_t(std::size(kRules0)), kRules0, 0, kStates0, &kStates0[0]},
    {0, uint16_t(std::size(kRules1)), kRules1, 0, kStates1, &kStates1[0]},
};

}  // namespace

// Keeps the view as a plain pointer and takes no reference, so the view must outlive the machine's
// use of it.
SHcKeyboardMachine::SHcKeyboardMachine(SHWorksheetViewBase* owner)
    : TKcStateMachine(uint16_t(std::size(kGroups)), kGroups, kTKModeBase), view(owner)
{
    TKConstructed(this, kTKAllocUnmanaged);
}

SHcKeyboardMachine::~SHcKeyboardMachine()
{
    // Entering the repeat group raised the modal count; a machine deleted there lowers it,
    // or input would wait for good.
    if (current != kTKSMStopped && (current >> 8) == 1) TKStateMachineNotify(this, kTKSMNoteGroup, 1, 0);
    // Gives back the reference to the made range and clears the active view if that range is still
    // in it.
    SetMadeRange(nullptr);
}

// Replaces the range the machine made for itself. The caller hands over a reference it has already
// added, and this method releases the one held for the previous range. Passing the same range
// again therefore balances too, as each call brings its own reference. Null just drops the old
// range.
void SHcKeyboardMachine::SetMadeRange(TKcSafeObj* range)
{
    // The new range becomes active before the old one is released, so the active view is not left
    // on a released object.
    if (range) TKSetActiveView(range);
    if (made) {
        if (TKGetActiveView() == made && made != range) TKSetActiveView(nullptr);
        // repeat.target holds no reference of its own, so it must be cleared before the release
        // below could leave it dangling.
        if (repeat.target && static_cast<TKcSafeObj*>(repeat.target) == made) repeat.target = nullptr;
        // The blocks of a selection of several repaint (not while the machine goes with its view).
        if (range && made != range) SHSelectionForget(made);
        made->Release(0);
    }
    made = range;
    // The edit consoles name the new selection and show its cell.
    if (SheetToolBase* tool = range ? SHGetSheetTool() : nullptr)
        tool->PostNotice(kSHNoticeConsoleRefresh, 0);
}

// Turns a char event into a class and notes on the machine what the repeat group needs later.
// Blocked input is tested first and consumed; the tracking code comes before the general key
// codes, so it leaves pendingClass and keyCode alone. An event with neither code nor character
// keeps the initial value and is consumed.
int32_t SHClassifyKeyEvent(SHcKeyboardMachine* m, TKEventRecord* e)
{
    int32_t cls = kTKSMConsumed;
    if (m->view->inputBlocked & 0x1) {
        cls = kTKSMConsumed;
    } else if ((e->key.flags & kTKKeyHasCode) && e->key.keyCode == kSHKeyTrackingCode) {
        cls = kSHKeyBeginTracking;
    } else if (e->key.flags & kTKKeyHasCode) {
        m->lastKeyWasChar = 0;
        cls = SHClassifyVirtualKey(e, m);
        // SHClassifyRepeat returns this stored class for each repeat, so a held key is not
        // classified again.
        m->pendingClass = cls;
        // Read after the classification on purpose, because Keypad may have rewritten the event:
        // Ctrl+Alt with keypad 7 is stored as VK_HOME.
        m->keyCode = e->key.keyCode;
        m->keyModifiers = e->modifiers & ~uint16_t(0x30);
    } else if (e->key.flags & kTKKeyHasChar) {
        cls = SHClassifyCharacter(e, &m->macroLetter, m);
    }
    m->repeat.fromRepeat = (e->eventFlags & kModeBit) != 0;
    // Outside tracking each new key starts counting from zero; while tracking the count is carried
    // on.
    if (!Tracking(m)) m->repeat.count = 0;
    return cls;
}

// Maps a key code to a class. Two kinds of refusal occur: kTKSMNotHandled, and kSHKeyNoMatch,
// which no list names, so it falls to the list's last row and runs no command.
int32_t SHClassifyVirtualKey(TKEventRecord* e, SHcKeyboardMachine* m)
{
    const uint16_t mods = e->modifiers, relevant = mods & ~kStateBits;
    const bool tracking = Tracking(m), mode = e->eventFlags & kModeBit;
    const bool shift = mods & kShift, alt = mods & kAlt, ctrl = mods & kCtrl;
    const uint16_t vk = e->key.keyCode;
    switch (vk) {
    case VK_CANCEL:
        m->macroLetter = 0;  // no letter: the macro of an earlier Ctrl+letter key must not run
        return kSHKeyMacro;
    case VK_TAB:
        // Shift reverses the direction and is let through; Tab with Ctrl or Alt is left to others.
        return (relevant & ~kShift) ? kTKSMNotHandled : SHClassifyTabEnter(vk, mods, m);
    case VK_RETURN:
        // Must precede the modifier test: during tracking Return ends it whatever is held down.
        if (tracking) return kSHKeyEndTracking;
        if (mode || (relevant & ~(kShift | kCtrl))) return kTKSMNotHandled;
        return SHClassifyTabEnter(vk, mods, m);
    case VK_ESCAPE:
        return kSHKeyEndTracking;
    case VK_PRIOR:
    case VK_NEXT:
        // Only the Ctrl form has a meaning of its own in tracking. Without Ctrl the key goes on to
        // the screen classes, for which the tracking list has no row, so nothing moves.
        if (tracking && ctrl)
            return alt ? int32_t(kTKSMNotHandled)
                       : int32_t(vk == VK_PRIOR ? kSHKeyTrackPrevSheet : kSHKeyTrackNextSheet);
        if (relevant & ~(kShift | kCtrl)) return kTKSMNotHandled;
        if (vk == VK_PRIOR) return ctrl ? kSHKeyPrevSheet : kSHKeyScreenUp;
        return ctrl ? kSHKeyNextSheet : kSHKeyScreenDown;
    case VK_END:
        if (tracking) return alt ? int32_t(kTKSMNotHandled) : int32_t(kSHKeyTrackLast);
        if (relevant & ~(kShift | kCtrl)) return kTKSMNotHandled;
        return ctrl ? kSHKeyFileEnd : kSHKeyEnd;
    case VK_HOME:
        // Tested before Alt alone, which would otherwise refuse the whole-sheet key.
        if (shift && alt) return kSHKeyWholeSheet;
        if (alt) return kTKSMNotHandled;
        // Comes before the Ctrl test, so Ctrl+Home in tracking also goes to the first cell rather
        // than the file's start.
        if (tracking) return kSHKeyTrackFirst;
        if (ctrl && !(relevant & ~(kShift | kCtrl))) return kSHKeyFileHome;
        if (relevant & ~kShift) return kSHKeyNoMatch;
        return kSHKeyHome;
    case VK_LEFT:
        return Arrow(mods, tracking, kSHKeyWholeRows, kSHKeyScreenLeft, kSHKeyTrackLeft, kSHKeyLeft);
    case VK_UP:
        // Up and Down have no screen class with Ctrl; -1 tells Arrow so.
        return Arrow(mods, tracking, kSHKeyWholeColumns, -1, kSHKeyTrackUp, kSHKeyUp);
    case VK_RIGHT:
        return Arrow(mods, tracking, kSHKeyWholeRows, kSHKeyScreenRight, kSHKeyTrackRight, kSHKeyRight);
    case VK_DOWN:
        return Arrow(mods, tracking, kSHKeyWholeColumns, -1, kSHKeyTrackDown, kSHKeyDown);
    case VK_DELETE:
        if (mode) {
            TKBeep();
            return kTKSMNotHandled;
        }
        // Ctrl is the one modifier allowed, so Shift+Delete is not handled here.
        if (relevant & ~kCtrl) return kTKSMNotHandled;
        return ctrl ? kSHKeyClearAll : kSHKeyClear;
    case VK_F2: {
        if (mode) return kTKSMNotHandled;
        TKcObject* active = TKGetActiveView();
        // Editing starts only with a range in the active view and no modifier held.
        const bool range = active && active->CastTo(kSHTraitRange);
        return range && !relevant ? int32_t(kSHKeyStartEdit) : int32_t(kTKSMNotHandled);
    }
    case VK_F3:
        if (relevant == kShift) return kSHKeyEditBuffer;
        if (!alt) TKBeep();
        return kTKSMNotHandled;
    case VK_F4:
        return mode || alt || ctrl ? int32_t(kTKSMNotHandled) : int32_t(kSHKeyPoint);
    default:
        if (vk >= VK_NUMPAD1 && vk <= VK_NUMPAD9) return Keypad(e);
        return kTKSMNotHandled;
    }
}

// Makes sure a range of this worksheet is active, then chooses the class for Tab or Enter from the
// selection and the user's setting. A single cell moves the selection itself; a selection of
// several cells or members uses the tracking classes, which move within it.
int32_t SHClassifyTabEnter(uint16_t key, uint16_t mods, SHcKeyboardMachine* m)
{
    SHcMVDS* ws = m->view->worksheet;
    if (!ws) return kTKSMNotHandled;
    TDcRange* shown = ActiveRange();
    if (!shown || shown->Record() != ws->doc) {
        // The six words are first column, row and sheet, then last column, row and sheet. The
        // default is the top left cell of the current sheet, used when there is neither an active
        // range nor a cell pointer.
        uint16_t extent[6] = {0, 0, uint16_t(ws->CurrentSheet()), 0, 0, uint16_t(ws->CurrentSheet())};
        if (TDcRange* active = SHGetActiveRange(ws, false)) {
            SHGetRangeExtentEx(active, extent);
        } else if (ws->hasCellPointer) {
            const SHCellRange& p = ws->cellPointer;
            const uint32_t words[6] = {p.firstColumn, p.firstRow, p.firstSheet,
                                       p.lastColumn,  p.lastRow,  p.lastSheet};
            for (int i = 0; i < 6; ++i) extent[i] = uint16_t(words[i]);
        }
        SHcRange* range = SHRangeOver(ws->doc, extent, 0);
        // This reference is the one SetMadeRange takes over, so it is not released here.
        range->AddRef(0);
        m->SetMadeRange(range);
    }
    // Enter paints the selection while the format painter is armed.
    if (key == VK_RETURN) SHRangePaintSelected(ActiveRange());
    // Asked again because SetMadeRange may just have changed the active item; shown could still be
    // null or belong to another document.
    TDcRange* range = ActiveRange();
    if (!range) return kTKSMNotHandled;
    m->repeat.target = range;
    const bool screens = RegNumber(kRegTabReturn, kTabDefault) == kSHTabScreens;
    const bool shift = mods & kShift, ctrl = mods & kCtrl;
    const uint16_t state = SHGetRangeState(range);
    TKcObject* active = TKGetActiveView();
    const bool several =
        (active && active->CastTo(kTKTraitViewSetMembers)) || !(state & 0x1) || (state & 0x100);
    if (key == VK_TAB) {
        // Counts on the right class being one above the left: Shift adds 0 and gives left, no
        // Shift adds 1 and gives right. Renumbering the classes would break this.
        if (several) return (screens ? kSHKeyScreenLeft : kSHKeyTrackLeft) + !shift;
        return screens ? (shift ? kSHKeyScreenLeft : kSHKeyScreenRight) : (shift ? kSHKeyLeft : kSHKeyRight);
    }
    // Picks one of four consecutive classes from kSHKeyTrackUp on: Shift adds 0, no modifier 1,
    // Ctrl+Shift 2 and Ctrl alone 3. Their numeric order must stay as it is.
    if (several) return kSHKeyTrackUp + !shift + 2 * ctrl;
    // With the screens setting Enter moves nothing on a single cell; it is consumed so that
    // nothing else acts on it.
    if (screens) return kTKSMConsumed;
    return shift ? kSHKeyUp : kSHKeyDown;
}

int32_t SHClassifyCharacter(TKEventRecord* e, uint32_t* letter, SHcKeyboardMachine* m)
{
    m->lastKeyWasChar = 1;
    const uint16_t mods = e->modifiers;
    if (mods & kAlt) return kTKSMNotHandled;
    const uint16_t trail = e->key.character >> 8;
    // A non-zero high byte stands for the character, else the low byte does: 0x002F gives 0x2F,
    // the slash.
    const uint32_t ch = trail ? trail : e->key.character & 0xFF;
    const bool mode = e->eventFlags & kModeBit;
    if (mode && ch == '.') return kSHKeyDot;
    if (mode && ch == ':') return kSHKeyColon;
    if (ch == '/' || ch == '<') {
        // The key setting holds either the character's own code, 47 for the slash or 60 for the
        // less-than sign, or the value that accepts both. With no record for the menu setting, the
        // character goes on as ordinary typing.
        const uint32_t key = RegNumber(kRegClassicMenuKey, 0);
        if (RegNumber(kRegClassicMenu, 0) == 1 && (key == kClassicMenuAnyKey || key == ch))
            return kSHKeyClassicMenu;
    }
    if (mods & kCtrl) {
        if (mode) return kTKSMNotHandled;
        // A letter without its macro goes on to the menu bar's shortcut keys.
        if (uint32_t control = TKKeyEventCtrlLetter(e)) {
            // The letter is stored only when the worksheet has a macro for it, so RunKeyMacro does
            // not find a letter without one.
            if (!SHKeyMacroOf(m->view->worksheet, control)) return kTKSMNotHandled;
            *letter = control;
            return kSHKeyMacro;
        }
        return ch == 28 ? int32_t(kSHKeyControl28) : int32_t(kTKSMNotHandled);
    }
    SHcMVDS* ws = m->view->worksheet;
    // Typed before any move or click made a selection: the cell pointer's cell becomes it.
    if (ws && !SHGetActiveSheet(ws, true)) SHSelectCellPointer(m);
    // Checked again, since selecting the cell pointer may have produced no active sheet; then the
    // character is not handled and no edit starts.
    return ws && SHGetActiveSheet(ws, false) ? int32_t(kSHKeyStartEdit) : int32_t(kTKSMNotHandled);
}

int32_t SHClassifyScrollNotice(TKEventRecord* e)
{
    if (e->notice.value != kSHNoticeScrollBar) return kTKSMNotHandled;
    // The bar's own style word tells a horizontal bar (38) from a vertical one.
    const auto* bar = dynamic_cast<const TKcScrollBar*>(e->notice.sender);
    // A sender that is not a scroll bar makes the cast null and is classed like a vertical bar.
    return bar && !(bar->scrollStyle & kTKScrollVertical) ? kSHKeyScrollBarA : kSHKeyScrollBarB;
}

// Classifies events while a move key is held. Another key going down ends the repeat, but another
// key going up does not: releasing Shift while Right is held is not handled, and the machine stays
// in the repeat list.
int32_t SHClassifyRepeat(SHcKeyboardMachine* m, TKEventRecord* e)
{
    const bool same = (e->key.flags & kTKKeyHasCode) && e->key.keyCode == m->keyCode;
    if (e->kind == kTKEventKeyDown && same) {
        // Keeps the key data of the latest repeat for the command, which runs with the class of
        // the first press.
        m->repeat.word = e->key.keyData;
        ++m->repeat.count;
        return m->pendingClass;
    }
    if (e->kind == kTKEventKeyDown || (e->kind == kTKEventKeyUp && same)) return kSHKeyRepeatEnd;
    return kTKSMNotHandled;
}

uint16_t SHMachineReset(SHcKeyboardMachine* m)
{
    SHShowHiddenCursor(m);  // a cancelled move leaves no cell pointer hidden
    m->pendingClass = kTKSMNotHandled;
    // Also clears the target and the count. The made range is untouched; its reference stays with
    // SetMadeRange.
    m->repeat = {};
    return 1;
}
