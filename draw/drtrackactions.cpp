// The editing group's actions on existing objects: pressing, selecting, moving and resizing.
// A gesture shows a ghost while it runs and ends with one undo step on the real objects.
#include "draw/drtrackactions.h"

#include "draw/drcreate.h"
#include "draw/drdrag.h"
#include "draw/drgeometry.h"
#include "draw/drgroup.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drpointline.h"
#include "draw/drtool.h"
#include "draw/drtracker.h"
#include "draw/drview.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkstatemachine.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "resources/drawstringids.h"

#include <cstdlib>
#include <vector>

namespace {

void Go(TKSMContext* ctx, uint16_t state) { ctx->target = state; }

bool Within(WGLPOINT a, WGLPOINT b, int32_t distance)
{
    return std::abs(a.x - b.x) <= distance && std::abs(a.y - b.y) <= distance;
}

// One undo step around a gesture's commit, named by a string of the tool's when given; the
// views repaint when it is undone or redone.
template <class Body>
void Commit(DRTrackingContext* c, Body&& body, uint32_t name = 0)
{
    TKUndoBeginStep(name, name ? kTKStepUndoable | kTKStepDescriptionId : kTKStepUndoable, true);
    TKUndoMarkRepaint();
    const TKCaught raised = TKCatch(body);
    TKUndoEndStep();
    DRModelInvalidateViews(c->model);
    if (raised) TKThrow(raised.code);
}

// Undoing a change of a selected object puts its handles back where the object is.
struct HandleRefresh {
    DRcDrawMViewDSet* model;
    DRcDrawObject* object;
};
void RestoreHandles(void* payload)
{
    auto* r = static_cast<HandleRefresh*>(payload);
    r->model->selection.Refresh(r->object);
}
void LogHandleRefresh(DRcDrawMViewDSet* model, DRcDrawObject* object)
{
    if (TKUndoIsSuspended()) return;
    auto* r = static_cast<HandleRefresh*>(TKUndoAlloc(RestoreHandles, nullptr, sizeof(HandleRefresh), true));
    *r = {model, object};
    TKUndoCommit();
}

// The selection moved by an offset, each object that may change.
void MoveSelection(DRTrackingContext* c, WGLPOINT delta)
{
    for (uint32_t i = 0; i < c->selection->Count(); ++i) {
        DRcDrawObject* object = c->selection->ObjectAt(i);
        if (object->IsProtected()) continue;
        const WGLPOINT origin = object->GetOrigin();
        LogHandleRefresh(c->model, object);
        object->MoveTo(origin.x + delta.x, origin.y + delta.y, object->UndoZone());
        c->selection->Refresh(object);
    }
}

// An object takes a rectangle: its first corner to the first point, its far corner to the
// second, undoably; its anchors follow.
void SetRectangle(DRcDrawObject* object, WGLPOINT first, WGLPOINT second)
{
    const uint16_t zone = object->UndoZone();
    if (zone == kTKUndoMode) TKUndoSaveBlock(&object->bounds, sizeof object->bounds, true);
    object->bounds = {first.x, first.y, second.x, second.y};
    object->flags |= kDRFlagGeometryDirty;
    object->UpdateAnchors(zone);
}

void Reselect(DRTrackingContext* c, DRcDrawObject* object, bool add, bool remove)
{
    if (remove)
        c->selection->Deselect(object);
    else
        c->selection->Select(object, add);
}

// DRPrepareGhost: the feedback is a ghost of the one selected object, or a group of ghosts of
// all of them.
void PrepareGhost(DRTrackingContext* c)
{
    c->subject = c->tracked;
    if (c->selection->Count() < 2) {
        c->tracked = c->subject->MakeGhost();
    } else {
        auto* group = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawGroup(0);
        for (uint32_t i = 0; i < c->selection->Count(); ++i)
            if (DRcDrawObject* ghost = c->selection->ObjectAt(i)->MakeGhost())
                group->AddChild(ghost, nullptr, 0);
        group->flags = (group->flags | kDRFlagGhost) & ~kDRFlagJournals;
        group->RecomputeBounds();
        c->tracked = group;
    }
    if (c->tracked) c->grabOffset = c->tracked->GetOrigin();
}

bool RightButton(const DRTrackingContext* c) { return c->buttons & kTKButtonRight; }

// A right-button press waits for its release, which opens the context menu.
uint16_t BeginMenu(TKSMContext* ctx, DRTrackingContext* c, DRcDrawObject* object)
{
    DRTrackBegin(c, object, 0, kDRTrackMenu);
    Go(ctx, kDRStateMenuPending);
    return 1;
}

// A coordinate of one span carried into another in proportion; a span without length moves whole.
int32_t MapSpan(int32_t v, int32_t from0, int32_t from1, int32_t to0, int32_t to1)
{
    if (from1 == from0) return v - from0 + to0;
    return to0 + int32_t(int64_t(v - from0) * (to1 - to0) / (from1 - from0));
}

// The ghosts of a resized group of ghosts follow its box from the box it had.
void FitMembers(DRcDrawGroup* group, const DRRect& from)
{
    const DRRect to = group->bounds;
    for (uint32_t i = 0; i < group->Count(); ++i) {
        DRcDrawObject* ghost = group->At(i);
        const WGLPOINT first = ghost->GetHandlePoint(7), second = ghost->GetHandlePoint(3);
        ghost->MoveTo(MapSpan(first.x, from.left, from.right, to.left, to.right),
                      MapSpan(first.y, from.top, from.bottom, to.top, to.bottom), 0);
        ghost->SetCorner(MapSpan(second.x, from.left, from.right, to.left, to.right),
                         MapSpan(second.y, from.top, from.bottom, to.top, to.bottom), 0);
    }
}

// The ghost's rectangle for its object: the corners at handles 7 and 3, exchanged along an
// axis where the ghost's flip differs from the object's, each clamped into the extent.
void GhostRectangle(DRTrackingContext* c, const DRcDrawObject* ghost, const DRcDrawObject* object,
                    WGLPOINT* first, WGLPOINT* second)
{
    *first = ghost->GetHandlePoint(7);
    *second = ghost->GetHandlePoint(3);
    if ((ghost->flipBits ^ object->flipBits) & 1) std::swap(first->x, second->x);
    if ((ghost->flipBits ^ object->flipBits) & 2) std::swap(first->y, second->y);
    c->model->ClampRect(first, first);
    c->model->ClampRect(second, second);
}

// Several selected objects resized together: each unprotected one, in selection order, takes
// the rectangle of the next ghost of the group.
void ResizeSelection(DRTrackingContext* c, DRcDrawGroup* ghosts)
{
    uint32_t next = 0;
    for (uint32_t i = 0; i < c->selection->Count() && next < ghosts->Count(); ++i) {
        DRcDrawObject* object = c->selection->ObjectAt(i);
        if (object->IsProtected()) continue;
        WGLPOINT first{}, second{};
        GhostRectangle(c, ghosts->At(next++), object, &first, &second);
        const DRRect r = DRNormalizeRect({first.x, first.y, second.x, second.y});
        LogHandleRefresh(c->model, object);
        object->MoveTo(r.left, r.top, object->UndoZone());
        object->SetCorner(r.right, r.bottom, object->UndoZone());
        object->UpdateAnchors(object->UndoZone());
        c->selection->Refresh(object);
    }
}

}  // namespace

