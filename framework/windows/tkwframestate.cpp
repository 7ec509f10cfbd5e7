// The frame state: counting modes, the shown mode, readiness, the command source, the wait
// cursor, the notices it hears and the mode switch for all frames.
#include "framework/windows/tkwframestate.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkviewiface.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframemodes.h"
#include "framework/windows/tkwiconbar.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwview.h"
#include "platform/win32/w32cursor.h"

#include <algorithm>
#include <cstring>

namespace {

// A view that casts to one of these classes makes the constructor wait for the attach notice
// before it registers.
constexpr TKClassId kAttachingViewData[2] = {kTKcAppSDIViewDataId, kBKInPlaceViewDataClass};
// Register and Unregister both walk this table, so a code added here is listened to and withdrawn
// alike.
constexpr uint32_t kHubNotices[] = {TKNoticeChanged,   TKNoticePropertyChanged, kTKNoticeEnabled,
                                    kTKNoticeDisabled, kTKNoticeUpdatePending,  kTKNoticeColours};
// The frame manager's selection events (the second: the selection changed).
constexpr uint32_t kModelNotices[] = {kTKEventActivated, kTKEventDeactivated, kTKEventNoneLeft};

// Mode 1's indicator: at most one of its modes is set.
bool Primary(uint32_t mode) { return TKModeIndicator(mode) == kVRDItemStatusModes; }

// Null while there is no window application, so each caller tests it first.
std::vector<TKcFrameState*>* Registry()
{
    TKWindowApp* app = TKGetWindowApp();
    return app ? &app->frameStates : nullptr;
}

// Null when the window has no frame link, or when the link's view state is of another class.
TKcFrameState* StateOfWindow(TKcWindow* top)
{
    TKFrameLink* link = TKFrameLinkOf(top);
    return link ? dynamic_cast<TKcFrameState*>(link->ViewState()) : nullptr;
}

// Calls body(bar) for every bar; a bar may leave the ring while it is called.
template <typename Body>
void ForEachBar(TKcFrameState* state, Body&& body)
{
    // The successor is read before the call, so the called bar may unlink itself. The saved
    // successor must still be in the ring when the body returns.
    for (TKListLink* l = state->bars.First(); l != &state->bars.sentinel;) {
        TKListLink* next = l->next;
        body(static_cast<TKcBar*>(l->object));
        l = next;
    }
}

// A call on one bar: its errors stay with it, out of memory goes on.
template <typename Body>
void Guarded(Body&& body)
{
    // Dropping the other errors lets a loop over the bars go on to the next bar after one has
    // failed.
    TKCaught caught = TKCatch(body);
    if (caught && caught.code == kTKErrOutOfMemory) TKThrow(caught.code);
}

// Three ways of counting. Modes 12 and 15 nest and can fall below zero, which is why readers test
// for > 0 and not for nonzero. Modes outside the primary group are plain flags, so setting one
// twice still needs one clear. Primary modes exclude each other.
void Count(TKcFrameState* s, uint32_t mode, bool on)
{
    if (mode == kTKModeBars || mode == kTKModeBusy) {
        s->modes[mode].counter += on ? 1 : -1;
    } else if (!Primary(mode)) {
        s->modes[mode].counter = on ? 1 : 0;
    } else {
        // The whole group is cleared first. Switching a primary mode off therefore ends in Ready,
        // even if a different primary mode was the one set.
        for (uint32_t m = 0; m < kTKModeCount; ++m)
            if (Primary(m)) s->modes[m].counter = 0;
        s->modes[on ? mode : uint32_t(kTKModeReady)].counter = 1;
    }
}

// Called after every mode change, so it must be repeatable: savedCursor is nonzero only while
// there is a cursor to put back.
void FollowWaitCursor(TKcFrameState* s)
{
    bool waiting = s->modes[kTKModeWait].counter > 0 || s->modes[kTKModeBusy].counter > 0;
    if (waiting) {
        HCURSOR current = GetCursor();
        // Without this return a second call would save the wait cursor over the real one, and the
        // end of the wait would restore the wait cursor.
        if (current == s->waitCursor) return;
        s->savedCursor = current;
        TKWindowSetCursor(s->frame, s->waitCursor);
    } else if (s->savedCursor) {
        TKWindowSetCursor(s->frame, s->savedCursor);
        s->savedCursor = 0;
    }
}

// Mode 12 has just come on: the bars take the frame's window, the command source and every
// mode as it stands.
void BarsCameOn(TKcFrameState* s, uint8_t changed)
{
    // The source is taken before the bars are told, so that SourceChanged hands them the current
    // one. Mode 5 holds back only this telling, not the replay of modes below.
    bool active = TKStateIsActiveFrame(s);
    if (active) {
        TKStateTakeCommandSource(s);
        if (s->modes[kTKModeIdle5].counter <= 0)
            ForEachBar(s, [&](TKcBar* bar) {
                // Both calls share one guard: a bar that fails in SourceChanged also misses its
                // UpdateMenuItem.
                Guarded([&] {
                    bar->SourceChanged(s->frame, s->source.object);
                    bar->UpdateMenuItem();
                });
            });
    }
    // While mode 12 was off the bars heard of no mode but the error box, so the counters are
    // replayed to them. If mode 12 itself was switched on, TKFrameStateSetMode has already told
    // them of it, hence the exception for changed.
    ForEachBar(s, [&](TKcBar* bar) {
        for (uint32_t m = 0; m < kTKModeCount; ++m)
            if (m != changed) Guarded([&] { bar->ModeChanged(m, s->modes[m].counter > 0); });
    });
    if (!active) return;
    TKStateTakeCommandSource(s);
    // With another mode shown the refresh is put off: the pending bit makes TKFrameStateSetMode
    // mark an update once Ready is shown again.
    if (TKStateShownMode(s) == kTKModeReady)
        TKStateRefreshBars(s, nullptr);
    else
        s->bits |= kTKStateUpdatePending;
}

// The registered bit makes a repeated call harmless, so an attach notice cannot add the links
// twice. A view without the link interface gets the application's notices only.
void Register(TKcFrameState* s)
{
    if (s->bits & kTKStateRegistered) return;
    if (auto* model = s->view ? static_cast<TKcLinkIface*>(s->view->CastTo(kTKTraitLinkIface)) : nullptr)
        for (uint32_t code : kModelNotices) model->AddLink(s, code, 0);
    for (uint32_t code : kHubNotices) TKAppListen(s, code);
    s->bits |= kTKStateRegistered;
}

// Mirrors Register and does nothing unless it ran, so both the detach notice and the destructor
// may lead here.
void Unregister(TKcFrameState* s)
{
    if (!(s->bits & kTKStateRegistered)) return;
    if (auto* model = s->view ? static_cast<TKcLinkIface*>(s->view->CastTo(kTKTraitLinkIface)) : nullptr)
        for (uint32_t code : kModelNotices) model->RemoveLinksTo(s, code, 0);
    for (uint32_t code : kHubNotices) TKAppUnlisten(s, code);
    s->bits &= ~kTKStateRegistered;
}

void DetachBars(TKcFrameState* s, uint32_t value)
{
    // Withdrawn first, so that the model and hub notices no longer reach bars that are being taken
    // apart.
    Unregister(s);
    ForEachBar(s, [&](TKcBar* bar) {
        Guarded([&] { bar->Detach(value); });
        // The shortcuts are cleared before Discard, which deletes the bar; other functions test
        // them for null before use.
        if (bar == s->iconBar) s->iconBar = nullptr;
        if (bar == s->statusLine) s->statusLine = nullptr;
        bar->Discard();
    });
    TKPtrHolderDtor(&s->source, 0);
    s->barPositions[0] = s->barPositions[1] = 0;
}

// The command object of a view: the object it is the view part of, as a safe object.
TKcSafeObj* CommandObject(TKcViewIface* view)
{
    TKcObject* o = view ? view->GetNamedObject() : nullptr;
    return TKCastTo<TKcSafeObj>(o, kTKcSafeObjId);
}

// The frame's command source on its frame manager: the first present of its current target,
// its saved target and the view that stands in for its active view, as its command object;
// else the active view itself.
TKcSafeObj* CommandSourceOf(TKcFrameMgr* manager)
{
    if (!manager) return nullptr;
    TKcViewIface* active = TKFrameGetActiveView(manager);
    auto* saved = manager->savedObject.object ? TKViewIfaceOf(manager->savedObject.object) : nullptr;
    TKcObject* stand = active ? active->Substitute() : nullptr;
    for (TKcViewIface* candidate : {manager->target, saved, stand ? TKViewIfaceOf(stand) : nullptr})
        if (TKcSafeObj* source = CommandObject(candidate)) return source;
    // An active view ends the search even when its command object is null; the application-wide
    // active view counts only when the manager has none.
    if (active) return CommandObject(active);
    // A worksheet's selection is made active by its view, not through the manager.
    return TKCastTo<TKcSafeObj>(TKGetActiveView(), kTKcSafeObjId);
}

// Takes the command source again; when another object became the source, the bars hear of
// it (unless mode 5 keeps them where they are), so that they show the object now active.
bool TakeSourceAndTellBars(TKcFrameState* s)
{
    // Kept for comparing identity only. It is not dereferenced after the source has been taken
    // again, when the old object may be gone.
    TKcObject* before = static_cast<TKcObject*>(s->source.object);
    bool changed = TKStateTakeCommandSource(s);
    auto* source = static_cast<TKcSafeObj*>(static_cast<TKcObject*>(s->source.object));
    if (source != before && s->modes[kTKModeBars].counter > 0 && s->modes[kTKModeIdle5].counter <= 0)
        ForEachBar(s, [&](TKcBar* bar) { Guarded([&] { bar->SourceChanged(s->frame, source); }); });
    // Not the same as "source differs from before": this is the answer of
    // TKStateTakeCommandSource, which concerns the commands trait.
    return changed;
}

// Marks an update only when the source has the commands trait or has just lost it; moving between
// two sources without it marks nothing.
void CommandSourceChanged(TKcFrameState* s)
{
    if (TakeSourceAndTellBars(s)) TKAppMarkUpdate(1);
}

}  // namespace

