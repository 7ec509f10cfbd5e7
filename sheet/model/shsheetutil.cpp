// The worksheet's small utilities of the menus' Part: renumbering the sheets from one
// worksheet on, the guard against changing a hidden sheet, and the column and row flag queries
// that the pane-layout part draws the outline bars with.
#include "framework/kernel/tkreport.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shmenus.h"
#include "sheet/model/shworksheet.h"

#include <vector>

namespace {

uint32_t EntryFlags(SHcMVDS* ws, SHDimensionList* list, uint32_t e)
{
    const uint32_t sheet = ws->CurrentSheet();
    if (!list || sheet == kSHNoSheet) return 0;
    SHDimEntry* entry = list->EntryAt(sheet, e);
    return entry ? entry->flags : 0;
}

uint32_t Level(uint32_t flags) { return (flags & kSHDimLevelPresent) ? flags & kSHDimLevel : 0; }

}  // namespace

void SHRenumberSheets(SHcMVDS* ws, int32_t first, uint16_t zone)
{
    if (first < 0) {
        ws->SetOwnRange(nullptr, zone);
        ws->SetCellPointer(nullptr, zone);
        ws->PostNotice(kSHMsgSheetNumber, uintptr_t(-1));
        return;
    }
    // The worksheets that follow, taken before any of them changes its number.
    std::vector<SHcMVDS*> chain;
    for (SHcMVDS* w = ws; w; w = SHSiblingSheet(w, true)) chain.push_back(w);
    uint32_t number = uint32_t(first);
    for (SHcMVDS* w : chain) {
        if (w->hasOwnRange) {
            SHCellRange range = w->ownRange;
            range.firstSheet = range.lastSheet = number;
            w->SetOwnRange(&range, zone);
        }
        if (w->hasCellPointer) {
            SHCellRange pointer = w->cellPointer;
            pointer.firstSheet = pointer.lastSheet = number;
            w->SetCellPointer(&pointer, zone);
        }
        w->PostNotice(kSHMsgSheetNumber, number);
        ++number;
    }
}

uint32_t SHCheckSheetNotHidden(SHcMVDS* ws)
{
    if (!ws->hidden) return 1;
    TKReportError(kSHErrSheetHidden, nullptr, nullptr, nullptr, 0, 0x01);
    return 0;
}

uint32_t SHColumnCollapsedSummary(SHcMVDS* ws, uint32_t e)
{
    return (EntryFlags(ws, ws->columnList, e) & kSHDimCollapsed) ? 1 : 0;
}

uint32_t SHRowCollapsedSummary(SHcMVDS* ws, uint32_t e)
{
    return (EntryFlags(ws, ws->rowList, e) & kSHDimCollapsed) ? 1 : 0;
}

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
