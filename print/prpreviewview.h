// The preview page view (PRcPreviewPageView): the view window of a preview's view data that
// hosts its page window, places the page in itself at least its gap from the edges and centred
// (or at the zoom's percentage, scrolled), and takes the preview's keys: Page Down and Page Up
// turn pages (or scroll a zoomed page), Home and End go to the first and last page, the arrows
// scroll, + and - make zoom steps, and Escape ends the preview. It stands in a scroll frame
// whose bars follow the zoom and the page and scroll as the keys do; while it is active the
// application is in its preview mode.
#pragma once

#include "framework/windows/tkwview.h"

#include <cstdint>

class PRcMViewDSet;
class PRcViewDSet;
class TKcPaneFrame;

// The application's state while a preview is active.
inline constexpr uint32_t kPRPreviewMode = 0x40000000;

class PRcPreviewPageView final : public TKcView {
public:
    // The content of the scroll frame for the view data, which records it; gap in twips.
    PRcPreviewPageView(PRcViewDSet* view, TKcPaneFrame* frame, int16_t gap);
    // The preview mode released, the view data forgets it (the scroll frame, whose content it
    // is, goes first and takes it along).
    ~PRcPreviewPageView() override;

    uint32_t OnKey(TKEventRecord* event) override;
    uint32_t OnMouseDown(TKEventRecord* event) override;  // takes the focus
    uint32_t OnFrameChange(TKEventRecord* event) override;  // places the page again
    uint32_t OnPaint(TKEventRecord* event) override;  // the ground around the page
    uint32_t OnNotice(TKEventRecord* event) override;  // a scroll of the frame's bars
    // Active, the preview mode is the application's; left for another window than a dialog,
    // it is released.
    uint32_t OnActivate(TKEventRecord* event) override;

    PRcViewDSet* viewData;
    PRcMViewDSet* model;
    int16_t gap;
    TKcPaneFrame* scrollFrame;  // surrounds the view and carries its two scroll bars
    bool laidOut = false;  // the page was placed once
    bool modeHeld = false;  // the view holds the application's preview mode
};

// The state the application is in while a preview is active (kPRPreviewMode, the nesting
// counter of bit 0x40000000): taken once, given back once.
void PRPageViewHoldMode(PRcPreviewPageView* view, bool on);
// The scroll bars follow the zoom and the page: the vertical one shows the current page among
// the pages, or both the scroll over a zoomed page.
void PRPageViewUpdateBars(PRcPreviewPageView* view);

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
