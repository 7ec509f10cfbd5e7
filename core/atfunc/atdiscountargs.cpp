// Arguments of the discount security and coupon schedule bodies: dates given as serials or as
// date texts, the other arguments as numbers.
#include "core/atfunc/atdiscount_internal.h"

#include "core/atfunc/atdate.h"
#include "core/atfunc/atdateops.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>

int32_t AtPopDateArg()
{
    double x = 0;
    gFMCheckResult = 0;
    NStackClassifyAt(0);
    bool value = NStackCheckArgType(0, kFMMaskValue);
    if (value && (NStackClassifyAt(0) & kFMTagString)) AtDateValueOfText(1);
    bool number = value && NStackClassifyAt(0) == kFMTagNumber;
    if (number) x = std::trunc(FMNStackAt(0)->number);
    FMNStackDrop();
    return number && AtDateSerialValid(x) ? int32_t(x) : 0;
}

bool ATPopSecurityArgs(int32_t count, uint32_t dates, double* out)
{
    bool ok = true;
    for (int32_t i = count - 1; i >= 0; --i) {
        if (dates >> i & 1) {
            out[i] = AtPopDateArg();
            continue;
        }
        ok = ATNumberAt(0, &out[i]) && ok;
        FMNStackDrop();
    }
    return ok;
}
