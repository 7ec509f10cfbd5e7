// The graphics and style library: devices and drawing contexts, mapping and zoom,
// rectangles and regions, drawing in named styles, text and layouts, pixmaps, pictures and
// matrices (WGL, mat), and the named-style manager (WSM). Drawing goes through the Win32
// layer's device contexts (cairo below); text through its backends, so the fixed-metric
// backend gives the same widths on every machine. User-interface thread only.
#pragma once

#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxlayout.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxmatrix.h"
#include "platform/gfx/gfxmetafile.h"
#include "platform/gfx/gfxpixmap.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxregion.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/gfxtypes.h"
#include "platform/gfx/wsm.h"
