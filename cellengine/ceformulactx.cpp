// The formula context: compiling, storing, evaluating and writing back one formula.
#include "cellengine/ceformulactx.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmformula.h"
#include "core/formula/fmcompile.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmxchg.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "framework/kernel/tkmemory.h"

#include <cstring>

namespace {

// Carries one formula through its context record. Compile, convert and load fill the buffer with
// code; export, copy, text, evaluate and store work on it and refuse while code is null. A fresh
// record must pass through CEFormulaCtxReset first, because the filling steps begin by releasing
// what the record says it holds. Two things are owned separately: the code's references, given up
// by the next filling step, the store or the destroy, and an evaluated text, which lasts until the
// next successful evaluation or load, or the destroy.
FMCellPosition PositionOf(const CEFileCellAddr& cell) { return {cell.address, int16_t(cell.fileId)}; }

void FreeOwnedText(CEFormulaContext* ctx)
{
    if (ctx->ownedText) CMStrPoolFreeString(ctx->ownedText);
    ctx->ownedText = nullptr;
}

// The release needs both the code and the cell it was made for, so it has to run before either
// field changes. Clearing holdsRefs makes a second call harmless.
void ReleaseRefs(CEFormulaContext* ctx)
{
    if (ctx->holdsRefs && ctx->code) FMFormulaReleaseRefs(PositionOf(ctx->cell), ctx->code);
    ctx->holdsRefs = 0;
}

// The first step of compile and load: what the context owned goes, the result value stays.
void Clear(CEFormulaContext* ctx)
{
    // Comes first, while code and cell still describe the old formula; the callers set the new
    // cell only after Clear.
    ReleaseRefs(ctx);
    ctx->resultType = 0;
    ctx->formulaFlags = 0;
    ctx->code = nullptr;
    ctx->codeLength = 0;
}

// A cell triple of a document as the context's cell; false for a triple outside the grid.
bool SetCell(CEFormulaContext* ctx, const CEDocument* doc, const uint16_t triple[3])
{
    // The outer two parts must fit a byte, while the middle one may use all 16 bits.
    if (!doc || triple[0] > 255 || triple[2] > 255) return false;
    CEAddrFromTriple(doc, triple, &ctx->cell);
    CMCellAddr global;
    // Only the status matters here: an address that has no global form is refused before any code
    // is made for it.
    return CEAddrToGlobal(ctx->cell, &global) == 0;
}

// A value of the store as the result.
void TakeValue(CEFormulaContext* ctx, const CMCellValue& value, bool owned)
{
    uint32_t kind = CMValueKind(value);
    ctx->resultType = kind;
    if (kind == kCMValueString) {
        const char* text = value.text ? value.text : "";
        size_t length = std::strlen(text) + 1;
        ctx->result.text.text = text;
        // The length counts the NUL: 254 characters give 255, but 255 characters give 256, which
        // is recorded as 0.
        ctx->result.text.length = length > 255 ? 0 : uint32_t(length);
        // A loaded text is only pointed at; freeing it is not the context's business.
        if (owned) ctx->ownedText = value.text;
    } else {
        // ERR and NA also get their special number, so result.number is set for every kind but
        // text.
        ctx->result.number = kind == kCMValueErr  ? FMErrValue()
                             : kind == kCMValueNA ? FMNAValue()
                                                  : CMValueNumber(value);
    }
}

uint32_t Evaluate(CEFormulaContext* ctx, uint32_t recalculateFirst, bool atCell)
{
    if (!ctx->code) return kCMErrBadRecord;
    if (recalculateFirst) CMRecalcIfNeeded(0);
    CMFormulaBlock block{};
    block.code = ctx->code;
    block.length = ctx->codeLength;
    uint32_t rc =
        atCell ? CMFormulaEvalInto(ctx->cell.address, ctx->cell.fileId, &block) : CMFormulaEvalPlain(&block);
    if (rc) return rc;  // the last result, and its text, stay valid
    FreeOwnedText(ctx);
    TakeValue(ctx, block.value, true);
    return 0;
}

}  // namespace

