// Recalculation by columns (order 1) or by rows (order 2): every formula, dirty or not, sheet
// by sheet, as often as the iteration count says, resumable between slices.
#include "core/cellmgr/cmrecalc_internal.h"

#include <algorithm>
#include <vector>

namespace {

struct FixedPass {
    std::vector<CMFormulaRecord*> cells;
    size_t position = 0;
} gPass;

uint64_t Key(CMCellAddr a, bool byRows)
{
    uint64_t sheet = CMAddrSheet(a), row = CMAddrRow(a), column = CMAddrColumn(a);
    return byRows ? sheet << 32 | row << 8 | column : sheet << 32 | column << 16 | row;
}

}  // namespace

uint32_t CMRecalcFixedOrder(uint32_t flags)
{
    CMChainState& c = gCMChain;
    CMRecalcRun& run = gCMRecalc;
    // A new request (or a formula that left the chain) drops the resume point: start again.
    if (!c.resuming) {
        bool byRows = CMRecalcSettingsNow().order == 2;
        gPass.cells.clear();
        for (CMFormulaRecord* r = c.head; r; r = r->next) gPass.cells.push_back(r);
        std::sort(gPass.cells.begin(), gPass.cells.end(), [byRows](CMFormulaRecord* a, CMFormulaRecord* b) {
            return Key(a->address, byRows) < Key(b->address, byRows);
        });
        gPass.position = 0;
        run.iteration = 0;
    }
    c.resuming = false;
    if (flags) CMRecalcDeadlineRenew();
    uint32_t count = std::max(CMRecalcSettingsNow().iterations, 1u);
    for (; run.iteration < count; ++run.iteration, gPass.position = 0) {
        while (gPass.position < gPass.cells.size()) {
            CMFormulaRecord* r = gPass.cells[gPass.position++];
            uint32_t changed = CMFormulaEvaluate(r);
            if (!(r->flags & kCMFormulaKeptDirty)) r->flags &= uint8_t(~kCMFormulaDirty);
            if (changed || (r->flags & kCMFormulaReport)) CMCellValuesChanged(r->address);
            CMCellMarkSet(r->address);
            run.state |= kCMStateCellMarks;
            if (flags && gPass.position < gPass.cells.size() && CMRecalcMustStop()) {
                c.resuming = true;
                return 1;
            }
        }
    }
    run.iteration = 0;
    gPass.cells.clear();
    return 0;
}
