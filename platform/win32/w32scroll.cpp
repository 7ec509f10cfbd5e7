// Scrolling a window's pixels: what stays visible moves, what is uncovered is repainted, the
// pending update region and the children move along.
#include "platform/win32/w32paint_internal.h"

#include "platform/win32/w32nonclient_internal.h"

#include <cmath>
#include <cstring>

namespace {

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// Moves one rectangle's pixels (surface pixels) by dx, dy within an RGB24 image in place, rows
// in the order that reads each before it is overwritten. False where it cannot (another format,
// a rectangle reaching past the image): the caller goes through a copy.
bool MoveRectInPlace(cairo_surface_t* image, const RECT& to, LONG dx, LONG dy)
{
    if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_RGB24) return false;
    LONG width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    RECT bounds{0, 0, width, height};
    RECT from{to.left - dx, to.top - dy, to.right - dx, to.bottom - dy};
    if (!W32RectContains(bounds, to) || !W32RectContains(bounds, from)) return false;
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    size_t bytes = static_cast<size_t>(Width(to)) * 4;
    LONG rows = Height(to);
    for (LONG i = 0; i < rows; ++i) {
        LONG y = dy > 0 ? to.bottom - 1 - i : to.top + i;
        std::memmove(data + y * stride + to.left * 4, data + (y - dy) * stride + from.left * 4, bytes);
    }
    cairo_surface_mark_dirty(image);
    return true;
}

// Moves the pixels of a region (client coordinates of the window) by dx, dy on the surface.
void MovePixels(W32Window& w, const W32Region& destination, INT dx, INT dy)
{
    if (destination.Empty()) return;
    POINT origin{};
    auto surface = W32WindowSurfaceOf(w.hwnd, &origin);
    if (!surface) return;
    RECT box = destination.Box();
    double scale = surface->scale;
    auto touch = [&] {
        surface->Touch(
            RECT{box.left + origin.x, box.top + origin.y, box.right + origin.x, box.bottom + origin.y});
    };
    // One rectangle on a whole-pixel scale moves in place; more would overwrite each other's
    // sources.
    if (destination.Count() == 1 && scale == std::floor(scale) && scale >= 1) {
        LONG k = static_cast<LONG>(scale);
        RECT to{(box.left + origin.x) * k, (box.top + origin.y) * k, (box.right + origin.x) * k,
                (box.bottom + origin.y) * k};
        if (MoveRectInPlace(surface->surface, to, dx * k, dy * k)) return touch();
    }
    // Read from a copy: source and destination overlap.
    RECT from{box.left - dx + origin.x, box.top - dy + origin.y, box.right - dx + origin.x,
              box.bottom - dy + origin.y};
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
    touch();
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
