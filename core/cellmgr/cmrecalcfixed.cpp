// Recalculation by columns (order 1) or by rows (order 2): every formula, dirty or not, sheet
// by sheet, as often as the iteration count says, resumable between slices.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmvisit.h"

#include <algorithm>

namespace {

// Where a stopped pass goes on: its sheet (the sheet walk keeps the column or row).
struct FixedPass {
    uint32_t sheet = 0;
    uint32_t lastSheet = 0;
} gPass;

// Evaluated whether dirty or not; its value reported when it changed, its cell marked.
uint32_t EvaluateMarked(CMCellAddr, void* record, uint8_t, void*)
{
    auto* r = static_cast<CMFormulaRecord*>(record);
    uint32_t changed = CMFormulaEvaluate(r);
    uint8_t& flags = CMFormulaFlags(r);
    if (!(flags & kCMFormulaKeptDirty)) flags &= uint8_t(~kCMFormulaDirty);
    if (changed || (flags & kCMFormulaReport)) CMCellValuesChanged(r->address);
    CMCellMarkSet(r->address);
    gCMRecalc.state |= kCMStateCellMarks;
    return 0;
}

// The last sheet that has a column table, -1 when none has.
int32_t LastSheetWithCells()
{
    for (int32_t s = int32_t(CMSheetsUsed()) - 1; s >= 0; --s)
        if (CMSheetTable(uint32_t(s))) return s;
    return -1;
}

}  // namespace

uint32_t CMRecalcFixedOrder(uint32_t flags)
{
    CMChainState& c = gCMChain;
    CMRecalcRun& run = gCMRecalc;
    // A new request (or a formula that left the chain) drops the resume point: start again.
    bool resuming = c.resuming;
    c.resuming = false;
    if (!resuming) {
        int32_t last = LastSheetWithCells();
        if (last < 0) return 0;
        gPass = FixedPass{0, uint32_t(last)};
        run.iteration = 0;
    }
    if (flags) CMRecalcDeadlineRenew();
    uint32_t rows = CMRecalcSettingsNow().order == 2;
    uint32_t walkFlags = kCMVisitFormulas | (flags ? uint32_t(kCMVisitDeadline) : 0u);
    uint32_t count = std::max(CMRecalcSettingsNow().iterations, 1u);
    for (; run.iteration < count; ++run.iteration, gPass.sheet = 0) {
        for (; gPass.sheet <= gPass.lastSheet; ++gPass.sheet) {
            uint32_t resume = resuming ? uint32_t(kCMVisitResume) : 0u;
            resuming = false;
            if (CMSheetIterate(gPass.sheet, EvaluateMarked, nullptr, rows, walkFlags | resume)) {
                c.resuming = true;
                return 1;
            }
        }
    }
    run.iteration = 0;
    return 0;
}
