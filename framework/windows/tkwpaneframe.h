// The pane frame (TKPaneFrameCtor): a lightweight ornament area that holds one content view
// in its client area, with a part docked along any of its four sides (a sheet tab bar along
// side 0, scroll bars along sides 1 and 2) and a decoration area of its own at the end of each
// side; and the frame services a caller lays such a frame out with: reserving a side, a side's
// decoration area, its scroll bars, the layout and attaching a tab bar to the window that
// hears it.
#pragma once

#include "framework/windows/tkwornament.h"

#include <cstdint>

class TKcScrollBar;
class TKcTabMgr;

class TKcPaneFrame : public TKcOrnamentArea {
public:
    // At (x, y) in its parent with the size; the owner hears what its sides report.
    TKcPaneFrame(uint32_t style, TKcWindow* parent, TKcWindow* owner, int32_t x, int32_t y, int32_t width,
                 int32_t height, uint16_t mode);
    ~TKcPaneFrame() override;  // its scroll bars (native windows do not go with their parent)
    // 25: the sides and the content follow the new size.
    void Resize(int32_t width, int32_t height, uint32_t flags) override;
    // 59: a part query for side 1 or 2 is answered with its scroll bar while shown; what the
    // bars report goes to the content view; other notices to the owner.
    uint32_t OnNotice(TKEventRecord* event) override;
    // 60: the strips along the right and bottom edges that no scroll bar fills take the face
    // (a decoration area alone keeps such a strip), as does the corner between two shown bars,
    // then the side boxes.
    uint32_t OnPaint(TKEventRecord* event) override;

    // Side 1's (vertical) and side 2's (horizontal) bar, made on first show, and how thick
    // each is shown (0: hidden). They are the frame's own, not parts of its sides.
    TKcScrollBar* scrollBars[2] = {};
    int32_t scrollThickness[2] = {};
};

// The pane frame of a window, or null.
TKcPaneFrame* TKAsPaneFrame(TKcWindow* window);

// Side 0..3 of the frame takes height units across (its parts are that thick); mode says how
// the parts share the side (7: the side's whole length).
void TKFrameReserveSide(TKcOrnamentArea* frame, uint32_t side, uint32_t mode, int32_t height,
                        uint16_t undoMode);
// The decoration area of a side: id (54 to 57) in a width x height square at the side's end;
// a zero size frees it.
void TKFrameSetSideArea(TKcOrnamentArea* frame, uint32_t side, uint32_t id, int32_t width, int32_t height,
                        uint16_t undoMode);
// The scroll bar of side 1 (vertical, along the right edge) or side 2 (horizontal, along the
// bottom) shown that thick, or hidden (it takes no room then); the bar is made on first show
// and reports to the frame.
void TKPaneFrameShowScrollBar(TKcPaneFrame* frame, uint32_t side, bool on, int32_t thickness);
// The scroll bar of side 1 or 2, or null.
TKcScrollBar* TKPaneFrameScrollBar(TKcPaneFrame* frame, uint32_t side);
// The parts of the sides (the scroll bars between the decoration areas), their decoration areas, and the active part (the content view) in
// the client area between them.
void TKFrameLayout(TKcOrnamentArea* frame, uint16_t undoMode);
// The bar tells owner of its tabs from now on; the other values say where it docks (they are
// the book window's and kept with the bar).
void TKTabBarAttach(TKcTabMgr* bar, TKcWindow* owner, uint32_t a, uint32_t b, uint32_t c, uint16_t undoMode);
