// The outline bars' calls of the outline interface.
#include "sheet/views/shoutlinebarcalls.h"
#include "sheet/views/shoutlinemetrics.h"
#include "sheet/views/shoutlinepane.h"

namespace {

// The pane kind doubles as the interface's direction, 4 for the row bar and 5 for the column bar,
// so a plain cast is enough as long as the two numberings stay equal.
uint32_t Direction(SHOutlinePane* pane) { return uint32_t(pane->kind); }

}  // namespace

void SHBarFillSymbolsOnce(SHOutlinePane* pane)
{
    SHOutlineMetrics* m = pane->outline;
    // One expanded entry counts as a filled set, so pixmaps already loaded for a single direction
    // are not overwritten here.
    if (!m->symbols[kSHSymbolExpanded] && !m->symbols[kSHSymbolRowExpanded] &&
        !m->symbols[kSHSymbolColumnExpanded])
        m->FillSymbolSet(m->symbols);
}

uint32_t SHBarLevel(SHOutlinePane* pane, uint32_t line)
{
    return pane->outline->LineLevel(Direction(pane), line);
}

WGLHPIXMAP SHBarSymbolAt(SHOutlinePane* pane, uint32_t x, uint32_t y)
{
    return pane->outline->SymbolAt(x, y, Direction(pane));
}

// Compares handles with the set as it stands now, so the symbol has to come from the same set.
SHBarSymbol SHBarSymbolKind(SHOutlinePane* pane, WGLHPIXMAP symbol)
{
    const auto& s = pane->outline->symbols;
    // Must come first: entries not yet loaded are 0 too, and a null symbol would match one of them
    // as Expanded.
    if (!symbol) return SHBarSymbol::Other;
    if (symbol == s[kSHSymbolExpanded] || symbol == s[kSHSymbolRowExpanded] ||
        symbol == s[kSHSymbolColumnExpanded])
        return SHBarSymbol::Expanded;
    if (symbol == s[kSHSymbolCollapsed] || symbol == s[kSHSymbolRowCollapsed] ||
        symbol == s[kSHSymbolColumnCollapsed])
        return SHBarSymbol::Collapsed;
    // The line symbol of a cell without a button ends here.
    return SHBarSymbol::Other;
}

bool SHBarSearch(SHOutlinePane* pane, uint32_t x, uint32_t y, uint32_t move, uint32_t target, uint32_t* outX,
                 uint32_t* outY, uint32_t* flag)
{
    // When nothing is found the coordinates still receive the target, so only the result tells a
    // hit from a miss.
    return pane->outline->Search(x, y, move, target, outX, outY, flag, Direction(pane)) != 0;
}

int32_t SHBarLevelSize(SHOutlinePane* pane)
{
    return pane->Rows() ? pane->outline->levelWidth : pane->outline->levelHeight;
}

const int32_t* SHBarLevelEdges(SHOutlinePane* pane, int32_t size, uint32_t* count)
{
    // The edges belong to the interface; callers get a pointer, not a copy.
    return pane->Rows() ? pane->outline->HorizontalLevelEdges(0, size, count)
                        : pane->outline->VerticalLevelEdges(0, size, count);
}

bool SHBarSummaryFirst(SHOutlinePane* pane) { return pane->outline->SummarySetting(Direction(pane)) != 0; }

void SHBarCollapse(SHOutlinePane* pane, uint32_t line, TKcLinkIface* ownerPart)
{
    if (pane->Rows())
        pane->outline->CollapseRows(line, ownerPart);
    else
        pane->outline->CollapseColumns(line, ownerPart);
}

void SHBarExpand(SHOutlinePane* pane, uint32_t line, TKcLinkIface* ownerPart)
{
    if (pane->Rows())
        pane->outline->ExpandRows(line, ownerPart);
    else
        pane->outline->ExpandColumns(line, ownerPart);
}
