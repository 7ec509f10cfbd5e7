// The active top-level window and its view-state record.
#include "framework/windows/tkwactiveframe.h"

#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwtop.h"

// Resolves the frame to its top-level window, through whose link the view state is read; with no
// window layer or neither frame set, the window is null.
TKcWindow* TKGetActiveFrame()
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return nullptr;
    if (app->activeFrame) return TKGetTopLevelWindow(app->activeFrame);
    return app->mainFrame ? TKGetTopLevelWindow(app->mainFrame) : nullptr;
}

TKViewState* TKActiveFrameState()
{
    TKFrameLink* frame = TKFrameLinkOf(TKGetActiveFrame());
    return frame ? frame->ViewState() : nullptr;
}
