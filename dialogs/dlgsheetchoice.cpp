// The sheet choices: each takes its list from the workbook once, keeps it, and answers its
// items from it; entries hold the sheet as their extra value.
#include "dialogs/dlgsheetchoice.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkvalue.h"
#include "framework/kernel/tkviewset.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwdlgiface.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

// The workbook's list of the id, the dialog's from now on; null when the target gives none.
TKCollection* TakeList(TKcObject* target, uint32_t id)
{
    // The list leaves the value by losing its owned flag before TKValueClear; with the flag still
    // set, the clear would dispose of the list being returned. If the payload is some other kind
    // of array, the cast gives null, the flag stays, and the value is cleared with its content. A
    // failed call is caught and also ends in null.
    TKValue value;
    TKValueInitRecord(&value);
    TKCatch([&] { TKInvokeById(target, 0, id, &value, 0); });
    TKCollection* list = nullptr;
    if (value.type == kTKValCollection && value.payload) {
        list = dynamic_cast<TKCollection*>(reinterpret_cast<TKcPtrArrayBase*>(value.payload));
        if (list) value.flags &= uint8_t(~kTKValOwned);
    }
    TKValueClear(&value);
    return list;
}

TKcObject* SheetOf(const TKCollection* list, int32_t index)
{
    // The extra value counts only if it is typed as an object, so an entry without a sheet gives
    // null and callers must test for it.
    const TKValue* extra = TKCollectionGetExtra(list, index);
    return extra && extra->type == kTKValObject ? reinterpret_cast<TKcObject*>(extra->payload) : nullptr;
}

// The entries first to last as the list's answer, each by its name and value.
void AnswerRange(TKDlgItemRequest* item, const TKCollection* list, int32_t first, int32_t last)
{
    // The partial list is temporary and is deleted on return, while the full list stays untouched.
    // Both bounds are cut to the entries that exist: with 4 entries, a request for 2 to 9 answers
    // 2 and 3. A null list, or a first beyond last, answers an empty list.
    auto part = std::make_unique<TKCollection>(kTKListValuesAsGiven, 0);
    for (int32_t i = std::max(first, 0); list && i <= last && i < int32_t(list->Count()); ++i)
        TKCollectionAdd(part.get(), TKCollectionGetName(list, i), TKCollectionGetValue(list, i),
                        kTKItemOwnsName, 0);
    DLGAnswerList(item, part.get());
}

std::string NameOf(TKcObject* object)
{
    // An object that is not a TKcNRoot gives an empty string, which the range dialog takes as no
    // preset.
    char name[256] = {};
    if (auto* named = TKCastTo<TKcNRoot>(object, kTKcNRootId)) named->GetName(name, sizeof name);
    return name;
}

}  // namespace

// --- 7105 ---

DLGcShowSheetsDlg::DLGcShowSheetsDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                                     uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

DLGcShowSheetsDlg::~DLGcShowSheetsDlg() { delete sheets; }

void DLGcShowSheetsDlg::Take()
{
    // The pointer itself records that the list was taken. If the workbook gave none it stays null,
    // and the next query or command asks again. The numbering must follow at once, because the
    // item handlers recognise the boxes by marked.first: three hidden sheets get the ids 102, 103
    // and 104.
    if (sheets) return;
    sheets = TakeList(iface.target.object, kBKPropHiddenPages);
    DLGNumberItems(&marked.first, sheets, kDLGShowSheetsFirstBox);
}

uint32_t DLGcShowSheetsDlg::NotifyItem(TKDlgItemRequest* item)
{
    Take();
    const auto id = int32_t(item->ItemId());
    if (id == int32_t(kDLGShowSheetsList)) {
        if (item->WantsList())
            DLGAnswerList(item, sheets);
        else
            DLGAnswerFlagged(this, item, kTKValLong, kTKValEmpty);
        return 1;
    }
    // The box ids are a half-open range starting at marked.first; the id just past the last entry
    // belongs to the base class.
    if (id >= marked.first && id < marked.first + DLGListCount(sheets)) {
        DLGAnswerLong(this, item, 0);  // every box starts unchecked
        return 1;
    }
    return UIMScDialog::NotifyItem(item);
}

uint32_t DLGcShowSheetsDlg::CommandItem(TKDlgItemRequest* item)
{
    Take();
    const auto id = int32_t(item->ItemId());
    if (id == int32_t(kDLGShowSheetsList)) {
        const auto* shown = reinterpret_cast<const TKDlgComponentList*>(item->Buffer());
        // An entry's value is its box id, so marking through the list and marking through a box
        // reach the same entry. The conditional yields a vector of its own that lives as long as
        // the loop, and a null buffer gives an empty one, which leaves the marks as they are.
        for (const TKDlgListEntry& e : shown ? shown->entries : std::vector<TKDlgListEntry>{})
            DLGMarkedListMark(&marked, sheets, int32_t(e.value), (e.flags & kTKItemSelected) ? 1 : 0);
        return 1;
    }
    if (id >= marked.first && id < marked.first + DLGListCount(sheets)) {
        DLGMarkedListMark(&marked, sheets, id, uint32_t(item->Integer()));
        return 1;
    }
    return UIMScDialog::CommandItem(item);
}

