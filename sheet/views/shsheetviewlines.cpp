// The worksheet view's line sizes with their caches, the next visible column and row, and its
// panes: the heading factories, the first panes and the cell area.
#include "framework/kernel/tknew.h"
#include "platform/gfx/gfxmapping.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shheadingpane.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shviewdata.h"
#include "sheet/views/shviewoutline.h"

namespace {

// Measures column widths and row heights for a worksheet view, finds where a run of like lines
// ends, and builds and sizes the view's panes. Sizes asked for in the view's own context go
// through one-entry caches, while sizes for another context are measured afresh. CreatePanes turns
// the display options into heading sizes, adds the headings and then the cell pane under fixed
// ids, and leaves the outline bars to the layout. SizeHeadings and CellAreaOrigin find those panes
// again by id. Without a worksheet the sizes are 0 and the searches answer false.
constexpr uint32_t kHiddenRun = 0x10000;  // the mask that separates runs of like entries
constexpr int32_t kRowHeadingChars = 5;  // the row headings' width in standard units

// The cache holds one line and is keyed by the line number alone. It knows nothing of the context
// or worksheet it was measured with, so callers must pass the view's own context and reset the
// cache when sizes change.
int32_t Cached(SHLineCache& cache, uint32_t line, int32_t (*measure)(SHcMVDS*, WGLHCTX, uint32_t),
               SHcMVDS* ws, WGLHCTX context)
{
    if (cache.line != line) cache = {line, measure(ws, context, line)};
    return cache.size;
}

// The column and row limits come back from SHTableViewData together with the view data, so that
// call has to precede the constructor. The zone serves twice: it picks the allocation type and is
// handed on to the pane.
template <class Pane>
SHcHeadingPane* NewHeading(SHWorksheetViewBase* view, uint32_t kind, int32_t x, int32_t y, int32_t w,
                           int32_t h, uint16_t zone)
{
    uint32_t columnLimit = 0, rowLimit = 0;
    TKcViewData* data = SHTableViewData(view, &columnLimit, &rowLimit);
    return new (TKAllocType(zone), kTKGeneralPool)
        Pane(view, kTKStyleVisible, view, x, y, w, h, data, 0, 0, columnLimit, rowLimit, zone, int32_t(kind));
}

// A null pane counts as 0 wide, which lets callers add up the result of FindPane without testing
// it first.
int32_t Width(SHcPane* pane)
{
    int32_t w = 0, h = 0;
    if (pane) pane->GetSize(&w, &h);
    return w;
}

int32_t Height(SHcPane* pane)
{
    int32_t w = 0, h = 0;
    if (pane) pane->GetSize(&w, &h);
    return h;
}

}  // namespace

int32_t SHWorksheetViewBase::ColumnWidthIn(WGLHCTX ctx, uint32_t column)
{
    if (!worksheet) return 0;
    // A size measured for another context must not enter the cache, which would then return it for
    // the view's own context.
    if (ctx != context) return SHColumnWidth(worksheet, ctx, column);
    return Cached(columnWidthCache, column, SHColumnWidth, worksheet, ctx);
}

int32_t SHWorksheetViewBase::RowHeightIn(WGLHCTX ctx, uint32_t row)
{
    if (!worksheet) return 0;
    if (ctx != context) return SHRowHeight(worksheet, ctx, row);
    return Cached(rowHeightCache, row, SHRowHeight, worksheet, ctx);
}

int32_t SHWorksheetViewBase::StdColumnIn(WGLHCTX ctx) { return worksheet ? SHMapStdUnit(worksheet, ctx) : 0; }

int32_t SHWorksheetViewBase::StdRowIn(WGLHCTX ctx)
{
    return worksheet ? SHDefaultRowHeight(worksheet, ctx) : 0;
}

void SHWorksheetViewBase::InvalidateBand(uint32_t first, uint32_t last)
{
    // Both ranges include their ends: a band of rows 5 to 9 is dropped for a change of rows 9 to
    // 12, but kept for 10 to 12. The cached row height goes in either case, even if its row lies
    // outside the change.
    if (band.valid && first <= band.last && band.first <= last) band = {};
    rowHeightCache = {};
}

namespace {

// The next visible line after a run of lines sharing the line's hidden state.
bool NextVisible(SHWorksheetViewBase* view, SHDimensionList* list, uint32_t line, uint32_t sheetLast,
                 uint32_t* next, int32_t* position, bool columns)
{
    SHcMVDS* ws = view->worksheet;
    uint32_t end = 0;
    bool answer = true;
    if (list && list->RunEnd(ws->CurrentSheet(), line, kHiddenRun, &end)) {
        *next = end - 1;
        answer = line < end - 1;
    } else {
        *next = sheetLast;
    }
    if (answer && position)
        *position = line == 0 ? 0
                    : columns ? SHColumnsWidth(ws, view->context, 0, line - 1)
                              : SHRowsHeight(ws, view->context, 0, line - 1);
    return answer;
}

}  // namespace

bool SHWorksheetViewBase::NextVisibleColumn(uint32_t column, uint32_t* next, int32_t* position)
{
    if (!worksheet) return false;
    return NextVisible(this, worksheet->columnList, column, worksheet->ownRange.lastColumn, next, position,
                       true);
}

