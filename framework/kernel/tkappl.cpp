// The framework's application object: construction and destruction, the parts it answers
// for, and its initialisation, main loop and termination.
#include "framework/kernel/tkappl.h"

#include "framework/kernel/tkddmgr.h"
#include "framework/kernel/tkeventtask.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkperiodicpaint.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkundo.h"

#include <cstddef>

namespace {

// Builds, starts, runs and tears down the one application object, which this pointer publishes.
// The constructor sets it along with the notice hub; Init then creates the services that are still
// missing. Run needs the scheduler from Init and makes passes while an event task exists; between
// messages the idle callback sleeps and then wakes that task. The destructor deletes the services
// and withdraws the pointer last.
TKcAppl* gApp = nullptr;

constexpr uint32_t kErrorTextBlockId = 0x803FC120;  // kept loaded while the application lives
constexpr uint32_t kSchedulerWaitLimit = 200;

void Unpin(uint32_t module, uint32_t id)
{
    // The record number is bits 8 to 14 of the id: 0x803FC120 gives 0x41. An unknown record is
    // skipped, and the record's other flags are kept.
    if (TKResourceRecord* record = TKResourceFind(module, uint16_t((id >> 8) & 0x7F)))
        record->flags &= uint16_t(~kTKResourcePermanent);
}

}  // namespace

TKcAppl* TKGetApp() { return gApp; }

void TKSetMessageHook(TKcAppl* app, TKPreTranslateHook hook, uintptr_t argument)
{
    // The first hook wins: a second call changes neither hook nor argument until
    // TKClearMessageHook has run.
    if (!app || app->preTranslate) return;
    app->preTranslate = hook;
    app->preTranslateArgument = argument;
}

void TKClearMessageHook(TKcAppl* app)
{
    if (!app) return;
    app->preTranslate = nullptr;
    app->preTranslateArgument = 0;
}

TKcAppl::TKcAppl(uint16_t initialFlags, TKcTool* context, uint32_t givenValue, uint16_t mode)
    : TKcMViewDSet(reinterpret_cast<uintptr_t>(context), nullptr, kTKModeBase),
      flags(initialFlags),
      value(givenValue)
{
    classTag = "Appl";
    // The parts that are built from member initialisers come before this body, so TKGetApp does
    // not yet answer this object while they are constructed.
    gApp = this;
    TKSetNoticeHub(this);
    TKKeepStringBlock(TKGetMainModule(), kErrorTextBlockId);
    currentCursor = defaultCursor = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    flags |= kTKApplListenerIdPending | kTKApplNotModal;
    // The caller's flags survive apart from these bits: 0x0A becomes 0x8E on the line above and
    // 0x86 here.
    flags &= ~kTKApplPendingMode;
    TKConstructed(this, mode);
}

TKcAppl::~TKcAppl()
{
    // Tasks go before the scheduler. The loop after this line relies on each deleted event task
    // changing eventTask, or it would never end.
    delete paintTask;
    while (eventTask) delete eventTask;
    delete frameMgr;
    frameMgr = nullptr;
    delete modalList;
    modalList = nullptr;
    delete handlerLists;
    handlerLists = nullptr;
    TKHashTableFree(&handlers);
    // The field has the manager part's type, so it is cast back to the class Init created; storing
    // another class there would make this cast wrong.
    delete static_cast<TKMinimalDDMgr*>(ddManager);
    ddManager = nullptr;
    delete scheduler;
    scheduler = nullptr;
    if (library) FreeLibrary(library);
    // The application menu bar is cleared only if it is this tool's bar; a bar set by someone else
    // stays.
    if (auto* tool = reinterpret_cast<TKcTool*>(context); tool && TKAppMenuBar() == tool->menuBar.object)
        TKSetAppMenuBar(nullptr);
    Unpin(TKGetMainModule(), kErrorTextBlockId);
    TKPtrHolderDtor(&watched, 2);
    // This comes last so that the destructors above can still reach the application, and it leaves
    // a different current application alone.
    if (gApp == this) {
        gApp = nullptr;
        TKSetNoticeHub(nullptr);
    }
}

