// The two-range dialog 12180: two ranges entered, the first proposed from the current range;
// OK checks both (the second must resolve), tells whether either spans more than one sheet
// and asks for confirmation in dialog 12181, which shows the two range texts.
#pragma once

#include "dialogs/dlgitems.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    kDLGTwoRangesFirst = 102,  // proposed from the current range
    kDLGTwoRangesSpans = 103,  // either range spans sheets
    kDLGTwoRangesSecond = 104,
    kDLGTwoRangesConfirmed = 105,
};
inline constexpr uint32_t kDLGTwoRangesConfirmDialog = 12181;
// The actions of its item event: the check of both ranges, the confirmation.
enum : uint32_t { kDLGTwoRangesCheck = 101, kDLGTwoRangesConfirm = 1 };
// Where 12181 shows the two range texts.
inline constexpr uint32_t kDLGConfirmFirstText = 101;
inline constexpr uint32_t kDLGConfirmSecondText = 102;

class DLGcTwoRangeConfirmDlg final : public UIMScDialog {
public:
    DLGcTwoRangeConfirmDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                           uint16_t mode);
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // OK: both ranges checked, then the confirmation; a refused range keeps the dialog open.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // Argument 0 the action (101 check, 1 confirm), 1 and 2 the two range texts.
    void OnItemEvent(DLGItemEvent* event);

    TKcObject* context;
    std::string first, second;
    uint32_t spansSheets = 0;
    uint32_t confirmed = 0;
};
