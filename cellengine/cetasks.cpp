// The engine's housekeeping tasks, making them ready, the application mode and the calculation yield.
#include "cellengine/cetasks.h"

#include "cellengine/cecalc.h"

#include "framework/kernel/tktask.h"

namespace {

// Holds the registered task pointers and two callbacks, through which the engine readies tasks,
// yields and switches modes. Until they are registered, task and mode calls do nothing, while
// CECalcYield falls back to CalcPollYield.
constexpr uint16_t kCERecalcTaskBusy = 0x0100;

TKcTask* g_tasks[kCETaskCount];
void (*g_yield)();
void (*g_setMode)(uint32_t, bool);

}  // namespace

// The pointers are copied, so the array may go afterwards, but the tasks must live until they are
// replaced or forgotten.
void CESetEngineTasks(TKcTask* const tasks[kCETaskCount])
{
    for (uint32_t i = 0; i < kCETaskCount; ++i) g_tasks[i] = tasks ? tasks[i] : nullptr;
}

void CEActivateTask(uint32_t task)
{
    if (task < kCETaskCount && g_tasks[task]) TKTaskActivate(g_tasks[task]);
}

void CEActivateRecalcTask() { CEActivateTask(kCETaskRecalc); }

TKcTask* CESetRecalcTaskFlag(uint32_t on)
{
    TKcTask* task = g_tasks[kCETaskRecalc];
    if (!task) return nullptr;
    if (on)
        TKTaskActivate(task);
    else
        task->state &= uint16_t(~kTKTaskReady);
    return task;
}

// Changes one bit and does not schedule the task: a state of 0x0102 becomes 0x0002 when busy is
// cleared.
void CMRecalcTaskBusy(uint32_t on)
{
    TKcTask* task = g_tasks[kCETaskRecalc];
    if (!task) return;
    if (on)
        task->state |= kCERecalcTaskBusy;
    else
        task->state &= uint16_t(~kCERecalcTaskBusy);
}

void CESetCalcYield(void (*yield)()) { g_yield = yield; }

void CECalcYield()
{
    if (g_yield)
        g_yield();
    else
        CalcPollYield();
}

void CESetAppModeHandler(void (*setMode)(uint32_t mode, bool on)) { g_setMode = setMode; }

void CESetAppMode(uint32_t mode, uint32_t on)
{
    if (g_setMode) g_setMode(mode, on != 0);
}
