// A command's typed-value argument turned into a number, as typed entry would read it.
#include "cellengine/cecellvalue.h"

#include "cellengine/ceformulactx.h"
#include "cellengine/ceparse.h"
#include "cellengine/cereport.h"
#include "core/cellmgr/cmformula.h"

#include <cstring>

namespace {

// The number a text stands for: the whole text as a value, else the formula's value.
bool TextNumber(const char* text, const CEDocument* doc, double* out)
{
    const size_t length = std::strlen(text);
    CECellValue value{};
    uint32_t word = 0;
    if (length && CEParseValue(text, uint32_t(length), &value, &word, false, nullptr, nullptr) == length) {
        CEValuePush(&value, out);
        return true;
    }
    CEFormulaContext ctx;
    CEFormulaCtxReset(&ctx);
    const uint16_t origin[3] = {0, 0, 0};
    uint32_t offset = 0;
    bool number = CEFormulaCtxCompile(&ctx, text, doc, origin, &offset, 0) == 0 &&
                  CEFormulaCtxEvaluate(&ctx, 0) == 0 && ctx.resultType == kCMValueNumber;
    if (number) *out = ctx.result.number;
    CEFormulaCtxDestroy(&ctx, 0);
    return number;
}

}  // namespace

void CEArgToNumber(TKValue* arg, const CEDocument* doc)
{
    double number = 0;
    switch (arg->type) {
    case kTKValReal:
        return;
    case kTKValLong:
    case kTKValShort:
    case kTKValBool:
        number = TKValueLong(arg);
        break;
    case kTKValText:
        if (!arg->payload || !TextNumber(TKValueText(arg), doc, &number)) CEReportError(kCEErrNotAValue);
        break;
    default:
        CEReportError(kCEErrNotAValue);
    }
    TKValueClear(arg);
    TKValueSetReal(arg, number);
}
