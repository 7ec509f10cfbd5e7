// The analysis range dialogs: the proposal and check of each range box by its rule.
#include "dialogs/dlganalysis.h"

#include "framework/ids/ids.h"

#include <iterator>

namespace {

using enum DLGProposal;

struct BoxRow {
    uint32_t id;
    DLGAnalysisBox box;
};
constexpr DLGAnalysisBox kSelectionRequired{SelectionFirst, true, true};
constexpr DLGAnalysisBox kSelection{SelectionFirst, true, false};
constexpr DLGAnalysisBox kStoredRequired{StoredFirst, true, true};
constexpr DLGAnalysisBox kStored{StoredFirst, true, false};
// Rows are searched in order and the first match wins, so an id belongs here once. Ids left out
// are neither proposed for nor checked. The two Base rows leave the proposal to the base class but
// still turn on the check, and only the second demands a reference that resolves.
constexpr BoxRow kBoxes[] = {
    {kDOPresetWhatIf1Output, kSelectionRequired},
    {kDOPresetWhatIf2Output, kSelectionRequired},
    {kDOPresetWhatIf3Output, kSelectionRequired},
    {kDOPresetDistributionValues, kSelection},
    {kDOPresetInvertInput, kSelection},
    {kDOPresetMultiplyInput1, kSelection},
    {kDOPresetRegressionX, kSelection},
    {kDOPresetWhatIf3Formula, kStoredRequired},
    {kDOPresetDistributionBins, kStoredRequired},
    {kDOPresetInvertOutput, kStoredRequired},
    {kDOPresetMultiplyOutput, kStoredRequired},
    {kDOPresetRegressionOutput, kStoredRequired},
    {kDOPresetBacksolveMakeCell, kStoredRequired},
    {kDOPresetBacksolveChangeCells, kStoredRequired},
    {kDOPresetWhatIf1Input, kStored},
    {kDOPresetWhatIf2Input1, kStored},
    {kDOPresetWhatIf2Input2, kStored},
    {kDOPresetWhatIf3Input1, kStored},
    {kDOPresetWhatIf3Input2, kStored},
    {kDOPresetWhatIf3Input3, kStored},
    {kDOPresetMultiplyInput2, kStored},
    {kDOPresetRegressionY, kStored},
    {kTKPropName, {Base, true, false}},
    {kRGPropText, {Base, true, true}},
};

constexpr uint16_t kDialogs[] = {10176, 12167, 12178, 12928, 13697, 17280, 17281, 17282, 17283, 17284,
                                 17285, 17472, 17473, 17474, 17475, 17481, 17482, 18112, 18368, 18369};

}  // namespace

DLGAnalysisBox DLGAnalysisBoxOf(uint32_t id)
{
    for (const BoxRow& row : kBoxes)
        if (row.id == id) return row.box;
    return {Base, false, false};
}

// The span views a constant array that lives as long as the program, so it can be kept.
std::span<const uint16_t> DLGAnalysisDialogs() { return kDialogs; }

DLGcAnalysisRangesDlg::DLGcAnalysisRangesDlg(TKcWindow* owner, TKcObject* context, uint32_t module,
                                             uint32_t dialogId, uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase), context(context)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    // The base is built with kTKModeBase; the caller's own mode is passed on here, once the
    // template is bound.
    TKConstructed(this, mode);
}

uint32_t DLGcAnalysisRangesDlg::NotifyItem(TKDlgItemRequest* item)
{
    const uint32_t id = item->ItemId();
    const DLGAnalysisBox box = DLGAnalysisBoxOf(id);
    // The current item and boxes without a proposal rule go to the base class, so the code below
    // runs only for boxes with a rule of their own.
    if (iface.IsCurrentItem(id) || box.proposal == Base) return UIMScDialog::NotifyItem(item);
    DLGRangeRef range;
    if (box.proposal == SelectionFirst) {
        DLGApplyItem(context, id, &range);
    } else if (box.proposal == StoredFirst) {
        // The selection stands in only when no range is held for the id: a held range for
        // kDOPresetInvertOutput wins over whatever is selected now.
        DLGGetTargetRange(context, id, &range);
        if (!range) range.Reset(DLGRangeRef(DLGSelectionRange(context)).Get());
    } else {
        DLGGetDatabaseSelection(context, &range);
    }
    DLGAnswerText(item, DLGRangeText(range.Get()).c_str());
    return 1;
}

uint32_t DLGcAnalysisRangesDlg::CommandItem(TKDlgItemRequest* item)
{
    // Keyed by box id, so a later entry replaces the earlier one. A null buffer is stored as empty
    // text, which CanEnd skips.
    if (DLGAnalysisBoxOf(item->ItemId()).checked)
        entered[item->ItemId()] = item->Buffer() ? item->Buffer() : "";
    return UIMScDialog::CommandItem(item);
}

void DLGcAnalysisRangesDlg::OnItemEvent(DLGItemEvent* event)
{
    event->handled = 1;
    const DLGItemArg* id = event->Arg(0);
    // A missing id argument is looked up as id 0.
    const DLGAnalysisBox box = DLGAnalysisBoxOf(id ? uint32_t(id->number) : 0);
    if (!box.checked) return;
    const DLGItemArg* flag = event->Arg(2);
    DLGRangeRef range;
    // The range found is dropped on return; CanEnd looks only at the event's status.
    DLGGetItemRange(event, 1, context, flag ? flag->number != 0 : box.required, &range);
}

uint32_t DLGcAnalysisRangesDlg::CanEnd(TKValue*, uint16_t endCode)
{
    if (endCode != 1) return 1;
    // Boxes are taken in ascending id order and the first refusal ends the loop. A box never
    // entered has no entry in the map, so required bears only on text that was entered.
    for (const auto& [id, text] : entered) {
        if (text.empty()) continue;
        // A new event per box keeps one box's status from reaching the next. With two arguments
        // Arg(2) is absent, so the box's own rule applies.
        DLGItemEvent event;
        event.target = event.context = context;
        event.args = {DLGNumberArg(id), DLGTextArg(text.c_str())};
        OnItemEvent(&event);
        if (event.status) return 0;
    }
    return 1;
}
