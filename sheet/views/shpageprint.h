// The page views of printing drawn: the cells a page view shows, from its first cell, painted
// by a worksheet view of its own onto the printer's context within the part's rectangle.
#pragma once

#include "platform/gfx/gfxtypes.h"

class TKcObject;
class TKcViewData;
class TKcWindow;

// SHPaintPageView: the page view's worksheet view made in the host (a hidden window of the
// print run, grown when its client does not reach the part's far corner; null: a hidden frame of
// its own, closed again) drawing on the context's device, its main cell pane painted at the
// rectangle (the part of the page it takes) with the whole cells that fit, the view closed
// again. Nothing for a view data that is not a worksheet's.
void SHPaintPageView(TKcViewData* view, TKcObject* printed, WGLHCTX context, const WGLRECT* rect,
                     TKcWindow* host);
