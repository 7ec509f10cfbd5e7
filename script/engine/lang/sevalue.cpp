/*
 * Converts, compares and combines the values of the script language. SEApply and SEApplyUnary
 * choose a branch by operator, read their operands through SEToDouble, SEToLong or SEToText, and
 * pass numeric results through range checks that may refuse them. The functions that can fail
 * return 0 for success or an error number, and put the result in an out parameter. Whole numbers,
 * Booleans and Currency live in the integer field, with Currency scaled by 10000, while Single,
 * Double and Date live in real. Nothing is kept between calls.
 */
#include <cmath>
#include <cstdio>
#include <cstring>

#include "script/engine/lang/sedate_internal.h"
#include "script/engine/lang/seerrors.h"
#include "script/engine/lang/semodule_internal.h"

namespace {

SEValue NullValue()
{
    SEValue v;
    v.type = SEType::Null;
    return v;
}

// Currency also uses the integer field but is left out, because its value is scaled by 10000 and
// cannot be read as a whole number.
bool IsIntegral(SEType t) { return t == SEType::Integer || t == SEType::Long || t == SEType::Boolean; }

// A text as a number: spaces, sign, digits, a fraction, an exponent, or &H / &O.
bool ParseNumber(std::u16string_view text, double* out)
{
    size_t i = 0, n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    // A blank text is no number, although the value Empty counts as 0 in SEToDouble.
    if (i == n) return false;
    if (text[i] == '&' && i + 1 < n) {
        char16_t k = text[i + 1];
        int base = (k == 'H' || k == 'h') ? 16 : (k == 'O' || k == 'o') ? 8 : 0;
        // The prefix alone, as in "&H", has no digits and is refused.
        if (!base || i + 2 == n) return false;
        uint64_t v = 0;
        for (size_t j = i + 2; j < n; ++j) {
            char16_t c = text[j];
            // 99 is above either base, so the one test against base refuses both foreign
            // characters and digits too large for octal, such as the 8 in "&O8".
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : 99;
            // v is tested before it is multiplied, so it stays far inside 64 bits however many
            // digits follow.
            if (d >= base || v > 0xFFFFFFFFull) return false;
            v = v * base + d;
        }
        // The digits are read as a 32-bit pattern, so values with the top bit set come out
        // negative: &HFFFFFFFF gives -1 and &H80000000 gives -2147483648, while &HFFFF stays
        // 65535.
        if (v > 0xFFFFFFFFull) return false;
        *out = v > 0x7FFFFFFF ? static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)))
                              : static_cast<double>(v);
        return true;
    }
    // Letting through just these characters keeps strtod from accepting its other forms, such as
    // "inf", "nan" or "0x10", and refuses spaces inside the number.
    std::string ascii;
    for (size_t j = i; j < n; ++j) {
        char16_t c = text[j];
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
            return false;
        ascii += static_cast<char>(c);
    }
    char* end = nullptr;
    double v = std::strtod(ascii.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1e" or "1.2.3" leaves a rest and
    // fails. A value too large, like "1e999", comes back infinite and fails too.
    if (end != ascii.c_str() + ascii.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Writes v with at most the given number of significant digits. %G drops trailing zeros, and turns
// to an exponent below 0.0001 or when the whole part needs more than that many digits.
std::u16string NumberText(double v, int digits)
{
    // Also catches negative zero, which would print as "-0".
    if (v == 0) return u"0";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, v);
    std::string s = buffer;
    size_t e = s.find('E');
    if (e != std::string::npos) {  // "1E+20", no leading zeros in the exponent
        // e + 2 skips the E and its sign, and the sign is put back from s[e + 1]: "1.5E-07"
        // becomes "1.5E-7".
        std::string mantissa = s.substr(0, e), exponent = s.substr(e + 2);
        while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
        s = mantissa + "E" + s[e + 1] + exponent;
    }
    return SEWiden(s);
}

// The whole part of the serial is the day and the fraction the time. A serial that SESplitDate
// refuses is written as a plain number.
std::u16string DateText(double serial)
{
    SEDateParts p;
    if (!SESplitDate(serial, &p)) return NumberText(serial, 15);
    char buffer[64];
    std::string out;
    // A serial between 0 and 1 is a time alone, so 0.5625 gives "1:30:00 PM". Exactly 0 still
    // writes its date, since otherwise the text would be empty.
    if (std::floor(serial) != 0 || serial == 0) {
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d", p.month, p.day, p.year);
        out = buffer;
    }
    if (p.hour || p.minute || p.second) {
        // Twelve-hour clock: hour 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
        int h = p.hour % 12 == 0 ? 12 : p.hour % 12;
        std::snprintf(buffer, sizeof buffer, "%s%d:%02d:%02d %s", out.empty() ? "" : " ", h, p.minute,
                      p.second, p.hour < 12 ? "AM" : "PM");
        out += buffer;
    }
    return SEWiden(out);
}

// Orders the types for arithmetic: the higher rank of two operands decides the result type. 0
// marks types that take no part, such as Null, Object and Array. String stands with Double because
// its number is read as a double. Ranks 1 and 2 hold exactly the types whose integer field can be
// used directly, and Arithmetic and SEApplyUnary depend on that.
int Rank(SEType t)
{
    switch (t) {
    case SEType::Empty:
    case SEType::Boolean:
    case SEType::Integer:
        return 1;
    case SEType::Long:
        return 2;
    case SEType::Single:
        return 3;
    case SEType::Double:
    case SEType::String:
        return 4;
    case SEType::Currency:
        return 5;
    case SEType::Date:
        return 6;
    default:
        return 0;
    }
}

// Sets just type and integer, and leaves out untouched on overflow, so Arithmetic can try Integer
// first and then Long on the same out.
uint32_t FitInteger(int64_t v, SEType t, SEValue* out)
{
    if (t == SEType::Integer ? (v < -32768 || v > 32767) : (v < INT32_MIN || v > INT32_MAX))
        return kSEErrOverflow;
    out->type = t;
    out->integer = v;
    return 0;
}

// Stores v as a Single, Double or Date, and reports infinity and NaN as overflow. out is written
// after the checks have passed, so a failure leaves it as it was.
uint32_t FitReal(double v, SEType t, SEValue* out)
{
    if (!std::isfinite(v)) return kSEErrOverflow;
    if (t == SEType::Single) {
        // The limit lies just under the largest float, so the cast below stays in range.
        if (std::fabs(v) > 3.402823466e38) return kSEErrOverflow;
        v = static_cast<float>(v);
    }
    if (t == SEType::Date) {
        SEDateParts p;
        if (!SESplitDate(v, &p)) return kSEErrOverflow;
    }
    *out = SEValue{};
    out->type = t;
    out->real = v;
    return 0;
}

// Adds, subtracts or multiplies; an op other than Add and Sub is taken as Mul. out must not be a
// or b, because it is cleared before their integer fields are read.
uint32_t Arithmetic(SEOperator op, const SEValue& a, const SEValue& b, SEValue* out)
{
    int rank = std::max(Rank(a.type), Rank(b.type));
    if (!Rank(a.type) || !Rank(b.type)) return kSEErrTypeMismatch;
    double x, y;
    if (uint32_t e = SEToDouble(a, &x)) return e;
    if (uint32_t e = SEToDouble(b, &y)) return e;
    *out = SEValue{};
    if (rank <= 2) {
        int64_t i = a.type == SEType::String ? 0 : a.integer, j = b.type == SEType::String ? 0 : b.integer;
        int64_t r = op == SEOperator::Add ? i + j : op == SEOperator::Sub ? i - j : i * j;
        // a result too wide for its operands' type widens (Integer to Long to Double)
        if (rank == 1 && !FitInteger(r, SEType::Integer, out)) return 0;
        if (!FitInteger(r, SEType::Long, out)) return 0;
        // 2147483647 * 2 is 4294967294, which fits neither Integer nor Long and so becomes a
        // Double.
        return FitReal(static_cast<double>(r), SEType::Double, out);
    }
    if (rank == 5) {
        if (a.type == SEType::Date || b.type == SEType::Date)
            rank = 6;
        else {
            double r = op == SEOperator::Add ? x + y : op == SEOperator::Sub ? x - y : x * y;
            // 9.2e14 times 10000 is 9.2e18, just below the 64-bit limit, so llround cannot
            // overflow. The negated test also refuses NaN.
            if (!(std::fabs(r) < 9.2e14)) return kSEErrOverflow;
            out->type = SEType::Currency;
            out->integer = std::llround(r * 10000.0);
            return 0;
        }
    }
    double r = op == SEOperator::Add ? x + y : op == SEOperator::Sub ? x - y : x * y;
    if (rank == 6) {
        // The difference of two dates is a number of days, not a date: #1/3/2003# - #1/1/2003#
        // gives Double 2. A product is a Double as well, while #1/2/2003# + 1 stays a Date.
        if (op == SEOperator::Sub && a.type == SEType::Date && b.type == SEType::Date)
            return FitReal(r, SEType::Double, out);
        if (op == SEOperator::Mul) return FitReal(r, SEType::Double, out);
        return FitReal(r, SEType::Date, out);
    }
    // Integer or Long combined with Single stays Single; a Double or a String on either side makes
    // the result Double.
    bool single = rank == 3 && a.type != SEType::String && b.type != SEType::String;
    return FitReal(r, single ? SEType::Single : SEType::Double, out);
}

// Comparison of two non-Null values: -1, 0, 1.
uint32_t Compare(const SEValue& a, const SEValue& b, int* out)
{
    if (a.type == SEType::Object || b.type == SEType::Object || a.type == SEType::Array ||
        b.type == SEType::Array)
        return kSEErrTypeMismatch;
    bool as = a.type == SEType::String, bs = b.type == SEType::String;
    // Two texts are compared as texts even if both hold numbers, so "10" sorts before "9".
    if (as && bs) {
        *out = SECompareText(a.text, b.text);
        return 0;
    }
    if (as || bs) {
        const SEValue& text = as ? a : b;
        const SEValue& other = as ? b : a;
        // Empty next to a text counts as "", so it equals an empty text.
        if (other.type == SEType::Empty) {
            *out =
                SECompareText(a.type == SEType::Empty ? u"" : a.text, b.type == SEType::Empty ? u"" : b.text);
            return 0;
        }
        double n;
        // A text that holds a number falls through and is compared by value, so "10" is greater
        // than 9.
        if (!ParseNumber(text.text, &n)) {
            *out = as ? 1 : -1;  // a number sorts before a text
            return 0;
        }
    }
    double x, y;
    if (uint32_t e = SEToDouble(a, &x)) return e;
    if (uint32_t e = SEToDouble(b, &y)) return e;
    *out = x < y ? -1 : x > y ? 1 : 0;
    return 0;
}

// Works bit by bit on operands rounded to Long, with Null standing for an unknown value. Both
// operands are converted first, so Null And "x" is a type mismatch rather than Null.
uint32_t Logical(SEOperator op, const SEValue& a, const SEValue& b, SEValue* out)
{
    bool an = a.type == SEType::Null, bn = b.type == SEType::Null;
    int64_t x = 0, y = 0;
    // The second call just fetches the error number that the test found to be nonzero.
    if (!an && SEToLong(a, &x)) return SEToLong(a, &x);
    if (!bn && SEToLong(b, &y)) return SEToLong(b, &y);
    if (an || bn) {
        int64_t known = an ? y : x;
        if (an && bn) {
            *out = NullValue();
            return 0;
        }
        // The known side can settle the result whatever the Null stands for: 0 And anything is 0,
        // and -1 Or anything is -1. So Null And False gives Integer 0, while Null And 5 stays
        // Null.
        if (op == SEOperator::And && known == 0) return FitInteger(0, SEType::Integer, out);
        if (op == SEOperator::Or && known == -1) return FitInteger(-1, SEType::Integer, out);
        if (op == SEOperator::Imp && an && known == -1) return FitInteger(-1, SEType::Integer, out);
        *out = NullValue();
        return 0;
    }
    int64_t r = 0;
    switch (op) {
    case SEOperator::And:
        r = x & y;
        break;
    case SEOperator::Or:
        r = x | y;
        break;
    case SEOperator::Xor:
        r = x ^ y;
        break;
    case SEOperator::Eqv:
        r = ~(x ^ y);
        break;
    default:
        // Imp clears just the bits set in x and not in y: 5 Imp 3 gives -5.
        r = ~x | y;
        break;
    }
    *out = SEValue{};
    // Booleans are 0 or -1, so all bits of r are alike and the lowest one tells the result.
    if (a.type == SEType::Boolean && b.type == SEType::Boolean) {
        *out = SEMakeBoolean(r & 1);
        return 0;
    }
    // Operands that fit 16 bits give a result that fits them too, so the casts lose nothing.
    bool narrow = Rank(a.type) == 1 && Rank(b.type) == 1;
    out->type = narrow ? SEType::Integer : SEType::Long;
    out->integer = static_cast<int32_t>(r);
    if (narrow) out->integer = static_cast<int16_t>(r);
    return 0;
}

}  // namespace

