// Scrolling a window's pixels: what stays visible moves, what is uncovered is repainted, the
// pending update region and the children move along.
#include "platform/win32/w32paint_internal.h"

#include "platform/win32/w32nonclient_internal.h"

namespace {

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// Moves the pixels of a region (client coordinates of the window) by dx, dy on the surface.
void MovePixels(W32Window& w, const W32Region& destination, INT dx, INT dy)
{
    if (destination.Empty()) return;
    POINT origin{};
    auto surface = W32WindowSurfaceOf(w.hwnd, &origin);
    if (!surface) return;
    // Read from a copy: source and destination overlap.
    RECT box = destination.Box();
    RECT from{box.left - dx + origin.x, box.top - dy + origin.y, box.right - dx + origin.x,
              box.bottom - dy + origin.y};
    double scale = surface->scale;
    cairo_surface_t* copy = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, static_cast<int>(Width(from) * scale), static_cast<int>(Height(from) * scale));
    cairo_t* cr = cairo_create(copy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface->surface, -from.left * scale, -from.top * scale);
    cairo_paint(cr);
    cairo_destroy(cr);
    cr = cairo_create(surface->surface);
    cairo_scale(cr, scale, scale);
    for (int i = 0; i < destination.Count(); ++i) {
        RECT r = destination.Rect(i);
        cairo_rectangle(cr, r.left + origin.x, r.top + origin.y, Width(r), Height(r));
    }
    cairo_clip(cr);
    cairo_scale(cr, 1 / scale, 1 / scale);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, copy, (box.left + origin.x) * scale, (box.top + origin.y) * scale);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(copy);
    surface->Touch(
        RECT{box.left + origin.x, box.top + origin.y, box.right + origin.x, box.bottom + origin.y});
}

}  // namespace

INT ScrollWindowEx(HWND hwnd, INT dx, INT dy, const RECT* scroll, const RECT* clip, HRGN update,
                   LPRECT updateRect, UINT flags)
{
    auto w = W32WindowOwn(hwnd);
    if (!w) return ERROR;
    auto updateObject = update ? W32GdiGetAs<W32RegionObject>(update, OBJ_REGION) : nullptr;
    if (update && !updateObject) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    RECT inner = W32ClientArea(*w);
    RECT client{0, 0, Width(inner), Height(inner)};
    RECT area = scroll ? W32RectIntersect(W32RectNormal(*scroll), client) : client;
    if (clip) area = W32RectIntersect(area, W32RectNormal(*clip));
    W32Region visible = W32WindowVisibleRegion(hwnd);
    visible.Intersect(area);
    // Pixels land where their source was visible and their target is in the area.
    W32Region moved = visible;
    moved.Offset(dx, dy);
    moved.Intersect(visible);
    W32Region uncovered(area);
    uncovered.Subtract(moved);
    MovePixels(*w, moved, dx, dy);
    // The part of the update region inside the area moves with its pixels.
    W32PaintState& p = W32PaintOf(*w);
    W32Region pending = p.update;
    pending.Intersect(area);
    p.update.Subtract(area);
    pending.Offset(dx, dy);
    pending.Intersect(area);
    p.update.Unite(pending);
    if (flags & SW_SCROLLCHILDREN) {
        std::vector<HWND> children = w->children;
        for (HWND c : children) {
            auto cw = W32WindowGet(c);
            if (!cw || (scroll && !W32Region(area).Overlaps(cw->rect))) continue;
            SetWindowPos(c, 0, cw->rect.left + dx, cw->rect.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    if (flags & SW_INVALIDATE) {
        W32PaintInvalidate(*w, uncovered, (flags & SW_ERASE) != 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    if (updateObject) updateObject->region = uncovered;
    if (updateRect) *updateRect = uncovered.Box();
    return uncovered.Type();
}

BOOL ScrollWindow(HWND hwnd, INT dx, INT dy, const RECT* scroll, const RECT* clip)
{
    UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(hwnd, dx, dy, scroll, clip, 0, nullptr, flags) != ERROR ? TRUE : FALSE;
}
