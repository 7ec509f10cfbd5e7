// The members of a document's Document trait: its properties, and its commands: its poll tasks, saving to its own file, its
// protections (the seal, the reservation of its file), the lock of its data, the clipboard
// commands it forwards to its active object, and the actions it tells the application of.
#include "shell/vrdappl.h"
#include "shell/vrdcontainerops.h"
#include "shell/vrddocclose.h"
#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdpolltasks.h"
#include "shell/vrdprotection.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkvalue.h"

namespace {

uint32_t WordOf(const TKMemberCall& call, uint32_t at)
{
    return at < call.count && !(call.args[at].flags & kTKValMissing) ? uint32_t(call.args[at].payload) : 0;
}

const char* TextOf(const TKMemberCall& call, uint32_t at)
{
    if (at >= call.count || call.args[at].type != kTKValText || !call.args[at].payload) return nullptr;
    return reinterpret_cast<const char*>(call.args[at].payload);
}

void SaveCommand(VRDcCNVardle* doc)
{
    const bool prompted = doc->state & kVRDStateSavePrompted;
    doc->state &= ~(kVRDStateSavePrompted | kVRDStateSaveFailed);
    if (!VRDDocSave(doc, prompted ? 1 : 0)) doc->state |= kVRDStateSaveFailed;
}

// DataProtected set to the value, and the current window's own Lock run with it: a lock is
// set before the window's, a release after. The window's Lock, when only the document serves
// it, comes back here and ends.
void Lock(VRDcCNVardle* doc, uint32_t value)
{
    if (doc->locking) return;
    TKValue flag;
    TKValueInitRecord(&flag);
    TKValueSet(&flag, value != 0, kTKValBool);
    const auto protect = [&] { VRDDocProperty(doc, &flag, kVRDDocDataProtected, 0); };
    const auto lockWindow = [&] {
        VRDcCNVDS* view = VRDContainerCurrentView(doc);
        if (!view) return;
        doc->locking = true;
        const TKCaught caught =
            TKCatch([&] { TKExecuteCommand(view, nullptr, kVRDCmdDocLock, &flag, 1, 0, 0); });
        doc->locking = false;
        if (caught) TKThrow(caught.code);
    };
    if (value) {
        protect();
        lockWindow();
    } else {
        lockWindow();
        protect();
    }
}

}  // namespace

void VRDcCNVardle::DocumentPart::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) {
        VRDDocProperty(doc_, call.value, call.id, call.reason == kTKCallGet ? kVRDDocReadMode : 0);
        return;
    }
    switch (call.id) {
    case kVRDCmdDocStartPoll:
        VRDContainerStartPoll(doc_, WordOf(call, 0), WordOf(call, 1), WordOf(call, 2));
        return;
    case kVRDCmdDocEndPoll:
        VRDContainerEndPoll(doc_, WordOf(call, 0));
        return;
    case kVRDCmdDocSave:
        SaveCommand(doc_);
        return;
    case kVRDCmdDocLock:
        Lock(doc_, WordOf(call, 0));
        return;
    case kVRDCmdDocFileSeal: {
        const VRDSealRequest request{WordOf(call, 0), WordOf(call, 1), WordOf(call, 2) != 0, TextOf(call, 3)};
        VRDContainerFileSeal(doc_, request);
        return;
    }
    case kVRDCmdDocReservationGet:
        VRDContainerReservationGet(doc_);
        return;
    case kVRDCmdDocReservationReleased:
        VRDContainerReservationRelease(doc_);
        return;
    case kVRDCmdDocCopySelection:
    case kVRDCmdDocCutSelection:
        VRDContainerClipboardCommand(
            doc_, call.id == kVRDCmdDocCopySelection ? kVRDCmdCopyToClipboard : kVRDCmdCut,
            call.count && !(call.args[0].flags & kTKValMissing) ? &call.args[0] : nullptr);
        return;
    case kVRDCmdDocExecuteAction:
        // The word comes as a value: a script has no address to hand in safely.
        if (VRDcAppl* app = VRDGetApp()) {
            VRDActionNotice notice{WordOf(call, 0), WordOf(call, 1)};
            app->PostNotice(kVRDNoticeExecuteAction, reinterpret_cast<uintptr_t>(&notice));
        }
        return;
    default:
        return;
    }
}
