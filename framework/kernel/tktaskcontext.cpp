// The error-frame contexts of tasks, with a pool of spares.
#include "framework/kernel/tktask.h"

#include "platform/services/svcframe.h"

namespace {

constexpr int kSpareContexts = 20;
TKFrameContext* spares[kSpareContexts];
int spareCount = 0;

}  // namespace

TKFrameContext* TKFrameContextOp(int op, TKFrameContext** field, TKFrameContext* context,
                                 TKFrameContext** out)
{
    switch (op) {
    case 1:
        context = spareCount ? spares[--spareCount] : SvcSubAllocService().NewContext();
        if (field) *field = context;
        return context;
    case 2:
        // A context that still holds frames is never handed to another task.
        if (!context) return nullptr;
        if (spareCount < kSpareContexts && SvcFrameDepth(context) == 0)
            spares[spareCount++] = context;
        else
            SvcSubAllocService().DeleteContext(context);
        return nullptr;
    case 4:
        if (out) *out = TKGetFrameContext();
        TKSetFrameContext(context);
        return context;
    default:
        return nullptr;
    }
}
