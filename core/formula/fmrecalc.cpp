// The walk of the store's chain that the store's driver runs, and the evaluator as the store
// calls it.
#include "core/formula/fmrecalc.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmload.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/cellmgr/cmsort.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmstorehooks.h"
#include "core/formula/fmwords.h"
#include "platform/win32/w32message.h"

#include <cmath>

namespace {

constexpr uint32_t kPollEvery = 1024;
CMCellAddr gEvalCell = 0;
uint32_t gPolls = 0;

}  // namespace

void FMNStackPopEvalValue(CMEvalValue* out)
{
    out->text = nullptr;
    FMStackValue* top = FMNStackAt(0);
    if (top && (top->tag & ~kFMTagFromCell) == kFMTagNumber && std::isfinite(top->number)) {
        out->kind = kCMValueNumber;
        out->number = top->number;
        FMNStackDrop();
        return;
    }
    uint8_t tag = top ? NStackClassifyAt(0) : uint8_t(kFMTagErr);
    out->number = 0;
    if (tag & kFMTagString) {
        out->text = FMNStackPopString();
        out->kind = out->text ? kCMValueString : kCMValueErr;
        return;
    }
    // Classified once above: the entry is read and dropped without a second look.
    double x = FMNStackDepth() ? FMNStackAt(0)->number : 0.0;
    FMNStackDrop();
    out->kind = tag == kFMTagErr     ? kCMValueErr
                : tag == kFMTagNA    ? kCMValueNA
                : tag == kFMTagBlank ? kCMValueNone
                                     : kCMValueNumber;
    out->number = out->kind == kCMValueNumber ? x : 0.0;
}

namespace {

void Evaluate(const uint8_t* code, CMCellAddr cell, CMEvalValue* out)
{
    // Arithmetic on numbers, most of what formulas do, needs neither the stack nor the cell.
    if (FMEvalArithmetic(code, &out->number)) {
        out->kind = kCMValueNumber;
        out->text = nullptr;
        return;
    }
    CMCellAddr saved = gEvalCell;
    gEvalCell = cell;
    FMEvalFormula(code);
    FMNStackPopEvalValue(out);
    gEvalCell = saved;
}

int32_t ArgumentCount(uint32_t opcode)
{
    if (opcode >= kFMOpInfoSize) return 0;
    return FMOpInfo[opcode] & kFMOpVariable ? -1 : FMOpInfo[opcode] & kFMOpCountMask;
}

// The cell engine's answers reach the store through the engine's own table, so that the cell
// engine's table stays its own.
const FMCellEngineHooks* gCellEngine = nullptr;

void ValuesChanged(CMCellAddr first, CMCellAddr last)
{
    if (gCellEngine && gCellEngine->valuesChanged) gCellEngine->valuesChanged(first, last);
}
void SetBarrier(uint32_t* breakWord)
{
    if (gCellEngine && gCellEngine->setBarrier) gCellEngine->setBarrier(breakWord);
}
void CheckBreak(uint32_t* breakWord)
{
    if (gCellEngine && gCellEngine->checkBreak) gCellEngine->checkBreak(breakWord);
}
uint32_t Yield() { return gCellEngine && gCellEngine->yield ? gCellEngine->yield() : 0; }
void RecalcDone()
{
    if (gCellEngine && gCellEngine->recalcDone) gCellEngine->recalcDone();
}

const CMFormulaHooks kHooks = {
    .evaluate = Evaluate,
    .elementLength = CMCodeElemLength,
    .argumentCount = ArgumentCount,
    .valuesChanged = ValuesChanged,
    .setBarrier = SetBarrier,
    .checkBreak = CheckBreak,
    .yield = Yield,
    .recalcDone = RecalcDone,
    .recalcLoop = FMRecalcLoop,
};

}  // namespace
CMCellAddr FMEvalCellAddr() { return gEvalCell; }

void FMEvalAtCell(const FMCode* code, CMCellAddr cell)
{
    CMCellAddr saved = gEvalCell;
    gEvalCell = cell;
    FMEvalFormula(code);
    gEvalCell = saved;
}

