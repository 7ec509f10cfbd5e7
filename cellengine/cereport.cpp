#include "cellengine/cereport.h"

#include "core/system/cmerror.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"

void CEReportError(uint32_t code)
{
    if (code == kCMErrChangeRefused) TKThrow(code);
    if (code == kCMErrOutOfMemory) code = kTKErrOutOfMemory;
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    // A code whose severity only warns comes back here; the caller still must not go on.
    TKThrow(code);
}

const char* CELoadString(uint32_t id)
{
    uint16_t length = 0;
    return TKLoadString(id, &length);
}
