// Goto of a document (command 0x01000304 of its Object trait): its first window is shown,
// made the active document window of its frame and given the focus.
#include "shell/vrdframeworktool.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"

namespace {

constexpr uint32_t kGoto = 0x01000304;

}  // namespace

void VRDDocGoto(VRDcCNVardle* doc)
{
    for (TKListLink* l = doc->views.First(); l && l->object; l = l->next) {
        auto* view = static_cast<VRDcCNVDS*>(static_cast<TKcObject*>(l->object->CastTo(kVRDcCNVDSId)));
        TKcWindow* frame = view ? view->frame : nullptr;
        if (!frame) continue;
        if (!frame->Visible()) frame->Show(1);
        frame->Refresh();  // a document window is made its frame's active one
        TKSetFocus(frame, 0);
        return;
    }
}

void VRDcCNVardle::ObjectPart::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallCommand && call.id == kGoto) {
        VRDDocGoto(doc_);
        return;
    }
    TKcObjectIface::Invoke(call);
}
