// Modal states: the frame manager's saved target, the application's begin and end with the
// global modal counter, the frame mode and the modal list, and the application's pending
// mode and update-pending flag.
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/kernel/tkviewiface.h"

namespace {

// Takes the application and its frame manager into a modal state and out again.
// TKcAppl::BeginModal lets TKFrameMgrBeginModal save the selection and swap the state first, and
// touches the counter, frame mode, nest mask, flag and modal list only when that answers 1;
// TKcAppl::EndModal follows the same pattern to undo it. The manager has room for one saved state,
// so a second begin answers 0 until the first has ended.
constexpr uint32_t kModalFlaggedBit = 0x80000000u;
constexpr uint32_t kModalFrameMode = 5;

uint32_t gModalCount = 0;

}  // namespace

// Op 0 counts up, 1 counts down, 2 resets, and other values just read. Counting down at 0 stays at
// 0, so the unsigned counter cannot wrap.
uint32_t TKModalCount(int op)
{
    if (op == 0)
        ++gModalCount;
    else if (op == 1 && gModalCount > 0)
        --gModalCount;
    else if (op == 2)
        gModalCount = 0;
    return gModalCount;
}

uint32_t TKFrameMgrBeginModal(TKcFrameMgr* m, TKcObject* owner, uint32_t word, uint32_t flags)
{
    if (m->state & kTKFrameModal) return 0;
    TKPtrAssignFrom(&m->savedObject, &m->activeObject);
    TKPtrAssignFrom(&m->savedText, &m->currentText);
    m->savedState = m->state;
    m->savedWord = m->modalWord;
    TKcSafeObj* active = m->activeObject.object;
    // The query flag survives only when the active object answers the modal word; then the
    // selection stays and is announced again, otherwise it is cleared below.
    if ((flags & kTKFrameModalQuery) && !(active && active->QueryIface(word))) flags &= ~kTKFrameModalQuery;
    m->modalOwner = owner;
    m->modalWord = word;
    m->state = (flags & kTKFrameModalFlags) | kTKFrameModal;
    if (flags & kTKFrameModalQuery)
        TKFrameMgrPostEvent(m, kTKEventActivated, active);
    else
        TKClearCurrentItem(m, 1, 1);
    return 1;
}

uint32_t TKFrameMgrEndModal(TKcFrameMgr* m, uint32_t keep)
{
    if (!(m->state & kTKFrameModal)) return 0;
    m->modalOwner = nullptr;
    // Must come back before TKFrameMgrActivate runs, because TKFrameMgrCanActivate refuses objects
    // that do not answer modalWord.
    m->modalWord = m->savedWord;
    if (keep && (m->state & kTKFrameModalKeep)) {
        m->state &= ~(kTKFrameModal | kTKFrameModalFlags);
        // The selection made during the modal state stays; naming the saved object as the last one
        // lets the update pass tell its view that it lost the activation.
        TKPtrAssignFrom(&m->lastObject, &m->savedObject);
        m->lastView = TKViewIfaceOf(m->savedObject.object);
        m->lastWord = 0;
        TKFrameMgrScheduleUpdate(m);
    } else {
        m->state = m->savedState;
        // Null when nothing was active at the start or TKFrameMgrForgetBelow emptied the cell
        // meanwhile; then nothing is reactivated.
        if (TKcSafeObj* saved = m->savedObject.object)
            TKFrameMgrActivate(m, saved, m->savedText.object, 0, 1);
    }
    TKPtrAssign(&m->savedObject, nullptr);
    TKPtrAssign(&m->savedText, nullptr);
    m->savedState = 0;
    m->savedWord = 0;
    return 1;
}

uint32_t TKcAppl::BeginModal(TKcObject* modalOwner, uint32_t word, uint32_t modalFlags)
{
    if (!frameMgr || !TKFrameMgrBeginModal(frameMgr, modalOwner, word, modalFlags)) return 0;
    TKModalCount(0);
    TKSetFrameMode(this, kModalFrameMode, true);
    TKNestCountersAdd(&nest, kModalFlaggedBit);
    flags &= ~kTKApplNotModal;
    auto* node = new (kTKAllocTracked, kTKGeneralPool) TKcObjNode(modalOwner, 0);
    modalList->ring.Append(&node->link, 0);
    return 1;
}

uint32_t TKcAppl::EndModal(TKcObject* modalOwner, uint32_t keep)
{
    if (!frameMgr || !TKFrameMgrEndModal(frameMgr, keep)) return 0;
    TKSetFrameMode(this, kModalFrameMode, false);
    TKNestCountersRelease(&nest, kModalFlaggedBit);
    flags |= kTKApplNotModal;
    for (TKListLink* l = modalList->ring.First(); l != &modalList->ring.sentinel; l = l->next) {
        if (l->object != modalOwner) continue;
        modalList->ring.Remove(l, 1, 0);
        delete TKNodeOfLink(l);
        // The node is deleted, so the loop must not go on to l->next; one node goes per call, even
        // if the owner has several.
        break;
    }
    TKModalCount(1);
    return 1;
}

void TKSetFrameMode(TKcMViewDSet* owner, uint32_t mode, bool on)
{
    for (TKListLink* l = owner->views.First(); l != &owner->views.sentinel; l = l->next) {
        auto* view = static_cast<TKcViewData*>(l->object);
        if (view->CastTo(kTKcAppViewDataId)) view->SetFrameMode(mode, on);
    }
}

void TKAppEndPendingMode(TKcAppl* app)
{
    if (!(app->flags & kTKApplPendingMode)) return;
    TKcViewIface* view = app->frameMgr ? TKFrameGetActiveView(app->frameMgr) : nullptr;
    TKcObject* carrier = view ? view->GetNamedObject() : nullptr;
    if (auto* sheet =
            carrier ? static_cast<TKcSheetViewModes*>(carrier->QueryIface(kSHTraitRange)) : nullptr) {
        sheet->EndMode(0, 0);
        return;
    }
    app->flags &= ~kTKApplPendingMode;
    app->pendingModeWord = 0;
}

void TKAppSetUpdatePending(TKcAppl* app, uint32_t on)
{
    // While the modal bit is in the application's mask or the active object's, the flag keeps its
    // value: setting and clearing are both ignored.
    if (app->nest.Mask() & kModalFlaggedBit) return;
    TKcSafeObj* active = app->frameMgr ? app->frameMgr->activeObject.object : nullptr;
    if (active && (active->GetNestMask() & kModalFlaggedBit)) return;
    if (on)
        app->flags |= kTKApplUpdatePending;
    else
        app->flags &= ~kTKApplUpdatePending;
}
