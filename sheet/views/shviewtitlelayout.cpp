// The frozen-title layout of a worksheet view: the title cell panes (top, left, corner), the
// headings beside them and the main pane placed from the view data's title limits; title
// lines too large for the view are dropped, panes of titles gone are removed.
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwtop.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shheadingpane.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtool.h"
#include "sheet/views/shviewdata.h"
#include "sheet/views/shviewpanes.h"

#include <algorithm>

namespace {

// Turns the half-open title limits of the view data into pane positions and scroll bounds. The
// limits are clamped to the sheet and measured, the main pane's first cell follows from them, and
// an arrange pass then makes, places or removes panes, run a second time when the set of panes
// changed. Layout carries the view, the main pane and that changed mark through both passes. A
// resize first copies the saved limits back, so titles dropped for lack of room return once the
// view is large enough.
constexpr uint16_t kZoneUndo = 0x2000;
constexpr uint32_t kNoRedraw = 2;
// Placement flags of the title panes.
constexpr uint32_t kTopTitleFlags = kSHFollowX | kSHShowsRows;  // 9
constexpr uint32_t kLeftTitleFlags = kSHFollowY | kSHShowsColumns;  // 6
constexpr uint32_t kCornerTitleFlags = kSHShowsColumns | kSHShowsRows;  // 12

// The undo record must be made before the assignment, since it is given only the field's address
// and has to find the old value there. A field that already holds the value leaves no record,
// which keeps repeated layouts out of the undo log.
void SetLogged(uint32_t* field, uint32_t value)
{
    if (*field == value) return;
    TKUndoSaveLong(field, kZoneUndo);
    *field = value;
}

int32_t Width(SHcPane* pane) { return pane ? pane->bounds.x2 - pane->bounds.x1 : 0; }
int32_t Height(SHcPane* pane) { return pane ? pane->bounds.y2 - pane->bounds.y1 : 0; }

// A pane that follows the scrolling shows from a first cell.
void ShowFrom(SHcPane* pane, uint32_t column, uint32_t row)
{
    // Nothing is clamped here: the caller passes a first cell that already lies at or after the
    // pane's home cell.
    pane->firstColumn = column;
    pane->firstRow = row;
    pane->SetOrigin(column, row, 1, 0, 0);
    SHPaneCalcLayout(pane);
}

// A negative size becomes zero, as when a hidden view keeps titles larger than itself and no room
// is left for the body. Move and Resize run only on a real difference, so placing a pane twice at
// the same spot costs nothing.
void Place(SHcPane* pane, int32_t x, int32_t y, int32_t w, int32_t h)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (pane->x != x || pane->y != y) pane->Move(x, y, kNoRedraw);
    if (Width(pane) != w || Height(pane) != h) pane->Resize(w, h, kNoRedraw);
}

// The view's window is shown on its frame: title lines taller than the view are then dropped.
bool ShownOnFrame(SHWorksheetViewBase* view)
{
    TKcWindow* child = TKObjectActiveChild(view);
    return child && (child->style & kTKStyleVisible);
}

// State of one layout run. The changed mark is set when a pane is made or removed and is not
// cleared again, so it covers both arrange passes and the final repaint.
struct Layout {
    SHWorksheetViewBase* view;
    SHcPane* main;
    bool changed = false;

    bool Remove(uint16_t id)
    {
        SHcPane* pane = view->FindPane(id);
        if (!pane) return false;
        // The focus goes to the main pane first, or the view would keep a focus pointer to a pane
        // that is being removed.
        if (view->focus == pane) SHViewSetFocusPane(view, main);
        SHViewEnsurePane(view, id, false, {}, 0, 0);
        changed = true;
        return true;
    }

