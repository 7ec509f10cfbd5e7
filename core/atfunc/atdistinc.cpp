// The regularized incomplete beta and gamma functions as @functions.
#include "core/atfunc/atdist.h"

#include "core/atfunc/atdistnum.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

void AtIncBeta(int32_t count)
{
    double a[3];
    if (!ATTakeNumberArgs(count, 3, 3, a)) return;
    // The evaluator pushes its own result, so the arguments must go first; an x outside 0 to 1
    // needs no test here, as it comes back as ERR.
    FMNStackDropN(3);
    AtIncBetaEval(a[0], a[1], a[2]);
}

void AtIncGamma(int32_t count)
{
    double a[3];
    if (!ATTakeNumberArgs(count, 2, 3, a)) return;
    // Without a third argument, or with 0, the result is P(a, x); 1 selects Q(a, x).
    int32_t upper = count == 3 ? ATShortOf(a[2]) : 0;
    if (!(a[0] > 0 && a[1] >= 0) || (upper != 0 && upper != 1)) {
        AtCheckArgCount(count, 0);
        return;
    }
    FMNStackDropN(uint32_t(count));
    if (upper)
        AtGammaContFrac(a[0], a[1]);
    else
        AtGammaSeries(a[0], a[1]);
}
