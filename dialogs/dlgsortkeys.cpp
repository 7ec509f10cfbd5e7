// The sort dialog: its lists of columns and keys over the range, the range box, and the
// keys written to the target with the rows sorted.
#include "dialogs/dlgsortkeys.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cefolder.h"
#include "cellengine/cenames.h"
#include "cellengine/cerange.h"
#include "cellengine/cerangecmd.h"
#include "cellengine/cerangeextent.h"
#include "core/formula/fmaddress.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwcollection.h"
#include "resources/stringids.h"

#include <string>

namespace {

constexpr uint16_t kListKind = 0x8000;

// FMPutColumnLetters writes the letters through the cursor, and the resource text takes them as
// its insert, so the label follows the resource's wording. The label is for display only; the
// lists find a column by its number.
std::string ColumnLabel(uint32_t column)
{
    char letters[8] = {};
    char* cursor = letters;
    FMPutColumnLetters(&cursor, column);
    char text[600] = {};
    uint16_t length = sizeof text;
    TKFormatResMessage(kDLGTextColumn, text, &length, letters, nullptr, nullptr, 0);
    return text;
}

// The order travels in the extra value of the item, so it moves with the key. An item without an
// extra value, or with 0 in it, counts as ascending.
uint32_t OrderOf(const TKCollection* list, int32_t index)
{
    const TKValue* extra = TKCollectionGetExtra(list, index);
    return extra && TKValueLong(extra) ? 1 : 0;
}

// The old extra value is cleared before the new one is set. An index that yields no extra value
// changes nothing.
void SetOrder(TKCollection* list, int32_t index, uint32_t order)
{
    if (TKValue* extra = TKCollectionGetExtra(list, index)) {
        TKValueClear(extra);
        TKValueSet(extra, order ? 1 : 0, kTKValLong);
        extra->flags = 0;
    }
}

// The item's value is the column number, which every lookup by TKCollectionIndexOfValue relies on;
// its extra value is the order, 0 or 1.
void AddColumn(TKCollection* list, uint32_t column, uint32_t order)
{
    TKCollectionItem* item = TKCollectionAdd(list, ColumnLabel(column).c_str(), int32_t(column),
                                             kTKItemOwnsName, kTKAllocUnmanaged);
    TKValueSet(&item->extra, order, kTKValLong);
    item->extra.flags = 0;
}

// Element 0 is the first column and element 3 the last. Only element 0 is tested, so an extent
// that stands for no range must hold kDLGNoEntry there, as both member arrays do at the start.
bool HasRange(const uint16_t extent[6]) { return extent[0] != kDLGNoEntry; }

TKValue Long(int32_t number)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, uint32_t(number), kTKValLong);
    v.flags = 0;
    return v;
}

}  // namespace

