// Format: number patterns (0 # . , % and literals, up to three sections) and the named
// formats; date patterns of d m y h n s.
#include <cmath>
#include <cstdio>

#include "script/engine/lang/sebuiltins_internal.h"
#include "script/engine/lang/sedate_internal.h"
#include "script/engine/lang/seerrors.h"
#include "script/engine/lang/semodule_internal.h"

namespace {

// Indexed by the month less one. The mmm form takes the first three letters of a name.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Writes the whole part of an already rounded value, padded with zeros to minInteger digits and
// then grouped. Padding comes first so that the added zeros are grouped too: 7 with four digits
// and grouping gives 0,007.
std::u16string Digits(double rounded, int minInteger, bool group)
{
    // The largest double has 309 digits before the point, so any finite value fits.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::floor(rounded));
    std::string s = buffer;
    // Without a 0 before the point a zero whole part disappears: 0.5 under #.0 gives .5.
    if (s == "0" && minInteger == 0) s.clear();
    while (static_cast<int>(s.size()) < minInteger) s.insert(s.begin(), '0');
    if (group)
        for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(s.begin() + i, ',');
    return SEWiden(s);
}

// One section of a number pattern, for a value without its sign.
std::u16string NumberSection(double v, std::u16string_view pattern)
{
    // The loop only gathers counts, flags and literals; the number itself is written after it,
    // between prefix and suffix.
    std::u16string prefix, suffix;
    int minInteger = 0, minDecimals = 0, maxDecimals = 0;
    bool group = false, percent = false, point = false, seenDigit = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char16_t c = pattern[i];
        std::u16string literal;
        if (c == '0' || c == '#') {
            seenDigit = true;
            if (point) {
                ++maxDecimals;
                // The last 0 after the point sets the minimum, so a # to its left counts as well:
                // .0# keeps at least one decimal and .#0 keeps two.
                if (c == '0') minDecimals = maxDecimals;
            } else if (c == '0') {
                ++minInteger;
            }
            continue;
        }
        if (c == '.') {
            point = true;
            continue;
        }
        if (c == ',') {
            // A comma asks for grouping only between the first digit placeholder and the point.
            // Elsewhere it is dropped, and it is never a literal.
            if (seenDigit && !point) group = true;
            continue;
        }
        if (c == '%') {
            percent = true;
            literal = u"%";
        } else if (c == '"') {
            size_t end = pattern.find('"', i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            if (end == std::u16string_view::npos) end = pattern.size();
            literal = std::u16string(pattern.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            literal = std::u16string(1, pattern[++i]);
        } else {
            literal = std::u16string(1, c);
        }
        (seenDigit ? suffix : prefix) += literal;
    }
    // Scaled before rounding, so the decimals apply to the percentage: 0.256 under 0% becomes 25.6
    // and then 26%.
    if (percent) v *= 100;
    double scale = std::pow(10.0, maxDecimals);
    // The whole value is rounded before it is split, so a carry reaches the integer digits: 1.999
    // under 0.00 becomes 2 and prints 2.00.
    double rounded = std::round(v * scale) / scale;
    std::u16string out = prefix + Digits(rounded, minInteger, group);
    if (maxDecimals) {
        double fraction = rounded - std::floor(rounded);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", maxDecimals, fraction);
        std::string decimals = buffer + 2;  // after "0."
        if (buffer[0] == '1') decimals.assign(static_cast<size_t>(maxDecimals), '0');
        while (static_cast<int>(decimals.size()) > minDecimals && decimals.back() == '0') decimals.pop_back();
        if (!decimals.empty() || point) out += u".";
        out += SEWiden(decimals);
        // A point with no decimals left behind it is taken back: under 0.## the value 5 gives 5,
        // while 5.5 gives 5.5.
        if (decimals.empty() && minDecimals == 0 && out.back() == u'.') out.pop_back();
    }
    return out + suffix;
}

// Splits the pattern at semicolons outside quotes and picks a section by the sign of the value.
// The loop runs one step past the end to store the last section, so sections[0] exists even for an
// empty pattern.
std::u16string NumberPattern(double v, std::u16string_view pattern)
{
    std::vector<std::u16string_view> sections;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i <= pattern.size(); ++i) {
        if (i < pattern.size() && pattern[i] == '"') quoted = !quoted;
        if (i == pattern.size() || (pattern[i] == ';' && !quoted)) {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    // A negative section gets the value without its sign and has to show the sign itself: -5 under
    // 0;(0) gives (5).
    if (v < 0 && sections.size() >= 2) return NumberSection(-v, sections[1]);
    if (v == 0 && sections.size() >= 3) return NumberSection(0, sections[2]);
    std::u16string body = NumberSection(std::fabs(v), sections[0]);
    // A value that rounds away to zero loses its minus: -0.001 under 0.00 gives 0.00. Otherwise
    // the minus stands before any prefix, as in -$1.50.
    bool nonZero = body.find_first_of(u"123456789") != std::u16string::npos;
    return v < 0 && nonZero ? u"-" + body : body;
}

// A digit placeholder decides for a number before any letter is looked at, so a literal such as
// "days" after a 0 does not turn the pattern into a date.
bool IsDatePattern(std::u16string_view pattern)
{
    for (char16_t c : pattern)
        if (c == '0' || c == '#') return false;
    for (char16_t c : SELower(pattern))
        if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's') return true;
    return false;
}

std::u16string DatePattern(double serial, std::u16string_view pattern)
{
    SEDateParts p;
    // The result is not tested here because SEFormat has already split the same serial
    // successfully.
    SESplitDate(serial, &p);
    // Letters are matched in the lowered copy, but literals are taken from pattern at the same
    // index, so both must have equal length.
    std::u16string lower = SELower(pattern), out;
    // Tells minutes from months: m or mm is the minute right after an hour, with only colons,
    // blanks, quoted text or am/pm between. In hh:mm it is the minute, in dd/mm the month.
    bool afterHour = false;
    auto num = [&](int v, size_t width) {
        std::string s = std::to_string(v);
        while (s.size() < width) s.insert(s.begin(), '0');
        out += SEWiden(s);
    };
    for (size_t i = 0; i < lower.size();) {
        char16_t c = lower[i];
        size_t n = 1;
        while (i + n < lower.size() && lower[i + n] == c) ++n;
        // Tested before the switch, which would otherwise read the m of am/pm as a month or
        // minute. The case of the pattern's first letter sets the case of the result.
        if (lower.compare(i, 5, u"am/pm") == 0) {
            out += p.hour < 12 ? (pattern[i] == 'a' ? u"am" : u"AM") : (pattern[i] == 'a' ? u"pm" : u"PM");
            i += 5;
            continue;
        }
        switch (c) {
        case 'd':
            if (n <= 2)
                num(p.day, n);
            else
                out += SEWiden(n == 3 ? std::string(kDays[p.weekday - 1], 3) : kDays[p.weekday - 1]);
            break;
        case 'm':
            if (afterHour && n <= 2) {
                num(p.minute, n);
            } else if (n <= 2) {
                num(p.month, n);
            } else {
                out += SEWiden(n == 3 ? std::string(kMonths[p.month - 1], 3) : kMonths[p.month - 1]);
            }
            break;
        case 'y':
            if (n <= 2)
                num(p.year % 100, 2);
            else
                num(p.year, 4);
            break;
        case 'h': {
            // An am/pm anywhere in the pattern, even after the hour, selects the 12-hour clock:
            // hour 0 shows as 12 and 13 as 1.
            bool twelve = lower.find(u"am/pm") != std::u16string::npos;
            num(twelve ? (p.hour % 12 == 0 ? 12 : p.hour % 12) : p.hour, n);
            break;
        }
        case 'n':
            num(p.minute, n);
            break;
        case 's':
            num(p.second, n);
            break;
        case '"': {
            size_t end = lower.find('"', i + 1);
            if (end == std::u16string::npos) end = lower.size();
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        default:
            out += pattern.substr(i, n);
            break;
        }
        if (c == 'h')
            afterHour = true;
        else if (c != ':' && c != ' ')
            afterHour = false;
        i += n;
    }
    return out;
}

}  // namespace

// Settles first whether the value is a date or a number, then lets the pattern choose how it is
// written, so dates can be shown as numbers and numbers as dates. Returns 0 or a run-time error
// number.
uint32_t SEFormat(const SEValue& value, std::u16string_view pattern, std::u16string* out, SEHost* host)
{
    if (value.type == SEType::Null || value.type == SEType::Empty) {
        out->clear();
        return 0;
    }
    std::u16string named = SELower(pattern);
    if (pattern.empty() || named == u"general number") return SEToText(value, out);
    bool isDate = value.type == SEType::Date;
    double number = 0, serial = 0;
    if (isDate) {
        serial = value.real;
    } else if (SEToDouble(value, &number)) {
        // Text is tried as a number first and as a date only when that fails.
        uint32_t year, pivot;
        SEYearWindowOf(host, &year, &pivot);
        if (value.type == SEType::String && SEParseDate(value.text, year, pivot, &serial)) {
            isDate = true;
        } else {
            *out = value.type == SEType::String ? value.text : u"";
            // Text that is neither number nor date comes back unchanged without an error; other
            // types that do not convert are a type mismatch.
            return value.type == SEType::String ? 0u : static_cast<uint32_t>(kSEErrTypeMismatch);
        }
    }
    // The named formats contain date letters, such as the d in fixed, and must be kept away from
    // IsDatePattern.
    bool isNamed = named == u"fixed" || named == u"standard" || named == u"percent";
    if (!isNamed && IsDatePattern(pattern)) {
        // A plain number is read as a date serial: 1.5 is noon on 31 December 1899.
        if (!isDate) serial = number;
        SEDateParts check;
        if (!SESplitDate(serial, &check)) return kSEErrInvalidCall;
        *out = DatePattern(serial, pattern);
        return 0;
    }
    if (isDate) number = serial;
    if (named == u"fixed")
        *out = NumberPattern(number, u"0.00");
    else if (named == u"standard")
        *out = NumberPattern(number, u"#,##0.00");
    else if (named == u"percent")
        *out = NumberPattern(number, u"0.00%");
    else
        *out = NumberPattern(number, pattern);
    return 0;
}
