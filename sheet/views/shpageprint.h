// The page views of printing drawn: the cells a page view shows, from its first cell, painted
// by a worksheet view of its own onto the printer's context within the part's rectangle.
#pragma once

#include "platform/gfx/gfxtypes.h"

class TKcObject;
class TKcViewData;

// SHPaintPageView: the page view's worksheet view made in a hidden frame drawing on the
// context's device, its main cell pane painted at the rectangle (the part of the page it takes)
// with the whole cells that fit, the windows closed again. Nothing for a view data that is not
// a worksheet's.
void SHPaintPageView(TKcViewData* view, TKcObject* printed, WGLHCTX context, const WGLRECT* rect);