CEFormulaContext* CEFormulaCtxReset(CEFormulaContext* ctx)
{
    // These three fields decide what is released later. On a record in use, this would lose its
    // references and text without releasing them.
    ctx->holdsRefs = 0;
    ctx->code = nullptr;
    ctx->ownedText = nullptr;
    return ctx;
}

uint32_t CEFormulaCtxCompile(CEFormulaContext* ctx, const char* text, const CEDocument* doc,
                             const uint16_t triple[3], uint32_t* errorOffset, uint32_t options)
{
    Clear(ctx);
    *errorOffset = 0;
    if (!SetCell(ctx, doc, triple)) return kCMErrOutOfBounds;
    uint32_t length = 0;
    FMFormulaFlags flags = 0;
    uint32_t rc = FMCompileFormula(text, PositionOf(ctx->cell), ctx->buffer, errorOffset, &length, &flags,
                                   (options & 1) != 0);
    if (rc) return rc;
    // Set only after success, so a refused text leaves the context empty whatever the compiler
    // wrote into the buffer.
    ctx->code = ctx->buffer;
    ctx->codeLength = length;
    ctx->formulaFlags = flags;
    ctx->holdsRefs = 1;
    return 0;
}

uint32_t CEFormulaCtxConvertForeign(CEFormulaContext* ctx, const FMCode* source, uint32_t sourceLength,
                                    const CEDocument* doc, const uint16_t triple[3], uint32_t mode,
                                    uint32_t format)
{
    Clear(ctx);
    if (!SetCell(ctx, doc, triple)) return kCMErrOutOfBounds;
    FMXchgResult result{ctx->buffer, 0, 0};
    if (uint32_t rc =
            FMImportCode(source, sourceLength, &result, PositionOf(ctx->cell), mode, format, nullptr))
        return rc;
    ctx->code = ctx->buffer;
    ctx->codeLength = result.length;
    ctx->formulaFlags = result.flags;
    // Converted code holds references just as compiled code does, and the context must release
    // them or pass them on.
    ctx->holdsRefs = 1;
    return 0;
}

uint32_t CEFormulaCtxExport(const CEFormulaContext* ctx, FMCode* destination, uint32_t* length, uint32_t mode,
                            uint32_t format)
{
    if (!ctx->code) return kCMErrBadRecord;
    const FMXchgSource source{ctx->code, ctx->codeLength, ctx->formulaFlags};
    return FMExportCode(&source, destination, length, PositionOf(ctx->cell), mode, format);
}

int32_t CEFormulaCtxLoadCell(CEFormulaContext* ctx, const CEDocument* doc, const uint16_t triple[3])
{
    Clear(ctx);
    if (!SetCell(ctx, doc, triple)) return -1;
    CMFormulaBlock block{};
    // The store writes the code straight into the context's buffer, with room as its limit.
    block.code = ctx->buffer;
    block.room = kFMCodeBuffer;
    if (CMFormulaGet(ctx->cell.address, ctx->cell.fileId, &block) != 0) return -1;
    // Clear leaves the old text alone, so it is freed here, once the cell has been read and before
    // TakeValue repoints the result.
    FreeOwnedText(ctx);
    // holdsRefs stays 0 from Clear: the references belong to the cell, and releasing them from
    // here would take them away from it.
    ctx->code = ctx->buffer;
    ctx->codeLength = block.length;
    ctx->formulaFlags = block.flags;
    TakeValue(ctx, block.value, false);
    return 0;
}

uint32_t CEFormulaCtxCopyCode(const CEFormulaContext* ctx, FMCode* destination)
{
    if (!ctx->code) return 0;
    std::memcpy(destination, ctx->buffer, kFMCodeBuffer);
    return 1;
}

