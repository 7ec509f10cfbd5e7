// The argument check of the database @functions, which hands the arguments to the database
// engine's selection.
#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"

uint8_t NStackCheckDbArgs(uint32_t n)
{
    FMDbCallCountSet(FMDbCallCount() + 1);
    if (n < 2 || FMNStackDepth() < n) {
        NStackDropPushErr(n);
        return kFMTagErr;
    }
    // From the last argument: the criteria (anything but NA), the field, the further inputs; the
    // first input is the selection's to judge.
    NStackClassifyArgs(n - 1);
    gFMCheckResult = 0;
    if (n == 2) {
        NStackCheckArgType(0, kFMMaskValue);
    } else {
        NStackCheckArgType(0, kFMMaskNotNA);
        NStackCheckArgType(1, kFMMaskValue);
        for (uint32_t d = 2; d + 1 < n; ++d) NStackCheckArgType(d, kFMMaskStringOrRange);
    }
    if (gFMCheckResult) {
        NStackFailArgs(n);
        return NStackClassifyAt(0);
    }
    const FMEvalHooks* hooks = FMGetEvalHooks();
    if (hooks && hooks->criteriaArgs)
        hooks->criteriaArgs(n);
    else
        NStackDropPushErr(n);
    return NStackClassifyAt(0);
}
