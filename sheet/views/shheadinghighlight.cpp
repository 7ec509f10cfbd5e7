// The whole-band highlight of the heading panes: only ranges that span whole columns (column
// headings), whole rows (row headings) or both (the corner box) count, and they are shown across
// the pane's own band; the highlight state from the cell pointer, and the selection test.
#include "sheet/model/shworksheet.h"
#include "sheet/views/shheadingpane.h"

#include <algorithm>

namespace {

uint32_t Span(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

struct Band {
    uint32_t c1, r1, c2, r2;
};

// Whether a range counts for the pane's kind, measured against the worksheet's own range.
bool Counts(SHcHeadingPane* pane, const Band& b)
{
    SHcMVDS* ws = pane->Worksheet();
    if (!ws || !ws->hasOwnRange) return false;
    const SHCellRange& sheet = ws->ownRange;
    bool columns = Span(b.r1, b.r2) == Span(sheet.firstRow, sheet.lastRow);
    bool rows = Span(b.c1, b.c2) == Span(sheet.firstColumn, sheet.lastColumn);
    switch (pane->kind) {
    case kSHHeadingColumns:
        return columns;
    case kSHHeadingRows:
        return rows;
    case kSHHeadingCorner:
        return columns && rows;
    default:
        return false;
    }
}

// The range across the pane's own band: its other direction from home to limit.
Band AcrossBand(SHcHeadingPane* pane, Band b)
{
    if (pane->kind != kSHHeadingColumns) {
        b.c1 = pane->homeColumn;
        b.c2 = pane->columnLimit;
    }
    if (pane->kind != kSHHeadingRows) {
        b.r1 = pane->homeRow;
        b.r2 = pane->rowLimit;
    }
    return b;
}

}  // namespace

bool SHcHeadingPane::GetSelectionRange(uint32_t index, uint32_t* c1, uint32_t* r1, uint32_t* c2, uint32_t* r2)
{
    SHcPane* primary = owner ? owner->PrimaryPane() : nullptr;
    if (!primary || primary == this) return false;
    Band b{};
    uint32_t qualifying = 0;
    for (uint32_t i = 0; primary->GetSelectionRange(i, &b.c1, &b.r1, &b.c2, &b.r2); ++i) {
        if (!Counts(this, b) || qualifying++ != index) continue;
        Band shown = AcrossBand(this, b);
        *c1 = shown.c1;
        *r1 = shown.r1;
        *c2 = shown.c2;
        *r2 = shown.r2;
        return true;
    }
    return false;
}

void SHcHeadingPane::InvalidateRange(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    Band b{c1, r1, c2, r2};
    if (!Counts(this, b)) return;
    Band shown = AcrossBand(this, b);
    SHcPane::InvalidateRange(shown.c1, shown.r1, shown.c2, shown.r2);
}

void SHcHeadingPane::ShowHighlight(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    Band b{c1, r1, c2, r2};
    if (!Counts(this, b)) return;
    Band shown = AcrossBand(this, b);
    SHcPane::ShowHighlight(shown.c1, shown.r1, shown.c2, shown.r2);
}

void SHcHeadingPane::MoveHighlight(uint32_t oc1, uint32_t or1, uint32_t oc2, uint32_t or2, uint32_t nc1,
                                   uint32_t nr1, uint32_t nc2, uint32_t nr2)
{
    Band from{oc1, or1, oc2, or2}, to{nc1, nr1, nc2, nr2};
    bool fromCounts = Counts(this, from), toCounts = Counts(this, to);
    Band a = AcrossBand(this, from), b = AcrossBand(this, to);
    if (toCounts && !fromCounts) {
        // A band selected from a selection that was not: the band comes into view first.
        SHFitVisibleRange(this, kind == kSHHeadingRows ? firstColumn : b.c1,
                          kind == kSHHeadingColumns ? firstRow : b.r1);
        SHPaneCalcLayout(this);
        SHPaneUpdateHighlight(this);
        SHcPane::ShowHighlight(b.c1, b.r1, b.c2, b.r2);
        highlightDrawn = 1;
        highlighted = {b.c1, b.r1, b.c2, b.r2};
    } else if (toCounts) {
        SHcPane::MoveHighlight(a.c1, a.r1, a.c2, a.r2, b.c1, b.r1, b.c2, b.r2);
    } else if (fromCounts) {
        // Showing the band again inverts it back: the headings lose it.
        SHcPane::ShowHighlight(a.c1, a.r1, a.c2, a.r2);
    }
}

void SHPaneUpdateHighlight(SHcHeadingPane* pane)
{
    SHPaneCalcLayout(pane);
    SHcPane* primary = pane->owner ? pane->owner->PrimaryPane() : nullptr;
    if (primary) {
        pane->anchorColumn = pane->currentColumn = primary->pointerColumn;
        pane->anchorRow = pane->currentRow = primary->pointerRow;
    }
    uint32_t column = pane->anchorColumn, row = pane->anchorRow;
    Band first{};
    bool any = pane->GetSelectionRange(0, &first.c1, &first.r1, &first.c2, &first.r2);
    if (!pane->selectionShown || !any || SHPaneInSelection(pane, column, row)) {
        if (any) pane->highlighted = {first.c1, first.r1, first.c2, first.r2};
        return;
    }
    pane->highlighted = {column, row, column, row};
    pane->highlightDrawn = 1;
    pane->ShowHighlight(column, row, column, row);
}

uint32_t SHPaneInSelection(SHcPane* pane, uint32_t column, uint32_t row)
{
    Band b{};
    for (uint32_t i = 0; pane->GetSelectionRange(i, &b.c1, &b.r1, &b.c2, &b.r2); ++i)
        if (column >= std::min(b.c1, b.c2) && column <= std::max(b.c1, b.c2) && row >= std::min(b.r1, b.r2) &&
            row <= std::max(b.r1, b.r2))
            return 1;
    return 0;
}
