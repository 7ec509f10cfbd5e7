// The number of blank cells of a range, empty texts included.
#include "core/atfunc/atstat.h"

#include "core/atfunc/atstat_internal.h"
#include "core/formula/fmstack.h"

namespace {

uint32_t gBlanks;

void CountBlank()
{
    uint8_t kind = NStackClassifyAt(0);
    if (kind == kFMTagBlank || ((kind & kFMTagString) && !*FMNStackStringAt(0))) ++gBlanks;
    FMNStackDrop();
}

}  // namespace

// A lone value that is not a range counts by the same rule as a cell: 1 when blank or an
// empty text, else 0.
void AtCountBlankCells(int32_t count)
{
    uint32_t n = uint32_t(count), values;
    gBlanks = 0;
    if (!ATPushPlaceholder(n)) return;
    bool read = ATWalkArgs(n, 1, FMArgWalkAllRuns, CountBlank, ATSkipRun, &values);
    ATReplaceArgs(n, 1, read ? double(gBlanks) : FMErrValue());
}
