// The worksheet range's move and copy commands: checks, QuickMove or QuickCopy, then the
// display data of the block.
#include "sheet/range/shrangemovecopy.h"

#include "cellengine/cedoc.h"
#include "cellengine/cerange.h"
#include "cellengine/cerangecmd.h"
#include "cellengine/cereport.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shcomponent.h"
#include "sheet/model/shmoveblock.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shquickmove.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"

namespace {

constexpr uint32_t kClearMoved = 0x07;  // the source's formats, styles and borders after a move
constexpr uint32_t kDisplayLayers = 0x02 | 0x04 | 0x08;  // styles, formats, borders

void Report(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, 0); }

void Extent(TDcRange* range, uint16_t e[6])
{
    if (SHGetRangeExtent(range, e) != 0) Report(kSHErrUnresolvable);
}

void RefuseProtected(SHcMVDS* ws, const uint16_t e[6])
{
    if (SHRangeTestBit80(ws->cadb, e[2], e[0], e[1], e[5], e[3], e[4])) Report(kCEErrProtected);
}

SHCadbBlock Block(const uint16_t e[6]) { return SHBlock(e[2], e[0], e[1], e[5], e[3], e[4]); }

// The checks and the display data around the engine's work; copy or move.
void Transfer(TDcRange* range, TDcRange* target, bool copy)
{
    uint16_t s[6], t[6];
    Extent(range, s);
    Extent(target, t);
    SHcMVDS* from = SHRangeOwnerSheet(range);
    SHcMVDS* to = SHRangeOwnerSheet(target);
    if (!from || !to) Report(kSHErrUnresolvable);
    // The block written: the range's size from the target's first corner (for a copy only along
    // the axes in which the range spans more than one line).
    const int32_t sheets = CEDocSheetCount(target->Record());
    const uint32_t limits[3] = {kSHLastColumn, kSHLastRow, uint32_t(sheets > 0 ? sheets - 1 : 0)};
    uint16_t written[6] = {t[0], t[1], t[2], t[3], t[4], t[5]};
    for (int axis = 0; axis < 3; ++axis)
        if (!copy || s[axis + 3] > s[axis]) {
            const uint32_t last = uint32_t(t[axis]) + s[axis + 3] - s[axis];
            if (last > limits[axis]) Report(kSHErrBlockDoesNotFit);
            written[axis + 3] = uint16_t(last);
        }
    RefuseProtected(to, written);
    if (copy) {
        SHRangeQuickCopy(range, target);
    } else {
        RefuseProtected(from, s);
        if (uint32_t stopped = SHRangeQuickMove(range, target)) TKThrow(stopped);
    }
    if (uint32_t rc = SHOffsetRange(from->cadb, copy ? 0 : kClearMoved, Block(s), to->cadb, Block(t),
                                    kDisplayLayers, true, false, true))
        TKThrow(rc);
}

}  // namespace

void SHRangeMoveTo(TDcRange* range, TDcRange* target) { Transfer(range, target, false); }

void SHRangeCopyTo(TDcRange* range, TDcRange* target) { Transfer(range, target, true); }

void SHcRangeMoveCopyPart::Invoke(TKMemberCall& call)
{
    const bool moveOrCopy =
        call.reason == kTKCallCommand && (call.id == kRGCmdMoveTo || call.id == kRGCmdCopyTo);
    if (!moveOrCopy) return engine_->Invoke(call);
    TDcRange* target = SHRangeOf(RGRangeOfArgument(call.count ? &call.args[0] : nullptr));
    if (!target) TKThrow(kTKErrBadArgument);
    Transfer(range_, target, call.id == kRGCmdCopyTo);
}
