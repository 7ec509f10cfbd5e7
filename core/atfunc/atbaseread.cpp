// Digit texts of a base read as numbers: one character a digit up to base 16, a blank and two
// decimals a digit above it; a minus sign, the decimal separator and two's-complement texts.
#include "core/atfunc/atbase_internal.h"

#include "core/atfunc/atinfo.h"

#include <cmath>
#include <cstring>

namespace {

// Integer digits that stop a text: no written number reaches them.
constexpr uint32_t kMostIntegerDigits = 513;

enum class Token { kDigit, kEnd, kMinus, kSeparator, kInvalid };

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }

bool SeparatorAt(const char* p, const ATBaseSeparator& separator)
{
    return separator.length && std::strncmp(p, separator.text, separator.length) == 0;
}

// The next token of a text of a base (start is the text's first character).
Token AtBaseReadDigit(const char** cursor, const char* start, int32_t base, const ATBaseSeparator& separator,
                      int32_t* digit)
{
    const char* p = *cursor;
    if (base <= kATBaseOneCharMost) {
        if (!*p) return Token::kEnd;
        char c = *p >= 'a' && *p <= 'z' ? char(*p - 'a' + 'A') : *p;
        if (IsDecimal(c) || (base > 10 && c >= 'A' && c <= 'F')) {
            *digit = IsDecimal(c) ? c - '0' : c - 'A' + 10;
            *cursor = p + 1;
            return Token::kDigit;
        }
        if (c == '-') {
            *cursor = p + 1;
            return Token::kMinus;
        }
        if (SeparatorAt(p, separator)) {
            *cursor = p + separator.length;
            return Token::kSeparator;
        }
        return Token::kInvalid;
    }
    while (*p == ' ') ++p;
    *cursor = p;
    if (!*p) return Token::kEnd;
    // A two-character digit stands after a blank; a one-character token before a blank or the end.
    if (IsDecimal(p[0]) && IsDecimal(p[1])) {
        if (p == start || p[-1] != ' ') return Token::kInvalid;
        *digit = (p[0] - '0') * 10 + (p[1] - '0');
        *cursor = p + 2;
        return Token::kDigit;
    }
    if (SeparatorAt(p, separator) && (p[separator.length] == ' ' || !p[separator.length])) {
        *cursor = p + separator.length;
        return Token::kSeparator;
    }
    if (p[1] != ' ' && p[1]) return Token::kInvalid;
    *cursor = p + 1;
    if (IsDecimal(*p)) {
        *digit = *p - '0';
        return Token::kDigit;
    }
    return *p == '-' ? Token::kMinus : Token::kInvalid;
}

}  // namespace

ATBaseSeparator AtBaseSeparator()
{
    ATBaseSeparator s{};
    AtDecimalSeparator(&s.text, &s.length);
    return s;
}

bool AtBaseIsSignDigit(int32_t base, int32_t digit) { return AtBaseHasComplement(base) && digit >= base / 2; }

bool AtBaseParse(const char* text, const ATBaseParseMode& mode, const ATBaseSeparator& separator, double* out)
{
    const int32_t base = mode.base;
    double value = 0;
    bool minus = false, signDigit = false, fraction = false, anyDigit = false;
    uint32_t integerDigits = 0, fractionDigits = 0;
    for (const char* p = text;;) {
        int32_t digit = 0;
        Token t = AtBaseReadDigit(&p, text, base, separator, &digit);
        if (t == Token::kEnd) break;
        if (t == Token::kInvalid) return false;
        if (t == Token::kMinus) {
            minus = true;
            continue;
        }
        if (t == Token::kSeparator) {
            fraction = true;
            continue;
        }
        if (digit >= base) return false;
        if (!anyDigit && !fraction) signDigit = AtBaseIsSignDigit(base, digit);
        anyDigit = true;
        value = value * base + digit;
        if (fraction)
            ++fractionDigits;
        else if (++integerDigits >= kMostIntegerDigits)
            return false;
    }
    // A minus sign writes the magnitude; the sign digit then marks nothing.
    signDigit = signDigit && !minus;
    if (mode.placesCheck && base != 10 && mode.placesLimit > 0 &&
        integerDigits > uint32_t(mode.placesLimit) &&
        !(signDigit && integerDigits <= kATBaseComplementPlaces))
        return false;
    if (!std::isfinite(value)) return false;
    if (fractionDigits) value /= std::pow(double(base), double(fractionDigits));
    if (signDigit && mode.complement) {
        if (integerDigits > kATBaseComplementPlaces) return false;
        signDigit = integerDigits == kATBaseComplementPlaces;
    }
    if (signDigit) value -= std::pow(double(base), double(integerDigits));
    *out = minus ? -value : value;
    return true;
}
