// What-if tables and the frequency distribution: input values substituted into input cells,
// the worksheet recalculated and the results collected as constants, the inputs given their
// contents back; values counted into ascending bins by a binary search that ranks NA below every
// number and ERR above.
#include "core/dbase/doanalysis.h"
#include "core/dbase/doanalysis_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"
#include "core/system/cmerror.h"

#include <vector>

namespace {

constexpr uint32_t kOutsideSheet = 0x800cc125;

bool Resolve(const CMRefRecord* reference, CMRefRecord* out)
{
    if (!reference || CMRefIsNotRange(reference) || CMRefResolve(reference, out, 2)) return false;
    CMRangeNormalize(out);
    return true;
}

void Recalculate() { CMRecalc(1, 0, 0); }

// The value of one cell stored as a constant into another.
uint32_t CopyValue(CMCellAddr source, CMCellAddr target)
{
    CMPushCellValue(source);
    return CMStoreTopInCell(target);
}

// A formula's value (0 for an empty cell) stored into a table cell.
uint32_t EvalInto(CMCellAddr target, CMCellAddr source)
{
    if (CMCellTypeByte(source))
        CMPushCellValue(source);
    else
        FMNStackPushZero();
    return CMStoreTopInCell(target);
}

// The input cells' contents, taken and put back.
struct Saved {
    std::vector<CMCellAddr> cells;
    std::vector<CMCellContents> contents;
    // Both lists grow only after a successful read, so cells[i] and contents[i] stay a pair. Every
    // input must be taken before the first substitution, or a substituted value would be saved as
    // the original.
    uint32_t Take(CMCellAddr a)
    {
        CMCellContents c{};
        if (uint32_t rc = CMGetCell(a, &c, 0, 0)) return rc;
        cells.push_back(a);
        contents.push_back(c);
        return 0;
    }
    void Restore()
    {
        for (size_t i = cells.size(); i-- > 0;) CMPutCell(cells[i], &contents[i], 0);
    }
};

// The closing recalculation brings the cells that depend on the inputs back in line with the
// restored contents. The results already in the table stay, being constants.
uint32_t Finish(Saved& saved, uint32_t rc)
{
    // A cell outside the sheet leaves the inputs as they are.
    if (rc != kOutsideSheet) saved.Restore();
    Recalculate();
    return rc;
}

}  // namespace

// The first column holds the input values and the top row the formulas, both from the second cell
// on. In a table A1:C3, A2 goes into the input cell and the results of B1 and C1 into B2 and C2;
// then A3 fills B3 and C3. The corner A1 is not read.
uint32_t DOWhatIf1(const CMRefRecord* table, const CMRefRecord* input)
{
    if (!table || !input) return kDOTableTooSmall;
    CMRefRecord t, in;
    if (!Resolve(table, &t) || !Resolve(input, &in)) return kDOErrTableRange;
    uint32_t c1 = CMAddrColumn(t.first), c2 = CMAddrColumn(t.last), r1 = CMAddrRow(t.first),
             r2 = CMAddrRow(t.last), sheet = CMAddrSheet(t.first);
    if (r2 == r1 || c2 == c1) return kDOTableTooSmall;
    CMRecalcIfNeeded(0);
    Saved saved;
    // Nothing has been changed yet, so a failure here needs no restoring.
    if (uint32_t rc = saved.Take(in.first)) return rc;
    uint32_t rc = 0;
    for (uint32_t r = r1 + 1; r <= r2 && !rc; ++r) {
        rc = CopyValue(CMAddrMake(c1, r, sheet), in.first);
        if (rc) break;
        // One recalculation serves a whole row, since its formulas all depend on the same input
        // value. It must come between the substitution and the reading of the formulas.
        Recalculate();
        for (uint32_t c = c1 + 1; c <= c2 && !rc; ++c)
            rc = EvalInto(CMAddrMake(c, r, sheet), CMAddrMake(c, r1, sheet));
    }
    return Finish(saved, rc);
}

