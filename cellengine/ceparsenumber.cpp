// Numbers as typed: digits, decimal separator, exponent, percent, sign parentheses, grouped
// thousands and fractions of a whole number.
#include "cellengine/ceformat.h"
#include "cellengine/ceformatintl.h"
#include "cellengine/ceparse.h"
#include "cellengine/ceparse_internal.h"
#include "core/formula/fmstack.h"

#include <cstring>

// Bits 0 to 3 hold the decimals, 0x10 marks an exponent, 0x30 a percent and 0x40 grouped
// thousands. Each scan that finds digits overwrites the word, so a caller that scans further has
// to save it first and put it back.
uint32_t gCEDetectedFormat = 0;

namespace {

// The digits read as a 15-digit integer times ten to the exponent, and each integer digit adds
// one. For 12.5 the exponent goes from -15 to -13, and 125000000000000 times 10^-13 is 12.5.
constexpr int kInitialExponent = -15;
constexpr uint32_t kLongestText = 0xFFFF;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

FMDigitRecord FreshRecord()
{
    FMDigitRecord r;
    r.exponent = kInitialExponent;
    // Positions that no digit reaches stay '0', which pads a short number on the right as the
    // exponent expects.
    std::memset(r.digits, '0', sizeof r.digits);
    r.nul = 0;
    r.sign = '+';
    return r;
}

// Digit c as the next significant digit: stored while fewer than 15, the 16th rounds.
void StoreDigit(FMDigitRecord* r, uint32_t* stored, int32_t* exponent, char c)
{
    if (*stored < 15) {
        r->digits[*stored] = c;
    } else if (*stored == 15 && c > '4') {
        // The carry runs left through the nines. Fifteen nines become 1 followed by zeros, and the
        // exponent grows by one to make up for the lost place.
        int i = 14;
        for (; i >= 0 && r->digits[i] == '9'; --i) r->digits[i] = '0';
        if (i >= 0) {
            ++r->digits[i];
        } else {
            r->digits[0] = '1';
            ++*exponent;
        }
    }
    // The count goes on past 15, so a 17th digit neither rounds again nor is stored.
    ++*stored;
}

// 'E', an optional sign and one to three digits at text: the characters, 0 when none.
uint32_t ScanExponent(const char* text, uint32_t length, int32_t* value)
{
    if (length < 2 || (text[0] != 'E' && text[0] != 'e')) return 0;
    uint32_t i = 1;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    uint32_t first = i;
    // Up to four digits are read so that a run of more than three shows itself. "1E1234" then has
    // no exponent, and the scan of the number ends before the 'E'.
    int32_t v = 0;
    while (i < length && IsDigit(text[i]) && i - first < 4) v = v * 10 + (text[i++] - '0');
    uint32_t digits = i - first;
    if (digits == 0 || digits > 3) return 0;
    *value = negative ? -v : v;
    return i;
}

bool Matches(const char* text, uint32_t length, uint32_t i, const char* what, size_t n)
{
    // An empty separator matches nowhere.
    return n > 0 && i + n <= length && std::memcmp(text + i, what, n) == 0;
}

bool ToValue(const FMDigitRecord& r, CECellValue* value, bool packed)
{
    FMDigitValue v;
    FMDigitsToValue(&r, &v, packed);
    *value = CECellValue{};
    if (v.kind == kFMValueErr) return false;
    value->kind = v.kind == kFMValuePacked ? kCEValuePacked : kCEValueNumber;
    if (v.kind == kFMValuePacked)
        value->payload.packed = v.packed;
    else
        value->payload.number = v.number;
    return true;
}

double NumberOf(const CECellValue& v)
{
    return v.kind == kCEValuePacked ? FMUnpack32(v.payload.packed) : v.payload.number;
}

// An unsigned number with no decimals, exponent or percent at text: its characters, or 0.
uint32_t ScanWholeTerm(const char* text, uint32_t length, CECellValue* value)
{
    if (length == 0 || text[0] == '+' || text[0] == '-') return 0;
    FMDigitRecord r = FreshRecord();
    uint32_t stored = 0;
    uint32_t n = CEScanDecimal(text, length, &r, &stored, nullptr);
    // Decimals, an exponent or a percent leave a nonzero word, which rules the term out. The scan
    // has overwritten the shared word by then, also when the result is 0.
    if (!n || gCEDetectedFormat != 0 || !ToValue(r, value, false)) return 0;
    return n;
}

// A fraction " n/d" after a whole number, added to its magnitude on the value stack: the
// characters used from i, or 0 when the text holds no fraction there.
uint32_t ScanFraction(const char* text, uint32_t length, uint32_t i, CECellValue* value, bool negative)
{
    if (i >= length || text[i] != ' ') return 0;
    uint32_t j = CESkipBlanks(text, length, i);
    CECellValue numerator, denominator;
    uint32_t n = ScanWholeTerm(text + j, length - j, &numerator);
    if (!n || j + n >= length || text[j + n] != '/') return 0;
    uint32_t k = j + n + 1;
    uint32_t m = ScanWholeTerm(text + k, length - k, &denominator);
    if (!m) return 0;
    // Three slots are needed for whole, numerator and denominator. Without them the value becomes
    // an error, yet the fraction still counts as read.
    if (FMNStackRoom() < 3) {
        *value = CECellValue{};
        value->kind = kCEValueErr;
    } else {
        double whole = NumberOf(*value), top = NumberOf(numerator), bottom = NumberOf(denominator);
        FMNStackPushDouble(&whole);
        FMNStackPushDouble(&top);
        FMNStackPushDouble(&bottom);
        FMNStackDiv();
        // The division leaves the fraction on top of the whole number. A whole number that is
        // itself negative must move away from zero, so -2 with 3/4 gives -2.75 and not -1.25.
        negative ? FMNStackSub() : FMNStackAdd();
        FMNStackPopToValue(value);
    }
    return k + m - i;
}

}  // namespace

