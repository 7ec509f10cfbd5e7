// The string objects' pool and the start-up and end of the string services.
#include "framework/kernel/tkstring_internal.h"

#include "framework/kernel/tkframe.h"

namespace {

TKPoolId gPool = 0;
bool gEnded = false;

}  // namespace

TKPoolId TKStringPool()
{
    if (gPool == 0 && !gEnded) gPool = TKPoolCreate(kTKMemZeroFill, 0, "TKcString", kTKCleanupKeep);
    return gPool;
}

bool TKStringPoolGone() { return gEnded; }

void TKStringServicesInit()
{
    gEnded = false;
    TKStringPool();
}

void TKStringServicesTerm()
{
    if (gPool) TKPoolDestroy(gPool);
    gPool = 0;
    gEnded = true;
    TKStringForgetConvBuffer();
}
