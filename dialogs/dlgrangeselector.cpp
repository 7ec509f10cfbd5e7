// The range selector: its box follows the worksheet's selection, the collapsed one holds the
// view in range-pointing mode, and a typed address is taken as the target or reported.
#include "dialogs/dlgrangeselector.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwrgedit.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32window.h"

#include <algorithm>

namespace {

inline constexpr uint16_t kSelectorStyle = kTKDlgDeleteAtOnce;

std::string SelectionText(TKcObject* context)
{
    DLGRangeRef selection(DLGSelectionRange(context));
    return DLGRangeText(selection.Get());
}

// The window the selector points in: the active child of the owner's top-level window.
TKcWindow* PointedWindow(TKcWindow* owner)
{
    // With no owner the search starts from the active child. If the top-level window has no active
    // child it is returned itself, and the result is null only when no top-level window was found,
    // so the caller has to test it.
    TKcWindow* top = TKGetTopLevelOf(owner ? owner : TKGetActiveChild());
    TKcWindow* child = top ? TKObjectActiveChild(top) : nullptr;
    return child ? child : top;
}

}  // namespace

// Only negative coordinates change: a window at (-8, -8) gives (0, 0), and one at (120, -8) gives
// (120, 0). Nothing limits the right or lower side.
void DLGRangeSelectorOrigin(int32_t windowLeft, int32_t windowTop, int32_t* left, int32_t* top)
{
    *left = std::max(windowLeft, 0);
    *top = std::max(windowTop, 0);
}

// One class serves both dialogs. The collapsed id alone selects pointing mode for the base class
// and sets point, which is then passed to the follower.
DLGcRangeSelectorDlg::DLGcRangeSelectorDlg(TKcWindow* owner, TKcObject* context, uint32_t module,
                                           uint32_t dialogId, uint16_t mode)
    : UIMScDialog(owner, context, 0, 0, kSelectorStyle,
                  dialogId == kTKCollapsedRangeDialog ? kTKModePointing : kTKModeNone, kTKModeBase),
      point(dialogId == kTKCollapsedRangeDialog)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    follower.Follow(point);
    // Without a native window there is no rectangle to read, so the position and the placement
    // flags keep what they had.
    if (TKcWindow* window = PointedWindow(owner); window && window->nativeWindow) {
        RECT r{};
        GetWindowRect(window->nativeWindow, &r);
        DLGRangeSelectorOrigin(r.left, r.top, &x, &y);
        placement |= kTKDlgXGiven | kTKDlgYGiven;
    }
    TKConstructed(this, mode);
}

DLGcRangeSelectorDlg::~DLGcRangeSelectorDlg()
{
    // The follower holds a plain pointer to this dialog, so it is stopped first, while the
    // dialog's members still exist. The popup's pointer is cleared next; otherwise a popup that
    // outlives the dialog would forward commands to a destroyed object.
    follower.Stop();
    if (popup) popup->dialog = nullptr;
}

void DLGcRangeSelectorDlg::Follower::SelectionChanged()
{
    // This only asks for a refresh; the address itself is read in NotifyItem. A failure does not
    // reach whoever reported the selection change.
    TKCatch([&] { TKDlgRefreshItem(&dialog->iface, kDLGRangeSelectorBox, 0); });
}

uint32_t DLGcRangeSelectorDlg::NotifyItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kDLGRangeSelectorBox) return UIMScDialog::NotifyItem(item);
    shownText = SelectionText(iface.target.object);
    DLGAnswerText(item, shownText.c_str());
    return 1;
}

uint32_t DLGcRangeSelectorDlg::CommandItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kDLGRangeSelectorBox) return UIMScDialog::CommandItem(item);
    const std::string typed = item->Buffer() ? item->Buffer() : "";
    // Confirming the box unchanged must not set a target, so the text is compared with what was
    // last shown. The comparison is exact: the same address in another letter case goes on to be
    // resolved.
    if (typed.empty() || typed == shownText) return 1;
    // The range typed is the dialog's target, as when a range field ends its pointing here.
    const TKRangeFieldServices* services = TKGetRangeFieldServices();
    // If no services are registered, or they have no resolve function, the text is reported just
    // like one that names no range.
    TKcRefCountObj* named = services && services->resolve ? services->resolve(typed.c_str()) : nullptr;
    if (!named) {
        TKReportError(kTKErrNotARange, typed.c_str(), nullptr, nullptr, 0, 1);
        return 1;
    }
    TKDlgSetTarget(&iface, named);
    // The reference that resolve returned is released only after the handover, since releasing it
    // first could destroy the range before it becomes the target.
    named->Release(0);
    return 1;
}

DLGcRangeSelectorPopup::DLGcRangeSelectorPopup(TKcWindow* owner, TKcObject* context, const int32_t rect[4],
                                               uint32_t placement, TKPopupOwnerLink* host, uint32_t module,
                                               uint32_t dialogId, uint16_t mode)
    : UIMScPopup(owner, context, rect, placement, host, kTKModeBase)
{
    // The selector is the anchor or a window above it; a chain that loops ends the search.
    int depth = 0;
    // The walk prefers the parent and takes the owner when there is no parent. It looks at 64
    // windows at most and stops at the first selector.
    for (TKcWindow* w = owner; w && !dialog && depth < 64; w = w->parent ? w->parent : w->owner, ++depth)
        dialog = dynamic_cast<DLGcRangeSelectorDlg*>(w);
    if (dialog) {
        // A selector is linked to one popup at a time. The older popup is unlinked first, so that
        // its destructor does not later clear the link to this newer one.
        if (dialog->popup) dialog->popup->dialog = nullptr;
        dialog->popup = this;
    }
    iface.dialogId = dialogId;
    templateModule = module;
    Register();
    TKConstructed(this, mode);
}

DLGcRangeSelectorPopup::~DLGcRangeSelectorPopup()
{
    if (dialog) dialog->popup = nullptr;
}

uint32_t DLGcRangeSelectorPopup::CommandItem(TKDlgItemRequest* item)
{
    return dialog ? dialog->CommandItem(item) : UIMScPopup::CommandItem(item);
}
