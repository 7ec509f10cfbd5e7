// The print-context window of a print run.
#include "print/prprintcontext.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwsys.h"
#include "platform/gfx/gfxcontext.h"

// Returns either a window that has a context or null, so a caller never gets one without a
// context.
TKcWindow* PRMakePrintContextWindow(int32_t width, int32_t height, uint32_t styles)
{
    auto* window = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcSysWindow(0, nullptr, nullptr, nullptr, 0, 1, 1, width, height, kTKAllocUnmanaged);
    window->state |= kTKStateOwnContext | kTKStateNativeDc;
    // A throw and a context left at zero are handled alike. The window already exists by then, so
    // it is destroyed here.
    if (TKCatch([&] { window->CreateContext(); }) || !window->context) {
        TKWindowDestroy(window, 0);
        return nullptr;
    }
    if (styles) WGLSetStyleMgr(window->context, styles);
    return window;
}
