// The calculation object: its settings mirrored into the store, its services and the notices
// of the application it turns into store actions.
#include "cellengine/cecalc.h"

#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "cellengine/cereport.h"
#include "cellengine/cetool.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmlinks.h"
#include "core/formula/fmsyntax.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwappview.h"

#include <utility>

namespace {

// Ties the recalculation settings, the background tasks and the application's notices to the cell
// store. A changed setting passes through Access to Handle, which saves the old value for undo,
// updates the field and then the store; Access then repeats it on the active document. Notices
// become link rebinding, separator changes or recalculations. The free functions at the end reach
// the calculation object through the tool and hand its wake word to running work as the signal to
// break off.
constexpr uint8_t kBasePriority[kCETaskCount] = {250, 251, 252, 253};
constexpr uint32_t kBoostPeriod = 5000;
constexpr uint32_t kModeWait = 0;  // the application's wait mode around a manual recalculation

// The link part of the application's preferences (its part 0x01760200 is one of the
// preference object's parts), or null without an application or preferences.
TKcLinkIface* PreferencesLink()
{
    TKcAppl* app = TKGetApp();
    auto* prefs = app ? static_cast<TKcPlacementPrefs*>(app->QueryIface(kPREFcDeskPrefsId)) : nullptr;
    return prefs ? dynamic_cast<TKcLinkIface*>(prefs) : nullptr;
}

// Null for any other id, which makes Handle ignore properties that are not kept here.
uint16_t* FieldOf(FPcCalc* calc, uint32_t id)
{
    if (id == kCEPropRecalcMode) return &calc->mode;
    if (id == kCEPropRecalcOrder) return &calc->order;
    if (id == kCEPropIterations) return &calc->iterations;
    return nullptr;
}

uint32_t StoreOrder(uint16_t order)
{
    if (order == 0) return CMSetOrderNatural();
    if (order == 1) return CMSetOrder1();
    if (order == 2) return CMSetOrder2();
    return 0;
}

// A separator of the preferences for the compiler: the first character of a one-character
// text, else the compiler's default.
void SeparatorChanged(const CEPrefChange& change)
{
    using Setter = char (*)(char);
    Setter set = change.propertyId == kCEPrefArgSeparator    ? FMSetArgSeparator
                 : change.propertyId == kCEPrefDecimalChar   ? FMSetDecimalChar
                 : change.propertyId == kCEPrefThousandsChar ? FMSetThousandsChar
                                                             : nullptr;
    if (!set) return;
    // The comma can only mean the thousands separator here, since every other property has already
    // returned.
    const char fallback = change.propertyId == kCEPrefArgSeparator  ? ';'
                          : change.propertyId == kCEPrefDecimalChar ? '.'
                                                                    : ',';
    const char* text = change.value && change.value->type == kTKValText ? TKValueText(change.value) : nullptr;
    set(text && text[0] && !text[1] ? text[0] : fallback);
}

}  // namespace

void CECalcSettings::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallGet) Access(call.value, call.id, kCEModeGet);
    if (call.reason == kTKCallSet) Access(call.value, call.id, kCEModeSet);
}

FPcCalc::FPcCalc(CEcTool* tool, TKcNRoot* owner, uint16_t zone)
    : TKcDSet(reinterpret_cast<uintptr_t>(tool), owner, kTKModeBase), tool_(tool)
{
    classTag = "Calc";
    tasks[kCETaskRelink] = CENewEngineTask(this, kCETaskRelink, "Relink", kBasePriority[0]);
    tasks[kCETaskRecalc] = CENewEngineTask(this, kCETaskRecalc, "Recalc", kBasePriority[1]);
    tasks[kCETaskCpaCleanup] = CENewEngineTask(this, kCETaskCpaCleanup, "CPA Cleanup", kBasePriority[2]);
    tasks[kCETaskNameCleanup] = CENewEngineTask(this, kCETaskNameCleanup, "Name Cleanup", kBasePriority[3]);
    // The engine is given the member array itself, so the destructor has to withdraw it.
    CESetEngineTasks(tasks);
    // The separators and the link folders follow the preferences.
    if (TKcLinkIface* prefs = PreferencesLink()) {
        prefs->AddLink(this, kCENoticePrefChanged, 0);
        prefs->AddLink(this, kCENoticePrefsChanged, 0);
    }
    TKConstructed(this, zone);
}

FPcCalc::~FPcCalc()
{
    // Withdrawn before the tasks go, so that the engine is not left with pointers to destroyed
    // ones.
    CESetEngineTasks(nullptr);
    // The relink task is not part of this loop; it goes through TKTaskDestroy below.
    for (uint32_t i = kCETaskRecalc; i < kCETaskCount; ++i) delete tasks[i];
    if (tasks[kCETaskRelink]) TKTaskDestroy(tasks[kCETaskRelink]);
    if (tool_) tool_->CalcGone(this);
}

