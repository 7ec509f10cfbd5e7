// The integer part of a number in the numerals of Japan, China, Taiwan or Korea, in words with
// position and group words or digit by digit, from the numeral tables of those code pages.
#include "core/atfunc/atconvert.h"

#include "core/atfunc/atmathargs.h"
#include "core/atfunc/attext_internal.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmvalueconv.h"
#include "core/string/cmstring.h"

#include <cstring>

namespace {

// Each word is a group byte (0x10 Japanese, 0x11 Korean, 0x12 Traditional and 0x13 Simplified
// Chinese) and a double-byte character of that country's code page.
struct NumeralTable {
    const char* digit[10];
    const char* position[3];  // ten, hundred, thousand
    const char* group[4];  // 10^4, 10^8, 10^12, 10^16
    const char* zeroFiller;  // before a digit that follows a zero; null: none
};

// clang-format off
constexpr NumeralTable kTables[] = {
    // 1 Japanese, ordinary: 〇一二三四五六七八九 十百千 万億兆京
    {{"\x10\x81\x5A", "\x10\x88\xEA", "\x10\x93\xF1", "\x10\x8E\x4F", "\x10\x8E\x6C", "\x10\x8C\xDC", "\x10\x98\x5A", "\x10\x8E\xB5", "\x10\x94\xAA", "\x10\x8B\xE3"},
     {"\x10\x8F\x5C", "\x10\x95\x53", "\x10\x90\xE7"},
     {"\x10\x96\x9C", "\x10\x89\xAD", "\x10\x92\x9B", "\x10\x8B\x9E"},
     nullptr},
    // 2 Japanese, formal: 零壱弐参四五六七八九 拾百千 万億兆京
    {{"\x10\x97\xEB", "\x10\x88\xEB", "\x10\x93\xF3", "\x10\x8E\x51", "\x10\x8E\x6C", "\x10\x8C\xDC", "\x10\x98\x5A", "\x10\x8E\xB5", "\x10\x94\xAA", "\x10\x8B\xE3"},
     {"\x10\x8F\x45", "\x10\x95\x53", "\x10\x90\xE7"},
     {"\x10\x96\x9C", "\x10\x89\xAD", "\x10\x92\x9B", "\x10\x8B\x9E"},
     nullptr},
    // 3 Simplified Chinese, ordinary: ０一二三四五六七八九 十百千 万亿兆京 零
    {{"\x13\xA3\xB0", "\x13\xD2\xBB", "\x13\xB6\xFE", "\x13\xC8\xFD", "\x13\xCB\xC4", "\x13\xCE\xE5", "\x13\xC1\xF9", "\x13\xC6\xDF", "\x13\xB0\xCB", "\x13\xBE\xC5"},
     {"\x13\xCA\xAE", "\x13\xB0\xD9", "\x13\xC7\xA7"},
     {"\x13\xCD\xF2", "\x13\xD2\xDA", "\x13\xD5\xD7", "\x13\xBE\xA9"},
     "\x13\xC1\xE3"},
    // 4 Simplified Chinese, formal: 零壹贰叁肆伍陆柒捌玖 拾佰仟 万亿兆京 零
    {{"\x13\xC1\xE3", "\x13\xD2\xBC", "\x13\xB7\xA1", "\x13\xC8\xFE", "\x13\xCB\xC1", "\x13\xCE\xE9", "\x13\xC2\xBD", "\x13\xC6\xE2", "\x13\xB0\xC6", "\x13\xBE\xC1"},
     {"\x13\xCA\xB0", "\x13\xB0\xDB", "\x13\xC7\xAA"},
     {"\x13\xCD\xF2", "\x13\xD2\xDA", "\x13\xD5\xD7", "\x13\xBE\xA9"},
     "\x13\xC1\xE3"},
    // 5 Traditional Chinese, ordinary: ０一二三四五六七八九 十百千 萬億兆亞 零
    {{"\x12\xA2\xAF", "\x12\xA4\x40", "\x12\xA4\x47", "\x12\xA4\x54", "\x12\xA5\x7C", "\x12\xA4\xAD", "\x12\xA4\xBB", "\x12\xA4\x43", "\x12\xA4\x4B", "\x12\xA4\x45"},
     {"\x12\xA4\x51", "\x12\xA6\xCA", "\x12\xA4\x64"},
     {"\x12\xB8\x55", "\x12\xBB\xF5", "\x12\xA5\xFC", "\x12\xA8\xC8"},
     "\x12\xB9\x73"},
    // 6 Traditional Chinese, formal: 零壹貳參肆伍陸柒捌玖 拾佰仟 萬億兆亞 零
    {{"\x12\xB9\x73", "\x12\xB3\xFC", "\x12\xB6\x4C", "\x12\xB0\xD1", "\x12\xB8\x76", "\x12\xA5\xEE", "\x12\xB3\xB0", "\x12\xAC\x6D", "\x12\xAE\xC3", "\x12\xA8\x68"},
     {"\x12\xAC\x42", "\x12\xA8\xD5", "\x12\xA5\x61"},
     {"\x12\xB8\x55", "\x12\xBB\xF5", "\x12\xA5\xFC", "\x12\xA8\xC8"},
     "\x12\xB9\x73"},
    // 7 Korean, Hangul: 영일이삼사오육칠팔구 십백천 만억조경 영
    {{"\x11\xBF\xB5", "\x11\xC0\xCF", "\x11\xC0\xCC", "\x11\xBB\xEF", "\x11\xBB\xE7", "\x11\xBF\xC0", "\x11\xC0\xB0", "\x11\xC4\xA5", "\x11\xC6\xC8", "\x11\xB1\xB8"},
     {"\x11\xBD\xCA", "\x11\xB9\xE9", "\x11\xC3\xB5"},
     {"\x11\xB8\xB8", "\x11\xBE\xEF", "\x11\xC1\xB6", "\x11\xB0\xE6"},
     "\x11\xBF\xB5"},
    // 8 Korean, Hanja: 零一二三四五六七八九 拾百阡 萬億兆京 零
    {{"\x11\xD6\xC3", "\x11\xEC\xE9", "\x11\xEC\xA3", "\x11\xDF\xB2", "\x11\xDE\xCC", "\x11\xE7\xE9", "\x11\xD7\xBF", "\x11\xF6\xD2", "\x11\xF8\xA2", "\x11\xCE\xFA"},
     {"\x11\xE3\xA6", "\x11\xDB\xDD", "\x11\xF4\xC6"},
     {"\x11\xD8\xBF", "\x11\xE5\xE2", "\x11\xF0\xBC", "\x11\xCC\xC8"},
     "\x11\xD6\xC3"},
};
// clang-format on

enum Country { kJapan = 81, kKorea = 82, kChina = 86, kTaiwan = 886 };
constexpr uint32_t kMostDigitText = 16;  // with its sign

// The table of a country and style (1..4): the formal tables for 2, and for 4 outside Japan.
const NumeralTable& TableOf(int32_t country, int32_t style)
{
    bool formal = style == 2 || (style == 4 && country != kJapan);
    switch (country) {
    case kKorea:
        return kTables[formal ? 7 : 6];
    case kChina:
        return kTables[formal ? 3 : 2];
    case kTaiwan:
        return kTables[formal ? 5 : 4];
    default:
        return kTables[style == 2 ? 1 : 0];
    }
}

struct Words {
    char text[kATTextRoom];
    size_t used = 0;
    void Put(const char* word)
    {
        size_t n = std::strlen(word);
        std::memcpy(text + used, word, n);
        used += n;
    }
};

// The digits (sign taken off; `written` their text's length with the sign) in words.
void SpellInWords(const char* digits, size_t written, int32_t country, const NumeralTable& t, Words* out)
{
    bool chinese = country == kChina || country == kTaiwan;
    bool asian = chinese || country == kKorea;
    size_t n = std::strlen(digits);
    bool afterZero = false, groupUsed = false;
    for (size_t i = 0; i < n; ++i) {
        int d = digits[i] - '0';
        size_t p = n - 1 - i, q = p % 4, g = p / 4;
        if (d != 0) {
            if (chinese && afterZero) out->Put(t.zeroFiller);
            // 10 to 19 are written with the word for ten alone; outside Korea, China and Taiwan
            // the 1 is left out before ten and hundred.
            bool omitted = asian ? i == 0 && d == 1 && written == 2 : d == 1 && (q == 1 || q == 2);
            if (!omitted) out->Put(t.digit[d]);
            if (q > 0) out->Put(t.position[q - 1]);
            groupUsed = true;
        }
        if (q == 0) {
            if (g > 0 && groupUsed) out->Put(t.group[g - 1]);
            groupUsed = false;
        }
        afterZero = d == 0;
    }
}

// The numerals of x, converted into the interface code page's own form; false for ERR.
bool Spell(double x, int32_t style, char* out)
{
    char digits[kATTextRoom];
    uint32_t written = FMFormatDigits(digits, x, 0, false);
    if (written == 0 || written > kMostDigitText) return false;
    int32_t country = FMSettingsCountry();
    const NumeralTable& t = TableOf(country, style);
    Words words;
    const char* p = digits;
    if (*p == '-') {
        words.Put("-");
        ++p;
    }
    if (std::strlen(p) == 1) {
        words.Put(t.digit[*p - '0']);
    } else if (style >= 3) {
        for (; *p; ++p) words.Put(t.digit[*p - '0']);
    } else {
        SpellInWords(p, written, country, t, &words);
    }
    words.text[words.used] = '\0';
    bool asianCountry = country == kJapan || country == kKorea || country == kChina || country == kTaiwan;
    if (!asianCountry) {
        std::memcpy(out, words.text, words.used + 1);
        return true;
    }
    return CMStrConvertToGroup(CMCodePageByte(), out, kATTextRoom, words.text, -1) == 1;
}

}  // namespace

void AtSpellNumberCJK(int32_t count)
{
    if (!ATTakeNumbers(count, 2, 2)) return;
    int32_t style = NStackPopInt();
    if (style < 1 || style > 4) {
        NStackDropPushErr(1);
        return;
    }
    char out[kATTextRoom];
    bool ok = Spell(FMNStackAt(0)->number, style, out);
    FMNStackDrop();
    ok ? FMNStackPushString(out) : FMNStackPushErr();
}
