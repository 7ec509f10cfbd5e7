// The ZintMaster start dialog: its own list item, the choice in the ZintMaster list, and the
// frame's view-state record set up before it hides.
#include "dialogs/dlgzintstart.h"

#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwtop.h"

// Handles one extra list item and the choice in the ZintMaster list, and passes other item ids to
// the base dialog. The extra item is filled from ownList, or reported as having no data while that
// is null. A choice updates the selection held in the base and refreshes the items that depend on
// it. Hiding prepares a frame state record before the base's Show runs.
DLGcZintMasterStart::DLGcZintMasterStart(TKcWindow* parent, TKcObject* owner, uint32_t module,
                                         uint32_t dialogId, uint16_t mode)
    : ZintMasterListDialog(parent, owner, kTKModeBase)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

DLGcZintMasterStart::~DLGcZintMasterStart() { delete ownList; }

void DLGcZintMasterStart::Show(uint32_t on)
{
    if (!on) {
        // The record of the top-level window's frame is preferred and the active frame's is the
        // fallback; with neither, the dialog just hides.
        TKcFrameState* state = TKFrameStateOf(TKGetTopLevelWindow(parent));
        if (!state) state = TKActiveFrameStateRecord();
        if (state) TKStateRecInit(state, nullptr, 0);
    }
    ZintMasterListDialog::Show(on);
}

uint32_t DLGcZintMasterStart::NotifyItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kVRDRecentNames) return ZintMasterListDialog::NotifyItem(item);
    if (!ownList) {
        item->NoData();
        return 1;
    }
    TKValue list;
    TKValueInitRecord(&list);
    TKValueSet(&list, uintptr_t(ownList), kTKValCollection);
    list.flags = 0;
    if (item->WantsList())
        TKDlgFillList(item, &list);
    else
        TKDlgPutItemValue(&iface, item, &list);
    return 1;
}

uint32_t DLGcZintMasterStart::CommandItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kTKZintItemList) return ZintMasterListDialog::CommandItem(item);
    // The selection and the short text are both changed before the items are refreshed, so a
    // refresh already finds the new choice.
    selection = int32_t(item->Integer());
    shortText[0] = '\0';
    for (uint32_t id : {kTKZintItemDescription, kTKZintItemFileName, kTKZintItemShortText})
        TKDlgRefreshItem(&iface, id, 0);
    return 1;
}
