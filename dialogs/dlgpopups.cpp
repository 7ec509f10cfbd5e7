// The edit line's popups and the task that carries out their choice.
#include "dialogs/dlgpopups.h"

#include "dialogs/dlgfunctions.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/windows/tkwcollection.h"
#include "resources/stringids.h"
#include "sheet/views/shentryfield.h"
#include "shell/vrdappl.h"

namespace {

constexpr uint16_t kPopupSeparatorFlags = 256;

TKcObject* TargetOf(UIMScPopup* popup) { return popup->iface.target.object; }

// Both popups answer the query for the current entry with -1 through this, a value that none of
// their own entries carries.
void AnswerValue(UIMScPopup* popup, TKDlgItemRequest* item, int32_t number)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, uint32_t(number), kTKValLong);
    value.flags = 0;
    TKDlgPutItemValue(&popup->iface, item, &value);
}

// The text of the entry chosen in a list command, from the list as the window shows it.
std::string ChosenText(TKDlgItemRequest* item)
{
    // On a list command the item's buffer is read as the list on show, and the entry is found by
    // its value, not its position. No buffer or no match gives an empty text, which CommandItem
    // takes as no choice.
    const auto* shown = reinterpret_cast<const TKDlgComponentList*>(item->Buffer());
    if (!shown) return {};
    for (const TKDlgListEntry& e : shown->entries)
        if (e.value == item->Integer()) return e.text;
    return {};
}

}  // namespace

// The popup and the target are kept in pointer cells, not as bare pointers, because Run comes
// later and tests both for having gone. A null text is stored as an empty one.
RngConsPopupTask::RngConsPopupTask(const char* name, UIMScPopup* from, TKcObject* to, uint32_t property,
                                   const char* chosen, uint32_t dialog)
    : TKcTask(name, nullptr, 0, 0, kTKTaskOneShot | kTKTaskReady, kTKModeBase),
      id(property),
      text(chosen ? chosen : ""),
      dialogId(dialog)
{
    TKPtrAssign(&popup, from);
    TKPtrAssign(&target, TKCastTo<TKcSafeObj>(to, kTKcSafeObjId));
    TKConstructed(this, kTKAllocUnmanaged);
}

RngConsPopupTask::~RngConsPopupTask()
{
    TKPtrHolderDtor(&popup, 0);
    TKPtrHolderDtor(&target, 0);
}

void RngConsPopupTask::Run()
{
    // The pointer is copied out first, since the cell is let go before the popup is told to go and
    // is not read again.
    if (auto* shown = static_cast<UIMScPopup*>(popup.object)) {
        TKPtrHolderDtor(&popup, 0);
        shown->ShowOrDelete(0);
    }
    TKcObject* to = target.object;
    // Without a target neither the text nor the dialog has anything to act on, so both are
    // dropped.
    if (!to) return;
    // Property id 0 means there is no text to set, and dialog id 0 below means there is no dialog
    // to open.
    if (id) DLGEditLineSet(to, id, text.c_str());
    VRDcAppl* app = VRDGetApp();
    if (!dialogId || !app) return;
    TKArgList args(4);
    args.SetLong(0, int32_t(dialogId));
    args.SetMissing(1);
    args.SetObject(2, to);
    TKExecuteCommand(app, nullptr, kTKCmdShowDialog, args.Records(), 4, 0, 0);
}

// --- The name popup ---

DLGcNamePopup::DLGcNamePopup(TKcWindow* owner, TKcObject* context, const int32_t rect[4], uint32_t placement,
                             TKPopupOwnerLink* host, uint32_t module, uint32_t dialogId, uint16_t mode)
    : UIMScPopup(owner, context, rect, placement, host, kTKModeBase)
{
    iface.dialogId = dialogId;
    templateModule = module;
    Register();
    TKConstructed(this, mode);
}

