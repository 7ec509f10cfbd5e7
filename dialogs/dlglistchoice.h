// The list choice (5954): a choice from the list the caller hands over in its argument block,
// which is the dialog's item table: record 1 the list (a collection), record 2 a text to show
// or left out. Item 1 lists the entries, item 2 shows the text or the entry chosen, item 4
// says whether a text was given; the number of item 3 is the value chosen.
#pragma once

#include "dialogs/dlgitems.h"

#include <cstdint>

class TKArgList;

enum : uint32_t {
    kDLGListChoiceDialog = 5954,
    kDLGListChoiceList = 1,
    kDLGListChoiceText = 2,
    kDLGListChoiceValue = 3,
    kDLGListChoiceTextGiven = 4,
};

class DLGcListChoiceDlg final : public UIMScDialog {
public:
    // block: the caller's records, kept (not owned) while the dialog lives.
    DLGcListChoiceDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                      TKArgList* block, uint16_t mode);
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    // Item 3 stores its number as the value chosen, then goes to the base (into record 3 when
    // the caller gave one). The list's own choice comes as item 1 (the component exchanges one
    // id per control): it chooses the same way and lands in record 3, never over the list.
    uint32_t CommandItem(TKDlgItemRequest* item) override;

    int32_t selected = -1;  // no entry chosen yet
    uint32_t textGiven = 0;
};
