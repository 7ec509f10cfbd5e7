// The cell pane (SHcCellPane): the pane of a worksheet view that shows the cells of the
// worksheet's current sheet. It reads the display database's layers for painting, follows
// the worksheet's own range (a change of its cells repaints them) and the printer (a new
// device re-measures), keeps the text layout and the row-layout cache that cell text painting
// uses, and an origin offset in graphic units. SHcCellPaneAlt is the main cell pane of the
// outer worksheet view level; it differs only in its identity.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "platform/gfx/gfxtypes.h"
#include "sheet/views/shpane.h"
#include "sheet/views/shtableview.h"

#include <array>
#include <cstdint>

class SHcCADB;
class SHcCadbBorderLayer;
class SHcCadbFormatLayer;
class SHcCadbRunCollector;
class SHcCadbStyleLayer;
class SHcMVDS;
class SHcRange;
class SHcViewData;

// The sheet's display flags that a cell pane reads besides the grid lines (kSHOptGridLines).
enum : uint32_t {
    kSHSheetShowMarkA = 0x80,
    kSHSheetShowMarkB = 0x100,
    kSHSheetFormulaMarkers = 0x200,
    kSHSheetNoteMarkers = 0x400,
};
// The view's display options that a cell pane reads (bit 0: the view's own options apply).
enum : uint32_t {
    kSHViewNoGrid = 0x2,
    kSHViewNoMarks = 0x10,
    kSHViewNoContents = 0x400,
};
// Marker bits of a cell pane.
enum : uint8_t { kSHMarkFormulas = 0x1, kSHMarkNotes = 0x2 };

class SHcCellPane;

// The listener part: the worksheet range's changes and the printer's.
class SHcCellPaneListener final : public TKcListenIface {
public:
    explicit SHcCellPaneListener(SHcCellPane* pane) : pane_(pane) {}
    void* CastTo(TKClassId id) override;  // the pane's
    TKcObject* GetNamedObject() override;
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

private:
    SHcCellPane* pane_;
};

// The layout of the row painted last: laid out again when stale.
struct SHRowLayoutCache {
    uint32_t stale = 1;
    uint32_t row = 0, firstColumn = 0, lastColumn = 0, items = 0;
    int32_t x = 0, y = 0;
    int32_t layoutX = 0, layoutY = 0;  // the layout's own origin when the row was laid out
};
// The widest text laid out: its right end, the right end in the current row, and its row.
struct SHWidestText {
    int32_t right = 0, rowRight = 0;
    uint32_t row = 0;
};
// The pen the edges were drawn with last (colour 255: none yet).
struct SHEdgePen {
    uint32_t colour = 255, style = 0, width = 0;
};

class SHcCellPane : public SHcPane {
public:
    // A pane over the view data's worksheet, showing it from the first column and row; zone
    // is the caller's allocation zone (0x2000: the range subscription is undoable).
    SHcCellPane(SHPaneOwner* owner, uint32_t style, TKcWindow* parent, int32_t x, int32_t y, int32_t width,
                int32_t height, TKcViewData* viewData, uint32_t homeColumn, uint32_t homeRow,
                uint32_t columnLimit, uint32_t rowLimit, uint32_t firstColumn, uint32_t firstRow,
                uint16_t zone);
    ~SHcCellPane() override;

    // Detach: the range subscription ended and the range released (undoably), the listener's
    // links let go, then the window closed undoably.
    void UndoableDelete() override;
    void* CastTo(TKClassId id) override;  // the framework's, then the listener part
    void SetScale(uint32_t flags, double x, double y) override;  // layout stale, origin again
    uint32_t OnFrameChange(TKEventRecord* event) override;  // layout stale, then the size change
    uint32_t OnFocus(TKEventRecord* event) override;  // a gained focus goes on to the owning view
    uint32_t AcceptsClass(TKClassId id) override;  // pages and ranges
    // A press gives the focus to the owning worksheet view, then goes to the mouse machine
    // (shcellpanemouse.cpp) as every mouse event does; a cancelling notice resets the machine.
    uint32_t OnMouseDown(TKEventRecord* event) override;
    uint32_t OnNotice(TKEventRecord* event) override;

