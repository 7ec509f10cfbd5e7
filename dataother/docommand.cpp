// The steps the data-analysis commands share: arguments rebound to the owner document, the
// references behind them, the presets written, failures reported.
#include "dataother/docommands.h"

#include "framework/kernel/tkreport.h"

RGcRange* DORebindArgument(CLcFolder* doc, TKValue* arg)
{
    bool object = arg->type == kTKValObject || arg->type == kTKValIdentity;
    RGcRange* range = object ? RGRangeOf(reinterpret_cast<TKcObject*>(arg->payload)) : nullptr;
    if (!range) return nullptr;
    RGcRange* rebound = CERebindRange(doc, range);
    // Only a range that rebinding replaced is written back. The old value is cleared before the
    // new object goes into the record.
    if (rebound != range) {
        TKValueClear(arg);
        TKValueSet(arg, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(rebound)), kTKValObject);
    }
    return rebound;
}

const CMRefRecord* DOReferenceOf(RGcRange* range, CMRefRecord* out)
{
    const CMRefRecord* target = range ? CERefHolderTarget(&range->holder) : nullptr;
    if (!target) return nullptr;
    const CMRefRecord* named = CMRefDeref(target);
    if (CMRefIsNotRange(target) && named && CMRefKind(named) == kCMRefAnalysisName) return target;
    // A non-zero result from the resolver means failure, and the unresolved target is returned in
    // place of out. A caller that needs plain cells must check that it got its own record back, as
    // the backsolver's FirstCell does, before it reads that record.
    return CMRefResolve(range->holder.Reference(), out, 2) ? target : out;
}

void DOStorePreset(CLcFolder* doc, uint32_t id, TKValue* arg) { TKSetById(doc, 0, id, arg, kTKCallQuiet); }

void DOClearPreset(CLcFolder* doc, uint32_t id)
{
    TKValue empty;
    TKValueInitRecord(&empty);
    DOStorePreset(doc, id, &empty);
}

void DOReportIfFailed(uint32_t code)
{
    // A non-zero code raises, so nothing after this call runs in the command. Cleanup and presets
    // have to come before it.
    if (code) TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
}
