// The Asian sub-codes of a section read from typed text: years, months and days in date digits,
// day names, Republic of China years, the Asian clock words, Japanese era dates and numbers after
// the word of a negative number.
#include "udf/ufasian_internal.h"

#include "cellengine/ceformat.h"
#include "cellengine/ceparse.h"

#include <cstring>

namespace {

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }

// Decimal digits at the cursor (no sign) within min..max: the cursor moves past them.
bool ReadNumber(UFAsianRead* r, int32_t min, int32_t max, int32_t* out)
{
    const char* p = r->text;
    int64_t n = 0;
    while (p < r->end && IsDecimal(*p) && n <= max) n = n * 10 + (*p++ - '0');
    if (p == r->text || n < min || n > max) return false;
    *out = int32_t(n);
    r->text = p;
    return true;
}

// Whether a resource word of a country begins the text: the cursor moves past it.
bool MatchWord(UFAsianRead* r, uint32_t id, UFAsianCountry country)
{
    char word[64];
    uint32_t n = UFAsianWord(id, country, word, sizeof word);
    if (!n || uint32_t(r->end - r->text) < n || std::memcmp(r->text, word, n) != 0) return false;
    r->text += n;
    return true;
}

// The morning word and an hour 0..12 (12 is 0), or the evening word and one (12 hours later).
int ReadClock(UFAsianRead* r, uint32_t morningId, UFAsianCountry country)
{
    bool evening = false;
    if (!morningId ||
        (!MatchWord(r, morningId, country) && !(evening = MatchWord(r, morningId + 1, country))))
        return kUFStatusInvalid;
    int32_t hour = 0;
    if (!ReadNumber(r, 0, 12, &hour)) return kUFStatusInvalid;
    r->parts->hour = hour % 12 + (evening ? 12 : 0);
    return 0;
}

// An era name of a form and the era year within the era's years.
int ReadEraDate(UFAsianRead* r, bool secondForm)
{
    for (int era = 0; era < kUFEraCount; ++era) {
        if (!MatchWord(r, UFEraNameId(era, secondForm), UFAsianCountry::kJapan)) continue;
        const UFEra& e = kUFEras[era];
        int32_t n = 0;
        if (!ReadNumber(r, e.firstYearRead, e.lastYearRead, &n)) return kUFStatusOutOfRange;
        r->parts->year = e.year + n - 1 - 1900;
        return 0;
    }
    return kUFStatusOutOfRange;
}

// The Republic of China year after its marker, or the year before the Republic's first.
int ReadRepublicYear(UFAsianRead* r)
{
    int32_t n = 0;
    if (MatchWord(r, kUFResBeforeRepublic, UFAsianCountry::kTaiwan) && ReadNumber(r, 0, 99, &n))
        r->parts->year = kUFRepublicStart - n - 1900;
    else if (MatchWord(r, kUFResRepublic, UFAsianCountry::kTaiwan) && ReadNumber(r, 0, 8088, &n))
        r->parts->year = kUFRepublicStart - 1 + n - 1900;
    else
        return kUFStatusOutOfRange;
    return 0;
}

// The word of a negative number, then a signed number, negated.
void ReadNegative(UFAsianRead* r, uint32_t id)
{
    if (r->dateWalk || !MatchWord(r, id, UFAsianCountry::kJapan)) return;
    while (r->text < r->end && *r->text == ' ') ++r->text;
    uint32_t used =
        CEParseSignedNumber(r->text, uint32_t(r->end - r->text), &r->number, &r->detected, r->packed);
    if (!used) return;
    r->text += used;
    CENegateValue(&r->number);
    r->hasNumber = true;
}

}  // namespace

int32_t UFReadAsianYear(const char** cursor, const char* end, UFAsianCountry country)
{
    const char* p = *cursor;
    int32_t year = 0;
    for (int i = 0; i < 4; ++i) {
        int d = UFReadAsianDigit(&p, end, country, UFAsianTable::kDateDigits, 0, 9);
        if (d < 0) return -1;
        year = year * 10 + d;
    }
    if (year < 1900) return -1;
    *cursor = p;
    return year;
}

