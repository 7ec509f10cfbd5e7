// The frame manager's life, its notices, the target, and the two deferred-update tasks with
// the reset that brings an object back after an undo.
#include "framework/kernel/tkframemgr.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkviewdset.h"

namespace {

constexpr uint32_t kModalFlaggedBit = 0x80000000u;

// A reset record in the undo log: the object to make active again and its text.
struct ResetRecord {
    TKPtrCell cell;
    uintptr_t value;
};

// Whether a modal state is flagged in the nesting counters of the application or of the
// active object (its document's).
bool ModalFlagged(TKcFrameMgr* m)
{
    if (m->app->nest.Mask() & kModalFlaggedBit) return true;
    TKcSafeObj* active = m->activeObject.object;
    return active && (active->GetNestMask() & kModalFlaggedBit);
}

void Queue(TKcFrameMgr* m, TKcTask* task, uint32_t bit)
{
    if ((m->pending & bit) || ModalFlagged(m)) return;
    if (TKcScheduler* s = TKGetScheduler()) {
        TKSchedulerAddTask(s, task);
        TKTaskActivate(task);
        m->pending |= bit;
    }
}

void Cancel(TKcFrameMgr* m, TKcTask* task, uint32_t bit)
{
    if (task->scheduler) TKSchedulerRemoveTask(task->scheduler, task);
    m->pending &= ~bit;
}

void ReleaseReset(void* payload) { TKPtrHolderDtor(&static_cast<ResetRecord*>(payload)->cell, 2); }

void RestoreReset(void* payload)
{
    auto* record = static_cast<ResetRecord*>(payload);
    if (TKcSafeObj* object = record->cell.object) {
        if (auto* set = TKCastTo<TKcViewDSet>(object, kTKViewDSetId)) set->memberPart.SetFrozen(0);
        if (TKcAppl* app = TKGetApp())
            if (app->frameMgr) TKFrameMgrRequestReset(app->frameMgr, object, record->value);
    }
    // A restored record is cut from the log without its release: its cell, linked into the
    // object's list of cells from inside the log, goes now, before the log's space is reused.
    ReleaseReset(payload);
}

// The reset record of the active object and the current text, written when an undoable step opens.
void LogReset(TKcFrameMgr* m)
{
    if (!m->activeObject.object || TKUndoIsSuspended()) return;
    auto* record =
        static_cast<ResetRecord*>(TKUndoAllocEx(RestoreReset, ReleaseReset, sizeof(ResetRecord), 0));
    TKPtrCellInit(&record->cell);
    TKPtrAssign(&record->cell, m->activeObject.object);
    record->value = reinterpret_cast<uintptr_t>(m->currentText.object);
    TKUndoCommit();
}

void RunUpdate(TKcFrameMgr* m)
{
    TKQuietSection quiet;
    if (TKCaught caught = TKCatch([&] { TKFrameMgrUpdate(m); })) {
        TKFrameMgrCancelUpdate(m);
        TKThrow(caught.code);
    }
}

void RunReset(TKcFrameMgr* m)
{
    TKQuietSection quiet;
    TKCaught caught = TKCatch([&] {
        TKcSafeObj* object = m->resetObject.object;
        if (object && !(m->state & kTKFrameModal) && !m->target) {
            TKFrameMgrActivate(m, object, reinterpret_cast<TKcObject*>(m->resetWord), 0, 1);
            if (TKUndoIsSuspended()) TKPtrAssign(&m->lastObject, nullptr);
            TKPtrAssign(&m->resetObject, nullptr);
        }
    });
    if (caught) {
        m->pending &= ~kTKFrameResetPending;
        TKThrow(caught.code);
    }
    TKFrameMgrCancelReset(m);
}

}  // namespace

TKcFrameUpdateTask::TKcFrameUpdateTask(TKcFrameMgr* owner, const char* taskName)
    : TKcTask(taskName, nullptr, 0, 0, kTKTaskReady, kTKModeBase), manager(owner)
{
    // Queued only when an update or a reset is asked for.
    if (scheduler) TKSchedulerRemoveTask(scheduler, this);
    TKConstructed(this, kTKModeNotNew);
}

