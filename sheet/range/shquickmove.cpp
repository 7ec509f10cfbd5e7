// QuickMove and QuickCopy of a range with its designer frames and anchored drawings.
#include "sheet/range/shquickmove.h"

#include "cellengine/cerangecmd.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangedrawing.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"

#include <memory>

namespace {

// Lets the temporary ranges from SHRangeOver be deleted on every way out, exceptions included.
struct RangeDelete {
    void operator()(SHcRange* range) const { delete range; }
};
using HeldRange = std::unique_ptr<SHcRange, RangeDelete>;

void Extent(TDcRange* range, uint16_t e[6])
{
    if (SHGetRangeExtent(range, e) != 0) TKReportError(kSHErrUnresolvable, nullptr, nullptr, nullptr, 0, 0);
}

}  // namespace

uint32_t SHRangeQuickMove(TDcRange* range, TDcRange* target)
{
    uint16_t s[6], t[6];
    // Both extents are taken before the move, because the later steps need the places as they
    // were.
    Extent(range, s);
    Extent(target, t);
    if (uint32_t answer = RGRangeMoveTo(range, target, false)) return answer;
    // Axis 0 is columns, 1 rows, 2 sheets. Source columns 2 to 5 moved to column 10 end at 10 + 5
    // - 2 = 13.
    for (int axis = 0; axis < 3; ++axis) t[axis + 3] = uint16_t(t[axis] + s[axis + 3] - s[axis]);
    HeldRange moved(SHRangeOver(range->Record(), t, 0));
    // Rows are fitted before the drawings are carried, so that these land on the final row
    // heights.
    SHFitRowHeights(moved.get(), nullptr, 0);
    SHRangeCarryDrawings(range, s, moved.get(), t, true);
    HeldRange left(SHRangeOver(range->Record(), s, 0));
    SHFitRowHeights(left.get(), nullptr, 0);
    VRDNotifyPropertyChanged(0);
    return 0;
}

void SHRangeQuickCopy(TDcRange* range, TDcRange* target)
{
    uint16_t s[6], t[6];
    Extent(range, s);
    Extent(target, t);
    RGRangeCopyTo(range, target, false);
    // A source one column wide copied to columns 3 to 8 keeps 3 to 8, so a single cell can fill
    // the target; a source of columns 2 to 5 makes it 3 to 6.
    for (int axis = 0; axis < 3; ++axis)
        if (s[axis + 3] > s[axis]) t[axis + 3] = uint16_t(t[axis] + s[axis + 3] - s[axis]);
    HeldRange copied(SHRangeOver(range->Record(), t, 0));
    SHFitRowHeights(copied.get(), nullptr, 0);
    SHRangeCarryDrawings(range, s, copied.get(), t, false);
    VRDNotifyPropertyChanged(0);
}