// Each static_cast moves the pointer to that base's own subobject before it becomes a void*, so
// the caller must cast back to exactly the type its id stands for.
void* FPcCalc::CastTo(TKClassId id)
{
    if (id == kCETraitCalcSettings) return static_cast<CECalcSettings*>(this);
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kCETraitCalcServices) return static_cast<CECalcServices*>(this);
    return TKcDSet::CastTo(id);
}

// Any mode other than set is treated as a read and answers with a short.
void FPcCalc::Handle(TKValue* value, uint32_t id, uint16_t how)
{
    uint16_t* field = FieldOf(this, id);
    if (!field) return;
    if (how != kCEModeSet) {
        TKValueClear(value);
        TKValueSet(value, *field, kTKValShort);
        return;
    }
    uint16_t now = uint16_t(TKValueLong(value));
    // Only the order stops early on an equal value; the mode and the iterations are sent to the
    // store again even when unchanged.
    if (id == kCEPropRecalcOrder && now == *field) return;
    // Must come before the assignment, or undo would record the new value.
    TKUndoSaveShort(field, kTKUndoMode);
    *field = now;
    uint32_t rc = 0;
    if (id == kCEPropRecalcMode) rc = CMSetRecalcMode(now, 0);
    if (id == kCEPropRecalcOrder) rc = StoreOrder(now);
    if (id == kCEPropIterations) rc = CMSetIterations(now);
    if (rc) CEReportError(rc);
}

// A read is answered from this object alone; a set also reaches the active document, when there is
// one, with the same value.
void FPcCalc::Access(TKValue* value, uint32_t id, uint16_t how)
{
    Handle(value, id, how);
    if (how != kCEModeSet) return;
    if (CLcFolder* doc = CEGetActiveFolder()) doc->settingsPart.Handle(value, id, how);
}

// What data means depends on the code: an object, a preference change or just a nonzero flag.
// Failures are reported here, and the answer is 0 for every code.
uint32_t FPcCalc::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    uint32_t rc = 0;
    switch (code) {
    case kCENoticeDocOpened: {
        // The links that name the opened file, then every link whose file was not open, are
        // bound again.
        auto* object = reinterpret_cast<TKcObject*>(data);
        if (auto* doc = TKCastTo<CLcFolder>(object, kCLcFolderId)) rc = CMLinksRebindFile(doc->fileId, 1);
        // Runs only when the first rebinding succeeded, so that its error is not overwritten.
        if (!rc) rc = CMLinksRebindFile(-1, 1);
        break;
    }
    case kCENoticeDocsLoaded:
        rc = CMLinksRebindFile(-1, 1);
        // Stale links cost one recalculation: the flag is cleared whatever that answers, but stays
        // set when the rebinding itself fails.
        if (!rc && linksStale) {
            rc = CMRecalcWait(1, 1);
            linksStale = false;
        }
        break;
    case kCENoticePrefChanged:
        if (data) SeparatorChanged(*reinterpret_cast<const CEPrefChange*>(data));
        break;
    case kCENoticePrefsChanged:
        if (data) {
            const uint32_t id = reinterpret_cast<const CEPrefChange*>(data)->propertyId;
            if (id == kPREFPropWorkingFolder || id == kCEPrefLinkPaths || id == kPREFPropCurrentDirectory)
                rc = CMLinkRebindAll();
        }
        break;
    case kCENoticeRecalcPending:
        if (data) rc = CMRecalcIfNeeded(0);
        break;
    default:
        break;
    }
    if (rc) CEReportError(rc);
    return 0;
}

void FPcCalc::RecalcNow()
{
    // Manual recalculation shows the application's wait mode for its length.
    struct WaitMode {
        bool on;
        // The choice is stored at the start, so a mode that changes during the recalculation
        // cannot leave the wait mode switched on without its matching off.
        explicit WaitMode(bool manual) : on(manual)
        {
            if (on) CESetAppMode(kModeWait, 1);
        }
        ~WaitMode()
        {
            if (on) CESetAppMode(kModeWait, 0);
        }
    } wait(mode == 0);
    CMRecalcOnDemand();
}

uint32_t FPcCalc::RecalcWithWait(uint32_t force, uint32_t fullPass) { return CMRecalcWait(force, fullPass); }

void FPcCalc::RefreshLinks()
{
    if (uint32_t rc = CMLinkRefreshUnloaded()) CEReportError(rc);
}

