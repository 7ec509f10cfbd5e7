// Library contexts and their error routine.
#include "platform/storage/storage_internal.h"

#include <new>

// Creates a context with no containers counted, frees it only while that count is zero, and passes
// error numbers on to its callback.
uint32_t StgContextOpen(StgErrorFn onError, void* data, StgContext** out)
{
    if (!out) return kStgBadArgument;
    *out = new (std::nothrow) StgContext{onError, data, 0, false};
    return *out ? kStgOk : kStgIoError;
}

uint32_t StgContextClose(StgContext* context)
{
    if (!context || context->containers) return kStgBadArgument;
    delete context;
    return kStgOk;
}

void StgContextError(StgContext* context, uint32_t number)
{
    if (!context) return;
    // Set even without a callback, and kept until StgBeginCall clears it.
    context->failed = true;
    if (context->onError) context->onError(context, number, context->data);
}