int32_t UFReadAsianMonth(const char** cursor, const char* end, UFAsianCountry country)
{
    const char* p = *cursor;
    int32_t month = UFReadAsianDigit(&p, end, country, UFAsianTable::kDateDigits, 1, 9);
    if (month > 0) {
        const char* after = p;
        if (UFReadAsianDigit(&after, end, country, UFAsianTable::kDateDigits, 0, kUFNumeralTen) >= 0)
            return -1;
    } else if (UFReadAsianDigit(&p, end, country, UFAsianTable::kDateDigits, kUFNumeralTen, kUFNumeralTen) >=
               0) {
        int32_t units = UFReadAsianDigit(&p, end, country, UFAsianTable::kDateDigits, 1, 2);
        month = 10 + (units > 0 ? units : 0);
    } else {
        return -1;
    }
    *cursor = p;
    return month;
}

int32_t UFReadAsianDay(const char** cursor, const char* end, UFAsianCountry country)
{
    const char* p = *cursor;
    auto digit = [&](int first, int last) {
        return UFReadAsianDigit(&p, end, country, UFAsianTable::kDateDigits, first, last);
    };
    int32_t tens = digit(1, 9), day = 0;
    bool ten = digit(kUFNumeralTen, kUFNumeralTen) >= 0;
    if (tens < 0 && !ten) return -1;
    if (ten) {
        int32_t units = digit(1, 9);
        day = (tens > 0 ? tens : 1) * 10 + (units > 0 ? units : 0);
    } else {
        // Two numerals in a row are no day.
        const char* after = p;
        if (UFReadAsianDigit(&after, end, country, UFAsianTable::kDateDigits, 0, 9) >= 0) return -1;
        day = tens;
    }
    if (day < 1 || day > 31) return -1;
    *cursor = p;
    return day;
}

int UFAsianSubcodeParse(const uint8_t** code, UFAsianRead* r)
{
    const uint8_t subcode = **code;
    ++*code;
    const UFAsianCountry country = UFSettingsAsianCountry();
    CEDateTimeParts& parts = *r->parts;
    switch (subcode) {
    case 'I':
    case 'M':
    case 'P': {
        int32_t year = UFReadAsianYear(&r->text, r->end, UFDigitsCountryOf(subcode));
        if (year < 0) return kUFStatusOutOfRange;
        parts.year = year - 1900;
        return 0;
    }
    case 'J':
        parts.month = UFReadAsianMonth(&r->text, r->end, country);
        return parts.month < 0 ? kUFStatusOutOfRange : 0;
    case 'K':
    case 'N':
    case 'Q':
        parts.day = UFReadAsianDay(&r->text, r->end, UFDigitsCountryOf(subcode));
        return parts.day < 0 ? kUFStatusOutOfRange : 0;
    case 'L':
        for (int i = 0; i < 7; ++i) {
            char name[64];
            uint32_t n = UFDateName(1, i, 2, name, sizeof name);
            if (n && uint32_t(r->end - r->text) >= n && std::memcmp(r->text, name, n) == 0) {
                r->text += n;
                parts.weekday = (i + 1) % 7;
                return 0;
            }
        }
        return kUFStatusOutOfRange;
    case 'O':
        return ReadRepublicYear(r);
    case 'R':
        return ReadClock(r, UFAsianClockWords(country), country);
    case 'Z':
        return ReadClock(r, kUFResJapanMorning, UFAsianCountry::kJapan);
    case '[':
    case '\\':
        return ReadEraDate(r, subcode == '\\');
    case ']':
    case '^':
        ReadNegative(r, kUFResNegative + (subcode == '^' ? 1 : 0));
        return 0;
    default:
        return 0;  // reads nothing
    }
}
