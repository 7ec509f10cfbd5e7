// The median of lists of values, and the k-th largest and smallest value of a list.
#include "core/atfunc/atorderstat.h"

#include "core/atfunc/atorderstat_internal.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <algorithm>
#include <functional>

namespace {

void Median(int32_t count, ATArgWalk walk)
{
    if (count < 1 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint32_t n = uint32_t(count);
    ATOrderValues v;
    // Gathering leaves the arguments on the stack, so the failure answer passes 0 as popped.
    ATGathered g = ATGatherValues(n, 0, walk, true, &v);
    if (g != ATGathered::kReady) {
        ATAnswerGathered(g, count, 0);
        return;
    }
    // kReady means n is at least 1, so m - 1 is read only when n is 2 or more. Sorted 1, 3, 5, 9
    // gives m = 2 and (5 + 3) / 2 = 4.
    uint32_t m = v.n / 2;
    double median = v.n % 2 ? v.at[m] : (v.at[m] + v.at[m - 1]) / 2;
    ATReplaceArgs(n, 0, median);
}

// data, k: the k-th value from the top (larger) or from the bottom.
void KthValue(int32_t count, bool larger)
{
    if (count != 2 || FMNStackDepth() < 2) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATOrderValues v;
    // k lies above the data, hence the 1 entry above. The values stay unsorted because nth_element
    // places the one needed.
    ATGathered g = ATGatherValues(1, 1, FMArgWalkNumericRuns, false, &v);
    if (g != ATGathered::kReady) {
        ATAnswerGathered(g, count, 0);
        return;
    }
    // Popped only after the walk, which counted k as an entry above; from here just the data
    // argument remains to be replaced.
    int32_t k = NStackPopInt();
    if (k < 1 || uint32_t(k) > v.n) {
        AtCheckArgCount(count, 1);
        return;
    }
    // Duplicates each take a rank: in 7, 7, 5 the second largest is 7.
    if (larger)
        std::nth_element(v.at, v.at + k - 1, v.at + v.n, std::greater<double>());
    else
        std::nth_element(v.at, v.at + k - 1, v.at + v.n);
    ATReplaceArgs(1, 0, v.at[k - 1]);
}

}  // namespace

void AtMedian(int32_t count) { Median(count, FMArgForEachCellRuns); }
void AtNumericMedian(int32_t count) { Median(count, FMArgWalkNumericRuns); }
void AtKthLargest(int32_t count) { KthValue(count, true); }
void AtKthSmallest(int32_t count) { KthValue(count, false); }
