// The sum of every n-th value of lists after an offset, positions counted across the lists with
// absent cells among them.
#include "core/atfunc/atlistagg.h"

#include "core/atfunc/atmathargs.h"
#include "core/atfunc/atstat_internal.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

namespace {

struct Selection {
    int32_t offset;  // positions still to pass over before the first one taken; -1 once taken
    int32_t step;
    int32_t sinceTaken;  // positions since the last one taken
} gNth;

// Whether the value at the next position is taken.
bool NthSelect()
{
    if (gNth.offset >= 0) {
        if (--gNth.offset >= 0) return false;
    } else if (++gNth.sinceTaken < gNth.step) {
        return false;
    }
    gNth.sinceTaken = 0;
    return true;
}

void Take(double x)
{
    switch (FMNumberErrKind(x)) {
    case kFMTagErr:
        gATSum.err = true;
        break;
    case kFMTagNA:
        gATSum.na = true;
        break;
    default:
        ATSumAdd(x);
    }
}

void AtNthSelect()
{
    if (NthSelect()) {
        uint8_t kind = NStackClassifyAt(0);
        // Texts and blanks hold 0.
        Take(kind == kFMTagErr ? FMErrValue() : kind == kFMTagNA ? FMNAValue() : FMNStackAt(0)->number);
    }
    FMNStackDrop();
}

void NthSelectRun(const uint64_t* bits, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        if (NthSelect()) Take(FMRunNumber(bits, i));
}

// The offset and the step as integers into gNth: false when either is no value or out of range.
bool TakeOffsetAndStep(uint32_t n)
{
    double offset, step;
    if (!ATNumberAt(n - 1, &offset) || !ATNumberAt(n - 2, &step)) return false;
    NStackPushReal(step);
    gNth.step = NStackPopInt();
    NStackPushReal(offset);
    gNth.offset = NStackPopInt();
    gNth.sinceTaken = 0;
    return gNth.step > 0 && gNth.offset >= 0;
}

}  // namespace

// ERR and NA arguments reach this body: the offset and the step decide, the lists' values count
// only where they are taken.
void AtSumEveryNth(int32_t count)
{
    if (count < 3 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint32_t n = uint32_t(count), values;
    uint8_t offsetKind = NStackClassifyAt(n - 1), stepKind = NStackClassifyAt(n - 2);
    if (offsetKind != kFMTagErr && stepKind != kFMTagErr &&
        (offsetKind == kFMTagNA || stepKind == kFMTagNA)) {
        NStackDropPushNA(n);
        return;
    }
    // Room for the walk above the arguments, and for the conversions on the way.
    if (!ATPushPlaceholder(n)) return;
    bool valid = offsetKind != kFMTagErr && stepKind != kFMTagErr && TakeOffsetAndStep(n + 1);
    if (!valid) {
        FMNStackDrop();
        AtCheckArgCount(count, 0);
        return;
    }
    ATResetSum();
    bool read = ATWalkArgs(n - 2, 1, FMArgWalkAllRuns, AtNthSelect, NthSelectRun, &values);
    ATReplaceArgs(n, 1, read ? ATSumResult(1) : FMErrValue());
}
