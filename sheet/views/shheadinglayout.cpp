// The layout of a heading pane by kind: the sheet's lines in one direction (the owner's, or those
// of the pane it follows), a single band of its own size in the other, and the widths and
// heights of single lines.
#include "sheet/model/shgeometry.h"
#include "sheet/views/shheadingpane.h"

namespace {

bool OneBandOfColumns(int32_t kind)
{
    return kind == kSHHeadingRows || kind == kSHHeadingCorner || kind == kSHHeadingFollowRows;
}
bool OneBandOfRows(int32_t kind)
{
    return kind == kSHHeadingColumns || kind == kSHHeadingCorner || kind == kSHHeadingFollowColumns;
}

// Null means the pane has no owner, the id finds no pane, or it finds this pane itself. Without
// that last test a following pane could call its own ColumnEdges or RowHeight without end.
SHcPane* Source(SHcHeadingPane* pane, uint16_t id)
{
    SHcPane* source = pane->owner ? pane->owner->FindPane(id) : nullptr;
    return source == pane ? nullptr : source;
}

// A single cell takes the client size as its own.
void TakeClientSize(SHcHeadingPane* pane) { pane->GetSizeInUnits(&pane->ownWidth, &pane->ownHeight); }

}  // namespace

// For a single band the result is the address of the pane's own ownWidth, so it lives as long as
// the pane and shows later changes. A following pane without a source ends here too. For a kind
// not named in these tests *count stays as the caller set it.
const int32_t* SHcHeadingPane::ColumnEdges(uint32_t first, int32_t w, uint32_t* count)
{
    if (kind == kSHHeadingColumns) return SHcPane::ColumnEdges(first, w, count);
    if (kind == kSHHeadingFollowColumns)
        if (SHcPane* source = Source(this, kSHPaneIdColumnSource))
            return source->ColumnEdges(first, w, count);
    if (kind == kSHHeadingCell) TakeClientSize(this);
    if (OneBandOfColumns(kind) || kind == kSHHeadingFollowColumns || kind == kSHHeadingCell) *count = 1;
    return &ownWidth;
}

const int32_t* SHcHeadingPane::RowEdges(uint32_t first, int32_t h, uint32_t* count)
{
    if (kind == kSHHeadingRows) return SHcPane::RowEdges(first, h, count);
    if (kind == kSHHeadingFollowRows)
        if (SHcPane* source = Source(this, kSHPaneIdRowSource)) return source->RowEdges(first, h, count);
    // The client size is taken anew at each call, before the address of ownHeight is handed out,
    // so a cell pane reports its present height.
    if (kind == kSHHeadingCell) TakeClientSize(this);
    if (OneBandOfRows(kind) || kind == kSHHeadingFollowRows || kind == kSHHeadingCell) *count = 1;
    return &ownHeight;
}

// Kinds with one band of columns are five standard units wide whatever column is asked for: a
// standardUnit of 100 gives 500. A following pane without a source gives 0.
int32_t SHcHeadingPane::ColumnWidth(uint32_t column)
{
    switch (kind) {
    case kSHHeadingColumns:
        return SHcPane::ColumnWidth(column);
    case kSHHeadingRows:
    case kSHHeadingCorner:
    case kSHHeadingFollowRows:
        return 5 * standardUnit;
    case kSHHeadingFollowColumns: {
        SHcPane* source = Source(this, kSHPaneIdColumnSource);
        return source ? source->ColumnWidth(column) : 0;
    }
    case kSHHeadingCell:
        TakeClientSize(this);
        return ownWidth;
    default:
        return 0;
    }
}

int32_t SHcHeadingPane::RowHeight(uint32_t row)
{
    switch (kind) {
    case kSHHeadingColumns:
    case kSHHeadingCorner:
    case kSHHeadingFollowColumns: {
        // The default height is measured with both the worksheet and the pane's context; if either
        // is lacking the result is 0.
        SHcMVDS* ws = Worksheet();
        return ws && context ? SHDefaultRowHeight(ws, context) : 0;
    }
    case kSHHeadingRows:
        return SHcPane::RowHeight(row);
    case kSHHeadingFollowRows: {
        SHcPane* source = Source(this, kSHPaneIdRowSource);
        return source ? source->RowHeight(row) : 0;
    }
    case kSHHeadingCell:
        TakeClientSize(this);
        return ownHeight;
    default:
        return 0;
    }
}