TKcFrameState::TKcFrameState(TKcWindow* frameWindow, TKcObject* viewObject, uint16_t mode)
    : frame(frameWindow), view(viewObject)
{
    classTag = "FrSt";
    waitCursor = LoadCursorA(0, MAKEINTRESOURCEA(IDC_WAIT));
    TKcFrameState* inherited = nullptr;
    // Climbs the owner chain and stops at the first window with a frame state.
    for (TKcWindow* w = frame ? frame->owner : nullptr; w && !inherited; w = w->owner)
        inherited = StateOfWindow(w);
    if (inherited) {
        // Only the counters are copied, so a frame opened during a wait starts in that wait. The
        // names stay behind because each state frees its own.
        for (uint32_t m = 0; m < kTKModeCount; ++m) modes[m].counter = inherited->modes[m].counter;
    } else {
        modes[kTKModeBars].counter = 1;
        modes[kTKModeReady].counter = 1;
    }
    // Listened to from the start and outside Register, so Unregister leaves it in place.
    TKAppListen(this, kTKNoticeBarPositions);
    bool attaching = false;
    // A null view counts as not attaching, so such a frame registers at once.
    for (TKClassId id : kAttachingViewData) attaching = attaching || (view && view->CastTo(id));
    if (attaching) {
        TKAppListen(this, kTKNoticeFrameAttach);
        TKAppListen(this, kTKNoticeFrameDetach);
    } else {
        // No attach notice ever comes for such a frame: it follows its model from the start.
        Register(this);
    }
    if (auto* registry = Registry()) registry->push_back(this);
    TKConstructed(this, mode);
}

