// The %TextStyle (0x01000A00) and %FillStyle (0x01000800) parts of a worksheet range: reads
// and sets of the text-style and fill properties over the range's cells, through the display
// database's block requests of the owner worksheet.
#pragma once

#include "framework/kernel/tkdispatch.h"

class TDcRange;

class SHcRangeStylePart final : public TKcMemberIface {
public:
    SHcRangeStylePart(TDcRange* range, bool fill) : range_(range), fill_(fill) {}
    // Gets are reads (kind 16), sets kind 32; commands are not answered.
    void Invoke(TKMemberCall& call) override;

private:
    TDcRange* range_;
    bool fill_;
};
