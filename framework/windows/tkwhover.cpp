// The hover tracker: the text of a rectangle in the active child's status line while the
// pointer rests in it, and the window layer's hand-over of pointer events to the tracker.
#include "framework/windows/tkwhover.h"

#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwtip.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxrect.h"

// Ending here also takes the tracker out of the application's hover field, which would otherwise
// point at a destroyed object.
TKcHoverTracker::~TKcHoverTracker() { TKHoverTrackerEnd(this, 0); }

void* TKcHoverTracker::CastTo(TKClassId id) { return id == kTKTraitHoverTracker ? this : nullptr; }

uint32_t TKcHoverTracker::Move(TKEventRecord* event) { return TKHoverTrackerMove(this, event); }

void TKcHoverTracker::End() { TKHoverTrackerEnd(this, 1); }

void TKHoverTrackerStart(TKcHoverTracker* t, TKcWindow* window, uint32_t text, const WGLRECT& rect)
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app || app->capture) return;
    // A second start for the same window is ignored, so its new text and rectangle are not taken
    // over until the tracking has ended.
    if (t->active && t->window == window) return;
    if (t->active) TKHoverTrackerEnd(t, 0);
    if (app->hover && app->hover != t) TKHoverTrackerEnd(app->hover, 0);
    t->window = window;
    t->text = text;
    t->rect = rect;
    t->active = true;
    TKHoverTrackerShowText(t);
    app->hover = t;
}

uint32_t TKHoverTrackerMove(TKcHoverTracker* t, TKEventRecord* event)
{
    int32_t x = 0, y = 0;
    TKEventGetPoint(event, &x, &y);
    TKcWindow* from = event->target;
    // The rectangle is in the tracked window's coordinates. A point from another window is
    // converted first, provided that both windows have a context and the sender's is its own.
    if (from && from != t->window && (from->state & kTKStateOwnContext) && from->context && t->window &&
        t->window->context) {
        WGLPOINT p{x, y};
        WGLMapLogPts2LogPts(from->context, t->window->context, &p, 1);
        x = p.x;
        y = p.y;
    }
    t->x = x;
    t->y = y;
    if (!WGLPtInRect(&t->rect, x, y) || event->mouse.buttons) TKHoverTrackerEnd(t, 1);
    return 1;
}

void TKHoverTrackerEnd(TKcHoverTracker* t, uint32_t show)
{
    if (!t->active) return;
    // Cleared before the text is shown, so that TKHoverTrackerShowText passes id 0 and thereby
    // empties the status line.
    t->text = 0;
    t->window = nullptr;
    // Another tracker may have taken the place meanwhile; only the tracker's own entry is removed.
    if (TKWindowApp* app = TKGetWindowApp(); app && app->hover == t) app->hover = nullptr;
    if (show) TKHoverTrackerShowText(t);
    t->active = false;
}

void TKHoverTrackerShowText(TKcHoverTracker* t) { TKSetCaptionById(TKGetActiveChild(), t->text); }

void TKHoverTrackerOffer(TKEventRecord* event)
{
    TKWindowApp* app = TKGetWindowApp();
    // Goes through the virtual Move, so a derived tracker can handle the event its own way.
    if (app && app->hover) app->hover->Move(event);
}
