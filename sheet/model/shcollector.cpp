// Run collectors: collecting one row's runs across a band, copies of them and their setting
// over other rows.
#include "sheet/model/shcollector.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"

#include <algorithm>
#include <vector>

// Gathers the runs that one row has across a band of columns, as entries of first column, last
// column and run. The entries either borrow the layer's own runs or, with owned set, hold clones
// that Clear deletes through the watched layer. SHCadbCollectRuns borrows, SHCadbCollectCopies
// turns the borrowed entries into clones, and SHCadbApplyCollected writes them out and clears the
// collector. SHLayerCopyBlock uses a collector of its own and keeps its clones outside it.
SHcCadbRunCollector::SHcCadbRunCollector(uint16_t mode) : TKcObject(kTKModeBase)
{
    classTag = "RCol";
    TKConstructed(this, mode);
}

SHcCadbRunCollector::~SHcCadbRunCollector()
{
    Clear();
    TKMemFree(records);
}

uint32_t SHcCadbRunCollector::OnNotice(TKcLinkIface*, uint32_t, uintptr_t)
{
    if (!owned) valid = false;  // the runs it points to may have gone
    return 0;
}

void SHcCadbRunCollector::Resize(uint32_t n)
{
    if (n <= capacity) return;
    records = static_cast<SHCollectedRun*>(
        TKMemRealloc(records, n * uint32_t(sizeof(SHCollectedRun)), 0, kTKCleanupKeep));
    capacity = n;
}

void SHcCadbRunCollector::Clear()
{
    // Borrowed runs belong to the layer and are only forgotten. The records buffer and its
    // capacity stay for the next collection.
    if (owned && layer)
        for (uint32_t i = 0; i < count; ++i) layer->DeleteNode(records[i].run);
    count = 0;
    owned = false;
    valid = false;
}

// Clear must come before a change of layer, because owned clones are deleted through the layer
// they were made for.
void SHcCadbRunCollector::Watch(SHcCadbLayer* l)
{
    if (layer == l) return;
    if (layer) layer->RemoveLinksTo(this, kTKAnyCode, 0);
    layer = l;
    if (layer) layer->AddLink(this, 0, 0);
}

bool SHcCadbRunCollector::Holds(uint32_t s, uint32_t fc, uint32_t lc, uint32_t r) const
{
    return valid && sheet == s && firstColumn == fc && lastColumn == lc && row == r;
}

SHcCadbRunCollector* SHCadbCollectRuns(SHcCadbLayer* layer, uint32_t sheet, uint32_t row,
                                       uint32_t firstColumn, uint32_t lastColumn,
                                       SHcCadbRunCollector* collector, bool merge)
{
    collector->Clear();
    collector->Watch(layer);
    // The cut band is what gets stored, and so what Holds compares with.
    lastColumn = std::min(lastColumn, layer->Columns() - 1);
    collector->sheet = sheet;
    collector->firstColumn = firstColumn;
    collector->lastColumn = lastColumn;
    collector->row = row;
    // The row range starts as the whole layer and shrinks to the rows that all the runs share:
    // runs 2..9 and 5..20 leave 5..9. Within it the collected entries hold for each row.
    collector->firstRow = 0;
    collector->lastRow = layer->Rows() - 1;
    // Without a root the result has no entries and is not valid, but its row range covers the
    // whole layer.
    if (!layer->root || firstColumn > lastColumn) return collector;
    auto* columns = static_cast<SHcCadbBranch*>(SHRunListFind(layer->root, sheet))->Sub();
    uint32_t start;
    SHcCadbNode* column = SHRunListFind(columns, firstColumn, &start);
    for (; column && start <= lastColumn; start += column->Length(), column = column->Next()) {
        uint32_t rowStart;
        SHcCadbNode* run = SHRunListFind(static_cast<SHcCadbBranch*>(column)->Sub(), row, &rowStart);
        collector->firstRow = std::max(collector->firstRow, rowStart);
        collector->lastRow = std::min(collector->lastRow, rowStart + run->Length() - 1);
        // The first column node may begin before the band and the last may end after it: node 2..6
        // in band 4..10 gives 4..6.
        uint32_t from = std::max(start, firstColumn), to = std::min(start + column->Length() - 1, lastColumn);
        // Nodes are visited in column order, so extending the previous entry leaves no gap. The
        // row range was already narrowed above, so a merged run still limits it.
        if (merge && collector->count) {
            SHCollectedRun& last = collector->records[collector->count - 1];
            if (last.run == run || last.run->Equals(run)) {
                last.last = to;
                continue;
            }
        }
        if (collector->count == collector->capacity)
            collector->Resize(std::max(16u, collector->capacity * 2));
        collector->records[collector->count++] = {from, to, run};
    }
    collector->valid = true;
    return collector;
}

