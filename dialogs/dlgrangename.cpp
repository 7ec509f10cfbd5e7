// The range-name dialog: the typed name handed to the document's range names, the selection's
// address shown, and the range named at OK.
#include "dialogs/dlgrangename.h"

#include "cellengine/cedoc.h"
#include "cellengine/cenames.h"
#include "cellengine/cerange.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkvalue.h"

namespace {

constexpr uint32_t kNameSetFlags = 1028;

// A null text leaves the value as TKValueInitRecord made it, so the property receives an empty
// value and not an empty string. The destructor uses this to let the name go.
void SetName(TKcObject* context, const char* text)
{
    TKValue value;
    TKValueInitRecord(&value);
    if (text) TKValueSetString(&value, text, 0);
    TKSetById(context, 0, kCEPropNameSelect, &value, kNameSetFlags);
    TKValueClear(&value);
}

}  // namespace

DLGcRangeNameDlg::DLGcRangeNameDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                                   uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase), context(context)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

DLGcRangeNameDlg::~DLGcRangeNameDlg()
{
    // An exception leaving a destructor would end the program, so a failure to reset the property
    // stops at TKCatch.
    TKCatch([&] { SetName(context, nullptr); });
}

uint32_t DLGcRangeNameDlg::NotifyItem(TKDlgItemRequest* item)
{
    const uint32_t id = item->ItemId();
    // The current item goes to the base class before the switch, so the stored name and range text
    // are not given as the answer for it.
    if (iface.IsCurrentItem(id)) return UIMScDialog::NotifyItem(item);
    switch (id) {
    case kDLGRangeNameZero:
        DLGAnswerLong(this, item, 0);
        return 1;
    case kDLGRangeNameText:
        DLGAnswerText(item, name.c_str());
        return 1;
    case kDLGRangeNameRange:
        DLGAnswerText(item, rangeText.c_str());
        return 1;
    case kCEReservedLast: {
        DLGRangeRef range;
        DLGGetTargetRange(context, kCEReservedLast, &range);
        DLGAnswerText(item, DLGRangeText(range.Get()).c_str());
        return 1;
    }
    default:
        return UIMScDialog::NotifyItem(item);
    }
}

uint32_t DLGcRangeNameDlg::CommandItem(TKDlgItemRequest* item)
{
    const char* text = item->Buffer();
    switch (item->ItemId()) {
    case kDLGRangeNameText:
        name = text ? text : "";
        // The name is set before the refresh, because the refreshed item concerns the name just
        // handed over. A null buffer empties the field but is passed on as null, which resets the
        // property.
        SetName(context, text);
        TKDlgRefreshItem(&iface, kCEPropNameSelectedText, 0);
        return 1;
    case kDLGRangeNameRange:
        rangeText = text ? text : "";
        return 1;
    case kCEReservedLast:
    case kCEPropNameSelectedText:
        return 1;  // shown only: the selection is the view's, the address the name's
    default:
        return UIMScDialog::CommandItem(item);
    }
}

void DLGcRangeNameDlg::OnItemEvent(DLGItemEvent* event)
{
    event->handled = 1;
    DLGRangeRef range;
    // A true result means that the range text gave no usable range. The function leaves without
    // naming anything, and CanEnd reads the outcome from the event's status.
    if (DLGGetItemRange(event, 1, context, 1, &range)) return;
    const DLGItemArg* given = event->Arg(2);
    CEDocument* doc = range.Get()->Record();
    // An empty name is not refused here: nothing is defined, and OK can still close the dialog.
    if (!given || given->text.empty() || !doc || !doc->folder) return;
    // The engine reported its own refusal (a bad or taken name): the dialog stays.
    if (TKCatch([&] { CENameDefineFromValue(doc->folder, given->text.c_str(), range.Get(), nullptr); }))
        event->Refuse(kDLGStatusRefused, 2);
}

uint32_t DLGcRangeNameDlg::CanEnd(TKValue*, uint16_t endCode)
{
    if (endCode != 1) return 1;
    // The selection is turned into text because OnItemEvent takes its range as argument 1 in text
    // form. Typed and selected ranges thus pass through the same check.
    std::string target = rangeText;
    if (target.empty()) {
        DLGRangeRef selection;
        DLGGetTargetRange(context, kCEReservedLast, &selection);
        target = DLGRangeText(selection.Get());
    }
    DLGItemEvent event;
    event.target = context;
    event.context = context;
    // The positions matter: OnItemEvent reads the range at 1 and the name at 2.
    event.args = {DLGNumberArg(1), DLGTextArg(target.c_str()), DLGTextArg(name.c_str())};
    OnItemEvent(&event);
    return event.status ? 0 : 1;
}