void DLGcShowSheetsDlg::OnItemEvent(DLGItemEvent* event)
{
    event->handled = 1;
    const DLGItemArg* action = event->Arg(0);
    if (!action || action->number != 1) return;
    // The marks kept in the list are the only input here; the event carries just the action. Each
    // marked sheet receives the command itself, and an entry without a sheet object is passed
    // over.
    for (int32_t i = 0; i < DLGListCount(sheets); ++i)
        if (TKCollectionIsMarked(sheets, i))
            if (TKcObject* sheet = SheetOf(sheets, i))
                TKExecuteCommand(sheet, nullptr, kBKCmdPageShow, nullptr, 0, 0, 0);
}

uint32_t DLGcShowSheetsDlg::CanEnd(TKValue*, uint16_t endCode)
{
    if (endCode != 1) return 1;
    DLGItemEvent event;
    event.target = event.context = iface.target.object;
    event.args = {DLGNumberArg(1)};
    OnItemEvent(&event);
    // The event is never refused by OnItemEvent, so its status is not consulted and OK closes the
    // dialog.
    return 1;
}

// --- 7106 ---

DLGcSheetRangeDlg::DLGcSheetRangeDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                                     uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase)
{
    // Taken before the dialog is shown, from the frame's active object: pages selected
    // together are one object there, and once shown the dialog is the active view itself.
    TKcObject* active = TKAppActiveObject();
    // The member list is fetched only from an active object that is a page. In other cases members
    // is null, both names stay empty, and Take presets the whole workbook.
    auto* members = active && active->CastTo(kTKTraitPage)
                        ? static_cast<TKcViewSetMembers*>(active->CastTo(kTKTraitViewSetMembers))
                        : nullptr;
    if (members && members->Count() > 0) {
        // Names are kept and not pointers, because Take later finds the sheets by comparing these
        // names with those in the list. A single selected sheet gives the same name twice, so
        // first and last become equal.
        selectedFirst = NameOf(members->At(0));
        selectedLast = NameOf(members->At(members->Count() - 1));
    }
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

DLGcSheetRangeDlg::~DLGcSheetRangeDlg() { delete sheets; }

void DLGcSheetRangeDlg::Take()
{
    if (sheets) return;
    sheets = TakeList(iface.target.object, kBKPropPageList);
    if (!sheets) return;
    // The leading entry has to go before the renumbering. After it, each entry's value equals its
    // position, which lets the handlers use a chosen number directly as an index. A list of 5
    // entries becomes 4 sheets valued 0 to 3, with last at 3. If nothing remains, last is -1 and
    // the count shown is 0.
    if (sheets->Count()) TKCollectionDeleteRange(sheets, 0, 1, 0);
    const auto n = int32_t(sheets->Count());
    for (int32_t i = 0; i < n; ++i) TKCollectionSetValue(sheets, i, i, 0);
    first = middle = 0;
    last = n - 1;
    // The sheets selected in the active workbook view preset the range.
    if (!selectedFirst.empty()) {
        // A name that is not found leaves its default, the first or the last sheet. With sheets A
        // to E and B to D selected, first becomes 1 and last 3.
        for (int32_t i = 0; i < n; ++i) {
            const char* name = TKCollectionGetName(sheets, i);
            if (name && selectedFirst == name) first = i;
            if (name && selectedLast == name) last = i;
        }
        // The selection may list its members in the opposite order to the workbook, and the count
        // and the lists need first not to exceed last.
        if (last < first) std::swap(first, last);
    }
    middle = first;
}

uint32_t DLGcSheetRangeDlg::NotifyItem(TKDlgItemRequest* item)
{
    Take();
    const auto n = int32_t(sheets ? sheets->Count() : 0);
    switch (item->ItemId()) {
    case kDLGSheetRangeFirst:
        // The final sheet is not offered as the first, since a last sheet has to follow it: with 4
        // sheets the choices are 0 to 2.
        if (item->WantsList())
            AnswerRange(item, sheets, 0, n - 2);
        else
            DLGAnswerLong(this, item, first);
        return 1;
    case kDLGSheetRangeLast:
        // The choices start after the first sheet: with first at 1 of 4 sheets they are 2 and 3.
        // This list therefore changes whenever first does.
        if (item->WantsList())
            AnswerRange(item, sheets, first + 1, n - 1);
        else
            DLGAnswerLong(this, item, last);
        return 1;
    case kDLGSheetRangeMiddle:
        if (item->WantsList())
            AnswerRange(item, sheets, first, last);
        else
            DLGAnswerLong(this, item, middle);
        return 1;
    case kDLGSheetRangeCount:
        // Both ends count: first 1 and last 3 give 3 sheets.
        DLGAnswerLong(this, item, last - first + 1);
        return 1;
    case kDLGSheetRangeMiddleName: {
        const char* name = middle >= 0 && middle < n ? TKCollectionGetName(sheets, middle) : nullptr;
        DLGAnswerText(item, name ? name : "");
        return 1;
    }
    default:
        return UIMScDialog::NotifyItem(item);
    }
}

uint32_t DLGcSheetRangeDlg::CommandItem(TKDlgItemRequest* item)
{
    Take();
    const auto number = int32_t(item->Integer());
    switch (item->ItemId()) {
    case kDLGSheetRangeFirst:
        if (number < 0) return 1;  // no entry chosen
        first = number;
        // The order first, middle, last is restored here. From first 1, middle 2, last 3, choosing
        // 3 as first moves last to 4 and middle to 3. The new last still exists, because the list
        // of first sheets stops one short of the end.
        if (first >= last) last = first + 1;
        if (middle < first) middle = first;
        break;
    case kDLGSheetRangeLast:
        if (number < 0) return 1;
        last = number;
        if (last < middle) middle = last;
        break;
    case kDLGSheetRangeMiddle:
        if (number < 0) return 1;
        middle = number;
        break;
    default:
        return UIMScDialog::CommandItem(item);
    }
    // The lists that hang on the choice, the count and the middle's name follow it.
    for (uint32_t id :
         {kDLGSheetRangeLast, kDLGSheetRangeMiddle, kDLGSheetRangeCount, kDLGSheetRangeMiddleName})
        if (id != item->ItemId()) TKDlgRefreshItem(&iface, id, 0);
    return 1;
}

// --- 7107 ---

DLGcTwoSheetsDlg::DLGcTwoSheetsDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                                   uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

DLGcTwoSheetsDlg::~DLGcTwoSheetsDlg() { delete sheets; }

uint32_t DLGcTwoSheetsDlg::NotifyItem(TKDlgItemRequest* item)
{
    switch (item->ItemId()) {
    case kDLGTwoSheetsFirst:
        // The list is taken when the first item asks for its choices and not when it asks for its
        // value, so until then both values are -1.
        if (!sheets && item->WantsList()) {
            TKcObject* target = iface.target.object;
            sheets = TakeList(target, kBKPropVisiblePages);
            TKValue current;
            TKValueInitRecord(&current);
            // A failed read is caught and leaves no object, so both values stay at -1 while the
            // list is still offered.
            TKCatch([&] { TKInvokeById(target, 0, kBKPropShownPage, &current, 0); });
            // A read by id gives the page as its identity (the page itself).
            const bool isObject = current.type == kTKValObject || current.type == kTKValIdentity;
            const auto* shown = isObject ? reinterpret_cast<TKcObject*>(current.payload) : nullptr;
            // Entries are told apart by their position: the current sheet's is both values.
            for (int32_t i = 0; i < DLGListCount(sheets); ++i) {
                TKCollectionSetValue(sheets, i, i, 0);
                // The shown page serves only for comparing addresses, and that happens before the
                // value holding it is cleared.
                if (shown && SheetOf(sheets, i) == shown) firstValue = secondValue = i;
            }
            TKValueClear(&current);
        }
        if (item->WantsList())
            DLGAnswerList(item, sheets);
        else
            DLGAnswerLong(this, item, firstValue);
        return 1;
    case kDLGTwoSheetsSecond:
        if (item->WantsList()) {
            // The second item does not take the list itself; asked before the first has done so,
            // it answers with an empty temporary one.
            auto none = std::make_unique<TKCollection>(0, 0);
            DLGAnswerList(item, sheets ? sheets : none.get());
        } else {
            DLGAnswerLong(this, item, secondValue);
        }
        return 1;
    default:
        return UIMScDialog::NotifyItem(item);
    }
}

uint32_t DLGcTwoSheetsDlg::CommandItem(TKDlgItemRequest* item)
{
    switch (item->ItemId()) {
    case kDLGTwoSheetsFirst:
        // The numbers are kept as given. Both values start on the current sheet, and nothing here
        // requires them to differ.
        firstValue = int32_t(item->Integer());
        return 1;
    case kDLGTwoSheetsSecond:
        secondValue = int32_t(item->Integer());
        return 1;
    default:
        return UIMScDialog::CommandItem(item);
    }
}
