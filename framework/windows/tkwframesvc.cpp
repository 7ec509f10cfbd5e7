// Frame and window services: bar containers, windows of objects, the icon bars' region, the
// point test of child walks and the undoable close that first cuts a window's links.
#include "framework/windows/tkwframesvc.h"

#include "framework/kernel/tklink.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwpm.h"
#include "framework/windows/tkwtop.h"
#include "platform/gfx/gfxrect.h"

namespace {

// A child with a frame client is examined through that client.
BOOL ExamineChild(HWND child, LPARAM region)
{
    if (HWND client = GetDlgItem(child, kTKFidClient)) child = client;
    return TKAddIconBarRegion(child, region);
}

}  // namespace

TKcFrameState* TKFrameBarContainer(TKcObject* object)
{
    TKcWindow* top = TKGetTopLevelWindow(object);
    return top ? TKFrameStateFor(top) : nullptr;
}

TKcWindow* TKAsWindow(TKcObject* object)
{
    auto* self = TKCastTo<TKcObject>(object, 0);
    return TKCastTo<TKcWindow>(self, kTKcWindowId);
}

HRGN TKIconBarRegion()
{
    HRGN region = CreateRectRgn(1, 1, 2, 2);
    TKcWindow* child = TKGetActiveChild();
    if (child && child->nativeWindow) EnumChildWindows(child->nativeWindow, ExamineChild, LPARAM(region));
    return region;
}

BOOL TKPointInChildCallback(HWND child, LPARAM record)
{
    auto* r = reinterpret_cast<TKPointInChild*>(record);
    POINT p = *r->point;
    ScreenToClient(child, &p);
    RECT client{};
    GetClientRect(child, &client);
    WGLRECT rect{client.left, client.top, client.right, client.bottom};
    if (!WGLPtInRect(&rect, p.x, p.y)) return TRUE;
    r->found = TRUE;
    return FALSE;
}

void TKWindowDisconnectAndClose(TKcWindow* window)
{
    if (!window) return;
    if (auto* links = static_cast<TKcLinkIface*>(window->CastTo(kTKTraitLinkIface))) links->Disconnect();
    window->UndoableDelete();
}
