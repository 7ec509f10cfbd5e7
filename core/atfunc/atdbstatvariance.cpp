// The database variances and standard deviations, in two selections: the mean first, then the
// squared deviations from it.
#include "core/atfunc/atdbstat.h"

#include "core/atfunc/atdbstat_internal.h"
#include "core/atfunc/atmath.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"

namespace {

void AddSquaredDeviation()
{
    uint8_t kind = NStackClassifyAt(0);
    if (kind == kFMTagErr)
        gATDb->err = true;
    else if (kind == kFMTagNA)
        gATDb->na = true;
    else {
        double d = (kind == kFMTagNumber ? FMNStackAt(0)->number : 0.0) - gATDb->mean;
        gATDb->sum += d * d;
    }
    FMNStackDrop();
}

// divisorOffset: 1 for the sample forms, 0 for the population forms.
void AtDbVariance(int32_t count, uint32_t divisorOffset)
{
    uint32_t n = uint32_t(count);
    if (count < 2 || FMNStackDepth() < n || FMNStackRoom() < n + 4) {
        NStackDropPushErr(count > 0 ? n : 0);
        return;
    }
    // The first selection takes copies of the arguments; both count as one call.
    uint32_t calls = FMDbCallCount();
    for (uint32_t i = 0; i < n; ++i) FMNStackPushCopy(n - 1);
    ATDbAccumulator first{};
    if (!ATDbSelect(n, &first, ATDbAdd)) {
        NStackCollapse(n);  // the copies' ERR or NA takes the arguments' place
        return;
    }
    if (first.err || first.na || !first.values) {
        ATDbReplaceTop(first, FMErrValue());
        NStackCollapse(n);
        return;
    }
    FMNStackDrop();
    FMDbCallCountSet(calls);
    ATDbAccumulator second{};
    second.mean = double(first.sum / first.values);
    if (!ATDbSelect(n, &second, AddSquaredDeviation)) return;
    if (second.values < divisorOffset + 1) {
        NStackDropPushErr(1);
        return;
    }
    ATDbReplaceTop(second, double(second.sum / (second.values - divisorOffset)));
}

}  // namespace

void AtDbVarPopulation(int32_t count) { AtDbVariance(count, 0); }
void AtDbVarSample(int32_t count) { AtDbVariance(count, 1); }

void AtDbStdDevPopulation(int32_t count)
{
    AtDbVariance(count, 0);
    AtSquareRoot(1);
}

void AtDbStdDevSample(int32_t count)
{
    AtDbVariance(count, 1);
    AtSquareRoot(1);
}
