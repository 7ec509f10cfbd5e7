// The control level: the caption and its style copied into the member windows, the caption
// as a property.
#include "draw/drcontrol.h"

#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwcontrol.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwedit.h"

namespace {

// The read-only mark of a property value: bit 2 of its flags cleared, bit 3 set.
constexpr uint8_t kReadOnlyClear = 0x04, kReadOnlySet = 0x08;
// What an edit window is told after its styles changed: the style event.
constexpr uint16_t kStyleEventValue = 1;
constexpr uint32_t kStyleEventBit = 1u << 16;
constexpr uintptr_t kStyleEventKind = 2;

void RefreshOnUndo(void* payload)
{
    // The payload holds a pointer to the control, not the control itself, hence the extra
    // dereference.
    auto* control = *static_cast<DRcControlObject**>(payload);
    control->ApplyCaption();
    control->ApplyStyle();
}

}  // namespace

DRcControlObject::DRcControlObject(TKClassId kind, const DRRect& inner, uint16_t mode)
    : DRcHostingFrame(kind, inner, nullptr, nullptr, mode)
{
}

void* DRcControlObject::CastTo(TKClassId id)
{
    if (id == kSCTraitDrawnText) return &captionPart;
    // The cast picks the link base explicitly: with two bases its address can differ from the
    // object's, and a void pointer cannot correct that later.
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    return DRcHostingFrame::CastTo(id);
}

const char* DRcControlObject::CaptionFor(uint32_t) { return GetLabel(); }

uint16_t DRcControlObject::StyleFor(uint32_t) { return GetTextStyle(); }

void DRcControlObject::ApplyCaption()
{
    for (uint32_t i = 0; i < MemberCount(); ++i) {
        TKcWindow* window = MemberView(i);
        const char* caption = CaptionFor(i);
        // An edit window gets an empty text in place of a null caption, while other control
        // windows are handed the null as it is. Windows of neither type are passed over.
        if (flags & kDRFlagEditsText) {
            if (auto* edit = dynamic_cast<TKcEdit*>(window)) TKEditSetText(edit, caption ? caption : "", 0);
        } else if (auto* control = dynamic_cast<TKcControlWindow*>(window)) {
            control->SetText(caption);
        }
    }
}

void DRcControlObject::ApplyStyle()
{
    for (uint32_t i = 0; i < MemberCount(); ++i) {
        auto* control = dynamic_cast<TKcControlWindow*>(MemberView(i));
        if (!control) continue;
        control->textStyle = StyleFor(i);
        control->textWidth = control->textHeight = 0;  // measured again in the new style
        if (!(flags & kDRFlagEditsText)) continue;
        control->faceStyle = GetStyleId();
        // Sent last, once both styles are in place, so the window handles the event with the new
        // values.
        TKWindowSendEvent(control, kStyleEventValue, kStyleEventBit, kStyleEventKind);
    }
}

void DRcControlObject::ScheduleRefresh()
{
    // While undo is suspended nothing is recorded, so no refresh is queued either.
    if (TKUndoIsSuspended()) return;
    auto** self = static_cast<DRcControlObject**>(TKUndoAlloc(RefreshOnUndo, nullptr, sizeof(void*), true));
    *self = this;
    TKUndoCommit();
}

void DRcCaptionPart::CaptionProperty(uint32_t, TKValue* value, uint32_t mode)
{
    if (mode == kDRPropertyGet) {
        TKValueClear(value);
        TKValueSetString(value, control->GetLabel() ? control->GetLabel() : "", 0);
        value->second = 0;
        if (control->IsProtected()) value->flags = uint8_t((value->flags & ~kReadOnlyClear) | kReadOnlySet);
    } else if (mode == kDRPropertySet) {
        // A value of any other type counts as a null caption.
        const char* text =
            value->type == kTKValText ? reinterpret_cast<const char*>(value->payload) : nullptr;
        // Queued ahead of the label change, so that undoing restores the label before the windows
        // are refreshed from it.
        control->ScheduleRefresh();
        control->SetLabel(text);
        control->ApplyCaption();
        // Listeners are told last, when the label and the windows already agree.
        control->PostNotice(kDRCaptionChanged, 0);
    }
}
