// The outline bars of a worksheet view: the row bar beside the row headings (kind 4) and the
// column bar above the column headings (kind 5). A bar is a grid whose one axis follows the
// worksheet's rows or columns and whose other axis counts outline levels; it shows the
// outline interface's expand, collapse and line symbols in the cells where a line's level
// lies, turns a press on a symbol into the collapse or expand of that group, and scrolls its
// level axis on its own. The bar pane adds the bracket lines along each group and the ticks
// where groups end, its line styles, a frame line towards the cells and the colour listener.
#pragma once

#include "framework/kernel/tklink.h"
#include "sheet/views/shoutlinemetrics.h"
#include "sheet/views/shpane.h"

#include <cstdint>

class SHOutlineBarPane;
class SHTableView;

class SHOutlinePane : public SHcPane {
public:
    // A pane over the owner's layout with the outline interface (not owned) and its kind:
    // the symbol set filled when none is there, no cell pointer, no grid lines.
    SHOutlinePane(SHPaneOwner* owner, uint32_t style, TKcWindow* parent, int32_t x, int32_t y, int32_t width,
                  int32_t height, TKcViewData* viewData, uint32_t homeColumn, uint32_t homeRow,
                  uint32_t columnLimit, uint32_t rowLimit, uint16_t mode, SHOutlineMetrics* outline,
                  int32_t kind);

    // A press on a symbol collapses an expanded group or expands a collapsed one; a press
    // elsewhere in the bar is consumed without a command; other buttons are not handled.
    uint32_t OnMouseDown(TKEventRecord* event) override;
    uint32_t OnMouseUp(TKEventRecord*) override { return 0; }
    uint32_t OnDoubleClick(TKEventRecord*) override { return 0; }
    uint32_t OnFocus(TKEventRecord* event) override;  // a gained focus goes to the owner view

    // The symbol of a symbol cell, centred in the cell.
    bool PaintCell(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX context) override;
    // The level axis from the outline interface, the line axis from the owner.
    const int32_t* ColumnEdges(uint32_t first, int32_t width, uint32_t* count) override;
    const int32_t* RowEdges(uint32_t first, int32_t height, uint32_t* count) override;
    int32_t ColumnWidth(uint32_t column) override;
    int32_t RowHeight(uint32_t row) override;
    // The line axis scrolls with the worksheet through the owner, the level axis in the pane.
    void RequestScrollBy(const WGLRECT* area, int32_t dx, int32_t dy, uint32_t column, uint32_t row) override;
    void RequestScrollTo(uint32_t column, uint32_t row) override;

    // The cell and text styles from the style manager, which the pane's context takes.
    virtual void SetStyleManager(WSMHANDLE manager);
    // Whether the cell holds its line's level (the only cell of the line that can show a symbol).
    bool SymbolCell(uint32_t x, uint32_t y);
    // The cell a drag reaches in the direction of a move: the cell itself when it is a symbol
    // cell (flag 0), else the outline interface's search; false when none is found.
    bool FindSymbolCell(uint32_t x, uint32_t y, uint32_t move, uint32_t target, uint32_t* outX,
                        uint32_t* outY, uint32_t* flag);

    // The kind is the outline interface's direction: kSHOutlineRowBar or kSHOutlineColumnBar.
    bool Rows() const { return kind == int32_t(kSHOutlineRowBar); }
    uint32_t Line(uint32_t x, uint32_t y) const { return Rows() ? y : x; }
    uint32_t LevelOf(uint32_t x, uint32_t y) const { return Rows() ? x : y; }

    SHOutlineMetrics* outline;
};

// The listener part (link trait 0x1FC2400): the bar restyles when the system colours change.
class SHcOutlineBarListener final : public TKcListenIface {
public:
    explicit SHcOutlineBarListener(SHOutlineBarPane* pane) : pane_(pane) {}
    void* CastTo(TKClassId id) override;
    TKcObject* GetNamedObject() override;
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

private:
    SHOutlineBarPane* pane_;
};

class SHOutlineBarPane final : public SHOutlinePane {
public:
    // The outline pane with a frame line towards the cells (right for the row bar, bottom for
    // the column bar), without the selection, listening for the colour notice.
    SHOutlineBarPane(SHPaneOwner* owner, uint32_t style, TKcWindow* parent, int32_t x, int32_t y,
                     int32_t width, int32_t height, TKcViewData* viewData, uint32_t homeColumn,
                     uint32_t homeRow, uint32_t columnLimit, uint32_t rowLimit, uint16_t mode,
                     SHOutlineMetrics* outline, int32_t kind);
    ~SHOutlineBarPane() override;  // leaves the application's listeners

    void* CastTo(TKClassId id) override;  // the link trait gives the listener
    // The base background, then the bracket lines and end ticks of the painted block.
    void PaintCellBackground(WGLHCTX context, const WGLRECT* rect, uint32_t firstColumn, uint32_t firstRow,
                             uint32_t lastColumn, uint32_t lastRow, uint32_t mode) override;
    void SetSelectionShown(uint32_t, uint32_t) override {}
    // Widened by one line on the summary side, so that the line that carries the button follows.
    void InvalidateRangeFrame(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2) override;
    // The outline pane's styles, then the bar's own: a plain fill, the level line and end
    // tick styles, the dashed bracket style.
    void SetStyleManager(WSMHANDLE manager) override;
    // Whether the cell lies beyond its line's level (in the part of the bar the group's line crosses).
    bool BeyondLevel(uint32_t x, uint32_t y);

    SHcOutlineBarListener listener{this};
    uint16_t levelLineStyle = 0x1000, endTickStyle = 0x1000, bracketStyle = 0x1000;
};

// SHTableSetOutlineBar: the bar with the window id shown (made of the kind over the outline
// interface, added with the placement flags, given the view's style manager, its origin set)
// or hidden (removed and deleted); true when a pane was added or removed.
bool SHTableSetOutlineBar(SHTableView* view, bool show, int32_t kind, SHOutlineMetrics* outline, int32_t x,
                          int32_t y, int32_t width, int32_t height, uint32_t originColumn, uint32_t originRow,
                          uint16_t windowId, uint32_t placement);