std::u16string SEWiden(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Replaces each unit outside ASCII by one question mark, so the length is kept and a surrogate
// pair gives two.
std::string SENarrow(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Changes A to Z alone, whatever the locale; accented letters keep their case.
std::u16string SELower(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    return out;
}

// Compares by UTF-16 unit, so case matters and "B" (66) sorts before "a" (97). The result is
// brought to -1, 0 or 1 because compare promises no more than a sign.
int SECompareText(std::u16string_view a, std::u16string_view b)
{
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Stores v without a range check; where it may leave the 32-bit range, FitInteger is the way to
// make a Long.
SEValue SEMakeLong(int64_t v)
{
    SEValue out;
    out.type = SEType::Long;
    out.integer = v;
    return out;
}
SEValue SEMakeDouble(double v)
{
    SEValue out;
    out.type = SEType::Double;
    out.real = v;
    return out;
}
SEValue SEMakeText(std::u16string text)
{
    SEValue out;
    out.type = SEType::String;
    out.text = std::move(text);
    return out;
}
// True is -1, all bits set, so that the bitwise operators work on Booleans as logic.
SEValue SEMakeBoolean(bool v)
{
    SEValue out;
    out.type = SEType::Boolean;
    out.integer = v ? -1 : 0;
    return out;
}

SEValue SEDefault(SEType type)
{
    SEValue out;
    out.type = type;
    return out;  // 0, "", Nothing (serial 0), Empty
}

// Empty and Boolean count as numeric; a Date does not, although it takes part in arithmetic. The
// text "True" does not either, although SEToDouble converts it.
bool SEIsNumeric(const SEValue& value)
{
    double d;
    if (value.type == SEType::String) return ParseNumber(value.text, &d);
    return Rank(value.type) != 0 && value.type != SEType::Date;
}

// The numeric reading that arithmetic, comparison and most conversions rest on. Null has an error
// of its own, so callers can tell it from a type that has no number.
uint32_t SEToDouble(const SEValue& value, double* out)
{
    switch (value.type) {
    case SEType::Empty:
        *out = 0;
        return 0;
    case SEType::Integer:
    case SEType::Long:
    case SEType::Boolean:
        *out = static_cast<double>(value.integer);
        return 0;
    case SEType::Currency:
        *out = static_cast<double>(value.integer) / 10000.0;
        return 0;
    case SEType::Single:
    case SEType::Double:
    case SEType::Date:
        *out = value.real;
        return 0;
    case SEType::String:
        if (ParseNumber(value.text, out)) return 0;
        // These are the texts SEToText writes for a Boolean, matched in exactly this case.
        if (value.text == u"True" || value.text == u"False") {
            *out = value.text == u"True" ? -1 : 0;
            return 0;
        }
        return kSEErrTypeMismatch;
    case SEType::Null:
        return kSEErrInvalidNull;
    default:
        return kSEErrTypeMismatch;
    }
}

uint32_t SEToLong(const SEValue& value, int64_t* out)
{
    if (IsIntegral(value.type)) {
        *out = value.integer;
        return 0;
    }
    double d;
    if (uint32_t e = SEToDouble(value, &d)) return e;
    d = std::nearbyint(d);  // the default rounding is to even
    // Tested after rounding: 2147483647.4 passes, but 2147483647.5 rounds up to 2147483648 and
    // overflows.
    if (!(d >= INT32_MIN && d <= INT32_MAX)) return kSEErrOverflow;
    *out = static_cast<int64_t>(d);
    return 0;
}

// Takes "true" and "false" in any case, then falls back to the number, where all but 0 is true:
// "2" gives True and "0.0" gives False.
uint32_t SEToBoolean(const SEValue& value, bool* out)
{
    if (value.type == SEType::String && (SELower(value.text) == u"true" || SELower(value.text) == u"false")) {
        *out = SELower(value.text) == u"true";
        return 0;
    }
    double d;
    if (uint32_t e = SEToDouble(value, &d)) return e;
    *out = d != 0;
    return 0;
}

uint32_t SEToText(const SEValue& value, std::u16string* out)
{
    switch (value.type) {
    case SEType::Empty:
        out->clear();
        return 0;
    case SEType::String:
        *out = value.text;
        return 0;
    case SEType::Boolean:
        *out = value.integer ? u"True" : u"False";
        return 0;
    case SEType::Integer:
    case SEType::Long:
        *out = SEWiden(std::to_string(value.integer));
        return 0;
    case SEType::Currency:
        *out = NumberText(static_cast<double>(value.integer) / 10000.0, 15);
        return 0;
    // Seven digits hide the noise of float rounding, so a Single 0.1 is written "0.1"; fifteen do
    // the same for a Double, where 0.1 + 0.2 gives "0.3".
    case SEType::Single:
        *out = NumberText(value.real, 7);
        return 0;
    case SEType::Double:
        *out = NumberText(value.real, 15);
        return 0;
    case SEType::Date:
        *out = DateText(value.real);
        return 0;
    case SEType::Null:
        return kSEErrInvalidNull;
    default:
        return kSEErrTypeMismatch;
    }
}

// Gives value the declared type, or an error if it has no such form. value and out may be the same
// object: each branch finishes reading value before it writes out.
uint32_t SEConvert(const SEValue& value, SEType type, SEValue* out, SEHost* host)
{
    if (type == kSEVariant || value.type == type) {
        if (&value != out) *out = value;
        // The copy brings the missing mark along, so it is dropped here, also when converting in
        // place.
        out->missing = false;
        return 0;
    }
    // Reached after the Variant test, so a Null can be stored in a Variant but in no typed
    // variable.
    if (value.type == SEType::Null) return kSEErrInvalidNull;
    if (value.type == SEType::Array || (value.type == SEType::Object) != (type == SEType::Object))
        return value.type == SEType::Object || type == SEType::Object ? kSEErrTypeMismatch
                                                                      : kSEErrTypeMismatch;
    switch (type) {
    case SEType::Integer:
    case SEType::Long: {
        int64_t v;
        if (uint32_t e = SEToLong(value, &v)) return e;
        SEValue r;
        if (uint32_t e = FitInteger(v, type, &r)) return e;
        *out = r;
        return 0;
    }
    case SEType::Boolean: {
        bool b;
        if (uint32_t e = SEToBoolean(value, &b)) return e;
        *out = SEMakeBoolean(b);
        return 0;
    }
    case SEType::Currency: {
        double d;
        if (uint32_t e = SEToDouble(value, &d)) return e;
        if (!(std::fabs(d) < 9.2e14)) return kSEErrOverflow;
        *out = SEValue{};
        out->type = SEType::Currency;
        // Rounds to four decimals: 1.23456 becomes 12346, which reads back as 1.2346.
        out->integer = std::llround(d * 10000.0);
        return 0;
    }
    case SEType::Single:
    case SEType::Double:
    case SEType::Date: {
        double d;
        // The one conversion that uses host: its year window places two-digit years. A text that
        // is no date may still be a number, which is then taken as the serial.
        if (type == SEType::Date && value.type == SEType::String) {
            uint32_t year, pivot;
            SEYearWindowOf(host, &year, &pivot);
            if (!SEParseDate(value.text, year, pivot, &d) && SEToDouble(value, &d)) return kSEErrTypeMismatch;
        } else if (uint32_t e = SEToDouble(value, &d)) {
            return e;
        }
        SEValue r;
        if (uint32_t e = FitReal(d, type, &r)) return e;
        *out = r;
        return 0;
    }
    case SEType::String: {
        std::u16string t;
        if (uint32_t e = SEToText(value, &t)) return e;
        *out = SEMakeText(std::move(t));
        return 0;
    }
    default:
        return kSEErrTypeMismatch;
    }
}

// Not inverts bits; an op other than Not is taken as negation. out must not be a, whose type is
// still read after out has been cleared.
uint32_t SEApplyUnary(SEOperator op, const SEValue& a, SEValue* out)
{
    if (a.type == SEType::Null) {
        *out = a;
        return 0;
    }
    if (op == SEOperator::Not) {
        if (a.type == SEType::Boolean) {
            *out = SEMakeBoolean(!a.integer);
            return 0;
        }
        int64_t v;
        if (uint32_t e = SEToLong(a, &v)) return e;
        *out = SEValue{};
        // A complement stays in the range of its operand, so no check is needed: Not 0 is Integer
        // -1, and Not 1.5 rounds to 2 and gives Long -3.
        out->type = Rank(a.type) == 1 ? SEType::Integer : SEType::Long;
        out->integer = ~v;
        return 0;
    }
    if (!Rank(a.type)) return kSEErrTypeMismatch;
    if (a.type == SEType::String) {
        double d;
        if (uint32_t e = SEToDouble(a, &d)) return e;
        *out = SEMakeDouble(-d);
        return 0;
    }
    if (Rank(a.type) <= 2 || a.type == SEType::Currency) {
        SEValue r;
        // Empty and Boolean negate as Integer, so -True is 1. Unlike Arithmetic, negation does not
        // widen: an Integer -32768 has no positive partner and overflows. Currency flips its
        // scaled integer and stays exact.
        SEType t = a.type == SEType::Empty || a.type == SEType::Boolean ? SEType::Integer : a.type;
        if (t == SEType::Currency) {
            r = a;
            r.integer = -a.integer;
        } else if (uint32_t e = FitInteger(-a.integer, t, &r)) {
            return e;
        }
        *out = r;
        return 0;
    }
    return FitReal(-a.real, a.type, out);
}

// The order of the branches matters. Concat and the logical operators treat Null in their own way
// and must come before the test that turns a Null operand into a Null result. out must not be a or
// b.
uint32_t SEApply(SEOperator op, const SEValue& a, const SEValue& b, SEValue* out)
{
    if (op == SEOperator::Concat) {
        // A single Null joins as an empty text, so "a" & Null gives "a"; two give Null.
        if (a.type == SEType::Null && b.type == SEType::Null) {
            *out = a;
            return 0;
        }
        std::u16string x, y;
        if (a.type != SEType::Null)
            if (uint32_t e = SEToText(a, &x)) return e;
        if (b.type != SEType::Null)
            if (uint32_t e = SEToText(b, &y)) return e;
        if (x.size() + y.size() > kSEMaxText) return kSEErrOutOfMemory;
        *out = SEMakeText(x + y);
        return 0;
    }
    // This range test and the one for comparisons rely on the order of SEOperator: And to Imp and
    // Eq to Ge must stay together.
    if (op >= SEOperator::And && op <= SEOperator::Imp) return Logical(op, a, b, out);
    if (a.type == SEType::Null || b.type == SEType::Null) {
        *out = NullValue();
        return 0;
    }
    if (op == SEOperator::Is) return kSEErrTypeMismatch;
    if (op >= SEOperator::Eq && op <= SEOperator::Ge) {
        int c;
        if (uint32_t e = Compare(a, b, &c)) return e;
        bool r = op == SEOperator::Eq   ? c == 0
                 : op == SEOperator::Ne ? c != 0
                 : op == SEOperator::Lt ? c < 0
                 : op == SEOperator::Gt ? c > 0
                 : op == SEOperator::Le ? c <= 0
                                        : c >= 0;
        *out = SEMakeBoolean(r);
        return 0;
    }
    // + joins when both sides are texts: "1" + "2" is "12", but "1" + 2 goes to Arithmetic and
    // gives Double 3.
    if (op == SEOperator::Add && a.type == SEType::String && b.type == SEType::String) {
        if (a.text.size() + b.text.size() > kSEMaxText) return kSEErrOutOfMemory;
        *out = SEMakeText(a.text + b.text);
        return 0;
    }
    if (op == SEOperator::Add || op == SEOperator::Sub || op == SEOperator::Mul)
        return Arithmetic(op, a, b, out);
    if (!Rank(a.type) || !Rank(b.type)) return kSEErrTypeMismatch;
    if (op == SEOperator::IntDiv || op == SEOperator::Mod) {
        int64_t x, y;
        if (uint32_t e = SEToLong(a, &x)) return e;
        if (uint32_t e = SEToLong(b, &y)) return e;
        if (y == 0) return kSEErrDivisionByZero;
        int64_t r = op == SEOperator::IntDiv ? x / y : x % y;
        *out = SEValue{};
        return FitInteger(r, Rank(a.type) == 1 && Rank(b.type) == 1 ? SEType::Integer : SEType::Long, out);
    }
    double x, y;
    if (uint32_t e = SEToDouble(a, &x)) return e;
    if (uint32_t e = SEToDouble(b, &y)) return e;
    if (op == SEOperator::Div) {
        if (y == 0) return kSEErrDivisionByZero;
        // Division gives a Double even when it comes out whole, as in 4 / 2.
        return FitReal(x / y, SEType::Double, out);
    }
    // What remains is the power operator. A negative base needs a whole exponent, or there is no
    // real result; 0 to a negative power would divide by zero. A result too large is caught by
    // FitReal.
    if (x < 0 && y != std::floor(y)) return kSEErrInvalidCall;
    if (x == 0 && y < 0) return kSEErrDivisionByZero;
    return FitReal(std::pow(x, y), SEType::Double, out);
}
