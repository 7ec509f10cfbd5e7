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
class SHTimerScrollTask;
class TKcStateMachine;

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
    // A pane's scroll requests, which move every pane that follows the same axis: by a
    // distance over an area (the picture copied, the uncovered strip painted) to a new origin,
    // or to a cell (repainted).
    virtual void ScrollPanesBy(SHcPane* pane, const WGLRECT* area, int32_t dx, int32_t dy, uint32_t column,
                               uint32_t row) = 0;
    virtual void ScrollPanesTo(uint32_t column, uint32_t row, bool repaint) = 0;
    // The pane with a window id, or null.
    virtual SHcPane* FindPane(uint16_t) { return nullptr; }
    // Whether a mouse drag in one of the panes is tracked.
    virtual bool Tracking() { return false; }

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
    ~SHcPane() override;  // the work regions, automatic scrolling stopped

    void Save(TKArchiveRecord*) override {}
    void Load(TKArchiveRecord*) override {}
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return 0; }
    uint32_t GetOleClassTag() override { return 0; }
    // In device points, one unit larger on every side.
    void InvalidateRect(const WGLRECT* rect, uint32_t flags) override;
    uint32_t AcceptsClass(TKClassId id) override;  // a workbook page only
    uint32_t OnFrameChange(TKEventRecord* event) override;  // SHPaneSizeChanged on a size change

    uint32_t OnPaint(TKEventRecord* event) override;  // the update region's bounds
    // The mouse and drag events go to the pane's input machine with their kind (handled when it
    // answers 1); a pane without a machine leaves them to the view. A release first stops
    // automatic scrolling; a move while the owner tracks a drag with the button held starts,
    // re-times or stops it.
    uint32_t OnMouseDown(TKEventRecord* event) override;
    uint32_t OnMouseUp(TKEventRecord* event) override;
    uint32_t OnMouseMove(TKEventRecord* event) override;  // SHPaneOnMouseMove
    uint32_t OnDoubleClick(TKEventRecord* event) override;
    uint32_t OnDragEnter(TKEventRecord* event) override;
    uint32_t OnDragOver(TKEventRecord* event) override;
    uint32_t OnDrop(TKEventRecord* event) override;
    uint32_t OnDragLeave(TKEventRecord* event) override;

    // The pane's painting steps, which concrete panes may replace.
    // 1: grid lines of a block within the rectangle; leading adds the edges before it.
    virtual void PaintGridLines(WGLHCTX context, const WGLRECT* rect, uint32_t firstColumn, uint32_t firstRow,
                                uint32_t lastColumn, uint32_t lastRow, uint32_t leading);
    // 2: the cell style over the block's part of the rectangle, style 0x2000 beyond it.
    virtual void PaintCellBackground(WGLHCTX context, const WGLRECT* rect, uint32_t firstColumn,
                                     uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow, uint32_t mode);
    // 3: inverts the selection within the rectangle (whole: the rectangle within the caller's clip).
    virtual void PaintSelection(WGLHCTX context, const WGLRECT* rect, uint32_t whole, uint16_t edges);
    // 4: the cell pointer frame of a cell.
    virtual void PaintPointerFrame(WGLHCTX context, uint32_t column, uint32_t row, const WGLRECT* rect);
    // 5: text spilling into a row's first column from the left; the last column it covered.
    virtual uint32_t PaintSpillFromLeft(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX context);
    // 6: the rest of a row after its last painted column; nothing here.
    virtual uint32_t FinishRow(uint32_t column, uint32_t row, uint32_t lastPainted, const WGLRECT* rect,
                               WGLHCTX context);
    // 7: a cell whose text spills over the empty cells after it; the last column it covered.
    virtual uint32_t PaintSpilledText(uint32_t column, uint32_t row, uint32_t previous, const WGLRECT* rect,
                                      WGLHCTX context);
    // 8: the highlight moved from one range to another: only the cells that changed invert.
    virtual void MoveHighlight(uint32_t oc1, uint32_t or1, uint32_t oc2, uint32_t or2, uint32_t nc1,
                               uint32_t nr1, uint32_t nc2, uint32_t nr2);
    virtual void ShowHighlight(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);  // 9
    // 10: SHPaneInvalidateRange: the visible part of a range.
    virtual void InvalidateRange(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);
    virtual void SetSelectionShown(uint32_t value, uint32_t redraw);  // 11
    // 13: paints one cell; every concrete pane has its own.
    virtual bool PaintCell(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX context) = 0;
    virtual void BeginBlock(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2,
                            WGLHCTX context);  // 14: nothing
    // 15: a whole row at once; false here.
    virtual bool PaintRow(uint32_t row, uint32_t c1, uint32_t c2, int32_t x, int32_t y, WGLHCTX context);
    virtual void EndRow(WGLHCTX context);  // 16: nothing
    virtual bool CellSpills(uint32_t column, uint32_t row);  // 20: false
    // 21: the width of a cell's text and its flags; 0 here.
    virtual void TextExtent(uint32_t column, uint32_t row, WGLHCTX context, int32_t* width, uint32_t* flags);
    virtual void PaintOverlays(const WGLRECT* rect);  // 32: nothing
    virtual WGLHRGN ExclusionRegion(const WGLRECT* rect);  // 33: none
    // 34: the selection's ranges by index: the highlighted range (index 0) while it is drawn and shown.
    virtual bool GetSelectionRange(uint32_t index, uint32_t* c1, uint32_t* r1, uint32_t* c2, uint32_t* r2);
    // 35: the nearest column from column (direction 1 forward, -1 backward) up to limit whose
    // width is positive; the spill flag is the cell's.
    virtual bool NextVisibleCell(uint32_t column, uint32_t row, int32_t direction, uint32_t limit,
                                 uint32_t* outColumn, bool* spills);
    // 24 to 29: the layout, by default the owner's.
    virtual const int32_t* ColumnEdges(uint32_t first, int32_t width, uint32_t* count);
    virtual const int32_t* RowEdges(uint32_t first, int32_t height, uint32_t* count);
    virtual int32_t ColumnWidth(uint32_t column);
    virtual int32_t RowHeight(uint32_t row);
    virtual int32_t StdColumnWidth();
    virtual int32_t StdRowHeight();
    // 30: whether a drawn object lies in the rectangle; none here.
    virtual bool DrawnObjectIn(const WGLRECT* rect);
    // 31: whether the picture of the rectangle must be painted anew rather than moved: here
    // when the cell style fills with a pattern, which follows the brush origin.
    virtual bool RepaintsWhenMoved(const WGLRECT* rect);
    // 37, 38: the pane's scroll requests, by a distance over an area to a new origin, or to a
    // cell; here the owner's, which move every pane that follows the same axis.
    virtual void RequestScrollBy(const WGLRECT* area, int32_t dx, int32_t dy, uint32_t column, uint32_t row)
    {
        owner->ScrollPanesBy(this, area, dx, dy, column, row);
    }
    virtual void RequestScrollTo(uint32_t column, uint32_t row) { owner->ScrollPanesTo(column, row, true); }
    // 39: a new origin; nothing here (the cell pane keeps an offset through it).
    virtual void SetOrigin(uint32_t column, uint32_t row, uint32_t repaint, uint32_t a, uint32_t b);
    // 40: a block invalidated with one unit to spare (SHPaneInvalidateRangeFrame).
    virtual void InvalidateRangeFrame(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);
    // 41: the columns whose texts a change in a block can touch (check: only rows whose cell
    // spills; whole: every row decides); false when the block's rows are not visible. Here the
    // block's columns clamped into the visible ones (SHPaneVisibleSpan).
    virtual bool VisibleSpan(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2, uint32_t* firstColumn,
                             uint32_t* lastColumn, bool check, bool whole);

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
    uint32_t autoScrollRunning = 0;
    SHTimerScrollTask* autoScrollTask = nullptr;  // owned while it runs
    uint32_t ownOptions = 0;  // bit 0 of the view data's display options
    int32_t brushOrigin[2] = {0, 0};
    const int32_t* columnEdges = nullptr;
    const int32_t* rowEdges = nullptr;
    TKcStateMachine* machine = nullptr;  // the input machine, the derived class's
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
// The graphics library's side bits (WGL_SIDE_*) of a range's edge mask: a left or top side that
// lies inside the visible block leaves the grid line drawn there out of the range's region. The
// right and bottom grid lines lie outside the range's rectangle already.
uint32_t SHPaneEdgeSides(uint16_t edges);
// The cell under a point of the pane; with scroll set and the point outside, moved by the
// automatic-scroll step within the home cell and the limits. True when the point is inside.
bool SHPaneHitTest(SHcPane* pane, int32_t x, int32_t y, uint32_t* column, uint32_t* row, bool scroll);
// The hit test without scrolling and the distances to the hit cell's four sides (zeros
// without a rectangle).
bool SHPaneHitTestOffsets(SHcPane* pane, int32_t x, int32_t y, uint32_t* column, uint32_t* row, int32_t* left,
                          int32_t* top, int32_t* right, int32_t* bottom);
