// Event positions in window and client units, and a rectangle query's answer.
#include "framework/windows/tkweventpos.h"

#include "framework/windows/tkwindow.h"
#include "platform/gfx/gfxmapping.h"

#include <cstring>

namespace {

// When this is false, for a missing target or one without its own context, positions and sizes
// pass through unchanged.
bool MapsOwnContext(const TKcWindow* w) { return w && w->HasOwnContext() && w->context; }

}  // namespace

void TKViewSetRect(TKEventRecord* event, const int32_t rect[4], uintptr_t data)
{
    // The size is taken from the payload's array, since the rect parameter is just a pointer.
    std::memcpy(event->rect.rect, rect, sizeof event->rect.rect);
    event->rect.data = data;
}

void TKViewGetPosition(TKEventRecord* event, int32_t* x, int32_t* y)
{
    *x = event->drag.x;
    *y = event->drag.y;
    // Passing x and y as both input and output works because TKMapPoint maps a local copy.
    if (MapsOwnContext(event->target)) TKMapPoint(event->target, *x, *y, x, y, WGL_MAP_WINDOW_TO_LOGICAL);
}

void TKEventSetPosition(TKEventRecord* event, int32_t x, int32_t y)
{
    if (MapsOwnContext(event->target)) TKMapPoint(event->target, x, y, &x, &y, WGL_MAP_TO_SCREEN);
    event->mouse.x = x;
    event->mouse.y = y;
}

void TKEventGetClientPos(TKEventRecord* event, int32_t* x, int32_t* y)
{
    *x = event->mouse.x;
    *y = event->mouse.y;
    if (!MapsOwnContext(event->target)) return;
    // Just the offset is removed, with no scaling: 130 with an offset of 100 gives 30.
    int32_t ox = 0, oy = 0;
    WGLGetGlobalOffset(event->target->context, &ox, &oy);
    *x -= ox;
    *y -= oy;
}

void TKEventGetSize(TKEventRecord* event, int32_t* width, int32_t* height)
{
    WGLPOINT size{event->frame.width, event->frame.height};
    // A size is mapped as a relative point, so the origin does not shift it.
    if (MapsOwnContext(event->target)) WGLMapRelPoint(event->target->context, &size, 1, 1);
    *width = size.x;
    *height = size.y;
}

void TKMapPoint(TKcWindow* window, int32_t x, int32_t y, int32_t* outX, int32_t* outY, uint32_t mode)
{
    WGLPOINT p{x, y};
    // Without a window or context the point comes back as given.
    if (window && window->context) WGLMapPoint(window->context, &p, mode);
    *outX = p.x;
    *outY = p.y;
}
