// The walks and the running sum that the list statistics bodies share.
#include "core/atfunc/atstat_internal.h"

#include "core/formula/fmstack.h"

#include <cmath>

bool gATNumbersOnly = false;
ATAccumulator gATSum = {};

void ATResetSum() { gATSum = {}; }

void ATAddValue()
{
    uint8_t kind = NStackClassifyAt(0);
    if (kind == kFMTagErr) gATSum.err = true;
    else if (kind == kFMTagNA) gATSum.na = true;
    else gATSum.sum += FMNStackAt(0)->number;  // texts and blanks hold 0
    FMNStackDrop();
}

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

ATArgWalk ATListWalk() { return gATNumbersOnly ? FMArgWalkNumeric : FMArgForEachCell; }

bool ATWalkArgs(uint32_t count, uint32_t above, ATArgWalk walk, FMCellCallback callback, uint32_t* values)
{
    *values = 0;
    for (uint32_t i = 0; i < count; ++i) {
        FMNStackPushCopy(above + count - 1 - i);
        *values += walk(callback);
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
