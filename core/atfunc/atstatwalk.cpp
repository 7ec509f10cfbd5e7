// The walks and the running sum that the list statistics bodies share.
#include "core/atfunc/atstat_internal.h"

#include "core/formula/fmstack.h"

#include <cmath>

bool gATNumbersOnly = false;
ATAccumulator gATSum = {};

void ATResetSum() { gATSum = {}; }

namespace {

// An ERR or NA value remembered, any other added (texts and blanks hold 0).
void Add(uint8_t kind, double x)
{
    if (kind == kFMTagErr) gATSum.err = true;
    else if (kind == kFMTagNA) gATSum.na = true;
    else gATSum.sum += x;
}

}  // namespace

void ATAddValue()
{
    uint8_t kind = NStackClassifyAt(0);
    Add(kind, FMNStackAt(0)->number);
    FMNStackDrop();
}

// In the order the cells come, as one by one, so that the sum does not change; a number that is
// not finite is sorted out as its classification on the stack would.
void ATAddRun(const uint64_t* bits, uint32_t n)
{
    long double sum = gATSum.sum;
    for (uint32_t i = 0; i < n; ++i) {
        double x = FMRunNumber(bits, i);
        if (std::isfinite(x)) sum += x;
        else Add(FMNumberErrKind(x), x);
    }
    gATSum.sum = sum;
}

void ATSkipRun(const uint64_t*, uint32_t) {}

double ATSumResult(long double divisor)
{
    if (gATSum.err) return FMErrValue();
    if (gATSum.na) return FMNAValue();
    double r = double(gATSum.sum / divisor);
    return std::isfinite(r) ? r : FMErrValue();
}

bool ATPushPlaceholder(uint32_t count)
{
    if (FMNStackRoom() < 3) {
        NStackDropPushErr(count);
        return false;
    }
    FMNStackPushZero();
    return true;
}

ATArgWalk ATListWalk() { return gATNumbersOnly ? FMArgWalkNumericRuns : FMArgForEachCellRuns; }

bool ATWalkArgs(uint32_t count, uint32_t above, ATArgWalk walk, FMCellCallback callback, FMNumberRunCallback run,
                uint32_t* values)
{
    *values = 0;
    for (uint32_t i = 0; i < count; ++i) {
        FMNStackPushCopy(above + count - 1 - i);
        *values += walk(callback, run);
        if (NStackClassifyAt(0) == kFMTagErr) return false;
    }
    return true;
}

void ATReplaceArgs(uint32_t count, uint32_t above, double x)
{
    FMNStackDropN(count + above);
    switch (FMNumberErrKind(x)) {
    case kFMTagErr: FMNStackPushErr(); break;
    case kFMTagNA: FMNStackPushNA(); break;
    default: NStackPushReal(x);
    }
}