    // A title cell pane over its block, made when missing: it shows from the block's first cell
    // and cannot scroll out of the block.
    SHcPane* TitleCells(uint16_t id, uint32_t flags, const WGLRECT& r, uint32_t c1, uint32_t r1, uint32_t c2,
                        uint32_t r2, uint32_t homeColumn, uint32_t homeRow)
    {
        SHcPane* pane = view->FindPane(id);
        const int32_t w = std::max(r.x2 - r.x1, 0), h = std::max(r.y2 - r.y1, 0);
        if (!pane) {
            pane = view->CreateTitleCellPane(kTKStyleVisible, r.x1, r.y1, w, h, homeColumn, homeRow, c1, r1,
                                             kTKAllocUnmanaged);
            pane->SetId(id);
            pane->kind = int32_t(id);
            pane->pointerShown = 0;
            // A new pane starts with the main pane's pointer cell; the end of the layout sets it
            // again from the worksheet's own pointer.
            pane->pointerColumn = main->pointerColumn;
            pane->pointerRow = main->pointerRow;
            SHTableAddPane(view, pane, flags, false);
            // The dividing lines follow from the flags: the top pane (9) gets a bottom line, the
            // left pane (6) a right line and the corner (12) both.
            if (flags & kSHShowsColumns) SHPaneSetRightLine(pane, 1);
            if (flags & kSHShowsRows) SHPaneSetBottomLine(pane, 1);
            changed = true;
        }
        Place(pane, r.x1, r.y1, w, h);
        // The home cell is the lower scroll bound and the limits are the last cells, inclusive.
        // They are set on existing panes too, because the titles may have changed since the pane
        // was made.
        pane->homeColumn = homeColumn;
        pane->homeRow = homeRow;
        pane->columnLimit = c2;
        pane->rowLimit = r2;
        SHPanePlaceOver(pane, c1, r1, c2, r2);
        return pane;
    }

    // A heading beside a title pane, made when missing, over the title lines.
    void TitleHeading(uint16_t id, int32_t kind, uint32_t flags, uint32_t type, const WGLRECT& r, uint32_t c1,
                      uint32_t r1, uint32_t c2, uint32_t r2)
    {
        const int32_t w = std::max(r.x2 - r.x1, 0), h = std::max(r.y2 - r.y1, 0);
        SHPaneSpec spec{kind, r.x1, r.y1, w, h, c1, r1, c2, r2, kTKAllocUnmanaged};
        // The result is or-ed in, so a heading that already exists does not wipe out a change
        // noted earlier.
        changed |= SHViewEnsurePane(view, id, true, spec, type, flags);
        SHcPane* pane = view->FindPane(id);
        Place(pane, r.x1, r.y1, w, h);
        pane->homeColumn = c1;
        pane->homeRow = r1;
        if (kind == kSHHeadingColumns) pane->columnLimit = c2;
        if (kind == kSHHeadingRows) pane->rowLimit = r2;
        SHPanePlaceOver(pane, c1, r1, c2, r2);
    }
};

}  // namespace

