// The commands of a document's Document trait: saving to its own file, and its protections
// (the seal, the reservation of its file).
#include "shell/vrdcontainerops.h"
#include "shell/vrddocclose.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdprotection.h"

#include "framework/kernel/tkdispatch.h"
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

}  // namespace

void VRDcCNVardle::DocumentPart::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) return;
    switch (call.id) {
    case kVRDCmdDocSave:
        SaveCommand(doc_);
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
    default:
        return;
    }
}
