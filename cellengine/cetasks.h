// The engine's four housekeeping tasks ("Relink", "Recalc", "CPA Cleanup", "Name Cleanup"), made
// by the calculation object and registered here, the services that make them ready, and the
// application's modes that a calculation switches.
#pragma once

#include <cstdint>

class TKcTask;

enum : uint32_t { kCETaskRelink, kCETaskRecalc, kCETaskCpaCleanup, kCETaskNameCleanup, kCETaskCount };

// The tasks stay the caller's; null forgets them all.
void CESetEngineTasks(TKcTask* const tasks[kCETaskCount]);
void CEActivateTask(uint32_t task);  // makes task 0 to 3 ready now; other numbers do nothing
void CEActivateRecalcTask();  // the recalculation task
// Makes the recalculation task ready (on) or takes its ready mark back; the task, or null.
TKcTask* CESetRecalcTaskFlag(uint32_t on);
// Sets (on non-zero) or clears the recalculation task's busy flag, 0x100 of its state word, which
// the store keeps up while it tells watchers and the application about a recalculation.
void CMRecalcTaskBusy(uint32_t on);
// What lets the scheduler look at due tasks during a long calculation; null: the calculation
// object's poll of the scheduler (CalcPollYield).
void CESetCalcYield(void (*yield)());
void CECalcYield();
// What sets or clears a mode on every frame of the application, registered by the application;
// null: no frames, nothing is switched.
void CESetAppModeHandler(void (*setMode)(uint32_t mode, bool on));
void CESetAppMode(uint32_t mode, uint32_t on);  // on non-zero sets the mode, 0 clears it
