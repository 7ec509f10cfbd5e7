// The column and row flag queries that the pane-layout part draws the outline bars with.
#include "sheet/model/shdimlist.h"
#include "sheet/model/shmenus.h"
#include "sheet/model/shworksheet.h"

namespace {

// Without a list, a current sheet or an entry the flags read as 0, so the queries below answer
// level 0, not collapsed and not hidden for such an index.
uint32_t EntryFlags(SHcMVDS* ws, SHDimensionList* list, uint32_t e)
{
    const uint32_t sheet = ws->CurrentSheet();
    if (!list || sheet == kSHNoSheet) return 0;
    SHDimEntry* entry = list->EntryAt(sheet, e);
    return entry ? entry->flags : 0;
}

// The level bits count only while kSHDimLevelPresent is set; without it they are ignored and the
// level is 0.
uint32_t Level(uint32_t flags) { return (flags & kSHDimLevelPresent) ? flags & kSHDimLevel : 0; }

}  // namespace

uint32_t SHColumnCollapsedSummary(SHcMVDS* ws, uint32_t e)
{
    return (EntryFlags(ws, ws->columnList, e) & kSHDimCollapsed) ? 1 : 0;
}

uint32_t SHRowCollapsedSummary(SHcMVDS* ws, uint32_t e)
{
    return (EntryFlags(ws, ws->rowList, e) & kSHDimCollapsed) ? 1 : 0;
}

// The sense is inverted, so an index without an entry answers 1. Only the outline's own hidden bit
// is tested.
uint32_t SHColumnNotOutlineHidden(SHcMVDS* ws, uint32_t e)
{
    return (EntryFlags(ws, ws->columnList, e) & kSHDimOutlineHidden) ? 0 : 1;
}

uint32_t SHRowNotOutlineHidden(SHcMVDS* ws, uint32_t e)
{
    return (EntryFlags(ws, ws->rowList, e) & kSHDimOutlineHidden) ? 0 : 1;
}

uint32_t SHColumnOutlineLevel(SHcMVDS* ws, uint32_t e) { return Level(EntryFlags(ws, ws->columnList, e)); }

uint32_t SHRowOutlineLevel(SHcMVDS* ws, uint32_t e) { return Level(EntryFlags(ws, ws->rowList, e)); }
