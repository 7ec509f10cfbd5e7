// The walk of an @function's range argument in the walk mode in force: numbers read straight
// from the column blocks, gathered and run together where the caller takes runs, and every other
// cell through the range walk.
#include "core/formula/fmdispatch.h"
#include "core/formula/fmmarks.h"
#include "core/formula/fmstack.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmformula.h"
#include "core/formula/fmpacked.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kModeAll = 0;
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

// Numbers gathered in walk order before they run together; longer stretches of plain numbers
// run where they lie in the store.
constexpr uint32_t kGatherRoom = 64;
constexpr uint32_t kInPlace = 16;
// Ranges of up to this many rows are read a row at a time, this many columns together.
constexpr uint32_t kTileRows = 4, kTileColumns = 32;

// One walk of a range: numbers read straight from the column blocks, each run or delivered in
// the walk's order, and every other cell (labels, errors, texts, absent cells in mode 0)
// delivered by the range walk once what came before it is through.
class Walk {
public:
    Walk(FMCellCallback callback, FMNumberRunCallback run) : callback_(callback), run_(run) {}
    uint32_t Count()
    {
        Flush();
        return count_;
    }

    void Column(CMCellAddr first, uint32_t lastRow)
    {
        CMCellAddr column = first & 0xFFFF0000u;
        for (uint32_t row = CMAddrRow(first); row <= lastRow;) {
            CMCellAddr cursor = column | row;
            const uint8_t* types;
            const uint64_t* payloads;
            uint32_t n = CMColumnSlots(&cursor, lastRow, &types, &payloads);
            uint32_t at = n ? CMAddrRow(cursor) : lastRow + 1;
            if (at > row && gMode == kModeAll) ByRangeWalk(column | row, at - 1);
            for (uint32_t k = 0; k < n;) {
                uint8_t kind = types[k] & kCMKindMask;
                if (kind == kCMKindNumber) {
                    uint32_t end = CMSlotsNumbersEnd(types, k, n);
                    Numbers(cursor + k, payloads + k, end - k);
                    k = end;
                    continue;
                }
                uint64_t bits;
                if (FMSlotNumber(kind, payloads[k], &bits)) {
                    Number(cursor + k, bits);
                    ++k;
                    continue;
                }
                // What is not a number, up to the next one, in one walk; absent slots are walked
                // only where they give blanks.
                bool cells = kind;
                uint32_t end = k + 1;
                for (; end < n && !FMSlotNumber(types[end], payloads[end], &bits); ++end)
                    cells |= (types[end] & kCMKindMask) != 0;
                if (cells || gMode == kModeAll) ByRangeWalk(cursor + k, at + end - 1);
                k = end;
            }
            if (!n) return;
            row = at + n;
        }
    }

    // Rows first..lastRow (at most kTileRows) of the columns from first's to lastColumn (at most
    // kTileColumns), read a row at a time and delivered column by column.
    void Tile(CMCellAddr first, uint32_t lastColumn, uint32_t lastRow)
    {
        uint8_t types[kTileRows][kTileColumns];
        uint64_t payloads[kTileRows][kTileColumns];
        uint32_t rows = lastRow - CMAddrRow(first) + 1, columns = lastColumn - CMAddrColumn(first) + 1;
        for (uint32_t r = 0; r < rows; ++r) CMRowSlots(first + r, lastColumn, types[r], payloads[r]);
        // One row of plain numbers, the usual row of a sum, lies in walk order already.
        if (rows == 1 && CMSlotsNumbersEnd(types[0], 0, columns) == columns) {
            Numbers(first, payloads[0], columns, 1u << 24);
            return;
        }
        for (uint32_t c = 0; c < columns; ++c) {
            CMCellAddr a = first + (c << 24);
            for (uint32_t r = 0; r < rows; ++r, ++a) {
                uint8_t type = types[r][c];
                uint64_t bits = payloads[r][c];
                if ((type & kCMKindMask) == kCMKindNumber || FMSlotNumber(type, bits, &bits))
                    Number(a, bits);
                else if ((type & kCMKindMask) || gMode == kModeAll)
                    ByRangeWalk(a, CMAddrRow(a));
            }
        }
    }

private:
    void Flush()
    {
        if (!gathered_) return;
        run_(bits_, gathered_);
        count_ += gathered_;
        gathered_ = 0;
    }
    void Number(CMCellAddr a, uint64_t bits)
    {
        if (run_) {
            bits_[gathered_++] = bits;
            if (gathered_ == kGatherRoom) Flush();
            return;
        }
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (FMStackValue* v = FMNStackPushEntry(kFMTagNumber | kFMTagFromCell, x)) v->source = a;
        callback_();
        ++count_;
    }
    // Numbers of consecutive cells down a column, or across a row (step 1 << 24).
    void Numbers(CMCellAddr a, const uint64_t* bits, uint32_t n, uint32_t step = 1)
    {
        // Run where they lie unless they are few and others wait to run with them.
        if (run_ && (n >= kInPlace || !gathered_)) {
            Flush();
            run_(bits, n);
            count_ += n;
            return;
        }
        for (uint32_t i = 0; i < n; ++i) Number(a + i * step, bits[i]);
    }
    // The rows from a's down to lastRow of its column, cell by cell.
    void ByRangeWalk(CMCellAddr a, uint32_t lastRow)
    {
        Flush();
        CMRefRecord stretch;
        count_ += FMRangeWalk(CMRefMakeRange(&stretch, a, (a & 0xFFFF0000u) | lastRow), gMode, callback_);
    }

    FMCellCallback callback_;
    FMNumberRunCallback run_;
    uint32_t count_ = 0;
    uint32_t gathered_ = 0;
    uint64_t bits_[kGatherRoom];
};

// Ranges of a few rows are read across their rows, taller ones down their columns.
uint32_t WalkRange(CMRefRecord r, FMCellCallback callback, FMNumberRunCallback run)
{
    CMRangeOrder(&r);
    Walk walk(callback, run);
    uint32_t r1 = CMAddrRow(r.first), r2 = CMAddrRow(r.last), c1 = CMAddrColumn(r.first),
             c2 = CMAddrColumn(r.last);
    for (uint32_t s = CMAddrSheet(r.first); s <= CMAddrSheet(r.last); ++s) {
        if (r2 - r1 < kTileRows) {
            for (uint32_t c = c1; c <= c2; c += kTileColumns)
                walk.Tile(CMAddrMake(c, r1, s), std::min(c2, c + kTileColumns - 1), r2);
            continue;
        }
        for (uint32_t c = c1; c <= c2; ++c) walk.Column(CMAddrMake(c, r1, s), r2);
    }
    return walk.Count();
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

bool FMSlotNumber(uint8_t type, uint64_t payload, uint64_t* bits)
{
    double x;
    switch (type & kCMKindMask) {
    case kCMKindPacked:
        x = FMUnpack32(FMPacked32(payload));
        break;
    case kCMKindShortPacked:
        x = FMUnpack16(FMPacked16(payload));
        break;
    default:
        if (!CMSlotPlainNumber(type, payload, &x)) return false;
    }
    std::memcpy(bits, &x, sizeof x);
    return true;
}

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
