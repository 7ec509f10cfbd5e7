// The engine's side of the store's range watchers: the objects that hear when the cells of a
// range change (range objects and whatever shows or uses them), watched for a document, which
// owns them, and told through their notification interface.
#pragma once

#include "cellengine/cedoc.h"
#include "core/cellmgr/cmwatch.h"

#include <cstdint>

// An engine object told when its watched range changed; the document it is watched for is its
// owner.
class CEWatchTarget : public CMWatchTarget {
public:
    CEWatchTarget() : CMWatchTarget{nullptr} {}
    virtual ~CEWatchTarget() = default;
    virtual void OnWatchedRangeChanged(uint32_t value) = 0;
};

// Tells a target with the watcher's value, unless the engine's range notices are suspended.
void CENotifyTarget(CMWatchTarget* target, uint32_t value);
// Watches a range for the document (journalled): the target's owner becomes the document, which
// drops its watchers when it closes. 0 or kCMErrOutOfMemory.
uint32_t CEDocWatchRange(CEDocument* doc, CEWatchTarget* target, uint32_t value, uint32_t key,
                         uint32_t subKey, CMRefHandle reference);
// The table the store tells watchers through (static); CEEngineStartup registers it.
const CMWatchHooks* CEWatchHooks();
