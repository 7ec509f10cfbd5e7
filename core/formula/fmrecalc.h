// The recalculation loop over the store's chain of formula cells: the evaluation pass and the
// dependency-marking pass, both able to stop for waiting input and to resume where they
// stopped, the poll that keeps the application responsive, and the engine's start-up.
#pragma once

#include "core/cellmgr/cmformula.h"
#include "core/formula/fmcode.h"

#include <cstdint>

enum : uint32_t {
    kFMPassMark = 0x01,    // the dependency-marking pass instead of the evaluation pass
    kFMPassSliced = 0x02,  // may stop to let the user work
};
// State bits of the loop (the store sets bit 0 when it marks formulas dirty).
enum : uint32_t {
    kFMStateDirty = 0x01,
    kFMStateDependency = 0x02,
    kFMStateMarked = 0x20,
};

struct FMRecalcState {
    uint32_t state = 0;
    bool inProgress = false;
    bool resumePending = false;
    bool fullPass = false;
    CMFormulaRecord* saved = nullptr;
    CMFormulaRecord* secondStart = nullptr;
    uint32_t polls = 0;
    uint32_t deadline = 0;
    // Whether the work must yield now (the scheduler's question); null never yields.
    bool (*mustYield)() = nullptr;
    // Whether user input waits (the store's input check, which renews the deadline).
    bool (*inputWaiting)() = nullptr;
};
extern FMRecalcState gFMRecalc;

uint32_t FMRecalcPass(uint32_t flags);        // 0 reached the end of the chain, 1 stopped
uint32_t FMRecalcMarkPass(uint32_t sliced);   // 0 complete, 1 stopped
uint32_t FMRecalcLoop(uint32_t mode);         // passes until one completes (the store's driver hook)
uint32_t FMRefsDirty(const CMFormulaRecord* r);  // 1 when the code reads a changed cell
void FMRecalcPoll();                          // every 1024th call peeks at the message queue
CMCellAddr FMEvalCellAddr();                  // the cell whose formula is being evaluated
void FMEvalAtCell(const FMCode* code, CMCellAddr cell);  // evaluates as if in that cell
// Brings the store up to date when recalculation is automatic, then evaluates code as if in the
// active document's current cell; the value is left on the stack.
void FMEvalAtCurrentCell(const FMCode* code);
// Registers the interpreter with the store; once at start-up.
void FMEngineStartup();
