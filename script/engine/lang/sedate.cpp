#include <cmath>

#include "platform/win32/w32clock.h"
#include "script/engine/lang/sedate_internal.h"

namespace {

// Days from 1 March of year 0 in the proleptic civil calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;  // days since 1970-01-01
}

void CivilFromDays(int64_t z, int32_t* year, int32_t* month, int32_t* day)
{
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    *day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int32_t>(y + (*month <= 2));
}

const int64_t kEpoch = DaysFromCivil(1899, 12, 30);

bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }

}  // namespace

bool SEDateSerial(int32_t year, int32_t month, int32_t day, double* out)
{
    int64_t m0 = static_cast<int64_t>(year) * 12 + (month - 1);
    int64_t y = m0 >= 0 ? m0 / 12 : (m0 - 11) / 12;
    int64_t m = m0 - y * 12 + 1;
    int64_t days = DaysFromCivil(y, m, 1) + day - 1 - kEpoch;
    double serial = static_cast<double>(days);
    SEDateParts check;
    if (!SESplitDate(serial, &check)) return false;
    *out = serial;
    return true;
}

double SETimeSerial(int32_t hour, int32_t minute, int32_t second)
{
    return (static_cast<double>(hour) * 3600 + static_cast<double>(minute) * 60 + second) / 86400.0;
}

bool SESplitDate(double serial, SEDateParts* out)
{
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0) return false;
    double whole = std::floor(serial);
    double fraction = serial - whole;
    int64_t seconds = std::llround(fraction * 86400.0);
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    int64_t days = static_cast<int64_t>(whole);
    CivilFromDays(days + kEpoch, &out->year, &out->month, &out->day);
    out->hour = static_cast<int32_t>(seconds / 3600);
    out->minute = static_cast<int32_t>(seconds / 60 % 60);
    out->second = static_cast<int32_t>(seconds % 60);
    int64_t w = (days + 6) % 7;  // serial 0 was a Saturday
    if (w < 0) w += 7;
    out->weekday = static_cast<int32_t>(w + 1);
    return out->year >= 100 && out->year <= 9999;
}

int32_t SEWindowYear(int32_t twoDigits, uint32_t windowYear, uint32_t pivot)
{
    int32_t century = static_cast<int32_t>(windowYear) / 100 * 100;
    return twoDigits < static_cast<int32_t>(pivot % 100) ? century + twoDigits : century - 100 + twoDigits;
}

void SEYearWindowOf(SEHost* host, uint32_t* windowYear, uint32_t* pivot)
{
    *windowYear = 2000;
    *pivot = 30;
    if (host) host->YearWindow(windowYear, pivot);
}

bool SEParseDate(std::u16string_view text, uint32_t windowYear, uint32_t pivot, double* out)
{
    size_t i = 0;
    auto spaces = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    auto number = [&](int32_t* v, int* digits) {
        *v = 0;
        *digits = 0;
        while (i < text.size() && IsDigit(text[i]) && *digits < 5) {
            *v = *v * 10 + (text[i] - '0');
            ++i;
            ++*digits;
        }
        return *digits > 0;
    };
    spaces();
    double date = 0, time = 0;
    bool any = false;
    size_t start = i;
    int32_t p[3];
    int dg[3];
    if (number(&p[0], &dg[0]) && i < text.size() && (text[i] == '/' || text[i] == '-')) {
        char16_t sep = text[i++];
        if (!number(&p[1], &dg[1])) return false;
        int n = 2;
        if (i < text.size() && text[i] == sep) {
            ++i;
            if (!number(&p[2], &dg[2])) return false;
            n = 3;
        }
        int32_t y, m, d;
        if (n == 3 && dg[0] >= 3) {
            y = p[0], m = p[1], d = p[2];
        } else if (n == 3) {
            m = p[0], d = p[1], y = p[2];
            if (dg[2] <= 2) y = SEWindowYear(y, windowYear, pivot);
        } else {
            SYSTEMTIME now;
            GetLocalTime(&now);
            m = p[0], d = p[1], y = now.wYear;
        }
        if (m < 1 || m > 12 || d < 1 || d > 31) return false;
        if (!SEDateSerial(y, m, d, &date)) return false;
        SEDateParts check;
        SESplitDate(date, &check);
        if (check.day != d) return false;
        any = true;
        spaces();
        start = i;
    } else {
        i = start;
    }
    int32_t h, n, s = 0;
    int d1, d2, d3;
    if (number(&h, &d1) && i < text.size() && text[i] == ':') {
        ++i;
        if (!number(&n, &d2)) return false;
        if (i < text.size() && text[i] == ':') {
            ++i;
            if (!number(&s, &d3)) return false;
        }
        spaces();
        if (i + 1 < text.size() && (text[i + 1] == 'M' || text[i + 1] == 'm')) {
            char16_t c = text[i];
            bool pm = c == 'P' || c == 'p';
            if (!pm && c != 'A' && c != 'a') return false;
            if (h < 1 || h > 12) return false;
            h = h % 12 + (pm ? 12 : 0);
            i += 2;
        }
        if (h > 23 || n > 59 || s > 59) return false;
        time = SETimeSerial(h, n, s);
        any = true;
    } else {
        i = start;
    }
    spaces();
    if (!any || i != text.size()) return false;
    *out = date < 0 ? date - time : date + time;
    return true;
}

double SENowSerial()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    double date = 0;
    SEDateSerial(now.wYear, now.wMonth, now.wDay, &date);
    return date + SETimeSerial(now.wHour, now.wMinute, now.wSecond);
}
