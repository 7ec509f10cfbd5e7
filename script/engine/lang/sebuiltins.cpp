/*
 * Carries out the built-in functions of the script language. SEFindBuiltin turns a lower-case name
 * into an index, SEBuiltinInfo gives the argument counts for it, and SERunBuiltin checks for
 * left-out arguments and passes the call to the function for its family: mathematics, conversions,
 * type tests, dates, arrays, host dialogs or text. These return 0 with the result in the output
 * value, or a run-time error number that travels up unchanged. The context carries what outlives a
 * call or comes from outside: the random state and the host.
 */
#include <cmath>
#include <cwctype>

#include "platform/win32/w32clock.h"
#include "script/engine/lang/sebuiltins_internal.h"
#include "script/engine/lang/sedate_internal.h"
#include "script/engine/lang/seerrors.h"
#include "script/engine/lang/semodule_internal.h"

namespace {

// Built from the SE_BUILTINS list and indexed by the numeric SEBuiltin id, so the rows must stand
// in the order of that enumeration.
const SEBuiltinRow kRows[] = {
#define SE_BUILTIN_ROW(id, name, fewest, most) {name, fewest, most},
    SE_BUILTINS(SE_BUILTIN_ROW)
#undef SE_BUILTIN_ROW
};

// The arguments of one call. Has covers both ways an optional argument can be absent: beyond the
// count, or present but marked missing.
struct Args {
    SEValue* v;
    uint32_t n;
    bool Has(uint32_t i) const { return i < n && !v[i].missing; }
};

// Leaves the enclosing function with the error number when the call gives one, so it fits only
// functions that return such a number. The loop wrapper makes it a single statement, usable after
// an if without braces.
#define TRY(call) \
    do { \
        if (uint32_t e_ = (call)) return e_; \
    } while (0)

uint32_t Text(const SEValue& v, std::u16string* out) { return SEToText(v, out); }
uint32_t Long(const SEValue& v, int64_t* out) { return SEToLong(v, out); }
uint32_t Real(const SEValue& v, double* out) { return SEToDouble(v, out); }

SEValue Integer(int64_t v)
{
    SEValue out;
    out.type = SEType::Integer;
    out.integer = v;
    return out;
}

SEValue DateValue(double serial)
{
    SEValue out;
    out.type = SEType::Date;
    out.real = serial;
    return out;
}

// Text is tried as a date first and as a number second, so text that only holds a serial number is
// still accepted. The final split serves as the range test; its parts are thrown away.
uint32_t ToDate(SEBuiltinContext& c, const SEValue& v, double* out)
{
    if (v.type == SEType::String) {
        uint32_t year, pivot;
        SEYearWindowOf(c.host, &year, &pivot);
        if (SEParseDate(v.text, year, pivot, out)) return 0;
    }
    TRY(Real(v, out));
    SEDateParts p;
    return SESplitDate(*out, &p) ? 0u : static_cast<uint32_t>(kSEErrOverflow);
}

uint32_t Parts(SEBuiltinContext& c, const SEValue& v, SEDateParts* p)
{
    double serial;
    TRY(ToDate(c, v, &serial));
    // The result needs no test, because ToDate has already split the same serial successfully.
    SESplitDate(serial, p);
    return 0;
}

// Maps one UTF-16 unit at a time, so the length never changes. Find and InStrRev depend on that: a
// position found in the mapped text is used directly in the original.
std::u16string Case(std::u16string_view text, bool upper)
{
    std::u16string out(text);
    for (char16_t& ch : out) {
        wint_t w = upper ? std::towupper(ch) : std::towlower(ch);
        if (w <= 0xFFFF) ch = static_cast<char16_t>(w);
    }
    return out;
}

// Positions are zero-based and npos means not found. For a text comparison both strings are mapped
// to lower case on each call.
size_t Find(std::u16string_view in, std::u16string_view what, size_t from, bool text)
{
    if (!text) return in.find(what, from);
    return Case(in, false).find(Case(what, false), from);
}

uint32_t CompareMode(const Args& a, uint32_t i, bool* text)
{
    *text = false;
    // A left-out mode means an exact comparison. Mode 1 ignores case; 0 and 2 both compare
    // exactly, and other numbers are refused.
    if (!a.Has(i)) return 0;
    int64_t mode;
    TRY(Long(a.v[i], &mode));
    if (mode < 0 || mode > 2) return kSEErrInvalidCall;
    *text = mode == 1;
    return 0;
}

// The state is a 24-bit number kept in the context. A positive or absent argument steps it once
// and divides by 16777216, so the result is at least 0 and below 1. From state 0 the step gives
// 12820163, about 0.764.
uint32_t Random(SEBuiltinContext& c, const Args& a, SEValue* out)
{
    double x = 1;
    if (a.Has(0)) TRY(Real(a.v[0], &x));
    // A negative argument sets the state before the step, so the same argument restarts the same
    // sequence: -1 sets it to 65536.
    if (x < 0) {
        *c.random = static_cast<uint32_t>(static_cast<int64_t>(std::fabs(x) * 65536.0)) & 0xFFFFFF;
    }
    // Zero skips the step and gives the last number again.
    if (x != 0) {
        *c.random = (*c.random * 1140671485u + 12820163u) & 0xFFFFFF;
        *c.lastRandom = static_cast<float>(*c.random) / 16777216.0f;
    }
    *out = SEMakeDouble(*c.lastRandom);
    out->type = SEType::Single;
    return 0;
}

uint32_t Math(SEBuiltin id, const SEValue& v, SEValue* out)
{
    if (v.type == SEType::Null) {
        *out = v;
        return 0;
    }
    // These three keep the type of their argument where they can, while the functions further down
    // work in Double.
    if (id == SEBuiltin::Abs || id == SEBuiltin::Fix || id == SEBuiltin::Int) {
        SEValue n = v;
        if (n.type == SEType::String || n.type == SEType::Empty || n.type == SEType::Boolean ||
            n.type == SEType::Date) {
            double d;
            TRY(Real(v, &d));
            // Date stays Date, Empty and Boolean become Integer, and text becomes Double. The
            // types not listed above keep their value as it is.
            n = v.type == SEType::Date                                 ? DateValue(d)
                : v.type == SEType::Empty || v.type == SEType::Boolean ? Integer(static_cast<int64_t>(d))
                                                                       : SEMakeDouble(d);
        }
        if (n.type == SEType::Object || n.type == SEType::Array) return kSEErrTypeMismatch;
        if (id == SEBuiltin::Abs) {
            double d;
            TRY(Real(n, &d));
            // Negation goes through the language's own operator, so the result type and any
            // overflow follow its rules.
            if (d < 0) return SEApplyUnary(SEOperator::Neg, n, out);
            *out = n;
            return 0;
        }
        // Currency is held as an integer scaled by 10000. For -2.5, held as -25000, Int rounds
        // down to -3 and stores -30000, while Fix cuts to -2 and stores -20000.
        if (n.type == SEType::Currency) {
            double d = static_cast<double>(n.integer) / 10000.0;
            d = id == SEBuiltin::Int ? std::floor(d) : std::trunc(d);
            n.integer = static_cast<int64_t>(d) * 10000;
        } else if (n.type == SEType::Single || n.type == SEType::Double || n.type == SEType::Date) {
            n.real = id == SEBuiltin::Int ? std::floor(n.real) : std::trunc(n.real);
        }
        *out = n;
        return 0;
    }
    double d;
    TRY(Real(v, &d));
    if (id == SEBuiltin::Sgn) {
        *out = Integer(d > 0 ? 1 : d < 0 ? -1 : 0);
        return 0;
    }
    double r;
    switch (id) {
    case SEBuiltin::Atn:
        r = std::atan(d);
        break;
    case SEBuiltin::Cos:
        r = std::cos(d);
        break;
    case SEBuiltin::Sin:
        r = std::sin(d);
        break;
    case SEBuiltin::Tan:
        r = std::tan(d);
        break;
    case SEBuiltin::Exp:
        r = std::exp(d);
        // A result too large for a Double is reported as an overflow instead of being handed on as
        // infinity.
        if (!std::isfinite(r)) return kSEErrOverflow;
        break;
    case SEBuiltin::Log:
        if (d <= 0) return kSEErrInvalidCall;
        r = std::log(d);
        break;
    // Sqr is the only function that gets here, as SERunBuiltin sends no other to Math.
    default:
        if (d < 0) return kSEErrInvalidCall;
        r = std::sqrt(d);
        break;
    }
    *out = SEMakeDouble(r);
    return 0;
}

// Builds an array of one dimension that starts at 0. Without items the upper bound is -1, which
// marks it as empty.
uint32_t MakeArray(std::vector<SEValue> items, SEValue* out)
{
    auto array = std::make_shared<SEArray>();
    array->lower = {0};
    // The bound has to be taken before the items are moved on the next line.
    array->upper = {static_cast<int32_t>(items.size()) - 1};
    array->items = std::move(items);
    *out = SEValue{};
    out->type = SEType::Array;
    out->array = std::move(array);
    return 0;
}

// The type decides the width of a negative number: -1 gives FFFF in base 16 as an Integer and
// FFFFFFFF as a Long.
std::u16string Radix(int64_t v, SEType type, int base)
{
    uint64_t u = type == SEType::Integer && v < 0 ? static_cast<uint16_t>(v) : static_cast<uint32_t>(v);
    // The loop below writes no digit for zero, so zero is answered here.
    if (u == 0) return u"0";
    std::u16string out;
    while (u) {
        out.insert(out.begin(), u"0123456789ABCDEF"[u % base]);
        u /= base;
    }
    return out;
}

// Val: the longest number at the start, spaces ignored.
double ValOf(std::u16string_view text)
{
    // Spaces go first, so "1 2 3" reads as 123. A character beyond ASCII becomes a question mark,
    // which ends the number at that place.
    std::string s;
    for (char16_t c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c < 128 ? static_cast<char>(c) : '?';
    if (s.size() > 1 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        uint64_t v = 0;
        for (size_t i = 2; i < s.size(); ++i) {
            // A character that is no digit gets 99, above either base, so it ends the loop just as
            // an 8 does in an octal number.
            int d =
                std::isxdigit(static_cast<unsigned char>(s[i]))
                    ? (std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0' : (s[i] | 0x20) - 'a' + 10)
                    : 99;
            if (d >= base) break;
            // Only the low 32 bits are kept, so a long run of digits cannot overflow the
            // accumulator.
            v = (v * base + d) & 0xFFFFFFFFull;
        }
        // Values above 0x7FFFFFFF are read as negative 32-bit numbers: "&HFFFFFFFF" gives -1,
        // while "&HFF" gives 255.
        return v > 0x7FFFFFFF ? static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)))
                              : static_cast<double>(v);
    }
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    }
    // The exponent belongs to the number only if a digit follows, so "2e" reads as 2. A D is
    // rewritten as e because strtod does not know it: "1D3" gives 1000.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            s[i] = 'e';
            i = j;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        }
    }
    // Only the scanned prefix is passed on, which keeps strtod from accepting forms of its own
    // such as "inf". An empty prefix gives 0.
    double v = std::strtod(s.substr(0, i).c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

// Brings the unit to lower case and refuses unknown ones. DateAdd and DateDiff lean on this, as
// their last branches take whatever unit is left without testing it.
uint32_t Interval(const SEValue& v, std::u16string* out)
{
    TRY(Text(v, out));
    *out = SELower(*out);
    static const char16_t* const kKnown[] = {u"yyyy", u"q", u"m", u"y", u"d", u"w", u"ww", u"h", u"n", u"s"};
    for (const char16_t* k : kKnown)
        if (*out == k) return 0;
    return kSEErrInvalidCall;
}

uint32_t DateAdd(SEBuiltinContext& c, const Args& a, SEValue* out)
{
    std::u16string unit;
    TRY(Interval(a.v[0], &unit));
    double n, serial;
    TRY(Real(a.v[1], &n));
    TRY(ToDate(c, a.v[2], &serial));
    n = std::trunc(n);
    double r;
    // Calendar units are counted in months, since years, quarters and months have no fixed number
    // of days.
    if (unit == u"yyyy" || unit == u"q" || unit == u"m") {
        SEDateParts p;
        SESplitDate(serial, &p);
        int64_t months = static_cast<int64_t>(n) * (unit == u"yyyy" ? 12 : unit == u"q" ? 3 : 1);
        if (std::fabs(n) > 120000) return kSEErrInvalidCall;
        // The count is at most 120000 here, so even years give no more than 1440000 months and fit
        // 32 bits.
        int32_t month = p.month + static_cast<int32_t>(months);
        double first;
        if (!SEDateSerial(p.year, month, 1, &first)) return kSEErrInvalidCall;
        SEDateParts f;
        // The month may lie outside 1 to 12, so the first of the month is split again to obtain
        // the real year and month.
        SESplitDate(first, &f);
        double next;
        SEDateSerial(f.year, f.month + 1, 1, &next);
        // The distance to the first of the next month is the length of this one. It limits the
        // day: 31 January plus one month gives 28 February, or 29 in a leap year.
        int32_t last = static_cast<int32_t>(next - first);
        SEDateSerial(f.year, f.month, std::min(p.day, last), &r);
        double time = serial - std::floor(serial);
        r += serial < 0 ? -time : time;
    } else {
        // Lengths in days. The units d, y and w all fall to the last line and add single days;
        // only ww adds seven.
        double day = unit == u"h"    ? 1.0 / 24
                     : unit == u"n"  ? 1.0 / 1440
                     : unit == u"s"  ? 1.0 / 86400
                     : unit == u"ww" ? 7
                                     : 1;
        r = serial + n * day;
    }
    SEDateParts check;
    // The sum may have left the range of dates, so it is split once more purely as a test.
    if (!SESplitDate(r, &check)) return kSEErrInvalidCall;
    *out = DateValue(r);
    return 0;
}

uint32_t DateDiff(SEBuiltinContext& c, const Args& a, SEValue* out)
{
    std::u16string unit;
    TRY(Interval(a.v[0], &unit));
    double x, y;
    TRY(ToDate(c, a.v[1], &x));
    TRY(ToDate(c, a.v[2], &y));
    SEDateParts p, q;
    SESplitDate(x, &p);
    SESplitDate(y, &q);
    // Years, quarters and months count the borders crossed, not the time elapsed: 31 December to 1
    // January is one year, and March to April of one year is 1 - 0 = 1 quarter.
    double r;
    if (unit == u"yyyy")
        r = q.year - p.year;
    else if (unit == u"q")
        r = (q.year - p.year) * 4 + (q.month - 1) / 3 - (p.month - 1) / 3;
    else if (unit == u"m")
        r = (q.year - p.year) * 12 + q.month - p.month;
    else if (unit == u"d" || unit == u"y")
        r = std::floor(y) - std::floor(x);
    else if (unit == u"w" || unit == u"ww")
        r = std::trunc((std::floor(y) - std::floor(x)) / 7);
    else {
        // Rounding to whole seconds comes first because a time of day is a binary fraction: a
        // difference held as 3599.9999 seconds would otherwise be cut to 0 hours.
        double seconds = std::round((y - x) * 86400.0);
        r = unit == u"h" ? std::trunc(seconds / 3600) : unit == u"n" ? std::trunc(seconds / 60) : seconds;
    }
    *out = SEMakeLong(static_cast<int64_t>(r));
    return 0;
}

// Dimensions are numbered from 1, and the first is taken when none is given. A number outside
// those the array has is a subscript error, while a value that is no array is a type mismatch.
uint32_t Bound(const Args& a, bool upper, SEValue* out)
{
    if (a.v[0].type != SEType::Array || !a.v[0].array) return kSEErrTypeMismatch;
    int64_t dim = 1;
    if (a.Has(1)) TRY(Long(a.v[1], &dim));
    const SEArray& array = *a.v[0].array;
    if (dim < 1 || dim > static_cast<int64_t>(array.lower.size())) return kSEErrSubscript;
    *out = SEMakeLong(upper ? array.upper[dim - 1] : array.lower[dim - 1]);
    return 0;
}

uint32_t Strings(SEBuiltinContext& c, SEBuiltin id, const Args& a, SEValue* out)
{
    std::u16string s;
    switch (id) {
    case SEBuiltin::Asc:
        TRY(Text(a.v[0], &s));
        // The code is returned as a signed 16-bit number, so units from 0x8000 up come out
        // negative.
        if (s.empty()) return kSEErrInvalidCall;
        *out = Integer(static_cast<int16_t>(s[0]));
        return 0;
    case SEBuiltin::Chr: {
        int64_t code;
        TRY(Long(a.v[0], &code));
        // The range admits the signed and the unsigned form of a code: -1 and 65535 give the same
        // character, so what Asc returns can be passed back.
        if (code < -32768 || code > 65535) return kSEErrInvalidCall;
        *out = SEMakeText(std::u16string(1, static_cast<char16_t>(code)));
        return 0;
    }
    case SEBuiltin::Len:
        TRY(Text(a.v[0], &s));
        *out = SEMakeLong(static_cast<int64_t>(s.size()));
        return 0;
    case SEBuiltin::Left:
    case SEBuiltin::Right: {
        int64_t n;
        TRY(Text(a.v[0], &s));
        TRY(Long(a.v[1], &n));
        if (n < 0) return kSEErrInvalidCall;
        // A count beyond the end is cut to the length and gives the whole text.
        size_t k = std::min<size_t>(static_cast<size_t>(n), s.size());
        *out = SEMakeText(id == SEBuiltin::Left ? s.substr(0, k) : s.substr(s.size() - k));
        return 0;
    }
    case SEBuiltin::Mid: {
        // The default length is larger than what remains of the text, so it means up to the end.
        int64_t start, n = INT32_MAX;
        TRY(Text(a.v[0], &s));
        TRY(Long(a.v[1], &start));
        if (a.Has(2)) TRY(Long(a.v[2], &n));
        // Positions count from 1. A start past the end is answered with an empty text below, as
        // substr throws for a position beyond the size.
        if (start < 1 || n < 0) return kSEErrInvalidCall;
        *out = SEMakeText(static_cast<size_t>(start) > s.size()
                              ? u""
                              : s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(n)));
        return 0;
    }
    case SEBuiltin::LCase:
    case SEBuiltin::UCase:
        TRY(Text(a.v[0], &s));
        *out = SEMakeText(Case(s, id == SEBuiltin::UCase));
        return 0;
    case SEBuiltin::Trim:
    case SEBuiltin::LTrim:
    case SEBuiltin::RTrim: {
        TRY(Text(a.v[0], &s));
        size_t b = id == SEBuiltin::RTrim ? 0 : s.find_first_not_of(u' ');
        // A text of spaces only has no first other character, so the start moves to the end of the
        // text.
        if (b == std::u16string::npos) b = s.size();
        // When nothing but spaces is found, npos plus 1 wraps to 0. For Trim of three spaces the
        // start is 3 and the end 0; the next line lifts the end to 3, and the result is empty.
        size_t e = id == SEBuiltin::LTrim ? s.size() : s.find_last_not_of(u' ') + 1;
        if (e < b) e = b;
        *out = SEMakeText(s.substr(b, e - b));
        return 0;
    }
    case SEBuiltin::Space:
    case SEBuiltin::String: {
        int64_t n;
        TRY(Long(a.v[0], &n));
        if (n < 0) return kSEErrInvalidCall;
        // The limit is tested before the text is built, so a huge count gives an error number and
        // not a huge allocation.
        if (static_cast<uint64_t>(n) > kSEMaxText) return kSEErrOutOfMemory;
        char16_t c = u' ';
        if (id == SEBuiltin::String) {
            if (a.v[1].type == SEType::String) {
                if (a.v[1].text.empty()) return kSEErrInvalidCall;
                c = a.v[1].text[0];
            } else {
                int64_t code;
                TRY(Long(a.v[1], &code));
                c = static_cast<char16_t>(code & 0xFFFF);
            }
        }
        *out = SEMakeText(std::u16string(static_cast<size_t>(n), c));
        return 0;
    }
    case SEBuiltin::StrComp: {
        std::u16string t;
        bool text;
        TRY(Text(a.v[0], &s));
        TRY(Text(a.v[1], &t));
        TRY(CompareMode(a, 2, &text));
        *out = Integer(text ? SECompareText(Case(s, false), Case(t, false)) : SECompareText(s, t));
        return 0;
    }
    case SEBuiltin::InStr: {
        uint32_t first = 0;
        int64_t start = 1;
        // The optional start comes first, so it is recognised by type: with three or more
        // arguments and no text in front it is the start. In InStr("abc", "b", 1) the 1 is
        // therefore the comparison mode.
        if (a.n >= 3 && a.v[0].type != SEType::String) {
            TRY(Long(a.v[0], &start));
            first = 1;
            if (start < 1) return kSEErrInvalidCall;
        }
        std::u16string t;
        bool text;
        TRY(Text(a.v[first], &s));
        TRY(Text(a.v[first + 1], &t));
        TRY(CompareMode(a, first + 2, &text));
        // A start one past the end is still searched, and an empty search text is found there;
        // anything further gives 0.
        if (static_cast<size_t>(start) > s.size() + 1) {
            *out = SEMakeLong(0);
            return 0;
        }
        size_t at = Find(s, t, static_cast<size_t>(start - 1), text);
        *out = SEMakeLong(at == std::u16string::npos ? 0 : static_cast<int64_t>(at) + 1);
        return 0;
    }
    case SEBuiltin::InStrRev: {
        std::u16string t;
        int64_t start = -1;
        bool text;
        TRY(Text(a.v[0], &s));
        TRY(Text(a.v[1], &t));
        if (a.Has(2)) TRY(Long(a.v[2], &start));
        TRY(CompareMode(a, 3, &text));
        // -1, which is also the default, means from the end of the text; other starts below 1 are
        // refused.
        if (start == 0 || start < -1) return kSEErrInvalidCall;
        size_t from = start == -1 ? std::u16string::npos : static_cast<size_t>(start - 1);
        if (start != -1 && static_cast<size_t>(start) > s.size()) {
            *out = SEMakeLong(0);
            return 0;
        }
        size_t at = text ? Case(s, false).rfind(Case(t, false), from) : s.rfind(t, from);
        if (at != std::u16string::npos && start != -1 && at + t.size() > static_cast<size_t>(start)) {
            at = at == 0 ? std::u16string::npos
                         : (text ? Case(s, false).rfind(Case(t, false), at - 1) : s.rfind(t, at - 1));
        }
        *out = SEMakeLong(at == std::u16string::npos ? 0 : static_cast<int64_t>(at) + 1);
        return 0;
    }
    case SEBuiltin::Replace: {
        std::u16string find, with;
        int64_t start = 1, count = -1;
        bool text;
        TRY(Text(a.v[0], &s));
        TRY(Text(a.v[1], &find));
        TRY(Text(a.v[2], &with));
        if (a.Has(3)) TRY(Long(a.v[3], &start));
        if (a.Has(4)) TRY(Long(a.v[4], &count));
        TRY(CompareMode(a, 5, &text));
        if (start < 1 || count < -1) return kSEErrInvalidCall;
        if (static_cast<size_t>(start) > s.size()) {
            *out = SEMakeText(u"");
            return 0;
        }
        // The part before the start is dropped from the result as well: replacing "a" by "x" in
        // "abcabc" from position 4 gives "xbc".
        s = s.substr(static_cast<size_t>(start - 1));
        std::u16string r;
        size_t at = 0;
        // An empty search text would match at the same place forever, so it replaces nothing. A
        // count of -1 is never lowered and so replaces every match.
        while (!find.empty() && count != 0) {
            size_t hit = Find(s, find, at, text);
            if (hit == std::u16string::npos) break;
            r += s.substr(at, hit - at) + with;
            // The search goes on behind the match in the source text, so inserted text is never
            // searched again.
            at = hit + find.size();
            if (count > 0) --count;
        }
        *out = SEMakeText(r + s.substr(at));
        return 0;
    }
    case SEBuiltin::Split: {
        std::u16string delimiter = u" ";
        int64_t limit = -1;
        bool text;
        TRY(Text(a.v[0], &s));
        if (a.Has(1)) TRY(Text(a.v[1], &delimiter));
        if (a.Has(2)) TRY(Long(a.v[2], &limit));
        TRY(CompareMode(a, 3, &text));
        std::vector<SEValue> items;
        // An empty text or a limit of 0 leaves the list empty, which MakeArray turns into an array
        // with upper bound -1.
        if (!s.empty() && limit != 0) {
            size_t at = 0;
            for (;;) {
                // The last item the limit allows takes the whole rest: "a,b,c" with limit 2 gives
                // "a" and "b,c". A negative limit means none, and an empty delimiter gives the
                // text as one item.
                size_t hit =
                    delimiter.empty() || (limit > 0 && static_cast<int64_t>(items.size()) == limit - 1)
                        ? std::u16string::npos
                        : Find(s, delimiter, at, text);
                if (hit == std::u16string::npos) {
                    items.push_back(SEMakeText(s.substr(at)));
                    break;
                }
                items.push_back(SEMakeText(s.substr(at, hit - at)));
                // A delimiter at the very end leaves an empty rest, which becomes an item too:
                // "a," gives "a" and "".
                at = hit + delimiter.size();
            }
        }
        return MakeArray(std::move(items), out);
    }
    case SEBuiltin::Join: {
        std::u16string delimiter = u" ", item;
        if (a.v[0].type != SEType::Array || !a.v[0].array || a.v[0].array->lower.size() != 1)
            return kSEErrTypeMismatch;
        if (a.Has(1)) TRY(Text(a.v[1], &delimiter));
        std::u16string r;
        // A flag is needed because the first item may be empty: joining "" and "a" with a comma
        // must give ",a", which a test for an empty result would miss.
        bool first = true;
        for (const SEValue& v : a.v[0].array->items) {
            TRY(Text(v, &item));
            if (!first) r += delimiter;
            r += item;
            first = false;
        }
        *out = SEMakeText(std::move(r));
        return 0;
    }
    case SEBuiltin::Str: {
        double d;
        TRY(Real(a.v[0], &d));
        // Text is turned into a number first, so the result shows the number and not the spelling
        // given. Where no minus stands, a space takes its place: 5 gives " 5".
        TRY(Text(a.v[0].type == SEType::String ? SEMakeDouble(d) : a.v[0], &s));
        *out = SEMakeText(d >= 0 ? u" " + s : s);
        return 0;
    }
    case SEBuiltin::Val:
        TRY(Text(a.v[0], &s));
        *out = SEMakeDouble(ValOf(s));
        return 0;
    case SEBuiltin::Hex:
    case SEBuiltin::Oct: {
        int64_t v;
        TRY(Long(a.v[0], &v));
        *out = SEMakeText(Radix(v, a.v[0].type, id == SEBuiltin::Hex ? 16 : 8));
        return 0;
    }
    case SEBuiltin::Format: {
        std::u16string pattern;
        // Without a pattern the formatter gets an empty one.
        if (a.Has(1)) TRY(Text(a.v[1], &pattern));
        TRY(SEFormat(a.v[0], pattern, &s, c.host));
        *out = SEMakeText(std::move(s));
        return 0;
    }
    default:
        return kSEErrInvalidCall;
    }
}

