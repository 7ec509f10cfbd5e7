// The engine's error reports, message choices and resource texts.
#include "cellengine/cereport.h"

#include "core/system/cmerror.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32msgbox.h"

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

int CEMessageChoice(uint32_t id, uint32_t style)
{
    char text[1024];
    uint16_t length = sizeof text;
    TKFormatResMessage(id, text, &length, nullptr, nullptr, nullptr, 0);
    return MessageBoxA(0, text, nullptr, style);
}
