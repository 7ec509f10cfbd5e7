// The dialogs that lead to another: 6018 opens 6019 and 12162 opens 12163 over the text of their
// field, the second one a plain dialog over that text, owned by the first while it runs.
#pragma once

#include "dialogs/dlgitems.h"

#include <cstdint>

inline constexpr uint32_t kDLGFollowUpField = 101;  // the text handed on
inline constexpr uint32_t kDLGFollowUpText = 101;  // where the dialog led to shows it

class DLGcOpenFollowUpDlg final : public UIMScDialog {
public:
    DLGcOpenFollowUpDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                        uint16_t mode);
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // OK: the field's text as the event's argument 0.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // With a text in argument 0, the dialog this one leads to runs over it.
    void OnItemEvent(DLGItemEvent* event);

    TKcObject* context;
    uint32_t followUp;  // 6019 for 6018, 12163 for 12162
    std::string text;
};

// The dialog that follows the id, or 0.
uint32_t DLGFollowUpOf(uint32_t dialogId);