void FMEngineStartup()
{
    FMNStackInit();
    CMFormulaSetHooks(&kHooks);
    FMRegisterStoreHooks();
}

void FMEngineShutdown()
{
    CMSortSetCompare(nullptr);
    CMLoadSetHooks(nullptr);
    CMFormulaSetTextHooks(nullptr);
    CMFormulaSetHooks(nullptr);
    FMWordsReset();  // the words are copies in the general pool, which goes with the engine
}

void FMSetCellEngineHooks(const FMCellEngineHooks* hooks) { gCellEngine = hooks; }
const FMCellEngineHooks* FMGetCellEngineHooks() { return gCellEngine; }

namespace {

void PeekQueue()
{
    MSG msg;
    PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);
}

// Formulas the store passed over without a call each count as polls; passed over in one go,
// they peek at the queue once when their count reaches a multiple of 1024 (at most once per
// 1024 formulas, and no peek of thousands in a row that nothing waits for).
void PollPassed(uint32_t passed)
{
    uint32_t total = gPolls + passed;
    if (total >= kPollEvery) PeekQueue();
    gPolls = total % kPollEvery;
}

// Evaluates p and passes its effects on where its value changed, where it always reports, or
// where the store asks the whole pass to; true when the next formula is forced.
bool EvaluateOne(CMFormulaRecord* p)
{
    // Cleaned only once evaluated, so that a raised evaluation is tried again.
    uint32_t changed = CMFormulaEvaluate(p);
    uint8_t& flags = CMFormulaFlags(p);
    if (!(flags & kCMFormulaKeptDirty)) flags &= uint8_t(~kCMFormulaDirty);
    bool full = CMRecalcFullPass(), always = flags & kCMFormulaReport;
    if (changed || (always && !full)) CMExtendValueExtent(p->address);
    if (!changed && !full && !always) return false;
    if (flags & kCMFormulaMarking) {
        CMCellMarkSet(p->address);
        CMRecalcStateSet(kCMStateDependency | kCMStateCellMarks);
    }
    CMFormulaWakeDependant(p);
    return (flags & kCMFormulaForceNext) != 0;
}

// The store passes over the formulas that cannot be due and are not forced: they are neither
// evaluated nor left dirty, and only count towards the poll.
uint32_t WalkChain(uint32_t sliced)
{
    bool force;
    CMFormulaRecord* p = CMRecalcPassStart(&force);
    bool waitShown = CMRecalcWaitShown();
    for (;;) {
        if (!p) return CMRecalcPassEnd();
        if (!force && !(CMFormulaFlags(p) & kCMFormulaDirty)) {
            uint32_t passed;
            p = CMRecalcNextDue(p, &passed);
            PollPassed(passed);
            if (!p) return CMRecalcPassEnd();
        }
        bool due = force || (CMFormulaFlags(p) & kCMFormulaDirty) ||
                   ((CMRecalcState() & kCMStateDependency) && CMFormulaDependsOnMarks(p));
        force = due && EvaluateOne(p);
        if (CMFormulaFlags(p) & kCMFormulaDirty) CMRecalcPassLeftDirty(p);
        // Read after the evaluation, which may have changed the chain.
        CMFormulaRecord* next = CMChainNext(p);
        if (!next) return CMRecalcPassEnd();
        bool stop = !CMRecalcPassInProgress();
        if (!stop && sliced) {
            if (waitShown) CMRepaintVisibleRows();
            stop = CMRecalcShouldYield();
        }
        if (stop) {
            CMRecalcPassStop(next, force);
            return 1;
        }
        FMRecalcPoll();
        p = next;
    }
}

}  // namespace

void FMRecalcPoll() { PollPassed(1); }

uint32_t FMRecalcPass(uint32_t sliced)
{
    // Ended also when an evaluation raises out of the walk.
    struct Pass {
        Pass() { FMEvalPassBegin(); }
        ~Pass() { FMEvalPassEnd(); }
    } pass;
    uint32_t result = WalkChain(sliced);
    FMRecalcPoll();
    return result;
}

uint32_t FMRecalcLoop(uint32_t flags) { return FMRecalcPass(flags & kFMPassSliced); }
