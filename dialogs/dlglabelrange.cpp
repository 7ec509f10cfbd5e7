// The label-range dialog: the proposals of both ranges, the preview of the first range's label
// and the checks of OK.
#include "dialogs/dlglabelrange.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cefolder.h"
#include "cellengine/cerange.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwdlgiface.h"

// Offers two range boxes, previews the text of the first range's first cell, and keeps the dialog
// open on OK until the checks pass. NotifyItem proposes the texts, CommandItem records edits, and
// OnItemEvent checks a range or the confirmation, either on an event or when CanEnd builds one.
// The result of the first range's last check stays in rangeError and the text it belongs to in
// checked, so CanEnd repeats that check only after an edit.
DLGcLabelRangeDlg::DLGcLabelRangeDlg(TKcWindow* owner, TKcObject* target, uint32_t module, uint32_t dialogId,
                                     uint16_t mode)
    : UIMScDialog(owner, target, kTKDlgModal, kTKModeBase), context(target)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

void DLGcLabelRangeDlg::ReadFirstCell(const DLGRangeRef& range)
{
    // Reset first, so that each early return below leaves the cell unread and the preview blank.
    firstKind = 0x40;
    firstLabel.clear();
    uint16_t e[6] = {};
    RGcRange* r = range.Get();
    if (!r || !r->document) return;
    r->Extent(e, kRGFlagNormalised);
    CECellValue cell{};
    if (CEGetCellValueRecord(r->document->record, e[1], e[0], e[2], nullptr, &cell, 0)) return;
    // The formula flag is masked off so that a formula yielding text counts as a label just as
    // typed text does.
    firstKind = cell.kind & ~kCEValueFromFormula;
    if (firstKind == kCEValueString && cell.payload.text) firstLabel = cell.payload.text;
}

uint32_t DLGcLabelRangeDlg::NotifyItem(TKDlgItemRequest* item)
{
    const uint32_t id = item->ItemId();
    switch (id) {
    case kDLGLabelPreview:
        DLGAnswerText(item, firstKind == kCEValueString ? firstLabel.c_str() : "");
        return 1;
    case kDLGLabelShown:
        DLGAnswerLong(this, item, 1, kTKValBool);
        return 1;
    case kDLGLabelFirstRange: {
        if (iface.IsCurrentItem(id)) {
            const uint32_t answered = UIMScDialog::NotifyItem(item);
            TKDlgRefreshItem(&iface, kDLGLabelShown, 0);
            return answered;
        }
        DLGRangeRef range;
        DLGApplyItem(context, id, &range);
        // Setting both texts makes the proposal count as checked: CanEnd tests the first range
        // only once first differs from it.
        first = checked = DLGRangeText(range.Get());
        DLGAnswerText(item, first.c_str());
        if (range) ReadFirstCell(range);
        return 1;
    }
    case kDLGLabelSecondRange: {
        if (iface.IsCurrentItem(id)) return UIMScDialog::NotifyItem(item);
        DLGRangeRef range;
        DLGGetTargetRange(context, id, &range);
        // DLGGetTargetRange swallows its errors, so a failed lookup falls back to the selection
        // just as a missing range does.
        if (!range) range.Reset(DLGRangeRef(DLGSelectionRange(context)).Get());
        second = DLGRangeText(range.Get());
        DLGAnswerText(item, second.c_str());
        return 1;
    }
    default:
        return UIMScDialog::NotifyItem(item);
    }
}

uint32_t DLGcLabelRangeDlg::CommandItem(TKDlgItemRequest* item)
{
    const uint32_t id = item->ItemId();
    // Only the entered text changes here. checked keeps its old value, and that difference tells
    // CanEnd a check is due.
    if (id == kDLGLabelFirstRange || id == kDLGLabelSecondRange)
        (id == kDLGLabelFirstRange ? first : second) = item->Buffer() ? item->Buffer() : "";
    return UIMScDialog::CommandItem(item);
}

void DLGcLabelRangeDlg::OnItemEvent(DLGItemEvent* event)
{
    event->handled = 1;
    const DLGItemArg* action = event->Arg(0);
    if (!action) return;
    const auto id = uint32_t(action->number);
    if (id == kDLGLabelFirstRange) {
        DLGRangeRef range;
        // The first range may be unresolvable (0), while the second must resolve (1). The error is
        // kept because the confirmation comes as a separate event.
        rangeError = DLGGetItemRange(event, 1, context, 0, &range);
        // Recorded for a refused text too. If OK is pressed again on the same bad text, CanEnd
        // skips this check, but rangeError still refuses the confirmation.
        checked = event->Arg(1) ? event->Arg(1)->text : "";
        if (range) ReadFirstCell(range);
        TKDlgRefreshItem(&iface, kDLGLabelPreview, 0);
    } else if (id == kDLGLabelSecondRange) {
        DLGRangeRef range;
        DLGGetItemRange(event, 1, context, 1, &range);
    } else if (id == kDLGLabelConfirm && rangeError) {
        TKCatch([&] { TKReportError(rangeError, nullptr, nullptr, nullptr, 0, 1); });
        event->Refuse(kDLGStatusRefused, 1);
    }
}

uint32_t DLGcLabelRangeDlg::CanEnd(TKValue*, uint16_t endCode)
{
    if (endCode != 1) return 1;
    // One event serves all the steps. Its status starts at 0 and a refusal returns at once, so
    // each step begins with a clear status.
    DLGItemEvent event;
    event.target = event.context = context;
    if (first != checked) {
        event.args = {DLGNumberArg(kDLGLabelFirstRange), DLGTextArg(first.c_str())};
        OnItemEvent(&event);
        if (event.status) return 0;
    }
    event.args = {DLGNumberArg(kDLGLabelSecondRange), DLGTextArg(second.c_str())};
    OnItemEvent(&event);
    if (event.status) return 0;
    event.args = {DLGNumberArg(kDLGLabelConfirm)};
    OnItemEvent(&event);
    return event.status ? 0 : 1;
}
