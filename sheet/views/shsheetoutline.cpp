// The worksheet's outline interface over its current sheet's lists and settings, the SHEET
// tool's pixmaps and the range's outline methods, one per worksheet.
#include "sheet/views/shsheetoutline.h"

#include "framework/kernel/tkdispatch.h"
#include "platform/gfx/gfxmapping.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shoutline.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeoutline.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shtool.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kToLogicalX = 5, kToLogicalY = 9;
constexpr size_t kLinePixmap = 8;  // the tool's pixmaps: eight buttons, then the line

// Never destroyed: an interface goes with its worksheet, and a worksheet still open at exit is
// freed with the pools, so destroying the list then would unlink from freed memory.
std::vector<std::unique_ptr<SHSheetOutline>>& Interfaces()
{
    static auto* interfaces = new std::vector<std::unique_ptr<SHSheetOutline>>;
    return *interfaces;
}

// A pixmap of the SHEET tool, its set loaded on first demand; 0 without the tool.
WGLHPIXMAP ToolPixmap(size_t index)
{
    auto* tool = dynamic_cast<SheetTool*>(SHGetSheetTool());
    if (!tool) return 0;
    // The test is repeated on each call, so a set that still holds nothing but zeros after a load
    // is loaded again next time. One nonzero pixmap is enough to stop that.
    if (std::all_of(tool->pixmaps.begin(), tool->pixmaps.end(), [](WGLHPIXMAP p) { return p == 0; }))
        SHLoadPixmaps(tool);
    return tool->pixmaps[index];
}

// The tool's buttons: columns, then rows; expanded, then collapsed; summaries first, then last.
size_t ButtonIndex(uint32_t direction, bool collapsed, bool summaryFirst)
{
    // The three choices add up to an index from 0 to 7: a collapsed row button with summaries last
    // is 4 + 2 + 1 = 7, an expanded column button with summaries first is 0. Index 8 is the line,
    // so the order here must match that of the tool's pixmaps.
    return (direction == kSHOutlineColumnBar ? 0 : 4) + (collapsed ? 2 : 0) + (summaryFirst ? 0 : 1);
}

}  // namespace

SHSheetOutline::SHSheetOutline(SHcMVDS* ws) : ws_(ws)
{
    // This link is what brings the going notice to OnNotice, which drops the interface. Without it
    // the list would keep an entry whose ws_ points to a freed worksheet.
    ws->AddLink(this, kSHNoticeWorksheetGone, 0);
    // Without a drawing context the level width and height are not set here, and the constructor
    // does not try again later.
    if (WGLHCTX context = SHWorksheetContext(ws)) {
        SHOutlineSetLevelWidth(this, WGLMapGRULogRel(context, kSHOutlineLevelUnits, kToLogicalX));
        SHOutlineSetLevelHeight(this, WGLMapGRULogRel(context, kSHOutlineLevelUnits, kToLogicalY));
    }
}

SHSheetOutline::~SHSheetOutline() = default;

// SHWorksheetOutline compares this object with the worksheet asked for, so it is also the key of
// the interface list.
TKcObject* SHSheetOutline::GetNamedObject() { return ws_; }

uint32_t SHSheetOutline::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t)
{
    if (code != kSHNoticeWorksheetGone) return 0;
    // Erasing the entry deletes the object this method runs on. Nothing after the erase may touch
    // a member, so just a constant is returned.
    auto& all = Interfaces();
    auto it = std::find_if(all.begin(), all.end(), [this](const auto& i) { return i.get() == this; });
    if (it != all.end()) all.erase(it);  // destroys this interface
    return 0;
}

uint32_t SHSheetOutline::Flags(bool rows, uint32_t line)
{
    // A sheet without an own range, a missing list and a line past the last index all read as
    // flags 0. The callers turn that into level 0, shown and not collapsed, so they need no range
    // check of their own.
    SHDimensionList* list = rows ? ws_->rowList : ws_->columnList;
    if (!ws_->hasOwnRange || !list || line > list->lastIndex) return 0;
    return list->EntryAt(ws_->CurrentSheet(), line)->flags;
}

uint32_t SHSheetOutline::Run(uint32_t id, bool rows, uint32_t first, uint32_t last, uint32_t levels,
                             bool withLevels)
{
    // Builds a temporary range over the lines, runs the command on it by id and reads from the
    // result whether it acted. The line numbers are not checked against the own range here.
    if (!ws_->hasOwnRange) return 0;
    const SHCellRange& o = ws_->ownRange;
    const uint32_t s = o.firstSheet;
    // The lines replace one axis of the own range and the other axis keeps its full width. With an
    // own range over columns 0 to 9, rows 3 to 5 give {0, 3, s, 9, 5, s}. Both sheet ends are the
    // own range's first sheet, so one sheet is covered.
    const uint16_t e[6] = {
        uint16_t(rows ? o.firstColumn : first), uint16_t(rows ? first : o.firstRow), uint16_t(s),
        uint16_t(rows ? o.lastColumn : last),   uint16_t(rows ? last : o.lastRow),   uint16_t(s)};
    // The range is made for this one command and is freed on return, after the command has run.
    std::unique_ptr<SHcRange> range(SHRangeOver(ws_->doc, e, 0));
    TKValue result, argument;
    TKValueInitRecord(&result);
    TKValueInitRecord(&argument);
    TKValueSet(&argument, levels, kTKValLong);
    TKExecuteCommand(range.get(), &result, id, withLevels ? &argument : nullptr, withLevels ? 1 : 0, 0, 0);
    // The not-done bit must be read before the result value is cleared.
    const uint32_t acted = (result.extra & kSHRequestNotDone) ? 0 : 1;
    TKValueClear(&result);
    return acted;
}