uint32_t CEFormulaCtxStore(CEFormulaContext* ctx, uint32_t valueMode)
{
    if (!ctx->code) return kCMErrBadRecord;
    CMEvalValue value{kCMValueNumber, 0, nullptr};
    // The depth is checked before the pop, so an empty stack is reported instead of popped.
    if (valueMode && !FMNStackDepth()) {
        // No value to store: refused, and the code is given up as a failed store gives it up.
        ReleaseRefs(ctx);
        ctx->code = nullptr;
        return kCMErrBadRecord;
    }
    if (valueMode) {
        CMRefHandle ref = 0;
        value.kind = FMNStackPopToCell(&value.number, &value.text, &ref);
        if (value.kind == 0) value.kind = kCMValueErr;  // a range is no cell value
    }
    CMCellAddr global;
    uint32_t rc = CEAddrToGlobal(ctx->cell, &global);
    if (rc) {
        // Refused before the store saw the code: its references are still the context's.
        if (value.kind == kCMValueString && value.text) CMStrPoolFreeString(value.text);
        ReleaseRefs(ctx);
    } else {
        // The store takes the code's references over, also when it refuses.
        rc = CMFormulaStore(ctx->cell.address, ctx->cell.fileId, ctx->code, ctx->codeLength,
                            uint8_t(ctx->formulaFlags), valueMode ? &value : nullptr, valueMode ? 0 : 1);
    }
    // On both paths the references are no longer the context's. With holdsRefs left at 1, later
    // code in this record would seem to own them.
    ctx->code = nullptr;
    ctx->holdsRefs = 0;
    return rc;
}

int32_t CEFormulaCtxText(const CEFormulaContext* ctx, char* buffer, uint32_t size, uint32_t options,
                         uint32_t* needed)
{
    // Size 0 must stop here, as size - 1 would wrap to a huge room. On this early return *needed
    // is not written.
    if (!ctx->code || size == 0) return 0;
    // One byte is held back for the NUL: a size of 513 offers 512 for text.
    FMDecompileRequest request{buffer, size - 1, ctx->code, ctx->codeLength, nullptr, nullptr, 0, 0};
    int32_t result = FMDecompileFormula(&request, PositionOf(ctx->cell), options);
    if (needed) *needed = request.needed;
    return result;
}

uint32_t CEFormulaCtxEvaluate(CEFormulaContext* ctx, uint32_t recalculateFirst)
{
    return Evaluate(ctx, recalculateFirst, false);
}

uint32_t CEFormulaCtxEvaluateAt(CEFormulaContext* ctx, uint32_t recalculateFirst)
{
    return Evaluate(ctx, recalculateFirst, true);
}

void CEFormulaCtxResult(const CEFormulaContext* ctx, CECellValue* out)
{
    // Blank and number have the same codes, 0 and 1, in both sets and pass through; ERR, NA and
    // text are translated.
    switch (ctx->resultType) {
    case kCMValueNone:
    case kCMValueNumber:
    case kCMValueErr:
    case kCMValueNA:
        out->kind = uint8_t(ctx->resultType == kCMValueErr  ? uint32_t(kCEValueErr)
                            : ctx->resultType == kCMValueNA ? uint32_t(kCEValueNA)
                                                            : ctx->resultType);
        out->payload.number = ctx->result.number;
        break;
    case kCMValueString:
        out->kind = kCEValueString;
        // Only the pointer is handed on, so out must not be used after the text behind the result
        // is gone.
        out->payload.text = ctx->result.text.text;
        break;
    default:
        break;
    }
}

CEFormulaContext* CEFormulaCtxDestroy(CEFormulaContext* ctx, uint32_t flags)
{
    ReleaseRefs(ctx);
    FreeOwnedText(ctx);
    // Last, since both releases read the record. After this the returned pointer must not be
    // followed.
    if (flags & 1) TKMemFree(ctx);
    return ctx;
}