    // 1 to 3: grid lines and borders, backgrounds, the highlight (shcellgrid.h).
    void PaintGridLines(WGLHCTX context, const WGLRECT* rect, uint32_t c1, uint32_t r1, uint32_t c2,
                        uint32_t r2, uint32_t flag) override;
    void PaintCellBackground(WGLHCTX context, const WGLRECT* rect, uint32_t c1, uint32_t r1, uint32_t c2,
                             uint32_t r2, uint32_t sides) override;
    void PaintSelection(WGLHCTX context, const WGLRECT* rect, uint32_t whole, uint16_t edges) override;
    // The blocks of a selection of several ranges on the pane's sheet, then the highlighted
    // block (shmultiselect.cpp).
    bool GetSelectionRange(uint32_t index, uint32_t* c1, uint32_t* r1, uint32_t* c2, uint32_t* r2) override;
    void PaintPointerFrame(WGLHCTX context, uint32_t column, uint32_t row, const WGLRECT* rect) override;
    void PaintOverlays(const WGLRECT* rect) override;  // the drawing view paints over the cells
    bool PaintCell(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX context) override;
    // The offset of the first cell in graphic units (moved by dx, dy when they are given)
    // and the brush origin from it.
    void SetOrigin(uint32_t column, uint32_t row, uint32_t recompute, uint32_t dx, uint32_t dy) override;
    void InvalidateRangeFrame(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2) override;  // layout stale
    // Cells filled with a pattern, and edges of the area drawn dashed or doubled.
    bool RepaintsWhenMoved(const WGLRECT* rect) override;

    // Cell texts (shcelltext.cpp, shcellspill.cpp): a row's texts in the layout, drawn at the
    // row's end or again from the layout while the row is unchanged, spilled texts.
    void BeginBlock(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2, WGLHCTX context) override;
    bool PaintRow(uint32_t row, uint32_t c1, uint32_t c2, int32_t x, int32_t y, WGLHCTX context) override;
    void EndRow(WGLHCTX context) override;  // the markers, then the row's texts
    // A cell's text with its spill over the cells beside it (not left of after).
    uint32_t PaintSpilledText(uint32_t column, uint32_t row, uint32_t after, const WGLRECT* rect,
                              WGLHCTX context) override;
    uint32_t PaintSpillFromLeft(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX context) override;
    // The text of the next cell right of the row's last column when it reaches back into it.
    uint32_t FinishRow(uint32_t column, uint32_t row, uint32_t lastPainted, const WGLRECT* rect,
                       WGLHCTX context) override;
    bool CellSpills(uint32_t column, uint32_t row) override;  // labels, formulas shown as text
    // The shown text's width in the cell's style.
    void TextExtent(uint32_t column, uint32_t row, WGLHCTX context, int32_t* width, uint32_t* flags) override;
    bool NextVisibleCell(uint32_t column, uint32_t row, int32_t direction, uint32_t limit,
                         uint32_t* outColumn,
                         bool* spills) override;  // the next cell with contents of positive width
    // With skip, cells that spilled text may cross (across-cells format, style element 74 of
    // 6) do not stop the search.
    bool NextVisibleCell(uint32_t column, uint32_t row, int32_t direction, uint32_t limit,
                         uint32_t* outColumn, bool* spills, bool skip);
    // SHPaneNextCell: the nearest cell with contents from column (direction 1 right, -1 left)
    // up to limit, from the row cache where it covers the row.
    bool NextCell(uint32_t column, uint32_t row, int32_t direction, uint32_t limit, uint32_t* outColumn,
                  bool* spills);
    bool CellEmpty(uint32_t column, uint32_t row);
    // The visible columns a change in the block can touch through spilled texts.
    bool VisibleSpan(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2, uint32_t* firstColumn,
                     uint32_t* lastColumn, bool check, bool whole) override;

