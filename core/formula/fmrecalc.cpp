// The recalculation passes over the chain, and the evaluator as the store calls it.
#include "core/formula/fmrecalc.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmmarks.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmwalk.h"
#include "platform/win32/w32clock.h"
#include "platform/win32/w32message.h"

FMRecalcState gFMRecalc;

namespace {

constexpr uint32_t kPollEvery = 1024;
constexpr uint32_t kMarkCheckEvery = 50;
CMCellAddr gEvalCell = 0;

// Pops the formula's value into the store's form.
void PopResult(CMEvalValue* out)
{
    uint8_t tag = FMNStackDepth() ? NStackClassifyAt(0) : uint8_t(kFMTagErr);
    out->text = nullptr;
    out->number = 0;
    if (tag & kFMTagString) {
        out->text = FMNStackPopString();
        out->kind = out->text ? kCMValueString : kCMValueErr;
        return;
    }
    double x;
    uint32_t type = FMNStackPopValue(&x);
    out->kind = type == 192 ? kCMValueErr : type == 208 ? kCMValueNA : kCMValueNumber;
    out->number = out->kind == kCMValueNumber && tag != kFMTagBlank ? x : 0.0;
}

void Evaluate(const uint8_t* code, CMCellAddr cell, CMEvalValue* out)
{
    CMCellAddr saved = gEvalCell;
    gEvalCell = cell;
    FMEvalFormula(code);
    PopResult(out);
    gEvalCell = saved;
}

int32_t ArgumentCount(uint32_t opcode)
{
    if (opcode >= kFMOpInfoSize) return 0;
    return FMOpInfo[opcode] & kFMOpVariable ? -1 : FMOpInfo[opcode] & kFMOpCountMask;
}

const CMFormulaHooks kHooks = {Evaluate, CMCodeElemLength, ArgumentCount, nullptr, nullptr, nullptr, nullptr, nullptr};

void CellDirty(CMCellAddr a, void* user)
{
    if (CMIsCellMarked(a)) *static_cast<bool*>(user) = true;
}
void RangeDirty(CMRefHandle ref, void* user)
{
    const CMRefRecord* r = CMRefGet(ref);
    CMRefRecord range;
    if (r && ((r->kind & 0x80) || (CMRefResolve(r, &range, 2) == 0 && CMRangeHasMarks(range.first, range.last))))
        *static_cast<bool*>(user) = true;
}

void ReportChanged(CMCellAddr a)
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    if (h && h->valuesChanged) h->valuesChanged(a, a);
}

// Stops the pass before next, which the next call resumes at.
uint32_t Stop(CMFormulaRecord* next, bool forced)
{
    if (next && forced) next->flags |= kCMFormulaDirty;
    gFMRecalc.saved = next;
    FMRecalcPoll();
    return 1;
}

}  // namespace

CMCellAddr FMEvalCellAddr() { return gEvalCell; }

void FMEvalAtCell(const FMCode* code, CMCellAddr cell)
{
    CMCellAddr saved = gEvalCell;
    gEvalCell = cell;
    FMEvalFormula(code);
    gEvalCell = saved;
}

void FMEvalAtCurrentCell(const FMCode* code)
{
    CMRecalcIfNeeded(0);
    const FMEvalHooks* h = FMGetEvalHooks();
    FMEvalAtCell(code, h && h->currentCell ? h->currentCell() : 0);
}

void FMEngineStartup()
{
    FMNStackInit();
    CMFormulaSetHooks(&kHooks);
}

uint32_t FMRefsDirty(const CMFormulaRecord* r)
{
    bool dirty = false;
    FMFormulaVisitRefs(CMFormulaCode(r), CellDirty, RangeDirty, &dirty);
    return dirty ? 1 : 0;
}

void FMRecalcPoll()
{
    if (++gFMRecalc.polls < kPollEvery) return;
    gFMRecalc.polls = 0;
    MSG msg;
    PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);
}

uint32_t FMRecalcPass(uint32_t flags)
{
    FMRecalcState& s = gFMRecalc;
    if (flags & kFMPassMark) {
        uint32_t rc = FMRecalcMarkPass(flags & kFMPassSliced);
        s.inProgress = rc != 0;
        return rc;
    }
    CMFormulaRecord* p;
    if (s.resumePending) {
        s.resumePending = false;
        s.inProgress = true;
        p = CMChainHead();
    } else if (s.inProgress) {
        p = s.saved;
    } else {
        s.inProgress = true;
        p = (s.state & kFMStateDirty) || !s.secondStart ? CMChainHead() : s.secondStart;
    }
    bool forced = false;
    while (p) {
        CMFormulaRecord* next = p->next;
        bool run = forced || (p->flags & kCMFormulaDirty) || ((s.state & kFMStateDependency) && FMRefsDirty(p));
        forced = false;
        if (run) {
            if (!(p->flags & kCMFormulaKeptDirty)) p->flags &= uint8_t(~kCMFormulaDirty);
            CMEvalValue v;
            Evaluate(CMFormulaCode(p), p->address, &v);
            bool changed = CMFormulaStoreValue(p, &v) != 0;
            bool effects = changed || s.fullPass || (p->flags & kCMFormulaReport);
            if (changed || (!s.fullPass && (p->flags & kCMFormulaReport))) ReportChanged(p->address);
            if (effects) {
                if (p->flags & kCMFormulaMarking) {
                    CMMarkCell(p->address);
                    s.state |= kFMStateDependency | kFMStateMarked;
                }
                if (p->orderLink) p->orderLink->flags |= kCMFormulaDirty;
                forced = (p->flags & kCMFormulaForceNext) != 0;
            }
        }
        if (!next) break;
        if (!s.inProgress) return Stop(next, forced);
        if ((flags & kFMPassSliced) && s.mustYield && s.mustYield()) return Stop(next, forced);
        FMRecalcPoll();
        p = next;
    }
    uint32_t rc = s.inProgress ? 0 : 1;
    s.state &= ~(kFMStateDirty | kFMStateDependency);
    s.fullPass = s.inProgress = false;
    s.saved = nullptr;
    FMRecalcPoll();
    return rc;
}

uint32_t FMRecalcMarkPass(uint32_t sliced)
{
    FMRecalcState& s = gFMRecalc;
    if (!(s.state & kFMStateDependency)) return 0;
    CMFormulaRecord* p = s.inProgress && s.resumePending ? s.saved : CMChainHead();
    for (uint32_t n = 1; p; p = p->next, ++n) {
        if (!(p->flags & kCMFormulaDirty) && FMRefsDirty(p)) p->flags |= kCMFormulaDirty;
        if (sliced && n % kMarkCheckEvery == 0 && p->next && int32_t(GetTickCount() - s.deadline) >= 0 &&
            s.inputWaiting && s.inputWaiting()) {
            s.saved = p->next;
            s.resumePending = true;
            return 1;
        }
    }
    s.state &= ~kFMStateDependency;
    s.resumePending = false;
    return 0;
}

uint32_t FMRecalcLoop(uint32_t mode)
{
    (void)mode;
    while (FMRecalcPass(0)) {
    }
    return 0;
}
