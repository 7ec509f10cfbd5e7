// The byte-code interpreter: evaluates compiled code on the value stack, leaving the formula's
// value as one new entry, and the pushes of cell and reference operands it shares with the
// @function bodies. Evaluation never raises; failures are ERR and NA values.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmiter.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/fmcode.h"

#include <cstdint>

inline constexpr uint32_t kFMEvalNestMax = 32;  // nested evaluations; deeper ones give ERR

void FMEvalFormula(const FMCode* code);  // one more entry on the stack: the formula's value
// The value of code that only does arithmetic on finite numbers (literals, cells that hold
// numbers, negation and the four operations, each result finite): true with *out, the value the
// interpreter gives; false for any other code, which the interpreter runs then. Nothing is
// pushed.
bool FMEvalArithmetic(const FMCode* code, double* out);
uint32_t FMNStackPushRef(CMRefHandle ref);  // a reference operand; 4
void FMNStackPushCellRef(CMCellAddr a);  // an inline cell operand
void CMPushCellValue(CMCellAddr a);  // a cell's contents, from-a-cell tagged
// The value of a reference's first cell (the only one, with singleCell): 0; -1, nothing pushed,
// when it does not resolve or is not one cell. A linked file that is not loaded is read from
// the link's cells.
int32_t CMPushRefCellValue(CMRefHandle ref, uint32_t singleCell);
// The cell at the offsets from a reference's first corner: 0; -1, nothing pushed, when it does
// not resolve or the cell lies outside the range.
int32_t CMPushRangeCellAt(CMRefHandle ref, uint32_t dc, uint32_t dr, uint32_t ds);
// A cell of a linked file that is not loaded (its own sheets), read from the link's cache; ERR
// when the cache cannot be had.
void CMPushExternalCellValue(CMRefHandle ref, CMCellAddr a);
// Pops the top into a cell of a cache (its own sheets): 0 or the store's answer.
uint32_t CMCacheStoreTop(CMCellAddr a, int32_t cache);
// Pops the top into a cell: numbers packed when they pack, ERR and NA as error records, a cell's
// label with its own prefix and other texts with "'", anything else erases the cell. The top is
// popped either way. CMStoreTopInCell first asks the cell engine whether the cell lies inside its
// document (its error returned); CMStoreTopUnchecked does not. 0 or the store's refusal.
uint32_t CMStoreTopInCell(CMCellAddr a);
uint32_t CMStoreTopUnchecked(CMCellAddr a);
// Pops the top into a cell as a number (packed when it packs), ERR or NA; a top of any other
// class stores the number its slot holds. 0 or the store's refusal.
uint32_t CMStoreTopValue(CMCellAddr a);
uint32_t CMStoreTopNumber(CMCellAddr a);  // the same
// The cell the top entry came from: *fromCell 1 and its address, or 0 and 0xFFFFFFFF.
CMCellAddr CMTopCellAddress(uint32_t* fromCell);
// Pops the top as the value of the cell's formula: nonzero when the value changed; 0, the top
// dropped, when the cell holds no formula.
uint32_t CMFormulaStoreStackValue(CMCellAddr a);
// Pops one value per column of the iterator's range (the last column on top) into the cells of
// its next row, then steps to the row after: 0, the first store's refusal (the values left for
// the row dropped), or 0x800cc111 when the iterator is done (the values dropped).
uint32_t CMRangeIterStoreRow(CMRangeIter* it);

// What the cell engine and the database engine register; every entry may be null.
struct FMEvalHooks {
    // Runs the add-in named by name (length bytes) on the count arguments on top; 0 failed.
    uint32_t (*addInCall)(const char* name, uint32_t length, uint32_t count) = nullptr;
    // The cell of a database field operand (opcode 215) for the record being tested; false: ERR.
    bool (*fieldCell)(uint32_t operand, CMCellAddr* out) = nullptr;
    // Pushes the value a database field operand holds for the record being tested; false when the
    // engine holds no value for it (its cell is asked then).
    bool (*fieldValue)(uint32_t operand) = nullptr;
    int16_t (*recordOffset)() = nullptr;  // the database engine's current record offset
    CMCellAddr (*currentCell)() = nullptr;  // the active document's current cell
    uint32_t (*checkCell)(CMCellAddr cell) = nullptr;  // a global cell inside its document: 0, else its error
    uint32_t (*isAddInName)(const char* name) = nullptr;  // 1 when the scripts know the add-in
    uint16_t (*runScriptText)(const char* text) = nullptr;  // the scripting command's answer
    // The database @functions' selection: replaces the count arguments on top by its three
    // entries (ERR on failure), then delivers every selected field value to the accumulator,
    // answering their number (1 with ERR on top on failure).
    void (*criteriaArgs)(uint32_t count) = nullptr;
    uint32_t (*forEachFieldValue)(void (*accumulator)()) = nullptr;
    // The data-analysis tool's inversion and product of working matrices (rows x columns reals,
    // row by row) for the regression: 0 or the tool's error code.
    uint32_t (*matrixInvert)(const long double* source, uint32_t rows, uint32_t columns,
                             long double* target) = nullptr;
    uint32_t (*matrixMultiply)(const long double* a, uint32_t aRows, uint32_t aColumns, const long double* b,
                               uint32_t bRows, uint32_t bColumns, long double* target) = nullptr;
};
const FMEvalHooks* FMGetEvalHooks();
void FMSetEvalHooks(const FMEvalHooks* hooks);  // the table stays the caller's

// Changes whenever cells may have changed since it was read last: a recalculation pass starts
// or ends, a formula is evaluated outside a pass, an add-in has run. Between two changes only
// formula cells take new values, so what a body learnt of other cells holds.
uint32_t FMEvalEpoch();
void FMEvalPassBegin();  // a recalculation pass starts: the epoch advances
void FMEvalPassEnd();  // and ends
const FMCode* FMEvalCode();  // the code of the innermost evaluation running, or null
// The database @function calls of the innermost evaluation so far; the database engine reads it
// to find the call's arguments in the code, and a body that selects twice sets it back.
uint32_t FMDbCallCount();
void FMDbCallCountSet(uint32_t count);
