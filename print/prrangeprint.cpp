// Printing a worksheet range: the print state, the settings it reads, the page measurement,
// the title parts, the page marks and the walk over pages and sheets.
#include "print/prrangeprint.h"

#include "cellengine/cecellvalue.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/wsm.h"
#include "print/prrangelisting.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shviewdata.h"

#include <cstring>

namespace {

// The setters below do nothing for a view that is not of this class.
SHViewDataBase* ViewDataOf(TKcViewData* view) { return TKCastTo<SHViewDataBase>(view, kSHcViewDataId); }

// A worksheet's page view: its first pane starts at the page's first cell (undoably), and its
// options say what the page shows.
void SetFirstCell(TKcViewData* view, uint32_t column, uint32_t row)
{
    if (SHViewDataBase* data = ViewDataOf(view)) {
        // The old values must be saved before they are overwritten, or undo would have nothing to
        // go back to.
        TKUndoSaveValue(&data->firstRow, kTKAllocUndoable);
        TKUndoSaveValue(&data->firstColumn, kTKAllocUndoable);
        data->firstRow = row;
        data->firstColumn = column;
    }
}

void SetOptions(TKcViewData* view, uint32_t options)
{
    if (SHViewDataBase* data = ViewDataOf(view)) SHViewDataSetOptions(data, options);
}

constexpr uint32_t kMapAcross = 5, kMapDown = 9;
constexpr int32_t kMarginUnits = 60;
constexpr uint32_t kSheetShowsGrid = 0x4, kSheetShowsFrame = 0x10 | 0x40;
// The title parts still to be given out for the current page. While one of these bits is set, a
// call yields a title part instead of the page's own cells.
constexpr uint32_t kDuePart = kSHPrintColumnBandDue | kSHPrintRowBandDue | kSHPrintCornerDue;

struct Cell {
    uint32_t column, row;
};

// The first and last columns (or rows) of a title range.
struct Span {
    uint32_t first = 0, last = 0;
};
// An extent lists column, row and sheet of the first corner and then of the last. {2, 0, 0, 3, 9,
// 0} gives columns 2 to 3 or rows 0 to 9. Without a title range the span is 0 to 0, so callers
// look at the title flags before they use it.
Span TitleSpan(TDcRange* titles, bool columns)
{
    uint16_t e[6];
    if (!titles || SHGetRangeExtent(titles, e) != 0) return {};
    return columns ? Span{e[0], e[3]} : Span{e[1], e[4]};
}

// A sheet without a worksheet counts as hidden, so the search below passes over both.
bool Hidden(SHcMVDS* ws) { return !ws || ws->hidden != 0; }

// The worksheet of the first visible sheet from sheet on, up to last; null when none.
SHcMVDS* VisibleFrom(TDcRange* range, uint32_t* sheet, uint32_t last)
{
    // The caller's index moves along: it ends on the sheet found, or past last when there is none.
    for (; *sheet <= last; ++*sheet) {
        SHcMVDS* ws = SHWorksheetOfSheet(range->Record(), *sheet);
        if (!Hidden(ws)) return ws;
    }
    return nullptr;
}

// Gives 0, no format bits set, for a worksheet without a format layer.
uint32_t FormatCode(SHcMVDS* ws, uint32_t sheet, uint32_t column, uint32_t row)
{
    SHcCadbFormatLayer* layer = ws->cadb->formatLayer;
    if (!layer) return 0;
    return SHCellFormatCode(layer, static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(layer, sheet, column, row)),
                            sheet);
}

// A missing list or entry reads as no flags, so callers can test bits without checking first.
uint32_t DimFlags(SHDimensionList* list, uint32_t sheet, uint32_t index)
{
    SHDimEntry* entry = list ? list->EntryAt(sheet, index) : nullptr;
    return entry ? entry->flags : 0;
}

// True for a text cell that begins with '|'. Measure leaves out the rows of such labels in a
// range's first column. A cell that cannot be read is not a label.
bool BarredLabel(SHcMVDS* ws, uint32_t sheet, uint32_t column, uint32_t row)
{
    CECellValue value{};
    if (CEGetCellValue(ws->doc, uint16_t(row), uint16_t(column), uint16_t(sheet), &value) != 0) return false;
    return value.kind == kCEValueString && value.payload.text && value.payload.text[0] == '|';
}

