// The change report's recalculation side and the recalculation driver: changed addresses are
// collected and turned into marks in bulk, requests make the "Recalc" task ready, and the task
// runs the relink pass and the engine's walk of the chain in 150 ms slices that keep a resume
// point.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmstore_internal.h"
#include "core/cellmgr/cmwatch_internal.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"
#include "platform/win32/w32clock.h"
#include "platform/win32/w32message.h"

#include <algorithm>
#include <cstring>

CMRecalcRun gCMRecalc;

namespace {

const CMDbHooks* gDb = nullptr;

bool DbRerequest() { return gDb && gDb->rerequest && *gDb->rerequest; }

constexpr uint32_t kTaskRecalc = 1;
constexpr uint32_t kLookSpan = 4;  // ms that the formulas between two looks at the clock may take
constexpr uint32_t kLookMost = 256;  // formulas between two looks at the clock at most
constexpr uint32_t kModeRecalcNeeded = 18;

void ReadyRecalc()
{
    const CMStoreHooks* h = CMStoreGetHooks();
    if (h && h->readyTask) h->readyTask(kTaskRecalc);
}

void SetIndicator(bool on)
{
    const CMStoreHooks* h = CMStoreGetHooks();
    if (h && h->appSetMode) h->appSetMode(kModeRecalcNeeded, on);
}

void SetBarrier(uint32_t* word)
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    if (h && h->setBarrier) h->setBarrier(word);
}

bool LoopRegistered()
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    return h && h->recalcLoop;
}

// The engine's walk of the chain: flag 1 the dependency pass, else the evaluation pass.
uint32_t RecalcLoop(uint32_t flags) { return LoopRegistered() ? CMFormulaGetHooks()->recalcLoop(flags) : 0; }

bool Automatic() { return CMRecalcSettingsNow().automatic != 0; }

// Busy for the length of one recalculation, however it ends, so that the next one can start.
struct BusyScope {
    BusyScope() { gCMRecalc.busy = true; }
    ~BusyScope() { gCMRecalc.busy = false; }
};

// The "Recalc" task's busy flag for the length of what the engine is told, however it ends.
struct TaskBusyScope {
    TaskBusyScope() { Set(1); }
    ~TaskBusyScope() { Set(0); }
    static void Set(uint32_t on)
    {
        const CMWatchHooks* h = CMWatchGetHooks();
        if (h && h->recalcTaskBusy) h->recalcTaskBusy(on);
    }
};

}  // namespace

void CMDbSetHooks(const CMDbHooks* hooks) { gDb = hooks; }

void CMDbFileClosing(int16_t file, bool last)
{
    if (gDb && gDb->fileClosing) gDb->fileClosing(file, last);
}

void CMFormulaStateReset()
{
    // The arrays lived in the data heap, which goes with the store.
    gCMChain = CMChainState{};
    gCMChainView = CMChainView{nullptr, nullptr, nullptr, 0};
    gCMRecalc = CMRecalcRun{};
    CMOrderAbort();
    CMReadersForget();
    CMValueTextsReset();
}

void CMRecalcDeadlineRenew()
{
    gCMRecalc.lastLook = GetTickCount();
    gCMRecalc.inputAsked = false;
    gCMRecalc.deadline = gCMRecalc.lastLook + kCMRecalcSlice;
}
bool CMRecalcDeadlinePassed() { return int32_t(GetTickCount() - gCMRecalc.deadline) >= 0; }

uint32_t CMRecalcYield()
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    uint32_t waiting = h && h->yield ? h->yield() : 0;
    CMRecalcDeadlineRenew();
    return waiting;
}

uint32_t CMRecalcBreakCheck()
{
    gCMRecalc.breakWord = 0;
    const CMFormulaHooks* h = CMFormulaGetHooks();
    if (h && h->checkBreak) h->checkBreak(&gCMRecalc.breakWord);
    return gCMRecalc.breakWord;
}

bool CMRecalcMustStop()
{
    // Input that nothing takes yet is asked about once a slice, not at every look.
    bool late = CMRecalcDeadlinePassed();
    if (!late && (gCMRecalc.inputAsked || !GetInputState())) return false;
    if ((gCMRecalc.waitShown && CMRecalcBreakCheck()) || CMRecalcYield()) return true;
    gCMRecalc.inputAsked = !late;
    return false;
}

