// The heading panes (SHcHeadingPane): the column headings, the row headings and the corner box
// of a worksheet view, and the thin panes it lays along its cell panes. A heading lays out one
// direction of the sheet and a single band of its own size in the other, takes its widths from
// the standard character unit, draws divider lines and its own cell-pointer mark, and shows only
// wholly selected columns or rows. The labelling class paints the column letters, row numbers
// and the sheet letter; the band panes run the worksheet's command for the line under a click.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "sheet/views/shpane.h"

#include <cstdint>

class SHcMVDS;
class SHcHeadingPane;

// Kinds of heading pane.
enum : int32_t {
    kSHHeadingColumns = 1,
    kSHHeadingRows = 2,
    kSHHeadingCorner = 3,
    kSHHeadingFollowColumns = 7,  // the columns of the pane with window id 10
    kSHHeadingFollowRows = 8,  // the rows of the pane with window id 11
    kSHHeadingCell = 9,  // a single cell of the client size
};
// Window ids of the panes the following kinds take their lines from, and of the band panes.
inline constexpr uint16_t kSHPaneIdColumnSource = 10;
inline constexpr uint16_t kSHPaneIdRowSource = 11;
inline constexpr uint16_t kSHPaneIdColumnBand = 12;

// The listener part (link trait 0x1FC2400): the headings restyle when the system colours change.
class SHcHeadingListener final : public TKcListenIface {
public:
    explicit SHcHeadingListener(SHcHeadingPane* pane) : pane_(pane) {}
    void* CastTo(TKClassId id) override;  // also the link trait
    TKcObject* GetNamedObject() override;  // the pane
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

private:
    SHcHeadingPane* pane_;
};

class SHcHeadingPane : public SHcPane {
public:
    // A pane of a kind over its owner's layout: the own size (the construction size in context
    // units), the standard unit and digit height (kinds 1 to 3), the frame style and grid-line
    // mode of its kind, the arrow cursor, the styles, and a listener for the colour notice.
    SHcHeadingPane(SHPaneOwner* owner, uint32_t style, TKcWindow* parent, int32_t x, int32_t y, int32_t width,
                   int32_t height, TKcViewData* viewData, uint32_t homeColumn, uint32_t homeRow,
                   uint32_t columnLimit, uint32_t rowLimit, uint16_t mode, int32_t kind);
    ~SHcHeadingPane() override;  // the input machine; leaves the application's listeners

    void* CastTo(TKClassId id) override;  // the pane's answer; the link trait gives the listener
    // A size change gives the own size the new size in context units.
    uint32_t OnFrameChange(TKEventRecord* event) override;
    // Kinds 1 to 3 measure the standard unit and the digit height again.
    void SetScale(uint32_t flags, double x, double y) override;

    // Layout by kind: the owner's (or a source pane's) lines in one direction, one band of the
    // own size in the other; widths of single bands are five standard units.
    const int32_t* ColumnEdges(uint32_t first, int32_t width, uint32_t* count) override;
    const int32_t* RowEdges(uint32_t first, int32_t height, uint32_t* count) override;
    int32_t ColumnWidth(uint32_t column) override;
    int32_t RowHeight(uint32_t row) override;  // the heading height across the columns

    // Divider lines, then the pane's grid lines with the leading edges.
    void PaintGridLines(WGLHCTX context, const WGLRECT* rect, uint32_t firstColumn, uint32_t firstRow,
                        uint32_t lastColumn, uint32_t lastRow, uint32_t leading) override;
    // The cell-pointer mark: two inverted lines along the top and the left of the cell.
    void PaintPointerFrame(WGLHCTX context, uint32_t column, uint32_t row, const WGLRECT* rect) override;
    void BeginBlock(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2, WGLHCTX context) override;
    bool PaintCell(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX context) override;  // none

    // The whole-band highlight: only ranges of whole columns (rows; both for the corner) count,
    // shown across the pane's own band.
    void MoveHighlight(uint32_t oc1, uint32_t or1, uint32_t oc2, uint32_t or2, uint32_t nc1, uint32_t nr1,
                       uint32_t nc2, uint32_t nr2) override;
    void ShowHighlight(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2) override;
    void InvalidateRange(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2) override;
    void SetSelectionShown(uint32_t value, uint32_t redraw) override;  // a single cell keeps its flag
    // The primary pane's whole-band ranges by index, across the pane's own band.
    bool GetSelectionRange(uint32_t index, uint32_t* c1, uint32_t* r1, uint32_t* c2, uint32_t* r2) override;

    SHcMVDS* Worksheet() const;  // the worksheet of the pane's view data, or null
    // The heading, grid, cell and text styles again (construction and the colour notice).
    void Restyle();

    SHcHeadingListener listener{this};
    uint16_t headingLineStyle = 0x1000;
    int32_t ownWidth = 0, ownHeight = 0;
    int32_t standardUnit = 0, digitHeight = 0;
    // Where the mouse began and where it is while whole columns or rows are selected.
    uint32_t anchorColumn = 0, anchorRow = 0, currentColumn = 0, currentRow = 0;
    uint32_t markHidden = 0;  // hidden columns and rows are labelled with the hidden mark
};

// The labelling heading pane: column letters, row numbers and the sheet letter, centred in
// their cells (or fitted into a cell too small for them).
class SHcLabelHeadingPane : public SHcHeadingPane {
public:
    using SHcHeadingPane::SHcHeadingPane;
    bool PaintCell(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX context) override;
};

// The band panes (window ids 12 and 13): a heading pane without the selection; a press runs the worksheet's band command for the column (12) or row under it.
class SHcBandPane final : public SHcHeadingPane {
public:
    SHcBandPane(SHPaneOwner* owner, uint32_t style, TKcWindow* parent, int32_t x, int32_t y, int32_t width,
                int32_t height, TKcViewData* viewData, uint32_t homeColumn, uint32_t homeRow,
                uint32_t columnLimit, uint32_t rowLimit, uint16_t mode, int32_t kind);
    uint32_t OnMouseDown(TKEventRecord* event) override;
};

// The label of a heading cell: the column letters (kind 1), the row number (kind 2), the sheet
// letters (kind 3), empty otherwise, with the hidden mark where it applies.
void SHHeadingLabel(SHcHeadingPane* pane, uint32_t column, uint32_t row, char* out, size_t size);
// Where a label goes in a cell's box: fitted into the box (a cell lower than the digit height or
// narrower than four standard units) or centred on the point, and in which style.
struct SHLabelPlacement {
    bool zone;
    int32_t x, y;  // the centre point: its x and the text's baseline
    bool temporaryStyle;  // country 86: a style of its own for the label
    WGLRECT box;  // the box the label is drawn in
};
SHLabelPlacement SHHeadingLabelPlacement(SHcHeadingPane* pane, const WGLRECT* cell, uint32_t country);

// The frame lines at the right and bottom edges: the cell area gives up (or takes back) the
// strip, which is invalidated.
void SHPaneSetRightLine(SHcPane* pane, uint32_t on);
void SHPaneSetBottomLine(SHcPane* pane, uint32_t on);
// The highlight state from the primary pane's cell pointer, which becomes the anchor and the
// current cell: the first selection range, or the pointer's cell painted at once when the
// pointer lies outside the selection.
void SHPaneUpdateHighlight(SHcHeadingPane* pane);
// 1 when the cell lies in one of the pane's selection ranges.
uint32_t SHPaneInSelection(SHcPane* pane, uint32_t column, uint32_t row);
