// The DocWindow trait of a container's view: the document the window shows, and whether its
// open window is maximised or minimised; with no window those two give nothing.
#include "shell/vrdframeworktool.h"

#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwframe.h"

namespace {

enum : uint32_t { kDocument = 0x00, kIsMaximized = 0x01, kIsMinimized = 0x02 };

void SetValue(TKValue* value, uintptr_t payload, uint16_t type)
{
    TKValueClear(value);
    TKValueSet(value, payload, type);
}

}  // namespace

void VRDcCNVDS::DocWindowPart::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallGet || !call.value) return;
    TKcFrame* frame = view_->frame ? TKAsFrame(view_->frame) : nullptr;
    switch (call.id & 0x1FF) {
    case kDocument:
        SetValue(call.value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(view_->owner)),
                 kTKValObject);
        break;
    case kIsMaximized:
        if (frame) SetValue(call.value, frame->sizeState.IsMaximised() ? 1 : 0, kTKValBool);
        break;
    case kIsMinimized:
        if (frame) SetValue(call.value, frame->sizeState.IsMinimised() ? 1 : 0, kTKValBool);
        break;
    default:
        break;
    }
}
