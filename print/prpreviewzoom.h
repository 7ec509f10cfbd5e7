// The preview page view's rules: where the page stands in the view, the zoom steps from 3 by 3
// pages through the fitted page to 150 % and 300 %, and how a scroll code or a navigation key
// moves the view. The view and its page window act on what these answer.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>

// The preview's flags that the zoom steps keep.
enum : uint32_t {
    kPRViewZoomedIn = 0x0002,  // zoomed in by a command
    kPRViewFreeZoom = 0x0004,  // the zoom is none of the fixed pairs of pages
    kPRViewSideBySide = 0x0200,  // the preview stands beside its document
};

// What the preview shows: pages across and down, a zoom value (0 the fitted page, else a
// percentage) and the flags above.
struct PRZoomState {
    int32_t across = 1, down = 1;
    int32_t zoom = 0;
    uint32_t flags = 0;
};

// The zoom commands' checks for a pair of pages: which of the four zoom commands is latched
// (0 for one page, 1 for 1 by 2, 2 for 2 by 2, 3 for 3 by 3), whether the zoom-out item and the
// guides command are checked, and whether the pair is none of the fixed ones.
struct PRZoomChecks {
    int32_t latched = 0;
    bool zoomOutChecked = false, guidesChecked = false, free = true;
};
PRZoomChecks PRZoomChecksFor(int32_t across, int32_t down);

// A check a zoom step leaves as it was, or sets.
enum class PRCheck : int8_t { Kept, Off, On };

// What a zoom step asks of the view after changing the state.
struct PRZoomAction {
    uint8_t request = 0;  // the previewer's request flags, 0 for none
    bool place = false;  // place the page again
    uint32_t scroll = 0;  // the scroll bars' update code, 0 for none
    bool relayout = false;  // lay the page window out again
    PRCheck zoomIn = PRCheck::Kept, zoomOut = PRCheck::Kept, guides = PRCheck::Kept;
};

// One zoom step in or out (side by side always in); beyond 300 % and below 3 by 3 it changes
// nothing of the state.
PRZoomAction PRZoomStep(PRZoomState* state, bool in);

// The page's rectangle in a client area of width by height device units, at least the gap
// from each edge and centred; the page's size at 100 % in device units, fitted when the zoom
// value is 0.
WGLRECT PRPlacePage(int32_t width, int32_t height, int32_t gapX, int32_t gapY, double pageWidth,
                    double pageHeight, int32_t zoom);

// Scroll codes of the preview's bars and keys.
enum : uint32_t {
    kPRScrollEnd = 256,
    kPRScrollStart = 512,
    kPRScrollLineBack = 1024,
    kPRScrollLineOn = 2048,
    kPRScrollPageBack = 4096,
    kPRScrollPageOn = 8192,
    kPRScrollTo = 0x4000,
};

// The preview's scroll bars: the vertical one turns pages unless zoomed, the horizontal one
// only shows zoomed; zoomed, both scroll the page window by device units over what of the
// page's extent (the page with its gaps) the view does not show. A bar's positions run from
// low to high, its thumb page positions long.
struct PRScrollBar {
    bool shown = false;
    int32_t low = 0, high = 0, page = 1;
};
struct PRScrollBars {
    PRScrollBar across, down;
};
PRScrollBars PRPreviewScrollBars(int32_t zoom, int32_t firstPage, int32_t lastPage, int32_t extentWidth,
                                 int32_t extentHeight, int32_t seenWidth, int32_t seenHeight);

// A scroll bar's new position for the code within min..max, or -1 for no change.
int32_t PRScrollPosition(uint32_t code, int32_t line, int32_t page, int32_t current, int32_t min, int32_t max,
                         int32_t position);

// A navigation key's scrolls: up to two bars (1 across, 2 down, 0 none) with their codes.
struct PRKeyScroll {
    int32_t bar[2] = {};
    uint32_t code[2] = {};
};
PRKeyScroll PRPreviewKeyScroll(uint32_t virtualKey, bool control);
