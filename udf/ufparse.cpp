// Typed text against one section: the code text's fields, names, literals and separators read
// one after the other, and the value built from what they read.
#include "udf/udf_internal.h"
#include "udf/ufasian_internal.h"

#include "cellengine/ceformatdate.h"
#include "cellengine/ceformatintl.h"
#include "cellengine/ceparse.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktextsearch.h"
#include "shell/base/vrdprefobject.h"

#include <cstring>
#include <string>

namespace {

// Reads typed text by walking a section's code one operation at a time, each taking the text it
// expects. Text holds the cursor, Read gathers what was found, and Step ends the walk by setting a
// status for a bad field, or stopped for a literal or number that does not match. UFSectionParse
// demands that code and text both run out, then builds a date, a clock time or a number from Read.
// UFSectionParseDate runs the same walk with looser field ranges and reports only how far it got.
bool IsBlank(char c) { return c == ' '; }

// A cursor over a terminated copy of the typed text.
struct Text {
    // p and end point into this string. A copied Text, such as the trial in MatchName, still
    // points into the original's string and must not outlive it.
    std::string copy;
    const char* p;
    const char* end;

    explicit Text(const UFParseRequest* r) : copy(r->text, r->length)
    {
        p = copy.c_str();
        end = p + copy.size();
    }
    bool AtEnd() const { return p >= end; }
    void SkipBlanks()
    {
        while (p < end && IsBlank(*p)) ++p;
    }
};

// A decimal integer at the cursor, no blanks skipped and no '+' taken, within min..max:
// true with the value and the cursor past it; false leaves the cursor.
bool ReadInt(Text& t, int32_t min, int32_t max, int32_t* out, uint32_t* digits = nullptr)
{
    const char* p = t.p;
    if (p < t.end && *p == '+') return false;
    int32_t value = 0;
    if (TKParseInt(&p, &value) != 0 || p > t.end) return false;
    if (value < min || value > max) return false;
    if (digits) *digits = uint32_t(p - t.p);
    *out = value;
    t.p = p;
    return true;
}

// Whether word (n bytes) begins the text, with the folding flags; the cursor moves past it.
// Both are compared as terminated texts, so that a character cut at the end of either is
// never read beyond it.
bool MatchWord(Text& t, const char* word, uint32_t n, uint32_t folding)
{
    // An empty word matches and moves nothing, so callers with optional words test for empty
    // first.
    if (n == 0) return true;
    std::string pattern(word, n);
    const char* cursor = t.p;
    TKMatchWildRecord r{&cursor, -1, pattern.c_str(), -1, 1, folding, 1};
    if (TKStrMatchWild(&r) != 0 || r.mismatch || cursor > t.end) return false;
    t.p = cursor;
    return true;
}

// UFMatchLiteral: the literal's first word against the text, blanks around it passed over.
bool MatchLiteral(Text& t, const char* literal, uint32_t n)
{
    // Only the first word of the literal is compared: for " ab cd" the text needs just "ab". A
    // literal of blanks alone matches anything.
    uint32_t i = 0;
    while (i < n && IsBlank(literal[i])) ++i;
    t.SkipBlanks();
    if (i == n) return true;
    uint32_t word = i;
    while (word < n && !IsBlank(literal[word])) ++word;
    bool dollar = !t.AtEnd() &&
                  (t.p[0] == '$' || (uint8_t(t.p[0]) == 0xA3 && t.p + 1 < t.end && uint8_t(t.p[1]) == 0xA4));
    uint32_t folding = UFIsChineseKoreanOrTaiwanese() && dollar ? uint32_t(kTKFoldExact) : 0u;
    bool matched = MatchWord(t, literal + i, word - i, folding);
    if (!matched && literal[i] == '.') {
        uint16_t length = 0;
        if (const char* other = TKLoadString(kUFResDecimalLiteral, &length)) {
            matched = MatchWord(t, other, uint32_t(std::strlen(other)), folding);
            TKResourceRelease(other);
        }
    }
    if (matched) t.SkipBlanks();
    return matched;
}

// The name lists of the scanner: the Asian ones by the country.
const CEIntlNames& ScannerNames()
{
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    int32_t c = intl->country;
    return c == 81 || c == 82 || c == 86 || c == 886 ? intl->asianNames : intl->names;
}

// The index of the matching name of a list (kind of CEIntlName), the longest or the first;
// -1 when none matches.
int MatchName(Text& t, int kind, bool longest)
{
    const CEIntlNames& names = ScannerNames();
    // Kinds 0 and 1 are the month lists with 12 names, the others the weekday lists with 7.
    int count = kind < 2 ? 12 : 7, best = -1;
    const char* bestEnd = t.p;
    for (int i = 0; i < count; ++i) {
        const char* name = CEIntlName(names, kind, i);
        Text trial = t;
        trial.p = t.p;
        // An empty name would match everything, because MatchWord accepts zero bytes.
        if (!*name || !MatchWord(trial, name, uint32_t(std::strlen(name)), 0)) continue;
        // A tie keeps the earlier index. With the names "1" and "12", the text "12" picks the
        // second when longest is set.
        if (trial.p > bestEnd || best < 0) {
            best = i;
            bestEnd = trial.p;
        }
        if (!longest) break;
    }
    if (best >= 0) t.p = bestEnd;
    return best;
}

// Compares bytes without folding and skips no blanks, so separators must be typed exactly.
bool MatchExactly(Text& t, const char* bytes)
{
    uint32_t n = uint32_t(std::strlen(bytes));
    if (uint32_t(t.end - t.p) < n || std::memcmp(t.p, bytes, n) != 0) return false;
    t.p += n;
    return true;
}

// A part of -1 was not read, which lets UFSectionParse fill it from the base date and tell it from
// a typed 0.
struct Read {
    CEDateTimeParts parts{-1, -1, -1, -1, -1, -1, -1, -1};
    bool amPm = false, evening = false;
    double digits = 0;
    bool hasNumber = false;
    CECellValue number{};
    uint32_t detected = 0;
    int status = 0;
    bool stopped = false;  // a literal did not match
    bool packed = false;  // the number may be read as a packed number
};

// Year code 26 of the full scanner: 0..199 in the window, else 1900..9999 (years since 1900).
bool ReadTwoDigitYear(Text& t, int32_t* year)
{
    const VRDPreferenceObject* prefs = VRDPreferences();
    int32_t y = 0;
    // Results count from 1900. With the window on, a pivot of 30 and an offset of 0, 25 becomes
    // 125 for 2025 and 85 stays 85 for 1985.
    if (ReadInt(t, 0, 199, &y)) {
        if (prefs->yearWindow) {
            if (y < prefs->yearPivot) y += 100;
            y += prefs->yearOffset;
        }
        *year = y;
        return true;
    }
    if (!ReadInt(t, 1900, 9999, &y)) return false;
    *year = y - 1900;
    return true;
}

bool ReadFourDigitYear(Text& t, int32_t* year)
{
    const VRDPreferenceObject* prefs = VRDPreferences();
    int32_t y = 0;
    // The full year is tried first here; a short one may only be 0 to 99, and yearOffset is not
    // added.
    if (ReadInt(t, 1900, 9999, &y)) {
        *year = y - 1900;
        return true;
    }
    if (!ReadInt(t, 0, 99, &y)) return false;
    if (prefs->yearWindow && y < prefs->yearPivot) y += 100;
    *year = y;
    return true;
}

// The field of a field code 16..25 and its range.
int32_t* FieldOf(Read& r, uint8_t op, int32_t* min, int32_t* max)
{
    *min = 0, *max = 59;
    switch (op) {
    case kUFOpSecond:
    case kUFOpSecond2:
        return &r.parts.second;
    case kUFOpMinute:
    case kUFOpMinute2:
        return &r.parts.minute;
    case kUFOpHour:
    case kUFOpHour2:
        *max = 23;
        return &r.parts.hour;
    case kUFOpDay:
    case kUFOpDay2:
        *min = 1, *max = 31;
        return &r.parts.day;
    default:
        *min = 1, *max = 12;
        return &r.parts.month;
    }
}

// One operation of the walk; dateWalk: the date-and-time scanner's rules. The cursor c moves
// past the operation.
void Step(const uint8_t*& c, const uint8_t* end, Text& t, Read& r, bool dateWalk)
{
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    uint8_t op = *c++;
    switch (op) {
    case kUFOpDigit:
    case kUFOpDigit2:
        if (dateWalk) break;
        if (t.p[0] < '0' || t.p[0] > '9') {
            r.status = kUFStatusBadField;
            break;
        }
        // Each operation takes one digit: 3, 0 and 5 build 3, 30 and 305.
        r.digits = r.digits * 10 + (*t.p++ - '0');
        break;
    case kUFOpSecond:
    case kUFOpSecond2:
    case kUFOpMinute:
    case kUFOpMinute2:
    case kUFOpHour:
    case kUFOpHour2:
    case kUFOpDay:
    case kUFOpDay2:
    case kUFOpMonth:
    case kUFOpMonth2: {
        int32_t min = 0, max = 0;
        int32_t* field = FieldOf(r, op, &min, &max);
        // The date walk accepts any integer, so 45 passes as a day there but fails in the strict
        // walk.
        if (dateWalk) min = INT32_MIN, max = INT32_MAX;
        if (!ReadInt(t, min, max, field)) r.status = kUFStatusBadField;
        break;
    }
    case kUFOpYear: {
        bool ok;
        if (!dateWalk) {
            ok = ReadTwoDigitYear(t, &r.parts.year);
        } else {
            Text trial = t;
            uint32_t digits = 0;
            int32_t y = 0;
            ok = ReadInt(trial, 0, 199, &y, &digits) && (y >= 10 || digits == 1);
            if (ok)
                t = trial;
            else
                ok = ReadInt(t, INT32_MIN, INT32_MAX, &y);
            r.parts.year = y;
        }
        if (!ok) r.status = kUFStatusBadField;
        break;
    }
    case kUFOpYear4: {
        bool ok =
            dateWalk ? ReadInt(t, INT32_MIN, INT32_MAX, &r.parts.year) : ReadFourDigitYear(t, &r.parts.year);
        if (!ok) r.status = kUFStatusBadField;
        break;
    }
    case kUFOpMonthShort:
    case kUFOpMonthLong: {
        int i = MatchName(t, op == kUFOpMonthShort ? 1 : 0, op == kUFOpMonthShort);
        if (i < 0)
            r.status = kUFStatusOutOfRange;
        else
            r.parts.month = i + 1;
        break;
    }
    case kUFOpDayShort:
    case kUFOpDayLong: {
        // Index 0 gives weekday 1, and index 6 wraps round to 0.
        int i = MatchName(t, op == kUFOpDayShort ? 3 : 2, false);
        if (i < 0)
            r.status = kUFStatusOutOfRange;
        else
            r.parts.weekday = (i + 1) % 7;
        break;
    }
    case kUFOpText:
    case kUFOpLiteral: {
        // The operand is a length byte and that many bytes; the length is cut to what is left of
        // the code, so that c cannot pass the end.
        uint32_t n = c < end ? *c++ : 0;
        if (n > uint32_t(end - c)) n = uint32_t(end - c);
        if (!MatchLiteral(t, reinterpret_cast<const char*>(c), n)) r.stopped = true;
        c += n;
        break;
    }
    case kUFOpChar:
        if (c < end) ++c;
        break;
    case kUFOpAmPm: {
        r.amPm = true;
        t.SkipBlanks();
        // An empty word is skipped, since MatchWord would accept it and any time would count as
        // morning.
        if (*intl->morning && MatchWord(t, intl->morning, uint32_t(std::strlen(intl->morning)), 0)) break;
        if (*intl->evening && MatchWord(t, intl->evening, uint32_t(std::strlen(intl->evening)), 0)) {
            r.evening = true;
            break;
        }
        r.status = kUFStatusInvalid;
        break;
    }
    case kUFOpNumberRest: {
        if (dateWalk) break;
        uint32_t used = CEParseSignedNumber(t.p, uint32_t(t.end - t.p), &r.number, &r.detected, r.packed);
        if (used == 0) {
            r.stopped = true;
            break;
        }
        t.p += used;
        r.hasNumber = true;
        break;
    }
    case kUFOpDateSeparator:
        if (!MatchExactly(t, intl->dateSeparator)) r.status = kUFStatusOutOfRange;
        break;
    case kUFOpTimeSeparator:
        if (!MatchExactly(t, intl->timeSeparator)) r.status = kUFStatusInvalid;
        break;
    case kUFOpSubCode: {
        if (c >= end) break;
        UFAsianRead asian{t.p, t.end, &r.parts, dateWalk, r.packed};
        // c is passed by address, so the handler can move past its operands; its text cursor has
        // to be copied back to t.
        r.status = UFAsianSubcodeParse(&c, &asian);
        t.p = asian.text;
        if (asian.hasNumber) {
            r.number = asian.number;
            r.detected = asian.detected;
            r.hasNumber = true;
        }
        break;
    }
    default:
        break;  // passed over
    }
}

// The walk over the code; the read parts in r. True when code and text were both used up.
bool Walk(UFcCndFormat* section, Text& t, Read& r, bool dateWalk)
{
    const uint8_t* c = section->Code();
    const uint8_t* end = c + section->CodeLength();
    while (c < end && !t.AtEnd() && !r.status && !r.stopped) Step(c, end, t, r, dateWalk);
    // Text left over does not count here; UFSectionParse checks for it. Code left over gives
    // false, even if it is only a closing literal.
    return c >= end && !r.status && !r.stopped;
}

void SetNumber(CECellValue* value, double x)
{
    *value = CECellValue{};
    value->kind = kCEValueNumber;
    value->payload.number = x;
}

}  // namespace

