// Double clicks on a drawing and the selection of the objects inside a dragged box.
#include "draw/drtrackclicks.h"

#include "draw/drcreate.h"
#include "draw/drgeometry.h"
#include "draw/drgroup.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drproxy.h"
#include "draw/drselection.h"
#include "draw/drtextobject.h"
#include "draw/drtracker.h"
#include "draw/drview.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwtop.h"

#include <vector>

namespace {

constexpr uint32_t kDoubleClickArgs = 2;

// The application's double-click command with (0, 0); it reports its own errors.
void RunAppDoubleClick()
{
    TKcAppl* app = TKGetApp();
    if (!app) return;
    TKValue args[kDoubleClickArgs];
    for (TKValue& a : args) {
        TKValueInitRecord(&a);
        TKValueSet(&a, 0, kTKValLong);
    }
    // The caught result is dropped, so an error of the command does not leave this function and
    // the values are cleared on either path.
    TKCatch([&] { TKExecuteCommand(app, nullptr, kVRDDisplayInfoAltPanel, args, kDoubleClickArgs, 0, 0); });
    for (TKValue& a : args) TKValueClear(&a);
}

constexpr uint16_t kEditorChooses = 1;  // the editor shows the active object's scripts

}  // namespace

void DRButtonScriptCommand(DRcDrawObject* button)
{
    DRcDrawProxy* proxy = DRGetProxy(button);
    // A button without a proxy, or a proxy without a container, has no document to ask, and the
    // double click then sends nothing.
    TKcNRoot* document = proxy ? proxy->GetContainer() : nullptr;
    if (!document) return;
    TKArgList args(1);
    TKValueSet(&args[0], kEditorChooses, kTKValShort);
    TKCatch([&] { TKExecuteCommand(document, nullptr, kIDECmdShowScriptEditor, args.Records(), 1, 0, 0); });
}

uint16_t DRActDoubleClick(TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c || TKIsModalState(c->view)) return 0;
    DRViewContext view(c->view);
    uint32_t handle = 0;
    // Handles are tested before objects, so a double click on a handle that lies over a text or a
    // button is used up here and opens nothing.
    if (c->selection->HitHandle(c->point, &handle, view.ctx)) return 1;
    DRcDrawObject* hit = DRModelHitObject(c->model, c->point, view.ctx);
    DRcDrawObject* object = hit ? DRSelectableAncestor(hit) : nullptr;
    if (!object) return 0;
    if (object == DRTextToEdit(c->model)) {
        DRBeginTextEditing(c->view);
        return 1;
    }
    if (object->kind == kDRButtonKind) {
        DRButtonScriptCommand(object);
        return 1;
    }
    RunAppDoubleClick();
    return 1;
}

uint16_t DRActAreaArm(TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackContextFor(event);
    if (!c) return 0;
    // A gesture still running is closed before the command is set. Its feedback is drawn once more
    // to erase it while the ghost still exists, since DRTrackEnd deletes the ghost.
    if (c->active) {
        if (!c->notMoved) DRTrackDrawFeedback(c);
        DRTrackEnd(c);
    }
    c->command = kDRCmdSelectInRect;
    return 1;
}

uint16_t DRActAreaSelectEnd(TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c || !c->active || !c->tracked) return 1;
    const DRRect box = DRNormalizeRect(DRCreateBoxEnd(c));
    DRViewContext view(c->view);
    std::vector<DRcDrawObject*> inside;
    // The walk follows the model's order and stops at the limit: with 25 selectable objects inside
    // the box, the first 20 in that order are taken.
    for (uint32_t i = 0; i < c->model->Count() && inside.size() < kDRAreaSelectMost; ++i) {
        DRcDrawObject* object = c->model->At(i);
        if (object->IsSelectableAlone() && object->InRect(view.ctx, box, false, false))
            inside.push_back(object);
    }
    // The first object is selected with add false and so replaces the old selection; the others
    // are added to it. With nothing inside the box the loop does not run and the selection stays
    // as it was.
    for (size_t i = 0; i < inside.size(); ++i) c->selection->Select(inside[i], i > 0);
    DRModelInvalidateViews(c->model);
    return 1;
}
