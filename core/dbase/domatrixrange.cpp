// Matrix inversion and multiplication over worksheet ranges: the sources checked and read sheet by
// sheet, the working matrices solved in memory, and the results written into the target block
// inside one range change.
#include "core/dbase/doanalysis_internal.h"
#include "core/dbase/domatrix.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/system/cmerror.h"

#include <cmath>
#include <vector>

namespace {

// Inverts or multiplies worksheet ranges, pairing sheet with sheet. DOInvert and DOMultiply
// resolve their ranges with Source and Target into a Block and a target range, and check sizes,
// bounds and source cells before InChange opens the target, so those refusals write nothing.
// Inside the change each sheet is loaded, worked out in memory and stored in turn. A singular
// matrix therefore shows only when its sheet is reached, with the earlier sheets already written.
struct Block {
    CMRefRecord range;  // global sheets, in order
    uint32_t rows, columns, sheets;
};

// A source: an external table is refused; anything else must resolve to a range.
uint32_t Source(const CMRefRecord* reference, Block* out)
{
    const CMRefRecord* target = reference ? CMRefDeref(reference) : nullptr;
    if (!reference) return kCMRefErrUnusable;
    // Tested ahead of CMRefResolve, so that an external table gets its own code and not a general
    // resolving failure.
    if (CMRefIsNotRange(reference) && target && CMRefKind(target) == kCMRefAnalysisName)
        return kDOErrExternal;
    if (uint32_t rc = CMRefResolve(reference, &out->range, 2)) return rc;
    CMRangeNormalize(&out->range);
    // Both corners belong to the range, hence the 1: columns 2 to 4 make 3.
    out->columns = CMAddrColumn(out->range.last) - CMAddrColumn(out->range.first) + 1;
    out->rows = CMAddrRow(out->range.last) - CMAddrRow(out->range.first) + 1;
    out->sheets = CMAddrSheet(out->range.last) - CMAddrSheet(out->range.first) + 1;
    return 0;
}

// The target block of a size from the target's first cell: inside the grid and the file.
uint32_t Target(const CMRefRecord* reference, uint32_t rows, uint32_t columns, uint32_t sheets,
                CMRefRecord* out)
{
    // Whatever makes the target unusable is reported by this one code; the resolver's own code is
    // dropped.
    if (!reference || CMRefIsNotRange(reference)) return kCMRefErrNotLoaded;
    CMRefRecord r;
    if (CMRefResolve(reference, &r, 2)) return kCMRefErrNotLoaded;
    CMRangeNormalize(&r);
    // Only the first cell of the given target counts, not its extent. These are the last indexes
    // of the block, from 0: 3 rows from row 65534 end at 65536 and are refused.
    uint32_t c = CMAddrColumn(r.first) + columns - 1, row = CMAddrRow(r.first) + rows - 1,
             s = CMAddrSheet(r.first) + sheets - 1;
    // The block's last sheet must belong to the same file as its first. A negative index is tested
    // before the cast to unsigned.
    int32_t file = CMSheetFileIndex(CMAddrSheet(r.first));
    if (c > 255 || row > 65535 || s > 255 || file < 0 || int32_t(s) > CMFileLastSheet(uint32_t(file)))
        return kDOErrTargetOutside;
    CMRefMakeRange(out, r.first, CMAddrMake(c, row, s));
    return 0;
}

// Row, column and sheet are offsets from the range's first cell; nothing is checked, so callers
// stay within the block's sizes.
CMCellAddr At(const CMRefRecord& r, uint32_t row, uint32_t column, uint32_t sheet)
{
    return CMAddrMake(CMAddrColumn(r.first) + column, CMAddrRow(r.first) + row, CMAddrSheet(r.first) + sheet);
}

// Looks at all sheets up front, so that a bad cell on the last one is found before the first
// result is written.
uint32_t AllNumbers(const Block& b)
{
    double x;
    for (uint32_t s = 0; s < b.sheets; ++s)
        for (uint32_t c = 0; c < b.columns; ++c)
            for (uint32_t r = 0; r < b.rows; ++r)
                if (!DOCellNumber(At(b.range, r, c, s), &x)) return kDOErrNotNumber;
    return 0;
}

// One sheet of a block as a working matrix, row by row.
std::vector<long double> Load(const Block& b, uint32_t sheet)
{
    std::vector<long double> m(size_t(b.rows) * b.columns);
    for (uint32_t r = 0; r < b.rows; ++r)
        for (uint32_t c = 0; c < b.columns; ++c) {
            // DOCellNumber leaves x alone when it fails, so such a cell would enter the matrix as
            // 0; AllNumbers has to run first.
            double x = 0;
            DOCellNumber(At(b.range, r, c, sheet), &x);
            m[size_t(r) * b.columns + c] = x;
        }
    return m;
}

uint32_t Store(const CMRefRecord& target, uint32_t sheet, const std::vector<long double>& m, uint32_t rows,
               uint32_t columns)
{
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c) {
            // Narrowed before the test, so that a result beyond the range of double, such as
            // 1e400, becomes infinite and is stored as ERR.
            double x = double(m[size_t(r) * columns + c]);
            CMCellView v{};
            v.kind = std::isfinite(x) ? kCMViewNumber : kCMViewErr;
            v.number = x;
            if (uint32_t rc = CMStoreCellValue(At(target, r, c, sheet), &v, 0, 0)) return rc;
        }
    return 0;
}

