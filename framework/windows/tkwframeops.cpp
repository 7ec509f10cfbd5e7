// The frame operations by number and the application-wide mode test.
#include "framework/windows/tkwframeops.h"

#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwframestate.h"

void* TKFrameQueryIface(TKcFrame* frame, TKClassId id) { return frame->QueryIface(id); }

TKcFrame* TKFrameActivate(TKcFrame* frame)
{
    frame->Refresh();
    return frame;
}

TKcWindow* TKFrameCurrentChild(TKcFrame* frame) { return frame->GetFocusDelegate(); }

TKcWindow* TKFrameSetCurrentChild(TKcFrame* frame, TKcWindow* child)
{
    TKcWindow* previous = frame->focusChild;
    frame->SetFocusDelegate(child);
    return previous ? previous : frame;
}

void TKFrameShow(TKcFrame* frame, uint32_t show) { frame->Show(show); }

void TKFrameActivatePart(TKcFrame* frame)
{
    if (frame->activation & kTKFrameActive) return;
    if (frame->Visible() && frame->nativeWindow) {
        TKFrameActivate(frame);
        frame->activation = (frame->activation | kTKFrameActive) & ~kTKFrameInactive;
    } else {
        frame->activation = (frame->activation | kTKFrameActivationPending) & ~kTKFrameDeactivationPending;
    }
}

void TKFrameDeactivatePart(TKcFrame* frame) { frame->activation &= ~(kTKFrameInactive | kTKFrameActive); }

TKcLinkIface* TKFrameLinkIface(TKcFrame* frame) { return frame; }

uint32_t TKFrameRegisterClass(TKcFrame* frame) { return frame->RegisterWindowClass(); }

uint32_t TKFrameCreateWindow(TKcFrame* frame) { return frame->CreateHandle(); }

uint32_t TKAppModeIsSet(uint8_t mode)
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app || app->frameStates.empty()) return 0;
    return TKStateCountIsSet(app->frameStates.front(), mode) ? 1 : 0;
}
