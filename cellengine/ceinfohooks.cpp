// The engine's date conversions, date text, value text and settings as the date and information
// @functions reach them.
#include "cellengine/ceconvert.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cefmtword.h"
#include "cellengine/ceformat.h"
#include "cellengine/ceformatdate.h"
#include "cellengine/ceformatintl.h"
#include "cellengine/ceparse.h"
#include "core/formula/fminfohooks.h"

#include <cstring>

namespace {

// Fits the engine's date, time, parsing and formatting calls to the function table that
// CEInfoHooks hands out. The adapters move plain doubles and FM records into the engine's own
// types and back, while the category and separator entries point straight at engine functions. The
// table is constant and the adapters keep no state between calls.
uint32_t DateToSerial(const FMDateRecord* date, double* serial)
{
    CEDateRecord d{date->year, date->month, date->day};
    CECellValue v{};
    uint32_t result = uint32_t(TKDateToSerial(&d, &v));
    *serial = v.payload.number;
    return result;
}

uint32_t SerialToDate(double x, FMDateRecord* date)
{
    CECellValue v = CENumberValue(x);
    CEDateRecord d{};
    // A refused serial leaves the caller's record as it was.
    if (!CEValueToDate(&v, &d)) return 0;
    *date = {d.year, d.month, d.day};
    return 1;
}

void TimeOfDay(double x, FMTimeRecord* time)
{
    CECellValue v = CENumberValue(x);
    // Starts zeroed, so a field the conversion does not set reads as 0.
    CETimeRecord t{};
    CEValueToTime(&v, &t);
    *time = {t.hour, t.minute, t.second};
}

uint32_t ParseDateTime(int mode, const char* text, uint32_t length, CECellValue* out)
{
    uint32_t word = 0;
    return CEParseDateTime(mode, text, length, out, &word, nullptr);
}

uint32_t FormatValue(char* out, double x, uint32_t word)
{
    CECellValue v = CENumberValue(x);
    // With no zero text, 0 is formatted by the word like other numbers.
    return CEFormatValueText(out, kCETextRoom, &v, word, nullptr);
}

void SettingsDecimal(char* text, uint32_t* length)
{
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    uint32_t n = uint32_t(strnlen(intl->decimal, sizeof intl->decimal - 1));
    // The shorter length wins, so neither a NUL inside the recorded length nor bytes beyond it are
    // copied.
    if (intl->decimalLength < n) n = intl->decimalLength;
    std::memcpy(text, intl->decimal, n);
    text[n] = '\0';
    *length = n;
}

const FMInfoHooks kHooks{
    .dateToSerial = DateToSerial,
    .serialToDate = SerialToDate,
    .timeOfDay = TimeOfDay,
    .parseDateTime = ParseDateTime,
    .formatValue = FormatValue,
    .formatCategory = CEFormatCategoryOfCode,
    .settingsDecimal = SettingsDecimal,
    .formatDecimal = CEGetDecimalSeparator,
};

}  // namespace

const FMInfoHooks* CEInfoHooks() { return &kHooks; }