void TKcFrameUpdateTask::Run()
{
    if (this == &manager->updateTask)
        RunUpdate(manager);
    else
        RunReset(manager);
}

TKcFrameMgr::TKcFrameMgr(TKcAppl* application, uint16_t mode) : TKcBasicObject(kTKModeBase), app(application)
{
    classTag = "FMgr";
    TKPtrSetTarget(&activeObject, this);
    app->AddLink(this, TKNoticeStepOpened, 0);
    TKConstructed(this, mode);
}

TKcFrameMgr::~TKcFrameMgr()
{
    app->RemoveLinksTo(this, TKNoticeStepOpened, 0);
    Cancel(this, &updateTask, kTKFrameUpdatePending);
    Cancel(this, &resetTask, kTKFrameResetPending);
    TKPtrHolderDtor(&activeObject, 2);
    TKPtrHolderDtor(&currentText, 2);
    TKPtrHolderDtor(&savedObject, 2);
    TKPtrHolderDtor(&savedText, 2);
    TKPtrHolderDtor(&lastObject, 2);
    TKPtrHolderDtor(&shownOwner, 2);
    TKPtrHolderDtor(&resetObject, 2);
}

void* TKcFrameMgr::CastTo(TKClassId id)
{
    if (id == 0) return static_cast<TKcObject*>(this);
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
    return nullptr;
}

uint32_t TKcFrameMgr::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    if (code == TKNoticeDeleted || code == TKNoticeDeletedUndoable) {
        auto* gone = reinterpret_cast<TKcSafeObj*>(data);
        if (gone == activeObject.object)
            TKFrameMgrForgetActive(this);
        else
            TKFrameMgrDeselect(this, gone, 1);
    } else if (code == TKNoticeStepOpened)
        LogReset(this);
    return 0;
}

void TKFrameMgrSetTarget(TKcFrameMgr* m, TKcViewIface* target, TKcObject* text)
{
    if ((m->state & kTKFrameModal) || m->busy) return;
    m->target = target ? target : TKFrameGetActiveView(m);
    m->targetText = text ? text : m->currentText.object;
    if (m->target) m->target->IsActive();
    TKAppSetUpdatePending(m->app, 1);
    TKFrameMgrCancelUpdate(m);
}

TKcViewIface* TKFrameGetActiveView(TKcFrameMgr* m)
{
    return m->activeObject.object ? m->activeView : nullptr;
}

void TKFrameMgrPostEvent(TKcFrameMgr* m, uint32_t event, TKcObject* object)
{
    m->PostNotice(event, reinterpret_cast<uintptr_t>(object));
}

void TKFrameMgrScheduleUpdate(TKcFrameMgr* m) { Queue(m, &m->updateTask, kTKFrameUpdatePending); }
void TKFrameMgrCancelUpdate(TKcFrameMgr* m) { Cancel(m, &m->updateTask, kTKFrameUpdatePending); }

void TKFrameMgrFlushUpdate(TKcFrameMgr* m)
{
    if (m->pending & kTKFrameUpdatePending) RunUpdate(m);
}

void TKFrameMgrRequestReset(TKcFrameMgr* m, TKcObject* object, uintptr_t value)
{
    TKPtrAssign(&m->resetObject, TKCastTo<TKcSafeObj>(object, kTKcSafeObjId));
    m->resetWord = value;
    Queue(m, &m->resetTask, kTKFrameResetPending);
}

void TKFrameMgrCancelReset(TKcFrameMgr* m) { Cancel(m, &m->resetTask, kTKFrameResetPending); }

TKcObject* TKAppActiveObject()
{
    TKcAppl* app = TKGetApp();
    return app && app->frameMgr ? app->frameMgr->activeObject.object : nullptr;
}