// Runs the sheets' work inside the target's range change, closed whatever happens.
template <typename Sheet>
uint32_t InChange(const CMRefRecord& target, uint32_t sheets, Sheet&& sheet)
{
    // A change that did not open is not closed either.
    if (uint32_t rc = CMRangeChangeBegin(&target, 1)) return rc;
    uint32_t rc = 0;
    // The sheets' vectors can throw; the exception becomes a code here so that CMRangeChangeEnd
    // still runs.
    try {
        for (uint32_t s = 0; s < sheets && !rc; ++s) rc = sheet(s);
    } catch (const std::bad_alloc&) {
        rc = kCMErrOutOfMemory;
    }
    CMRangeChangeEnd();
    return rc;
}

}  // namespace

uint32_t DOInvert(const CMRefRecord* source, const CMRefRecord* target)
{
    Block b;
    if (uint32_t rc = Source(source, &b)) return rc;
    // The size limits come before AllNumbers, which spares reading the cells of a range that would
    // be refused anyway.
    if (b.rows != b.columns) return kDOErrNotSquare;
    if (b.rows > kDOMostInvertRows) return kDOErrTooLarge;
    CMRefRecord out;
    if (uint32_t rc = Target(target, b.rows, b.columns, b.sheets, &out)) return rc;
    if (uint32_t rc = AllNumbers(b)) return rc;
    uint32_t n = b.rows;
    return InChange(out, b.sheets, [&](uint32_t s) {
        // The sheet is copied whole before Store writes, so its results do not feed back into its
        // own calculation.
        std::vector<long double> m = Load(b, s), inverse(m.size());
        if (uint32_t rc = DOMatrixInvert(m.data(), n, n, inverse.data())) return rc;
        return Store(out, s, inverse, n, n);
    });
}

uint32_t DOMultiply(const CMRefRecord* a, const CMRefRecord* b, const CMRefRecord* target)
{
    // Checked ahead of the sources, so a missing target is reported even when a source is unusable
    // too.
    if (!target || CMRefIsNotRange(target)) return kCMRefErrNotLoaded;
    Block x, y;
    if (uint32_t rc = Source(a, &x)) return rc;
    if (uint32_t rc = Source(b, &y)) return rc;
    // Limits the entries of one sheet's result: 80 x 80 makes 6400 and passes, 100 x 66 makes 6600
    // and does not.
    if (uint64_t(x.rows) * y.columns > kDOMostProductEntries) return kDOErrProductSize;
    // The sheet counts must agree as well, since sheet s of one factor meets sheet s of the other;
    // a single sheet is not reused.
    if (x.columns != y.rows || x.sheets != y.sheets) return kDOErrFactorsMisfit;
    CMRefRecord out;
    if (uint32_t rc = Target(target, x.rows, y.columns, x.sheets, &out)) return rc;
    if (uint32_t rc = AllNumbers(x)) return rc;
    if (uint32_t rc = AllNumbers(y)) return rc;
    return InChange(out, x.sheets, [&](uint32_t s) {
        std::vector<long double> p = Load(x, s), q = Load(y, s), product(size_t(x.rows) * y.columns);
        if (uint32_t rc =
                DOMatrixMultiply(p.data(), x.rows, x.columns, q.data(), y.rows, y.columns, product.data()))
            return rc;
        return Store(out, s, product, x.rows, y.columns);
    });
}