void FPcCalc::StartBackgroundWork() { CMRecalcHeldRequest(); }

// Calls nest, and only the outermost one sets priorities, so an inner base is ignored. A base of
// 100 gives 97, 98 and 99; it must be at least 3, because the result is cut to 8 bits and 2 - 3
// would become 255.
void FPcCalc::BoostBegin(uint8_t base)
{
    if (boostCount++) return;
    TKTaskSetPriority(tasks[kCETaskRecalc], uint8_t(base - 3));
    TKTaskSetPriority(tasks[kCETaskCpaCleanup], uint8_t(base - 2));
    TKTaskSetPriority(tasks[kCETaskNameCleanup], uint8_t(base - 1));
    TKTaskSetPeriod(tasks[kCETaskNameCleanup], kBoostPeriod);
}

void FPcCalc::BoostEnd()
{
    // A call without a matching begin does nothing, and inner ends only count down: after two
    // begins the second end restores the priorities.
    if (!boostCount || --boostCount) return;
    // The task number is also the index of its base priority, so these three return to 251, 252
    // and 253. The relink task was never boosted.
    for (uint32_t i = kCETaskRecalc; i < kCETaskCount; ++i) TKTaskSetPriority(tasks[i], kBasePriority[i]);
    TKTaskSetPeriod(tasks[kCETaskNameCleanup], 0);
}

uint32_t FPcCalc::CanSkipRecalc()
{
    uint32_t circular = 0;
    CMCircularInfo(&circular);
    CMRecalcSettingsView now = CMRecalcSettingsNow();
    // One failed condition is enough for 0: another order, more than one iteration, a circular
    // reference, or work still dirty or pending.
    return order == 0 && iterations == 1 && !circular && !now.dirty && !now.pending ? 1 : 0;
}

// Changes the fields only and, unlike Handle, does not call the store. Fields already at their
// default leave no undo entry.
void FPcCalc::ResetSettings()
{
    for (auto [field, value] :
         {std::pair{&mode, uint16_t(1)}, {&order, uint16_t(0)}, {&iterations, uint16_t(1)}}) {
        if (*field == value) continue;
        TKUndoSaveShort(field, kTKUndoMode);
        *field = value;
    }
}

FPcCalc* CEGetCalc()
{
    CEcTool* tool = CEGetTool();
    return tool ? tool->Calc() : nullptr;
}

uint32_t CalcPollYield()
{
    FPcCalc* calc = CEGetCalc();
    TKcScheduler* scheduler = TKGetScheduler();
    if (!calc || !scheduler) return 0;
    // Polling is needed only while the wake word is 0; a word already set is answered at once. It
    // is read again afterwards because the poll may have set it.
    if (!calc->wake.load()) TKSchedulerPollWaiting(scheduler);
    return calc->wake.load();
}

// Does one pass for each call and activates the task again while links remain, so the work is
// spread over several turns.
uint32_t CMRelinkStep()
{
    CMRecalcDeadlineRenew();
    uint32_t more = CMRelinkPass(2);
    if (more) CEActivateTask(kCETaskRelink);
    return more;
}

// A word to fill installs the running task's barrier on wake; null takes it off again.
void CEWaitBarrierSet(uint32_t* breakWord)
{
    FPcCalc* calc = CEGetCalc();
    TKcScheduler* scheduler = TKGetScheduler();
    TKcTask* task = scheduler ? scheduler->current : nullptr;
    if (!calc || !task || !(task->state & kTKTaskRunning)) {
        // Without a running task there is nothing to interrupt, so the caller starts with no break
        // requested.
        if (breakWord) *breakWord = 0;
        return;
    }
    if (!breakWord) {
        // Only the task's own barrier is removed; one set by another task stays.
        if (scheduler->barrier == task) TKTaskSetBarrier(task, nullptr);
        return;
    }
    if (scheduler->barrier != task) TKTaskSetBarrier(task, &calc->wake);
    *breakWord = calc->wake.load();
}

void CETaskCheckBreak(uint32_t* breakWord)
{
    FPcCalc* calc = CEGetCalc();
    TKcScheduler* scheduler = TKGetScheduler();
    // Only the task that holds the barrier gets an answer; for any other caller the word keeps its
    // old value.
    if (!calc || !scheduler || !scheduler->barrier || scheduler->barrier != scheduler->current) return;
    if (!calc->wake.load()) TKSchedulerPollWaiting(scheduler);
    *breakWord = calc->wake.load();
}

uint32_t CERecalcYield() { return CalcPollYield(); }

void CMRecalcDone() { VRDNotifyPropertyChanged(kCEPropRecalcDone); }