TKcFrameState::~TKcFrameState()
{
    // Leaves the registry first: TKFrameStatesSetMode looks each state up there before using it,
    // and so skips this one.
    if (auto* registry = Registry())
        registry->erase(std::remove(registry->begin(), registry->end(), this), registry->end());
    DetachBars(this, 0);
    for (auto& entry : modes) TKMemFree(entry.name);
}

void* TKcFrameState::CastTo(TKClassId id)
{
    // The listener base lies at its own offset in the object, so the pointer must be converted
    // here, before it becomes void*.
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
    return TKcSafeObj::CastTo(id);
}

bool TKcFrameState::Ready() { return TKStateIsReady(this); }
bool TKcFrameState::ModeCounted(int mode) { return mode >= 0 && TKStateCountIsSet(this, uint32_t(mode)); }

// Out of memory ends here as an update mark, other errors go on to the sender. Errors of single
// bars have mostly been dropped by Guarded before that.
uint32_t TKcFrameState::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    TKCaught caught = TKCatch([&] {
        switch (code) {
        case kTKNoticeDisabled:
        case kTKNoticeEnabled:
            ForEachBar(this, [&](TKcBar* bar) { Guarded([&] { bar->Enable(code == kTKNoticeEnabled); }); });
            break;
        case kTKNoticeColours:
            ForEachBar(this, [&](TKcBar* bar) { Guarded([&] { bar->ColoursChanged(); }); });
            break;
        case kTKNoticePreference:
            if (auto* change = reinterpret_cast<const TKPropertyNotice*>(data);
                change && change->id == kTKPropBarsSwitch)
                TKFrameStateSetMode(this, kTKModeBars, change->value != 0);
            break;
        case TKNoticeChanged:
        case kTKNoticeUpdatePending:
            TKStateRefreshBars(this, nullptr);
            break;
        case TKNoticePropertyChanged:
            // The data is the changed object, passed on so that a bar can limit its update; the
            // notices above pass null instead.
            TKStateRefreshBars(this, reinterpret_cast<TKcObject*>(data));
            break;
        case kTKNoticeFrameAttach:
            // The notice reaches the states of all listening frames, so each compares the window
            // with its own.
            if (reinterpret_cast<TKcWindow*>(data) == frame && !(bits & kTKStateDetached)) {
                TKIconBarCreate(this);
                TKStateTakeCommandSource(this);
                // Last, so that model and hub notices begin only after the icon bar and the source
                // have been set up.
                Register(this);
            }
            break;
        case kTKNoticeFrameDetach:
            if (reinterpret_cast<TKcWindow*>(data) == frame && !(bits & kTKStateDetached))
                DetachBars(this, 0);
            break;
        case kTKNoticeBarPositions:
            barPositions[0] = barPositions[1] = 0;
            ForEachBar(this, [&](TKcBar* bar) { Guarded([&] { bar->PositionsReset(); }); });
            break;
        case kTKEventActivated:
        case kTKEventNoneLeft:
            CommandSourceChanged(this);
            break;
        case kTKEventDeactivated:
            // The source is kept on deactivation; only the states of the bars are brought up to
            // date.
            if (TKStateIsActiveFrame(this)) TKStateRefreshBars(this, nullptr);
            break;
        default:
            break;
        }
    });
    if (caught) {
        if (caught.code != kTKErrOutOfMemory) TKThrow(caught.code);
        TKAppMarkUpdate(0);
    }
    return 0;
}

