// Inserting and deleting spans of rows and columns: the range prepared and clamped to its file's
// sheets, the limits of an insert checked before anything changes, the shift context built from
// the used extent of the sheets, the shift run, and the worksheet's display data brought along.
#include "core/cellmgr/cmshift_internal.h"

#include "core/cellmgr/cmiter.h"
#include "core/cellmgr/cmrecalc_internal.h"
#include "core/system/cmerror.h"

#include <algorithm>

namespace {

struct Span {
    CMShiftBlock range;  // global sheets of one file
    int32_t lastColumn, lastRow;  // used extent of the range's sheets, -1 when they hold nothing
};

uint32_t Prepare(const CMRefRecord* reference, Span* out)
{
    if (!reference || CMRefIsNotRange(reference)) return kCMRefErrNotLoaded;
    CMRefRecord r;
    if (uint32_t rc = CMRefResolve(reference, &r, 2)) return rc;
    CMShiftBlock b = CMShiftBlockOf(r.first, r.last);
    int32_t file = CMSheetFileIndex(b.s1);
    if (file < 0) return kCMRefErrNotLoaded;
    uint32_t first = uint32_t(CMFileFirstSheet(uint32_t(file))),
             last = uint32_t(CMFileLastSheet(uint32_t(file)));
    uint32_t shownFirst, shownLast;
    if (CMDisplayExtent(uint16_t(file), &shownFirst, &shownLast))
        first = std::max(first, shownFirst), last = std::min(last, shownLast);
    b.s1 = std::max(b.s1, first);
    b.s2 = std::min(b.s2, last);
    if (b.s1 > b.s2) return kCMRefErrNotLoaded;
    CMUsedExtentFile(b.s1, b.s2, &out->lastColumn, &out->lastRow);
    out->range = b;
    return 0;
}

bool HoldsCells(const CMShiftBlock& b)
{
    return CMRangeWalkUsed(
               b.First(), b.Last(), 0, [](CMCellAddr, void*, void*) -> uint32_t { return 1; }, nullptr) != 0;
}

CMShiftBlock Union(const CMShiftContext& c)
{
    CMShiftBlock u{255, 65535, 255, 0, 0, 0};
    auto add = [&u](const CMShiftBlock& b) {
        u = {std::min(u.c1, b.c1), std::min(u.r1, b.r1), std::min(u.s1, b.s1),
             std::max(u.c2, b.c2), std::max(u.r2, b.r2), std::max(u.s2, b.s2)};
    };
    if (c.hasSource) add(c.source);
    if (c.hasDest) add(c.dest);
    if (c.hasGone) add(c.gone);
    return u;
}

bool Empty(const CMShiftContext& c) { return !c.hasSource && !c.hasDest && !c.hasGone; }

// The document's consent to changing every cell the shift touches.
uint32_t Consent(const CMShiftContext& c)
{
    if (Empty(c)) return 0;
    CMShiftBlock u = Union(c);
    CMRefRecord range;
    CMRefMakeRange(&range, u.First(), u.Last());
    return CMRangeCheck(&range);
}

uint32_t Shift(const CMRefRecord* reference, bool rows, bool insert, uint32_t cellsOnly)
{
    Span span;
    if (uint32_t rc = Prepare(reference, &span)) return rc;
    const CMShiftBlock& b = span.range;
    const uint32_t limit = rows ? 65535 : 255;
    uint32_t a1 = rows ? b.r1 : b.c1, a2 = rows ? b.r2 : b.c2, n = a2 - a1 + 1;
    int64_t used = rows ? span.lastRow : span.lastColumn;
    // Across the span: every column (row) for whole rows (columns), the range's for its cells only.
    uint32_t x1 = cellsOnly ? (rows ? b.c1 : b.r1) : 0;
    uint32_t x2 = cellsOnly ? (rows ? b.c2 : b.r2) : (rows ? 255 : 65535);
    auto make = [&](uint32_t lo, uint32_t hi) {
        return rows ? CMShiftBlock{x1, lo, b.s1, x2, hi, b.s2} : CMShiftBlock{lo, x1, b.s1, hi, x2, b.s2};
    };
    if (insert && used >= 0 && used + n > limit) {
        uint32_t refused = rows ? uint32_t(kCMErrShiftPastEnd) : uint32_t(kCMErrColumnsPastEnd);
        // The cells of the range only may go on when its own lines are empty where they would pass.
        if (!cellsOnly || n > limit || HoldsCells(make(limit + 1 - n, uint32_t(used)))) return refused;
        used = int64_t(limit - n);
    }
    CMShiftContext c;
    c.kind = rows ? (cellsOnly ? kCMShiftRowCells : kCMShiftRows)
                  : (cellsOnly ? kCMShiftColumnCells : kCMShiftColumns);
    if (insert) {
        // What lies at or after the span moves, with room for n empty lines past the used ones so
        // that a reference to a blank line just after the cells keeps naming a blank line.
        int64_t end = std::min(used + n, int64_t(limit) - n);
        c.insert = true;
        if (int64_t(a1) <= end) {
            c.hasSource = c.hasDest = true;
            c.source = make(a1, uint32_t(end));
            c.dest = make(a1 + n, uint32_t(end + n));
        }
        (rows ? c.dr : c.dc) = int32_t(n);
    } else {
        c.hasGone = true;
        c.gone = make(a1, a2);
        if (a2 < limit && int64_t(a2) + 1 <= used) {
            c.hasSource = c.hasDest = true;
            c.source = make(a2 + 1, uint32_t(used));
            c.dest = make(a1, uint32_t(used) - n);
        }
        (rows ? c.dr : c.dc) = -int32_t(n);
    }
    if (uint32_t rc = Consent(c)) return rc;
    if (uint32_t rc = CMShiftRun(c, kCMShiftedChain | kCMShiftedCells | kCMShiftedRefs)) {
        const CMStoreHooks* h = CMStoreGetHooks();
        if (h && h->readyTask) h->readyTask(2);
        return rc;
    }
    // The worksheet's display data follows the cells.
    CMDisplayBlock display = CMShiftDisplayBlock(rows ? CMShiftBlock{x1, a1, b.s1, x2, a2, b.s2}
                                                      : CMShiftBlock{a1, x1, b.s1, a2, x2, b.s2});
    uint32_t rc = rows ? (insert ? CMDisplayInsertRows(display) : CMDisplayDeleteRows(display))
                       : (insert ? CMDisplayInsertColumns(display) : CMDisplayDeleteColumns(display));
    if (!Empty(c)) {
        CMShiftBlock u = Union(c);
        const CMStoreHooks* h = CMStoreGetHooks();
        if (h && h->contentsChanged) h->contentsChanged(u.First(), u.Last());
    }
    // References that were rewritten may be names' definitions.
    if (gCMShift.changed) CMNamesChanged();
    return rc;
}

}  // namespace

uint32_t CMInsertColumns(const CMRefRecord* range, uint32_t cellsOnly)
{
    return Shift(range, false, true, cellsOnly);
}
uint32_t CMDeleteColumns(const CMRefRecord* range, uint32_t cellsOnly)
{
    return Shift(range, false, false, cellsOnly);
}
uint32_t CMInsertRows(const CMRefRecord* range, uint32_t cellsOnly)
{
    return Shift(range, true, true, cellsOnly);
}
uint32_t CMDeleteRows(const CMRefRecord* range, uint32_t cellsOnly)
{
    return Shift(range, true, false, cellsOnly);
}