uint32_t Conversion(SEBuiltinContext& c, SEBuiltin id, const SEValue& v, SEValue* out)
{
    switch (id) {
    case SEBuiltin::CBool:
        return SEConvert(v, SEType::Boolean, out, c.host);
    // The value is converted to Integer and then held to 0 to 255; the result keeps the type
    // Integer.
    case SEBuiltin::CByte: {
        SEValue r;
        TRY(SEConvert(v, SEType::Integer, &r, c.host));
        if (r.integer < 0 || r.integer > 255) return kSEErrOverflow;
        *out = r;
        return 0;
    }
    case SEBuiltin::CCur:
        return SEConvert(v, SEType::Currency, out, c.host);
    case SEBuiltin::CDate:
    case SEBuiltin::DateLiteral: {
        double d;
        if (v.type == SEType::String) {
            uint32_t year, pivot;
            SEYearWindowOf(c.host, &year, &pivot);
            // Unlike ToDate, text that does not parse as a date is not tried as a number here; it
            // is a type mismatch.
            if (!SEParseDate(v.text, year, pivot, &d)) return kSEErrTypeMismatch;
            *out = DateValue(d);
            return 0;
        }
        return SEConvert(v, SEType::Date, out, c.host);
    }
    case SEBuiltin::CDbl:
        return SEConvert(v, SEType::Double, out, c.host);
    case SEBuiltin::CInt:
        return SEConvert(v, SEType::Integer, out, c.host);
    case SEBuiltin::CLng:
        return SEConvert(v, SEType::Long, out, c.host);
    case SEBuiltin::CSng:
        return SEConvert(v, SEType::Single, out, c.host);
    case SEBuiltin::CStr:
        return SEConvert(v, SEType::String, out, c.host);
    default:
        // Arrays and objects are passed on without conversion. The missing mark is cleared, so the
        // result counts as a value that was given.
        if (v.type == SEType::Array || v.type == SEType::Object) {
            *out = v;
            out->missing = false;
            return 0;
        }
        return SEConvert(v, kSEVariant, out, c.host);
    }
}

