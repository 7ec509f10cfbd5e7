// A composed page drawn on a printer: the page drawing's objects in twips, then what each
// document frame's member shows, its page view, in the frame's place in the printer's dots:
// a listing's lines, a band of a drawing, or a worksheet's cells through the worksheet views'
// page painter.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class DRcDrawMViewDSet;
class TKcWindow;

// Draws the drawing onto the context, whose own logical units are the printer's dots at dpi;
// the context's mapping is as it was after. A worksheet's page views are made in the host (the
// print run's window), or in a hidden window of their own without one.
void PRDrawPage(DRcDrawMViewDSet* drawing, WGLHCTX printer, int32_t dpi, TKcWindow* host = nullptr);
