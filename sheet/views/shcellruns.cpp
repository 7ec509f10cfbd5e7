// The run caches of a cell pane's painting: the runs of a row reused while a request lies
// inside what a cache holds, collected again otherwise.
#include "sheet/model/shcollector.h"
#include "sheet/views/shcellgrid.h"

#include <algorithm>

SHcCadbRunCollector* SHCellRunsAt(SHcCadbLayer* layer, SHcCadbRunCollector* cache, uint32_t sheet,
                                  uint32_t row, uint32_t firstColumn, uint32_t lastColumn, bool merge)
{
    // A collector clamps its last column to the layer; so does the request.
    uint32_t last = layer->Columns() ? std::min(lastColumn, layer->Columns() - 1) : lastColumn;
    if (cache->valid && !cache->owned && cache->layer == layer && cache->sheet == sheet &&
        cache->firstColumn <= firstColumn && cache->lastColumn >= last && cache->firstRow <= row &&
        cache->lastRow >= row)
        return cache;
    return SHCadbCollectRuns(layer, sheet, row, firstColumn, lastColumn, cache, merge);
}
