// Scale to fit: the fit mode the settings ask for, the content area of a page at that mode's
// factors (measuring the source first when it is fitted to one page's height or width), and the
// final factors after division, with the margins and the header and footer heights scaled by
// them. A factor is content units per page unit: above 1 shrinks the printed parts.
#pragma once

#include "print/prpaginate.h"

#include <cstdint>

struct PRFactors {
    double x = 1, y = 1;
};

// What of a page is not content: the margins (left, top, right, bottom) and the header and
// footer heights, with the page's size, in the units of the source's layout context.
struct PRPageFrame {
    int32_t margins[4] = {};
    int32_t header = 0, footer = 0;
    PRSize page;
    int32_t least = 40;  // a printable length this short or shorter leaves no content (40 twips)
};

// The settings' fit mode: FitToPage, 256 without settings or for a code outside 256..260.
uint16_t PRFitMode(const PRcSetObj* settings);

// The content area of a page in *mode, with its factors: (0, 0) when the frame leaves its least
// length or less across or down. Fitting one page's height or width divides the source once to measure it, and
// falls back to 256 (*mode) when the content already fits. The context divides in that mode.
PRSize PRContentArea(PRPrintContext* context, const PRPageFrame& frame, uint16_t* mode, PRFactors* factors);

// After division into pages of the content area: fitting the whole content on one page takes
// the larger of its width and height over the printable ones as both factors (256 in *mode when
// it fits as it is); then the frame is scaled by the factors, the page's size with it.
void PRFitScale(uint16_t* mode, PRSize used, PRPageFrame* frame, PRFactors* factors);
