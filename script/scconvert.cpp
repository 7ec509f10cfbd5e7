// The target of a typed value.
#include "script/scconvert.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"

// The failed flag is set before the report and the throw, so the caller's record still shows the
// refusal once the error is caught.
void* SCHandleTarget(TKValue* value)
{
    if (value->type == kTKValReal) return value;
    if (value->type == kTKValId) {
        value->flags |= kTKValUnsupported;
        TKReportError(kTKErrCannotConvert, nullptr, nullptr, nullptr, 0, 0);
        TKThrow(kTKErrCannotConvert);
    }
    return reinterpret_cast<void*>(value->payload);
}