uint32_t SHSheetOutline::RowLevel(uint32_t row)
{
    // The level bits count only while the present bit is set; otherwise the row is at level 0
    // whatever they hold.
    uint32_t f = Flags(true, row);
    return f & kSHDimLevelPresent ? f & kSHDimLevel : 0;
}
uint32_t SHSheetOutline::ColumnLevel(uint32_t column)
{
    uint32_t f = Flags(false, column);
    return f & kSHDimLevelPresent ? f & kSHDimLevel : 0;
}
// Shown is the reverse of the hidden bit, so a line without an entry counts as shown.
uint32_t SHSheetOutline::RowShown(uint32_t row) { return Flags(true, row) & kSHDimOutlineHidden ? 0 : 1; }
uint32_t SHSheetOutline::ColumnShown(uint32_t column)
{
    return Flags(false, column) & kSHDimOutlineHidden ? 0 : 1;
}
uint32_t SHSheetOutline::RowCollapsed(uint32_t row) { return Flags(true, row) & kSHDimCollapsed ? 1 : 0; }
uint32_t SHSheetOutline::ColumnCollapsed(uint32_t column)
{
    return Flags(false, column) & kSHDimCollapsed ? 1 : 0;
}

void SHSheetOutline::CollapseRows(uint32_t row, TKcLinkIface*)
{
    // First and last are the same row: the command gets a range of one row, and finding the group
    // around it is left to the command.
    Run(kSHMethodCollapseRow, true, row, row, 0, false);
}
void SHSheetOutline::ExpandRows(uint32_t row, TKcLinkIface*)
{
    Run(kSHMethodExpandRow, true, row, row, 0, false);
}
void SHSheetOutline::CollapseColumns(uint32_t column, TKcLinkIface*)
{
    Run(kSHMethodCollapseColumn, false, column, column, 0, false);
}
void SHSheetOutline::ExpandColumns(uint32_t column, TKcLinkIface*)
{
    Run(kSHMethodExpandColumn, false, column, column, 0, false);
}

uint32_t SHSheetOutline::AddRowLevels(uint32_t first, uint32_t count, uint32_t levels, TKcLinkIface*)
{
    // A count of 0 must not reach the subtraction. With first 0 it would wrap, and the last row
    // would be cut to 65535. Otherwise first 4 and count 3 cover rows 4 to 6.
    return count ? Run(kSHMethodPromoteRow, true, first, first + count - 1, levels, true) : 0;
}
uint32_t SHSheetOutline::SubtractRowLevels(uint32_t first, uint32_t count, uint32_t levels, TKcLinkIface*)
{
    return count ? Run(kSHMethodDemoteRow, true, first, first + count - 1, levels, true) : 0;
}
uint32_t SHSheetOutline::AddColumnLevels(uint32_t first, uint32_t count, uint32_t levels, TKcLinkIface*)
{
    return count ? Run(kSHMethodPromoteColumn, false, first, first + count - 1, levels, true) : 0;
}
uint32_t SHSheetOutline::SubtractColumnLevels(uint32_t first, uint32_t count, uint32_t levels, TKcLinkIface*)
{
    // Levels are passed as a positive number here too; the demote id alone makes it a subtraction.
    return count ? Run(kSHMethodDemoteColumn, false, first, first + count - 1, levels, true) : 0;
}

void SHSheetOutline::MoveRowGroup(uint32_t from, uint32_t, uint32_t count, uint32_t, uint32_t, TKcLinkIface*)
{
    if (count) Run(kSHMethodMoveRow, true, from, from + count - 1, 0, false);
}
void SHSheetOutline::MoveColumnGroup(uint32_t from, uint32_t, uint32_t count, uint32_t, uint32_t,
                                     TKcLinkIface*)
{
    if (count) Run(kSHMethodMoveColumn, false, from, from + count - 1, 0, false);
}

uint32_t SHSheetOutline::SummarySetting(uint32_t direction)
{
    // Any direction other than the column bar is taken as rows, as in ButtonIndex.
    return SHOutlineLevelQuery(ws_, direction == kSHOutlineColumnBar ? kSHOutlineColumns : kSHOutlineRows);
}

WGLHPIXMAP SHSheetOutline::DirectionPixmap(uint32_t direction, bool collapsed, bool summaryFirst)
{
    return ToolPixmap(ButtonIndex(direction, collapsed, summaryFirst));
}