// The step of automatic scrolling: half the smaller standard step, at least 1.
int32_t SHPaneAutoScrollStep(SHcPane* pane);
// An event fed to the pane's input machine with its kind: 1 when the machine took it.
uint32_t SHPaneFeedMachine(SHcPane* pane, TKEventRecord* event);

// Whether a style's fill is a pattern (hatches, dithers), whose picture depends on where it lies.
bool SHFillFollowsOrigin(WSMHANDLE manager, WSMID style);

// Invalidation with the pane's flag (the first through the pane's operation 10).
void SHPaneInvalidateRange(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);
// The visible columns of a block whose rows meet the visible rows; false when they do not.
// The frame's invalidation covers the columns that the pane's own span (41) answers.
bool SHPaneVisibleSpan(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2,
                       uint32_t* firstColumn, uint32_t* lastColumn);
void SHPaneInvalidateRangeFrame(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);
// Heights (widths) from a row (column) on changed; a cell pointer on a line now hidden moves
// to the nearest shown cell.
void SHPaneInvalidateFromRow(SHcPane* pane, uint32_t row);
void SHPaneInvalidateFromCol(SHcPane* pane, uint32_t column);
// A new client size: one-unit strips at the old right and bottom edges, the rectangles again.
void SHPaneSizeChanged(SHcPane* pane);
void SHPaneRedrawCellPointer(SHcPane* pane);  // with its restore, when its cell is visible
void SHPaneSetActive(SHcPane* pane, uint32_t on);
void SHPaneSetGridMode(SHcPane* pane, uint8_t mode);

