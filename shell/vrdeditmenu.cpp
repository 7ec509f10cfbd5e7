// The Edit menu's clipboard items brought up to date when the menu opens or a shortcut key is
// looked up; the hook does the File menu's reservation items with them.
#include "shell/vrdeditmenu.h"

#include "shell/vrdappl.h"
#include "shell/vrdprotection.h"

#include "framework/windows/tkwmenu.h"
#include "platform/win32/w32clipboard.h"

namespace {

void SetAvailable(TKcMenuBar* bar, uint32_t id, bool available)
{
    TKcItem* item = TKMenuFindItem(bar, id);
    if (!item || bool(item->itemFlags & kTKItemDisabled) == !available) return;
    TKItemSetFlags(item, kTKItemDisabled, !available, 0);
    TKMenuRefreshFor(0, id, item);
}

}  // namespace

void VRDUpdateEditItems(VRDcAppl* app)
{
    TKcAppViewData* view = app ? app->mainView : nullptr;
    auto* bar = view ? static_cast<TKcMenuBar*>(view->menuOwner.menuBar.object) : nullptr;
    if (!bar) return;
    const bool selection = app->CommandTarget(kVRDCmdCopyToClipboard) != nullptr;
    SetAvailable(bar, kVRDItemCut, selection);
    SetAvailable(bar, kVRDItemCopy, selection);
    SetAvailable(bar, kVRDItemPaste, selection && IsClipboardFormatAvailable(CF_TEXT));
}

void VRDMenuStateHook()
{
    VRDcAppl* app = VRDGetApp();
    VRDUpdateEditItems(app);
    VRDUpdateReservationItems(app);
}
