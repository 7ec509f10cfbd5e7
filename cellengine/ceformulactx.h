// The formula context: the one record through which typed text and stored cells become compiled
// formulas and back. The caller owns the record (most hold it in a local variable); every
// operation takes it first. Failures are returned, never raised.
#pragma once

#include "cellengine/cedoc.h"
#include "core/formula/fmcellvalue.h"
#include "core/formula/fmcode.h"

#include <cstdint>

struct CEFormulaContext {
    union {
        double number;
        struct {
            const char* text;  // NUL-terminated; valid until the next evaluation or the destroy
            uint32_t length;  // text length plus one, 0 when that exceeds 255
        } text;
    } result;
    uint32_t resultType;  // the store's cell types: 0 blank, 1 number, 192 ERR, 208 NA, 224 text
    uint32_t formulaFlags;  // the compiler's flags word, or a loaded record's flags byte
    FMCode* code;  // the buffer while the context holds code, else null
    uint32_t codeLength;
    FMCode buffer[kFMCodeBuffer];
    CEFileCellAddr cell;  // the cell the code belongs to; relative references start there
    uint32_t holdsRefs;  // 1: the code was compiled here and its references are the context's
    char* ownedText;  // an evaluated text result, freed by the next evaluation or the destroy
};

// Empties a fresh record without releasing anything; returns it.
CEFormulaContext* CEFormulaCtxReset(CEFormulaContext* ctx);
// Compiles text for the cell triple of the document: 0, or the compiler's status with the
// context left empty and *errorOffset where reading stopped. Options bit 0: a text that is one
// reference must resolve.
uint32_t CEFormulaCtxCompile(CEFormulaContext* ctx, const char* text, const CEDocument* doc,
                             const uint16_t triple[3], uint32_t* errorOffset, uint32_t options);
// Converts code of the interchange form (a file filter's, in its format word) into the context
// for the cell triple: 0, or the converter's status with the context left empty.
uint32_t CEFormulaCtxConvertForeign(CEFormulaContext* ctx, const FMCode* source, uint32_t sourceLength,
                                    const CEDocument* doc, const uint16_t triple[3], uint32_t mode,
                                    uint32_t format);
// Writes the code in the interchange form into destination (*length: its capacity in, the bytes
// written out): 0, or 0x800cc126 when it does not fit.
uint32_t CEFormulaCtxExport(const CEFormulaContext* ctx, FMCode* destination, uint32_t* length, uint32_t mode,
                            uint32_t format);
// Loads the formula of a cell (the cell keeps its references): 0, or -1 for a cell without one.
int32_t CEFormulaCtxLoadCell(CEFormulaContext* ctx, const CEDocument* doc, const uint16_t triple[3]);
// Copies the whole code buffer (kFMCodeBuffer bytes) out: 1, or 0 when the context holds none.
uint32_t CEFormulaCtxCopyCode(const CEFormulaContext* ctx, FMCode* destination);
// Hands the code to the store as the cell's formula; the context gives it up whatever the
// status. Value mode 0: the cell starts without a value and is evaluated as recalculation says;
// 1: the value on top of the evaluator stack becomes its value (popped); 0x800cc11c when the
// stack is empty.
uint32_t CEFormulaCtxStore(CEFormulaContext* ctx, uint32_t valueMode);
// Writes the code as text into buffer (size bytes, 513 will do): the decompiler's answer (the
// text's length plus one), 0 without code. *needed (when given) receives the bytes the whole
// text takes, more than size - 1 when it was cut.
int32_t CEFormulaCtxText(const CEFormulaContext* ctx, char* buffer, uint32_t size, uint32_t options,
                         uint32_t* needed);
// Evaluates the code into the result; recalculateFirst runs a pending recalculation before.
// EvaluateAt makes the context's cell the evaluator's current cell. 0 or the store's status.
uint32_t CEFormulaCtxEvaluate(CEFormulaContext* ctx, uint32_t recalculateFirst);
uint32_t CEFormulaCtxEvaluateAt(CEFormulaContext* ctx, uint32_t recalculateFirst);
// The result as a cell-value record (kinds 0, 1, 16, 64, 128); other types leave it untouched.
void CEFormulaCtxResult(const CEFormulaContext* ctx, CECellValue* out);
// Releases what the context holds; flags bit 0 also frees the record (TKMemFree). Returns ctx.
CEFormulaContext* CEFormulaCtxDestroy(CEFormulaContext* ctx, uint32_t flags);
