// What of a cell pane's picture cannot simply be moved when lines change size: cells whose
// style fills with a pattern and edges drawn with dashes follow their position, so such areas
// are painted anew.
#include "sheet/views/shcellpane.h"

#include "sheet/model/sheetmodel.h"
#include "sheet/range/sheetrange.h"

#include <algorithm>

namespace {

constexpr uint32_t kLastPlainLine = 3;  // codes above draw dashed or doubled lines

// The runs of a row of a layer over the columns, from the collector when it holds them.
SHcCadbRunCollector* RunsOf(SHcCadbLayer* layer, SHcCadbRunCollector* runs, uint32_t sheet, uint32_t row,
                            uint32_t first, uint32_t last)
{
    if (!runs->Holds(sheet, first, last, row)) SHCadbCollectRuns(layer, sheet, row, first, last, runs, true);
    return runs;
}

bool PatternIn(SHcCellPane* pane, uint32_t sheet, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    WSMHANDLE manager = SHGetGraphicsPort(pane->Worksheet());
    for (uint32_t row = r1; row <= r2;) {
        SHcCadbRunCollector* runs = RunsOf(pane->styleLayer, pane->cadbStyleRuns, sheet, row, c1, c2);
        for (uint32_t i = 0; i < runs->count; ++i)
            if (SHFillFollowsOrigin(manager, static_cast<SHcCadbStyleEntry*>(runs->records[i].run)->Style()))
                return true;
        row = std::max(row, runs->lastRow) + 1;
    }
    return false;
}

bool DashedEdgeIn(SHcCellPane* pane, uint32_t sheet, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    const SHNamedStyleTable* styles = pane->cadb->namedStyles;
    for (uint32_t row = r1; row <= r2;) {
        SHcCadbRunCollector* runs = RunsOf(pane->edgeLayer, pane->edgeRuns, sheet, row, c1, c2);
        for (uint32_t i = 0; i < runs->count; ++i) {
            auto* entry = static_cast<SHcCadbBorderEntry*>(runs->records[i].run);
            if ((SHGetCellAttr(styles, entry, kSHBorderTopLineKind) & 0xF) > kLastPlainLine ||
                (SHGetCellAttr(styles, entry, kSHBorderLeftLineKind) & 0xF) > kLastPlainLine)
                return true;
        }
        row = std::max(row, runs->lastRow) + 1;
    }
    return false;
}

}  // namespace

bool SHcCellPane::RepaintsWhenMoved(const WGLRECT* rect)
{
    if (!worksheet || !worksheet->hasOwnRange || !cadb) return false;
    uint32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    SHPaneHitTest(this, rect->x1, rect->y1, &c1, &r1, false);
    SHPaneHitTest(this, rect->x2 - 1, rect->y2 - 1, &c2, &r2, false);
    uint32_t sheet = worksheet->CurrentSheet();
    // An edge of the area belongs to the cell after it too: one column and row more.
    return PatternIn(this, sheet, c1, r1, c2, r2) || DashedEdgeIn(this, sheet, c1, r1, c2 + 1, r2 + 1);
}