bool CMRecalcShouldYield()
{
    CMRecalcRun& r = gCMRecalc;
    if (r.untilLook > 1) {
        --r.untilLook;
        return false;
    }
    // Twice the formulas while a stride takes under a few milliseconds, half when it takes more.
    uint32_t now = GetTickCount();
    r.lookStride =
        now - r.lastLook < kLookSpan ? std::min(r.lookStride * 2, kLookMost) : std::max(r.lookStride / 2, 1u);
    r.untilLook = r.lookStride;
    r.lastLook = now;
    return CMRecalcMustStop();
}

void CMRecalcCellChanged(CMCellAddr a)
{
    CMRecalcRun& r = gCMRecalc;
    bool known = false;
    for (uint32_t i = 0; i < r.changedCount && !known; ++i) known = r.changed[i] == a;
    if (!known) {
        r.changed[r.changedCount++] = a;
        if (r.changedCount > kCMChangedListMax) CMRecalcDriver(4);
    }
    CMRecalcPropagate();
}

uint32_t CMChangedCount() { return gCMRecalc.changedCount; }

void CMRecalcFlush()
{
    CMRecalcRun& r = gCMRecalc;
    while (r.changedCount) CMCellMarkSet(r.changed[--r.changedCount]);
    r.state |= kCMStateDirty | kCMStateDependency | kCMStateCellMarks;
}

void CMRecalcPropagate()
{
    CMRecalcSettingsView settings = CMRecalcSettingsNow();
    bool request = !settings.dirty;
    if (settings.dirty) {
        // Manual: the dependency pass still runs in the background.
        if (!settings.automatic && (gCMRecalc.changedCount || gCMRecalc.fromStore)) ReadyRecalc();
        request = settings.automatic && DbRerequest();
    }
    if (request && gCMRecalc.suppressed) {
        gCMRecalc.held = true;
    } else if (request) {
        if (!gCMRecalc.linkRefreshRequested) gCMRecalc.linkRefreshRequested = gCMRecalc.linkRefreshDue = true;
        CMRecalcMarkDirty();
        ReadyRecalc();
        SetIndicator(true);
    }
    gCMChain.walkInProgress = false;
    gCMChain.resume = kCMNoPosition;
    gCMChain.resuming = false;
    gCMChain.dependencyResume = kCMNoPosition;
    gCMRecalc.iteration = 0;
}

uint32_t CMPropagationSuppress(uint32_t flag)
{
    gCMRecalc.suppressed = flag != 0;
    return flag;
}

void CMRecalcHeldRequest()
{
    if (!gCMRecalc.held || CMRecalcSettingsNow().dirty) return;
    gCMRecalc.held = false;
    CMRecalcMarkDirty();
    SetIndicator(true);
}

void CMRecalcAll()
{
    // A pass over the flags, eight at a time; holes are never due, whatever their flags say.
    CMChainView& v = gCMChainView;
    uint32_t p = gCMChain.first;
    for (; p < v.end && (p & 7); ++p) v.flags[p] |= kCMFormulaDirty;
    for (; p + 8 <= v.end; p += 8) {
        uint64_t w;
        std::memcpy(&w, v.flags + p, sizeof w);
        w |= 0x0101010101010101u * kCMFormulaDirty;
        std::memcpy(v.flags + p, &w, sizeof w);
    }
    for (; p < v.end; ++p) v.flags[p] |= kCMFormulaDirty;
    gCMRecalc.state |= kCMStateDirty;
}

void CMFormulaEvalNow(CMFormulaRecord* r)
{
    CMFormulaEvaluate(r);
    if (!CMInRangeChange(r->address)) CMCellValuesChanged(r->address);
    // The walk finds the value already new: its dependants must hear of it all the same.
    gCMChain.fullPass = true;
}

uint32_t CMRecalcDriver(uint32_t flags)
{
    CMRecalcRun& run = gCMRecalc;
    if (run.finished) CMRecalcFinish(1);
    if (run.changedCount) CMRecalcFlush();
    if (flags & 4) return 0;
    if (flags & 2)
        SetBarrier(&run.breakWord);
    else
        run.breakWord = 0;
    // A walk that resumes keeps the rows it collected so far.
    if (!(flags & 1) && !gCMChain.walkInProgress) CMVisibleRowsPrepare();
    uint32_t stopped = (flags & 1) ? CMRecalcDependencyPass(flags & 2) : RecalcLoop(flags);
    // With a circle met, the walk repeats until it has run the iteration count of times.
    if (!stopped && !(flags & 1) && run.circularMet) {
        uint32_t count = CMRecalcSettingsNow().iterations;
        while (!stopped && run.iteration + 1 < count) {
            ++run.iteration;
            CMRecalcFinish(0);
            stopped = RecalcLoop(flags);
        }
    }
    if (stopped) {
        if (flags) SetBarrier(nullptr);
        return 1;
    }
    run.iteration = 0;
    if (flags & 2) SetBarrier(nullptr);
    return 0;
}

