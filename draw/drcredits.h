// The hidden credits screen of a button: its trigger, and the screen as a task over the
// button's window that draws the title and scrolls the credit lines a device pixel a step,
// so that the application goes on meanwhile; any key or click ends it. There is no video.
#pragma once

#include "framework/kernel/tktask.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class TKcWindow;

// The label "Pebbler" and a web link to "407.version3.8", both byte for byte.
bool DRCreditsTriggered(const char* label, uint16_t linkKind, const char* destination);

class DRcCreditsTask : public TKcTask {
public:
    // Over the window (its own context, device pixels), which takes the mouse and the keys: the
    // pattern and the title are drawn at once; *slot holds the task until it ends and is
    // cleared then.
    DRcCreditsTask(TKcWindow* window, DRcCreditsTask** slot);
    // The window painted again as it was.
    ~DRcCreditsTask() override;
    // One step: the next line drawn at the band's foot, or the band scrolled up one pixel;
    // after the last line the task ends.
    void Run() override;

    TKcWindow* window;
    DRcCreditsTask** slot;
    int32_t line = 0;  // the credit line being scrolled in
    int32_t scrolled = 0;  // pixels of it scrolled so far
    int32_t lineHeight = 0;
    TKcWindow* previousCapture = nullptr;

private:
    void Begin(WGLHCTX ctx);
    void Step(WGLHCTX ctx);
};

// Ends a running screen (null: nothing).
void DRCreditsStop(DRcCreditsTask* task);