// The mark outlives the call that sets it. The first page request clears it over all the rows of
// the range, and Measure then sets it row by row.
void SetRowsNotPrinted(SHcMVDS* ws, uint32_t firstSheet, uint32_t first, uint32_t lastSheet, uint32_t last,
                       bool on)
{
    if (!ws->rowList) return;
    SHDimUpdate update{kSHRowNotPrinted, on ? kSHRowNotPrinted : 0, 0, 0};
    ws->rowList->BandApply(firstSheet, first, lastSheet, last, update, false);
}

// Clears the marks over the whole range the worksheet uses, not only the part printed. This undoes
// the marking done for each cell page in SHRangePrintPage.
void RemoveMarks(SHcMVDS* ws)
{
    if (!ws || !ws->hasOwnRange || !ws->cadb->borderLayer) return;
    const SHCellRange& own = ws->ownRange;
    SHCadbMarkBlock(ws->cadb->borderLayer, own.firstSheet, own.firstColumn, own.firstRow, own.lastSheet,
                    own.lastColumn, own.lastRow, false);
}

// A setting of the print settings: a truth value, a number or an object; false, 0 or null
// without settings or when they do not serve it.
struct Setting {
    Setting(TKcObject* settings, uint32_t id)
    {
        // Comes before the test for null settings, because the destructor clears the value in
        // either case.
        TKValueInitRecord(&value);
        if (!settings) return;
        // A throw from settings that do not know the property ends here, and the value then reads
        // as empty.
        TKCaught caught = TKCatch([&] { TKInvokeById(settings, 0, id, &value, 0); });
        if (caught) TKValueClear(&value);
    }
    ~Setting() { TKValueClear(&value); }
    // Not copyable, because both copies would clear the same value.
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;
    bool Empty() const { return value.flags & kTKValEmpty; }
    bool On() const { return !Empty() && value.payload != 0; }
    TKcObject* Object() const
    {
        return !Empty() && (value.type == kTKValObject || value.type == kTKValIdentity)
                   ? reinterpret_cast<TKcObject*>(value.payload)
                   : nullptr;
    }
    TKValue value;
};

// Runs once, on the first page request, and turns the settings into state flags. Later pages look
// only at the state, so a change to the settings during a job does not reach it.
void ReadSettings(SHRangePrintState* state, const PRPageRequest* request)
{
    TKcObject* settings = request->settings;
    const struct {
        uint32_t id, flag;
    } kOptions[] = {
        {kPRPropGridLinesPrint, kSHPrintGridLines},
        {kPRPropSheetFramePrint, kSHPrintSheetFrame},
        {kPRPropSheetDataPrint, kSHPrintSheetData},
        {kPRPropChartsPicturesAndDrawPrint, kSHPrintDrawings},
        {kPRPropOutlineFramePrint, kSHPrintOutlineFrame},
    };
    for (const auto& option : kOptions)
        if (Setting(settings, option.id).On()) state->flags |= option.flag;
    // With this request flag the comment and formula bits stay clear, and the job ends after its
    // last cell page.
    if (!(request->flags & kPRRequestNoListing)) {
        if (Setting(settings, kPRPropCellCommentsPrint).On()) state->flags |= kSHPrintComments;
        if (Setting(settings, kPRPropFormulasPrint).On()) state->flags |= kSHPrintFormulas;
        state->formulaFont = uint16_t(Setting(settings, kPRPropFormulaFontSID).value.payload);
        state->noteFont = uint16_t(Setting(settings, kPRPropCellNotesFontSID).value.payload);
    }
    if (TDcRange* rows = SHRangeOf(Setting(settings, kPRPropRowTitleRange).Object())) {
        state->rowTitles = rows;
        // Two bits per kind of title: the first says the job has such titles and stays set, the
        // second says the part is still to be given out and is cleared and raised again page by
        // page.
        state->flags |= kSHPrintRowTitles | kSHPrintRowBandDue;
    }
    if (TDcRange* columns = SHRangeOf(Setting(settings, kPRPropColumnTitleRange).Object())) {
        state->columnTitles = columns;
        state->flags |= kSHPrintColumnTitles | kSHPrintColumnBandDue;
    }
    // The corner is where the title rows and title columns cross, so it exists only with both.
    if (state->rowTitles && state->columnTitles) state->flags |= kSHPrintBothTitles | kSHPrintCornerDue;
}