// The first column feeds input1 and the top row input2; with input3, the corner of each sheet
// feeds that one. One formula cell supplies each result: in A1:C3, cell C2 gets the formula's
// value for A2 in input1 and C1 in input2.
uint32_t DOWhatIf23(const CMRefRecord* table, const CMRefRecord* input1, const CMRefRecord* input2,
                    const CMRefRecord* input3, const CMRefRecord* formula)
{
    CMRefRecord t, in1, in2, in3, f;
    if (!Resolve(table, &t) || !Resolve(input1, &in1) || !Resolve(input2, &in2) || !Resolve(formula, &f) ||
        (input3 && !Resolve(input3, &in3)))
        return kDOErrTableRange;
    // Without a third input only the first sheet of the table is filled, even if the range spans
    // more.
    uint32_t c1 = CMAddrColumn(t.first), c2 = CMAddrColumn(t.last), r1 = CMAddrRow(t.first),
             r2 = CMAddrRow(t.last), s1 = CMAddrSheet(t.first), s2 = input3 ? CMAddrSheet(t.last) : s1;
    if (r2 == r1 || c2 == c1) return kDOTableTooSmall;
    CMRecalcIfNeeded(0);
    Saved saved;
    // All inputs are read before any is replaced. If a later one cannot be read, those already
    // taken are put back.
    for (const CMRefRecord* in : {&in1, &in2, input3 ? &in3 : nullptr})
        if (in)
            if (uint32_t rc = saved.Take(in->first)) {
                saved.Restore();
                return rc;
            }
    uint32_t rc = 0;
    for (uint32_t s = s1; s <= s2 && !rc; ++s)
        for (uint32_t c = c1 + 1; c <= c2 && !rc; ++c)
            for (uint32_t r = r1 + 1; r <= r2 && !rc; ++r) {
                // The break leaves only the row loop; the tests of rc in the two outer loops then
                // end them too, and Finish restores the inputs.
                if (input3 && (rc = CopyValue(CMAddrMake(c1, r1, s), in3.first))) break;
                if ((rc = CopyValue(CMAddrMake(c1, r, s), in1.first))) break;
                if ((rc = CopyValue(CMAddrMake(c, r1, s), in2.first))) break;
                Recalculate();
                rc = EvalInto(CMAddrMake(c, r, s), f.first);
            }
    return Finish(saved, rc);
}

uint32_t DODistribution(const CMRefRecord* values, const CMRefRecord* bins)
{
    const CMRefRecord* target = values ? CMRefDeref(values) : nullptr;
    if (target && CMRefKind(target) == kCMRefAnalysisName) return kDOErrExternal;
    CMRefRecord b;
    if (!bins || CMRefIsNotRange(bins) || CMRefResolve(bins, &b, 2)) return kCMRefErrNotLoaded;
    CMRangeNormalize(&b);
    if (CMAddrSheet(b.first) != CMAddrSheet(b.last)) return kDOErrBinSheets;
    CMRecalcIfNeeded(0);
    uint32_t column = CMAddrColumn(b.first), first = CMAddrRow(b.first), last = CMAddrRow(b.last),
             sheet = CMAddrSheet(b.first);
    // The counts go into the column to the right of the bins and reach one row below the last bin,
    // so both must exist.
    if (last == 65535 || column == 255) return kDOErrOutput;
    // n bins give n + 1 counts, the extra one for values above the last bin: bins 10, 20 and 30
    // fill four cells.
    uint32_t n = last - first + 1;
    auto count = [&](uint32_t bin) { return CMAddrMake(column + 1, first + bin - 1, sheet); };  // bins from 1
    CMCellView zero{};
    zero.kind = kCMViewNumber;
    // The counts must start at zero, because each value found later reads its count cell and adds
    // 1.
    for (uint32_t i = 1; i <= n + 1; ++i)
        if (uint32_t rc = CMStoreCellValue(count(i), &zero, 0, 0)) return rc;
    CMRefRecord v;
    if (!values || CMRefResolve(values, &v, 2)) return kDOErrValueWalk;
    CMRangeNormalize(&v);
    return DOForEachCell(v, [&](CMCellAddr a, const CMCellView& view) -> uint32_t {
        if (!DOHoldsValue(view)) return 0;
        // The bin search: p the bin read, h what is left on either side of it.
        uint32_t p = (n + 1) / 2, h = n / 2, chosen = 0;
        for (;;) {
            // p can step down to 0, where there is no bin to read; the value then counts as below,
            // and the search ends with chosen = 0, which is counted in the first bin.
            int below = 1;
            if (p) {
                CMPushCellValue(a);
                CMPushCellValue(CMAddrMake(column, first + p - 1, sheet));
                below = FMNStackCompare(1);
                FMNStackDrop2();
            }
            // A value equal to a bin belongs to that bin, so each count covers values above the
            // previous bin up to and including its own.
            if (below == 0) {
                chosen = p;
                break;
            }
            if (h == 0) {
                chosen = below > 0 ? p : p + 1;
                break;
            }
            // Half of h, rounded up, is the step and h / 2 what remains, so h shrinks on every
            // pass and the loop ends.
            p = below > 0 ? p - (h + 1) / 2 : p + (h + 1) / 2;
            h /= 2;
        }
        CMCellAddr cell = count(chosen ? chosen : 1);
        double x = 0;
        DOCellNumber(cell, &x);
        CMCellView plus{};
        plus.kind = kCMViewNumber;
        plus.number = x + 1;
        return CMStoreCellValue(cell, &plus, 0, 0);
    });
}
