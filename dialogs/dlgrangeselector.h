// The range selector (11011, and the collapsed one 11013 of a range field): a small modeless
// dialog whose box names the range selected in the worksheet while the user points at it with
// the mouse or the arrow keys. The collapsed one holds the worksheet view in range-pointing
// mode while it is open. An address typed into the box and confirmed is the dialog's target.
#pragma once

#include "dialogs/dlgitems.h"
#include "framework/windows/tkwpanel.h"
#include "sheet/views/shviewpointing.h"

#include <cstdint>
#include <string>

inline constexpr uint32_t kDLGRangeSelectorBox = 101;
inline constexpr uint32_t kDLGRangeSelectorPopup = 6658;

class DLGcRangeSelectorPopup;

class DLGcRangeSelectorDlg final : public UIMScDialog {
public:
    DLGcRangeSelectorDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                         uint16_t mode);
    ~DLGcRangeSelectorDlg() override;
    // The box: the address of the active view's selection.
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    // The box confirmed: a typed address that names a range becomes the target; one that names
    // none is reported (shown only).
    uint32_t CommandItem(TKDlgItemRequest* item) override;

    // The view held in range-pointing mode (11013), or null.
    SHWorksheetViewBase* PointingView() const { return point ? follower.View() : nullptr; }

    DLGcRangeSelectorPopup* popup = nullptr;  // the popup opened from it, while both live

private:
    struct Follower final : SHcSelectionFollower {
        explicit Follower(DLGcRangeSelectorDlg* dialog) : dialog(dialog) {}
        void SelectionChanged() override;
        DLGcRangeSelectorDlg* dialog;
    } follower{this};
    bool point;
    std::string shownText;  // what the box showed last
};

// DLGcRangeSelectorPopup (6658): a popup opened from a range selector (its anchor or a window
// above it), which takes what the popup is told; opened from elsewhere it is a plain popup.
class DLGcRangeSelectorPopup final : public UIMScPopup {
public:
    DLGcRangeSelectorPopup(TKcWindow* owner, TKcObject* context, const int32_t rect[4], uint32_t placement,
                           TKPopupOwnerLink* host, uint32_t module, uint32_t dialogId, uint16_t mode);
    ~DLGcRangeSelectorPopup() override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;

    DLGcRangeSelectorDlg* dialog = nullptr;
};

// The first place of a range selector: the top-left corner of the window it points in,
// kept on the screen.
void DLGRangeSelectorOrigin(int32_t windowLeft, int32_t windowTop, int32_t* left, int32_t* top);
