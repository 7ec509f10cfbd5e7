// The evaluation of an entry's text in place.
#include "cellengine/ceentryeval.h"

#include "cellengine/ceformulactx.h"
#include "cellengine/ceparse.h"
#include "core/formula/fmcellvalue.h"

#include <cstdio>
#include <cstring>

// Compiles and computes typed text in a temporary context, then writes the result over the text.
// The context is destroyed on each path that set it up, and the position is written only for a
// compile error or a replaced text.
int32_t CEEvaluateEntryText(CEDocument* doc, const uint16_t cell[3], char* text, uint32_t limit,
                            int32_t* position)
{
    if (!text[0] || CELabelPrefixTest(text) || !CEIsValueLead(text)) return 0;
    CEFormulaContext ctx;
    CEFormulaCtxReset(&ctx);
    uint32_t errorOffset = 0;
    if (CEFormulaCtxCompile(&ctx, text, doc, cell, &errorOffset, 0) != 0) {
        CEFormulaCtxDestroy(&ctx, 0);
        const uint32_t length = uint32_t(std::strlen(text));
        *position = int32_t(errorOffset < length ? errorOffset : length);
        return -1;
    }
    int32_t answer = 0;
    if (CEFormulaCtxEvaluateAt(&ctx, 1) == 0) {
        CECellValue value{};
        CEFormulaCtxResult(&ctx, &value);
        // The formula flag is masked off so that the kind compares equal to the plain constants.
        const uint8_t kind = value.kind & ~kCEValueFromFormula;
        if (kind == kCEValueNumber) {
            // Fifteen digits hide binary rounding: 0.1+0.2 comes back as 0.3.
            std::snprintf(text, limit, "%.15g", value.payload.number);
            answer = 1;
        } else if (kind == kCEValueString && value.payload.text) {
            std::snprintf(text, limit, "%s", value.payload.text);
            answer = 1;
        }
    }
    CEFormulaCtxDestroy(&ctx, 0);
    // Measured on the text as written, so a result cut short by limit still gets a position at its
    // real end.
    if (answer == 1) *position = int32_t(std::strlen(text));
    return answer;
}