uint32_t TypeOf(SEBuiltinContext& c, SEBuiltin id, const SEValue& v, SEValue* out)
{
    switch (id) {
    case SEBuiltin::IsArray:
        *out = SEMakeBoolean(v.type == SEType::Array);
        return 0;
    case SEBuiltin::IsDate: {
        double d;
        bool is = v.type == SEType::Date;
        if (v.type == SEType::String) {
            uint32_t year, pivot;
            SEYearWindowOf(c.host, &year, &pivot);
            is = SEParseDate(v.text, year, pivot, &d);
        }
        *out = SEMakeBoolean(is);
        return 0;
    }
    case SEBuiltin::IsEmpty:
        *out = SEMakeBoolean(v.type == SEType::Empty && !v.missing);
        return 0;
    case SEBuiltin::IsNull:
        *out = SEMakeBoolean(v.type == SEType::Null);
        return 0;
    case SEBuiltin::IsNumeric:
        *out = SEMakeBoolean(v.type != SEType::Empty && SEIsNumeric(v));
        return 0;
    case SEBuiltin::IsObject:
        *out = SEMakeBoolean(v.type == SEType::Object);
        return 0;
    case SEBuiltin::IsMissing:
        *out = SEMakeBoolean(v.missing);
        return 0;
    case SEBuiltin::TypeName: {
        // Indexed by the SEType number, so the order must follow that enumeration, and a new type
        // needs an entry here and in kCodes.
        static const char16_t* const kNames[] = {u"Empty",  u"Null",   u"Integer",  u"Long",
                                                 u"Single", u"Double", u"Currency", u"Date",
                                                 u"String", u"Object", u"Boolean",  u"Variant()"};
        const char16_t* name = kNames[static_cast<size_t>(v.type)];
        // An object value of 0 refers to no object and has a name of its own.
        if (v.type == SEType::Object && v.object == 0) name = u"Nothing";
        if (v.missing) name = u"Error";
        *out = SEMakeText(name);
        return 0;
    }
    default: {
        // In the same order as kNames: Boolean gives 11 and an array 8204. The 10 left out of the
        // list is used for a missing value.
        static const int16_t kCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 8204};
        *out = Integer(v.missing ? 10 : kCodes[static_cast<size_t>(v.type)]);
        return 0;
    }
    }
}

