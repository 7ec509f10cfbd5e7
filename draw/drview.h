// The drawing view (DRcDrawView): a window over a worksheet's cell pane, of the pane's size and
// without a background of its own, that paints the worksheet's drawing, while the sheet shows its
// drawing layer, on the cells in the
// pane's place and zoom (drawing units, twips, from the pane's first cell) with the handles of
// the drawing's selection. It takes no clicks (they reach the pane under it) and goes with the
// pane.
#pragma once

#include "framework/windows/tkwindow.h"

class DRcDrawMViewDSet;
class SHcCellPane;

class DRcDrawView : public TKcWindow {
public:
    explicit DRcDrawView(SHcCellPane* pane);
    uint32_t OnPaint(TKEventRecord* event) override;

    SHcCellPane* pane;
};

// The view made for a cell pane; lent to the worksheet views by the drawing's start-up.
TKcWindow* DRMakeDrawView(SHcCellPane* pane);
// Paints the model's objects in drawing order into a context whose logical units are drawing
// units.
void DRModelPaint(DRcDrawMViewDSet* model, WGLHCTX ctx);
