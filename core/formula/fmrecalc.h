// The recalculation loop over the store's chain of formula cells, as the store's driver runs
// it: the evaluation pass (the store runs the dependency pass itself), the poll that keeps the application
// responsive, and the engine's start-up.
#pragma once

#include "core/cellmgr/cmformula.h"
#include "core/formula/fmcode.h"

#include <cstdint>

enum : uint32_t {
    kFMPassSliced = 0x02,  // may stop with a resume point when work is due or input waits
};

// The walk of the chain from the store's start position: dirty and forced formulas, and under
// the store's dependency state those that read marked cells, are evaluated; a formula passes
// its effects on (its cell's mark, its order link's formula, the next formula forced) only when
// its value changed, it always reports, or the store asked for a full pass. 0 reached the end
// of the chain, 1 stopped (the resume point kept), also when a change made during an
// evaluation dropped the pass.
uint32_t FMRecalcPass(uint32_t sliced);
uint32_t FMRecalcLoop(uint32_t flags);  // the store's driver hook: one evaluation pass

void FMRecalcPoll();  // every 1024th call peeks at the message queue
// Pops the top as a formula's value in the store's form (a string handed over in out->text).
void FMNStackPopEvalValue(CMEvalValue* out);
CMCellAddr FMEvalCellAddr();  // the cell whose formula is being evaluated
void FMEvalAtCell(const FMCode* code, CMCellAddr cell);  // evaluates as if in that cell
// What the cell engine answers the store's recalculation through the engine's table (each may
// be null): recalculated values of a range of global sheets, the barrier and its break word,
// pending input, and the end of a recalculation.
struct FMCellEngineHooks {
    void (*valuesChanged)(CMCellAddr first, CMCellAddr last) = nullptr;
    void (*setBarrier)(uint32_t* breakWord) = nullptr;
    void (*checkBreak)(uint32_t* breakWord) = nullptr;
    uint32_t (*yield)() = nullptr;
    void (*recalcDone)() = nullptr;
};
void FMSetCellEngineHooks(const FMCellEngineHooks* hooks);  // the table stays the caller's
const FMCellEngineHooks* FMGetCellEngineHooks();
// Registers the interpreter, compiling and decompiling, and the import of files' formulas with
// the store; once at start-up.
void FMEngineStartup();
void FMEngineShutdown();  // takes back what the start-up registered with the store; forgets the words
