// The positive-number dialog (12672): a plain dialog whose one rule is that the number of its
// item event is a whole number of 1 or more.
#pragma once

#include "dialogs/dlgitems.h"

#include <cstdint>

inline constexpr uint32_t kDLGPositiveNumberDialog = 12672;
inline constexpr uint32_t kDLGPositiveNumberField = 101;
// A message of the workbook tool (its text in the tool's language module): the refused value.
inline constexpr uint32_t kDLGErrNotPositive = 0x8005C105;

class DLGcPositiveNumberDlg final : public UIMScDialog {
public:
    DLGcPositiveNumberDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                          uint16_t mode);
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // OK: the field's number as the event's argument 0; a refusal keeps the dialog open.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // Argument 0 below 1: status 5 on argument 0, kDLGErrNotPositive shown with the value and
    // raised.
    static void OnItemEvent(DLGItemEvent* event);

    double number = 0;
};
