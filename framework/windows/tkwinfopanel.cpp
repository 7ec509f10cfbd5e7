// The property panel's own operations: its state, its window shown or hidden, the request
// words, hiding with what the component held let go, the object it follows, and the rule by
// which it follows the command the user is at (ignored and mapped ids, busy pages).
#include "framework/windows/tkwinfo.h"

#include "framework/ids/ids.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwqcomponent_internal.h"
#include "platform/win32/w32window.h"

#include <algorithm>
#include <iterator>

namespace {

// The ids the panel does not follow.
constexpr uint32_t kIgnored[] = {kCEFontStyle,         kCEFontOption,        kTKPropDoubleUnderline,
                                 kTKPropWideUnderline, 0x01000A12,           kVRDDocFormatProtected,
                                 kVRDDocDataProtected, kSHPropShowDrawLayer, kSHPropIsProtected,
                                 kSHPropStyleName,     kDRPropLocked};

// A null part gives null, which TKQandelState and TKQandelBusyPage turn into 0.
TKcInfo* InfoOfPart(TKcDialogIface* panel)
{
    return panel ? static_cast<TKcInfo*>(panel->Cast(kTKcInfoId)) : nullptr;
}

// The information word serves as the panel's window handle. Asking for it may send a request to
// the manager, and 0 stands for no window.
HWND PanelWindow(TKcInfo* info) { return HWND(uintptr_t(info->iface.ComponentInfo())); }

}  // namespace

uint32_t TKQandelState(TKcDialogIface* panel)
{
    TKcInfo* info = InfoOfPart(panel);
    return info ? info->shown : 0;
}

uint32_t TKQandelVisible(TKcInfo* info)
{
    HWND window = PanelWindow(info);
    // This asks Windows instead of reading info->shown. IsWindowVisible also takes the parent
    // windows into account, so a panel inside a hidden parent counts as 0.
    return window && IsWindowVisible(window) ? 1 : 0;
}

void TKQandelShowNative(TKcInfo* info, uint32_t on)
{
    // Only the window changes; info->shown and the published property keep their values.
    if (HWND window = PanelWindow(info)) ShowWindow(window, on ? SW_SHOW : SW_HIDE);
}

void TKQandelSetRequest(TKcInfo* info, uint32_t a, uint32_t b, uint32_t c)
{
    info->requests[0] = a;
    info->requests[1] = b;
    info->requests[2] = c;
    // With c at 0 the current object is passed on and stays shown. A non-zero c, or an empty cell,
    // passes null, and TKQandelRetarget then takes the frame's selection.
    TKQandelShow(info, c ? nullptr : static_cast<TKcObject*>(info->shownObject.object));
}

int32_t TKPanelCurrentNumber(TKcInfo* info) { return info ? int32_t(info->requests[0]) : -1; }

void TKQandelShowOrHide(TKcInfo* info, uint32_t on)
{
    if (on)
        TKQandelShow(info, nullptr);
    else
        TKQandelHide(info);
}

void TKQandelHide(TKcInfo* info)
{
    // The handle is kept in a local so that the check at the end looks at the same window and does
    // not ask for the word again.
    HWND window = PanelWindow(info);
    if (window && IsWindowVisible(window)) {
        if (TKcPanelManager* manager = TKPanelManagerIfAny())
            TKQandelSend(manager, kTKQHidePanel, &info->iface, 1);
        TKViewSetPanelState(&info->iface, 0);
        TKDialogReleaseHeld(&info->iface);
    }
    // The state is read back from the window, so shown stays 1 if the window is still visible
    // after the request.
    info->shown = window && IsWindowVisible(window) ? 1 : 0;
    TKQandelPublishVisible(info);
}

void TKQandelSetObject(TKcInfo* info, TKcObject* object)
{
    // Must be read before TKQandelHide, which overwrites info->shown.
    const uint32_t wasShown = info->shown;
    if (object != static_cast<TKcObject*>(info->shownObject.object)) {
        TKQandelHide(info);
        info->currentCommand = 0;
    }
    TKQandelRetarget(info, object, nullptr);
    TKcPanelManager* manager = TKPanelManagerIfAny();
    if (!manager) return;
    manager->active = 1;
    manager->activeFor = object;
    manager->cachedView = &info->iface;
    if (!manager->started) return;
    TKQPanelObjectRecord record{object, &info->iface, wasShown};
    // Replacing a shown object A by B runs as follows: wasShown is 1, the hide brings shown to 0,
    // the request goes out with wasShown, and on a non-zero answer shown is read from the window
    // and published. With the same object the hide is skipped, shown is still 1 and nothing is
    // published here.
    if (TKQandelSend(manager, kTKQPanelObject, &record, 0) && wasShown && !info->shown) {
        info->shown = TKQandelVisible(info);
        TKQandelPublishVisible(info);
    }
}

uint32_t TKQandelIgnoredId(uint32_t id)
{
    return std::find(std::begin(kIgnored), std::end(kIgnored), id) != std::end(kIgnored) ? 1 : 0;
}

uint32_t TKQandelMapId(TKcInfo*, uint32_t id)
{
    if (TKQandelIgnoredId(id)) return 0;
    // TKQandelFollowCommand makes the opposite replacement before it compares ids, so the two must
    // be changed together.
    return id == kSHPropFormatName ? kSHPropFormatNameSBar : id;
}

uint32_t TKQandelBusyPage(TKcDialogIface* panel)
{
    TKcInfo* info = InfoOfPart(panel);
    if (!info) return 0;
    // Only the busy bit counts: flags of 0x5 make a page busy, 0x3 do not. Without pages the
    // answer is 0.
    return std::any_of(info->pages.begin(), info->pages.end(),
                       [](const TKcInfo::PageRecord* p) { return (p->page.flags & kTKPanelPageBusy) != 0; })
               ? 1
               : 0;
}

uint32_t TKQandelFollowCommand(TKcInfo* info, uint32_t id)
{
    TKcWindow* frame = TKGetActiveFrame();
    TKcFrameState* state = frame ? TKActiveFrameStateRecord() : nullptr;
    if (!state || TKQandelBusyPage(&info->iface) || TKStateCountIsSet(state, kTKModeIdle5)) return 0;
    if (id == kSHPropFormatNameSBar) id = kSHPropFormatName;
    // An ignored id takes the same path as no command at all.
    if (TKQandelIgnoredId(id)) id = 0;
    // Repeating the current command answers 0 without selecting its item again.
    if (id) return id == info->currentCommand ? 0 : info->iface.FollowCommand(id, 0);
    // No command: the default page, when the panel has an object to show it for.
    if (info->currentCommand || !info->shownObject.object) return 0;
    if (info->shown)
        info->iface.Reopen();
    else
        TKQandelShowOrHide(info, 0);
    return 0;
}

void TKQandelFreeValue(TKValue* value) { TKValueFree(value, 2); }

uint32_t TKcInfo::Iface::FollowCommand(uint32_t commandId, uint32_t)
{
    const bool onPage = client && std::any_of(client->controls.begin(), client->controls.end(),
                                              [&](const TKQControl& c) { return c.id == commandId; });
    if (!onPage) return 0;
    // Stored before the selection, so a call to TKQandelFollowCommand for the same id made
    // meanwhile stops at its comparison. An id without a control on the page leaves the old
    // command in place.
    info->currentCommand = commandId;
    TKDlgSelectItem(this, commandId, 1);
    return 1;
}

void TKcInfo::Iface::Reopen()
{
    info->currentCommand = 0;
    TKQandelRefresh(info);
}
