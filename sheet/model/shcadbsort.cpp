// The data sort's support in the display database: the formats and text styles of a row kept
// as copies while the cells are sorted and written into the row they move to, blocks moved
// inside the layers, and the columns whose runs end inside the sorted rows.
#include "sheet/model/shcadb.h"
#include "sheet/model/shcollector.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shguarded.h"
#include "sheet/model/shstylelayer.h"

#include <initializer_list>

// Carries a sorted row's runs from SortKeepRuns, which clones them into one collector per layer,
// to SortPutRuns, which writes them over another row and empties the collectors. Each put
// therefore needs a keep before it; a second put straight after the first finds no entries and
// writes nothing. Mask bit 0x01 picks the format collector and 0x02 the style collector.
// SortMoveBlock and SortFindColumns do not touch these two collectors.
uint32_t SHcCADB::SortKeepRuns(uint32_t mask, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                               uint32_t row)
{
    return SHGuarded([&] {
        for (uint32_t bit : {0x01u, 0x02u}) {
            SHcCadbLayer* layer = (mask & bit) ? LayerOf(bit) : nullptr;
            if (!layer) continue;
            SHcCadbRunCollector*& collector = bit == 0x01 ? formatCollector : styleCollector;
            if (!collector) collector = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCadbRunCollector(0);
            SHCadbCollectCopies(layer, sheet, firstColumn, lastColumn, row, collector);
        }
    });
}

uint32_t SHcCADB::SortPutRuns(uint32_t mask, uint32_t sheet, uint32_t row)
{
    bool undo = !TKUndoIsSuspended();
    return SHGuarded([&] {
        for (uint32_t bit : {0x01u, 0x02u}) {
            SHcCadbLayer* layer = (mask & bit) ? LayerOf(bit) : nullptr;
            SHcCadbRunCollector* collector = bit == 0x01 ? formatCollector : styleCollector;
            if (layer && collector) SHCadbApplyCollected(layer, sheet, row, collector, 1, true, undo);
        }
    });
}

uint32_t SHcCADB::SortMoveBlock(uint32_t mask, const SHCadbBlock& source, const SHCadbBlock& destination)
{
    bool undo = !TKUndoIsSuspended();
    return SHGuarded([&] {
        for (uint32_t bit : {0x01u, 0x02u}) {
            SHcCadbLayer* layer = (mask & bit) ? LayerOf(bit) : nullptr;
            // Only the destination's first corner counts; the size comes from the source.
            if (layer)
                SHLayerCopyBlock(layer, source, destination.pair[0][0], destination.pair[1][0],
                                 destination.pair[2][0], undo);
        }
    });
}

uint32_t SHcCADB::SortFindColumns(uint32_t* found, uint32_t* first, uint32_t* last, uint32_t sheet,
                                  uint32_t firstColumn, uint32_t lastColumn, uint32_t row, uint32_t limitRow)
{
    *found = *first = *last = 0;
    return SHGuarded([&] {
        SHcCadbRunCollector collector(kTKModeNotNew);
        for (uint32_t bit : {0x01u, 0x02u}) {
            SHcCadbLayer* layer = LayerOf(bit);
            if (!layer) continue;
            for (uint32_t c = firstColumn; c <= lastColumn; ++c) {
                SHCadbCollectRuns(layer, sheet, row, c, c, &collector, false);
                // lastRow is the end of the run holding row in this one column. With row 5 in a
                // run 3..7, a limitRow of 9 counts the column and a limitRow of 7 skips it.
                if (collector.lastRow >= limitRow) continue;
                uint32_t at = c - firstColumn;
                // Offsets span both layers: formats at 3 to 5 and a style at 1 give first 1 and
                // last 5. Columns rise within a layer, so only its first hit can lower first.
                if (!(*found & bit)) {
                    if (!*found) *first = *last = at;
                    *found |= bit;
                    if (at < *first) *first = at;
                }
                if (at > *last) *last = at;
            }
        }
        // Unlinks the layer while this stack object still exists.
        collector.Watch(nullptr);
    });
}