uint16_t DRActButtonDown(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c || !c->view->Visible() || c->view->Disabled()) return 0;
    if (c->creationPending) {
        c->creationPending = 0;
        return DRActCreateStart(ctx, event);
    }
    DRViewContext view(c->view);
    uint32_t handle = 0;
    if (c->handleMode) {
        if (DRcDrawObject* owner = c->selection->HitHandle(c->point, &handle, view.ctx)) {
            if (RightButton(c)) return BeginMenu(ctx, c, owner);
            if (owner->IsProtected() || !(owner->flags & kDRFlagPointsEditable)) return 2;
            // With several selected, a line's point resizes the box of them all by the corner
            // on its side.
            const auto* line = dynamic_cast<DRcPointLine*>(owner);
            if (c->selection->Count() > 1 && line && line->EditPoints()) {
                const WGLPOINT grabbed = line->PointAt(handle), other = line->PointAt(handle == 0 ? 1 : 0);
                handle = grabbed.x < other.x ? 7 : 3;
            }
            DRTrackBegin(c, owner, uint16_t(handle), kDRTrackResize);
            Go(ctx, kDRStateResizing);
            return 1;
        }
    }
    DRcDrawObject* hit = DRModelHitObject(c->model, c->point, view.ctx);
    DRcDrawObject* object = hit ? DRSelectableAncestor(hit) : nullptr;
    if (!object || !c->view->CanEdit()) return 0;
    TKSetFocus(c->view, 0);
    const bool selected = c->selection->Contains(object);
    const bool shift = c->keys & kTKModShift, control = c->keys & kTKModCtrl;
    const bool change = !selected || (shift && !control);
    const bool mayDrag = !(selected && shift && !control);
    if (change) Reselect(c, object, shift || control, selected);
    if (mayDrag && RightButton(c)) return BeginMenu(ctx, c, object);
    bool began = false;
    if (mayDrag && !object->IsProtected() && (object->flags & kDRFlagPointsEditable)) {
        DRTrackBegin(c, object, 0, kDRTrackMove);
        Go(ctx, kDRStatePressed);
        began = true;
    } else {
        DRTrackSetCursor(c);
    }
    return !change || began ? 1 : 2;
}

uint16_t DRActPressedMove(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c || !c->active) return 0;
    if (Within(c->point, c->pressPoint, c->model->unitsPerPoint)) return 1;
    PrepareGhost(c);
    if (!c->tracked) {
        DRTrackEnd(c);
        Go(ctx, kDRStateIdle);
        return 1;
    }
    Go(ctx, kDRStateMoving);
    c->lastPoint = c->pressPoint;
    return DRTrackMoveStep(c);
}

