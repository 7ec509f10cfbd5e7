// Any bytes typed as a value, under several international settings: the parsers stay within
// the counted text, hand out a well-formed detected word, leave the value stack as they found
// it, and what they read shows by that word, by every classic code and laid out in any room
// in a terminated text that fits; the general, fixed, comma, percent and exponential texts of a
// number read back as that number to their last position, and a day serial goes to its date
// and back unchanged.
#include "cellengine/cevaluetext.h"
#include "core/formula/fmstack.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

CEIntlSettingsRecord gIntl;

// The settings of the choice byte: separators, country, negative style, default decimals.
void ApplySettings(uint8_t choice)
{
    static const char* const kDecimal[] = {".", ",", ".", "::"};
    static const char* const kThousands[] = {",", ".", " ", ""};
    static const int32_t kCountry[] = {1, 81, 82, 49};
    gIntl = CEIntlSettingsRecord{};
    std::strcpy(gIntl.decimal, kDecimal[choice & 3]);
    std::strcpy(gIntl.thousands, kThousands[choice >> 2 & 3]);
    gIntl.decimalLength = uint32_t(std::strlen(gIntl.decimal));
    gIntl.thousandsLength = uint32_t(std::strlen(gIntl.thousands));
    gIntl.country = kCountry[choice >> 4 & 3];
    gIntl.negativeStyle = choice & 0x40 ? kCENegativeParentheses : 0;
    gIntl.defaultDecimals = choice & 0x80 ? 17 : 2;
    CESetIntlSettings(&gIntl);
}

bool IsNumber(const CECellValue& v) { return v.kind == kCEValueNumber || v.kind == kCEValuePacked; }

double NumberOf(const CECellValue& v)
{
    return v.kind == kCEValuePacked ? FMUnpack32(v.payload.packed) : v.payload.number;
}

void CheckWord(uint32_t word)
{
    Check(!(word & kCEFmtCatalogue));  // no catalogue is registered
    uint32_t kind = word & kCEFmtKind;
    Check(word == (word & 0x7F));
    Check(kind == kCEKindFixed || kind == kCEKindScientific || kind == kCEKindPercent ||
          kind == kCEKindComma);
}

// A parse result: within the text, a value of the parser's kinds, the stack untouched.
void CheckParsed(uint32_t used, uint32_t length, const CECellValue& v)
{
    Check(used <= length);
    Check(FMNStackDepth() == 0);
    if (used == 0) return;
    Check(IsNumber(v) || v.kind == kCEValueErr);
    if (v.kind == kCEValueNumber) Check(std::isfinite(v.payload.number));
}

// The positional layout into a room of exactly size bytes, at any last position and decimals.
void LayOut(const CECellValue& v, uint8_t choice)
{
    uint32_t size = 1 + choice % 48;
    std::vector<char> room(size);
    int last = int(choice >> 6) - 2;
    int decimals = int(choice % 17) - 1;
    char sign;
    int exponent = CEDecimalExponent(&v);
    int* passed = exponent == kCEZeroExponent || !(choice & 0x20) ? nullptr : &exponent;
    uint32_t n = CEFormatDigits(&v, room.data(), size, last, decimals, choice & 0x10, choice & 0x08, passed,
                                &sign, choice & 0x04);
    Check(n < size && std::strlen(room.data()) == n);
    Check(sign == '+' || sign == '-');
}

// A formatted text: terminated, as long as reported, within the room.
void CheckText(const char* buffer, uint32_t n)
{
    Check(n < kCETextRoom);
    Check(std::strlen(buffer) == n);
}

void ShowEveryWay(const CECellValue& v, uint32_t word, uint32_t width)
{
    char buffer[kCETextRoom];
    CheckText(buffer, CEFormatValueText(buffer, width, &v, word, nullptr));
    CheckText(buffer, CEFormatValueText(buffer, width, &v, word | kCEFmtParentheses, "zero"));
    for (uint32_t code = 0; code < 0x80; ++code) {
        CheckText(buffer, UFFormatByCode(buffer, width, &v, code | (code & 1 ? kCEFmtParentheses : 0)));
    }
    CheckText(buffer, CEFormatExponential(buffer, &v, kCEGeneralDecimals));
    for (uint32_t decimals = 0; decimals <= 15; decimals += 5) {
        CheckText(buffer, CEFormatExponential(buffer, &v, decimals));
        CheckText(buffer, CEFormatFixed(buffer, &v, int(decimals), 2));
        CheckText(buffer, CEFormatComma(buffer, &v, int(decimals)));
    }
    Check(FMNStackDepth() == 0);
}

