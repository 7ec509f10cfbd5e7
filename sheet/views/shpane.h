// The pane (SHcPane): a view window that shows a block of worksheet cells from a first visible
// column and row, laid out by the column and row edges its owner computes. It knows which
// columns and rows are visible and where each cell lies, turns points into cells (with the
// step of automatic scrolling outside), cells and ranges into rectangles, and invalidates what
// a change of rows, columns or size touches. Concrete panes paint the cells.
#pragma once

#include "framework/windows/tkwview.h"
#include "platform/gfx/gfxtypes.h"

#include <array>
#include <cstdint>

class SHcPane;

// What the table view that holds the panes lends them: the edges of the columns and rows that
// fit into a size (cached by the owner; the pane never frees them), single sizes, the standard
// steps, its primary pane, and whether it tracks the mouse.
class SHPaneOwner {
public:
    virtual const int32_t* ColumnEdges(SHcPane* pane, uint32_t first, int32_t width, uint32_t* count) = 0;
    virtual const int32_t* RowEdges(SHcPane* pane, uint32_t first, int32_t height, uint32_t* count) = 0;
    virtual int32_t ColumnWidth(SHcPane* pane, uint32_t column) = 0;
    virtual int32_t RowHeight(SHcPane* pane, uint32_t row) = 0;
    virtual int32_t StdColumnWidth() = 0;
    virtual int32_t StdRowHeight() = 0;
    virtual SHcPane* PrimaryPane() = 0;

protected:
    ~SHPaneOwner() = default;
};

// Grid-line modes of a pane.
enum : uint8_t { kSHGridRows = 0, kSHGridColumns = 1, kSHGridBoth = 2, kSHGridNone = 3 };
// Edge masks of a range's rectangle: the sides that lie inside the visible block.
enum : uint16_t {
    kSHRangeEdgeTop = 0x100,
    kSHRangeEdgeLeft = 0x200,
    kSHRangeEdgeBottom = 0x400,
    kSHRangeEdgeRight = 0x800,
    kSHRangeEdgePointer = 0x300,
};
// Placement flags: a 16-unit automatic-scroll margin horizontally (bit 0), vertically (bit 1).
enum : uint32_t { kSHPlaceMarginX = 0x1, kSHPlaceMarginY = 0x2 };
inline constexpr int32_t kSHScrollMargin = 16;

class SHcPane : public TKcView {
public:
    // The view window in parent, showing the cells from the home cell within the limits; the
    // active flag taken over from the owner's primary pane when there is one; the zoom of the
    // context on unless the view data's own options apply.
    SHcPane(SHPaneOwner* owner, uint32_t style, TKcWindow* parent, int32_t x, int32_t y, int32_t width,
            int32_t height, TKcViewData* viewData, uint32_t homeColumn, uint32_t homeRow,
            uint32_t columnLimit, uint32_t rowLimit, uint16_t mode);
    ~SHcPane() override;  // the work regions

