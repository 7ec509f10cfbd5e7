// The positive-number dialog (12672): a plain dialog whose one rule is that the number of its
// item event is a whole number of 1 or more.
#pragma once

#include "dialogs/dlgitems.h"
#include "framework/kernel/tkptrcell.h"

#include <cstdint>

inline constexpr uint32_t kDLGPositiveNumberDialog = 12672;
inline constexpr uint32_t kDLGPositiveNumberField = 101;
// A message of the workbook tool (its text in the tool's language module): the refused value.
inline constexpr uint32_t kDLGErrNotPositive = 0x8005C105;

class DLGcPositiveNumberDlg final : public UIMScDialog {
public:
    // property: 0, or a numeric property of the selection (the command target of its id, such
    // as a range's ColumnWidth or RowHeight) that the dialog asks for.
    DLGcPositiveNumberDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                          uint32_t property, uint16_t mode);
    ~DLGcPositiveNumberDlg() override;  // the target let go
    // The field proposes the property's value, read when the dialog is made (nothing without a
    // property or a target that answers it).
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // OK: the field's number as the event's argument 0; a refusal keeps the dialog open. With a
    // property the accepted number is then set on its target by id; a value the target refuses
    // (its message shown) keeps the dialog open too.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // Argument 0 below 1: status 5 on argument 0, kDLGErrNotPositive shown with the value and
    // raised.
    static void OnItemEvent(DLGItemEvent* event);

    double number = 0;
    uint32_t property = 0;
    // The object whose property is asked for: the command target of its id while the dialog is
    // made (once it shows, the focus is the dialog's), held until it goes; or empty.
    TKPtrCell target;
    bool proposed = false;  // the property's value was read into number
};
