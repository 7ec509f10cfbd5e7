// The two-range dialog: its proposal, the check of both ranges and whether they span sheets,
// and the confirmation dialog over the two texts.
#include "dialogs/dlgtworanges.h"

#include "cellengine/cerange.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "shell/vrdappl.h"
#include "shell/vrdsystemtool.h"

namespace {

// A reference without a range counts as not spanning sheets.
bool SpansSheets(const DLGRangeRef& range)
{
    return range && (SHGetRangeState(static_cast<TDcRange*>(range.Get())) & kSHStateSheets);
}

}  // namespace

DLGcTwoRangeConfirmDlg::DLGcTwoRangeConfirmDlg(TKcWindow* owner, TKcObject* target, uint32_t module,
                                               uint32_t dialogId, uint16_t mode)
    : UIMScDialog(owner, target, kTKDlgModal, kTKModeBase), context(target)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

uint32_t DLGcTwoRangeConfirmDlg::NotifyItem(TKDlgItemRequest* item)
{
    switch (item->ItemId()) {
    case kDLGTwoRangesFirst: {
        // The current range of the active document: no property holds one for this box.
        DLGRangeRef current(DLGSelectionRange(context));
        // The proposal is stored as well as shown, so OK has a first text to check even when
        // nobody types in the box.
        first = DLGRangeText(current.Get());
        DLGAnswerText(item, first.c_str());
        return 1;
    }
    case kDLGTwoRangesSpans:
        DLGAnswerLong(this, item, int32_t(spansSheets), 5);
        return 1;
    case kDLGTwoRangesConfirmed:
        DLGAnswerLong(this, item, int32_t(confirmed), 5);
        return 1;
    default:
        return UIMScDialog::NotifyItem(item);
    }
}

uint32_t DLGcTwoRangeConfirmDlg::CommandItem(TKDlgItemRequest* item)
{
    const uint32_t id = item->ItemId();
    // The texts are only stored here, a null buffer as an empty text; whether they name ranges is
    // checked when OK is pressed.
    if (id != kDLGTwoRangesFirst && id != kDLGTwoRangesSecond) return UIMScDialog::CommandItem(item);
    (id == kDLGTwoRangesFirst ? first : second) = item->Buffer() ? item->Buffer() : "";
    return 1;
}

void DLGcTwoRangeConfirmDlg::OnItemEvent(DLGItemEvent* event)
{
    event->handled = 1;
    const DLGItemArg* action = event->Arg(0);
    if (!action) return;
    if (uint32_t(action->number) == kDLGTwoRangesCheck) {
        DLGRangeRef one, two;
        // The second range is looked at only when the first one passed. On a refusal spansSheets
        // keeps its earlier value, and CanEnd learns of it from the status of the same event.
        if (DLGGetItemRange(event, 1, context, 0, &one) || DLGGetItemRange(event, 2, context, 1, &two))
            return;
        spansSheets = SpansSheets(one) || SpansSheets(two) ? 1 : 0;
        return;
    }
    if (uint32_t(action->number) != kDLGTwoRangesConfirm) return;
    VRDcAppl* app = VRDGetApp();
    if (!app) return;
    app->CastTo(kTKIfaceAppDialogs);  // the manager is made on first use
    auto* manager = dynamic_cast<DLGcMgr*>(app->dialogManager);
    if (!manager) return;
    const DLGItemArg* a = event->Arg(1);
    const DLGItemArg* b = event->Arg(2);
    // The entries, texts and ids are parallel, three of each: the first pairs id 100 with no text,
    // the other two put the range texts at 101 and 102. The texts point into the event's
    // arguments, so the event has to outlive the dialog run.
    static constexpr TKDlgValueEntry kEntries[] = {{0, 0}, {1, 0}, {1, 0}};
    static constexpr uint16_t kIds[] = {kDLGConfirmFirstText - 1, kDLGConfirmFirstText,
                                        kDLGConfirmSecondText};
    const char* texts[] = {nullptr, a ? a->text.c_str() : "", b ? b->text.c_str() : ""};
    const TKDlgValueTable records{3, kEntries, texts, kIds};
    // Starts as no end code, so a run that sets none counts as not confirmed; only code 1
    // confirms.
    uint16_t code = kTKEndCodeNone;
    manager->RunDialog(kDLGTwoRangesConfirmDialog, this, context, reinterpret_cast<uintptr_t>(&records),
                       nullptr, kDLGPlaceDefault, kDLGPlaceDefault, &code);
    confirmed = code == 1 ? 1 : 0;
}

// Any end other than OK passes unchecked. The answer to the confirmation is kept in confirmed and
// does not hold the dialog open; only a status from the check does.
uint32_t DLGcTwoRangeConfirmDlg::CanEnd(TKValue*, uint16_t endCode)
{
    if (endCode != 1) return 1;
    DLGItemEvent event;
    event.target = event.context = context;
    event.args = {DLGNumberArg(kDLGTwoRangesCheck), DLGTextArg(first.c_str()), DLGTextArg(second.c_str())};
    OnItemEvent(&event);
    if (event.status) return 0;
    // Only the action changes; arguments 1 and 2 still hold the two texts that have just been
    // checked, and the confirmation shows these.
    event.args[0] = DLGNumberArg(kDLGTwoRangesConfirm);
    OnItemEvent(&event);
    return 1;
}
