// The list choice: the caller's records are the item table; the entry chosen is shown by its
// name unless the caller gave a text of its own.
#include "dialogs/dlglistchoice.h"

#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwdlgiface.h"

namespace {

// Null for an absent record, another type or an empty value. The payload is read as the base class
// pointer, and the cast gives null when the object is not a TKCollection.
TKCollection* ListOf(TKValue* record)
{
    if (!record || record->type != kTKValCollection || (record->flags & kTKValEmpty)) return nullptr;
    return dynamic_cast<TKCollection*>(reinterpret_cast<TKcPtrArrayBase*>(record->payload));
}

}  // namespace

DLGcListChoiceDlg::DLGcListChoiceDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                                     TKArgList* block, uint16_t mode)
    : UIMScDialog(owner, context, 0, 0, block ? block->Records() : nullptr, block ? block->Count() : 0,
                  kTKDlgModal, kTKModeBase)
{
    const TKValue* text = ItemValue(kDLGListChoiceText);
    // Only the missing flag counts: a record holding an empty text is still a given text, and the
    // chosen entry's name then never replaces it.
    textGiven = text && !(text->flags & kTKValMissing) ? 1 : 0;
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

uint32_t DLGcListChoiceDlg::NotifyItem(TKDlgItemRequest* item)
{
    TKCollection* list = ListOf(ItemValue(kDLGListChoiceList));
    switch (item->ItemId()) {
    case kDLGListChoiceList:
        // The item is queried in two ways: for its entries, or for its current value, which is the
        // first entry's value.
        if (item->WantsList())
            DLGAnswerList(item, list);
        else if (list && list->Count())
            DLGAnswerLong(this, item, TKCollectionGetValue(list, 0));
        else
            item->NoData();
        return 1;
    case kDLGListChoiceText: {
        if (textGiven) return UIMScDialog::NotifyItem(item);
        // selected holds an entry's value, not its index, so it has to be looked up. A value the
        // list does not hold gives a blank text.
        const int32_t at = list ? TKCollectionIndexOfValue(list, selected) : -1;
        DLGAnswerText(item, at >= 0 ? TKCollectionGetName(list, at) : "");
        return 1;
    }
    case kDLGListChoiceTextGiven:
        DLGAnswerLong(this, item, int32_t(textGiven), kTKValBool);
        return 1;
    default:
        return UIMScDialog::NotifyItem(item);
    }
}

uint32_t DLGcListChoiceDlg::CommandItem(TKDlgItemRequest* item)
{
    const uint32_t id = item->ItemId();
    if (id != kDLGListChoiceValue && id != kDLGListChoiceList) return UIMScDialog::CommandItem(item);
    // Stored before the refresh, because NotifyItem looks up the name to show from selected.
    selected = int32_t(item->Integer());
    if (!textGiven) TKDlgRefreshItem(&iface, kDLGListChoiceText, 0);
    if (id == kDLGListChoiceValue) return UIMScDialog::CommandItem(item);
    // The caller reads the choice where item 3 would have stored it.
    if (TKValue* chosen = ItemValue(kDLGListChoiceValue)) {
        // The old content is cleared before the new number goes in, and the flags are zeroed so
        // that an earlier empty or missing mark does not hide the choice.
        TKValueClear(chosen);
        TKValueSet(chosen, uint32_t(selected), kTKValLong);
        chosen->flags = 0;
    }
    return 1;
}
