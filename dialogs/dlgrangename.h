// The range-name dialog (6656): the name typed is handed to the document's range names, which
// keep the reference it finds while the dialog is open; the dialog shows the address of the
// selection and, at OK, names the range of its range field (the selection when it is empty).
#pragma once

#include "dialogs/dlgitems.h"

#include <cstdint>
#include <string>

// Items of the template.
enum : uint32_t {
    kDLGRangeNameZero = 101,  // answers 0
    kDLGRangeNameText = 102,  // the name
    kDLGRangeNameRange = 103,  // the range to name
    kDLGRangeNameSelection = 104,  // the selection's address
};

class DLGcRangeNameDlg : public UIMScDialog {
public:
    DLGcRangeNameDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId, uint16_t mode);
    // The reference the name text found is let go; a failure on the way is of no matter.
    ~DLGcRangeNameDlg() override;
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // OK: the range checked and named; a refusal keeps the dialog open.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // Control 103's event: argument 1 the range text, argument 2 the name. The range must be a
    // valid reference; a refusal marks argument 1. Names the range when the name is given.
    void OnItemEvent(DLGItemEvent* event);

    TKcObject* context;
    std::string name, rangeText;
};
