// Range watchers: objects of the cell engine that hear when the cells of a range change, through
// a recalculation or through a change of what a name stands for. Each watcher names its range by
// a reference record and its object (the target) and is told, with its value, by the engine's
// notice entry. Only the first watcher of a target marks the formulas of its range and is told.
// Adding and removing watchers is journalled (operations 35 and 36). Results are 0 or a code;
// user-interface thread only.
#pragma once

#include "core/cellmgr/cmref.h"

#include <cstdint>

// What a watcher notifies: the cell engine's objects begin with their owner, by which the
// watchers of one owner are removed together.
struct CMWatchTarget {
    const void* owner;
};

// What the cell engine registers for watchers; every entry may be null.
struct CMWatchHooks {
    void (*notifyTarget)(CMWatchTarget* target, uint32_t value) = nullptr;  // the target's range changed
    // The "Recalc" task's busy flag, set around the watchers' notices and the application's
    // notice that a recalculation finished.
    void (*recalcTaskBusy)(uint32_t on) = nullptr;
};
void CMWatchSetHooks(const CMWatchHooks* hooks);  // the table stays the caller's
const CMWatchHooks* CMWatchGetHooks();

// Adds a watcher at the end of the list; it holds a use of the reference of its own. With
// journal the addition is journalled (undo removes the watcher). 0 or kCMErrOutOfMemory (no
// watcher then).
uint32_t CMWatchAdd(CMWatchTarget* target, uint32_t value, uint32_t key, uint32_t subKey,
                    CMRefHandle reference, uint32_t journal);
// Removes the first watcher of the target with the sub-key (0 when there is none).
uint32_t CMWatchRemove(CMWatchTarget* target, uint32_t subKey, uint32_t journal);
// Removes every watcher whose target belongs to the owner and whose key matches (key 0: any),
// until a removal fails.
uint32_t CMWatchRemoveAll(const void* owner, uint32_t key, uint32_t journal);
// Tells watchers now: without a reference those whose reference lies in a linked file that is
// not loaded, with one those whose range meets its range (its resolution error returned).
uint32_t CMWatchersNotifyRange(const CMRefRecord* reference);
// Marks dirty every formula that is kept dirty through range changes (read through names).
uint32_t CMFormulasRecheck();
