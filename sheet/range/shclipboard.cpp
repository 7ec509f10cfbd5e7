// Copy, cut and paste of a worksheet range: the block the clipboard service is given, the
// protection of a cut, the locked document's paste mode, and the range re-made over its extent
// when its reference is an external link or a name.
#include "sheet/range/shclipboard.h"

#include "core/cellmgr/cmref.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shsheetservices.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shclearparts.h"
#include "sheet/range/shclipboardservice.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>
#include <memory>

namespace {

constexpr uint16_t kExternalFile = 0x8000;
constexpr uint32_t kCutLocked = kSHClearData;
constexpr uint32_t kCutAll =
    kSHClearData | kSHClearStyles | kSHClearFormats | kSHClearBorders | kSHClearComments;

[[noreturn]] void Report(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

struct RangeDelete {
    void operator()(SHcRange* range) const { delete range; }
};
using HeldRange = std::unique_ptr<SHcRange, RangeDelete>;

bool ExternalLink(TDcRange* range)
{
    const CMRefRecord* r = range->holder.Reference();
    return r && (uint16_t(CMRefFileId(r)) & kExternalFile);
}

bool PlainReference(TDcRange* range)
{
    const CMRefRecord* r = range->holder.Reference();
    return r && CMRefKind(r) == kCMRefPlainRange;
}

uint16_t Extent(TDcRange* range, uint16_t e[6])
{
    if (SHGetRangeExtent(range, e) != 0) Report(kSHErrUnresolvable);
    return e[0];
}

// A range over the extent on the range's own file, for the length of a call.
HeldRange Over(TDcRange* range, const uint16_t e[6]) { return HeldRange(SHRangeOver(range->Record(), e, 0)); }

// A block that reaches the sheet's last column and row, cut back to the largest used corner of
// its sheets when that corner lies within it and is not its own; else null.
HeldRange Trimmed(TDcRange* range)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    uint16_t e[6];
    Extent(range, e);
    if (!ws || e[3] != ws->ownRange.lastColumn || e[4] != ws->ownRange.lastRow) return nullptr;
    bool any = false;
    uint16_t corner[2] = {0, 0};
    for (uint16_t s = e[2]; s <= e[5]; ++s) {
        uint16_t used[2] = {};
        if (!SHSheetLastUsed(range, s, used)) continue;
        corner[0] = std::max(corner[0], used[0]);
        corner[1] = std::max(corner[1], used[1]);
        any = true;
    }
    if (!any || (corner[0] == e[3] && corner[1] == e[4]) || corner[0] < e[0] || corner[1] < e[1])
        return nullptr;
    const uint16_t block[6] = {e[0], e[1], e[2], corner[0], corner[1], e[5]};
    return Over(range, block);
}

// The range a copy or a cut works on: re-made over its extent for an external link, then
// trimmed; null for the range itself.
HeldRange CopyTarget(TDcRange* range)
{
    HeldRange plain;
    if (ExternalLink(range)) {
        uint16_t e[6];
        Extent(range, e);
        plain = Over(range, e);
        range = plain.get();
    }
    HeldRange trimmed = Trimmed(range);
    return trimmed ? std::move(trimmed) : std::move(plain);
}

bool Given(const TKValue& v) { return !(v.flags & (kTKValMissing | kTKValEmpty)); }

void PasteOn(TDcRange* range, TKValue* request, TKValue* arguments, uint32_t count)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws) Report(kSHErrUnresolvable);
    if (SHDocumentReadOnly(ws) && count >= 3) {
        TKValue& mode = arguments[2];
        if (Given(mode) && mode.payload != kSHPasteModePlain) Report(kSHErrReadOnly);
        TKValueClear(&mode);
        TKValueSet(&mode, kSHPasteModePlain, kTKValLong);
    }
    SHClipboardPaste(range, request, arguments, count);
    callActiveViewHelper(ws, 0);
}

}  // namespace

void SHRangeCopyToClipboard(TDcRange* range, TKValue* request, const TKValue* argument)
{
    HeldRange other = CopyTarget(range);
    SHClipboardCopy(other ? other.get() : range, request, argument, 0, 0);
}

void SHRangeCut(TDcRange* source, TKValue* request, const TKValue* argument)
{
    HeldRange other = CopyTarget(source);
    TDcRange* range = other ? other.get() : source;
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    uint16_t e[6];
    Extent(range, e);
    if (!ws) Report(kSHErrUnresolvable);
    if (SHRangeTestBit80(ws->cadb, e[2], e[0], e[1], e[5], e[3], e[4])) Report(kSHErrCellProtected);
    SHClipboardCopy(range, request, argument, 1, 0);
    TKValue options{};
    TKValueInitRecord(&options);
    TKValueSet(&options, SHDocumentReadOnly(ws) ? kCutLocked : kCutAll, kTKValLong);
    SHRangeClearByParts(range, &options, 1);
}

void SHRangePaste(TDcRange* range, TKValue* request, TKValue* arguments, uint32_t count)
{
    if (PlainReference(range)) return PasteOn(range, request, arguments, count);
    // A name or another kind of reference: a fresh range over the same cells pastes.
    uint16_t e[6];
    Extent(range, e);
    HeldRange plain = Over(range, e);
    PasteOn(plain.get(), request, arguments, count);
}