// The sizes of a worksheet's headings on a context.
int32_t RowHeadingWidth(SHcMVDS* ws, WGLHCTX context) { return 5 * SHMapStdUnit(ws, context); }
int32_t ColumnHeadingHeight(SHcMVDS* ws, WGLHCTX context)
{
    WSMTEXTATTRS attrs{};
    WSMApplyTextID(SHGetGraphicsPort(ws), 0, &attrs);
    // The style has to be set before the measurement. Even an empty text yields the line height,
    // the one result used.
    WGLSetTextStyle(context, 0);
    int32_t width = 0, height = 0, line = 0;
    WGLGetTextDimensions(context, "", 0, 0, &width, &height, &line);
    return line;
}

// The page measurement: the block from cell that fits in size, at most to the end column and
// row; size becomes what it takes and cell its last column and row.
void Measure(const SHRangePrintState* state, const PRPageRequest* request, PRSize* size, Cell* cell, Cell end,
             uint32_t options, bool firstBand)
{
    SHcMVDS* ws = state->worksheet;
    WGLHCTX context = request->deviceContext;
    const uint32_t sheet = state->nextSheet;
    const int32_t vMargin = state->verticalMargin, hMargin = state->horizontalMargin;
    // x and y gather the space taken by headings and outline bars, which is not available to
    // cells.
    int32_t x = 0, y = 0;
    if (options & kSHPageRowHeadings) x = RowHeadingWidth(ws, context);
    if (options & kSHPageColumnHeadings) y = ColumnHeadingHeight(ws, context);
    if (options & (kSHPageRowBar | kSHPageColumnBar)) {
        int32_t bars[2] = {0, 0};
        SHOutlineBarSize(ws, context, bars);
        if (options & kSHPageRowBar) x += bars[0];
        if (options & kSHPageColumnBar) y += bars[1];
    }

    // With a height of 1000, headings of 100 and a margin of 10 the room is 890. Rows of 100 are
    // taken while the rows so far, the margin and the next row come to no more than that: the
    // eighth needs 810 and fits, the ninth needs 910 and does not. The height used is then 100 +
    // 800 + 10 = 910.
    const int32_t room = size->height - y - vMargin;
    int32_t rows = 0;
    uint32_t last = cell->row;
    for (uint32_t row = cell->row;; ++row) {
        // Labels are looked for only in the block that starts at the range's first column, since
        // other bands have ordinary text there.
        bool skipped = firstBand && BarredLabel(ws, sheet, cell->column, row);
        int32_t height = 0;
        // A row left out adds no height but still moves the block's last row on, so the next page
        // starts after it. The mark set here is how the later bands of the same rows know to leave
        // them out too, without seeing the label themselves.
        if (skipped || (DimFlags(ws->rowList, sheet, row) & kSHRowNotPrinted) ||
            (FormatCode(ws, sheet, cell->column, row) & kSHFormatNoPrint))
            SetRowsNotPrinted(ws, sheet, row, sheet, row, true);
        else
            height = SHRowHeight(ws, context, row);
        // The first row is taken even when it is higher than the room. Without this exception a
        // tall row would never be passed and the job would not move on.
        if (row != cell->row && room < rows + vMargin + height) break;
        rows += height;
        last = row;
        // Tested before the look at row + 1, so no row beyond the end is examined.
        if (row >= end.row) break;
        // A page break belongs to the row that begins the new page, so the block ends at the row
        // before it.
        if ((DimFlags(ws->rowList, sheet, row + 1) & kSHDimPageBreak) ||
            (FormatCode(ws, sheet, cell->column, row + 1) & kSHFormatPageStart))
            break;
    }
    size->height = y + rows + vMargin;
    cell->row = last;

    const int32_t across = size->width - x;
    uint32_t lastColumn = cell->column;
    // The first column is taken whatever its width, for the same reason as the first row.
    int32_t columns = SHColumnWidth(ws, context, lastColumn);
    while (lastColumn < end.column && !(DimFlags(ws->columnList, sheet, lastColumn + 1) & kSHDimPageBreak)) {
        int32_t width = SHColumnWidth(ws, context, lastColumn + 1);
        // With a width of 500, headings of 50 and a margin of 10, 450 remain. Columns of 100 are
        // taken up to the fourth, which needs 410. A fifth would need 510.
        if (across < columns + width + hMargin) break;
        columns += width;
        ++lastColumn;
    }
    size->width = x + SHColumnsWidth(ws, context, cell->column, lastColumn) + hMargin;
    cell->column = lastColumn;
}

