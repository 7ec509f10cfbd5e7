// The settings accessors of the @function bodies: the decimal separator and the country.
#include "core/atfunc/atinfo.h"

#include "core/formula/fminfohooks.h"
#include "core/formula/fmvalueconv.h"

namespace {

char g_separator[4];

}  // namespace

uint32_t AtPrefsDecimalSeparator(const char** text, uint32_t* length)
{
    bool settings = FMSettingsDecimal(g_separator, length);
    *text = g_separator;
    return settings ? 1 : 0;
}

void AtDecimalSeparator(const char** text, uint32_t* length)
{
    FMFormatDecimal(g_separator, length);
    *text = g_separator;
}

int32_t AtPrefsCountry() { return FMSettingsCountry(); }
