// A document container's active object: the view it remembers while that view is the
// application's active one, and the clipboard commands it forwards there.
#include "shell/vrdappl.h"
#include "shell/vrdframeworktool.h"

#include "framework/kernel/tkcontainer.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/windows/tkwview.h"

namespace {

// Whether the object is one of the document's: the first container among its owners.
bool OwnedBy(TKcObject* object, VRDcCNVardle* doc)
{
    auto* root = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    for (TKcNRoot* at = root ? root->owner : nullptr; at; at = at->owner)
        if (at->CastTo(kTKcCONTAINERId)) return at == static_cast<TKcNRoot*>(doc);
    return false;
}

}  // namespace

void VRDcCNVardle::RememberActiveObject()
{
    TKcObject* view = TKGetActiveView();
    if (!OwnedBy(view, this)) return;
    TKPtrAssign(&activeObject, TKCastTo<TKcSafeObj>(view, kTKcSafeObjId));
    VRDcAppl* app = VRDGetApp();
    if (app && app->mainView) TKPtrAssign(&frameView, TKCastTo<TKcSafeObj>(app->mainView, kTKcSafeObjId));
}

void VRDcCNVardle::GetActiveObject(TKPtrCell* out) { TKPtrAssignFrom(out, &activeObject); }

void VRDContainerClipboardCommand(VRDcCNVardle* doc, uint32_t commandId, TKValue* argument)
{
    TKcObject* active = TKAppActiveObject();
    if (!active) active = TKGetActiveView();
    if (active && !OwnedBy(active, doc)) VRDDocGoto(doc);
    doc->RememberActiveObject();
    TKPtrCell target;
    doc->GetActiveObject(&target);
    const TKCaught caught = TKCatch([&] {
        if (target.object)
            TKExecuteCommand(target.object, nullptr, commandId, argument, argument ? 1 : 0, 0, 0);
    });
    TKPtrHolderDtor(&target, 0);
    if (caught) TKThrow(caught.code);
}