void TKStatesActiveViewChanged()
{
    TKcFrameState* s = TKActiveFrameStateRecord();
    if (!s || !TKStateIsActiveFrame(s)) return;
    // Every move of the cell pointer makes a new selection: only the status line follows it
    // here. The property panel follows the pointer itself, and a new object hides it.
    TKcObject* before = static_cast<TKcObject*>(s->source.object);
    // The status line is told only if the object differs afterwards, so a repeated call for the
    // same source costs it nothing.
    Guarded([&] { TKStateTakeCommandSource(s); });
    auto* source = static_cast<TKcSafeObj*>(static_cast<TKcObject*>(s->source.object));
    if (s->statusLine && source != before && s->modes[kTKModeBars].counter > 0 &&
        s->modes[kTKModeIdle5].counter <= 0)
        Guarded([&] { s->statusLine->SourceChanged(s->frame, source); });
}

// Works by comparing before and after: whether Ready was shown and whether mode 12 was positive
// are read before counting, since the notices and BarsCameOn depend on the transition.
void TKFrameStateSetMode(TKcFrameState* s, uint8_t mode, bool on)
{
    if (mode >= kTKModeCount) return;
    bool wasReady = TKStateShownMode(s) == kTKModeReady;
    TKCaught caught = TKCatch([&] {
        bool hadBars = s->modes[kTKModeBars].counter > 0;
        Count(s, mode, on);
        // Tested after counting: switching mode 12 on is reported to the bars, but the step that
        // brings it to zero is not. The error box is reported regardless.
        if (s->modes[kTKModeBars].counter > 0 || mode == kTKModeErrorBox) {
            // The state after counting, not the argument: clearing one of two nested busy calls
            // still reports true.
            bool state = s->modes[mode].counter > 0;
            ForEachBar(s, [&](TKcBar* bar) { Guarded([&] { bar->ModeChanged(mode, state); }); });
        }
        // Busy pushes mode 12 down. From 1, two nested busy calls take it to 0 and -1; the first
        // release gives 0, the second 1, and only then do the bars come on again.
        if (mode == kTKModeBusy) Count(s, kTKModeBars, !on);
        if (!hadBars && s->modes[kTKModeBars].counter > 0) BarsCameOn(s, mode);
    });
    if (caught) {
        if (caught.code != kTKErrOutOfMemory) TKThrow(caught.code);
        TKAppMarkUpdate(0);
    }
    // Also reached after out of memory, so the cursor and the notices still match the counters.
    FollowWaitCursor(s);
    bool ready = TKStateShownMode(s) == kTKModeReady;
    if (ready && !wasReady) {
        TKNoticeHub()->PostNotice(kTKNoticeReady, uintptr_t(s));
        if (s->bits & kTKStateUpdatePending) {
            TKAppMarkUpdate(1);
            s->bits &= ~kTKStateUpdatePending;
        }
    } else if (!ready && wasReady && TKStateShownMode(s) != kTKModeWait) {
        // A wait posts no such notice, so listeners can receive the ready notice without a
        // not-ready one before it.
        TKNoticeHub()->PostNotice(kTKNoticeNotReady, uintptr_t(s));
    }
}

