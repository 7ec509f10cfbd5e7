// The fast-format toggle: the mode's source range held while it is on, and the worksheet's
// menu item that shows the mode and runs the toggle back.
#include "sheet/range/shfastformat.h"

#include "framework/kernel/tkptrcell.h"
#include "framework/windows/tkwmenu.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

namespace {

// The application's mode: on while the watched cell holds its source. The cell empties itself
// when the source is deleted (its document closed), which ends the mode.
TKPtrCell gSource;

constexpr uint32_t kCommandKind = 1;

}  // namespace

TDcRange* SHFastFormatSource() { return SHRangeOf(static_cast<TKcObject*>(gSource.object)); }

void SHRangeToggleFastFormat(TDcRange* range)
{
    const bool on = gSource.object == nullptr;
    // Asked first: letting go of the source may delete the range itself.
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    TKPtrAssign(&gSource, on ? range : nullptr);
    const uint32_t next = on ? kSHMethodDoFastFormatOff : kSHMethodDoFastFormatOn;
    if (!ws) return;
    TKcObject* owner = ws;
    TKCmdItemSetFlag(owner, kSHItemFastFormat, on);
    TKCmdItemUpdate(owner, kSHItemFastFormat, kTKCmdKind, nullptr, nullptr, 0, 0, kCommandKind, next, 0,
                    nullptr, 0);
}
