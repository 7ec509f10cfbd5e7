// The %TextStyle (0x01000A00) and %FillStyle (0x01000800) parts of a worksheet range: reads
// and sets of the text-style and fill properties over the range's cells, through the display
// database's block requests of the owner worksheet. The text part serves the text-style
// properties by name (shtextprops.h), each on the style element or face bit that holds it.
#pragma once

#include "framework/kernel/tkdispatch.h"
#include "sheet/model/shtextprops.h"

class TDcRange;

class SHcRangeStylePart final : public TKcMemberIface {
public:
    SHcRangeStylePart(TDcRange* range, bool fill) : range_(range), fill_(fill) {}
    // Gets are reads (kind 16), sets kind 32; commands are not answered, nor text-style
    // properties that no element holds (the value is left as it is).
    void Invoke(TKMemberCall& call) override;

private:
    TDcRange* range_;
    bool fill_;
};
