// The worksheet range's move and copy commands by id (QuickMove 0x01300900 and QuickCopy
// 0x01301700 of the cell engine's range traits): the cells through the cell engine with the
// formulas that refer to moved cells following them, the designer frames and anchored drawings
// as QuickMove and QuickCopy carry them, and the block's formats, named styles and borders.
#pragma once

#include "framework/kernel/tkdispatch.h"

class TDcRange;

// The part of one of the engine's range traits: its move or copy command runs here, its other
// calls go to the engine range's own part of that trait.
class SHcRangeMoveCopyPart final : public TKcMemberIface {
public:
    SHcRangeMoveCopyPart(TDcRange* range, TKcMemberIface* engine) : range_(range), engine_(engine) {}
    // The target is the one argument, a range of the same document (kTKErrBadArgument for none).
    void Invoke(TKMemberCall& call) override;

private:
    TDcRange* range_;
    TKcMemberIface* engine_;
};

// The cells to the target's first corner, the block keeping its size; refused with 0x800CC125
// before anything changes when the block it leaves or the one it lands on holds a protected cell
// of a protected sheet. A listener that stops the engine's move raises its answer.
void SHRangeMoveTo(TDcRange* range, TDcRange* target);
// The cells copied into the target (a block of one row, column or sheet repeated along the
// target's), with the same refusal for the block written.
void SHRangeCopyTo(TDcRange* range, TDcRange* target);