uint32_t Clock(SEBuiltinContext& c, SEBuiltin id, const Args& a, SEValue* out)
{
    SEDateParts p;
    switch (id) {
    case SEBuiltin::Now:
    case SEBuiltin::Date:
    case SEBuiltin::Time: {
        // The clock is read once, so the day and the time of day belong to the same moment even
        // around midnight.
        double now = SENowSerial();
        double day = std::floor(now);
        *out = DateValue(id == SEBuiltin::Now ? now : id == SEBuiltin::Date ? day : now - day);
        return 0;
    }
    case SEBuiltin::Timer: {
        SYSTEMTIME t;
        GetLocalTime(&t);
        *out = SEMakeDouble(t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond + t.wMilliseconds / 1000.0);
        out->type = SEType::Single;
        // The value is narrowed to float because it is marked Single. Late in the day, above 65536
        // seconds, its steps are 1/128 of a second.
        out->real = static_cast<float>(out->real);
        return 0;
    }
    case SEBuiltin::DateSerial:
    case SEBuiltin::TimeSerial: {
        int64_t x, y, z;
        TRY(Long(a.v[0], &x));
        TRY(Long(a.v[1], &y));
        TRY(Long(a.v[2], &z));
        if (id == SEBuiltin::TimeSerial) {
            double t =
                SETimeSerial(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z));
            *out = DateValue(t);
            return 0;
        }
        // Years 0 to 99 are placed in a century by the host's year window; other years are taken
        // as written.
        if (x >= 0 && x < 100) {
            uint32_t year, pivot;
            SEYearWindowOf(c.host, &year, &pivot);
            x = SEWindowYear(static_cast<int32_t>(x), year, pivot);
        }
        double d;
        // Month and day are bounded before they are narrowed to 32 bits; the or-chain makes sure
        // the conversion runs only for values that passed.
        if (std::llabs(y) > 120000 || std::llabs(z) > 4000000 ||
            !SEDateSerial(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z), &d))
            return kSEErrInvalidCall;
        *out = DateValue(d);
        return 0;
    }
    case SEBuiltin::DateValue:
    case SEBuiltin::TimeValue: {
        double d;
        TRY(ToDate(c, a.v[0], &d));
        // The whole part of the serial is the day and the fraction the time: 36526.5 splits into
        // 36526 and 0.5, which is noon.
        double day = std::floor(d);
        *out = DateValue(id == SEBuiltin::DateValue ? day : d - day);
        return 0;
    }
    case SEBuiltin::DateAdd:
        return DateAdd(c, a, out);
    case SEBuiltin::DateDiff:
        return DateDiff(c, a, out);
    default:
        break;
    }
    // Only the functions that take one part out of a date get this far, and for them Null gives
    // Null.
    if (a.v[0].type == SEType::Null) {
        *out = a.v[0];
        return 0;
    }
    TRY(Parts(c, a.v[0], &p));
    int32_t r = 0;
    switch (id) {
    case SEBuiltin::Year:
        r = p.year;
        break;
    case SEBuiltin::Month:
        r = p.month;
        break;
    case SEBuiltin::Day:
        r = p.day;
        break;
    case SEBuiltin::Hour:
        r = p.hour;
        break;
    case SEBuiltin::Minute:
        r = p.minute;
        break;
    case SEBuiltin::Second:
        r = p.second;
        break;
    default: {
        int64_t first = 1;
        if (a.Has(1)) TRY(Long(a.v[1], &first));
        if (first < 0 || first > 7) return kSEErrInvalidCall;
        // A first day of 0 is treated as 1.
        if (first == 0) first = 1;
        // Renumbers the weekday so that the chosen first day becomes 1. With first day 2, weekday
        // 2 gives 1 and weekday 1 gives (1 - 2 + 7) % 7 + 1 = 7; the added 7 keeps the remainder
        // from being negative.
        r = static_cast<int32_t>((p.weekday - first + 7) % 7 + 1);
        break;
    }
    }
    *out = Integer(r);
    return 0;
}

