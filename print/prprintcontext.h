// The print-context window: the hidden window of a print run, with no owner and no parent and a
// native window and device context of its own, whose context takes the document's named
// styles. The page views of the worksheets printed are made in it and draw on the printer, one
// window for every page of the run.
#pragma once

#include <cstdint>

class TKcWindow;

// Made at the size (the paper in the printer's dots) with the named-style manager (0: the
// context's own); null when no native window can be made. Gone with TKWindowDestroy.
TKcWindow* PRMakePrintContextWindow(int32_t width, int32_t height, uint32_t styles);
