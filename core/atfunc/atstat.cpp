// The sum, average and count @functions, the numbers-only forms of the list bodies, and the
// table that registers every list statistics body.
#include "core/atfunc/atstat.h"

#include "core/atfunc/atbodyrows.h"
#include "core/atfunc/atstat_internal.h"
#include "core/formula/fmstack.h"

namespace {

// The plain body run over the numbers-only walk.
void NumbersOnly(FMBody body, int32_t count)
{
    gATNumbersOnly = true;
    body(count);
    gATNumbersOnly = false;
}

// Sum of all values, divided by their number when averaging.
void SumOrAverage(int32_t count, bool average)
{
    uint32_t n = uint32_t(count), values;
    ATResetSum();
    if (!ATPushPlaceholder(n)) return;
    if (!ATWalkArgs(n, 1, ATListWalk(), ATAddValue, ATAddRun, &values)) {
        ATReplaceArgs(n, 1, FMErrValue());
        return;
    }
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

namespace {

// X(number, body, extended)
#define AT_STAT_BODIES(X) \
    X(80, AtListSum, false) \
    X(81, AtListAverage, false) \
    X(82, AtListCount, false) \
    X(83, AtListMin, false) \
    X(84, AtListMax, false) \
    X(87, AtListVarPopulation, false) \
    X(88, AtListStdDevPopulation, false) \
    X(125, AtListSumOfProducts, false) \
    X(135, AtListVarSample, false) \
    X(136, AtListStdDevSample, false) \
    X(143, AtListRank, false) \
    X(153, AtNumericAverage, false) \
    X(154, AtNumericCount, false) \
    X(155, AtNumericMax, false) \
    X(156, AtNumericMin, false) \
    X(157, AtNumericStdDevPopulation, false) \
    X(158, AtNumericVarPopulation, false) \
    X(159, AtNumericStdDevSample, false) \
    X(160, AtNumericVarSample, false) \
    X(336, AtCountBlankCells, true)

const ATBodyRow kBodies[] = {AT_STAT_BODIES(AT_BODY_ROW)};

}  // namespace

void ATRegisterStatBodies() { ATRegisterRows(kBodies); }
