// The positive-number dialog: a number below 1 is refused with its value in the message; asked
// for a property of the selection, it proposes the current value and sets the accepted one.
#include "dialogs/dlgpositive.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"
#include "shell/vrdappl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

DLGcPositiveNumberDlg::DLGcPositiveNumberDlg(TKcWindow* owner, TKcObject* context, uint32_t module,
                                             uint32_t dialogId, uint32_t property, uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase), property(property)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    VRDcAppl* app = property ? VRDGetApp() : nullptr;
    // Without a property or an application the cell stays empty, and CanEnd then checks the number
    // without setting anything.
    TKPtrSet(&target, TKCastTo<TKcSafeObj>(app ? app->CommandTarget(property) : nullptr, kTKcSafeObjId));
    if (target.object) {
        TKValue current;
        TKValueInitRecord(&current);
        // A target that fails to answer must not stop the dialog from being made, so the error is
        // caught here.
        TKCatch([&] { TKGetById(target.object, 0, property, &current); });
        // Just the two integer types are proposed. The payload is read as signed, so 0xFFFFFFFF
        // would be proposed as -1.
        proposed = current.type == kTKValLong || current.type == kTKValShort;
        if (proposed) number = double(int32_t(current.payload));
        TKValueClear(&current);
    }
    TKConstructed(this, mode);
}

DLGcPositiveNumberDlg::~DLGcPositiveNumberDlg() { TKPtrClear(&target); }

uint32_t DLGcPositiveNumberDlg::NotifyItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kDLGPositiveNumberField || !proposed) return UIMScDialog::NotifyItem(item);
    // As text, which the field gives back when it is changed.
    char text[12] = {};
    // Twelve characters hold the longest 32-bit value: -2147483648 takes eleven and the terminator
    // one.
    std::snprintf(text, sizeof text, "%ld", long(number));
    const uint32_t size = uint32_t(std::strlen(text)) + 1;
    char* buffer = item->Buffer();
    // The needed size counts the terminator, so 255 asks for 4. A query without a buffer learns
    // the size; a buffer that is too short is reported as well.
    if (!buffer || item->Capacity() < size) {
        item->SetNeededSize(size);
        if (buffer) item->BufferTooSmall();
        return 1;
    }
    std::memcpy(buffer, text, size);
    return 1;
}

uint32_t DLGcPositiveNumberDlg::CommandItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kDLGPositiveNumberField) return UIMScDialog::CommandItem(item);
    const char* text = item->Buffer();
    // strtod reads as far as the text is a number: "12abc" gives 12, and "abc" gives 0, which is
    // refused at OK.
    number = text ? std::strtod(text, nullptr) : 0;
    return 1;
}

void DLGcPositiveNumberDlg::OnItemEvent(DLGItemEvent* event)
{
    event->handled = 1;
    const DLGItemArg* given = event->Arg(0);
    // A missing argument counts as 0 and is refused like one.
    const double value = given ? given->number : 0;
    if (value >= 1) return;
    // The status is set before the report, because the report raises and nothing after it would
    // run.
    event->Refuse(kDLGStatusRefused, 0);
    char text[12] = {};
    std::snprintf(text, sizeof text, "%ld", long(value));
    TKReportError(kDLGErrNotPositive, text, nullptr, nullptr, 0, 0);
}

uint32_t DLGcPositiveNumberDlg::CanEnd(TKValue*, uint16_t endCode)
{
    if (endCode != 1) return 1;
    DLGItemEvent event;
    event.target = event.context = iface.target.object;
    event.args = {DLGNumberArg(number)};
    // Either sign of refusal, an error raised or a status set, keeps the dialog open.
    if (TKCatch([&] { OnItemEvent(&event); }) || event.status) return 0;
    if (!target.object) return 1;
    // A number past what a 32-bit value holds is refused by the target as too large.
    const double whole = number < 4294967295.0 ? number : 4294967295.0;
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, uint32_t(whole), kTKValLong);
    return TKCatch([&] { TKSetById(target.object, 0, property, &value, 0); }) ? 0 : 1;
}
