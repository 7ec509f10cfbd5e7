// The start accessors of a range: each refreshes the range's cached extent and reads one word.
#include "sheet/model/shrangestart.h"

#include "cellengine/cerange.h"

#include <algorithm>

namespace {

uint32_t StartWord(RGcRange* range, uint32_t index)
{
    if (!range) return 0xFFFF;
    uint16_t words[6];
    range->Extent(words, kRGFlagNormalised);  // all 0xFFFF when it cannot resolve
    std::copy(words, words + 6, range->extent);
    return range->extent[index];
}

}  // namespace

uint32_t SHRangeStartCol(RGcRange* range) { return StartWord(range, 0); }

uint32_t SHRangeStartRow(RGcRange* range) { return StartWord(range, 1); }

uint32_t SHRangeStartSheet(RGcRange* range) { return StartWord(range, 2); }