uint16_t DRActMoveStep(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c) return 0;
    // Over another frame the move becomes a drag to other views and documents.
    if (event->kind == kTKEventMouseMove && DRPointerOverOtherFrame(c->view, event)) {
        Go(ctx, DRStartDrag(c));
        return 1;
    }
    return DRTrackMoveStep(c);
}

uint16_t DRActMoveEnd(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c) return 0;
    c->keys &= ~kTKModCtrl;
    if (RightButton(c)) return 2;
    Go(ctx, kDRStateIdle);
    if (!c->active) return 1;
    if (!c->notMoved && c->tracked) DRTrackCommitMove(c);
    DRTrackEnd(c);
    return 1;
}

void DRTrackCommitMove(DRTrackingContext* c)
{
    DRTrackDrawFeedback(c);
    WGLPOINT first = c->tracked->GetOrigin(), second = c->tracked->GetCorner();
    c->model->ClampRect(&first, &second);
    const WGLPOINT delta{first.x - c->grabOffset.x, first.y - c->grabOffset.y};
    if (delta.x || delta.y) Commit(c, [&] { MoveSelection(c, delta); });
}

uint16_t DRActResizeMove(TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c || !c->active) return 0;
    c->model->ClampRect(&c->point, &c->point);
    if (c->notMoved) {
        if (Within(c->point, c->pressPoint, 3 * c->model->unitsPerPoint)) return 1;
        PrepareGhost(c);
        if (!c->tracked) return 1;
        c->notMoved = 0;
    } else {
        DRTrackDrawFeedback(c);
    }
    const WGLPOINT delta{c->point.x - c->lastPoint.x, c->point.y - c->lastPoint.y};
    c->lastPoint = c->point;
    const WGLPOINT at = c->tracked->GetHandlePoint(c->handle);
    const DRRect before = c->tracked->bounds;
    c->handle = uint16_t(c->tracked->MoveHandle(c->handle, {at.x + delta.x, at.y + delta.y}, 0));
    if (auto* ghosts = dynamic_cast<DRcDrawGroup*>(c->tracked); ghosts && c->selection->Count() > 1)
        FitMembers(ghosts, before);
    DRTrackDrawFeedback(c);
    return 1;
}

uint16_t DRActResizeEnd(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c) return 0;
    if (RightButton(c)) return 2;
    Go(ctx, kDRStateIdle);
    if (!c->active) return 1;
    auto* ghosts = dynamic_cast<DRcDrawGroup*>(c->tracked);
    if (!c->notMoved && ghosts && c->selection->Count() > 1) {
        DRTrackDrawFeedback(c);
        Commit(
            c, [&] { ResizeSelection(c, ghosts); }, kStrUndoResize);
    } else if (!c->notMoved && c->tracked && c->subject) {
        DRTrackDrawFeedback(c);
        WGLPOINT first{}, second{};
        GhostRectangle(c, c->tracked, c->subject, &first, &second);
        DRcDrawObject* object = c->subject;
        const WGLPOINT moved{c->lastPoint.x - c->pressPoint.x, c->lastPoint.y - c->pressPoint.y};
        Commit(c, [&] {
            LogHandleRefresh(c->model, object);
            if (object->IsTransformed()) {
                // Its rectangle is the transformed one: the handle takes the same way instead.
                const WGLPOINT at = object->GetHandlePoint(c->firstHandle);
                object->MoveHandle(c->firstHandle, {at.x + moved.x, at.y + moved.y}, object->UndoZone());
            } else {
                SetRectangle(object, first, second);
            }
            c->selection->Refresh(object);
        });
    }
    DRTrackEnd(c);
    return 1;
}

uint16_t DRActHover(TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    return c && DRTrackSetCursor(c) ? 1 : 0;
}

uint16_t DRActKeyState(TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackKeyContext(event);
    return c && DRTrackSetCursor(c) ? 1 : 0;
}

void DRDeleteSelection(DRcDrawMViewDSet* model)
{
    std::vector<DRcDrawObject*> doomed;
    for (uint32_t i = 0; i < model->selection.Count(); ++i)
        if (!model->selection.ObjectAt(i)->IsProtected()) doomed.push_back(model->selection.ObjectAt(i));
    if (doomed.empty()) return;
    TKUndoBeginStep(0, kTKStepUndoable, true);
    TKUndoMarkRepaint();
    const TKCaught raised = TKCatch([&] {
        for (DRcDrawObject* object : doomed) object->UndoableDelete();
    });
    TKUndoEndStep();
    DRModelInvalidateViews(model);
    if (raised) TKThrow(raised.code);
}

uint16_t DRActCommand(TKSMContext* ctx)
{
    if (DRcDrawTool* tool = DRGetTool(); tool && tool->tracking.active) {
        DRTrackingContext* c = &tool->tracking;
        if (!c->notMoved) DRTrackDrawFeedback(c);
        DRTrackEnd(c);
    }
    Go(ctx, kDRStateIdle);
    return 1;
}
