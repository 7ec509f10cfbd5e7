// Helpers around views, frames and events: a view made and registered in its view data, the
// active part of a docking frame, an event's point, a data set's child deletion and stamps.
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkweventpos.h"
#include "framework/windows/tkwornament.h"
#include "framework/windows/tkwview.h"

// Operations on views, frames, events and stamps that keep no state of their own here.
// TKCreateView has the view data make the view, places it if it casts to a window, and passes it
// on for registration without undo; a null view is returned unregistered. Registration fills the
// slot that TKWindowCloseUndoable later empties.
TKcObject* TKCreateView(uintptr_t, TKcViewData* viewData, TKcWindow* frame, int32_t x, int32_t y,
                        int32_t width, int32_t height)
{
    TKcObject* view = nullptr;
    TKMarkScope cleanups;
    view = viewData->CreateView(frame);
    if (auto* w = TKCastTo<TKcWindow>(view, kTKcWindowId)) {
        w->Move(x, y, 0);
        w->Resize(width, height, 0);
    }
    if (view) TKViewDataRegisterView(viewData, view, 0);
    return view;
}

TKcViewPart* TKViewDataRegisterView(TKcViewData* viewData, TKcObject* view, uint16_t zone)
{
    auto* part = view ? static_cast<TKcViewPart*>(view->CastTo(kTKTraitViewPart)) : nullptr;
    if (!part) TKThrow(kTKErrNotSupported);
    for (uint16_t slot = 1; slot <= 2; ++slot) {
        if (viewData->parts[slot - 1]) continue;
        // The old slot, number and owner must be saved before the writes below, or undo would
        // bring back the new values. Slot 1 is parts[0], and the part keeps the 1.
        if (zone == kTKUndoMode) {
            TKUndoSaveWord(&viewData->parts[slot - 1], zone);
            TKUndoSaveShort(&part->partNumber, zone);
            TKUndoSaveWord(&part->owner, zone);
        }
        viewData->parts[slot - 1] = part;
        part->partNumber = slot;
        part->owner = viewData;
        return part;
    }
    TKThrow(kTKErrNotSupported);
}

TKcOrnamentArea* TKFrameSetActivePart(TKcOrnamentArea* frame, TKcWindow* part, uint16_t zone)
{
    TKUndoSaveWord(&frame->activePart, zone);
    frame->activePart = part;
    return frame;
}

int32_t TKEventGetPoint(TKEventRecord* event, int32_t* x, int32_t* y)
{
    *x = event->mouse.x;
    *y = event->mouse.y;
    TKcWindow* w = event->target;
    // The coordinates go in by value, so the same variables can receive the result.
    if (w && (w->state & kTKStateOwnContext) && w->context) TKMapPoint(w, *x, *y, x, y, 0x8001);
    return *y;
}

void TKDSetDeleteChild(TKcObject* dataSet, TKcObject* child, uint16_t zone)
{
    auto* set = TKCastTo<TKcDSet>(dataSet, kTKcDSetId);
    if (set) set->DeleteChild(child, zone);
}

uint32_t TKChangeStamp(TKChangeStamped* object)
{
    // Taking a stamp clears the bit, so repeated calls answer the same number until the bit is set
    // again.
    if (object->stampState & kTKStampChanged) {
        object->stampState &= ~kTKStampChanged;
        object->stamp = TKNextChangeStamp();
    }
    return object->stamp;
}
