// A document's file name and the window of its first view.
#include "shell/vrddocfile.h"

#include "shell/vrdframeworktool.h"
#include "shell/vrdviewdata.h"

namespace {

// Both lookups go through this checked cast, then follow the document's links to its file name or
// first view window, answering null where a link is absent.
VRDcCNVardle* DocumentOf(TKcObject* object) { return TKCastTo<VRDcCNVardle>(object, kVRDcCNVardleId); }

}  // namespace

VRDFileName* VRDDocGetFileName(TKcObject* document)
{
    VRDcCNVardle* doc = DocumentOf(document);
    if (!doc) return nullptr;
    // The attached document takes precedence only if it already has a file name; otherwise the
    // document's own is used.
    if (VRDcCNVardle* storage = DocumentOf(doc->GetAttached()); storage && storage->fileName)
        return storage->fileName;
    return doc->fileName;
}

TKcWindow* VRDDocFirstWindow(TKcObject* document)
{
    VRDcCNVardle* doc = DocumentOf(document);
    // Only the head of the list is tried; a later view's window is never looked for.
    TKListLink* first = doc ? doc->views.First() : nullptr;
    auto* view = first ? TKCastTo<TKcViewData>(first->object, kTKcViewDataId) : nullptr;
    return view ? TKViewDataWindow(view) : nullptr;
}