void TKFrameStatesSetMode(uint8_t mode, bool on)
{
    auto* registry = Registry();
    if (!registry) return;
    // A state may go while the mode is applied: walk a copy and skip the ones gone.
    std::vector<TKcFrameState*> states = *registry;
    // A state created during the walk is not in the copy and is not switched by it.
    for (TKcFrameState* s : states)
        if (std::find(registry->begin(), registry->end(), s) != registry->end())
            TKFrameStateSetMode(s, mode, on);
}

bool TKStateCountIsSet(const TKcFrameState* s, uint32_t mode)
{
    return mode < kTKModeCount && s->modes[mode].counter > 0;
}

// The lowest-numbered mode wins if several qualify. Ready is also the answer when none does, so it
// does not prove that counter 1 is set.
uint32_t TKStateShownMode(const TKcFrameState* s)
{
    for (uint32_t m = 0; m < kTKModeCount; ++m)
        if (TKModeCanShow(m) && Primary(m) && s->modes[m].counter > 0) return m;
    return kTKModeReady;
}

// Stricter than the shown mode: busy does not have to be shown to make the frame unready.
bool TKStateIsReady(const TKcFrameState* s)
{
    return TKStateShownMode(s) == kTKModeReady && s->modes[kTKModeBusy].counter <= 0;
}

