// The application's drag service: the object of the drag under way, its allowed effects and
// the source window that keeps the pointer meanwhile; the pointer's moves and release turned
// into the drag events of the window under it.
#include "framework/windows/tkwdrag.h"

#include "framework/kernel/tkobject.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwsys.h"

namespace {

struct Drag {
    TKcRefCountObj* object = nullptr;
    uint32_t effects = 0;
    TKcWindow* source = nullptr;
};
Drag current;

TKcWindow*& Over()
{
    static TKcWindow* none = nullptr;
    TKWindowApp* app = TKGetWindowApp();
    return app ? app->dragOver : none;
}

// The deepest window under a screen point, the point in its own units; null over no window of
// the application.
TKcWindow* WindowAt(POINT screen, int32_t* x, int32_t* y)
{
    const HWND hwnd = WindowFromPoint(screen);
    TKcWindow* window = hwnd ? TKWindowFromHandle(hwnd) : nullptr;
    if (!window || window->Closing()) return nullptr;
    POINT client = screen;
    ScreenToClient(hwnd, &client);
    if (window->lightweightChildren)
        if (TKcWindow* hit = window->HitTest(client.x, client.y)) window = hit;
    int32_t ox = 0, oy = 0;
    if (window->Lightweight()) TKWindowHostOffset(window, &ox, &oy);
    *x = client.x - ox;
    *y = client.y - oy;
    return window;
}

uint32_t Send(TKcWindow* window, uint32_t kind, int32_t x, int32_t y, uint32_t dropKind, uint16_t modifiers)
{
    TKEventRecord event(kind);
    event.modifiers = modifiers;
    event.drag = {x, y, dropKind};
    return TKWindowDispatchEvent(window, &event);
}

void Leave(uint16_t modifiers)
{
    TKcWindow* left = Over();
    Over() = nullptr;
    if (left) Send(left, kTKEventDragLeave, 0, 0, 0, modifiers);
}

}  // namespace

void TKDragPerform(TKcRefCountObj* object, uint32_t effects, TKcWindow* source)
{
    TKDragEnd();
    if (!object) return;
    object->AddRef(0);
    current = {object, effects, source};
    Over() = nullptr;
    if (source) TKSetCaptureWindow(source);
}

void TKDragEnd()
{
    Drag ended = current;
    current = {};
    Over() = nullptr;
    if (ended.source && TKGetCaptureWindow() == ended.source) TKSetCaptureWindow(nullptr);
    if (ended.object) ended.object->Release(0);
}

bool TKDragBusy() { return current.object != nullptr; }

TKcRefCountObj* TKDragCurrentObject() { return current.object; }

uint32_t TKDragAllowedEffects() { return current.object ? current.effects : 0; }

bool TKDragPointer(uint32_t kind, POINT screen, uint16_t modifiers)
{
    if (!current.object || (kind != kTKEventMouseMove && kind != kTKEventMouseUp)) return false;
    int32_t x = 0, y = 0;
    TKcWindow* under = WindowAt(screen, &x, &y);
    if (under != Over()) {
        Leave(modifiers);
        // A window may end the drag as it is left.
        if (!current.object) return true;
        if (under) {
            Over() = under;
            Send(under, kTKEventDragEnter, x, y, 0, modifiers);
        }
    }
    TKcWindow* target = Over();
    if (!target || !current.object) {
        if (kind == kTKEventMouseUp) TKDragEnd();
        return true;
    }
    if (kind == kTKEventMouseMove) {
        Send(target, kTKEventDragOver, x, y, 0, modifiers);
        return true;
    }
    const bool copy = (modifiers & kTKModCtrl) || !(current.effects & kTKDropMove);
    // The object stays alive for the drop even when the target ends the drag.
    TKcRefCountObj* object = current.object;
    object->AddRef(0);
    Over() = nullptr;
    Send(target, kTKEventDrop, x, y, copy ? kTKDropCopy : kTKDropMove, modifiers);
    if (current.object == object) TKDragEnd();
    object->Release(0);
    return true;
}

void TKDragCancel()
{
    if (!current.object) return;
    Leave(0);
    TKDragEnd();
}
