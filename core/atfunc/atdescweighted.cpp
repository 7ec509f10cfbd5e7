// The weighted average: the sum of products of the values and the weights over the weights' sum,
// or over their count.
#include "core/atfunc/atdescstat.h"

#include "core/atfunc/atmathargs.h"
#include "core/atfunc/atstat.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

void AtWeightedAverage(int32_t count)
{
    double flag = 0;
    uint32_t n = uint32_t(count);
    if (count < 2 || count > 3 || FMNStackDepth() < n || (count == 3 && !ATNumberAt(0, &flag)) ||
        (ATShortOf(flag) != 0 && ATShortOf(flag) != 1)) {
        AtCheckArgCount(count, 0);
        return;
    }
    // Room for two copies and the list bodies' working entries over them.
    if (FMNStackRoom() < 5) {
        NStackDropPushErr(n);
        return;
    }
    uint32_t weights = n - 2;  // depth of the weights argument
    FMNStackPushCopy(weights + 1);
    FMNStackPushCopy(weights + 1);
    AtListSumOfProducts(2);
    FMNStackPushCopy(weights + 1);
    ATShortOf(flag) ? AtListCount(1) : AtListSum(1);
    FMNStackDiv();
    NStackCollapse(n);
}
