// The engine's value parsing and formatting as the conversion @functions reach them.
#include "cellengine/ceconvert.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cefmtword.h"
#include "cellengine/ceformat.h"
#include "cellengine/ceformatintl.h"
#include "cellengine/ceparse.h"
#include "core/formula/fmvalueconv.h"

namespace {

// Adapts the engine's parser and number formatters to the plain signatures of the conversion hook
// table. The formatting helpers wrap the double in a cell value first, while parsing hands back
// the value and drops the detected format word. The helpers keep no state.
uint32_t ParseValue(const char* text, uint32_t length, CECellValue* out)
{
    uint32_t word = 0;
    return CEParseValue(text, length, out, &word, false, nullptr, nullptr);
}

uint32_t FormatDigits(char* out, double x, int decimals, bool grouped)
{
    CECellValue v = CENumberValue(x);
    char sign;
    return CEFormatDigits(&v, out, kFMValueTextRoom, 0, decimals, grouped, true, nullptr, &sign, false);
}

uint32_t FormatExponential(char* out, double x, int decimals)
{
    CECellValue v = CENumberValue(x);
    // A negative count asks for the general number of decimals; 0 or more is used as given, so 0
    // is not a default.
    return CEFormatExponential(out, &v, decimals < 0 ? kCEGeneralDecimals : uint32_t(decimals));
}

uint32_t FormatByCode(char* out, double x, uint32_t code)
{
    CECellValue v = CENumberValue(x);
    return UFFormatByCode(out, kCETextRoom, &v, code);
}

// Read from the settings on each call, so a change of settings shows at once.
int32_t Country() { return CEIntlSettings()->country; }

const FMValueConvHooks kHooks{
    .parseValue = ParseValue,
    .formatDigits = FormatDigits,
    .formatExponential = FormatExponential,
    .formatByCode = FormatByCode,
    .country = Country,
};

}  // namespace

const FMValueConvHooks* CEValueConvHooks() { return &kHooks; }