// A text of the layouts reads back as the number, within half a unit of its last position
// (and the 15 digits that the number carries).
void ReadBackWithin(const char* text, uint32_t n, double x, double unit)
{
    if (n == 0) return;
    CECellValue back;
    uint32_t word = 0;
    uint32_t used = CEParseSignedNumber(text, n, &back, &word, false);
    Check(used == n && back.kind == kCEValueNumber);
    Check(std::fabs(back.payload.number - x) <= (unit / 2 + std::fabs(x) * 2e-14) * (1 + 1e-9));
}

void ReadBack(const CECellValue& v)
{
    char buffer[kCETextRoom];
    double x = NumberOf(v);
    if (std::fabs(x) >= 1e300) return;  // rounded up, the text may lie past the largest number
    // Grouped texts read back where the thousands separator is one that typing takes.
    bool grouped =
        gIntl.thousandsLength && gIntl.thousands[0] != ' ' && std::strcmp(gIntl.thousands, gIntl.decimal);
    ReadBackWithin(buffer, UFFormatByCode(buffer, 20, &v, kCEFmtGeneral), x, 0);
    int e = CEDecimalExponent(&v);
    for (int decimals = 0; decimals <= 15; decimals += 3) {
        ReadBackWithin(buffer, CEFormatFixed(buffer, &v, decimals, 0), x, std::pow(10.0, -decimals));
        if (grouped)
            ReadBackWithin(buffer, CEFormatComma(buffer, &v, decimals), x, std::pow(10.0, -decimals));
        ReadBackWithin(buffer, UFFormatByCode(buffer, 20, &v, kCEKindPercent | uint32_t(decimals)), x,
                       std::pow(10.0, -decimals - 2));
        if (e != kCEZeroExponent && e > -300)
            ReadBackWithin(buffer, CEFormatExponential(buffer, &v, uint32_t(decimals)), x,
                           std::pow(10.0, e + 1 - decimals));
    }
}

void Dates(const CECellValue& v)
{
    CEDateRecord date;
    CETimeRecord time;
    CEValueToTime(&v, &time);
    Check(time.hour >= 0 && time.hour < 24 && time.minute >= 0 && time.minute < 60 && time.second >= 0 &&
          time.second < 60);
    if (!CEValueToDate(&v, &date)) return;
    CECellValue serial;
    Check(TKDateToSerial(&date, &serial) == 0);
    Check(serial.payload.number == std::trunc(NumberOf(v)));
    CEDateTimeParts parts{};
    Check(CEValueToDateParts(&v, &parts) == 0 && parts.weekday >= 0 && parts.weekday <= 6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = false;
    if (!started) {
        FMNStackInit();
        started = true;
    }
    if (size < 3 || size > 2048) return 0;
    ApplySettings(data[0]);
    const bool packed = data[1] & 1;
    const uint32_t width = data[1] >> 1;
    // The text in a block of its own size, so that a read past its end is seen.
    std::vector<char> text(data + 3, data + size);
    const uint32_t length = uint32_t(text.size());
    const char* t = text.data();

    CECellValue v;
    uint32_t word = 0;
    uint32_t used = CEParseValue(t, length, &v, &word, packed, nullptr, nullptr);
    CheckParsed(used, length, v);
    Check(word == CEDetectedFormat());
    if (used) CheckWord(word);

    CECellValue n;
    uint32_t signedWord = 0;
    CheckParsed(CEParseNumber(t, length, &n, packed), length, n);
    CheckParsed(CEParseSignedNumber(t, length, &n, &signedWord, packed), length, n);
    CheckParsed(CEParseNumberText(t, length, &n, packed, data[1] & 2 ? "," : nullptr), length, n);
    FMDigitRecord record{-15, {}, 0, '+'};
    std::memset(record.digits, '0', sizeof record.digits);
    uint32_t stored = 0;
    if (CEScanDecimal(t, length, &record, &stored, nullptr)) {
        for (char d : record.digits) Check(d >= '0' && d <= '9');
        Check(record.exponent >= -322 && record.exponent <= 294);
    }

    if (used && IsNumber(v)) {
        ShowEveryWay(v, word, width);
        LayOut(v, data[2]);
        ReadBack(v);
        Dates(v);
    }
    // The first eight bytes as a number of any digits, not only what typing can give.
    if (length >= 8) {
        CECellValue raw{};
        raw.kind = kCEValueNumber;
        std::memcpy(&raw.payload.number, t, sizeof raw.payload.number);
        if (std::isfinite(raw.payload.number)) {
            ShowEveryWay(raw, data[2] & 0x7F, width);
            LayOut(raw, data[2]);
            ReadBack(raw);
            Dates(raw);
        }
    }
    CESetIntlSettings(nullptr);
    return 0;
}