uint32_t CMRecalcNow(uint32_t flags)
{
    // Without the engine's loop nothing can be recalculated: the store stays marked as needing it.
    if (gCMRecalc.busy || !LoopRegistered()) return 1;
    BusyScope busy;
    CMUndoFlushHold hold;
    if (gCMRecalc.linkRefreshDue) {
        // What the database engine's tables read is taken as changed once after each request.
        gCMRecalc.linkRefreshDue = false;
        if (gDb && gDb->refsWalk)
            gDb->refsWalk(
                [](uint32_t handle, void*) {
                    CMRefChanged(handle);
                    return 0u;
                },
                nullptr);
        if (flags && CMRecalcDeadlinePassed() && CMRecalcYield()) return flags;
    }
    if (CMRecalcSettingsNow().order != 0) {
        CMRecalcFlush();
        if (CMRecalcFixedOrder(flags)) return flags;
    } else {
        for (;;) {
            uint32_t stopped = CMRelinkPass(flags);
            if (!stopped) stopped = CMRecalcDriver(flags);
            if (stopped) return flags ? flags : 1;
            if (!gCMChain.relinkNeeded) break;
        }
    }
    CMRecalcFinished();
    gCMRecalc.linkRefreshRequested = false;
    SetIndicator(false);
    if (CMRecalcSettingsNow().order == 0) CMReportValueExtents();
    gCMRecalc.finished = true;
    TKCatch([] {
        TKUndoSavepoint();
        TaskBusyScope busy;
        const CMFormulaHooks* h = CMFormulaGetHooks();
        if (h && h->recalcDone) h->recalcDone();
    });
    return 0;
}

void CMRecalcFinish(uint32_t flags)
{
    CMRecalcRun& run = gCMRecalc;
    CMUndoFlushHold hold;
    // What a watcher's target raises stays with it.
    TKCatch([flags] {
        TKUndoSavepoint();
        if (!(flags & 2)) return CMWatchersNotify(0);
        TaskBusyScope busy;
        CMWatchersNotify(1);
    });
    if (flags & 1) {
        if (run.state & kCMStateCellMarks) CMCellMarksClear();
        if (run.state & (kCMStateGlobalRefs | kCMStateFileRefs | kCMStateSharedRefs))
            CMRefMarksClear(run.state & kCMStateSharedRefs,
                            run.state & (kCMStateGlobalRefs | kCMStateFileRefs), kCMRefChanged);
        run.state &= kCMStateDirty;
        run.finished = false;
    }
    if (CMWatchersPending()) {
        ReadyRecalc();
        return;
    }
    // What the database engine's tables raise stays with them.
    if (gDb && gDb->tablesRefresh) {
        TKCatch([] {
            TKUndoSavepoint();
            gDb->tablesRefresh();
        });
    }
}

void CMRecalcTaskStep()
{
    CMRecalcDeadlineRenew();
    if (gCMRecalc.finished || CMWatchersPending()) CMRecalcFinish(gCMRecalc.finished ? 3 : 2);
    if (!CMRecalcSettingsNow().dirty) {
        if (gCMRecalc.state & kCMStateGlobalRefs) CMRecalcFinish(3);
        return;
    }
    uint32_t stopped;
    if (Automatic()) {
        stopped = CMRecalcNow(2);
    } else {
        // Manual: formulas that read changed cells become dirty; nothing is evaluated.
        CMRecalcFlush();
        stopped = CMRelinkPass(2);
        if (!stopped) stopped = CMRecalcDriver(3);
    }
    if (!stopped)
        CMRecalcFinish(3);
    else if (LoopRegistered())
        ReadyRecalc();
}

uint32_t CMRecalcOnDemand()
{
    if (Automatic()) {
        CMRecalcPropagate();
        return 0;
    }
    CMRecalcNow(0);
    ReadyRecalc();
    return 0;
}
