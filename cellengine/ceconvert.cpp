// Typed values and number or formula text turned into values and value text, and the value-text
// and evaluator tables the engine lends the formula engine.
#include "cellengine/ceconvert.h"

#include "cellengine/ceaddin.h"
#include "cellengine/cefmtword.h"
#include "cellengine/ceformulactx.h"
#include "cellengine/ceparse.h"
#include "cellengine/cereport.h"
#include "cellengine/cesheet.h"
#include "core/cellmgr/cellmgr.h"
#include "core/dbase/dbase.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"
#include "core/system/cmpool.h"
#include "framework/kernel/tkresource.h"
#include "resources/stringids.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns typed values and text into numbers, and formula text into the text of its value. Both
// conversions first try a direct parse and accept it if it uses the whole text and gives a number;
// otherwise EvaluateText compiles the text as a formula at a cell and evaluates it there. Numbers
// go back to text through the general format. The two static tables at the end lend these helpers,
// along with add-in, database and matrix calls, to the formula code.
constexpr uint32_t kTextRoom = 513;

// The mask drops the from-formula mark, so a number computed by a formula passes just like one
// that was typed in.
bool IsNumber(const CECellValue& v) { return (v.kind & ~kCEValueFromFormula) == kCEValueNumber; }

// Compiles text at a cell of the document and evaluates it there; false when it does not
// compile (*errorOffset where it stopped) or cannot be evaluated.
bool EvaluateText(const char* text, const CEDocument* doc, const uint16_t cell[3], CECellValue* out,
                  uint32_t* errorOffset, char* copy)
{
    CEFormulaContext ctx;
    CEFormulaCtxReset(&ctx);
    // A failed compile skips the evaluation, so errorOffset is then the compiler's.
    bool ok = CEFormulaCtxCompile(&ctx, text, doc, cell, errorOffset, 0) == 0 &&
              CEFormulaCtxEvaluateAt(&ctx, 1) == 0;
    if (ok) {
        *out = CECellValue{};
        out->kind = kCEValueBlank;
        CEFormulaCtxResult(&ctx, out);
        // A text result goes with the context: keep a copy while it is still there.
        if (out->kind == kCEValueString && copy) {
            // Keeps at most 512 characters and the terminator. A caller that passes a null copy
            // must not read a text result, because its pointer still leads into the context
            // destroyed below.
            std::snprintf(copy, kTextRoom, "%s", out->payload.text);
            out->payload.text = copy;
        }
    }
    // Reached after a failed compile or evaluation too, so the context is given up on each path.
    CEFormulaCtxDestroy(&ctx, 2);
    return ok;
}

// Measures how much of the text reads as a value; the value and its format word are dropped.
uint32_t ParseLength(const char* text, uint32_t length)
{
    CECellValue value;
    uint32_t word = 0;
    return CEParseValue(text, length, &value, &word, false, nullptr, nullptr);
}

uint32_t FormatGeneral(char* out, double x) { return CEFormatNumberGeneral(out, x); }

CMCellAddr CurrentCell()
{
    CEFileCellAddr cell;
    CECurrentCellAddr(&cell);
    return cell.address;
}

const FMValueTextHooks kValueText{
    .parseLength = ParseLength, .formatGeneral = FormatGeneral, .currentCell = CurrentCell};
// Designated initialisers have to follow the order in which the fields are declared, so a new hook
// goes at its declared place.
const FMEvalHooks kEval{.addInCall = CEAddInCall,
                        .fieldCell = DBFieldCell,
                        .fieldValue = DBFieldValue,
                        .recordOffset = DBCurrentRecordOffset,
                        .currentCell = CurrentCell,
                        .checkCell = CECheckGlobalCell,
                        .isAddInName = CEIsAddInName,
                        .runScriptText = CERunScriptText,
                        .criteriaArgs = DBCriteriaArgs,
                        .forEachFieldValue = DBForEachFieldValue,
                        .matrixInvert = DOMatrixInvert,
                        .matrixMultiply = DOMatrixMultiply};

}  // namespace

