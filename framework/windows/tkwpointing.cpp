// The application frame's pointing record: which controller points and what the entry targets.
#include "framework/windows/tkwpointing.h"

#include "framework/windows/tkwapp.h"

TKPointingFrame* TKAppPointingFrame()
{
    TKWindowApp* app = TKGetWindowApp();
    return app ? &app->pointing : nullptr;
}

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
