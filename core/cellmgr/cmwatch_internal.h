// The watcher record and the list, shared by the watchers' list and their notice pass.
#pragma once

#include "core/cellmgr/cmwatch.h"

#include <cstdint>

struct CMRangeWatcher {
    CMRangeWatcher* previous;
    CMRangeWatcher* next;
    CMRefHandle reference;  // the watched range; the watcher holds a use of it
    CMWatchTarget* target;
    uint32_t key;
    uint32_t subKey;
    uint32_t value;  // handed to the target with every notice
    uint32_t fired;  // its range changed and the notice is due
    uint32_t duplicate;  // another watcher of its target came first: it neither marks nor is told
    bool linked;  // in the list (a watcher dropped with undo waits out of it)
    CMRangeWatcher* buried;  // dropped during a walk: freed when the walk ends
};

struct CMWatchList {
    CMRangeWatcher* head = nullptr;
    CMRangeWatcher* tail = nullptr;
    bool pending = false;  // fired watchers wait for the next "Recalc" step
    uint32_t walking = 0;  // walks in progress: dropped watchers wait in the graveyard
    CMRangeWatcher* graveyard = nullptr;
};
extern CMWatchList gCMWatch;

// Walks of the list that call out (the callback may drop watchers) are framed by these: a watcher
// dropped meanwhile stays readable until the last walk ends.
void CMWatchWalkBegin();
void CMWatchWalkEnd();
void CMWatchMarkFormulas(const CMRangeWatcher* w);  // the formulas of its range get flag 0x08
void CMWatchNotifyOne(CMRangeWatcher* w);  // fired cleared, the target told

// The notice pass of the recalculation's finishing step: watchers whose range changed are told
// now, or without now remembered as pending for the next "Recalc" step.
void CMWatchersNotify(uint32_t now);
bool CMWatchersPending();  // watchers wait to be told
void CMWatchersRemark();  // every watcher marks the formulas of its range again (after a relink)
void CMRegisterWatchReplays();  // operations 35 and 36, at the store's start-up
void CMWatchersReset();  // an empty list (the store's start-up and termination)
