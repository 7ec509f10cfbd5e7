// DragAndFill: a range's series carried over the target a drag of its fill handle gave, or
// the part of the range a smaller target leaves out cleared.
#include "sheet/range/shrangefill.h"

#include "cellengine/cedoc.h"
#include "core/formula/fmfill.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shclearparts.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"

namespace {

// Compares a source block with a target block and either clears what the target leaves out or
// carries the source's series into what the target adds. Its own checks refuse a drag before a
// cell is changed, and filling is tried only when nothing was cleared. Clearing borrows the target
// object by moving it to another extent, which ExtentScope puts back. Filling goes to the cell
// engine line by line, and both ways end by fitting the target's rows.
constexpr uint32_t kAcrossColumns = 1, kDownRows = 2;

// Throws after reporting, so SHRangeDragAndFill can use it as a guard: nothing after a failed
// check runs.
[[noreturn]] void Report(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

// The target range object over another extent for one clear, given back its own afterwards.
class ExtentScope {
public:
    ExtentScope(TDcRange* range, const uint16_t own[6]) : range_(range)
    {
        for (int i = 0; i < 6; ++i) own_[i] = own[i];
    }
    // Runs when the clear throws as well, so the target does not stay on the cleared part.
    ~ExtentScope() { range_->SetExtent(own_); }
    ExtentScope(const ExtentScope&) = delete;
    ExtentScope& operator=(const ExtentScope&) = delete;

private:
    TDcRange* range_;
    uint16_t own_[6];
};

// Clears contents, styles and number formats of the block through the target's own Clear.
void ClearPart(TDcRange* target, const uint16_t block[6])
{
    TKValue options;
    TKValueInitRecord(&options);
    TKValueSet(&options, kSHClearData | kSHClearStyles | kSHClearFormats, kTKValLong);
    options.flags = 0;
    target->SetExtent(block);
    SHRangeClearByParts(target, &options, 0);
}

}  // namespace

void SHRangeDragAndFill(TDcRange* source, TDcRange* target)
{
    if (!target) Report(kSHErrDragFill);
    uint16_t s[6], t[6];
    SHcMVDS* ws = SHRangeOwnerSheet(target);
    if (!ws || SHGetRangeExtent(source, s) != 0 || SHGetRangeExtent(target, t) != 0)
        Report(kSHErrUnresolvable);
    if (SHRangeTestBit80(ws->cadb, t[2], t[0], t[1], t[5], t[3], t[4])) Report(kSHErrCellProtected);
    if (source->Record() != target->Record() || s[2] != s[5] || t[2] != t[5]) Report(kSHErrDragFill);
    const uint32_t sw = s[3] - s[0] + 1u, sh = s[4] - s[1] + 1u, tw = t[3] - t[0] + 1u, th = t[4] - t[1] + 1u;
    bool same = true;
    for (int i = 0; i < 6; ++i) same = same && s[i] == t[i];
    if (same) return;
    // Growing one way while shrinking the other would ask for a fill and a clear at once: a source
    // 3 wide and 4 high is refused a target 5 wide and 2 high.
    if ((tw > sw && th < sh) || (th > sh && tw < sw)) Report(kSHErrDragFill);

    bool cleared = false;
    {
        ExtentScope back(target, t);
        if (s[4] > t[4]) {
            // The two cleared parts do not overlap. With a source of columns 0-2, rows 0-3 and a
            // target of columns 0-1, rows 0-1, this part is columns 0-2 of rows 2-3 and the next
            // is column 2 of rows 0-1.
            const uint16_t below[6] = {s[0], uint16_t(t[4] + 1), s[2], s[3], s[4], s[2]};
            ClearPart(target, below);
            cleared = true;
        }
        if (s[3] > t[3]) {
            const uint16_t right[6] = {uint16_t(t[3] + 1), t[1], t[2], s[3], t[4], t[2]};
            ClearPart(target, right);
            cleared = true;
        }
    }
    if (!cleared) {
        const CEDocument* doc = target->Record();
        CMRefRecord from{}, to{};
        uint32_t rc = 0;
        // A single cell may grow both ways at once, so this case has to come before the refusal of
        // such targets.
        if (sw == 1 && sh == 1) {
            rc = CMFillRange(CERangeFromExtent(doc, t, &to), 1);
        } else if (tw > sw && th > sh) {
            Report(kSHErrDragFill);
        } else if (t[3] > s[3]) {
            // Each row continues its own series. The counter has 32 bits so that the loop also
            // ends when the last row is 65535.
            for (uint32_t r = s[1]; !rc && r <= s[4]; ++r) {
                const auto row = uint16_t(r);
                const uint16_t part[6] = {s[0], row, s[2], s[3], row, s[2]};
                const uint16_t into[6] = {t[0], row, t[2], t[3], row, t[2]};
                rc = CMFillFromSource(CERangeFromExtent(doc, part, &from), CERangeFromExtent(doc, into, &to),
                                      kAcrossColumns);
            }
        } else if (t[4] > s[4]) {
            for (uint32_t c = s[0]; !rc && c <= s[3]; ++c) {
                const auto column = uint16_t(c);
                const uint16_t part[6] = {column, s[1], s[2], column, s[4], s[2]};
                const uint16_t into[6] = {column, t[1], t[2], column, t[4], t[2]};
                rc = CMFillFromSource(CERangeFromExtent(doc, part, &from), CERangeFromExtent(doc, into, &to),
                                      kDownRows);
            }
        }
        // Rows filled before the failure stay filled; the failure is told.
        if (rc) {
            SHFitRowHeights(target, nullptr, 0);
            Report(rc);
        }
    }
    SHFitRowHeights(target, nullptr, 0);
}