uint32_t CESkipBlanks(const char* text, uint32_t length, uint32_t i)
{
    while (i < length && text[i] == ' ') ++i;
    return i;
}

uint32_t CEDetectedFormat() { return gCEDetectedFormat; }

// Grouped text calls this once per group with the same record and count, so digits and exponent
// carry on. "1,234.5" leaves exponent -14 after "1" and -11 after "234.5", with digits 12345
// padded by zeros. The result is the number of characters used, or 0 with the record's exponent
// unchanged.
uint32_t CEScanDecimal(const char* text, uint32_t length, FMDigitRecord* record, uint32_t* stored,
                       const char* decimal)
{
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    const char* separator = decimal ? decimal : intl->decimal;
    size_t separatorLength = std::strlen(separator);
    int32_t exponent = record->exponent;
    uint32_t i = 0, skipped = 0;
    // A sign and leading zeros are taken while no digit is stored yet. The zeros stay out of the
    // exponent and the 15 places, but skipped remembers them so that "0" alone is a number.
    if (*stored == 0) {
        if (i < length && (text[i] == '+' || text[i] == '-')) record->sign = text[i++];
        while (i < length && text[i] == '0') ++i, ++skipped;
    }
    uint32_t integerStart = i;
    while (i < length && IsDigit(text[i])) ++i;
    uint32_t integerDigits = i - integerStart;
    if (Matches(text, length, i, separator, separatorLength)) i += uint32_t(separatorLength);
    uint32_t fractionStart = i;
    while (i < length && IsDigit(text[i])) ++i;
    uint32_t fractionDigits = i - fractionStart;
    // A lone sign or separator has no digit and is refused here.
    if (integerDigits + fractionDigits + skipped == 0) return 0;

    // The cap keeps the decimals within the low four bits of the word.
    uint32_t decimals = fractionDigits > 15 ? 15 : fractionDigits;
    gCEDetectedFormat = decimals;
    uint32_t fractionFirst = fractionStart;
    // The exponent test tells a fraction with no integer digit in an earlier group either.
    // "0.0025" skips two zeros, which gives exponent -17 and digits 25, while the word still
    // records 4 decimals.
    if (integerDigits == 0 && exponent == kInitialExponent) {
        // Leading zeros of a fraction below one are not significant.
        while (fractionFirst < i && text[fractionFirst] == '0') ++fractionFirst;
        exponent -= int32_t(fractionFirst - fractionStart);
    }
    // Integer digits beyond the fifteenth count here too, which keeps the magnitude of long
    // integers.
    exponent += int32_t(integerDigits);
    for (uint32_t p = integerStart; p < integerStart + integerDigits; ++p)
        StoreDigit(record, stored, &exponent, text[p]);
    for (uint32_t p = fractionFirst; p < fractionStart + fractionDigits; ++p)
        StoreDigit(record, stored, &exponent, text[p]);

    int32_t typed = 0;
    if (uint32_t n = ScanExponent(text + i, length - i, &typed)) {
        i += n;
        exponent += typed;
        // Typed decimals win. "1.5E3" gives 0x11, while "1E3" takes the default decimals of the
        // settings, or 2 when these lie outside 0 to 15.
        uint32_t places = decimals;
        if (fractionDigits == 0)
            places =
                intl->defaultDecimals > 15 || intl->defaultDecimals < 0 ? 2 : uint32_t(intl->defaultDecimals);
        gCEDetectedFormat = 0x10 | places;
    }
    if (i < length && text[i] == '%') {
        ++i;
        exponent -= 2;
        // A percent after an exponent still divides by a hundred but leaves the exponent's format
        // in place. "12.5%" gives 0x31.
        if (!(gCEDetectedFormat & 0x70)) gCEDetectedFormat = 0x30 | decimals;
    }
    // A number outside these limits is refused before the exponent is narrowed to 16 bits.
    if (exponent > 294 || exponent < -322) return 0;
    record->exponent = int16_t(exponent);
    return i;
}

