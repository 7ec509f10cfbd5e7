// The walk of the chain of formula cells: dirty formulas are evaluated in chain order, a
// formula's dependant is woken through its order link, and under the time-slice flag the walk
// stops with a resume point when other work is due or input waits past the deadline.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmcells_internal.h"

#include <algorithm>

void CMCellValuesChanged(CMCellAddr a)
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    if (h && h->valuesChanged) h->valuesChanged(a, a);
}

void CMExtendValueExtent(CMCellAddr a)
{
    CMValueExtent& e = gCMRecalc.extents[CMAddrSheet(a)];
    uint16_t row = uint16_t(CMAddrRow(a)), column = uint16_t(CMAddrColumn(a));
    if (e.firstRow == 0xFFFF) {
        e = {row, column, row, column};
    } else {
        e.firstRow = std::min(e.firstRow, row), e.lastRow = std::max(e.lastRow, row);
        e.firstColumn = std::min(e.firstColumn, column), e.lastColumn = std::max(e.lastColumn, column);
    }
    gCMRecalc.extentsChanged = true;
}

void CMReportValueExtents()
{
    if (!gCMRecalc.extentsChanged) return;
    gCMRecalc.extentsChanged = false;
    const CMFormulaHooks* h = CMFormulaGetHooks();
    for (uint32_t s = 0; s < 256; ++s) {
        CMValueExtent& e = gCMRecalc.extents[s];
        if (e.firstRow == 0xFFFF) continue;
        CMValueExtent done = e;
        e = CMValueExtent{};
        if (h && h->valuesChanged)
            h->valuesChanged(CMAddrMake(done.firstColumn, done.firstRow, s), CMAddrMake(done.lastColumn, done.lastRow, s));
    }
}

uint32_t CMFormulaEvaluate(CMFormulaRecord* r)
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    CMEvalValue v{kCMValueErr, 0, nullptr};
    if (h && h->evaluate) h->evaluate(CMFormulaCode(r), r->address, &v);
    return CMFormulaStoreValue(r, &v);
}

uint32_t CMRecalcWalk(uint32_t flags)
{
    CMChainState& c = gCMChain;
    CMRecalcRun& run = gCMRecalc;
    CMFormulaRecord* r = c.resuming ? c.resume : c.head;
    bool force = c.resuming && c.resumeForced;
    c.resuming = false;
    c.resume = nullptr;
    while (r) {
        CMFormulaRecord* next = r->next;
        bool due = force || (r->flags & kCMFormulaDirty) ||
                   ((run.state & kCMStateDependency) && CMFormulaDependsOnMarks(r));
        force = false;
        if (due) {
            // Cleaned only once evaluated, so that a raised evaluation is tried again.
            uint32_t changed = CMFormulaEvaluate(r);
            if (!(r->flags & kCMFormulaKeptDirty)) r->flags &= uint8_t(~kCMFormulaDirty);
            if (changed || (r->flags & kCMFormulaReport)) CMExtendValueExtent(r->address);
            if (r->flags & kCMFormulaMarking) {
                CMCellMarkSet(r->address);
                run.state |= kCMStateDependency | kCMStateCellMarks;
            }
            // Order links are only as fresh as the last relink; a formula that left the chain
            // since may still be named by one.
            if (r->orderLink && !c.relinkNeeded) r->orderLink->flags |= kCMFormulaDirty;
            force = r->flags & kCMFormulaForceNext;
        }
        r = next;
        if (r && (flags & 2) && CMRecalcMustStop()) {
            c.resume = r;
            c.resuming = true;
            c.resumeForced = force;
            return 1;
        }
    }
    return 0;
}

uint32_t CMRecalcDependencyPass()
{
    for (CMFormulaRecord* r = gCMChain.head; r; r = r->next) {
        if ((r->flags & kCMFormulaDirty) || !CMFormulaDependsOnMarks(r)) continue;
        r->flags |= kCMFormulaDirty;
        gCMRecalc.state |= kCMStateDirty;
    }
    return 0;
}

void CMFormulaMarkDirtyQuiet(CMFormulaRecord* r)
{
    r->flags |= kCMFormulaDirty;
    gCMRecalc.state |= kCMStateDirty;
    if (CMStore().bulk) return;
    CMCellValuesChanged(r->address);
    CMCellMarkSet(r->address);
    gCMRecalc.state |= kCMStateCellMarks;
    CMRecalcPropagate();
}

void CMFormulaMarkDirty(CMFormulaRecord* r)
{
    r->flags |= kCMFormulaDirty;
    gCMRecalc.state |= kCMStateDirty;
    if (CMStore().bulk) return;
    CMCellMarkSet(r->address);
    gCMRecalc.state |= kCMStateCellMarks;
    gCMRecalc.fromStore = true;
    CMCellChanged(r->address);
    gCMRecalc.fromStore = false;
}
