// The application frame's share of an entry that points at cells: the controller the
// application lets point, the frame's state and pointing bit, the object that receives the
// entry, the view data of the entry's view, and the window whose events go through the
// pointing controller's handler record. The application takes pointing on for one controller
// at a time.
#pragma once

#include "framework/kernel/tkobject.h"

#include <cstdint>

class TKEventRecord;
class TKcViewData;
class TKcWindow;

// A handler record: sees the events delivered to a window before the window does, and hands
// on itself what it does not take.
class TKcEventHandler {
public:
    // Non-zero when the event was handled (by the handler or where it handed the event on).
    virtual uint32_t Event(TKEventRecord* event) = 0;

protected:
    ~TKcEventHandler() = default;
};

// Bits of the frame's state word.
enum : uint32_t {
    kTKFrameKeepView = 0x10,  // with the end flag: the entry's view is not brought back
    kTKFrameNoRestore = 0x80,  // the end of pointing leaves the view where it is
    kTKFramePointing = 0x200,  // the frame's pointing bit (bit 1 of its second state byte)
};

struct TKPointingFrame {
    uint32_t state = 0;
    uint32_t hasEntryTarget = 0;  // the entry target is valid while this is set
    TKcObject* entryTarget = nullptr;
    TKcViewData* entryViewData = nullptr;
    const void* pointer = nullptr;  // the controller that points, or null
    uint32_t beginFlags = 0;  // what the pointing controller asked for
    TKcWindow* handlerWindow = nullptr;  // the window whose events go through handler
    TKcEventHandler* handler = nullptr;
};

// The frame's record; null while the window layer is not up.
TKPointingFrame* TKAppPointingFrame();
// The main frame's key-hook flag: held while a modal state runs (the frame manager's modal bit),
// when entries neither point nor take first keys.
bool TKAppKeyHookHeld();
// The frame's entry target, or null when its entry-target word is clear.
TKcObject* TKAppEntryTarget();
// Begins pointing for a controller (iface: what the target answers, flags: kTKPoint*): non-zero
// when the application takes it on, 0 while another controller points or without the layer.
uint32_t TKAppBeginPointing(const void* controller, TKClassId iface, uint32_t flags);
// Ends pointing for a controller: non-zero when it ended, 0 when the application declines (the
// controller is not the one that points).
uint32_t TKAppEndPointing(const void* controller, uint32_t flag);
// The handler record of a window: while it is set, the events delivered to the window go
// through the handler first. One window at a time, as one controller points at a time; a null
// window or handler clears it.
void TKAppSetWindowHandler(TKcWindow* window, TKcEventHandler* handler);
TKcEventHandler* TKAppWindowHandler(const TKcWindow* window);  // null: none