bool SHWorksheetViewBase::NextVisibleRow(uint32_t row, uint32_t* next, int32_t* position)
{
    if (!worksheet) return false;
    return NextVisible(this, worksheet->rowList, row, worksheet->ownRange.lastRow, next, position, false);
}

SHcHeadingPane* SHWorksheetViewBase::CreateHeadingPane(uint32_t kind, int32_t x, int32_t y, int32_t w,
                                                       int32_t h, uint16_t zone)
{
    return NewHeading<SHcHeadingPane>(this, kind, x, y, w, h, zone);
}

SHcHeadingPane* SHWorksheetView::CreateHeadingPane(uint32_t kind, int32_t x, int32_t y, int32_t w, int32_t h,
                                                   uint16_t zone)
{
    return NewHeading<SHcLabelHeadingPane>(this, kind, x, y, w, h, zone);
}

SHcCellPane* SHWorksheetView::CreateMainCellPane(uint32_t style, int32_t x, int32_t y, int32_t w, int32_t h,
                                                 uint32_t homeColumn, uint32_t homeRow, uint32_t firstColumn,
                                                 uint32_t firstRow, uint16_t zone)
{
    return SHNewCellPane<SHcCellPaneAlt>(this, style, x, y, w, h, homeColumn, homeRow, firstColumn, firstRow,
                                         zone);
}

void SHWorksheetViewBase::CreatePanes(uint16_t zone)
{
    SHViewDataBase* data = ViewData();
    // The main pane marks a view that already has its panes, so a second call adds nothing.
    if (!data || !worksheet || FindPane(kSHPaneMain)) return;
    // Without options of its own the view shows the headings when the sheet shows its frame.
    const uint32_t options = (data->displayOptions & kSHViewOwnOptions) ? data->displayOptions
                             : (SHCurSheetFlags(worksheet) & kSHOptSheetFrame)
                                 ? kSHViewRowHeadings | kSHViewColumnHeadings
                                 : 0;
    // A size of 0 doubles as "no such heading" in the tests below. With a standard unit of 7 the
    // row headings are 5 * 7 = 35 wide.
    const int32_t rowsWidth = (options & kSHViewRowHeadings) ? kRowHeadingChars * StdColumnIn(context) : 0;
    const int32_t columnsHeight = (options & kSHViewColumnHeadings) ? StdRowIn(context) : 0;
    auto add = [&](SHcPane* pane, uint16_t id, uint32_t flags) {
        pane->SetId(id);
        SHTableAddPane(this, pane, flags, false);
    };
    if (rowsWidth && columnsHeight)
        add(CreateHeadingPane(kSHHeadingCorner, 0, 0, rowsWidth, columnsHeight, zone), kSHPaneCornerBox, 0);
    // The headings share the view without overlap: in a view 600 wide with row headings of 35, the
    // column headings start at 35 and are 565 wide.
    if (columnsHeight)
        add(CreateHeadingPane(kSHHeadingColumns, rowsWidth, 0, width - rowsWidth, columnsHeight, zone),
            kSHPaneColumnHeadings, kSHFollowX | kSHShowsColumns);
    if (rowsWidth)
        add(CreateHeadingPane(kSHHeadingRows, 0, columnsHeight, rowsWidth, height - columnsHeight, zone),
            kSHPaneRowHeadings, kSHFollowY | kSHShowsRows);
    SHcCellPane* main = CreateMainCellPane(kTKStyleVisible, rowsWidth, columnsHeight, width - rowsWidth,
                                           height - columnsHeight, data->firstColumn, data->firstRow,
                                           data->firstColumn, data->firstRow, zone);
    add(main, kSHPaneMain, kSHFollowX | kSHFollowY);
    // The pane's cell pointer is the worksheet's (a workbook opened again has it where it was
    // saved) unless it lies before the pane's first cell; the layout puts a pointer that lies
    // past the pane's last cell back on its first.
    SHCellTriple cell;
    if (SHGetCursorCell(worksheet, &cell) && cell.column >= main->firstColumn && cell.row >= main->firstRow) {
        main->pointerColumn = cell.column;
        main->pointerRow = cell.row;
    }
    main->pointerShown = 1;
    SHViewLayoutOutlineBars(this);
}

void SHWorksheetViewBase::SizeHeadings()
{
    constexpr uint32_t kNoRedraw = 2;
    // Just one dimension of each heading depends on the standard sizes; the other is read back
    // from the pane and passed unchanged.
    if (SHcPane* rows = FindPane(kSHPaneRowHeadings))
        rows->Resize(kRowHeadingChars * StdColumnIn(context), Height(rows), kNoRedraw);
    if (SHcPane* columns = FindPane(kSHPaneColumnHeadings))
        columns->Resize(Width(columns), StdRowIn(context), kNoRedraw);
    SHViewLayoutOutlineBars(this);
}

void SHWorksheetViewBase::CellAreaOrigin(WGLRECT* rect)
{
    *rect = {0, 0, width, height};
    // Only the near corner moves; x2 and y2 stay at the view's full size. A row outline of 20
    // beside row headings of 35 puts x1 at 55.
    rect->x1 += Width(FindPane(kSHPaneRowOutline)) + Width(FindPane(kSHPaneRowHeadings));
    rect->y1 += Height(FindPane(kSHPaneColumnOutline)) + Height(FindPane(kSHPaneColumnHeadings));
}
