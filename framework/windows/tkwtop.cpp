// Top-level windows, active children and the test whether a modal state of another frame
// blocks a top-level window.
#include "framework/windows/tkwtop.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwindow.h"

namespace {

TKcWindow* AsWindow(TKcObject* object) { return TKCastTo<TKcWindow>(object, kTKcWindowId); }

}  // namespace

TKFrameLink* TKFrameLinkOf(TKcObject* object)
{
    return object ? static_cast<TKFrameLink*>(object->CastTo(kTKcFrameId)) : nullptr;
}

TKAppViewLink* TKAppViewLinkOf(TKcObject* object)
{
    return object ? static_cast<TKAppViewLink*>(object->CastTo(kTKcAppViewId)) : nullptr;
}

TKcViewPart* TKFindViewPartUp(TKcObject* object)
{
    while (object) {
        if (auto* part = static_cast<TKcViewPart*>(object->CastTo(kTKTraitViewPart))) return part;
        TKcWindow* w = AsWindow(object);
        object = w ? w->parent : nullptr;
    }
    return nullptr;
}

TKcWindow* TKGetTopLevelWindow(TKcObject* object)
{
    TKcWindow* w = AsWindow(object);
    if (!w) return nullptr;
    for (TKcWindow* p = w; p; p = p->parent) {
        if (TKFrameLinkOf(p)) return p;
        w = p;
    }
    return w;
}

TKcWindow* TKGetTopLevelOf(TKcObject* object)
{
    if (object == kTKActiveFrame) {
        TKWindowApp* app = TKGetWindowApp();
        return app ? TKGetTopLevelWindow(app->activeFrame) : nullptr;
    }
    TKcViewPart* part = TKFindViewPartUp(object);
    return part ? TKGetTopLevelWindow(part->served) : nullptr;
}

TKcWindow* TKFrameGetActiveChild(TKcWindow* topLevel)
{
    TKFrameLink* frame = TKFrameLinkOf(topLevel);
    TKcObject* content = frame ? frame->ContentObject() : nullptr;
    return content ? AsWindow(TKCastTo<TKcObject>(content, 0)) : nullptr;
}

void TKWindowSetCurrentChild(TKcWindow* topLevel, TKcWindow* child)
{
    if (TKFrameLink* frame = TKFrameLinkOf(topLevel)) frame->SetContentObject(child);
}

TKcWindow* TKObjectActiveChild(TKcObject* object) { return TKFrameGetActiveChild(TKGetTopLevelOf(object)); }

TKcWindow* TKGetActiveChild() { return TKObjectActiveChild(kTKActiveFrame); }

uint32_t TKTopLevelBlocked(TKcWindow* topLevel)
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return 0;
    if (app->activeFrame && app->activeFrame != topLevel) {
        TKFrameLink* frame = TKFrameLinkOf(app->activeFrame);
        TKViewState* state = frame ? frame->ViewState() : nullptr;
        if ((state && !state->Ready()) || (app->flags & kTKAppModal)) return 1;
    }
    return (app->flags & kTKAppBusy) ? 1 : 0;
}

bool TKStateCountIsSet(TKcWindow* window, int counter)
{
    TKFrameLink* frame = TKFrameLinkOf(TKGetTopLevelWindow(window));
    TKViewState* state = frame ? frame->ViewState() : nullptr;
    return state && state->ModeCounted(counter);
}

bool TKIsModalState(TKcWindow* frame)
{
    TKcAppl* app = TKGetApp();
    return frame && app && app->frameMgr && (app->frameMgr->state & kTKFrameModal);
}
