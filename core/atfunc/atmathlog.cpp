// Square root, logarithms and the exponential: the run-time functions on the top number; a
// result outside the domain or at a pole is not finite and becomes ERR.
#include "core/atfunc/atmath.h"

#include "core/atfunc/atmathargs.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"

#include <cmath>

void AtSquareRoot(int32_t count)
{
    ATApplyToTop(count, [](double x) { return std::sqrt(x); });
}
void AtLog10(int32_t count)
{
    ATApplyToTop(count, [](double x) { return std::log10(x); });
}
void AtNaturalLog(int32_t count)
{
    ATApplyToTop(count, [](double x) { return std::log(x); });
}

void AtExponential(int32_t count)
{
    if (!ATTakeNumbers(count, 1, 1)) return;
    AtExpFlushed();
    FMNStackClassifyTop();
}