uint32_t HostMessage(SEBuiltinContext& c, SEBuiltin id, const Args& a, SEValue* out)
{
    std::u16string s, t, u;
    switch (id) {
    case SEBuiltin::MsgBox: {
        int64_t buttons = 0;
        TRY(Text(a.v[0], &s));
        if (a.Has(1)) TRY(Long(a.v[1], &buttons));
        if (a.Has(2)) TRY(Text(a.v[2], &t));
        // This answer stands if the host reports success without setting one.
        int32_t answer = 1;
        TRY(c.host->MessageBox(s, static_cast<int32_t>(buttons), t, &answer));
        *out = Integer(answer);
        return 0;
    }
    case SEBuiltin::InputBox: {
        TRY(Text(a.v[0], &s));
        if (a.Has(1)) TRY(Text(a.v[1], &t));
        if (a.Has(2)) TRY(Text(a.v[2], &u));
        std::u16string answer;
        bool cancelled = false;
        // A cancelled box gives an empty text, so a script cannot tell it from an empty answer.
        TRY(c.host->InputBox(s, t, u, &answer, &cancelled));
        *out = SEMakeText(cancelled ? u"" : answer);
        return 0;
    }
    case SEBuiltin::Beep:
        c.host->Beep();
        *out = SEValue{};
        return 0;
    case SEBuiltin::Command:
        *out = SEMakeText(c.host->CommandLine());
        return 0;
    case SEBuiltin::Evaluate:
        TRY(Text(a.v[0], &s));
        // The host fills in the result itself, and its error number is passed on unchanged.
        return c.host->Evaluate(s, out);
    default:
        c.host->Yield();
        *out = Integer(0);
        return 0;
    }
}

}  // namespace

