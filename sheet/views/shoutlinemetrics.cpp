// The stand-alone outline interface (no levels, a uniform level grid) and the operations every
// outline interface shares: the symbol set loaded, the symbol of a bar cell, the searches.
#include "sheet/views/shoutlinemetrics.h"

#include <algorithm>

namespace {

// The moves of a search: 0 and 1 along a line of the grid, the others down a column.
constexpr uint32_t kLastHorizontalMove = 1;

// How many levels of size fit in a length, at most as many as the position table has edges.
uint32_t LevelsIn(int32_t length, int32_t size)
{
    // Keeps a zero size out of the division and a negative length from turning into a huge
    // unsigned count.
    if (size <= 0 || length <= 0) return 0;
    // With levels of 14, a length of 100 gives 7 and a length of 1000 gives 71, cut to 49.
    return std::min(uint32_t(length / size), uint32_t(kSHOutlinePositions - 1));
}

// Whether v lies between from and to, both included.
bool Between(uint32_t v, uint32_t from, uint32_t to)
{
    // Searches run both ways, so the bounds may come in descending order: 3 lies between 5 and 2.
    return from <= to ? v >= from && v <= to : v <= from && v >= to;
}

}  // namespace

// The level sizes have their defaults by now, but the position tables are still all zero until
// computed.
SHOutlineMetrics::SHOutlineMetrics() { Recompute(); }

void SHOutlineMetrics::Recompute()
{
    // Entry k is where level k starts and level k - 1 ends: 0, 14, 28 and on for the default size.
    for (size_t k = 0; k < kSHOutlinePositions; ++k) {
        verticalPositions[k] = int32_t(k) * levelHeight;
        horizontalPositions[k] = int32_t(k) * levelWidth;
    }
}

void SHOutlineSetLevelWidth(SHOutlineMetrics* metrics, int32_t width)
{
    if (metrics->levelWidth == width) return;
    metrics->levelWidth = width;
    metrics->Recompute();
}

void SHOutlineSetLevelHeight(SHOutlineMetrics* metrics, int32_t height)
{
    if (metrics->levelHeight == height) return;
    metrics->levelHeight = height;
    metrics->Recompute();
}

void SHOutlineMetrics::LoadSymbols(uint32_t direction)
{
    // From here on SymbolAt picks the direction's own pixmaps instead of the general pair, and
    // asks for the summary side instead of taking it as first. The flag is shared by both
    // directions, while one call loads the entries of one.
    initialised = 1;
    const bool first = SummarySetting(direction) != 0;
    if (direction == kSHOutlineColumnBar) {
        symbols[kSHSymbolColumnExpanded] = DirectionPixmap(direction, false, first);
        symbols[kSHSymbolColumnCollapsed] = DirectionPixmap(direction, true, first);
        return;
    }
    symbols[kSHSymbolRowExpanded] = DirectionPixmap(kSHOutlineRowBar, false, first);
    symbols[kSHSymbolRowCollapsed] = DirectionPixmap(kSHOutlineRowBar, true, first);
}

uint32_t SHOutlineMetrics::RowLevel(uint32_t) { return 0; }
void SHOutlineMetrics::CollapseRows(uint32_t, TKcLinkIface*) {}
void SHOutlineMetrics::ExpandRows(uint32_t, TKcLinkIface*) {}
uint32_t SHOutlineMetrics::AddRowLevels(uint32_t, uint32_t, uint32_t, TKcLinkIface*) { return 0; }
uint32_t SHOutlineMetrics::SubtractRowLevels(uint32_t, uint32_t, uint32_t, TKcLinkIface*) { return 0; }
void SHOutlineMetrics::MoveRowGroup(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, TKcLinkIface*) {}
// Without groups nothing can be folded away, so each line counts as shown.
uint32_t SHOutlineMetrics::RowShown(uint32_t) { return 1; }
uint32_t SHOutlineMetrics::RowCollapsed(uint32_t) { return 0; }
// Leaves the set as it is, so an empty one stays empty in the stand-alone form.
void SHOutlineMetrics::FillSymbolSet(std::array<WGLHPIXMAP, kSHOutlineSymbols>&) {}
WGLHPIXMAP SHOutlineMetrics::DirectionPixmap(uint32_t, bool, bool) { return 0; }
uint32_t SHOutlineMetrics::ColumnLevel(uint32_t) { return 0; }
void SHOutlineMetrics::CollapseColumns(uint32_t, TKcLinkIface*) {}
void SHOutlineMetrics::ExpandColumns(uint32_t, TKcLinkIface*) {}
uint32_t SHOutlineMetrics::AddColumnLevels(uint32_t, uint32_t, uint32_t, TKcLinkIface*) { return 0; }
uint32_t SHOutlineMetrics::SubtractColumnLevels(uint32_t, uint32_t, uint32_t, TKcLinkIface*) { return 0; }
void SHOutlineMetrics::MoveColumnGroup(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, TKcLinkIface*) {}
uint32_t SHOutlineMetrics::ColumnShown(uint32_t) { return 1; }
uint32_t SHOutlineMetrics::ColumnCollapsed(uint32_t) { return 0; }
uint32_t SHOutlineMetrics::SummarySetting(uint32_t) { return 1; }
void SHOutlineMetrics::SelectedColumnBand(uint32_t*, uint32_t*) {}
void SHOutlineMetrics::SelectedRowBand(uint32_t*, uint32_t*) {}

