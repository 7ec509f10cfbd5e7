// The paste-options dialog (5504): its check boxes turned into the option mask of the Paste
// command on the selection.
#pragma once

#include "dialogs/dlgitems.h"

#include <cstdint>

// The check boxes of the template, in argument order: 101 gives argument 0.
inline constexpr uint32_t kDLGOptionFirstBox = 101;
inline constexpr uint32_t kDLGPasteBoxes = 8;

// The Paste mask of an event's arguments 0 to 7 (argument 3 is not read).
uint32_t DLGPasteOptionsMask(const DLGItemEvent& event);

class DLGcPasteOptionsDlg : public UIMScDialog {
public:
    DLGcPasteOptionsDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                        uint16_t mode);
    // OK: the boxes as the event's arguments.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // Paste on the event's target with the mask as its third record.
    void OnItemEvent(DLGItemEvent* event);
};
