// The positive-number dialog: a number below 1 is refused with its value in the message.
#include "dialogs/dlgpositive.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"

#include <cstdio>
#include <cstdlib>

DLGcPositiveNumberDlg::DLGcPositiveNumberDlg(TKcWindow* owner, TKcObject* context, uint32_t module,
                                             uint32_t dialogId, uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

uint32_t DLGcPositiveNumberDlg::CommandItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kDLGPositiveNumberField) return UIMScDialog::CommandItem(item);
    const char* text = item->Buffer();
    number = text ? std::strtod(text, nullptr) : 0;
    return 1;
}

void DLGcPositiveNumberDlg::OnItemEvent(DLGItemEvent* event)
{
    event->handled = 1;
    const DLGItemArg* given = event->Arg(0);
    const double value = given ? given->number : 0;
    if (value >= 1) return;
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
    return TKCatch([&] { OnItemEvent(&event); }) || event.status ? 0 : 1;
}
