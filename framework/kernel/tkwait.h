// Waiting tasks: the running task steps aside until another task ends (or just lets more
// urgent tasks run) and resumes inside the wait, on its own stack. Waits nest, and an
// error of the awaited task can be handed to the waiting one, which raises it again.
#pragma once

#include "framework/kernel/tklist.h"
#include "framework/kernel/tktask.h"

#include <cstdint>

class TKcScheduler;

// Waits until awaited is deleted (null: yields once when another task is ready). Only the
// running task waits: a call for another task acts on the running one, and a call from
// outside any task runs passes instead. takeErrors: an error of the awaited task ends the
// wait and is raised here. Answers 1, or 0 when the wait could not be set up.
int TKTaskWaitFor(TKcTask* task, TKcTask* awaited, int takeErrors);
// The running task when the caller is on that task's own stack (the task that may wait), else null.
TKcTask* TKTaskRunningHere(TKcScheduler* scheduler);
// The wait from outside any task: dispatch passes until awaited is deleted; 1.
int TKSchedulerWaitOutside(TKcScheduler* scheduler, TKcTask* awaited);

// A node of the scheduler's watch list: its link's object is the awaited task, emptied
// when that task is deleted.
using TKcTaskWatch = TKcObjNode;
