// The ZintMaster start dialog (dialog 6147): the ZintMaster list dialog with the list of
// item 0x01740419 of its own; choosing an entry in the list changes the selection and clears
// the short text. When it hides, the view-state record of its frame is set up first.
#pragma once

#include "framework/ids/ids.h"
#include "framework/windows/tkwzintmaster.h"

#include <cstdint>

class TKCollection;

inline constexpr uint32_t kDLGZintStartDialog = 6147;

class DLGcZintMasterStart : public ZintMasterListDialog {
public:
    // Registered with the component over the template of the module and dialog id.
    DLGcZintMasterStart(TKcWindow* parent, TKcObject* owner, uint32_t module, uint32_t dialogId,
                        uint16_t mode);
    ~DLGcZintMasterStart() override;  // its list goes with it
    void Show(uint32_t on) override;
    uint32_t NotifyItem(TKDlgItemRequest* item) override;  // 0x01740419, then the base's items
    uint32_t CommandItem(TKDlgItemRequest* item) override;  // the list's choice, then the base's

    TKCollection* ownList = nullptr;  // the list of item 0x01740419; null until someone gives one
};