// The order is leading sign or parenthesis, first run of digits, thousands groups, conversion,
// fraction, negation. The result is the number of characters used, which may be fewer than length;
// 0 means no number.
uint32_t CEParseSignedNumber(const char* text, uint32_t length, CECellValue* value, uint32_t* word,
                             bool packed)
{
    *value = CECellValue{};
    gCEDetectedFormat = 0;
    *word = 0;
    if (length == 0 || length > kLongestText) return 0;
    uint32_t i = 0;
    int mode = 0;  // 1 a leading '-', 2 a leading '('
    if ((text[0] == '-' || text[0] == '(') && !(length > 1 && text[1] == ')')) {
        mode = text[0] == '-' ? 1 : 2;
        i = 1;
    }
    // The scan may take a sign of its own after the one skipped above, so "--5" is negated twice
    // and gives 5.
    FMDigitRecord r = FreshRecord();
    uint32_t stored = 0;
    uint32_t n = CEScanDecimal(text + i, length - i, &r, &stored, nullptr);
    if (!n) return 0;
    i += n;
    bool closed = mode == 2 && i < length && text[i] == ')';
    if (closed) ++i;

    // A number that ends in the decimal separator ("1.") is no whole number either: "1.,234"
    // is not 1234.
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    auto whole = [&] {
        return gCEDetectedFormat == 0 &&
               !(i >= intl->decimalLength &&
                 Matches(text, length, i - intl->decimalLength, intl->decimal, intl->decimalLength));
    };
    // A group or a fraction needs at least two more characters, and a parenthesis closed already
    // ends the number.
    bool wholeForm = !closed && length - i >= 2 && whole();
    if (wholeForm) {
        bool grouped = false;
        while (whole() && Matches(text, length, i, intl->thousands, intl->thousandsLength)) {
            uint32_t at = i + intl->thousandsLength;
            // A separator must be followed by at least three digits. "1,23" is refused as a whole
            // and not read as 1.
            if (length - at < 3 || !IsDigit(text[at]) || !IsDigit(text[at + 1]) || !IsDigit(text[at + 2])) {
                gCEDetectedFormat = 0;
                return 0;
            }
            i = at + CEScanDecimal(text + at, length - at, &r, &stored, nullptr);
            grouped = true;
        }
        // "1,234.5" gives 0x41; an exponent or percent in the last group keeps its own format.
        if (grouped && !(gCEDetectedFormat & 0x70)) gCEDetectedFormat = 0x40 | (gCEDetectedFormat & 0x0F);
    }
    if (!ToValue(r, value, packed)) {
        gCEDetectedFormat = 0;
        return 0;
    }
    if (wholeForm) {
        // The terms of a fraction go through CEScanDecimal and overwrite the word, even when no
        // fraction is found.
        uint32_t detected = gCEDetectedFormat;
        i += ScanFraction(text, length, i, value, r.sign == '-');
        gCEDetectedFormat = detected;
    }
    // Negating after the fraction is added makes "-2 3/4" the opposite of 2.75.
    if (mode) CENegateValue(value);
    // This takes the parenthesis that follows a group or a fraction, as in "(1,234)", where the
    // earlier test saw the separator.
    if (mode == 2 && !closed && i < length && text[i] == ')') ++i;
    *word = gCEDetectedFormat;
    return i;
}

uint32_t CEParseNumber(const char* text, uint32_t length, CECellValue* value, bool packed)
{
    uint32_t word = 0;
    uint32_t n = CEParseSignedNumber(text, length, value, &word, packed);
    if (n == length) return n;
    // Trailing blanks belong to a number that was found, so "12 " is read in full; with no number,
    // n stays 0.
    if (n > 0) n = CESkipBlanks(text, length, n);
    if (n == length) return n;
    CECellValue currency;
    uint32_t currencyWord = 0;
    uint32_t c = CEParseCurrency(text, length, &currency, &currencyWord, packed);
    // The currency attempt overwrote the shared word, so the number's word goes back before the
    // two are compared. On equal length the number wins.
    gCEDetectedFormat = word;
    if (c > n) {
        *value = currency;
        gCEDetectedFormat = currencyWord;
        n = c;
    }
    return n;
}

// Reads a plain decimal with none of the groups, parentheses or fractions of CEParseSignedNumber.
// A null decimal means the separator of the settings.
uint32_t CEParseNumberText(const char* text, uint32_t length, CECellValue* value, bool packed,
                           const char* decimal)
{
    *value = CECellValue{};
    gCEDetectedFormat = 0;
    if (length == 0 || length > kLongestText) return 0;
    FMDigitRecord r = FreshRecord();
    uint32_t stored = 0;
    uint32_t n = CEScanDecimal(text, length, &r, &stored, decimal);
    if (!n || !ToValue(r, value, packed)) return 0;
    return n;
}