void CETypedToCellValue(TKValue* value, const CEDocument* doc, const uint16_t origin[3], uint32_t* format)
{
    double number = 0;
    bool ok = true;
    *format = kCEFormatGeneral;
    switch (value->type) {
    case kTKValLong:
    case kTKValShort:
    case kTKValBool:
        // Integers and truth values become doubles by way of the evaluator stack. The push and the
        // pop belong together: losing one would leave the stack one entry off for whoever uses it
        // next.
        FMNStackPushLong(TKValueLong(value));
        FMNStackPopDouble(&number);
        break;
    case kTKValReal:
        number = TKValueReal(value);
        break;
    case kTKValText: {
        const char* text = TKValueText(value) ? TKValueText(value) : "";
        uint32_t length = uint32_t(std::strlen(text));
        CECellValue parsed;
        uint32_t word = 0;
        // The parse has to use the whole text: if it takes 2 of 5 bytes, the text is tried as a
        // formula instead. An empty text skips the parse and goes straight to the formula route.
        if (length && CEParseValue(text, length, &parsed, &word, false, nullptr, nullptr) == length &&
            IsNumber(parsed)) {
            number = parsed.payload.number;
            *format = word;
            break;
        }
        const CEDocument* in = doc ? doc : CEGetActiveDoc();
        uint16_t cell[3] = {};
        if (origin) {
            std::memcpy(cell, origin, sizeof cell);
        } else {
            // The current cell when it lies in that document, else its A1.
            CEFileCellAddr current;
            CECurrentCellAddr(&current);
            if (in && current.fileId == uint16_t(in->fileId)) {
                CMAddrSplit(current.address, cell);
                // Counts the sheet from the document's first one: where the file starts at sheet
                // 4, sheet 6 becomes 2.
                cell[2] = uint16_t(cell[2] - CMFileFirstSheet(current.fileId));
            }
        }
        uint32_t offset = 0;
        // The formula has to end in a number; a text or error result fails like a compile error.
        // No copy buffer is needed because a text result is never read here.
        ok = EvaluateText(text, in, cell, &parsed, &offset, nullptr) && IsNumber(parsed);
        number = parsed.payload.number;
        break;
    }
    default:
        ok = false;
    }
    if (!ok) {
        // Set before the report, so the value carries the mark even if the report does not return.
        value->flags |= kTKValOutOfRange;
        CEReportError(kCEErrNotAValue);
    }
    TKValueSetReal(value, number);
}

uint32_t CEScanNumber(const char* text, CECellValue* out)
{
    *out = CECellValue{};
    // Text after the number is allowed; the caller compares the returned count with its own length
    // to detect it. A null text counts as nothing parsed, and *out is cleared in either case.
    uint32_t used = text ? CEParseNumberText(text, uint32_t(std::strlen(text)), out, false, nullptr) : 0;
    // Pushed only on success, so a caller owes the stack a pop exactly when the result is not
    // zero.
    if (used) FMNStackPushValue(out);
    return used;
}

uint32_t CEFormatNumberGeneral(char* out, double number)
{
    CECellValue value{};
    value.kind = kCEValueNumber;
    value.payload.number = number;
    return UFFormatByCode(out, kTextRoom - 1, &value, kCEFormatGeneral);
}

// The buffer is both input and output. Until the value is known it holds the source text, which
// the parser and then the compiler read, so nothing may be written to it earlier.
int32_t CEFormulaTextToValueText(uint32_t width, char* buffer, const CEDocument* doc, uint32_t* length)
{
    *length = 0;
    if (!buffer[0]) return 0;
    if (!CEIsValueLead(buffer)) return -1;
    uint32_t textLength = uint32_t(strnlen(buffer, kTextRoom - 1));
    CECellValue value;
    uint32_t word = 0;
    *length = CEParseValue(buffer, textLength, &value, &word, false, nullptr, nullptr);
    // Holds a text result once its evaluation context is gone. Being apart from buffer, it can be
    // printed into buffer without source and target overlapping.
    char copy[kTextRoom];
    if (*length != textLength || !IsNumber(value)) {
        uint16_t cell[3];
        CEViewCurrentCell(cell);
        // The compiler may replace the parsed length with its error offset, which is what the
        // caller finds in *length after -1 for a text that does not compile.
        if (!EvaluateText(buffer, doc, cell, &value, length, copy)) return -1;
    }
    switch (value.kind & ~kCEValueFromFormula) {
    case kCEValueNumber:
        // The width applies to numbers alone; texts and error names are limited by the buffer's
        // 513 bytes instead.
        UFFormatByCode(buffer, width, &value, kCEFormatGeneral);
        break;
    case kCEValueString:
        std::snprintf(buffer, kTextRoom, "%s", value.payload.text);
        break;
    case kCEValueErr:
    case kCEValueNA: {
        uint16_t size = 0;
        // One case serves both error kinds, so the error bit picks the text. A string that cannot
        // be loaded gives an empty result rather than a failure.
        const char* text = TKLoadString(value.kind & kCEValueErr ? kStrErrText : kStrNAText, &size);
        std::snprintf(buffer, kTextRoom, "%s", text ? text : "");
        TKResourceRelease(text);
        break;
    }
    default:
        break;
    }
    *length = uint32_t(std::strlen(buffer));
    return 1;
}

const FMValueTextHooks* CEValueTextHooks() { return &kValueText; }
const FMEvalHooks* CEEvalHooks() { return &kEval; }
