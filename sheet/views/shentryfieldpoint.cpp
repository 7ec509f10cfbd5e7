// The entry field's share of pointing: which keys point, whether pointing may start at the
// caret, the start and the return of pointing, and the pointed reference put in place of the
// selection.
#include "cellengine/ceparse.h"
#include "cellengine/cerefholder.h"
#include "core/cellmgr/cmaddr.h"
#include "framework/kernel/tkframe.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwfocus.h"
#include "platform/win32/w32message.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeshow.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shentrymode.h"
#include "sheet/views/shmoves.h"
#include "sheet/views/shpane.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtableview.h"
#include "sheet/views/shviewdata.h"

#include <cstring>

namespace {

// Writer flags of a pointed reference: range names by their range, the sheet written on every
// corner only when the range spans sheets (a reference of the entry's own sheet reads "B1").
constexpr uint32_t kRefTextFlags = kCMTextRangeNames;
constexpr uint32_t kRefTextSheets = kCMTextAllSheets;

}  // namespace

uint32_t TDcEntryField::PointingKey(TKEventRecord* event)
{
    if (!(event->key.flags & kTKKeyHasCode)) return 0;
    const bool edit = modeMachine->Group() == kSHEntryEdit;
    const uint16_t mods = event->modifiers;
    switch (event->key.keyCode) {
    case VK_TAB:
        return !edit && !(mods & kTKModCtrl);
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_F6:
        return 1;
    case VK_END:
    case VK_HOME:
        return !(mods & kTKModShift) && !(edit && !(mods & kTKModCtrl));
    case VK_LEFT:
    case VK_RIGHT:
        return !edit && !(mods & kTKModShift);
    case VK_UP:
    case VK_DOWN:
        return !(mods & (kTKModShift | kTKModCtrl)) && LineTest(event->key.keyCode == VK_UP);
    default:
        return 0;
    }
}

// Pointing starts after an operator, a separator or an opening parenthesis, before the end of
// the text or another of those; a selected reference there becomes the range pointing replaces.
bool TDcEntryField::CanPointingStart()
{
    SetPointedRange(nullptr);
    const int32_t length = ReadText();
    if (length == 0) return pointingAllowance & 1;
    const char* text = TextBuffer();
    int32_t start = 0, end = 0;
    GetSelection(&start, &end);
    if (start <= 0) return false;
    if (CELabelPrefixTest(text) || !CEIsValueLead(text)) return false;
    const char* before = text + start - 1;
    const bool selected = end > start;
    if (!selected) {
        if (!SHPointCharInSetA(before) && !SHPointCharInSetB(before) && *before != '(') return false;
    } else if (*before == '.' || (*before == '>' && (start == 1 || before[-1] == '>'))) {
        return false;
    }
    if (end < length && !SHPointCharFinishes(text + end)) return false;
    if (!selected) return true;
    char reference[kSHEntryTextBytes] = {};
    std::memcpy(reference, text + start, size_t(end - start));
    CEDocument* doc = ReferenceDocument();
    CEcRefHolder holder;
    uint16_t extent[6] = {};
    if (doc && CERefHolderSetText(&holder, reference, doc, 0, 0) == 0 && holder.GetExtent(extent, 0) == 0) {
        SHcRange* range = SHRangeOver(doc, extent, 0);
        range->AddRef(0);
        SetPointedRange(range);
        return true;
    }
    return SHPointCharInSetB(before) || *before == '(';
}

void TDcEntryField::StartPointing(uint32_t startState, uint32_t flags, uint32_t pointMode, TKcObject* target,
                                  uintptr_t activation)
{
    if (SHViewDataBase* data = TargetViewData()) {
        scrollColumn = uint16_t(data->firstColumn);
        scrollRow = uint16_t(data->firstRow);
    }
    controller.OwnBeginPointing(startState, flags, pointMode, target, activation);
}

// Pointing ends: without confirmation the reference it put in goes; the cell pointer returns
// to the entry's cell and the view to where it was scrolled.
void TDcEntryField::ReturnFromPointing(uint32_t confirm, uint32_t flag)
{
    busy = 1;
    if (!confirm) ReplaceSelection("");
    controller.OwnEndPointing(confirm, flag);
    SHcMVDS* ws = TargetWorksheet();
    if (ws && editCell.column != 0xFFFF) {
        SHSetCursorCell(ws, editCell.column, editCell.row);
        // The view's focus pane keeps the cell pointer the in-cell edit ends on.
        SHTableView* view = Target();
        if (view && view->focus) SHPaneSetCellPointer(view->focus, editCell.column, editCell.row, false);
        SHNotifyViewsCell(ws, editCell.column, editCell.row, 0, 1);
    }
    if (SHViewDataBase* data = TargetViewData()) {
        SHScrollRequest request{kSHScrollTo, scrollColumn, scrollRow, 0, 0};
        data->Send(kSHMsgScroll, reinterpret_cast<uintptr_t>(&request));
    }
    if (ws && editCell.column != 0xFFFF) {
        // The entry's cell comes into view, the focus left with the field (show flag 1).
        const uint16_t sheet = uint16_t(ws->CurrentSheet());
        const uint16_t extent[6] = {editCell.column, editCell.row, sheet,
                                    editCell.column, editCell.row, sheet};
        SHcRange* cell = SHRangeOver(ws->doc, extent, 0);
        cell->AddRef(0);
        TKCatch([&] { SHShowRange(cell, 1); });
        cell->Release(0);
        // The entry's cell is the selection again, so that the edit line names it and not
        // the last cell pointed at.
        SHWorksheetViewBase* view = SHWorksheetViewOf(Target());
        if (view && view->keyboard) SHSelectCellPointer(view->keyboard);
    }
    Show(1);
    TKSetFocus(this, 0);
    busy = 0;
}

// The reference of the new selection in place of the selected text, selected; a text that
// would grow past the limit is left as it is, with a beep.
uint32_t TDcEntryField::InsertPointedReference()
{
    const int32_t length = ReadText();
    int32_t start = 0, end = 0;
    GetSelection(&start, &end);
    TDcRange* range = SHRangeOf(SHActiveItem());
    if (!range) return 0;
    uint16_t extent[6] = {};
    if (range->holder.GetExtent(extent, 0) != 0) return 0;
    const uint32_t flags = kRefTextFlags | (extent[2] != extent[5] ? kRefTextSheets : 0);
    const uint32_t origin = editCell.sheet != 0xFFFF ? editCell.sheet : 0;
    char reference[kSHEntryRefBytes] = {};
    const uint32_t needed = range->holder.GetText(reference, origin, sizeof reference, flags);
    if (needed == 0 || needed > sizeof reference) return 0;
    const int32_t added = int32_t(std::strlen(reference));
    if (length - (end - start) + added > int32_t(kSHEntryTextLimit)) {
        TKBeep();
        return 0;
    }
    ReplaceSelection(reference);
    TKEditSelect(this, start, start + added, 1);
    UpdateNow();
    return 1;
}
