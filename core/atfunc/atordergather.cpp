// The values of the order statistics: counted with their ERR and NA status, then copied into an
// array of the general pool and sorted.
#include "core/atfunc/atorderstat_internal.h"

#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkmemory.h"

#include <algorithm>
#include <cstring>

namespace {

// 0 clean, 1 an NA was seen, 3 an ERR (which an NA after it does not undo).
uint32_t gStatus;
double* gFill;  // the next free real of the array
double* gFillEnd;

void Note(uint8_t kind)
{
    if (kind == kFMTagErr)
        gStatus = 3;
    else if (kind == kFMTagNA && gStatus != 3)
        gStatus = 1;
}
void CountValue()
{
    Note(NStackClassifyAt(0));
    FMNStackDrop();
}
void CountRun(const uint64_t* bits, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) Note(FMNumberErrKind(FMRunNumber(bits, i)));
}

// Texts and blanks hold 0 in their number slots.
void StoreValue()
{
    if (gFill < gFillEnd) *gFill++ = FMNStackAt(0)->number;
    FMNStackDrop();
}
void StoreRun(const uint64_t* bits, uint32_t n)
{
    uint32_t room = uint32_t(gFillEnd - gFill), taken = std::min(n, room);
    std::memcpy(gFill, bits, taken * sizeof(double));
    gFill += taken;
}

}  // namespace

ATOrderValues::~ATOrderValues() { TKMemFree(at); }

ATGathered ATGatherValues(uint32_t count, uint32_t above, ATArgWalk walk, bool sort, ATOrderValues* out)
{
    // The placeholder that an unreadable range turns into ERR, a copy of an argument and a cell.
    if (FMNStackRoom() < 3) return ATGathered::kNoMemory;
    FMNStackPushZero();
    gStatus = 0;
    uint32_t n;
    bool read = ATWalkArgs(count, above + 1, walk, CountValue, CountRun, &n);
    if (!read || gStatus == 3 || n == 0) {
        FMNStackDrop();
        return ATGathered::kFail;
    }
    if (gStatus == 1) {
        FMNStackDrop();
        return ATGathered::kNA;
    }
    if (n > UINT32_MAX / sizeof(double)) {
        FMNStackDrop();
        return ATGathered::kNoMemory;
    }
    out->at =
        static_cast<double*>(TKMemAlloc(kTKGeneralPool, n * uint32_t(sizeof(double)), 0, kTKCleanupNone));
    if (!out->at) {
        FMNStackDrop();
        return ATGathered::kNoMemory;
    }
    gFill = out->at;
    gFillEnd = out->at + n;
    read = ATWalkArgs(count, above + 1, walk, StoreValue, StoreRun, &n);
    FMNStackDrop();
    out->n = uint32_t(gFill - out->at);
    if (!read || out->n == 0) return ATGathered::kFail;
    if (sort) std::sort(out->at, out->at + out->n);
    return ATGathered::kReady;
}

void ATAnswerGathered(ATGathered g, int32_t count, int32_t popped)
{
    uint32_t own = uint32_t(count - popped);
    if (g == ATGathered::kFail)
        AtCheckArgCount(count, popped);
    else if (g == ATGathered::kNA)
        NStackDropPushNA(own);
    else
        NStackDropPushErr(own);
}
