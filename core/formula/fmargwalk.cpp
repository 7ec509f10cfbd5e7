// The walk of an @function's range argument, cell by cell or a stretch of plain numbers at a
// time, in the walk mode in force.
#include "core/formula/fmdispatch.h"
#include "core/formula/fmmarks.h"
#include "core/formula/fmstack.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"

namespace {

constexpr uint32_t kModeDefault = 16;
constexpr uint32_t kModeNumeric = 2048;
uint32_t gMode = kModeDefault;

// An unreadable range: the result in progress becomes ERR.
uint32_t Unreadable()
{
    if (FMNStackDepth())
        NStackDropPushErr(1);
    else
        FMNStackPushErr();
    return 0;
}

// A number of a cell from the store's slot, delivered as the walk delivers it.
void Deliver(CMCellAddr a, double x, FMCellCallback callback)
{
    if (FMStackValue* v = FMNStackPushEntry(kFMTagNumber | kFMTagFromCell, x)) v->source = a;
    callback();
}

// One column's rows first..last: stretches of plain numbers are delivered straight from the
// store's slots (to run in one piece when there is one), everything else (labels, formulas,
// absent cells) by the range walk.
uint32_t WalkColumn(CMCellAddr first, uint32_t lastRow, FMCellCallback callback, FMNumberRunCallback run)
{
    // One cell of a row: read straight, as a cell operand is (a formula's number is delivered
    // as a number cell's).
    double x;
    if (CMAddrRow(first) == lastRow && CMCellNumberAt(first, &x)) {
        Deliver(first, x, callback);
        return 1;
    }
    uint32_t count = 0;
    CMCellAddr cursor = first;
    for (;;) {
        const uint64_t* bits;
        CMCellAddr from = cursor;
        uint32_t n = CMColumnNumbers(&cursor, lastRow, &bits);
        uint32_t before = n ? CMAddrRow(cursor) : lastRow + 1;
        if (before > CMAddrRow(from)) {
            CMRefRecord stretch;
            count += FMRangeWalk(CMRefMakeRange(&stretch, from, (from & 0xFFFF0000u) | (before - 1)), gMode,
                                 callback);
        }
        if (!n) return count;
        if (run)
            run(bits, n);
        else
            for (uint32_t i = 0; i < n; ++i) Deliver(cursor + i, FMRunNumber(bits, i), callback);
        count += n;
        if (CMAddrRow(cursor) + n > lastRow) return count;
        cursor += n;
    }
}

uint32_t WalkRange(CMRefRecord r, FMCellCallback callback, FMNumberRunCallback run)
{
    CMRangeOrder(&r);
    uint32_t count = 0;
    for (uint32_t s = CMAddrSheet(r.first); s <= CMAddrSheet(r.last); ++s)
        for (uint32_t c = CMAddrColumn(r.first); c <= CMAddrColumn(r.last); ++c)
            count += WalkColumn(CMAddrMake(c, CMAddrRow(r.first), s), CMAddrRow(r.last), callback, run);
    return count;
}

// A range of a linked file that is not loaded: its cells are walked in the link's cache.
uint32_t CMAggregateExternal(const CMRefRecord* reference, FMCellCallback callback, FMNumberRunCallback run)
{
    int32_t cache;
    CMRefRecord range;
    if (CMRefCacheRange(reference, &cache, &range) || CMCacheEnter(cache)) return Unreadable();
    uint32_t count = WalkRange(range, callback, run);
    CMCacheLeave();
    return count;
}

uint32_t ForEach(FMCellCallback callback, FMNumberRunCallback run)
{
    if (!NStackIsRange()) {
        uint8_t tag = FMNStackDepth() ? NStackClassifyAt(0) : uint8_t(kFMTagErr);
        if (gMode == kModeNumeric && ((tag & kFMTagString) || tag == kFMTagBlank)) {
            FMNStackDrop();
            return 0;
        }
        callback();
        return 1;
    }
    CMRefHandle ref = FMNStackPopPointer();
    const CMRefRecord* r = CMRefGet(ref);
    CMRefRecord range;
    if (!r) return Unreadable();
    uint32_t rc = CMRefResolve(r, &range, 2);
    if (rc == kCMRefErrNotLoaded) return CMAggregateExternal(r, callback, run);
    return rc ? Unreadable() : WalkRange(range, callback, run);
}

uint32_t WalkIn(uint32_t mode, FMCellCallback callback, FMNumberRunCallback run)
{
    uint32_t saved = gMode;
    gMode = mode;
    uint32_t n = ForEach(callback, run);
    gMode = saved;
    return n;
}

}  // namespace

uint32_t FMWalkMode() { return gMode; }

uint32_t FMArgForEachCell(FMCellCallback callback) { return ForEach(callback, nullptr); }
uint32_t FMArgWalkAll(FMCellCallback callback) { return WalkIn(0, callback, nullptr); }
uint32_t FMArgWalkNumeric(FMCellCallback callback) { return WalkIn(kModeNumeric, callback, nullptr); }

uint32_t FMArgForEachCellRuns(FMCellCallback callback, FMNumberRunCallback run)
{
    return ForEach(callback, run);
}
uint32_t FMArgWalkAllRuns(FMCellCallback callback, FMNumberRunCallback run)
{
    return WalkIn(0, callback, run);
}
uint32_t FMArgWalkNumericRuns(FMCellCallback callback, FMNumberRunCallback run)
{
    return WalkIn(kModeNumeric, callback, run);
}
