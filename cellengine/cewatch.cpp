// Range watchers of the engine's documents: watching a range for a document, telling a target,
// and the "Recalc" task's busy flag around the notices.
#include "cellengine/cewatch.h"

#include "cellengine/cenotify.h"
#include "cellengine/cetasks.h"

namespace {

const CMWatchHooks kHooks = {.notifyTarget = CENotifyTarget, .recalcTaskBusy = CMRecalcTaskBusy};

}  // namespace

void CENotifyTarget(CMWatchTarget* target, uint32_t value)
{
    if (target && !CERangeNoticesSuspended())
        static_cast<CEWatchTarget*>(target)->OnWatchedRangeChanged(value);
}

uint32_t CEDocWatchRange(CEDocument* doc, CEWatchTarget* target, uint32_t value, uint32_t key,
                         uint32_t subKey, CMRefHandle reference)
{
    target->owner = doc;
    return CMWatchAdd(target, value, key, subKey, reference, 1);
}

const CMWatchHooks* CEWatchHooks() { return &kHooks; }