void* TKcAppl::CastTo(TKClassId id)
{
    // Parts with their own base or member have their own addresses, so each is cast to its type
    // before it becomes a void pointer; returning plain this would give a wrong address.
    if (id == kTKTraitSpellTarget) return static_cast<TKcSpellFindTarget*>(this);
    if (id == kTKTraitSelectionEvents) return &menuProvider;
    if (id == kTKNestCountersTrait) return static_cast<TKNestCounters*>(&nest);
    if (id == kTKTraitRegistryValues) return &registry;
    if (id == kTKTraitListener) return &listener;
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    // The application's own id is refused here, before the base class is asked.
    if (id == kTKcApplId) return nullptr;
    return TKcMViewDSet::CastTo(id);
}

TKcObject* TKcAppl::GetNamedObject() { return TKGetNamedObject(this); }
void* TKcAppl::QueryIface(TKClassId id) { return CastTo(id); }
uint32_t TKcAppl::GetNestMask() { return nest.Mask(); }
TKClassId TKcAppl::GetViewDataClass(TKcObject*)
{
    return viewDataClass ? viewDataClass : kTKcAppMDIViewDataId;
}

void TKcAppl::Init(uintptr_t givenValue)
{
    // Each part is made only when missing, so a repeated Init keeps the existing ones and just
    // renews the idle callback and the stored value.
    if (scheduler) {
        scheduler->idle = TKSchedulerIdleWait;
    } else {
        scheduler =
            new (kTKAllocTracked, kTKGeneralPool) TKcScheduler(TKSchedulerIdleWait, kSchedulerWaitLimit, 0);
        TKSetScheduler(scheduler);
    }
    if (!eventTask) TKNewEventTask(this, kTKPumpMain);
    // The application's menu bar from its tool's menu resources: the bar every frame's and
    // every tool's bar is made from.
    auto* tool = reinterpret_cast<TKcTool*>(context);
    // One bar is shared by the tool, the listener and the application. If the resources yield
    // none, all three stay as they were.
    if (tool && !tool->menuBar.object) {
        if (TKcMenuBar* bar = TKMenuBarFromResources(
                nullptr, kTKBareToolId, tool->resourceModule ? tool->resourceModule : tool->module)) {
            TKPtrSet(&tool->menuBar, bar);
            TKPtrSet(&listener.menuBar, bar);
            TKSetAppMenuBar(bar);
        }
    }
    if (!frameMgr) frameMgr = new (kTKAllocTracked, kTKGeneralPool) TKcFrameMgr(this, 0);
    if (!modalList) modalList = new TKcRingHolder;
    if (!ddManager) ddManager = new (kTKAllocTracked, kTKGeneralPool) TKMinimalDDMgr(this, 0);
    if (!handlers) handlers = TKHashCreate(26, 4, kTKHashWord, 0);
    initValue = uint32_t(givenValue);
}

void TKcAppl::Terminate() { TKUndoFlush(); }

void TKcAppl::UpdateMenuStates() {}

// Init must have run, since the scheduler is used unchecked; without an event task this returns at
// once.
void TKcAppl::Run()
{
    while (eventTask) TKSchedulerDispatch(scheduler, 1, 1);
}

// Blocks come from TKMemAlloc, so the matching delete must hand them to TKMemFree; change the two
// together.
void* TKcRingHolder::operator new(std::size_t size)
{
    return TKMemAlloc(kTKObjectsPool, uint32_t(size), kTKMemZeroFill, kTKCleanupKeep);
}

void TKcRingHolder::operator delete(void* block) { TKMemFree(block); }

// Always deleting the first node works only because a node leaves the ring when it is destroyed.
TKcRingHolder::~TKcRingHolder()
{
    while (!ring.Empty()) delete TKNodeOfLink(ring.First());
}

void TKSchedulerIdleWait(uint32_t)
{
    // WaitMessage blocks until a message arrives but leaves it in the queue, so the event task is
    // activated to fetch it. The application is looked up only after the wait.
    WaitMessage();
    if (TKcAppl* app = TKGetApp())
        if (app->eventTask) TKTaskActivate(app->eventTask);
}
