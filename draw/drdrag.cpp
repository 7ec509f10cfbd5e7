// The drag of drawn objects through the application's drag service: its record, its start, the
// views it passes over and the drop.
#include "draw/drdrag.h"

#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drtool.h"
#include "draw/drtrackactions.h"
#include "draw/drtransferstream.h"
#include "draw/drview.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkstatemachine.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwdrag.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "resources/drawstringids.h"
#include "sheet/model/shworksheet.h"

#include <cstring>
#include <string>

namespace {

void Go(TKSMContext* ctx, uint16_t state) { ctx->target = state; }

// The document a drawing belongs to: its worksheet's cells, else its owner.
const void* DocumentOf(DRcDrawMViewDSet* model)
{
    if (auto* ws = dynamic_cast<SHcMVDS*>(model->owner)) return ws->doc;
    return model->owner;
}

// The context of a drag event: its view's, the point of the event, no keys.
DRTrackingContext* DragContext(TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackContextFor(event);
    if (!c) return nullptr;
    c->keys = 0;
    c->buttons = kTKButtonLeft;
    c->point = c->view->ToModel(event->drag.x, event->drag.y);
    return c;
}

// The point that carries the ghost where it is, as the press carried the objects: clamping
// into a drawing's extent may have held the ghost back from the pointer.
WGLPOINT GrabPoint(const DRTrackingContext* c)
{
    const WGLPOINT at = c->tracked->GetOrigin();
    return {at.x + c->pressPoint.x - c->grabOffset.x, at.y + c->pressPoint.y - c->grabOffset.y};
}

// The document window a native window lies in: the one whose parent is the frame's client
// area; 0 outside every document window.
HWND FrameOf(HWND window)
{
    for (HWND up = GetParent(window); up; window = up, up = GetParent(window)) {
        char name[16] = {};
        if (GetClassNameA(up, name, sizeof name) && std::strcmp(name, "MDICLIENT") == 0) return window;
    }
    return 0;
}

// The undo step of a drop that transfers the objects, named by where they go and how.
uint32_t TransferName(bool sameDocument, bool copy)
{
    if (sameDocument) return copy ? kStrUndoDragCopy : kStrUndoDragMove;
    return copy ? kStrUndoDragCopyOver : kStrUndoDragMoveOver;
}

// The dragged objects written from the source (cut without Ctrl) and read into the drop's
// drawing at the ghost's place, as one undo step.
void Transfer(DRTrackingContext* c, DRcDragRecord* record, bool copy)
{
    DRcDrawMViewDSet* source = record->sourceModel;
    const bool sameDocument = DocumentOf(source) == DocumentOf(c->model);
    WGLPOINT first = c->tracked->GetOrigin(), second = c->tracked->GetCorner();
    c->model->ClampRect(&first, &second);
    const uint32_t name = TransferName(sameDocument, copy);
    TKUndoBeginStep(name, kTKStepUndoable | kTKStepDescriptionId, true);
    TKUndoMarkRepaint();
    const TKCaught raised = TKCatch([&] {
        DRTransferSource from;
        from.kind = DRTransferSource::Kind::Selection;
        from.selection = &source->selection;
        const std::string bytes = DRTransferWrite(source, from, !copy);
        record->movedInPlace = 0;
        if (!copy) {
            DRDeleteSelection(source);
            record->movedInPlace = sameDocument ? 1 : 0;
        }
        record->context = *c;
        DRTransferSource to;
        to.kind = DRTransferSource::Kind::Model;
        to.point = first;
        DRTransferRead(c->model, to, bytes);
        TKSetFocus(c->view, 0);
    });
    TKUndoEndStep();
    DRModelInvalidateViews(source);
    DRModelInvalidateViews(c->model);
    if (raised) TKThrow(raised.code);
}

}  // namespace

DRcDragRecord::DRcDragRecord(const DRTrackingContext& copied) : sourceModel(copied.model), context(copied)
{
    // The arguments of a pending creation stay the tracker's.
    context.args = nullptr;
    TKConstructed(this, 0);
}

DRcDragRecord::~DRcDragRecord()
{
    if (context.tracked && (context.tracked->flags & kDRFlagGhost)) delete context.tracked;
}

void DRcDragRecord::LastRelease(uint16_t) { delete this; }

TKClassId DRcDragRecord::DataClass()
{
    if (dataClass_ || !DRModelIsShown(sourceModel)) return dataClass_;
    DRFormatEntry formats[kDRFormatCount];
    const uint32_t n = DRWriteFormats(sourceModel, formats);
    for (uint32_t i = 0; i < n && !dataClass_; ++i)
        if (formats[i].code == kDRFormatNative) dataClass_ = TKClassId(formats[i].classId);
    return dataClass_;
}

