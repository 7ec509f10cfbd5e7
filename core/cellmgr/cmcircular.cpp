// The cells of circular references: the formulas of the chain kept dirty because they close a
// circle.
#include "core/cellmgr/cmcircular.h"

#include "core/cellmgr/cmformula.h"

std::vector<CMCellAddr> CMListCircularCells()
{
    std::vector<CMCellAddr> cells;
    for (uint32_t p = 0; p < gCMChainView.end; ++p) {
        const CMFormulaRecord* r = gCMChainView.records[p];
        if (r && (CMFormulaFlags(r) & kCMFormulaKeptDirty)) cells.push_back(r->address);
    }
    return cells;
}
