// The pane frame (TKPaneFrameCtor): a lightweight ornament area that holds one content view
// in its client area, with a part docked along any of its four sides (a sheet tab bar along
// side 0) and a decoration area of its own at the end of each side; and the frame services a
// caller lays such a frame out with: reserving a side, a side's decoration area, the layout
// and attaching a tab bar to the window that hears it.
#pragma once

#include "framework/windows/tkwornament.h"

#include <cstdint>

class TKcTabMgr;

class TKcPaneFrame : public TKcOrnamentArea {
public:
    // At (x, y) in its parent with the size; the owner hears what its sides report.
    TKcPaneFrame(uint32_t style, TKcWindow* parent, TKcWindow* owner, int32_t x, int32_t y, int32_t width,
                 int32_t height, uint16_t mode);
    // 25: the sides and the content follow the new size.
    void Resize(int32_t width, int32_t height, uint32_t flags) override;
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
// The parts of the sides, their decoration areas, and the active part (the content view) in
// the client area between them.
void TKFrameLayout(TKcOrnamentArea* frame, uint16_t undoMode);
// The bar tells owner of its tabs from now on; the other values say where it docks (they are
// the book window's and kept with the bar).
void TKTabBarAttach(TKcTabMgr* bar, TKcWindow* owner, uint32_t a, uint32_t b, uint32_t c, uint16_t undoMode);
