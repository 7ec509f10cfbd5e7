// Closing one window of a document: an auxiliary window goes alone, the last ordinary one
// takes the document with it, others wait on the document's close task, which closes one per
// run, with the content's views it showed, in an undo step of its own.
#include "shell/vrdappl.h"
#include "shell/vrddocclose.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmainframe.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwview.h"
#include "platform/win32/w32mdi.h"
#include "platform/win32/w32message.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

VRDcCNVDS* ViewOf(TKcObject* object) { return TKCastTo<VRDcCNVDS>(object, kVRDcCNVDSId); }

VRDcCNVardle* DocumentOf(VRDcCNVDS* view)
{
    // Null when the view's owner is not a document; callers test for that.
    TKcObject* owner = view->owner;
    return TKCastTo<VRDcCNVardle>(owner, kVRDcCNVardleId);
}

// The document's ordinary windows, counted up to two.
uint32_t OrdinaryWindows(VRDcCNVardle* doc)
{
    // Stopping at two is enough, because the caller only asks whether there are fewer than two.
    // One ordinary window beside three auxiliary ones counts as 1.
    uint32_t n = 0;
    for (TKListLink* l = doc->views.First(); l != &doc->views.sentinel && n < 2; l = l->next)
        if (VRDcCNVDS* view = ViewOf(l->object); view && !(view->flags & kVRDViewAuxiliary)) ++n;
    return n;
}

// The view data of the document's content that show in the window (its outermost views).
void ShownViewData(TKcWindow* window, std::vector<TKcViewData*>* found)
{
    for (TKcWindow* child = window->firstChild; child; child = child->nextSibling) {
        auto* pane = dynamic_cast<TKcView*>(child);
        // The descent ends at the first pane that has view data, so views nested inside it are not
        // listed. Windows without any are searched through, and view data shown in several panes
        // is listed once.
        TKcViewData* data = pane && pane->viewPart ? pane->viewPart->owner : nullptr;
        if (!data) {
            ShownViewData(child, found);
        } else if (std::find(found->begin(), found->end(), data) == found->end()) {
            found->push_back(data);
        }
    }
}

bool Queued(VRDcCloseTask* task, VRDcCNVDS* view)
{
    for (TKListLink* l = task->items->First(); l != &task->items->sentinel; l = l->next)
        if (l->object == view) return true;
    return false;
}

}  // namespace

void VRDcCNVDS::ClosePart::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallGet && call.id == kVRDPropActive) {
        TKValueClear(call.value);
        TKValueSet(call.value, view_->frame && (view_->frame->style & kTKStyleFocusChain), kTKValBool);
        return;
    }
    if (call.reason != kTKCallCommand) return;
    // The close request can delete the view at once, so view_ must not be used after it; the
    // return on the next line ensures that for this id.
    if (call.id == kTKCmdFrameClose) VRDViewCloseRequest(view_, call.count > 0 ? &call.args[0] : nullptr);
    if (call.id != kTKCmdFrameActivated) return;
    // A view without a frame has no window to activate, so its document is shown instead.
    if (view_->frame) {
        VRDActivateWindow(view_);
    } else if (VRDcCNVardle* doc = DocumentOf(view_)) {
        VRDDocShow(doc);
    }
}

void VRDViewCloseRequest(VRDcCNVDS* view, const TKValue* save)
{
    VRDcCNVardle* doc = DocumentOf(view);
    if (!doc) return;
    // This test comes before the count, so an auxiliary window never closes the document, even
    // when it is the only window left.
    if (view->flags & kVRDViewAuxiliary) {
        doc->DeleteChild(view, kTKUndoMode);
        return;
    }
    // The document's own close command decides what happens to the last window. The save choice is
    // passed on only if the caller gave one; otherwise the argument count is 0.
    if (OrdinaryWindows(doc) < 2) {
        TKValue choice;
        TKValueInitRecord(&choice);
        if (save) choice = *save;
        TKExecuteCommand(doc, nullptr, kTKCmdFrameClose, &choice, save ? 1 : 0, 0, 0);
        return;
    }
    VRDQueueWindowClose(doc, view);
}