// The layout and device contexts measure alike: the same device resolution, and an inch of one
// an inch of the other in its own units (a context in twips over the printer's dots is not).
bool SameUnits(const PRPageRequest* request)
{
    int32_t layout[2] = {0, 0}, device[2] = {0, 0};
    WGLGetDCUnits(request->layoutContext, layout);
    WGLGetDCUnits(request->deviceContext, device);
    // An equal resolution is not enough, because the contexts may still map their units
    // differently. The inch sent through both mappings below shows that.
    if (std::memcmp(layout, device, sizeof layout) != 0) return false;
    WGLPOINT inch{1440, 1440};
    WGLMapLogPt2LogPt(request->layoutContext, request->deviceContext, &inch);
    return inch.x == 1440 && inch.y == 1440;
}

PRSize MapSize(WGLHCTX from, WGLHCTX to, PRSize size)
{
    WGLPOINT point{size.width, size.height};
    WGLMapLogPt2LogPt(from, to, &point);
    return {point.x, point.y};
}

// Clears the request's pointer along with the state, so that a later call cannot reach freed
// memory. A null state is allowed.
void EndJob(PRPageRequest* request, SHRangePrintState* state)
{
    SHRangePrintStateFree(state);
    request->jobState = nullptr;
}

}  // namespace

// Converts the same 60 units once for each direction into the device context's units, because the
// two directions may be scaled differently.
void SHPrintMargins(const PRPageRequest* request, int32_t* horizontal, int32_t* vertical)
{
    *horizontal = WGLMapGRULogRel(request->deviceContext, kMarginUnits, kMapAcross);
    *vertical = WGLMapGRULogRel(request->deviceContext, kMarginUnits, kMapDown);
}

void SHRangePrintStateFree(SHRangePrintState* state)
{
    if (!state) return;
    // Must come before the delete: a listing stopped between pages has a state of its own that is
    // reached only through this one.
    SHRangeListingDrop(state);
    delete state;
}

