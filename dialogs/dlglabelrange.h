// The label-range dialog 12179: a first range, whose first cell's label the dialog shows, and
// a second range; OK checks both (the second must resolve) and refuses while the first range
// stands refused.
#pragma once

#include "dialogs/dlgitems.h"

#include <cstdint>
#include <string>

inline constexpr uint32_t kDLGLabelRangeDialog = 12179;
enum : uint32_t {
    kDLGLabelPreview = 100,  // the label in the first cell of the first range
    kDLGLabelShown = 101,
};
// The actions of its item event besides the two range boxes: OK.
inline constexpr uint32_t kDLGLabelConfirm = 1;

class DLGcLabelRangeDlg final : public UIMScDialog {
public:
    DLGcLabelRangeDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                      uint16_t mode);
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // OK: a first range changed since its last check is checked, then the second, then the
    // confirmation; any refusal keeps the dialog open.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // Argument 0 a range box's id (argument 1 its text) or kDLGLabelConfirm.
    void OnItemEvent(DLGItemEvent* event);

    TKcObject* context;
    uint32_t rangeError = 0;  // of the last check of the first range
    uint8_t firstKind = 0x40;  // the first cell's value kind: 16 a label, 0x40 unread
    std::string firstLabel;
    std::string first, second;  // the texts entered
    std::string checked;  // the first range's text at its last check

private:
    void ReadFirstCell(const DLGRangeRef& range);
};