VRDcCNVDS* VRDActiveDocumentWindow(VRDcAppl* app)
{
    auto* frame = app ? dynamic_cast<TKcAppMDIView*>(app->mainFrame) : nullptr;
    HWND client = frame ? frame->MdiClient() : 0;
    // MDI reports only a native handle, so the view is found by comparing it with the frame of
    // every view of every open document. No main frame, client or active child gives null.
    HWND active = client ? HWND(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) : 0;
    if (!active) return nullptr;
    for (TKListLink* d = app->objects.First(); d != &app->objects.sentinel; d = d->next) {
        auto* doc = TKCastTo<VRDcCNVardle>(d->object, kVRDcCNVardleId);
        for (TKListLink* l = doc ? doc->views.First() : nullptr; l && l != &doc->views.sentinel; l = l->next)
            if (VRDcCNVDS* view = ViewOf(l->object);
                view && view->frame && view->frame->nativeWindow == active)
                return view;
    }
    return nullptr;
}

void VRDQueueWindowClose(VRDcCNVardle* doc, VRDcCNVDS* view)
{
    VRDcCloseTask* task = doc->closeTask;
    // A view waits at most once, so repeated close requests for the same window don't pile up. A
    // document without a task queues nothing.
    if (!task || Queued(task, view)) return;
    auto* node = new (kTKAllocTracked, kTKGeneralPool) TKcObjNode(view, 0);
    task->items->Insert(&node->link, &task->items->sentinel, 0);
    TKTaskActivate(task);
}

void VRDCloseQueuedWindow(VRDcCloseTask* task)
{
    TKListLink* first = task->items->First();
    if (first == &task->items->sentinel) return;
    // The view is read from the link before the node is deleted. The entry leaves the queue before
    // any closing starts, so a view is not taken twice.
    VRDcCNVDS* view = ViewOf(first->object);
    task->items->Remove(first, 1, 0);
    delete TKNodeOfLink(first);
    if (!view || !task->owner) return;
    if (view->frame) {
        view->frame->state |= kTKStateClosing;
        view->frame->Show(0);
        // The view data must be collected before DeleteChild, while the frame's child windows can
        // still be walked.
        std::vector<TKcViewData*> shown;
        ShownViewData(view->frame, &shown);
        size_t slot = 0;
        // The view itself is left out because DeleteChild below removes it. The others are held in
        // the task's cells until VRDDropDepartingViews deletes them.
        for (TKcViewData* data : shown)
            if (data != view && slot < std::size(task->departing))
                TKPtrAssign(&task->departing[slot++], data);
    }
    task->owner->DeleteChild(view, kTKUndoMode);
    // With one window left, its caption names the document alone again.
    VRDRefreshViewCaptions(task->owner);
}

void VRDDropDepartingViews(VRDcCloseTask* task)
{
    for (TKPtrCell& cell : task->departing) {
        TKcSafeObj* data = cell.object;
        if (!data) continue;
        // The cell is emptied before the deletion, so a later pass finds nothing to delete twice.
        // Each view data gets its own undo step.
        TKPtrAssign(&cell, nullptr);
        TKUndoBeginStep(0, kTKStepNewCommand | kTKStepUndoable, true);
        data->UndoableDelete();
        TKUndoEndStep();
        TKUndoFlush();
    }
}

// Returns with windows still queued if the task isn't ready or has its document set. The
// conditions are tested again before each run, since a run can change any of them.
void VRDContainerFlushCloses(VRDcCNVardle* doc)
{
    // The task runs here while windows wait and it is ready, neither running nor waiting.
    VRDcCloseTask* task = doc->closeTask;
    while (task && !task->document && !task->items->Empty() && TKTaskReadyToRun(task)) task->Run();
}
