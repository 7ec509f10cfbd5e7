// The first placement of a dialog: its title and size from the component that describes it,
// centred across and a third down the screen unless its position was given, and handed to the
// help library, which may move it out of the way of an open help window.
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkappsvc.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwdlgiface.h"
#include "platform/gfx/gfxcontext.h"

#include <vector>

namespace {

constexpr uint32_t kTitleBuffer = 1537;
constexpr uint32_t kTitleCapacity = 0x601;

void FetchTitle(UIMScDialog* d)
{
    std::vector<char> text(kTitleBuffer, '\0');
    TKQInfoRecord record{&d->iface, kTKQInfoTitle, 0, text.data(), kTitleCapacity};
    TKDlgSend(&d->iface, kTKQInfo, &record);
    uint32_t room = sizeof d->title;
    uint16_t status = TKCharConvert(text.data(), -1, 2, d->title, &room, 0x2, 1, nullptr);
    if (status != kTKTextDone && status != kTKTextCut) d->title[0] = '\0';
    d->title[sizeof d->title - 1] = '\0';
}

void ScreenSize(int32_t* width, int32_t* height)
{
    *width = 0;
    *height = 0;
    WGLHDC screen = WGLCreateDC(nullptr, 0, 257, 0, nullptr, 0);
    if (!screen) return;
    WGLHCTX ctx = WGLCreateContext(screen, 0, 0);
    *width = WGLGetDeviceCaps(ctx, 8);
    *height = WGLGetDeviceCaps(ctx, 10);
    WGLDestroyContext(ctx);
}

}  // namespace

void TKDialogPlace(UIMScDialog* d)
{
    if (!(d->placement & kTKDlgTitleFetched)) {
        if (d->iface.client) FetchTitle(d);
        d->placement |= kTKDlgTitleFetched;
    }
    if (d->nativeWindow) SetWindowTextA(d->nativeWindow, d->title);
    // The component answers the window's outer size, its caption included.
    auto w = int32_t(TKDlgInfo(&d->iface, kTKQInfoWidth)), h = int32_t(TKDlgInfo(&d->iface, kTKQInfoHeight));
    if (w > 0 && h > 0) d->Resize(w, h, 0);
    d->GetSize(&d->width, &d->height);
    int32_t x = d->x, y = d->y;
    if ((d->placement & (kTKDlgXGiven | kTKDlgYGiven)) != (kTKDlgXGiven | kTKDlgYGiven)) {
        int32_t screenWidth = 0, screenHeight = 0;
        ScreenSize(&screenWidth, &screenHeight);
        if (!(d->placement & kTKDlgXGiven)) x = d->width < screenWidth ? (screenWidth - d->width) / 2 : 0;
        if (!(d->placement & kTKDlgYGiven)) y = d->height < screenHeight ? (screenHeight - d->height) / 3 : 0;
    }
    RECT rect{x, y, x + d->width, y + d->height};
    TKHelpMoveDialog(TKGetApp(), &rect);
    d->Move(rect.left, rect.top, 0);
}
