// The byte-code interpreter: evaluates compiled code on the value stack, leaving the formula's
// value as one new entry, and the pushes of cell and reference operands it shares with the
// @function bodies. Evaluation never raises; failures are ERR and NA values.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/fmcode.h"

#include <cstdint>

inline constexpr uint32_t kFMEvalNestMax = 32;  // nested evaluations; deeper ones give ERR

void FMEvalFormula(const FMCode* code);  // one more entry on the stack: the formula's value
uint32_t FMEvalNesting();                // evaluations running now
uint32_t FMNStackPushRef(CMRefHandle ref);           // a reference operand; 4
void FMNStackPushCellRef(CMCellAddr a);              // an inline cell operand
void FMNStackPushCell(CMCellAddr a);                 // a cell's contents, from-a-cell tagged
uint32_t CMPushRefCellValue(CMRefHandle ref);        // the single cell's value: 1; else ERR: 0
// While the store writes a new number into a cell, references to that cell read it; null ends.
void FMAnnounceCellValue(CMCellAddr a, const double* value);

// What the cell engine and the database engine register; every entry may be null.
struct FMEvalHooks {
    // Runs the add-in named by name (length bytes) on the count arguments on top; 0 failed.
    uint32_t (*addInCall)(const char* name, uint32_t length, uint32_t count);
    // The cell of a database field operand (opcode 215) for the record being tested; false: ERR.
    bool (*fieldCell)(uint32_t operand, CMCellAddr* out);
    int16_t (*recordOffset)();  // the database engine's current record offset
    CMCellAddr (*currentCell)();  // the active document's current cell
};
const FMEvalHooks* FMGetEvalHooks();
void FMSetEvalHooks(const FMEvalHooks* hooks);  // the table stays the caller's
