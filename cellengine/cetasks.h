// The engine's four housekeeping tasks ("Relink", "Recalc", "CPA Cleanup", "Name Cleanup"), made
// by the calculation object and registered here, and the services that make them ready.
#pragma once

#include <cstdint>

class TKcTask;

enum : uint32_t { kCETaskRelink, kCETaskRecalc, kCETaskCpaCleanup, kCETaskNameCleanup, kCETaskCount };

// The tasks stay the caller's; null forgets them all.
void CESetEngineTasks(TKcTask* const tasks[kCETaskCount]);
void CEActivateTask(uint32_t task);  // makes task 0 to 3 ready now; other numbers do nothing
void CEActivateRecalcTask();         // the recalculation task
// Makes the recalculation task ready (on) or takes its ready mark back; the task, or null.
TKcTask* CESetRecalcTaskFlag(uint32_t on);
// What lets the scheduler look at due tasks during a long calculation; null: nothing.
void CESetCalcYield(void (*yield)());
void CECalcYield();
