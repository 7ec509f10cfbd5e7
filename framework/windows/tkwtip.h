// Hint texts: a short text about a part of a window shown in the caption of the
// application's active child window while the hint task is the input state machine's
// current task; and the caption text that a window keeps and is told of when it changes.
#pragma once

#include "framework/kernel/tktask.h"

#include <cstdint>

class TKcWindow;

// The hint task: it only holds the machine's task slot, so it is never run by the scheduler;
// a run ends the hint.
class TKcTipTask : public TKcTask {
public:
    explicit TKcTipTask(uint16_t mode);
    ~TKcTipTask() override;  // ends a hint still shown
    void Run() override;

    TKcObject* owner = nullptr;  // what the hint is about
    int32_t rect[4] = {};  // of the owner's part
    uint32_t text = 0;  // the string id of the hint text
    uint32_t active = 0;
};

// Shows the hint unless another task is the machine's current task; a hint of another owner
// ends first, one of the same owner stays as it is.
void TKTipShow(TKcTipTask* tip, uint32_t text, TKcObject* owner, const int32_t rect[4]);
// The same with a text of its own (text id 0), such as the destination of a link under the
// pointer.
void TKTipShowText(TKcTipTask* tip, const char* text, TKcObject* owner, const int32_t rect[4]);
// Ends the shown hint; with redisplay the active child's caption is emptied.
void TKTipEnd(TKcTipTask* tip, uint32_t redisplay);
// Sets the window's caption text from string id (0: empty); 0 when it already shows that
// text, else the answer of the window's CaptionChanged.
uint32_t TKSetCaptionById(TKcWindow* window, uint32_t id);
