// Designer frames around ranges: the sheet's frame command served by the drawing model.
#include "draw/drdesigner.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "framework/kernel/tkundo.h"

namespace {

// Turns a range into a rectangle through one settable callback and puts a frame around it; with no
// callback set, the lookup fails and no frame is made.
DRRangeRectFn rangeRect = nullptr;

}  // namespace

void DRSetRangeRectangle(DRRangeRectFn fn) { rangeRect = fn; }

bool DRRangeRectangle(TKcObject* range, TKcObject* owner, DRRect* out)
{
    return rangeRect && range && rangeRect(range, owner, out);
}

DRcDrawObject* DRCreateRangeFrame(DRcDrawMViewDSet* model, TKcObject* range)
{
    DRRect inner{};
    if (!DRRangeRectangle(range, model->owner, &inner)) return nullptr;
    DRcDrawObject* frame = DRNewDesignerFrame(inner);
    model->AddObject(frame, kTKUndoMode);
    // Runs once the frame has joined the model, in the same undo mode.
    frame->UpdateAnchors(kTKUndoMode);
    return frame;
}
