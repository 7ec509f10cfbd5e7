// The input state machine's current task.
#pragma once

#include <cstdint>

class TKcTask;
class TKcInputStateMachine;

// The input state machine's current task: setting ends the one there is first; clearing
// leaves the slot alone when another task is current.
uint32_t TKWindowSetTask(TKcInputStateMachine* machine, TKcTask* task);
uint32_t TKWindowClearTask(TKcInputStateMachine* machine, TKcTask* task);
