// The resource pixmaps that every window shares (loaded once, released at shutdown) and the
// destruction of pixmaps under undo.
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwplatform.h"
#include "platform/gfx/gfxpixmap.h"

namespace {

struct CachedPixmap {
    uint32_t id;
    WGLHPIXMAP pixmap;
};

// The shared ids in table order; the entry with id 0 ends the table.
CachedPixmap gCache[] = {{1, 0},  {2, 0},  {52, 0},   {53, 0},   {3, 0},    {4, 0},  {5, 0},
                         {6, 0},  {58, 0}, {59, 0},   {60, 0},   {61, 0},   {54, 0}, {55, 0},
                         {56, 0}, {57, 0}, {1289, 0}, {1891, 0}, {1892, 0}, {0, 0}};

CachedPixmap* Entry(uint32_t id)
{
    for (CachedPixmap* e = gCache; e->id; e++)
        if (e->id == id) return e;
    return nullptr;
}

struct DeferredDestroy {
    WGLHPIXMAP pixmap;
    uint32_t flag;
};

}  // namespace

bool TKIsCachedPixmap(WGLHPIXMAP pixmap)
{
    if (!pixmap) return false;
    for (CachedPixmap* e = gCache; e->id; e++)
        if (e->pixmap == pixmap) return true;
    return false;
}

WGLHPIXMAP TKLoadResPixmap(uint32_t id, HINSTANCE module, uint16_t mode)
{
    CachedPixmap* cached = Entry(id);
    if (cached && cached->pixmap) return cached->pixmap;
    if (!module) module = TKGetMainModule();
    uint32_t flags = mode == kTKUndoMode ? 0 : mode;
    WGLHPIXMAP pixmap = WGLLoadResPixmap(id, module, flags);
    if (cached) {
        cached->pixmap = pixmap;
        return pixmap;
    }
    if (pixmap && mode == kTKUndoMode) {
        auto destroy = [](void* payload) { WGLDestroyPixmap(*static_cast<WGLHPIXMAP*>(payload), 0); };
        if (auto* p = static_cast<WGLHPIXMAP*>(TKUndoAlloc(destroy, nullptr, sizeof(WGLHPIXMAP), true))) {
            *p = pixmap;
            TKUndoCommit();
        }
    }
    return pixmap;
}

void TKDestroyPixmap(WGLHPIXMAP pixmap, uint32_t flag, uint16_t mode)
{
    if (!pixmap || TKIsCachedPixmap(pixmap)) return;
    if (mode == kTKUndoMode) {
        auto release = [](void* payload) {
            auto* d = static_cast<DeferredDestroy*>(payload);
            WGLDestroyPixmap(d->pixmap, d->flag);
        };
        if (auto* d =
                static_cast<DeferredDestroy*>(TKUndoAlloc(nullptr, release, sizeof(DeferredDestroy), true))) {
            *d = {pixmap, flag};
            TKUndoCommit();
            return;
        }
    }
    WGLDestroyPixmap(pixmap, flag);
}

void TKReleaseCachedPixmaps()
{
    for (CachedPixmap* e = gCache; e->id; e++) {
        if (e->pixmap) WGLDestroyPixmap(e->pixmap, 0);
        e->pixmap = 0;
    }
}
