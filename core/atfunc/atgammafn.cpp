// The gamma function, its logarithm and the beta function; the poles at zero and the negative
// integers take the failure exit.
#include "core/atfunc/atgamma.h"

#include "core/atfunc/atdistnum.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

void AtLnGamma(int32_t count)
{
    if (ATTakeNumbers(count, 1, 1)) AtLnGammaEval();
}

void AtGamma(int32_t count)
{
    double x;
    if (!ATTakeNumberArgs(count, 1, 1, &x)) return;
    if (AtGammaPoleTest(&x)) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATReplaceTop(ATGammaValue(x));
}

void AtBeta(int32_t count)
{
    double a[3];
    if (!ATTakeNumberArgs(count, 2, 2, a)) return;
    a[2] = a[0] + a[1];
    if (AtGammaPoleTest(&a[0]) || AtGammaPoleTest(&a[1]) || AtGammaPoleTest(&a[2])) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATReplaceArgsBy(2, ATBetaValue(a[0], a[1]));
}
