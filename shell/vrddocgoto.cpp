// Goto of a document (command 0x01000304 of its Object trait): its first window is shown,
// made the active document window of its frame and given the focus. Showing a document: its
// windows that have none get their frames, and its current window is activated.
#include "shell/vrdframeworktool.h"

#include "framework/ids/ids.h"
#include "shell/vrdappl.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"

#include <vector>

namespace {

}  // namespace

void VRDActivateWindow(VRDcCNVDS* view)
{
    TKcWindow* frame = view ? view->frame : nullptr;
    if (!frame) return;
    if (!frame->Visible()) frame->Show(1);
    frame->Refresh();  // a document window is made its frame's active one
    TKSetFocus(frame, 0);
}

void VRDDocGoto(VRDcCNVardle* doc)
{
    for (TKListLink* l = doc->views.First(); l && l->object; l = l->next) {
        auto* view = TKCastTo<VRDcCNVDS>(l->object, kVRDcCNVDSId);
        if (!view || !view->frame) continue;
        VRDActivateWindow(view);
        return;
    }
}

void VRDDocShow(VRDcCNVardle* doc)
{
    VRDcAppl* app = VRDGetApp();
    std::vector<VRDcCNVDS*> unframed;
    for (TKListLink* l = doc->views.First(); l && l->object; l = l->next)
        if (auto* view = TKCastTo<VRDcCNVDS>(l->object, kVRDcCNVDSId); view && !view->frame)
            unframed.push_back(view);
    if (app)
        for (VRDcCNVDS* view : unframed) app->OpenViewWindow(view);
    VRDActivateWindow(VRDContainerCurrentView(doc));
}

void VRDcCNVardle::ObjectPart::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallCommand && call.id == kTKCmdGoto) {
        VRDDocGoto(doc_);
        return;
    }
    TKcObjectIface::Invoke(call);
}
