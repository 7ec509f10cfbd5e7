// Journal of a replaced formula (operation 4): the record itself is kept aside with its code,
// value, flags and references, so that undo puts back exactly what was there, however long
// its code; it is released when the step can no longer be undone.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmcells_internal.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"

#include <cstring>

namespace {

constexpr int32_t kOpFormula = 4;
constexpr int32_t kDeferFormula = -4;

struct FormulaUndo {
    CMFormulaRecord* record;
    CMCellAddr address;  // global
    uint32_t type;
};

// Operation 4: the old formula comes back into its cell and the chain; what is there now goes.
void RestoreFormula(const void* data, uint32_t)
{
    FormulaUndo u;
    std::memcpy(&u, data, sizeof u);
    CMFormulaRebuild(data, uint8_t(u.type));
}

// The step is gone: the kept record releases its references (it is in no chain) and goes.
void ReleaseFormula(const void* data)
{
    CMFormulaRecord* r;
    std::memcpy(&r, data, sizeof r);
    CMFormulaRelease(r, 0xA0);
    CMMemFree(r);
}

}  // namespace

void CMFormulaRebuild(const void* data, uint8_t type)
{
    CMReplayScope scope;
    FormulaUndo u;
    std::memcpy(&u, data, sizeof u);
    CMCellBlock* b = CMSlotReserve(u.address);
    if (!b) return;
    CMRecordFree(CMBlockTypes(b)[b->cachedSlot], CMBlockPayloads(b)[b->cachedSlot]);
    CMBlockPayloads(b)[b->cachedSlot] = 0;
    CMBlockTypes(b)[b->cachedSlot] = 0;
    CMFormulaPlace(u.address, u.record, type, 2);
}

void CMRegisterFormulaReplays()
{
    CMUndoRegister(kOpFormula, RestoreFormula);
    CMDeferRegister(kDeferFormula, ReleaseFormula);
}

uint32_t CMFormulaSaveOld(CMCellAddr a, CMFormulaRecord* r, uint8_t type, bool copy)
{
    CMFormulaRecord* saved = copy ? CMFormulaDuplicate(a, r) : r;
    if (!saved) return kCMErrOutOfMemory;
    FormulaUndo u{saved, CMAddrMake(CMAddrColumn(a), CMAddrRow(a), CMGlobalSheet(CMAddrSheet(a))), type};
    uint32_t rc = CMSaveUndoBytes(kOpFormula, &u, sizeof u);
    if (!rc && (rc = CMDeferOp(&saved, kDeferFormula, sizeof saved))) CMUndoDropLast();
    if (rc) {
        if (copy) ReleaseFormula(&saved);
        return rc;
    }
    if (!copy) CMFormulaChainRemove(r);
    return 0;
}