    void Save(TKArchiveRecord*) override {}
    void Load(TKArchiveRecord*) override {}
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return 0; }
    uint32_t GetOleClassTag() override { return 0; }
    // In device points, one unit larger on every side.
    void InvalidateRect(const WGLRECT* rect, uint32_t flags) override;
    uint32_t AcceptsClass(TKClassId id) override;  // a workbook page only
    uint32_t OnFrameChange(TKEventRecord* event) override;  // SHPaneSizeChanged on a size change

    // 13: paints one cell; every concrete pane has its own.
    virtual bool PaintCell(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX context) = 0;
    // 24 to 29: the layout, by default the owner's.
    virtual const int32_t* ColumnEdges(uint32_t first, int32_t width, uint32_t* count);
    virtual const int32_t* RowEdges(uint32_t first, int32_t height, uint32_t* count);
    virtual int32_t ColumnWidth(uint32_t column);
    virtual int32_t RowHeight(uint32_t row);
    virtual int32_t StdColumnWidth();
    virtual int32_t StdRowHeight();
    // 39: a new origin; nothing here (the cell pane keeps an offset through it).
    virtual void SetOrigin(uint32_t column, uint32_t row, uint32_t repaint, uint32_t a, uint32_t b);

    SHPaneOwner* owner;
    int32_t kind = 0;
    uint32_t homeColumn, homeRow, columnLimit, rowLimit;
    uint32_t firstColumn, firstRow, lastColumn = 0, lastRow = 0;
    uint32_t spillStart, spillEnd;
    uint32_t pointerColumn, pointerRow;
    std::array<uint32_t, 4> frameLines{};  // left, bottom, top, right insets
    int32_t width = 0, height = 0;
    WGLRECT cellArea{}, client{};
    uint8_t gridMode = kSHGridBoth;
    uint32_t active = 1;
    uint32_t placement = 0;
    uint32_t highlightDrawn = 0;
    std::array<uint32_t, 4> highlighted{};
    std::array<WGLHRGN, 3> regions{};
    uint16_t cellStyle = 0x4000, textStyle = 0, gridStyle = 0x1000, fourthStyle = 0x4000, frameStyle = 0x1000;
    uint16_t invalidation = 0;
    uint32_t pointerShown = 0;
    uint32_t selectionShown = 1;
    uint32_t autoScrollEnabled = 0;
    uint32_t ownOptions = 0;  // bit 0 of the view data's display options
    const int32_t* columnEdges = nullptr;
    const int32_t* rowEdges = nullptr;
};

// SHPaneCalcLastCol, SHPaneCalcLastRow: the edges and the last visible column (row) again.
void SHPaneCalcLastCol(SHcPane* pane);
void SHPaneCalcLastRow(SHcPane* pane);
void SHPaneCalcLayout(SHcPane* pane);  // both
// The cell's {x, y, width, height} from the edges as they stand; false (zeros) outside the
// visible block or without edges.
bool SHPaneCellRect(SHcPane* pane, uint32_t column, uint32_t row, WGLBBOX* box);
void SHPaneClampCell(SHcPane* pane, uint32_t column, uint32_t row, uint32_t* outColumn, uint32_t* outRow);
// The rectangle of the visible part of a range (corners in either order); false (empty) when
// none of it is visible.
bool SHPaneRangeRect(SHcPane* pane, WGLRECT* rect, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);
uint16_t SHPaneRangeEdges(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);
// The cell under a point of the pane; with scroll set and the point outside, moved by the
// automatic-scroll step within the home cell and the limits. True when the point is inside.
bool SHPaneHitTest(SHcPane* pane, int32_t x, int32_t y, uint32_t* column, uint32_t* row, bool scroll);
// The hit test without scrolling and the distances to the hit cell's four sides (zeros
// without a rectangle).
bool SHPaneHitTestOffsets(SHcPane* pane, int32_t x, int32_t y, uint32_t* column, uint32_t* row, int32_t* left,
                          int32_t* top, int32_t* right, int32_t* bottom);
// The step of automatic scrolling: half the smaller standard step, at least 1.
int32_t SHPaneScrollStep(SHcPane* pane);

// Invalidation with the pane's flag.
void SHPaneInvalidateRange(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);
// The visible columns of a block whose rows meet the visible rows; false when they do not.
bool SHPaneVisibleSpan(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2,
                       uint32_t* firstColumn, uint32_t* lastColumn);
void SHPaneInvalidateRangeFrame(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);
// Heights (widths) from a row (column) on changed.
void SHPaneInvalidateFromRow(SHcPane* pane, uint32_t row);
void SHPaneInvalidateFromCol(SHcPane* pane, uint32_t column);
// A new client size: one-unit strips at the old right and bottom edges, the rectangles again.
void SHPaneSizeChanged(SHcPane* pane);
void SHPaneSetActive(SHcPane* pane, uint32_t on);
void SHPaneSetGridMode(SHcPane* pane, uint8_t mode);