void SHViewLayoutTitles(SHWorksheetViewBase* view)
{
    SHViewDataBase* data = view->ViewData();
    SHcMVDS* ws = view->worksheet;
    SHcPane* main = view->primary;
    if (!data || !ws || !main) return;
    Layout l{view, main};
    const SHCellRange& sheet = ws->ownRange;
    WGLHCTX ctx = view->context;
    int32_t titleWidth = 0, titleHeight = 0;
    uint32_t tc0 = 0, tc1 = 0, tr0 = 0, tr1 = 0;
    // Titles larger than the shown view are dropped, and the layout starts again. Limits beyond
    // the sheet (a damaged file) end at its last line.
    for (;;) {
        tc0 = std::min(data->titleStartColumn, sheet.lastColumn + 1);
        tc1 = std::min(data->titleEndColumn, sheet.lastColumn + 1);
        tr0 = std::min(data->titleStartRow, sheet.lastRow + 1);
        tr1 = std::min(data->titleEndRow, sheet.lastRow + 1);
        titleHeight = tr0 < tr1 ? SHRowsHeight(ws, ctx, tr0, tr1 - 1) : 0;
        titleWidth = tc0 < tc1 ? SHColumnsWidth(ws, ctx, tc0, tc1 - 1) : 0;
        // A title exactly as large as the view counts as too large, since it would leave no body
        // to scroll.
        bool rowsTooTall = titleHeight && titleHeight >= view->height;
        bool columnsTooWide = titleWidth && titleWidth >= view->width;
        // A view that is not shown keeps its titles whatever their size, so a size it has only
        // while hidden does not drop them.
        if (!(rowsTooTall || columnsTooWide) || !ShownOnFrame(view)) break;
        if (rowsTooTall) {
            // Equal limits mean no titles, so this direction measures 0 in the next round and the
            // loop ends. The saved limits stay as they are for SHViewRestoreSavedTitles.
            SetLogged(&data->titleStartRow, sheet.firstRow);
            SetLogged(&data->titleEndRow, sheet.firstRow);
        }
        if (columnsTooWide) {
            SetLogged(&data->titleStartColumn, sheet.firstColumn);
            SetLogged(&data->titleEndColumn, sheet.firstColumn);
        }
        if (view->focus != main) SHViewSetFocusPane(view, main);
    }
    const bool rows = titleHeight > 0, columns = titleWidth > 0;

    // Where the titles were: the main pane shows from there when they go.
    SHcPane* top = view->FindPane(kSHPaneTitleTop);
    SHcPane* left = view->FindPane(kSHPaneTitleLeft);
    // Read while the old title panes still exist, as arrange removes them. With titles from row 4
    // and the body scrolled to row 12, unfreezing shows the main pane from row 4. In later layouts
    // the pane is gone and the scroll position is kept.
    uint32_t firstColumn = main->firstColumn, firstRow = main->firstRow;
    if (!rows && top) firstRow = std::min(firstRow, top->homeRow);
    if (!columns && left) firstColumn = std::min(firstColumn, left->homeColumn);
    main->homeColumn = columns ? tc1 : sheet.firstColumn;
    main->homeRow = rows ? tr1 : sheet.firstRow;
    // The body may not start inside the titles: with rows 0 to 2 frozen its home row is 3, and a
    // first row of 1 is raised to 3.
    firstColumn = std::max(firstColumn, main->homeColumn);
    firstRow = std::max(firstRow, main->homeRow);
    main->firstColumn = firstColumn;
    main->firstRow = firstRow;

    WGLRECT area{};
    view->CellAreaOrigin(&area);
    const int32_t ax = area.x1, ay = area.y1, right = view->width, bottom = view->height;
    // The corner where the four cell panes meet. With a cell area from x 40 and titles 100 wide,
    // the left and corner panes span 40 to 140 and the top and main panes start at 140.
    const int32_t bodyX = ax + titleWidth, bodyY = ay + titleHeight;
    const uint32_t lastColumn = main->columnLimit, lastRow = main->rowLimit;

    // Adding a pane re-places the others: when panes were made, everything is placed again.
    auto arrange = [&] {
        if (rows)
            l.TitleCells(kSHPaneTitleTop, kTopTitleFlags, {bodyX, ay, right, bodyY}, firstColumn, tr0,
                         lastColumn, tr1 - 1, main->homeColumn, tr0);
        else
            l.Remove(kSHPaneTitleTop);
        if (columns)
            l.TitleCells(kSHPaneTitleLeft, kLeftTitleFlags, {ax, bodyY, bodyX, bottom}, tc0, firstRow,
                         tc1 - 1, lastRow, tc0, main->homeRow);
        else
            l.Remove(kSHPaneTitleLeft);
        if (rows && columns) {
            // Asked before TitleCells, which makes the pane when it is missing. Only a new corner
            // takes over the look of the focus pane.
            bool made = !view->FindPane(kSHPaneTitleCorner);
            SHcPane* corner = l.TitleCells(kSHPaneTitleCorner, kCornerTitleFlags, {ax, ay, bodyX, bodyY}, tc0,
                                           tr0, tc1 - 1, tr1 - 1, tc0, tr0);
            if (made && view->focus) {
                corner->highlighted = view->focus->highlighted;
                corner->selectionShown = view->focus->selectionShown;
                corner->ownOptions = view->focus->ownOptions;
            }
        } else if (SHcPane* corner = view->FindPane(kSHPaneTitleCorner)) {
            // Noted before Remove, which already moves the focus to the main pane.
            bool wasFocus = view->focus == corner;
            l.Remove(kSHPaneTitleCorner);
            if (wasFocus && ws == SHGetActiveSheet()) view->ScrollPanesTo(tc0, tr0, true);
        }
        Place(main, bodyX, bodyY, right - bodyX, bottom - bodyY);
        ShowFrom(main, firstColumn, firstRow);

        // The headings: beside the body, and beside the titles when there are titles.
        if (SHcPane* rowHeadings = view->FindPane(kSHPaneRowHeadings)) {
            // A heading keeps its own thickness and ends where the cells begin: 40 wide before a
            // cell area at 40, it stands at 0.
            const int32_t w = Width(rowHeadings);
            Place(rowHeadings, ax - w, bodyY, w, bottom - bodyY);
            rowHeadings->homeRow = main->homeRow;
            ShowFrom(rowHeadings, rowHeadings->firstColumn, firstRow);
            if (rows)
                l.TitleHeading(kSHPaneTitleRowHeadings, kSHHeadingRows, kSHShowsRows, kSHPaneNoRightLine,
                               {ax - w, ay, ax, bodyY}, rowHeadings->firstColumn, tr0,
                               rowHeadings->firstColumn, tr1 - 1);
        }
        if (!rows) l.Remove(kSHPaneTitleRowHeadings);
        if (SHcPane* columnHeadings = view->FindPane(kSHPaneColumnHeadings)) {
            const int32_t h = Height(columnHeadings);
            Place(columnHeadings, bodyX, ay - h, right - bodyX, h);
            columnHeadings->homeColumn = main->homeColumn;
            ShowFrom(columnHeadings, firstColumn, columnHeadings->firstRow);
            if (columns)
                l.TitleHeading(kSHPaneTitleColumnHeadings, kSHHeadingColumns, kSHShowsColumns,
                               kSHPaneNoBottomLine, {ax, ay - h, bodyX, ay}, tc0, columnHeadings->firstRow,
                               tc1 - 1, columnHeadings->firstRow);
        }
        if (!columns) l.Remove(kSHPaneTitleColumnHeadings);
    };
    arrange();
    // One repeat is enough: the second pass finds the panes already made and only puts them back
    // in place.
    if (l.changed) arrange();

    // The focus pane shows from its new first cell; the cell pointer is announced again.
    for (uint32_t i = 0; i < view->paneCount; ++i) SHPaneCalcLayout(view->panes[i]);
    SHCellTriple cell{};
    if (ws == SHGetActiveSheet() && SHGetCursorCell(ws, &cell))
        SHNotifyViewsCell(ws, cell.column, cell.row, 0, 0);
    if (l.changed) {
        if (ws->hasCellPointer)
            for (uint32_t i = 0; i < view->paneCount; ++i) {
                SHcPane* pane = view->panes[i];
                SHPaneClampCell(pane, ws->cellPointer.firstColumn, ws->cellPointer.firstRow,
                                &pane->pointerColumn, &pane->pointerRow);
            }
        view->InvalidateRect(nullptr, 0);
    }
    // Runs even when the focus pane is unchanged, and falls back to the main pane when there is
    // none.
    SHViewSetFocusPane(view, view->focus ? view->focus : main);
}

// The copy has to come before the layout, which may empty the working limits again. Titles 120
// high are dropped in a view 100 high and come back when it grows to 300.
void SHViewRestoreSavedTitles(SHWorksheetViewBase* view)
{
    if (SHViewDataBase* data = view->ViewData()) {
        SetLogged(&data->titleStartColumn, data->savedStartColumn);
        SetLogged(&data->titleStartRow, data->savedStartRow);
        SetLogged(&data->titleEndColumn, data->savedEndColumn);
        SetLogged(&data->titleEndRow, data->savedEndRow);
    }
    SHViewLayoutTitles(view);
}

void SHWorksheetViewBase::Resize(int32_t w, int32_t h, uint32_t flags)
{
    // The base class resizes first, because the title layout compares the titles with the view's
    // width and height.
    SHTableView::Resize(w, h, flags);
    SHViewRestoreSavedTitles(this);
}