uint32_t DLGcNamePopup::NotifyItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kSHTraitEditLineHost) return UIMScPopup::NotifyItem(item);
    if (!item->WantsList()) {
        AnswerValue(this, item, -1);
        return 1;
    }
    // The names are read afresh for each list query and belong to this call, which deletes them
    // after the answer. When there are none, an empty collection is sent instead of a null one.
    TKCollection* names = DLGEditLineNames(TargetOf(this));
    TKCollection none(0, 0);
    DLGAnswerList(item, names ? names : &none);
    delete names;
    return 1;
}

uint32_t DLGcNamePopup::CommandItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kSHTraitEditLineHost) return UIMScPopup::CommandItem(item);
    const std::string name = ChosenText(item);
    // The name is copied into the task, so it outlasts the item's buffer. The task is not kept
    // here: it is made one-shot and ready.
    if (!name.empty())
        new (kTKAllocUnmanaged, kTKGeneralPool)
            RngConsPopupTask("RngConsPopup", this, TargetOf(this), kSHTraitEditLineHost, name.c_str(), 0);
    return 1;
}

// --- The @function popup ---

DLGcFunctionPopup::DLGcFunctionPopup(TKcWindow* owner, TKcObject* context, const int32_t rect[4],
                                     uint32_t placement, TKPopupOwnerLink* host, uint32_t module,
                                     uint32_t dialogId, uint16_t mode)
    : UIMScPopup(owner, context, rect, placement, host, kTKModeBase)
{
    iface.dialogId = dialogId;
    templateModule = module;
    Register();
    TKConstructed(this, mode);
}

DLGcFunctionPopup::~DLGcFunctionPopup() { delete list; }

// The list stays with the popup until its destructor, so later queries get the same entries and
// values.
TKCollection* DLGcFunctionPopup::List()
{
    if (list) return list;
    list = DLGReadFavourites(&counter, kPopupSeparatorFlags);
    // The separator takes the next counter value with the kDLGFavouriteSeparator bit set, the bit
    // by which CommandItem tells it from a favourite. Without favourites there is nothing to
    // separate and the list-all entry stands alone.
    if (list->Count())
        TKCollectionAdd(list, "", kDLGFavouriteSeparator | int32_t(counter++), kPopupSeparatorFlags,
                        kTKAllocUnmanaged);
    TKCollectionAdd(list, DLGResourceText(kDLGTextListAll).c_str(), kDLGListAllEntry, kTKItemOwnsName,
                    kTKAllocUnmanaged);
    return list;
}

uint32_t DLGcFunctionPopup::NotifyItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kSHLinePropFunctionList) return UIMScPopup::NotifyItem(item);
    // No entry stands chosen, so that a click on any of them, the last one too, is a choice.
    if (item->WantsList())
        DLGAnswerList(item, List());
    else
        AnswerValue(this, item, -1);
    return 1;
}

uint32_t DLGcFunctionPopup::CommandItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kSHLinePropFunctionList) return UIMScPopup::CommandItem(item);
    const intptr_t chosen = item->Integer();
    TKcObject* to = TargetOf(this);
    if (chosen == kDLGListAllEntry) {
        // The flag is set now, while the dialog opens later from the task; property id 0 keeps the
        // task from touching the edit line's text.
        DLGEditLineFlag(to, kSHLinePropPendingText, true);
        new (kTKAllocUnmanaged, kTKGeneralPool)
            RngConsPopupTask("FunctionPopup", this, to, 0, nullptr, kSHDialogFunctions);
    } else if (chosen > 0 && !(chosen & kDLGFavouriteSeparator)) {
        // The text is already set here, so the task gets neither a property nor a dialog and just
        // lets the popup go. Zero, negative values and separators reach neither branch and leave
        // the popup as it is.
        DLGEditLineSet(to, kSHLinePropFunctionList, DLGFunctionText(uint32_t(chosen), false).c_str());
        new (kTKAllocUnmanaged, kTKGeneralPool) RngConsPopupTask("FunctionPopup", this, to, 0, nullptr, 0);
    }
    return 1;
}
