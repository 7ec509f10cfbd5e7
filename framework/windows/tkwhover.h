// The hover tracker: while the pointer rests in a rectangle of a window that has help, the
// application's active child shows the rectangle's text in its status line; the text goes
// when the pointer leaves the rectangle or a button is pressed. The window layer keeps the one
// tracker that is tracking and hands it every pointer event.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class TKcWindow;
class TKEventRecord;

class TKcHoverTracker {
public:
    TKcHoverTracker() = default;
    virtual ~TKcHoverTracker();  // ends the tracking, the text left as it is
    TKcHoverTracker(const TKcHoverTracker&) = delete;
    TKcHoverTracker& operator=(const TKcHoverTracker&) = delete;

    virtual void* CastTo(TKClassId id);  // itself for 0x01FC4000
    virtual uint32_t Move(TKEventRecord* event);  // TKHoverTrackerMove
    virtual void End();  // TKHoverTrackerEnd with the text cleared

    TKcWindow* window = nullptr;  // tracked; null while idle
    int32_t x = 0;  // the pointer at the last event, in the tracked window's coordinates
    int32_t y = 0;
    WGLRECT rect{0, 0, 0, 0};
    uint32_t text = 0;  // string id
    bool active = false;
};

// Starts tracking (nothing while the window layer captures the pointer; a tracker of another
// window ends first, its text left): shows the text and takes the window layer's pointer events.
void TKHoverTrackerStart(TKcHoverTracker* tracker, TKcWindow* window, uint32_t text, const WGLRECT& rect);
// A pointer event: tracking goes on while the point stays in the rectangle with no button
// down, else it ends and the text is cleared. Answers 1.
uint32_t TKHoverTrackerMove(TKcHoverTracker* tracker, TKEventRecord* event);
// Ends tracking: the tracker forgets its text and window and leaves the window layer; with
// show set the status text is cleared.
void TKHoverTrackerEnd(TKcHoverTracker* tracker, uint32_t show);
// The active child shows the tracker's text (none clears it).
void TKHoverTrackerShowText(TKcHoverTracker* tracker);
// The window layer's pointer events to its tracker, when one is tracking.
void TKHoverTrackerOffer(TKEventRecord* event);