    SHcMVDS* Worksheet() const { return worksheet; }
    SHcViewData* ViewData() const;

    SHcCellPaneListener listener{this};
    SHcRange* range = nullptr;  // the worksheet's own range, held with a reference
    SHcCADB* cadb = nullptr;
    SHcCadbFormatLayer* formatLayer = nullptr;
    SHcCadbStyleLayer* styleLayer = nullptr;
    SHcCadbBorderLayer* edgeLayer = nullptr;
    SHcCadbRunCollector* cadbStyleRuns = nullptr;  // the display database's
    SHcCadbRunCollector* cadbEdgeRuns = nullptr;
    SHcCadbRunCollector* edgeRuns = nullptr;  // the pane's own
    SHcCadbRunCollector* formatRuns = nullptr;
    TKcWindow* drawView = nullptr;  // the drawing layer's view over it (SHSetDrawViewMaker)
    uint32_t editing = 0, editMode = 0;
    WSMID editStyle = 0;  // the in-cell editor's style, subscribed while editing
    TKLinkRecord* editLink = nullptr;  // the document's notice that ends the edit
    uint32_t editMarks = 0, editFormatDefault = 0;  // the edited cell's own format bits under the mark
    WGLHLAYOUT layout = 0;
    SHRowLayoutCache rowLayout;
    SHWidestText widest;
    SHEdgePen edgePen;
    uint32_t showMarkA = 0, showMarkB = 0;
    uint32_t contentsShown = 1;
    TKLinkRecord* rangeLink = nullptr;
    uint32_t selectionDrag = 1;
    WSMID dragStyle = 0, noteStyle = 0;
    int32_t markerSize = 0;
    std::array<int32_t, 4> margins{};  // left, top, right, bottom
    uint32_t layoutTexts = 0;  // texts in the layout
    uint8_t markerBits = 0;
    WGLHRGN drawArea = 0;
    int32_t originX = 0, originY = 0;  // graphic units
    SHcMVDS* worksheet = nullptr;
};

// The drawing lends the view that shows a worksheet's drawing over a cell pane: one is made with
// each cell pane of a worksheet, shows the drawing while the sheet shows its drawing layer, and
// goes with the pane.
using SHDrawViewMaker = TKcWindow* (*)(SHcCellPane* pane);
void SHSetDrawViewMaker(SHDrawViewMaker make);

class SHcCellPaneAlt final : public SHcCellPane {
public:
    using SHcCellPane::SHcCellPane;
};

// The view's data and its column and row limits (the whole sheet without a worksheet's).
TKcViewData* SHTableViewData(SHTableView* view, uint32_t* columnLimit, uint32_t* rowLimit);
// A cell pane of class Pane in the view: its child, in the general pool with the zone.
template <class Pane>
SHcCellPane* SHNewCellPane(SHTableView* view, uint32_t style, int32_t x, int32_t y, int32_t width,
                           int32_t height, uint32_t homeColumn, uint32_t homeRow, uint32_t firstColumn,
                           uint32_t firstRow, uint16_t zone)
{
    uint32_t columnLimit = 0, rowLimit = 0;
    TKcViewData* data = SHTableViewData(view, &columnLimit, &rowLimit);
    return new (TKAllocType(zone), kTKGeneralPool)
        Pane(view, style, view, x, y, width, height, data, homeColumn, homeRow, columnLimit, rowLimit,
             firstColumn, firstRow, zone);
}

// SHCellPaneInvalidatePointer: the cell pointer's cell with the frame's rings around it is
// painted afresh, the frame drawn as the pane's state says (never toggled).
void SHCellPaneInvalidatePointer(SHcCellPane* pane);

// SHCellPaneResubscribe: the subscription to the worksheet range ended (undoably unless undo
// is suspended) and, unless flag is -1, made again for notice 5.
void SHCellPaneResubscribe(SHcCellPane* pane, int16_t flag);