void SHSheetOutline::FillSymbolSet(std::array<WGLHPIXMAP, kSHOutlineSymbols>& out)
{
    // Each axis has its own summary side, so the row and column buttons may come from different
    // halves of the tool's set. With row summaries first, the row buttons are pixmaps 4 and 6;
    // with them last, 5 and 7.
    const bool rowsFirst = SummarySetting(kSHOutlineRowBar) != 0;
    const bool columnsFirst = SummarySetting(kSHOutlineColumnBar) != 0;
    out[kSHSymbolExpanded] = 0;
    out[kSHSymbolCollapsed] = 0;
    out[kSHSymbolLine] = ToolPixmap(kLinePixmap);
    out[kSHSymbolRowExpanded] = DirectionPixmap(kSHOutlineRowBar, false, rowsFirst);
    out[kSHSymbolRowCollapsed] = DirectionPixmap(kSHOutlineRowBar, true, rowsFirst);
    out[kSHSymbolColumnExpanded] = DirectionPixmap(kSHOutlineColumnBar, false, columnsFirst);
    out[kSHSymbolColumnCollapsed] = DirectionPixmap(kSHOutlineColumnBar, true, columnsFirst);
}

// The line is both input and output. Neither value is written unless all tests pass, so a caller
// must set last beforehand if it reads it afterwards.
void SHSheetOutline::SelectedBand(bool rows, uint32_t* line, uint32_t* last)
{
    TDcRange* range = SHGetActiveRange(ws_, false);
    uint16_t e[6];
    if (!range || !ws_->hasOwnRange || SHGetRangeExtent(range, e) != 0) return;
    if (!(SHGetRangeState(range) & (rows ? kSHStateWholeRows : kSHStateWholeColumns))) return;
    const uint32_t s = ws_->CurrentSheet(), first = rows ? e[1] : e[0], end = rows ? e[4] : e[3];
    if (s < e[2] || s > e[5] || *line < first || *line > end) return;
    *line = first;
    *last = end;
}
void SHSheetOutline::SelectedColumnBand(uint32_t* column, uint32_t* last)
{
    SelectedBand(false, column, last);
}
void SHSheetOutline::SelectedRowBand(uint32_t* row, uint32_t* last) { SelectedBand(true, row, last); }

uint32_t SHSheetOutline::HorizontalSearch(uint32_t x, uint32_t y, uint32_t toX, uint32_t* outX,
                                          uint32_t* outFlag, uint32_t direction)
{
    // The direction decides which coordinate is the line and which the level. On the column bar
    // toX is a column and y the level; on the row bar y is the row and toX the level.
    const bool columns = direction == kSHOutlineColumnBar;
    // On the column bar with y 2 and toX 7, a level of 2 or more at column 7 answers 7 with flag
    // 0, without walking the columns between.
    if (LineLevel(direction, columns ? toX : y) >= (columns ? y : toX)) {
        *outX = toX;
        *outFlag = 0;
        return 1;
    }
    return SHOutlineMetrics::HorizontalSearch(x, y, toX, outX, outFlag, direction);
}

uint32_t SHSheetOutline::VerticalSearch(uint32_t x, uint32_t y, uint32_t toY, uint32_t* outY,
                                        uint32_t* outFlag, uint32_t direction)
{
    const bool columns = direction == kSHOutlineColumnBar;
    // The roles are swapped against the horizontal search: on the column bar the level of column x
    // is held against toY, on the row bar the level of row toY against x.
    if (LineLevel(direction, columns ? x : toY) >= (columns ? toY : x)) {
        *outY = toY;
        *outFlag = 0;
        return 1;
    }
    return SHOutlineMetrics::VerticalSearch(x, y, toY, outY, outFlag, direction);
}

SHOutlineMetrics* SHWorksheetOutline(SHcMVDS* ws)
{
    if (!ws) return nullptr;
    auto& all = Interfaces();
    for (const auto& i : all)
        if (i->GetNamedObject() == ws) return i.get();
    // The list holds owning pointers, so the address returned stays good when the list grows. It
    // ends with the worksheet's going notice, so callers must not keep it longer than the
    // worksheet.
    all.push_back(std::make_unique<SHSheetOutline>(ws));
    return all.back().get();
}

void SHSheetOutlineLoadSymbols(SHcMVDS* ws)
{
    // The bars are asked about first, so a sheet that shows neither does not cause an interface to
    // be made.
    const bool columns = SHCurSheetOpt10(ws) != 0, rows = SHCurSheetOpt20(ws) != 0;
    if (!columns && !rows) return;
    SHOutlineMetrics* outline = SHWorksheetOutline(ws);
    if (std::all_of(outline->symbols.begin(), outline->symbols.end(), [](WGLHPIXMAP p) { return p == 0; }))
        outline->FillSymbolSet(outline->symbols);
    if (columns) outline->LoadSymbols(kSHOutlineColumnBar);
    if (rows) outline->LoadSymbols(kSHOutlineRowBar);
}
