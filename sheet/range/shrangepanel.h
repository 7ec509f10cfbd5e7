// The range in the property panel: the pages it offers (number format and protection, font,
// alignment and sizes, lines and colours: dialog resources whose items are bound to the
// range's properties by id), and its panel host part, which gives the lists of choices of the
// properties whose values are numbers from a fixed set and stores the entry chosen.
#pragma once

#include "framework/windows/tkwinfo.h"

#include <cstdint>

class TDcRange;

// The pages' dialog resources in the main language module, in the order the panel shows them.
inline constexpr uint32_t kSHPanelPages[] = {11101, 11102, 11103, 11104};

// Adds the range's pages to the panel.
void SHRangeFillPanel(TDcRange* range, TKcDialogIface* panel);

class SHcRangePanelHost final : public TKcPanelHost {
public:
    explicit SHcRangePanelHost(TDcRange* range) : range_(range) {}
    // The enabling question (5) of a list item bound to a property with choices: its entries or
    // the chosen value; a command (6) of one stores the entry's value. 0 for any other item.
    uint32_t PanelRequest(uint32_t kind, void* record) override;

private:
    TDcRange* range_;
};
