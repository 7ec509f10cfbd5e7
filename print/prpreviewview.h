// The preview page view (PRcPreviewPageView): the view window of a preview's view data that
// hosts its page window, places the page in itself at least its gap from the edges and centred
// (or at the zoom's percentage, scrolled), and takes the preview's keys: Page Down and Page Up
// turn pages (or scroll a zoomed page), Home and End go to the first and last page, the arrows
// scroll, + and - make zoom steps, and Escape ends the preview.
#pragma once

#include "framework/windows/tkwview.h"

#include <cstdint>

class PRcMViewDSet;
class PRcViewDSet;

class PRcPreviewPageView final : public TKcView {
public:
    // In the parent at the placement for the view data, which records it; gap in twips.
    PRcPreviewPageView(PRcViewDSet* view, TKcWindow* parent, int32_t x, int32_t y, int32_t width,
                       int32_t height, int16_t gap);
    ~PRcPreviewPageView() override;  // the view data forgets it

    uint32_t OnKey(TKEventRecord* event) override;
    uint32_t OnMouseDown(TKEventRecord* event) override;  // takes the focus
    uint32_t OnFrameChange(TKEventRecord* event) override;  // places the page again
    uint32_t OnPaint(TKEventRecord* event) override;  // the ground around the page

    PRcViewDSet* viewData;
    PRcMViewDSet* model;
    int16_t gap;
    bool laidOut = false;  // the page was placed once
};

// Places the page window in the view: fitted, or at the zoom value with its scroll kept.
void PRPageViewPlace(PRcPreviewPageView* view);
// The page window shows the model's current page; the page placed again.
void PRPageViewShowPage(PRcPreviewPageView* view);
// A notice of the model: a page turned (kPRPreviewShow*) shows it, a zoom step (kPRPreviewZoom*)
// is made.
void PRPageViewNotice(PRcPreviewPageView* view, uint32_t notice);
// One zoom step in or out.
void PRPageViewZoomStep(PRcPreviewPageView* view, bool in);
// A scroll of the bar (1 across, 2 down) by the code (kPRScroll*): zoomed, over the page; else
// the vertical bar turns pages.
void PRPageViewScroll(PRcPreviewPageView* view, int32_t bar, uint32_t code, int32_t position);
