// The sum, average and count @functions and the numbers-only forms of the list bodies.
#include "core/atfunc/atstat.h"

#include "core/atfunc/atstat_internal.h"
#include "core/formula/fmstack.h"

namespace {

// The plain body run over the numbers-only walk.
void NumbersOnly(FMBody body, int32_t count)
{
    // ATListWalk picks its walk by this global flag, so it has to be set before the body runs;
    // clearing it afterwards gives later list bodies the default walk again.
    gATNumbersOnly = true;
    body(count);
    gATNumbersOnly = false;
}

// Sum of all values, divided by their number when averaging.
void SumOrAverage(int32_t count, bool average)
{
    uint32_t n = uint32_t(count), values;
    // gATSum is shared between bodies, so a sum or an ERR or NA flag left by an earlier one must
    // go first.
    ATResetSum();
    // On false the arguments have already become ERR, so the stack must not be touched again.
    if (!ATPushPlaceholder(n)) return;
    if (!ATWalkArgsIntoSum(n, 1, ATListWalk(), ATAddValue, ATAddRun, &values)) {
        ATReplaceArgs(n, 1, FMErrValue());
        return;
    }
    // Values 2, 4 and 6 give 12 / 3 = 4; an average of none is ERR, while a plain sum goes on with
    // divisor 1.
    if (average && values == 0) {
        ATReplaceArgs(n, 1, FMErrValue());
        return;
    }
    ATReplaceArgs(n, 1, ATSumResult(average ? values : 1));
}

}  // namespace

void AtListSum(int32_t count) { SumOrAverage(count, false); }
void AtListAverage(int32_t count) { SumOrAverage(count, true); }

void AtListCount(int32_t count)
{
    uint32_t n = uint32_t(count), values;
    if (!ATPushPlaceholder(n)) return;
    // Delivered values are popped unread, so an ERR or NA among them does not become the result.
    bool read = ATWalkArgs(n, 1, ATListWalk(), FMNStackDrop, ATSkipRun, &values);
    ATReplaceArgs(n, 1, read ? double(values) : FMErrValue());
}

void AtNumericAverage(int32_t count) { NumbersOnly(AtListAverage, count); }
void AtNumericCount(int32_t count) { NumbersOnly(AtListCount, count); }
void AtNumericMax(int32_t count) { NumbersOnly(AtListMax, count); }
void AtNumericMin(int32_t count) { NumbersOnly(AtListMin, count); }
void AtNumericStdDevPopulation(int32_t count) { NumbersOnly(AtListStdDevPopulation, count); }
void AtNumericVarPopulation(int32_t count) { NumbersOnly(AtListVarPopulation, count); }
void AtNumericStdDevSample(int32_t count) { NumbersOnly(AtListStdDevSample, count); }
void AtNumericVarSample(int32_t count) { NumbersOnly(AtListVarSample, count); }