uint32_t SHOutlineMetrics::LineLevel(uint32_t direction, uint32_t line)
{
    return direction == kSHOutlineColumnBar ? ColumnLevel(line) : RowLevel(line);
}

uint32_t SHOutlineMetrics::LineCollapsed(uint32_t direction, uint32_t line)
{
    return direction == kSHOutlineColumnBar ? ColumnCollapsed(line) : RowCollapsed(line);
}

uint32_t SHOutlineMetrics::Search(uint32_t x, uint32_t y, uint32_t kind, uint32_t target, uint32_t* outX,
                                  uint32_t* outY, uint32_t* outFlag, uint32_t direction)
{
    // A horizontal move keeps the row and a vertical one the column, so that coordinate is passed
    // through and the search writes the other.
    if (kind <= kLastHorizontalMove) {
        *outY = y;
        return HorizontalSearch(x, y, target, outX, outFlag, direction);
    }
    *outX = x;
    return VerticalSearch(x, y, target, outY, outFlag, direction);
}

WGLHPIXMAP SHOutlineMetrics::SymbolAt(uint32_t x, uint32_t y, uint32_t direction)
{
    const bool columns = direction == kSHOutlineColumnBar;
    // The bars are transposed: the column bar has its lines along x and its levels along y, the
    // row bar the reverse.
    const uint32_t line = columns ? x : y, level = columns ? y : x;
    const uint32_t d = LineLevel(direction, line);
    // A line shows its symbol in one cell only, the one at its own level.
    if (level != d) return 0;
    const bool first = !initialised || SummarySetting(direction) != 0;
    // The button sits on the summary: the line before a deeper block, or the one after it.
    const bool button =
        first ? LineLevel(direction, line + 1) > d : line > 0 && LineLevel(direction, line - 1) > d;
    // Lines inside a group and lines without one both get the line symbol at their level.
    if (!button) return symbols[kSHSymbolLine];
    const bool collapsed = LineCollapsed(direction, line) != 0;
    if (!initialised) return symbols[collapsed ? kSHSymbolCollapsed : kSHSymbolExpanded];
    if (columns) return symbols[collapsed ? kSHSymbolColumnCollapsed : kSHSymbolColumnExpanded];
    return symbols[collapsed ? kSHSymbolRowCollapsed : kSHSymbolRowExpanded];
}

uint32_t SHOutlineMetrics::HorizontalSearch(uint32_t x, uint32_t y, uint32_t toX, uint32_t* outX,
                                            uint32_t* outFlag, uint32_t direction)
{
    *outX = toX;
    *outFlag = 0;
    if (toX == x) return 0;
    // Any direction but the column bar's is treated as rows, as in LineLevel.
    if (direction != kSHOutlineColumnBar) {
        // The row's one symbol sits at its level.
        const uint32_t v = RowLevel(y);
        // Both ends count, so a symbol in the starting cell itself is found: from x 2 towards 5 on
        // a row of level 2 gives 2.
        if (!Between(v, x, toX)) return 0;
        *outX = v;
        return 1;
    }
    // The starting column is tested before the first step, unlike the starting row in
    // VerticalSearch.
    for (uint32_t c = x;; c = toX > x ? c + 1 : c - 1) {
        // A deeper column also stops the search: with levels 0, 2, 1 and y 1, going from column 0
        // to 2 ends at column 1.
        if (ColumnLevel(c) >= y) {
            *outX = c;
            return 1;
        }
        // Checked after the test and before the step, so the target is still examined and a search
        // down to column 0 ends without wrapping.
        if (c == toX) return 0;
    }
}

uint32_t SHOutlineMetrics::VerticalSearch(uint32_t x, uint32_t y, uint32_t toY, uint32_t* outY,
                                          uint32_t* outFlag, uint32_t direction)
{
    *outY = toY;
    *outFlag = 0;
    if (toY == y) return 0;
    if (direction == kSHOutlineColumnBar) {
        const uint32_t v = ColumnLevel(x);
        // The column's single symbol sits at its level; when that is the starting cell there is no
        // next one to move to.
        if (v == y || !Between(v, y, toY)) return 0;
        *outY = v;
        return 1;
    }
    for (uint32_t r = y; r != toY;) {
        // Stepping before testing leaves out the starting row and takes in the target.
        r = toY > y ? r + 1 : r - 1;
        // The level has to match exactly: with rows of level 0, 1, 2, 1 and x 1, a search from row
        // 1 to row 3 passes row 2 and finds row 3.
        if (RowLevel(r) == x) {
            *outY = r;
            return 1;
        }
    }
    // The output still holds the target row set at the start.
    return 0;
}

const int32_t* SHOutlineMetrics::HorizontalLevelEdges(uint32_t, int32_t width, uint32_t* count)
{
    *count = LevelsIn(width, levelWidth);
    // Skips the leading 0 so that element 0 is the right edge of level 0. A width of 50 gives a
    // count of 3 and the edges 14, 28, 42; the limit of 49 in LevelsIn keeps readers inside the
    // table after this shift.
    return horizontalPositions.data() + 1;
}

const int32_t* SHOutlineMetrics::VerticalLevelEdges(uint32_t, int32_t height, uint32_t* count)
{
    *count = LevelsIn(height, levelHeight);
    // The same shift for the column bar, whose levels are stacked downwards.
    return verticalPositions.data() + 1;
}