DRcDragRecord* DRCurrentDragRecord() { return dynamic_cast<DRcDragRecord*>(TKDragCurrentObject()); }

bool DRPointerOverOtherFrame(DRcDrawView* view, const TKEventRecord* event)
{
    const HWND native = view->host ? view->host->nativeWindow : 0;
    if (!native) return false;
    int32_t x = 0, y = 0;
    TKWindowHostOffset(view, &x, &y);
    POINT screen{event->mouse.x + x, event->mouse.y + y};
    ClientToScreen(native, &screen);
    const HWND under = WindowFromPoint(screen);
    const HWND other = under ? FrameOf(under) : 0;
    return other && other != FrameOf(native);
}

uint16_t DRStartDrag(DRTrackingContext* c)
{
    c->active = 1;
    if (!c->view->dragDropAllowed) return kDRStateMoving;
    c->dragStarted = 1;
    if (!c->notMoved) DRTrackDrawFeedback(c);
    auto* record = new (kTKAllocUnmanaged, kTKGeneralPool) DRcDragRecord(*c);
    record->context.point = GrabPoint(c);
    // The ghost travels with the record until a view takes it at enter.
    c->tracked = c->subject = nullptr;
    c->mode = kDRTrackNone;
    c->active = 0;
    DRTrackRelease(c);
    TKDragPerform(record, kTKDropAllEffects, c->view);
    TKModalCount(1);
    return kDRStateIdle;
}

uint16_t DRActDragEnter(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DragContext(event);
    DRcDragRecord* record = DRCurrentDragRecord();
    if (!c) return 0;
    if (!record || !record->context.tracked || !c->view->CanEdit() ||
        record->DataClass() != c->model->GetClassId()) {
        c->active = 0;
        return 0;
    }
    TKModalCount(0);
    c->subject = record->context.subject;
    c->tracked = record->context.tracked;
    c->mode = record->context.mode;
    c->grabOffset = record->context.grabOffset;
    record->context.tracked = nullptr;
    c->lastPoint = c->point;
    c->notMoved = 0;
    // The grab point stays under the pointer.
    const WGLPOINT origin = c->tracked->GetOrigin();
    c->tracked->MoveTo(origin.x + c->point.x - record->context.point.x,
                       origin.y + c->point.y - record->context.point.y, 0);
    DRTrackDrawFeedback(c);
    c->active = 1;
    c->dragStarted = 1;
    Go(ctx, kDRStateDragTarget);
    return 1;
}

uint16_t DRActDragOver(TKEventRecord* event)
{
    DRTrackingContext* c = DragContext(event);
    return c && c->active ? DRTrackMoveStep(c) : 0;
}

uint16_t DRActDragLeave(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackContextFor(event);
    if (!c || !c->active) return 0;
    Go(ctx, kDRStateIdle);
    DRTrackDrawFeedback(c);
    c->point = c->lastPoint;
    DRcDragRecord* record = DRCurrentDragRecord();
    if (!record) {
        DRTrackEnd(c);
        return 1;
    }
    // The ghost goes back to the record, to follow the pointer into the next view.
    record->context = *c;
    record->context.args = nullptr;
    record->context.point = GrabPoint(c);
    c->active = 0;
    c->dragStarted = 0;
    c->tracked = c->subject = nullptr;
    c->mode = kDRTrackNone;
    TKModalCount(1);
    DRTrackSetCursor(c);
    return 1;
}

uint16_t DRActDrop(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DragContext(event);
    if (!c) return 0;
    if (event->drag.dropKind & kTKDropCopy) c->keys |= kTKModCtrl;
    Go(ctx, kDRStateIdle);
    return DRDropObjects(c);
}

uint16_t DRDropObjects(DRTrackingContext* c)
{
    if (!c->active) return 0;
    DRcDragRecord* record = DRCurrentDragRecord();
    // An error ends the drop as it ends tracking; it has been reported.
    TKCatch([&] {
        if (c->notMoved || !record || !c->tracked || !DRModelIsShown(record->sourceModel)) return;
        const bool copy = c->keys & kTKModCtrl;
        if (record->sourceModel == c->model && !copy) {
            DRTrackCommitMove(c);
            return;
        }
        DRTrackDrawFeedback(c);
        Transfer(c, record, copy);
    });
    // The ghost goes with tracking, the record with the drag.
    if (record) {
        record->context.args = nullptr;
        record->context.tracked = nullptr;
    }
    DRTrackEnd(c);
    TKDragEnd();
    return 1;
}
