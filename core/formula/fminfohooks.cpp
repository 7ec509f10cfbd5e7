// The table of dates, date text, value text and settings that the cell engine lends the date and
// information @functions.
#include "core/formula/fminfohooks.h"

namespace {

// Borrowed, not copied, so the registered table must outlive its use. The wrappers below test both
// this pointer and the entry they need, so a table may leave entries null.
const FMInfoHooks* g_hooks;

bool NoSeparator(char* text, uint32_t* length)
{
    text[0] = '\0';
    *length = 0;
    return false;
}

}  // namespace

void FMSetInfoHooks(const FMInfoHooks* hooks) { g_hooks = hooks; }

const FMInfoHooks* FMGetInfoHooks() { return g_hooks; }

// Success is 0 here, the reverse of FMSerialToDate, so the fallback for a missing entry is 1.
uint32_t FMDateToSerial(const FMDateRecord* date, double* serial)
{
    *serial = 0;
    return g_hooks && g_hooks->dateToSerial ? g_hooks->dateToSerial(date, serial) : 1;
}

uint32_t FMSerialToDate(double x, FMDateRecord* date)
{
    // Without the entry *date is left unwritten, unlike the other wrappers' outputs; read it only
    // after a nonzero result.
    return g_hooks && g_hooks->serialToDate ? g_hooks->serialToDate(x, date) : 0;
}

void FMTimeOfDay(double x, FMTimeRecord* time)
{
    *time = {};
    if (g_hooks && g_hooks->timeOfDay) g_hooks->timeOfDay(x, time);
}

uint32_t FMParseDateTime(int mode, const char* text, uint32_t length, CECellValue* out)
{
    *out = CECellValue{};
    return g_hooks && g_hooks->parseDateTime ? g_hooks->parseDateTime(mode, text, length, out) : 0;
}

uint32_t FMFormatValue(char* out, double x, uint32_t word)
{
    // Terminated first, so out reads as an empty text even when no entry runs.
    out[0] = '\0';
    return g_hooks && g_hooks->formatValue ? g_hooks->formatValue(out, x, word) : 0;
}

uint32_t FMFormatCategory(uint32_t word)
{
    return g_hooks && g_hooks->formatCategory ? g_hooks->formatCategory(word) : 0;
}

bool FMSettingsDecimal(char* text, uint32_t* length)
{
    if (!g_hooks || !g_hooks->settingsDecimal) return NoSeparator(text, length);
    g_hooks->settingsDecimal(text, length);
    // True says only that the entry was called; its text and length are not checked.
    return true;
}

bool FMFormatDecimal(char* text, uint32_t* length)
{
    if (!g_hooks || !g_hooks->formatDecimal) return NoSeparator(text, length);
    g_hooks->formatDecimal(text, length);
    return true;
}