// Selects by bit 1 of the mode word, without regard to the primary group, so it can differ from
// TKStateShownMode.
uint32_t TKStateStatusMode(const TKcFrameState* s)
{
    for (uint32_t m = 0; m < kTKModeCount; ++m)
        if ((TKFrameModeWord(m) & 1) && s->modes[m].counter > 0) return m == 24 ? 3 : m;
    return 99;
}

uint32_t TKStateShownName(const TKcFrameState* s) { return TKModeNameId(TKStateShownMode(s)); }

// The state owns the text and frees it in its destructor, so callers must not free it or keep it
// longer. If modes share an id, the first one holds the cached copy.
const char* TKStateModeName(TKcFrameState* s, uint32_t nameId)
{
    if (!nameId) return nullptr;
    for (uint32_t m = 0; m < kTKModeCount; ++m) {
        if (TKModeNameId(m) != nameId) continue;
        if (!s->modes[m].name) {
            const char* text = TKFrameModeText(nameId);
            s->modes[m].name = TKStrDupIn(kTKGeneralPool, 0, 0, text ? text : "");
        }
        return s->modes[m].name;
    }
    return nullptr;
}

uint32_t TKModeIndicator(uint32_t mode) { return mode < kTKModeCount ? TKFrameModeRecord(mode)[1] : 0; }
uint32_t TKModeNameId(uint32_t mode) { return mode < kTKModeCount ? TKFrameModeRecord(mode)[2] : 0; }
uint32_t TKModeProperty(uint32_t mode) { return mode < kTKModeCount ? TKFrameModeRecord(mode)[3] : 0; }
bool TKModeCanShow(uint32_t mode) { return TKFrameModeWord(mode) & 4; }

bool TKStateIsActiveFrame(const TKcFrameState* s)
{
    TKcWindow* active = TKGetActiveFrame();
    return active && s->frame == active && !(active->style & 0x80000);
}

// False with the old source kept when the frame is not active or nothing is found. Otherwise true
// whenever the source has the commands trait, even if it is the same object, or when the previous
// one had it and this one does not.
bool TKStateTakeCommandSource(TKcFrameState* s)
{
    if (!TKStateIsActiveFrame(s)) return false;
    TKcSafeObj* found = CommandSourceOf(dynamic_cast<TKcFrameMgr*>(s->view));
    if (!found) return false;
    TKPtrAssign(&s->source, found);
    // Read before the bit is rewritten, so that losing the trait can be reported.
    bool had = s->bits & kTKStateSourceCommands;
    if (found->CastTo(kTKTraitViewSetMembers)) {
        s->bits |= kTKStateSourceCommands;
        return true;
    }
    s->bits &= ~kTKStateSourceCommands;
    return had;
}

// Adds up side by side: bars using 30 and 10 at the top give sums[1] = 40. The calls are not
// guarded, so a bar's error reaches the caller.
void TKStateBarsSpace(TKcFrameState* s, int32_t sums[4])
{
    sums[0] = sums[1] = sums[2] = sums[3] = 0;
    ForEachBar(s, [&](TKcBar* bar) {
        int32_t side[4] = {};
        bar->SpaceUsed(&side[0], &side[1], &side[2], &side[3]);
        for (int i = 0; i < 4; ++i) sums[i] += side[i];
    });
}

void TKStateBarsContext(TKcFrameState* s, uintptr_t a, uintptr_t b)
{
    ForEachBar(s, [&](TKcBar* bar) { Guarded([&] { bar->ShowContext(a, b); }); });
}

void TKStateBarsFrameSized(TKcFrameState* s)
{
    ForEachBar(s, [&](TKcBar* bar) { Guarded([&] { bar->FrameSized(); }); });
}

