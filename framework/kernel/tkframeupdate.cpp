// The frame update pass ("UpdateChTable"): the views that lose and gain the activation, the
// menu owner the frames show with the commands its bars disable, and the start of OLE support
// after the first active view, at once or through the one-shot task "PelgarLoad".
#include "framework/kernel/tkframeupdate.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tklistener.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkviewiface.h"

namespace {

constexpr uint8_t kOleLoadPriority = 253;
constexpr uint32_t kOleLoadPeriod = 500;
constexpr uint16_t kOleLoadFlags = 0x2801;

const TKFrameUpdateServices* gServices = nullptr;

TKcListenerPart* OwnerOf(TKcSafeObj* named)
{
    return named ? static_cast<TKcListenerPart*>(named->CastTo(kTKTraitListener)) : nullptr;
}

// The named root that carries a menu owner, for the shown-owner cell.
TKcSafeObj* NamedCarrier(TKcListenerPart* owner)
{
    auto* self = TKCastTo<TKcObject>(owner, 0);
    auto* named = TKCastTo<TKcObject>(self, kTKcNRootId);
    return TKCastTo<TKcSafeObj>(named, kTKcSafeObjId);
}

// Step 4: a change of menu owner enables everything, then disables again what the new
// owner's bars switched off in their templates.
TKcListenerPart* SwitchMenuOwner(TKcFrameMgr* m, TKcSafeObj* active, TKcViewIface* activeView)
{
    TKcListenerPart* owner = active && activeView ? activeView->GetMenuOwner() : nullptr;
    if (owner == OwnerOf(m->shownOwner.object)) return owner;
    TKClearDisabledIds();
    if (owner) {
        TKReapplyMenuDisabled(static_cast<TKcMenuBar*>(owner->menuBar.object), true);
        TKPtrAssign(&m->shownOwner, NamedCarrier(owner));
    } else {
        TKPtrAssign(&m->shownOwner, nullptr);
    }
    return owner;
}

// Step 5: OLE support comes up with the first active view.
void StartOle(TKcFrameMgr* m)
{
    if (TKOleToolLoaded()) {
        TKOleTransferStart();
        return;
    }
    if (m->pending & kTKFrameOleArranged) return;
    // Arranged once, even when the task could not be made.
    m->pending |= kTKFrameOleArranged;
    TKCatch([&] { new (kTKAllocTracked, kTKGeneralPool) TKcOleLoadTask(m, 0); });
}

}  // namespace

void TKSetFrameUpdateServices(const TKFrameUpdateServices* services) { gServices = services; }

void TKFrameMgrUpdate(TKcFrameMgr* m)
{
    m->PostNotice(kTKEventUpdateBegins, 0);
    TKCaught caught = TKCatch([&] {
        m->target = nullptr;
        m->targetText = nullptr;
        TKcSafeObj* active = m->activeObject.object;
        TKcViewIface* activeView = TKFrameGetActiveView(m);
        // The view that loses the activation.
        if (TKcSafeObj* last = m->lastObject.object) {
            m->lastView = TKViewIfaceOf(last);
            TKcSafeObj* shown = m->lastView ? m->lastView->GetShownObject() : nullptr;
            bool same = active && activeView && m->lastView->ShowsSame(activeView);
            if (shown && shown->CastTo(kTKTraitSelectionEvents) && !same)
                m->lastView->ActivationChanged(last, m->lastWord, 0);
        } else {
            m->lastView = nullptr;
        }
        // The view that gains it.
        if (active && activeView) {
            if (m->lastWord && m->lastView == activeView)
                activeView->ActivationChanged(nullptr, m->lastWord, 1);
            else
                activeView->ActivationChanged(m->lastObject.object, m->lastWord, 1);
            TKPtrAssign(&m->lastObject, active);
            m->lastView = activeView;
        }
        TKcListenerPart* owner = SwitchMenuOwner(m, active, activeView);
        // A busy word names the menu owner to keep showing.
        if (m->busy) owner = reinterpret_cast<TKcListenerPart*>(m->busy);
        if (owner && gServices) {
            if (gServices->refreshWindowList) gServices->refreshWindowList(owner);
            if (gServices->showMenuOwner) gServices->showMenuOwner(owner, m->currentText.object);
        }
        if (active) StartOle(m);
        TKFrameMgrCancelUpdate(m);
    });
    m->PostNotice(kTKEventUpdateEnds, 0);
    if (caught) TKThrow(caught.code);
}

bool TKOleToolLoaded()
{
    TKToolRegistry* registry = TKAppToolRegistry();
    if (!registry) return false;
    for (uint16_t i = 0; i < registry->toolCount; ++i)
        if (registry->tools[i].toolId == kTKOleToolId && registry->tools[i].tool) return true;
    return false;
}

void* TKOleTransferStart()
{
    TKcDataTransferMgr* manager = TKDataTransferMgr();
    return manager ? manager->TKDataTransferStart(0) : nullptr;
}

TKcOleLoadTask::TKcOleLoadTask(TKcFrameMgr* owner, uint16_t mode)
    : TKcTask("PelgarLoad", nullptr, kOleLoadPriority, kOleLoadPeriod, kOleLoadFlags, kTKModeBase),
      manager(owner)
{
    TKConstructed(this, mode);
}

void TKcOleLoadTask::Run() { TKOleTransferStart(); }

uint32_t TKAppModalRunning(TKcAppl* app)
{
    return app && app->frameMgr && (app->frameMgr->state & kTKFrameModal) ? 1 : 0;
}