DLGcSortKeysDlg::DLGcSortKeysDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                                 uint16_t mode)
    : UIMScDialog(owner, nullptr, kTKDlgModal, kTKModeBase), context(context)
{
    // This extent is what RangeEntered compares later entries with; when it stays unset, no
    // entered range can count as the current one.
    DLGRangeRef current;
    DLGGetTargetRange(context, kDLGSortRange, &current);
    if (current) current.Get()->Extent(targetRange, kRGFlagNormalised);
    auto* named = TKCastTo<TKcNRoot>(context, kTKcNRootId);
    if (context && context->QueryIface(kCETraitDocSettings))
        target = context;
    else if (named && named->owner && named->owner->QueryIface(kCETraitDocSettings))
        target = named->owner;
    else
        target = TKGetApp();
    TKDlgSetTarget(&iface, target);
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

DLGcSortKeysDlg::~DLGcSortKeysDlg() { DropLists(); }

// The pointers go back to null so that AvailableList and KeyList build afresh on their next call.
// Order changes and moves made in the dialog live only in these lists and are lost here.
void DLGcSortKeysDlg::DropLists()
{
    delete available;
    delete keys;
    delete shownKeys;
    available = keys = shownKeys = nullptr;
    selectedColumn = selectedKey = kDLGNoEntry;
}

// Built on first use and kept until DropLists. The target's stored keys are read only while the
// range is the target's current one and the target is a folder; otherwise the list starts empty.
TKCollection* DLGcSortKeysDlg::KeyList()
{
    if (keys) return keys;
    keys = new TKCollection(kListKind, 0);
    auto* folder = TKCastTo<CLcFolder>(target, kCLcFolderId);
    if (rangeIsCurrent && folder) {
        // The count starts at 0, so a read that fails before giving a number leaves the loop with
        // nothing to do.
        TKValue count = Long(0);
        TKCatch([&] { TKGetById(target, 0, kCEDocItemCount, &count); });
        for (uint32_t i = 0; i < uint32_t(TKValueLong(&count)); ++i) {
            uint32_t order = 0;
            DLGRangeRef key(CENumberedItemGet(folder, i, &order));
            // Numbers without a range are passed over, so a key's place in this list can be lower
            // than its number in the target. WriteKeys numbers the keys anew by their place here.
            if (!key) continue;
            uint16_t e[6];
            key.Get()->Extent(e, kRGFlagNormalised);
            if (e[0] != kDLGNoEntry) AddColumn(keys, e[0], order);
        }
        TKValueClear(&count);
    }
    selectedKey = keys->Count() ? uint32_t(TKCollectionGetValue(keys, 0)) : kDLGNoEntry;
    return keys;
}

// Starts with every column of the range, then takes out those that are keys. With a range over
// columns 1 to 4 and a key on column 2, columns 1, 3 and 4 remain and column 1 is selected.
TKCollection* DLGcSortKeysDlg::AvailableList()
{
    if (available) return available;
    available = new TKCollection(kListKind, 0);
    if (HasRange(range))
        for (uint32_t column = range[0]; column <= range[3]; ++column) AddColumn(available, column, 0);
    if (!keys && rangeIsCurrent) {
        KeyList();
        for (uint32_t i = 0; i < keys->Count(); ++i) {
            // A key whose column lies outside the range is not found here and removes nothing; it
            // stays in the key list.
            const int32_t at = TKCollectionIndexOfValue(available, TKCollectionGetValue(keys, int32_t(i)));
            if (at >= 0) TKCollectionDeleteRange(available, at, 1, 0);
        }
    }
    selectedColumn = available->Count() ? uint32_t(TKCollectionGetValue(available, 0)) : kDLGNoEntry;
    return available;
}

uint32_t DLGcSortKeysDlg::NotifyItem(TKDlgItemRequest* item)
{
    switch (item->ItemId()) {
    case kDLGSortAvailable:
        // AvailableList has to come before KeyList: it takes the key columns out only when the key
        // list is not yet built, and builds that list itself.
        AvailableList();
        KeyList();
        if (item->WantsList())
            DLGAnswerList(item, available);
        else
            DLGAnswerLong(this, item, int32_t(selectedColumn));
        return 1;
    case kDLGSortKeys: {
        KeyList();
        if (!item->WantsList()) {
            DLGAnswerLong(this, item, int32_t(selectedKey));
            return 1;
        }
        // The key and its order in one row: the component shows one column.
        delete shownKeys;
        // The rows are made again at each request, so moves and order changes show. Each row keeps
        // the column number as its value, so a choice in the shown list comes back to CommandItem
        // as a column and not as a row index.
        shownKeys = new TKCollection(kListKind, 0);
        for (uint32_t i = 0; i < keys->Count(); ++i) {
            char order[128] = {};
            uint16_t length = sizeof order;
            TKFormatResMessage(OrderOf(keys, int32_t(i)) ? kDLGTextDescending : kDLGTextAscending, order,
                               &length, nullptr, nullptr, nullptr, 0);
            const std::string row = std::string(TKCollectionGetName(keys, int32_t(i))) + "\t" + order;
            TKCollectionAdd(shownKeys, row.c_str(), TKCollectionGetValue(keys, int32_t(i)), kTKItemOwnsName,
                            kTKAllocUnmanaged);
        }
        DLGAnswerList(item, shownKeys);
        return 1;
    }
    case kDLGSortOrder: {
        // The order belongs to the selected key; with no key selected, or one no longer in the
        // list, the item is told there is no data.
        const int32_t at = keys ? TKCollectionIndexOfValue(keys, int32_t(selectedKey)) : -1;
        if (selectedKey == kDLGNoEntry || at < 0) {
            item->NoData();
            return 1;
        }
        DLGAnswerLong(this, item, int32_t(OrderOf(keys, at)));
        return 1;
    }
    case kDLGSortFlag:
        DLGAnswerLong(this, item, 1, kTKValBool);
        return 1;
    case kDLGSortRange: {
        DLGRangeRef shown;
        rangeIsCurrent = DLGApplyItem(context, kDLGSortRange, &shown) == 0 ? 1 : 0;
        const std::string text = DLGRangeText(shown.Get());
        // The range the box proposes is the range the lists are made of until another is entered.
        if (!HasRange(range) && !text.empty()) {
            // The proposal takes the same path as a typed range, with the text as argument 1.
            // RangeEntered sets the extent and drops the lists, so the next request for a list is
            // answered from the proposed range.
            DLGItemEvent event;
            event.args = {DLGNumberArg(kDLGSortRange), DLGTextArg(text.c_str())};
            RangeEntered(&event);
        }
        DLGAnswerText(item, text.c_str());
        return 1;
    }
    case kDLGSortHeader:
    case kDLGSortHeaderDepth:
        // For the target's current range the base class answers; for any other range the answer is
        // what RangeEntered worked out from the first cell.
        if (rangeIsCurrent) return UIMScDialog::NotifyItem(item);
        DLGAnswerLong(this, item, int32_t(item->ItemId() == kDLGSortHeader ? headerFlag : headerDepth));
        return 1;
    default:
        return UIMScDialog::NotifyItem(item);
    }
}

uint32_t DLGcSortKeysDlg::CommandItem(TKDlgItemRequest* item)
{
    // A negative number from the list means that nothing is chosen.
    const auto chosen = [&] { return item->Integer() < 0 ? kDLGNoEntry : uint32_t(item->Integer()); };
    switch (item->ItemId()) {
    case kDLGSortAvailable:
        selectedColumn = chosen();
        return 1;
    case kDLGSortKeys:
        selectedKey = chosen();
        return 1;
    case kDLGSortOrder: {
        const int32_t at = keys ? TKCollectionIndexOfValue(keys, int32_t(selectedKey)) : -1;
        if (at >= 0) {
            SetOrder(keys, at, item->Integer() ? 1 : 0);
            // The order text is part of each key row, so the key list has to be shown again after
            // a change.
            TKDlgRefreshItem(&iface, kDLGSortKeys, 0);
        }
        return 1;
    }
    case kDLGSortAdd:
    case kDLGSortRemove: {
        const bool add = item->ItemId() == kDLGSortAdd;
        // Argument 1 is the entry to move and argument 2 the entry it goes behind, the selected
        // one of the other list. With columns 1 and 3 available, column 3 selected and column 2
        // the selected key, adding gives the keys 2, 3 and leaves column 1 selected among the
        // available ones.
        DLGItemEvent event;
        event.target = target;
        event.context = context;
        event.args = {DLGNumberArg(item->ItemId()), DLGNumberArg(add ? selectedColumn : selectedKey),
                      DLGNumberArg(add ? selectedKey : selectedColumn)};
        OnItemEvent(&event, item->ItemId());
        return 1;
    }
    case kDLGSortRange: {
        // Entering the same range again would drop both lists and with them the keys chosen so
        // far, so an unchanged text stops here. A null text is ignored too.
        const char* text = item->Buffer();
        // The box passes its text on at every OK: only a changed range is a new one.
        if (!text ||
            DLGRangeText(HasRange(range) ? DLGRangeRef(DLGMakeRange(context, range)).Get() : nullptr) == text)
            return 1;
        DLGItemEvent event;
        event.target = target;
        event.context = context;
        event.args = {DLGNumberArg(kDLGSortRange), DLGTextArg(text)};
        OnItemEvent(&event, kDLGSortRange);
        return 1;
    }
    default:
        return UIMScDialog::CommandItem(item);
    }
}

void DLGcSortKeysDlg::TransferEntry(TKCollection* from, TKCollection* to, uint32_t* fromSelection,
                                    uint32_t* toSelection, uint32_t moved, uint32_t after)
{
    // With no entry to go behind, or one that the destination does not hold, the moved entry goes
    // to the front.
    const int32_t position = after == kDLGNoEntry ? -1 : TKCollectionIndexOfValue(to, int32_t(after));
    MoveTo(from, to, fromSelection, toSelection, moved, position < 0 ? -1 : position);
}

uint32_t DLGcSortKeysDlg::MoveEntry(TKDlgMoveRecord* record)
{
    const bool fromAvailable = record->sourceId == kDLGSortAvailable;
    const bool toAvailable = record->destinationId == kDLGSortAvailable;
    record->flags &= ~1u;
    int32_t position = TKCollectionIndexOfValue(toAvailable ? AvailableList() : KeyList(), record->dropValue);
    // MoveTo inserts behind a position, so a drop before an entry becomes a drop behind its
    // predecessor: before index 2 gives 1, and before index 0 gives -1, the front.
    position = position < 0 ? -1 : record->before ? position - 1 : position;
    MoveTo(fromAvailable ? AvailableList() : KeyList(), toAvailable ? AvailableList() : KeyList(),
           fromAvailable ? &selectedColumn : &selectedKey, toAvailable ? &selectedColumn : &selectedKey,
           fromAvailable ? selectedColumn : selectedKey, position);
    if (!fromAvailable || toAvailable) return 1;
    for (uint32_t id : {kDLGSortAvailable, kDLGSortKeys, kDLGSortOrder}) TKDlgRefreshItem(&iface, id, 0);
    return 0;
}

void DLGcSortKeysDlg::MoveTo(TKCollection* from, TKCollection* to, uint32_t* fromSelection,
                             uint32_t* toSelection, uint32_t moved, int32_t position)
{
    // This also covers an empty source list, whose selection is kDLGNoEntry and matches no item.
    const int32_t index = TKCollectionIndexOfValue(from, int32_t(moved));
    if (index < 0) return;
    TKCollectionMoveItem(to, from, index, position);
    *toSelection = moved;
    // Counted after the move, when the old index already names the entry that followed. From
    // columns 1, 2, 3, moving 2 selects 3; moving 3, the last, selects 2.
    const int32_t left = int32_t(from->Count());
    if (!left)
        *fromSelection = kDLGNoEntry;
    else
        *fromSelection = uint32_t(TKCollectionGetValue(from, index < left ? index : left - 1));
}

void DLGcSortKeysDlg::OnItemEvent(DLGItemEvent* event, uint32_t control)
{
    event->handled = 1;
    // A missing argument reads as kDLGNoEntry: as the moved entry it moves nothing, as the entry
    // to go behind it means the front.
    const auto value = [&](uint32_t n) {
        const DLGItemArg* a = event->Arg(n);
        return a ? uint32_t(a->number) : kDLGNoEntry;
    };
    switch (control) {
    case kDLGSortAdd:
        TransferEntry(AvailableList(), KeyList(), &selectedColumn, &selectedKey, value(1), value(2));
        break;
    case kDLGSortRemove:
        TransferEntry(KeyList(), AvailableList(), &selectedKey, &selectedColumn, value(1), value(2));
        break;
    case kDLGSortRange:
        RangeEntered(event);
        break;
    case kDLGSortKeys:
        WriteKeys();
        return;
    default:
        return;
    }
    // Moves and a new range alter both lists and the selected key, so all three items are
    // refreshed; writing the keys changes nothing shown and returns earlier.
    for (uint32_t id : {kDLGSortAvailable, kDLGSortKeys, kDLGSortOrder}) TKDlgRefreshItem(&iface, id, 0);
}

void DLGcSortKeysDlg::RangeEntered(DLGItemEvent* event)
{
    DLGRangeRef entered;
    // The result is kept even when no range comes out of the text. The earlier range and lists
    // then stay as they were, but CanEnd refuses OK while this error stands.
    rangeError = DLGGetItemRange(event, 1, context, 0, &entered);
    if (!entered) return;
    if (HasRange(targetRange) && CERangeEquals(entered.Get(), targetRange)) {
        rangeIsCurrent = 1;
        std::copy(targetRange, targetRange + 6, range);
    } else {
        rangeIsCurrent = 0;
        entered.Get()->Extent(range, kRGFlagNormalised);
        // Zeroed first, so that without a document the kind holds no string bit and the header
        // flag becomes 0. A text in the first cell is taken as a sign of a header row.
        CECellValue first{};
        if (CEDocument* doc = entered.Get()->Record())
            CEGetCellValueRecord(doc, range[1], range[0], range[2], nullptr, &first, 0);
        headerFlag = (first.kind & kCEValueString) ? 1 : 0;
        headerDepth = 1;
    }
    DropLists();
}

void DLGcSortKeysDlg::WriteKeys()
{
    if (!keys || !HasRange(range)) return;
    // A failed reset is caught and does not stop the new keys from being written.
    TKCatch([&] { TKExecuteCommand(target, nullptr, kCEDocSortResetKeys, nullptr, 0, 0, 0); });
    for (uint32_t i = 0; i < keys->Count(); ++i) {
        const TKCaught failed = TKCatch([&] {
            TKUndoSavepoint();
            uint16_t column[6];
            // The key covers the rows of the sort range in one column: for a range over columns 1
            // to 4 and a key on column 2, elements 0 and 3 both become 2.
            std::copy(range, range + 6, column);
            column[0] = column[3] = uint16_t(TKCollectionGetValue(keys, int32_t(i)));
            DLGRangeRef key(DLGMakeRange(context, column));
            if (!key) TKThrow(kTKErrCoreUnusable);
            TKValue args[3] = {Long(int32_t(i)), Long(0), Long(int32_t(OrderOf(keys, int32_t(i))))};
            TKValueSet(&args[1], reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(key.Get())),
                       kTKValObject);
            args[1].flags = 0;
            // Clears the three arguments on every way out, an exception from the command included.
            // Being declared last, it runs before key is destroyed.
            struct Clear {
                TKValue* v;
                ~Clear()
                {
                    for (int k = 0; k < 3; ++k) TKValueClear(&v[k]);
                }
            } clear{args};
            TKExecuteCommand(target, nullptr, kCEDocSortDefineKey, args, 3, 0, 0);
        });
        if (failed) break;
    }
}

uint32_t DLGcSortKeysDlg::CanEnd(TKValue*, uint16_t endCode)
{
    if (endCode != 1) return 1;
    if (rangeError || !HasRange(range)) {
        TKCatch([&] {
            // The stored error is reported again, or a general one when no range was ever entered.
            // The catch keeps a throwing report from leaving CanEnd, which still refuses.
            TKReportError(rangeError ? rangeError : kTKErrCoreUnusable, nullptr, nullptr, nullptr, 0, 1);
        });
        return 0;
    }
    // WriteKeys does nothing without a key list, so the list is built here in case no item has
    // asked for it yet.
    KeyList();
    WriteKeys();
    DLGRangeRef sorted(DLGMakeRange(context, range));
    // The sort is given only the range, so the keys must already be in the target. With an empty
    // key list the old keys are reset but no row is moved.
    if (sorted && keys->Count()) RGRangeSort(sorted.Get());
    return 1;
}