uint16_t SHRangePrintPage(TDcRange* range, PRPageRequest* request, TKcViewData** pageView,
                          TKcObject** printed)
{
    // Each call yields one part of a page and keeps its place in the request's jobState. With both
    // kinds of titles a page comes as corner, column titles, row titles and then cells, in four
    // calls. Without titles each call is a page of cells. When the cells are done the listing
    // pages follow, if asked for. The caller goes on while the result holds kPRResultAgain.
    uint32_t options = kSHPageOwnOptions;
    uint16_t result = 0;
    // Both outputs are cleared before the first return, so the caller never sees old pointers.
    if (pageView) *pageView = nullptr;
    if (printed) *printed = nullptr;
    auto* state = static_cast<SHRangePrintState*>(request->jobState);

    uint16_t e[6];
    // A range whose extent cannot be had ends the job just as a stop request does.
    if ((request->flags & kPRRequestStop) || SHGetRangeExtent(range, e) != 0) {
        EndJob(request, state);
        return kPRResultFinished;
    }
    const uint32_t c0 = e[0], r0 = e[1], s0 = e[2], c1 = e[3], r1 = e[4], s1 = e[5];

    if (request->flags & kPRRequestFirst) {
        // A first request may come with the state of an earlier job, which is freed before it is
        // replaced.
        SHRangePrintStateFree(state);
        // Filled by position, so the order of the fields in SHRangePrintState matters here.
        state = new SHRangePrintState{
            c0, r0, s0, SHRangeOwnerSheet(range), 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0};
        request->jobState = state;
        if (!state->worksheet) {
            EndJob(request, state);
            return kPRResultFinished;
        }
        SHPrintMargins(request, &state->horizontalMargin, &state->verticalMargin);
        // A hidden first sheet is passed over in favour of the next visible one. If there is none,
        // the job ends below with an empty size and kPRResultNothing.
        if (Hidden(state->worksheet)) {
            ++state->nextSheet;
            state->worksheet = VisibleFrom(range, &state->nextSheet, s1);
        }
        if (!state->worksheet) {
            request->used = {};
            EndJob(request, state);
            return kPRResultFinished | kPRResultNothing;
        }
        // Has to run before anything is measured: Measure leaves out a row that carries the mark,
        // so one left by an earlier job would keep the row off the page.
        SetRowsNotPrinted(state->worksheet, s0, r0, s1, r1, false);
        if (printed) *printed = state->worksheet;
        if (!(request->flags & kPRRequestKeepMarks)) RemoveMarks(state->worksheet);
        ReadSettings(state, request);
    } else {
        if (!state || !state->worksheet) {
            EndJob(request, state);
            return kPRResultFinished;
        }
        if (printed) *printed = state->worksheet;
    }
    // Held separately because the state may have moved to the next sheet, or been freed, by the
    // end of this call, while the view and printed still belong to this page's sheet.
    SHcMVDS* ws = state->worksheet;

    // Due only after the last cell page, so no cells are measured any more.
    if (state->flags & kSHPrintListingDue) {
        result = SHRangeListingPage(range, request, pageView, printed);
        if (result & kPRResultFinished)
            EndJob(request, state);
        else
            result |= kPRResultListing;
        return result;
    }

    const uint32_t sheetFlags = SHCurSheetFlags(ws);
    // Grid lines need both the sheet to show them and the settings to ask for them. The headings
    // below follow the same rule.
    if (!((sheetFlags & kSheetShowsGrid) && (state->flags & kSHPrintGridLines))) options |= kSHPageNoGrid;
    if ((sheetFlags & kSheetShowsFrame) && (state->flags & kSHPrintSheetFrame))
        options |= kSHPageRowHeadings | kSHPageColumnHeadings;
    if (state->flags & kSHPrintOutlineFrame) options |= kSHPageColumnBar | kSHPageRowBar;
    if (!(state->flags & kSHPrintSheetData)) options |= kSHPageNoContents;
    if (!(state->flags & kSHPrintDrawings)) options |= kSHPageNoDrawings;
    options |= kSHPageNoMarks;

    // Comes before the measuring, which selects text styles on this context.
    WGLSetStyleMgr(request->deviceContext, SHGetGraphicsPort(ws));
    const bool sameUnits = SameUnits(request);
    // All measuring from here on is in the device context's units. When the contexts differ, the
    // size is converted here and turned back just before the return.
    request->used = sameUnits ? request->available
                              : MapSize(request->layoutContext, request->deviceContext, request->available);

    Cell cursor{state->nextColumn, state->nextRow};
    Cell end{c1, r1};
    const bool columnTitles = state->flags & kSHPrintColumnTitles,
               rowTitles = state->flags & kSHPrintRowTitles;
    const Span titleColumns = TitleSpan(state->columnTitles, true),
               titleRows = TitleSpan(state->rowTitles, false);
    // A page that would begin inside the title columns begins after them, so they are not printed
    // twice. With titles in columns 0 to 1 a start at 0 moves to 2. If the range ends with the
    // titles the start stays, as there is nothing beyond them.
    if (columnTitles && cursor.column >= titleColumns.first && cursor.column <= titleColumns.last &&
        c1 > titleColumns.last)
        cursor.column = titleColumns.last + 1;
    if (rowTitles && cursor.row >= titleRows.first && cursor.row <= titleRows.last && r1 > titleRows.last)
        cursor.row = titleRows.last + 1;

    uint16_t part = 0;
    if (state->flags & kDuePart) {
        PRSize titles{};
        // Becomes false only for the row titles of a job that also has column titles. The used
        // width is then left whole. With row titles alone the width held in titles is 0, so
        // subtracting it changes nothing.
        bool narrow = true;
        if (columnTitles) {
            titles = request->pageSize;
            // The results of this measurement are thrown away. It is run for its side effect: it
            // marks the label rows as not printed, which the measurement of the title columns does
            // not look for itself. Without it the titles would include rows that the cells beside
            // them leave out.
            if (cursor.column == c0) {
                PRSize copy = titles;
                Cell first = cursor;
                Measure(state, request, &copy, &first, {cursor.column, r1}, options, true);
            }
            Cell start{titleColumns.first, cursor.row};
            Measure(state, request, &titles, &start, {titleColumns.last, r1}, options | kSHPageColumnBand,
                    false);
            // Only the width of the title columns is wanted. The height is filled in below if
            // there are title rows.
            titles.height = 0;
            if (!(state->flags & kSHPrintColumnBandDue) && (state->flags & kSHPrintRowBandDue))
                narrow = false;
        }
        if (rowTitles) {
            // Keeps the width of the title columns while the title rows are measured. Afterwards
            // titles holds the width of the one and the height of the other.
            const int32_t kept = titles.width;
            titles = request->pageSize;
            if (cursor.column == c0) {
                PRSize copy = titles;
                Cell first = cursor;
                Measure(state, request, &copy, &first, {cursor.column, r1}, options, true);
            }
            Cell start{cursor.column, titleRows.first};
            Measure(state, request, &titles, &start, {c1, titleRows.last}, options | kSHPageRowBand, false);
            titles.width = kept;
        }
        // The order of these branches is the order of the parts. Each clears its own bit, so the
        // next call takes the next branch, and once none is left the cells follow.
        if (state->flags & kSHPrintCornerDue) {
            cursor = {titleColumns.first, titleRows.first};
            end = {titleColumns.last, titleRows.last};
            state->flags &= ~kSHPrintCornerDue;
            part = kPRPartTitleCorner;
        } else if (state->flags & kSHPrintColumnBandDue) {
            cursor.column = titleColumns.first;
            end.column = titleColumns.last;
            state->flags &= ~kSHPrintColumnBandDue;
            part = kPRPartColumnTitles;
            options |= kSHPageColumnBand;
            // The column titles must not be narrowed by their own width. Only the height of the
            // title rows is still taken off the space.
            titles.width = 0;
            request->titles.height += titles.height;
            if (rowTitles) {
                // The height from Measure includes a margin, which is taken back here: a measured
                // 310 with a margin of 10 adds 300.
                request->titles.height -= state->verticalMargin;
                if (options & (kSHPageColumnHeadings | kSHPageColumnBar))
                    request->titles.height -= state->verticalMargin / 2;
                // The corner has already shown the column headings and bar above these columns, so
                // this part goes without.
                options &= ~(kSHPageColumnHeadings | kSHPageColumnBar);
            }
        } else {
            cursor.row = titleRows.first;
            end.row = titleRows.last;
            state->flags &= ~kSHPrintRowBandDue;
            part = kPRPartRowTitles;
            // The mirror of the column titles: the height of this part is not reduced by itself,
            // and the width of the title columns goes into the request's titles.
            titles.height = 0;
            request->titles.width += titles.width;
            options |= kSHPageRowBand;
            if (columnTitles) {
                request->titles.width -= state->horizontalMargin;
                options &= ~(kSHPageRowHeadings | kSHPageRowBar);
            }
        }
        request->partFlags |= part;
        // Asks for another call without kPRResultPage, since the rest of the same page is still to
        // come.
        result |= kPRResultAgain;
        request->used.height -= titles.height;
        if (narrow) request->used.width -= titles.width;
    } else if (columnTitles || rowTitles) {
        if (columnTitles) request->titles.width -= state->horizontalMargin;
        if (rowTitles) {
            request->titles.height -= state->verticalMargin;
            if (options & (kSHPageColumnHeadings | kSHPageColumnBar))
                request->titles.height -= state->verticalMargin / 2;
        }
        // Headings already shown beside the titles are dropped from the cells. With both kinds the
        // mask is the two single ones together: 0x120 | 0xC0 = 0x1E0.
        options &= ~(columnTitles && rowTitles ? 0x1E0u : columnTitles ? 0x120u : 0xC0u);
    }

    TKcViewData* view = nullptr;
    if (pageView && !(request->flags & kPRRequestNoView) && request->viewFactory) {
        view = TKDSetNewView(request->viewFactory, ws, 0, true);
        *pageView = view;  // the caller's
        // The view starts at the cursor, after any title rows or columns that were skipped, and
        // not at the position stored in the state.
        if (view) SetFirstCell(view, cursor.column, cursor.row);
    }

    // Measure moves the cursor to the last cell that fits, so the start is kept to tell whether
    // this is the first band.
    const Cell blockStart = cursor;
    Measure(state, request, &request->used, &cursor, end, options, blockStart.column == c0);

    // Only the page's own cells move the position on. A title part leaves it alone, so the next
    // call starts from the same cell.
    if (!part) {
        if (request->used.width && request->used.height && !(request->flags & kPRRequestNoMarks) &&
            ws->cadb->borderLayer)
            SHCadbMarkBlock(ws->cadb->borderLayer, state->nextSheet, state->nextColumn, state->nextRow,
                            state->nextSheet, cursor.column, cursor.row, true);
        // Pages go down first and then across. With rows 0 to 99 and columns 0 to 9, at 40 rows
        // and 5 columns a page, three pages cover columns 0 to 4, and three more start again at
        // row 0 for columns 5 to 9.
        if (cursor.row < r1) {
            state->nextRow = cursor.row + 1;
            result |= kPRResultBelow | kPRResultPage | kPRResultAgain;
        } else if (cursor.column < c1) {
            state->nextColumn = cursor.column + 1;
            state->nextRow = r0;
            result |= kPRResultNewBand | kPRResultPage | kPRResultAgain;
        } else if (uint32_t sheet = state->nextSheet + 1; SHcMVDS* next = VisibleFrom(range, &sheet, s1)) {
            state->nextSheet = sheet;
            state->nextColumn = c0;
            state->nextRow = r0;
            state->worksheet = next;
            result |= kPRResultPage | kPRResultAgain;
        } else if (state->flags & (kSHPrintFormulas | kSHPrintComments)) {
            // Turns what the settings asked for into work still due. The next call then goes to
            // the listing instead of measuring cells.
            if (state->flags & kSHPrintFormulas) state->flags |= kSHPrintFormulaListingDue;
            if (state->flags & kSHPrintComments) state->flags |= kSHPrintCommentListingDue;
            result |= kPRResultListing | kPRResultPage | kPRResultAgain;
        } else {
            result |= kPRResultFinished;
            EndJob(request, state);
            // The state has just been freed, and the null keeps the block below from touching it.
            state = nullptr;
        }
        // Each new cell page gets its titles again, so their bits are raised for the next call.
        // Listing pages have none.
        if (state && !(state->flags & kSHPrintListingDue) && (columnTitles || rowTitles)) {
            if (rowTitles) state->flags |= kSHPrintRowBandDue;
            if (columnTitles) state->flags |= kSHPrintColumnBandDue;
            if (rowTitles && columnTitles) state->flags |= kSHPrintCornerDue;
        }
    }

    if (view) SetOptions(view, options);
    // The caller works in the layout context's units, so the size goes back through the mapping.
    if (!sameUnits) request->used = MapSize(request->deviceContext, request->layoutContext, request->used);
    if (printed) *printed = ws;
    return result;
}

