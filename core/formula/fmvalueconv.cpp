// The table of value text that the cell engine lends the conversion @functions.
#include "core/formula/fmvalueconv.h"

namespace {

// Forwards parsing, formatting and the country setting to a table of functions registered through
// FMSetValueConvHooks, and gives a neutral answer while the table or the entry needed is null.
const FMValueConvHooks* g_hooks;

uint32_t NoText(char* out)
{
    out[0] = '\0';
    return 0;
}

}  // namespace

void FMSetValueConvHooks(const FMValueConvHooks* hooks) { g_hooks = hooks; }
const FMValueConvHooks* FMGetValueConvHooks() { return g_hooks; }

uint32_t FMParseValue(const char* text, uint32_t length, CECellValue* out)
{
    *out = CECellValue{};
    // The record is reset first, so a 0 for want of a parser leaves none of the caller's old
    // contents in it.
    return g_hooks && g_hooks->parseValue ? g_hooks->parseValue(text, length, out) : 0;
}

uint32_t FMFormatDigits(char* out, double x, int decimals, bool grouped)
{
    return g_hooks && g_hooks->formatDigits ? g_hooks->formatDigits(out, x, decimals, grouped) : NoText(out);
}

uint32_t FMFormatExponential(char* out, double x, int decimals)
{
    return g_hooks && g_hooks->formatExponential ? g_hooks->formatExponential(out, x, decimals) : NoText(out);
}

uint32_t FMFormatByCode(char* out, double x, uint32_t code)
{
    return g_hooks && g_hooks->formatByCode ? g_hooks->formatByCode(out, x, code) : NoText(out);
}

int32_t FMSettingsCountry() { return g_hooks && g_hooks->country ? g_hooks->country() : 0; }