void TKStateRefreshIconBar(TKcFrameState* s)
{
    // Null before the bar is made and after DetachBars.
    if (s->iconBar) s->iconBar->Refresh();
}

void TKStateRefreshBars(TKcFrameState* s, TKcObject* changed)
{
    if (s->modes[kTKModeBars].counter <= 0) return;
    ForEachBar(s, [&](TKcBar* bar) {
        if (bar->GetShown() && bar->GetOption()) Guarded([&] { bar->UpdateStates(changed); });
    });
}

void TKBarRefresh(TKcFrameState* s, TKcListenerPart* owner)
{
    if (!s || !TKStateIsActiveFrame(s) || s->modes[kTKModeBars].counter <= 0) return;
    TakeSourceAndTellBars(s);
    // Mode 5 stops here, after the source has been stored: the bars keep their old owner and are
    // not refreshed.
    if (s->modes[kTKModeIdle5].counter > 0) return;
    ForEachBar(s, [&](TKcBar* bar) {
        Guarded([&] {
            // Set before Refresh, because tool buttons read their items from the owner.
            bar->SetMenuOwner(owner);
            bar->Refresh();
        });
    });
}

TKcFrameState* TKFrameStateOf(TKcObject* object) { return StateOfWindow(TKGetTopLevelOf(object)); }

TKcFrameState* TKActiveFrameStateRecord() { return StateOfWindow(TKGetActiveFrame()); }

TKcModeScope::TKcModeScope() : TKcBasicObject(kTKModeNotNew) { TKConstructed(this, kTKModeNotNew); }

// Delegating completes the object before Switch runs, so if Switch throws, the destructor still
// undoes the switch and releases the state.
TKcModeScope::TKcModeScope(uint8_t m, TKcWindow* window, bool on) : TKcModeScope() { Switch(m, window, on); }

TKcModeScope::~TKcModeScope()
{
    // End reads the held state, so it must come before the release.
    End();
    TKPtrHolderDtor(&state, 0);
}

void* TKcModeScope::CastTo(TKClassId id) { return id == 0 ? static_cast<TKcObject*>(this) : nullptr; }

void TKcModeScope::Switch(uint8_t m, TKcWindow* window, bool on)
{
    End();
    TKcFrameState* s = StateOfWindow(TKGetTopLevelWindow(window));
    if (!s) return;
    TKPtrAssign(&state, s);
    if (TKModeCanShow(m)) {
        // Already as wanted: mode stays kTKModeNone and End does nothing, so of two nested scopes
        // only the outer one undoes the switch.
        if ((s->modes[m].counter > 0) == on) return;
        savedShown = uint8_t(TKStateShownMode(s));
    } else if (m == kTKModeBars) {
        // Counted, so there is no test for already set; each scope adds one step and End takes it
        // back.
        savedShown = kTKModeBars;
    } else {
        return;
    }
    // Recorded before the change is applied, so that End can undo it even if applying it throws.
    mode = m;
    wanted = on;
    TKFrameStatesSetMode(m, on);
}

void TKcModeScope::End()
{
    if (mode == kTKModeNone) return;
    uint8_t m = mode;
    // Cleared before undoing, so a second End or the destructor does not undo twice.
    mode = kTKModeNone;
    TKFrameStatesSetMode(m, !wanted);
    auto* s = static_cast<TKcFrameState*>(state.object);
    // Clearing a primary mode falls back to Ready, so only a mode that was switched on can leave
    // an earlier one to restore.
    if (!wanted || m == kTKModeBars || !s) return;
    uint32_t shown = TKStateShownMode(s);
    // A different mode shown by now was set by someone else during the scope and is left alone.
    if (shown != m && shown != kTKModeReady) return;
    // If mode 3 was shown when a wait scope began, ending the wait leads to Ready and this brings
    // 3 back, in every frame.
    TKFrameStatesSetMode(savedShown, true);
}