// The id is used as an index without a test, so it must be below SEBuiltin::Count.
const SEBuiltinRow& SEBuiltinInfo(SEBuiltin id) { return kRows[static_cast<size_t>(id)]; }

// Compares with the table's names as they stand, so the caller has to lower the case first. The
// index returned is the SEBuiltin number; -1 means no such function.
int SEFindBuiltin(std::u16string_view lowerName)
{
    for (size_t i = 0; i < static_cast<size_t>(SEBuiltin::Count); ++i)
        if (lowerName == SEWiden(kRows[i].name)) return static_cast<int>(i);
    return -1;
}

// The count itself is not tested here: the family functions read their required arguments
// directly, so the caller must pass at least as many as the row's fewest. IsMissing alone may
// receive a left-out argument in a required place, as reporting that is its purpose.
uint32_t SERunBuiltin(SEBuiltin id, SEBuiltinContext& c, SEValue* args, uint32_t n, SEValue* out)
{
    Args a{args, n};
    // A left-out argument is an error wherever the row does not let it be left out.
    for (uint32_t i = 0; i < n && i < kRows[static_cast<size_t>(id)].fewest; ++i)
        if (args[i].missing && id != SEBuiltin::IsMissing) return kSEErrArgumentNotOptional;
    switch (id) {
    case SEBuiltin::Abs:
    case SEBuiltin::Atn:
    case SEBuiltin::Cos:
    case SEBuiltin::Exp:
    case SEBuiltin::Fix:
    case SEBuiltin::Int:
    case SEBuiltin::Log:
    case SEBuiltin::Sgn:
    case SEBuiltin::Sin:
    case SEBuiltin::Sqr:
    case SEBuiltin::Tan:
        return Math(id, args[0], out);
    case SEBuiltin::Rnd:
        return Random(c, a, out);
    case SEBuiltin::CBool:
    case SEBuiltin::CByte:
    case SEBuiltin::CCur:
    case SEBuiltin::CDate:
    case SEBuiltin::CDbl:
    case SEBuiltin::CInt:
    case SEBuiltin::CLng:
    case SEBuiltin::CSng:
    case SEBuiltin::CStr:
    case SEBuiltin::CVar:
    case SEBuiltin::DateLiteral:
        return Conversion(c, id, args[0], out);
    case SEBuiltin::IsArray:
    case SEBuiltin::IsDate:
    case SEBuiltin::IsEmpty:
    case SEBuiltin::IsNull:
    case SEBuiltin::IsNumeric:
    case SEBuiltin::IsObject:
    case SEBuiltin::IsMissing:
    case SEBuiltin::TypeName:
    case SEBuiltin::VarType:
        return TypeOf(c, id, args[0], out);
    case SEBuiltin::Now:
    case SEBuiltin::Date:
    case SEBuiltin::Time:
    case SEBuiltin::Timer:
    case SEBuiltin::Year:
    case SEBuiltin::Month:
    case SEBuiltin::Day:
    case SEBuiltin::Weekday:
    case SEBuiltin::Hour:
    case SEBuiltin::Minute:
    case SEBuiltin::Second:
    case SEBuiltin::DateSerial:
    case SEBuiltin::TimeSerial:
    case SEBuiltin::DateValue:
    case SEBuiltin::TimeValue:
    case SEBuiltin::DateAdd:
    case SEBuiltin::DateDiff:
        return Clock(c, id, a, out);
    case SEBuiltin::LBound:
    case SEBuiltin::UBound:
        return Bound(a, id == SEBuiltin::UBound, out);
    case SEBuiltin::Array:
        // The items are copied from the arguments, and a call without arguments gives an empty
        // array.
        return MakeArray(std::vector<SEValue>(args, args + n), out);
    case SEBuiltin::MsgBox:
    case SEBuiltin::InputBox:
    case SEBuiltin::Beep:
    case SEBuiltin::Command:
    case SEBuiltin::Evaluate:
    case SEBuiltin::DoEvents:
        return HostMessage(c, id, a, out);
    default: {
        // Null in, Null out for the text functions but Len, Asc, Chr and the joins
        bool nullThrough = id == SEBuiltin::Left || id == SEBuiltin::Right || id == SEBuiltin::Mid ||
                           id == SEBuiltin::LCase || id == SEBuiltin::UCase || id == SEBuiltin::Trim ||
                           id == SEBuiltin::LTrim || id == SEBuiltin::RTrim || id == SEBuiltin::Len;
        // Null is answered before Strings is entered, because that function starts by converting
        // its argument to text. Len is in this group, so the length of Null is Null.
        if (nullThrough && args[0].type == SEType::Null) {
            *out = args[0];
            return 0;
        }
        return Strings(c, id, a, out);
    }
    }
}