// Links the listener to the worksheet and to its column and row lists, for two notices each.
// SHRangeStopWatching has to remove the same pairs, so a source or notice added here must be added
// there.
void SHRangeStartWatching(TDcRange* range, TKcListenIface* listener)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws || !listener) return;
    for (TKcLinkIface* source : {static_cast<TKcLinkIface*>(ws), static_cast<TKcLinkIface*>(ws->columnList),
                                 static_cast<TKcLinkIface*>(ws->rowList)}) {
        // A worksheet may lack either list.
        if (!source) continue;
        source->AddLink(listener, TKNoticeRefresh, 0);
        source->AddLink(listener, kTKNoticeUpdatePending, 0);
    }
}

void SHRangeStopWatching(TDcRange* range, TKcListenIface* listener)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws) return;
    // Without a listener there are no links to remove, but the page marks below still go.
    if (listener) {
        for (TKcLinkIface* source :
             {static_cast<TKcLinkIface*>(ws), static_cast<TKcLinkIface*>(ws->columnList),
              static_cast<TKcLinkIface*>(ws->rowList)}) {
            if (!source) continue;
            source->RemoveLinksTo(listener, TKNoticeRefresh, 0);
            source->RemoveLinksTo(listener, kTKNoticeUpdatePending, 0);
        }
    }
    // The marks left by the printed pages are taken off the sheet when the watching ends.
    RemoveMarks(ws);
}
