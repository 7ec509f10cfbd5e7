// Backing surfaces of top-level windows and the display backend that shows them: making and
// resizing surfaces, presenting what changed, and painting what is pending.
#include "platform/win32/w32paint_internal.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Gives each top-level window one image surface, which its child windows share at an offset.
// Drawing leaves a dirty rectangle on the surface; W32PaintPending lets waiting windows paint, and
// W32PresentPending then passes the dirty parts to the display backend. The backend serves only
// the thread that installed it, so on other threads nothing is presented or polled.
std::atomic<W32DisplayBackend*> current{nullptr};
std::atomic<DWORD> currentThread{0};
// Set while this thread is inside PollInput, so that a nested poll returns at once.
thread_local bool polling = false;

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// The surface of a top-level window at its size and the display's scale.
std::shared_ptr<W32Surface> SurfaceOfTop(W32Window& top)
{
    W32PaintState& p = W32PaintOf(top);
    // At least one unit each way, so an empty window still gets a valid surface.
    INT width = std::max<LONG>(1, Width(top.rect));
    INT height = std::max<LONG>(1, Height(top.rect));
    W32DisplayBackend* b = W32BackendOfThread();
    double scale = b && top.threadId == GetCurrentThreadId() ? b->Scale(top.hwnd) : 1.0;
    if (scale <= 0) scale = 1.0;
    if (p.surface && p.surface->width == width && p.surface->height == height && p.surface->scale == scale)
        return p.surface;
    auto s = W32MakeImageSurface(width, height, scale, false, true);
    s->top = top.hwnd;
    if (p.surface) {
        // The pixels it had stay where they were until the window paints them again.
        cairo_t* cr = cairo_create(s->surface);
        // Going from scale 1 to 1.5 stretches the old picture by 1.5. When only the size changed
        // the factor is 1, and the pixels are copied unstretched from the top left corner.
        cairo_scale(cr, scale / p.surface->scale, scale / p.surface->scale);
        cairo_set_source_surface(cr, p.surface->surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    // The display has seen nothing of the new surface, so all of it must be presented.
    s->dirty = RECT{0, 0, width, height};
    // Replaced only after the copy above has read the old surface; a caller still holding the old
    // shared pointer keeps that one alive.
    p.surface = s;
    W32WindowLayoutChanged();
    return s;
}

}  // namespace

W32DisplayBackend* W32BackendOfThread()
{
    W32DisplayBackend* b = current.load();
    return b && currentThread.load() == GetCurrentThreadId() ? b : nullptr;
}

void W32SetDisplayBackend(W32DisplayBackend* backend)
{
    current.store(backend);
    currentThread.store(GetCurrentThreadId());
    if (!backend) return;
    for (HWND top : W32TopLevelWindows()) {
        auto w = W32WindowGet(top);
        if (!w || w->threadId != GetCurrentThreadId()) continue;
        // Comes before WindowChanged, so the surface already has the new backend's scale when the
        // backend hears of the window.
        W32WindowRescale(top);
        backend->WindowChanged(top);
    }
}

W32DisplayBackend* W32GetDisplayBackend() { return current.load(); }

std::shared_ptr<W32Surface> W32WindowSurfaceOf(HWND hwnd, POINT* origin, bool whole)
{
    auto w = W32WindowGet(hwnd);
    auto top = W32WindowGet(W32TopLevelOf(hwnd));
    if (!w || !top) return nullptr;
    // The offset is that of the whole window, frame included, or of its client area alone.
    if (origin) *origin = whole ? W32WindowOriginInTop(*w) : W32ClientOriginInTop(*w);
    return SurfaceOfTop(*top);
}

cairo_surface_t* W32WindowSurface(HWND top)
{
    auto w = W32WindowGet(top);
    if (!w || w->parent) return nullptr;
    return SurfaceOfTop(*w)->surface;
}

double W32WindowScale(HWND top)
{
    auto w = W32WindowGet(top);
    // Only reports: a window that has no surface yet answers 1.0 and none is made for it.
    if (!w || w->parent || !w->paint || !w->paint->surface) return 1.0;
    return w->paint->surface->scale;
}

void W32WindowRescale(HWND top)
{
    auto w = W32WindowOwn(top);
    if (!w || w->parent) return;
    SurfaceOfTop(*w);
    // After a change of scale the surface holds a stretched copy, so the window and all its
    // children must paint again.
    W32PaintInvalidate(*w, W32Region(RECT{0, 0, Width(w->rect), Height(w->rect)}), true, RDW_ALLCHILDREN);
}

void W32PresentPending()
{
    W32DisplayBackend* b = W32BackendOfThread();
    for (HWND top : W32TopLevelWindows()) {
        auto w = W32WindowGet(top);
        if (!w || w->threadId != GetCurrentThreadId() || !w->paint || !w->paint->surface) continue;
        W32Surface& s = *w->paint->surface;
        if (W32RectEmpty(s.dirty)) continue;
        RECT d = s.dirty;
        // Emptied before presenting, so drawing that happens during Present is marked anew and not
        // lost. Without a backend the mark is dropped too.
        s.dirty = RECT{0, 0, 0, 0};
        if (!b) continue;
        // Cairo may hold back drawing; the flush brings it into the pixels before the backend
        // reads them.
        cairo_surface_flush(s.surface);
        // Rounded outwards so that partly covered pixels are included: at scale 1.5 the units 1 to
        // 3 become the pixels 1 to 5.
        RECT pixels{static_cast<LONG>(std::floor(d.left * s.scale)),
                    static_cast<LONG>(std::floor(d.top * s.scale)),
                    static_cast<LONG>(std::ceil(d.right * s.scale)),
                    static_cast<LONG>(std::ceil(d.bottom * s.scale))};
        b->Present(top, pixels);
    }
}

void W32PaintPending()
{
    // A window that paints without validating would ask again for ever: each gets one turn.
    std::vector<HWND> painted;
    for (;;) {
        HWND hwnd = W32PaintFind(GetCurrentThreadId(), 0);
        if (!hwnd) break;
        auto w = W32WindowGet(hwnd);
        if (!w) break;
        if (std::find(painted.begin(), painted.end(), hwnd) != painted.end()) {
            // Takes away the window's pending area and internal paint request, so the search can
            // move on. Its children keep theirs and still get their turn.
            W32PaintValidate(*w, W32Region(RECT{0, 0, Width(w->rect), Height(w->rect)}),
                             RDW_NOCHILDREN | RDW_NOINTERNALPAINT);
            continue;
        }
        painted.push_back(hwnd);
        W32PaintTaken(hwnd);
        W32CallWindow(w, WM_PAINT, 0, 0);
    }
    W32PresentPending();
}

DWORD W32DisplayPoll()
{
    W32DisplayBackend* b = W32BackendOfThread();
    // INFINITE tells the caller that the display sets no limit to its wait.
    if (!b || polling) return INFINITE;
    polling = true;
    DWORD wait = b->PollInput();
    polling = false;
    return wait;
}