// Painting: a rectangle in the fixed order (background, grid lines, cells, overlays,
// selection, cell pointer); everything visible; the cell loop over a block.
void SHPanePaintRect(SHcPane* pane, const WGLRECT* rect, WGLHCTX context);
void SHPanePaintAll(SHcPane* pane);
void SHPanePaintCells(SHcPane* pane, WGLHCTX context, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);
// The width of a column of the pane: from the edges when it is visible, else the owner's.
int32_t SHPaneColumnSpan(SHcPane* pane, uint32_t column);
// The selection's region (without the shown cell pointer's cell, within the client rectangle)
// in the first work region; false when no range contributed. The other ranges' region leaves
// out a given range.
bool SHPaneSelectionRgn(SHcPane* pane, WGLHRGN* region);
bool SHPaneOtherRangesRgn(SHcPane* pane, WGLHRGN* region, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);
void SHPaneRemoveHighlight(SHcPane* pane);
// The cell pointer: draw its frame (clipped to the client rectangle), restore its cell's
// selection colour when the cell lies in a selection range.
void SHPaneDrawCellPointer(SHcPane* pane, WGLHCTX context, bool restore, bool draw);
// Scroll arithmetic: where the origin goes, applied through the owner's two scroll requests.
// SHPaneSetOrigin: the origin clamped to the home cell and the limits; a change repaints.
void SHPaneSetOrigin(SHcPane* pane, uint32_t column, uint32_t row);
// The first shown line at or after each (else the nearest before, not below home).
void SHPaneSnapToShown(SHcPane* pane, uint32_t* column, uint32_t* row);
// Steps by count lines in a direction (0 left, 1 right, 2 up, 3 down; 8 to 11 pages).
uint32_t SHPaneScrollStep(SHcPane* pane, uint32_t direction, uint32_t count);
// The origin count pages away (the origin unchanged); answers the pages not done.
uint32_t SHPanePageTarget(SHcPane* pane, uint32_t direction, uint32_t count, uint32_t* column, uint32_t* row);
uint32_t SHPanePage(SHcPane* pane, uint32_t direction, uint32_t count);
// The cell made visible with the least movement.
void SHFitVisibleRange(SHcPane* pane, uint32_t column, uint32_t row);
// The cell brought to the top left unless it is the origin.
void SHPaneRevealCell(SHcPane* pane, uint32_t column, uint32_t row);
// The cell pointer moved (clamped): the old frame erased, the pane scrolled to the new cell when
// asked and it lies outside (fitted when it lies before the origin or in the selection), the
// new frame drawn.
void SHPaneSetCellPointer(SHcPane* pane, uint32_t column, uint32_t row, bool scroll);

// A text into a box in the pane's text style (nothing for an empty text).
void SHPaneTextZone(SHcPane* pane, const char* text, int32_t length, const WGLRECT* box, WGLHCTX context);
