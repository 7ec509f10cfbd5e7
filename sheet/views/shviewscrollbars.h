// The worksheet view's scroll bars: the two bars of the frame that holds the view follow its
// primary pane (its first visible cell, the cell pointer and the sheet's used area) whenever
// the panes scroll or the view changes size or frame.
#pragma once

#include "sheet/model/shviewscroll.h"

class SHWorksheetViewBase;

// The view's primary pane as the model's scroll-bar rule reads it.
class SHViewScrollPane final : public SHViewPane {
public:
    explicit SHViewScrollPane(SHWorksheetViewBase* owner) : owner_(owner) {}
    // The greatest used column and row of the view's sheet (0 and 0 on an empty sheet).
    void ContentExtent(uint32_t* column, uint32_t* row) override;
    void PointToCell(int32_t x, int32_t y, uint32_t* column, uint32_t* row) override;

private:
    SHWorksheetViewBase* owner_;
};

// SHViewUpdateScrollBars: the pane's fields taken from the primary pane and the worksheet's
// cell pointer, the bars found again (forget, or the view lies in another frame), set for the
// primary pane's first visible cell, and scaled to the sheet (SHViewSetupFrameScrollBars: the
// bars span the columns and rows of the worksheet's own range, a page the columns, at least
// 10, or the rows, at least 20, that the pane shows). Nothing while the frame holds another view.
void SHViewUpdateScrollBars(SHWorksheetViewBase* view, bool forget = false);