// Returns the whole length or 0, never a partial match; on failure the value stays 0 and used is
// not written.
uint32_t UFSectionParse(UFcCndFormat* section, UFParseRequest* request, uint32_t* detected)
{
    SetNumber(request->value, 0);
    *detected = 0;
    Text t(request);
    char sign = 0;
    // The sign is taken off before the walk, so no operation sees it, and is applied at the end.
    if (!t.AtEnd() && (*t.p == '-' || *t.p == '(')) sign = *t.p++;
    Read r;
    r.packed = request->flags != 0;
    bool usedUp = Walk(section, t, r, false);
    if (sign == '(' && !t.AtEnd() && *t.p == ')') ++t.p;
    t.SkipBlanks();
    if (!usedUp || !t.AtEnd()) return 0;

    bool date = section->flags & kUFSecDate, time = section->flags & kUFSecTime;
    if (date || time) {
        if (sign) return 0;
        CECellValue value{};
        SetNumber(&value, 0);
        if (r.amPm && r.parts.hour >= 0) {
            // 12 counts as 0 before the evening adds 12: 12 in the morning gives 0, 12 in the
            // evening 12, and 3 in the evening 15.
            if (r.parts.hour == 12) r.parts.hour = 0;
            if (r.evening) r.parts.hour += 12;
        }
        if (date) {
            CEDateTimeParts base{};
            if (request->base && CEValueToDateParts(request->base, &base) == 0) {
                // Parts count years from 1900 while the base holds the full year: 1996 becomes 96.
                if (r.parts.year < 0) r.parts.year = base.year - 1900;
                if (r.parts.month < 0) r.parts.month = base.month;
                if (r.parts.day < 0) r.parts.day = base.day;
            }
            if (CEDatePartsToValue(&r.parts, &value) != 0) return 0;
        }
        if (time) {
            CECellValue clock{};
            if (CETimePartsToValue(&r.parts, &clock) != 0) return 0;
            // A date is a whole number of days and the clock a fraction: 35430 and 0.5 make noon
            // of 31 December 1996. Without a date the sum starts at 0.
            value.payload.number += clock.payload.number;
        }
        *request->value = value;
    } else if (r.hasNumber) {
        *request->value = r.number;
        *detected = r.detected;
        if (sign) CENegateValue(request->value);
    } else {
        // No operation delivered a parsed number, so the value comes from the single digits, or is
        // 0 if there were none.
        SetNumber(request->value, sign ? -r.digits : r.digits);
    }
    request->used = request->length;
    return request->length;
}

uint32_t UFSectionParseDate(UFcCndFormat* section, UFParseRequest* request)
{
    SetNumber(request->value, 0);
    Text t(request);
    Read r;
    // The result of Walk is ignored: after a literal that fails, or with code left over, the bytes
    // consumed so far are still returned, and only a status gives 0. The parts read are not used.
    Walk(section, t, r, true);
    return r.status ? 0 : uint32_t(t.p - t.copy.c_str());
}