void SHCadbCollectCopies(SHcCadbLayer* layer, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                         uint32_t row, SHcCadbRunCollector* collector)
{
    // Clones already held for the same row and band are kept as they are, even if the layer's row
    // has been overwritten since.
    if (collector->owned && collector->layer == layer && collector->sheet == sheet &&
        collector->firstColumn == firstColumn && collector->lastColumn == lastColumn && collector->row == row)
        return;
    SHCadbCollectRuns(layer, sheet, row, firstColumn, lastColumn, collector, true);
    for (uint32_t i = 0; i < collector->count; ++i)
        collector->records[i].run = collector->records[i].run->Clone(layer);
    // Set only after each entry points to its clone, since Clear would otherwise delete the
    // layer's own runs.
    collector->owned = true;
}

void SHCadbApplyCollected(SHcCadbLayer* layer, uint32_t sheet, uint32_t firstRow,
                          SHcCadbRunCollector* collector, uint32_t rows, bool deleteValues, bool undo)
{
    // With rows 0 nothing is written, yet the collector is still cleared below.
    if (rows) {
        for (uint32_t i = 0; i < collector->count; ++i) {
            const SHCollectedRun& r = collector->records[i];
            SHCadbBlock block = SHBlock(int32_t(sheet), int32_t(r.first), int32_t(firstRow), int32_t(sheet),
                                        int32_t(r.last), int32_t(firstRow + rows - 1));
            layer->Apply(block, nullptr, r.run, undo);
        }
    }
    if (!deleteValues) collector->owned = false;  // the copies are the caller's
    collector->Clear();
}

const SHCollectedRun* SHCollectedAt(const SHcCadbRunCollector* collector, uint32_t column, uint32_t* from)
{
    uint32_t i = from ? *from : 0;
    // The caller's index speeds up lookups in rising column order. With entries 0..3 and 4..9,
    // column 5 stores index 1, and column 2 afterwards restarts at 0.
    if (i >= collector->count || collector->records[i].first > column) i = 0;
    for (; i < collector->count; ++i) {
        if (collector->records[i].last >= column) {
            if (collector->records[i].first > column) return nullptr;
            if (from) *from = i;
            return &collector->records[i];
        }
    }
    return nullptr;
}

void SHLayerCopyBlock(SHcCadbLayer* layer, const SHCadbBlock& from, int32_t sheet, int32_t column,
                      int32_t row, bool undo)
{
    struct Piece {
        int32_t sheet, row, rows;
        std::vector<SHCollectedRun> runs;
    };
    // The whole source is cloned before anything is written, so that overlapping blocks work:
    // moving rows 2..5 down by one would otherwise overwrite row 3 before it was read.
    std::vector<Piece> pieces;
    SHcCadbRunCollector collector(kTKModeNotNew);
    for (int32_t s = from.pair[0][0]; s <= from.pair[0][1]; ++s) {
        for (int32_t r = from.pair[2][0]; r <= from.pair[2][1];) {
            SHCadbCollectRuns(layer, uint32_t(s), uint32_t(r), uint32_t(from.pair[1][0]),
                              uint32_t(from.pair[1][1]), &collector, true);
            // One piece covers the rows over which the band stays the same. Source rows 4..10 with
            // a change at 7 become pieces 4..6 and 7..10. The source rows must lie inside the
            // layer, or r would not advance.
            int32_t end = std::min(int32_t(collector.lastRow), from.pair[2][1]);
            Piece p{s, r, end - r + 1, {}};
            for (uint32_t i = 0; i < collector.count; ++i) {
                SHCollectedRun run = collector.records[i];
                run.run = run.run->Clone(layer);
                p.runs.push_back(run);
            }
            pieces.push_back(std::move(p));
            r = end + 1;
        }
    }
    collector.Clear();
    collector.Watch(nullptr);
    for (Piece& p : pieces) {
        int32_t ds = sheet + (p.sheet - from.pair[0][0]);
        int32_t dr = row + (p.row - from.pair[2][0]);
        for (SHCollectedRun& run : p.runs) {
            // Columns keep their distance from the block's start: a run at 4..6 in a block from
            // column 2, moved to column 5, lands on 7..9.
            int32_t dc = column + (int32_t(run.first) - from.pair[1][0]);
            int32_t dl = column + (int32_t(run.last) - from.pair[1][0]);
            layer->Apply(SHBlock(ds, dc, dr, ds, dl, dr + p.rows - 1), nullptr, run.run, undo);
            // Apply leaves the clone with this function, which deletes it after its single use.
            layer->DeleteNode(run.run);
        }
    }
}
