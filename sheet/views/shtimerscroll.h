// Automatic scrolling while the mouse drags past a pane's edge: a periodic task per pane that
// replays the last mouse move to the pane's input machine, whose actions scroll and extend as
// if the mouse had moved again; the farther outside the pointer, the shorter the period.
#pragma once

#include "framework/kernel/tktask.h"
#include "framework/windows/tkwevent.h"

#include <cstdint>

class SHcPane;

inline constexpr char kSHTimerScrollTaskName[] = "Sheet Table Timer Scroll Task";

class SHTimerScrollTask final : public TKcTask {
public:
    // The task of a pane with a copy of the move, its period and the pane's step (kept for the
    // task's life); priority 0, ready.
    SHTimerScrollTask(SHcPane* pane, const TKEventRecord* event, uint32_t period, int32_t step,
                      uint16_t mode);
    // The saved move fed to the pane's machine again; ready for its next period.
    void Run() override;
    TKcObject* GetNamedObject() override { return nullptr; }

    SHcPane* pane;
    TKEventRecord saved{kTKEventMouseMove};  // the task's own copy of the last move
    int32_t step;
};

// SHTimerScrollSetEvent: the saved move replaced by a copy of the event.
void SHTimerScrollSetEvent(SHTimerScrollTask* task, const TKEventRecord* event);
// SHPaneStopTimerScroll: the pane's task deleted when one runs.
void SHPaneStopTimerScroll(SHcPane* pane);
// The period for a pointer that far outside the pane's inner area: 250 ms at the edge down to
// 63 ms from 32 units on.
uint32_t SHTimerScrollPeriod(int32_t distance);
// SHPaneOnMouseMove: a move while the pane scrolls by itself, its owner tracks a drag and the
// button is held starts, re-times or stops the task; 1 when the move was handled (the task
// replays it, or the machine took it).
uint32_t SHPaneOnMouseMove(SHcPane* pane, TKEventRecord* event);
