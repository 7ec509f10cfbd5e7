// Criteria and formula text of the current definition compiled into handle-bearing code, turned
// back into text and released, all relative to the output's first cell (the current cell when
// the definition has no output), so that cells the text names keep their place; the code
// compiled again when the output moves to another sheet.
#include "query/dcl_internal.h"

#include "core/dbase/dbhandlecode.h"
#include "core/dbase/dqc/dqc.h"
#include "core/formula/fminterp.h"

#include <vector>

CMCellAddr DCLBaseAddress(DCLContext* c)
{
    DCLQueryDef* q = DCLCurrent(c);
    if (q->outputReference) return q->outputReference->first;
    const FMEvalHooks* hooks = FMGetEvalHooks();
    return hooks && hooks->currentCell ? hooks->currentCell() : 0;
}

namespace {

// The callback of a compile that notes a name which is neither a range name nor a field.
struct Asking {
    DCLContext* c;
    bool unknown;
};

uint32_t AskNoting(void* context, uint32_t request, uintptr_t a, uintptr_t b, uintptr_t out)
{
    auto* asking = static_cast<Asking*>(context);
    uint32_t rc = DCLFieldCallback(asking->c, request, a, b, out);
    if (request == 1 && rc == kDBErrNoField) asking->unknown = true;
    return rc;
}

}  // namespace

FMCode* DCLCompileBlock(DCLContext* c, const char* text)
{
    CMCellAddr base = DCLBaseAddress(c);
    auto* block = static_cast<FMCode*>(DCLAlloc(c, kFMCodeBuffer));
    uint32_t length = kFMCodeBuffer;
    Asking asking{c, false};
    uint32_t rc = DBTextToHandleCode(&asking, block, &length, text, 0, base, AskNoting);
    // A field's formula over a name that stands for nothing would fill its column with blanks.
    if (!rc && asking.unknown) {
        DBHandleCodeRelease(block, base);
        rc = kDBErrNoField;
    }
    if (rc) {
        DCLFree(block);
        DCLFail(c, kDCLErrCompile, rc == uint32_t(-1) ? 0 : rc);
    }
    return block;
}

void DCLReleaseBlock(DCLQueryDef* q, FMCode* block)
{
    if (!block) return;
    DBHandleCodeRelease(block, q->outputReference ? q->outputReference->first : 0);
    DCLFree(block);
}

uint32_t DCLCompile(DCLContext* c, FMCode* block, uint32_t* length, const char* text, uint32_t mode)
{
    return DCLCall(c, [&] {
        CMCellAddr base = DCLBaseAddress(c);
        *length = 0;
        if (uint32_t rc = DBTextToHandleCode(c, block, length, text, mode, base, DCLFieldCallback))
            DCLFail(c, kDCLErrCompile, rc == uint32_t(-1) ? 0 : rc);
    });
}

uint32_t DCLDecompile(DCLContext* c, char* text, uint32_t* length, uint32_t mode, const FMCode* block)
{
    return DCLCall(c, [&] {
        CMCellAddr base = DCLBaseAddress(c);
        if (*length >= 2) text[0] = char(mode & 0xFF), text[1] = char(mode >> 8);
        if (uint32_t rc = DBHandleCodeToText(c, text, length, block, base, DCLFieldCallback)) {
            if (*length) text[0] = 0;
            DCLPostError(c, kDCLErrCompile, 0, rc);
        }
    });
}

uint32_t DCLFreeCompiled(DCLContext* c, const FMCode* block)
{
    return DCLCall(c, [&] {
        if (uint32_t rc = DBHandleCodeRelease(block, DCLBaseAddress(c)))
            DCLPostError(c, kDCLErrCompile, 0, rc);
    });
}

namespace {

constexpr uint32_t kTextRoom = 512;

// Code compiled relative to one cell, compiled again from its text relative to another; the
// old code's names let go. The new code's length.
uint32_t Recompile(DCLContext* c, const FMCode* code, FMCode* out, CMCellAddr from, CMCellAddr to)
{
    char text[kTextRoom] = {};
    uint32_t length = sizeof text;
    if (DBHandleCodeToText(c, text, &length, code, from, DCLFieldCallback)) DCLFail(c, kDCLErrCompile);
    DBHandleCodeRelease(code, from);
    length = kFMCodeBuffer;
    if (uint32_t rc = DBTextToHandleCode(c, out, &length, text, 0, to, DCLFieldCallback))
        DCLFail(c, kDCLErrCompile, rc == uint32_t(-1) ? 0 : rc);
    return length;
}

// The compiled right operands of a criteria matrix, column by column, each compiled again.
void TranslateMatrix(DCLContext* c, uint32_t matrix, CMCellAddr from, CMCellAddr to)
{
    uint32_t tag, rows = 0, columns = 0, rc, cc;
    if (!matrix) return;
    if (DQC_GetMatrixInfo(matrix, &tag, &rows, &columns, &rc, &cc)) DCLFail(c, kDCLErrMatrix);
    for (uint32_t column = 1; column <= columns; ++column)
        for (uint32_t row = 1; row <= rows; ++row) {
            DQACritEntry e{};
            if (DQC_GetDQACellInfo(matrix, row, column, &e)) continue;  // an empty cell
            if (e.rightKind == kDQAFieldHandleOperand || e.rightKind == kDQATextOperand) continue;
            if (e.leftKind != kDQAFieldHandleOperand || e.rightKind != kDQABinaryOperand)
                DCLFail(c, kDCLErrMatrix);
            std::vector<uint8_t> code(e.rightLength + 1), again(kFMCodeBuffer);
            e.rightValue = reinterpret_cast<uintptr_t>(code.data());
            if (DQC_GetDQACell(matrix, row, column, &e)) DCLFail(c, kDCLErrMatrix);
            e.rightLength = Recompile(c, code.data(), again.data(), from, to);
            e.rightValue = reinterpret_cast<uintptr_t>(again.data());
            if (DQC_SetDQACell(matrix, row, column, &e)) DCLFail(c, kDCLErrMatrix);
        }
}

}  // namespace

void DCLTranslateCompiled(DCLContext* c, DCLQueryDef* q, CMCellAddr from, CMCellAddr to)
{
    if (CMAddrSheet(from) == CMAddrSheet(to)) return;
    TranslateMatrix(c, q->filter, from, to);
    TranslateMatrix(c, q->joinFilter, from, to);
    for (DCLFieldEntry* f = q->fields; f; f = f->next)
        if ((f->flags & kDCLFieldComputed) && f->formula) Recompile(c, f->formula, f->formula, from, to);
}
