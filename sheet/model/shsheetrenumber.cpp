// Renumbering the sheets from one worksheet on: each following worksheet's own range and cell
// pointer move to its new sheet number, and it is told the number.
#include "sheet/model/shmenus.h"
#include "sheet/model/shworksheet.h"

#include <vector>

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
