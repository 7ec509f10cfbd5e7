// The Asian sub-codes of a section written: numbers in numerals, the general and the catalogue's
// date and time forms, years, months and days in date digits, day names, Republic of China
// years, the Asian clock words, Japanese era dates and the words of negative numbers.
#include "udf/ufasian_internal.h"

#include "cellengine/ceformat.h"
#include "cellengine/ceformatintl.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kGeneralCode = 0x71;
constexpr uint32_t kDateEntry = 111, kTimeEntry = 135;

uint32_t CatalogueWord(uint32_t entry) { return 0x80000000u | entry << 16; }

void WriteDecimal(UFOut& out, int32_t n, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, n < 0 ? 0 : n);
    out.Put(text);
}

// A resource word of a country, in code page 1.
void WriteWord(UFOut& out, uint32_t id, UFAsianCountry country)
{
    char word[64];
    out.Put(word, UFAsianWord(id, country, word, sizeof word));
}

// The value by a format word of the cell engine.
void WriteFormatted(UFOut& out, const CECellValue* value, uint32_t word)
{
    char text[kCETextRoom];
    out.Put(text, CEFormatValueCounted(text, sizeof text, value, word, nullptr));
}

// The number text of the value in general layout: all its significant digits without grouping
// or sign, '.' before the fraction, and no separator at its end.
void NumberText(const CECellValue* value, char* out, uint32_t room)
{
    char sign;
    uint32_t n = CEFormatDigits(value, out, room, 0, -1, false, false, nullptr, &sign, false);
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    char* point = intl->decimalLength ? std::strstr(out, intl->decimal) : nullptr;
    if (point) {
        *point = '.';
        std::memmove(point + 1, point + intl->decimalLength,
                     n - uint32_t(point - out) - intl->decimalLength + 1);
        n -= intl->decimalLength - 1;
    }
    if (n && out[n - 1] == '.') out[--n] = '\0';
    if (!n) std::strcpy(out, "0");
}

void WriteAsianYear(UFOut& out, int32_t year, UFAsianCountry country)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", year % 10000);
    for (const char* p = digits; *p; ++p)
        UFWriteAsianDigit(out, country, UFAsianTable::kDateDigits, *p - '0');
}

// A day or month: the tens digit above 1, the ten sign from 10, the units digit unless it is 0.
void WriteAsianDayOrMonth(UFOut& out, int32_t n, UFAsianCountry country)
{
    if (n >= 20) UFWriteAsianDigit(out, country, UFAsianTable::kDateDigits, n / 10);
    if (n >= 10) UFWriteAsianDigit(out, country, UFAsianTable::kDateDigits, kUFNumeralTen);
    if (n % 10) UFWriteAsianDigit(out, country, UFAsianTable::kDateDigits, n % 10);
}

// The morning or evening word, then the hour on a twelve-hour clock.
void WriteClock(UFOut& out, const CEDateTimeParts& time, uint32_t morningId, UFAsianCountry country)
{
    if (morningId) WriteWord(out, morningId + (time.afternoon ? 1 : 0), country);
    int32_t hour = time.hour % 12;
    UFWriteOneOrTwoDigits(out, hour == 0 ? 12 : hour);
}

// An era name and the era year: two digits in the first form, one or two in the second, three
// from year 100 on in both.
void WriteEraDate(UFOut& out, const CEDateTimeParts& date, bool secondForm)
{
    const int era = UFEraIndex(date.year, date.month, date.day);
    const int32_t year = date.year - kUFEras[era].year + 1;
    WriteWord(out, UFEraNameId(era, secondForm), UFAsianCountry::kJapan);
    if (year >= 100)
        WriteDecimal(out, year, 3);
    else if (secondForm)
        UFWriteOneOrTwoDigits(out, year);
    else
        UFWriteTwoDigits(out, year);
}

enum class SubcodeParts { kNone, kDate, kTime };

// The parts of the value that a sub-code writes from.
SubcodeParts PartsOf(uint8_t subcode)
{
    switch (subcode) {
    case 'I':
    case 'J':
    case 'K':
    case 'L':
    case 'M':
    case 'N':
    case 'O':
    case 'P':
    case 'Q':
    case '[':
    case '\\':
        return SubcodeParts::kDate;
    case 'R':
    case 'Z':
        return SubcodeParts::kTime;
    default:
        return SubcodeParts::kNone;
    }
}

}  // namespace

int UFAsianSubcodeFormat(const UFFormatRequest* request, const uint8_t** code, UFOut& out)
{
    const uint8_t subcode = **code;
    ++*code;
    const UFAsianCountry country = UFSettingsAsianCountry();
    CEDateTimeParts p{};
    const SubcodeParts needs = PartsOf(subcode);
    if (needs != SubcodeParts::kNone) {
        int status = needs == SubcodeParts::kDate ? CEValueToDateParts(request->value, &p)
                                                  : CEValueToTimeParts(request->value, &p);
        if (status < 0) return status;
    }
    switch (subcode) {
    case 1:
        WriteFormatted(out, request->value, kGeneralCode);
        break;
    case 2:
    case 3:
        WriteFormatted(out, request->value, CatalogueWord(subcode == 2 ? kDateEntry : kTimeEntry));
        break;
    case 'A':
    case 'B':
    case 'C':
    case 'D': {
        static constexpr int kTypes[4] = {3, 4, 1, 2};
        char digits[kCETextRoom];
        NumberText(request->value, digits, sizeof digits);
        UFAsianNumerals(out, digits, kTypes[subcode - 'A'], country);
        break;
    }
    case 'I':
    case 'M':
    case 'P':
        WriteAsianYear(out, p.year, UFDigitsCountryOf(subcode));
        break;
    case 'J':
        if (country == UFAsianCountry::kChina || country == UFAsianCountry::kKorea ||
            country == UFAsianCountry::kTaiwan) {
            WriteAsianDayOrMonth(out, p.month, country);
        } else {
            UFWriteTwoDigits(out, p.month);
            out.Put(CEIntlSettings()->dateSeparator);
        }
        break;
    case 'K':
    case 'N':
    case 'Q':
        WriteAsianDayOrMonth(out, p.day, UFDigitsCountryOf(subcode));
        break;
    case 'L': {
        char name[64];
        out.Put(name, UFDateName(1, (p.weekday + 6) % 7, 2, name, sizeof name));
        break;
    }
    case 'O':
        if (p.year >= kUFRepublicStart) {
            const int32_t n = p.year - kUFRepublicStart + 1;
            WriteWord(out, kUFResRepublic, UFAsianCountry::kTaiwan);
            WriteDecimal(out, n, n > 999 ? 4 : (n > 99 ? 3 : 2));
        } else {
            WriteWord(out, kUFResBeforeRepublic, UFAsianCountry::kTaiwan);
            WriteDecimal(out, kUFRepublicStart - p.year, 2);
        }
        break;
    case 'R':
        WriteClock(out, p, UFAsianClockWords(country), country);
        break;
    case 'Z':
        WriteClock(out, p, kUFResJapanMorning, UFAsianCountry::kJapan);
        break;
    case '[':
    case '\\':
        WriteEraDate(out, p, subcode == '\\');
        break;
    case ']':
    case '^': {
        CECellValue v = *request->value;
        if (CEValueSign(&v) < 0) {
            WriteWord(out, kUFResNegative + (subcode == '^' ? 1 : 0), UFAsianCountry::kJapan);
            CENegateValue(&v);
        }
        WriteFormatted(out, &v, kGeneralCode);
        break;
    }
    default:
        break;  // writes nothing
    }
    return 0;
}
