// Thai dates: the day, the month's full or short name and the Buddhist-era year, and the names
// of the weekdays.
#include "core/atfunc/atthai.h"

#include "core/atfunc/atdateops.h"
#include "core/atfunc/atmathargs.h"
#include "core/atfunc/atthai_internal.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"

#include <cstdio>
#include <cstring>

namespace {

// The words, in TIS-620.
constexpr const char* kWeekdays[7] = {
    "\xA8\xD1\xB9\xB7\xC3\xEC",  // จันทร์
    "\xCD\xD1\xA7\xA4\xD2\xC3",  // อังคาร
    "\xBE\xD8\xB8",  // พุธ
    "\xBE\xC4\xCB\xD1\xCA\xBA\xB4\xD5",  // พฤหัสบดี
    "\xC8\xD8\xA1\xC3\xEC",  // ศุกร์
    "\xE0\xCA\xD2\xC3\xEC",  // เสาร์
    "\xCD\xD2\xB7\xD4\xB5\xC2\xEC",  // อาทิตย์
};
constexpr const char* kShortMonths[12] = {
    "\xC1.\xA4.",  // ม.ค.
    "\xA1.\xBE.",  // ก.พ.
    "\xC1\xD5.\xA4.",  // มี.ค.
    "\xE0\xC1.\xC2.",  // เม.ย.
    "\xBE.\xA4.",  // พ.ค.
    "\xC1\xD4.\xC2.",  // มิ.ย.
    "\xA1.\xA4.",  // ก.ค.
    "\xCA.\xA4.",  // ส.ค.
    "\xA1.\xC2.",  // ก.ย.
    "\xB5.\xA4.",  // ต.ค.
    "\xBE.\xC2.",  // พ.ย.
    "\xB8.\xA4.",  // ธ.ค.
};
constexpr const char* kFullMonths[12] = {
    "\xC1\xA1\xC3\xD2\xA4\xC1",  // มกราคม
    "\xA1\xD8\xC1\xC0\xD2\xBE\xD1\xB9\xB8\xEC",  // กุมภาพันธ์
    "\xC1\xD5\xB9\xD2\xA4\xC1",  // มีนาคม
    "\xE0\xC1\xC9\xD2\xC2\xB9",  // เมษายน
    "\xBE\xC4\xC9\xC0\xD2\xA4\xC1",  // พฤษภาคม
    "\xC1\xD4\xB6\xD8\xB9\xD2\xC2\xB9",  // มิถุนายน
    "\xA1\xC3\xA1\xAE\xD2\xA4\xC1",  // กรกฎาคม
    "\xCA\xD4\xA7\xCB\xD2\xA4\xC1",  // สิงหาคม
    "\xA1\xD1\xB9\xC2\xD2\xC2\xB9",  // กันยายน
    "\xB5\xD8\xC5\xD2\xA4\xC1",  // ตุลาคม
    "\xBE\xC4\xC8\xA8\xD4\xA1\xD2\xC2\xB9",  // พฤศจิกายน
    "\xB8\xD1\xB9\xC7\xD2\xA4\xC1",  // ธันวาคม
};

constexpr int32_t kBuddhistEraOffset = 543;

// The serial of the date argument: not below 1 and, truncated, not above the last serial;
// false (the argument replaced by ERR) otherwise.
bool SerialArg(int32_t count, int32_t* serial)
{
    if (!ATTakeNumbers(count, 1, 1)) return false;
    if (AtCompareToInt(1) < 0 || AtTruncCompareInt(kATLastSerial) > 0) {
        NStackDropPushErr(1);
        return false;
    }
    *serial = int32_t(FMNStackAt(0)->number);
    return true;
}

// The date argument as day, month name and year text; yearText writes the Buddhist-era year.
void DateText(int32_t count, const char* const* months, void (*yearText)(int32_t, char*))
{
    int32_t serial = 0;
    if (!SerialArg(count, &serial)) return;
    FMDateRecord date{};
    if (!ATDateOfSerial(serial, &date)) {
        NStackDropPushErr(1);
        return;
    }
    char day[8], year[16];
    std::snprintf(day, sizeof day, "%d ", date.day);
    yearText(1900 + date.year + kBuddhistEraOffset, year);
    ATThaiText text;
    text.Append(day);
    text.Append(months[date.month - 1]);
    text.Append(" ");
    text.Append(year);
    ATThaiReplaceArgs(count, text);
}

void FullYear(int32_t year, char* out) { std::snprintf(out, 16, "%d", year); }

// The year modulo 100 without a leading zero, but 00 for 0.
void ShortYear(int32_t year, char* out)
{
    if (year % 100)
        std::snprintf(out, 16, "%d", year % 100);
    else
        std::strcpy(out, "00");
}

}  // namespace

void AtThaiLongDate(int32_t count) { DateText(count, kFullMonths, FullYear); }

void AtThaiShortDate(int32_t count) { DateText(count, kShortMonths, ShortYear); }

void AtThaiWeekdayName(int32_t count)
{
    int32_t serial = 0;
    if (!SerialArg(count, &serial)) return;
    ATThaiText text;
    text.Append(kWeekdays[AtWeekdayOfSerial(serial)]);
    ATThaiReplaceArgs(count, text);
}
