// Factorials, their logarithms, combinations and permutations: the integer arguments are taken
// with the nudged truncation, so that a value a few units in the last place short of an integer
// counts as that integer.
#include "core/atfunc/atgamma.h"

#include "core/atfunc/atdistnum.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"

namespace {

// A count rounded to its integer: the value function's result is within a few units in the last
// place of it.
double RoundedCount(double r) { return FMTruncNudgedValue(r + 0.5); }

}  // namespace

void AtFactorial(int32_t count)
{
    if (!ATTakeNumbers(count, 1, 1)) return;
    AtFactorialEval();
    AtTruncNudged();
}

void AtLnFactorial(int32_t count)
{
    if (ATTakeNumbers(count, 1, 1)) AtLnFactorialEval();
}

void AtCombinations(int32_t count)
{
    ATApplyToArgs(count, 2, [](const double* a) {
        return RoundedCount(ATCombinationsValue(FMTruncNudgedValue(a[0]), FMTruncNudgedValue(a[1])));
    });
}

void AtPermutations(int32_t count)
{
    double a[2];
    if (!ATTakeNumberArgs(count, 2, 2, a)) return;
    double k = FMTruncNudgedValue(a[1]);
    if (k < 0) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATReplaceArgsBy(2, RoundedCount(ATPermutationsValue(FMTruncNudgedValue(a[0]), k)));
}
