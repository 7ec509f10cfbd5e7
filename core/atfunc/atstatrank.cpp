// The rank of a value among the numbers of a range.
#include "core/atfunc/atstat.h"

#include "core/formula/fmdispatch.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"

namespace {

struct RankCounters {
    uint32_t status;  // 0 clean, bit 0 an NA cell, 3 an ERR cell
    bool found;
    uint32_t greater, smaller;  // both start at 1, so the best cell ranks 1
};
RankCounters gRank;

// A cell of the kind and number against the value, with the equality tolerance.
void Count(uint8_t kind, double cell, double value)
{
    if (kind == kFMTagErr)
        gRank.status = 3;
    else if (kind == kFMTagNA)
        gRank.status |= 1;
    else if (cell == value || FMNumbersEqual(cell, value))
        gRank.found = true;
    else if (cell > value)
        ++gRank.greater;
    else
        ++gRank.smaller;
}

// The walk keeps the value just below each cell.
void CountAgainstValue()
{
    uint8_t kind = NStackClassifyAt(0);
    Count(kind, FMNStackAt(0)->number, FMNStackAt(1)->number);
    FMNStackDrop();
}

// The value on top.
void CountRunAgainstValue(const uint64_t* bits, uint32_t n)
{
    double value = FMNStackAt(0)->number;
    for (uint32_t i = 0; i < n; ++i) {
        double cell = FMRunNumber(bits, i);
        Count(FMNumberErrKind(cell), cell, value);
    }
}

}  // namespace

void AtListRank(int32_t count)
{
    if (count < 2 || count > 3 || (count == 2 && !FMNStackRoom())) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (count == 2) FMNStackPushZero();
    if (!NStackCheckPatG()) return;
    int32_t order = NStackPopInt();
    if (order != 0 && order != 1) {
        AtCheckArgCount(3, 1);
        return;
    }
    gRank = {0, false, 1, 1};
    FMArgWalkNumericRuns(CountAgainstValue, CountRunAgainstValue);
    // A range that cannot be read has turned the value into ERR.
    bool read = NStackClassifyAt(0) != kFMTagErr;
    FMNStackDrop();
    if (!read || gRank.status == 3 || !(gRank.status & 1 || gRank.found))
        FMNStackPushErr();
    else if (gRank.status & 1)
        FMNStackPushNA();
    else
        NStackPushUnsigned(order ? gRank.smaller : gRank.greater);
}
