// The application frame's pointing record: which controller points, what the entry targets,
// and the window whose events go through a handler record.
#include "framework/windows/tkwpointing.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframeupdate.h"
#include "framework/windows/tkwapp.h"

TKPointingFrame* TKAppPointingFrame()
{
    TKWindowApp* app = TKGetWindowApp();
    return app ? &app->pointing : nullptr;
}

bool TKAppKeyHookHeld() { return TKAppModalRunning(TKGetApp()) != 0; }

TKcObject* TKAppEntryTarget()
{
    TKPointingFrame* frame = TKAppPointingFrame();
    return frame && frame->hasEntryTarget ? frame->entryTarget : nullptr;
}

uint32_t TKAppBeginPointing(const void* controller, TKClassId, uint32_t flags)
{
    TKPointingFrame* frame = TKAppPointingFrame();
    if (!frame || !controller || (frame->pointer && frame->pointer != controller)) return 0;
    frame->pointer = controller;
    frame->beginFlags = flags;
    return 1;
}

uint32_t TKAppEndPointing(const void* controller, uint32_t)
{
    TKPointingFrame* frame = TKAppPointingFrame();
    if (!frame || !controller || frame->pointer != controller) return 0;
    frame->pointer = nullptr;
    frame->beginFlags = 0;
    return 1;
}

void TKAppSetWindowHandler(TKcWindow* window, TKcEventHandler* handler)
{
    TKPointingFrame* frame = TKAppPointingFrame();
    if (!frame) return;
    const bool set = window && handler;
    frame->handlerWindow = set ? window : nullptr;
    frame->handler = set ? handler : nullptr;
}

TKcEventHandler* TKAppWindowHandler(const TKcWindow* window)
{
    TKPointingFrame* frame = TKAppPointingFrame();
    return frame && window && frame->handlerWindow == window ? frame->handler : nullptr;
}
