// The clear-options dialog (5505): its five items turned into the parts mask of the Clear
// command on what the application finds to clear.
#pragma once

#include "dialogs/dlgitems.h"

#include <array>
#include <cstdint>

// The items of the template, in the order of the dialog's item values 1 to 5.
inline constexpr uint32_t kDLGClearFirstItem = 101;
inline constexpr uint32_t kDLGClearItems = 5;

// The Clear mask of item values 1 to 5: 1 gives styles and formats, 3 the contents, 4 the
// borders; 2 gives the comments and 5 the scripts only when they are exactly 1.
uint32_t DLGClearOptionsMask(const std::array<int32_t, kDLGClearItems>& items);

class DLGcClearOptionsDlg : public UIMScDialog {
public:
    DLGcClearOptionsDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                        uint16_t mode);
    // OK: Clear with the items' mask; a refusal of Clear keeps the dialog for another choice.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // Clear with the mask of the item values (the event's arguments are not read) on the
    // selection, else where the application sends it.
    void OnItemEvent(DLGItemEvent* event);

    // The selection when the dialog was opened, which clears as a whole (the application's own
    // choice of target is the cell under the pointer); null without one.
    DLGRangeRef selection;
};
