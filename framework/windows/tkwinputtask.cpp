// The input state machine's current task.
#include "framework/windows/tkwinputtask.h"

#include "framework/kernel/tktask.h"
#include "framework/windows/tkwinput.h"

// A single slot holds the task: installing the task already there does not destroy it, and
// clearing only empties the slot, answering 0 on a mismatch.
uint32_t TKWindowSetTask(TKcInputStateMachine* machine, TKcTask* task)
{
    if (machine->currentTask && machine->currentTask != task) TKTaskDestroy(machine->currentTask);
    machine->currentTask = task;
    return 1;
}

uint32_t TKWindowClearTask(TKcInputStateMachine* machine, TKcTask* task)
{
    if (machine->currentTask != task) return 0;
    machine->currentTask = nullptr;
    return 1;
}
