// The menu states of an active drawn object or set of drawn objects.
#include "draw/drproxymenus.h"

#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drselection.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmenu.h"
#include "shell/vrdappl.h"
#include "shell/vrdmenustates.h"

namespace {

// The worksheet's menus, which act on cells only.
constexpr uint32_t kSheetMenus[] = {kSHPopupRange, kSHPopupFormat, kSHPopupData};
// F, the command flags: bit 0 Paste, bit 2 Paste Special, bit 1 Paste Link.
constexpr uint32_t kFlagsMayChange = 5;

void Enable(TKcMenuBar* bar, uint32_t id, bool on)
{
    TKcItem* item = TKMenuFindItem(bar, id);
    if (!item || bool(item->itemFlags & kTKItemDisabled) == !on) return;
    TKItemSetFlags(item, kTKItemDisabled, !on, 0);
    TKMenuRefreshFor(0, id, item);
}

}  // namespace

void DRProxyMenuStates(const DRcSelection& selection)
{
    const bool activating = selection.Count() > 0;
    uint32_t flags = 0;
    if (activating) {
        const DRcDrawObject* object = selection.ObjectAt(0);
        const DRcDrawMViewDSet* model = selection.drawing ? selection.drawing : object->model;
        if (!model || model->CheckProtection(object, nullptr)) flags = kFlagsMayChange;
    }
    TKcMenuPart* part = TKMenuPartOf(TKGetActiveFrame());
    if (part && part->bar)
        for (uint32_t id : kSheetMenus) Enable(part->bar, id, !activating);
    VRDcAppl* app = VRDGetApp();
    VRDSetCommandState(app, kVRDCmdStatePaste, flags & 1);
    VRDSetCommandState(app, kVRDCmdStatePasteSpecial, flags & 4);
    VRDSetCommandState(app, kVRDCmdStatePasteLink, flags & 2);
}
