// The numeral and date-digit tables of China (GB 2312), Taiwan (Big Five) and Korea (KS C 5601),
// the code pages of the Asian countries through which their texts reach code page 1, the
// readers and writers of table entries, and the Japanese eras.
#include "udf/ufasian_internal.h"

#include "cellengine/ceformatintl.h"
#include "framework/kernel/tkcodepage.h"

#include <cstring>

namespace {

// clang-format off
// ０ 一 二 三 四 五 六 七 八 九 十
constexpr const char* kChinaDate[11] = {"\xA3\xB0", "\xD2\xBB", "\xB6\xFE", "\xC8\xFD", "\xCB\xC4", "\xCE\xE5", "\xC1\xF9", "\xC6\xDF", "\xB0\xCB", "\xBE\xC5", "\xCA\xAE"};
// ０ 一 二 三 四 五 六 七 八 九 十 百 千 万 亿 兆 京 零 点
constexpr const char* kChinaPlain[19] = {"\xA3\xB0", "\xD2\xBB", "\xB6\xFE", "\xC8\xFD", "\xCB\xC4", "\xCE\xE5", "\xC1\xF9", "\xC6\xDF", "\xB0\xCB", "\xBE\xC5", "\xCA\xAE", "\xB0\xD9", "\xC7\xA7", "\xCD\xF2", "\xD2\xDA", "\xD5\xD7", "\xBE\xA9", "\xC1\xE3", "\xB5\xE3"};
// 零 壹 贰 叁 肆 伍 陆 柒 捌 玖 拾 佰 仟 万 亿 兆 京 零 点
constexpr const char* kChinaFormal[19] = {"\xC1\xE3", "\xD2\xBC", "\xB7\xA1", "\xC8\xFE", "\xCB\xC1", "\xCE\xE9", "\xC2\xBD", "\xC6\xE2", "\xB0\xC6", "\xBE\xC1", "\xCA\xB0", "\xB0\xDB", "\xC7\xAA", "\xCD\xF2", "\xD2\xDA", "\xD5\xD7", "\xBE\xA9", "\xC1\xE3", "\xB5\xE3"};
// ０ 一 二 三 四 五 六 七 八 九 十
constexpr const char* kTaiwanDate[11] = {"\xA2\xAF", "\xA4\x40", "\xA4\x47", "\xA4\x54", "\xA5\x7C", "\xA4\xAD", "\xA4\xBB", "\xA4\x43", "\xA4\x4B", "\xA4\x45", "\xA4\x51"};
// ０ 一 二 三 四 五 六 七 八 九 十 百 千 萬 億 兆 亞 零 點
constexpr const char* kTaiwanPlain[19] = {"\xA2\xAF", "\xA4\x40", "\xA4\x47", "\xA4\x54", "\xA5\x7C", "\xA4\xAD", "\xA4\xBB", "\xA4\x43", "\xA4\x4B", "\xA4\x45", "\xA4\x51", "\xA6\xCA", "\xA4\x64", "\xB8\x55", "\xBB\xF5", "\xA5\xFC", "\xA8\xC8", "\xB9\x73", "\xC2\x49"};
// 零 壹 貳 參 肆 伍 陸 柒 捌 玖 拾 佰 仟 萬 億 兆 亞 零 點
constexpr const char* kTaiwanFormal[19] = {"\xB9\x73", "\xB3\xFC", "\xB6\x4C", "\xB0\xD1", "\xB8\x76", "\xA5\xEE", "\xB3\xB0", "\xAC\x6D", "\xAE\xC3", "\xA8\x68", "\xAC\x42", "\xA8\xD5", "\xA5\x61", "\xB8\x55", "\xBB\xF5", "\xA5\xFC", "\xA8\xC8", "\xB9\x73", "\xC2\x49"};
// 零 一 二 三 四 五 六 七 八 九 十
constexpr const char* kKoreaDate[11] = {"\xD6\xC3", "\xEC\xE9", "\xEC\xA3", "\xDF\xB2", "\xDE\xCC", "\xE7\xE9", "\xD7\xBF", "\xF6\xD2", "\xF8\xA2", "\xCE\xFA", "\xE4\xA8"};
// 영 일 이 삼 사 오 육 칠 팔 구 십 백 천 만 억 조 경 영 점
constexpr const char* kKoreaPlain[19] = {"\xBF\xB5", "\xC0\xCF", "\xC0\xCC", "\xBB\xEF", "\xBB\xE7", "\xBF\xC0", "\xC0\xB0", "\xC4\xA5", "\xC6\xC8", "\xB1\xB8", "\xBD\xCA", "\xB9\xE9", "\xC3\xB5", "\xB8\xB8", "\xBE\xEF", "\xC1\xB6", "\xB0\xE6", "\xBF\xB5", "\xC1\xA1"};
// 零 一 二 三 四 五 六 七 八 九 拾 百 阡 萬 億 兆 京 零, and a period with a blank
constexpr const char* kKoreaFormal[19] = {"\xD6\xC3", "\xEC\xE9", "\xEC\xA3", "\xDF\xB2", "\xDE\xCC", "\xE7\xE9", "\xD7\xBF", "\xF6\xD2", "\xF8\xA2", "\xCE\xFA", "\xE3\xA6", "\xDB\xDD", "\xF4\xC6", "\xD8\xBF", "\xE5\xE2", "\xF0\xBC", "\xCC\xC8", "\xD6\xC3", ". "};
// clang-format on

struct CountryTables {
    const char* const* tables[3];  // by UFAsianTable
    uint16_t charset;  // of the country's code page
};

const CountryTables* TablesOf(UFAsianCountry country)
{
    static constexpr CountryTables kChina{{kChinaDate, kChinaPlain, kChinaFormal}, 27};
    static constexpr CountryTables kTaiwan{{kTaiwanDate, kTaiwanPlain, kTaiwanFormal}, 26};
    static constexpr CountryTables kKorea{{kKoreaDate, kKoreaPlain, kKoreaFormal}, 24};
    switch (country) {
    case UFAsianCountry::kChina:
        return &kChina;
    case UFAsianCountry::kTaiwan:
        return &kTaiwan;
    case UFAsianCountry::kKorea:
        return &kKorea;
    default:
        return nullptr;
    }
}

constexpr uint16_t kJapanCharset = 18;
constexpr uint32_t kWordRoom = 64;

// The record of a country's code page, loaded on first use; null when it cannot be.
const CPLRecord* CountryRecord(UFAsianCountry country)
{
    static CPLRecord records[5];
    uint16_t charset = country == UFAsianCountry::kJapan
                           ? kJapanCharset
                           : (TablesOf(country) ? TablesOf(country)->charset : 0);
    if (!charset) return nullptr;
    CPLRecord& r = records[int(country)];
    if (!r.handle && CPLLoadTableSet(&r, 0, "", charset) != kCPLOk) return nullptr;
    return &r;
}

// Entry index of a table in code page 1 into room bytes: its length, 0 when there is none.
uint32_t EntryInFirst(UFAsianCountry country, UFAsianTable table, int index, char* out, uint32_t room)
{
    const CountryTables* t = TablesOf(country);
    int entries = table == UFAsianTable::kDateDigits ? 11 : 19;
    if (!t || index < 0 || index >= entries) return 0;
    return UFCountryTextToFirst(country, t->tables[int(table)][index], out, room);
}

}  // namespace

UFAsianCountry UFAsianCountryOf(int32_t country)
{
    switch (country) {
    case 81:
        return UFAsianCountry::kJapan;
    case 82:
        return UFAsianCountry::kKorea;
    case 86:
        return UFAsianCountry::kChina;
    case 886:
        return UFAsianCountry::kTaiwan;
    default:
        return UFAsianCountry::kOther;
    }
}

UFAsianCountry UFSettingsAsianCountry() { return UFAsianCountryOf(CEIntlSettings()->country); }

uint32_t UFCountryTextToFirst(UFAsianCountry country, const char* text, char* out, uint32_t room)
{
    const CPLRecord* record = CountryRecord(country);
    if (!record || !room) return 0;
    uint32_t size = room;
    uint16_t substituted = 0;
    if (TKCharConvert(text, -1, TKCodePageOf(record), out, &size, kCPLTerminate, 1, &substituted) !=
            kTKTextDone ||
        substituted)
        return 0;
    return size;
}

bool UFWriteAsianDigit(UFOut& out, UFAsianCountry country, UFAsianTable table, int index)
{
    char entry[kWordRoom];
    uint32_t n = EntryInFirst(country, table, index, entry, sizeof entry);
    if (!n) return false;
    out.Put(entry, n);
    return true;
}

int UFReadAsianDigit(const char** cursor, const char* end, UFAsianCountry country, UFAsianTable table,
                     int first, int last)
{
    for (int i = first; i <= last; ++i) {
        char entry[kWordRoom];
        uint32_t n = EntryInFirst(country, table, i, entry, sizeof entry);
        if (n && uint32_t(end - *cursor) >= n && std::memcmp(*cursor, entry, n) == 0) {
            *cursor += n;
            return i;
        }
    }
    return -1;
}

uint32_t UFAsianWord(uint32_t id, UFAsianCountry country, char* out, uint32_t room)
{
    char* word = loadLocalizedText(id);
    if (!word) return 0;
    uint32_t n = UFCountryTextToFirst(country, word, out, room);
    UFFreeText(word);
    return n;
}

// Meiji from 1868 (the dates begin in its year 33), Taisho, Showa, Heisei and Reiwa.
const UFEra kUFEras[kUFEraCount] = {
    {1868, 1, 1, 33, 45},  {1912, 7, 30, 1, 15},  {1926, 12, 25, 1, 64},
    {1989, 1, 8, 1, 9999}, {2019, 5, 1, 1, 9999},
};

uint32_t UFEraNameId(int era, bool secondForm)
{
    constexpr uint32_t kFirstForms = 459834, kSecondForms = 459838;
    constexpr uint32_t kLastEraFirst = 459914, kLastEraSecond = 459915;  // the era begun in 2019
    if (era == kUFEraCount - 1) return secondForm ? kLastEraSecond : kLastEraFirst;
    return (secondForm ? kSecondForms : kFirstForms) + uint32_t(era);
}

int UFEraIndex(int32_t year, int32_t month, int32_t day)
{
    int era = 0;
    for (int i = 1; i < kUFEraCount; ++i) {
        const UFEra& e = kUFEras[i];
        if (year > e.year || (year == e.year && (month > e.month || (month == e.month && day >= e.day))))
            era = i;
    }
    return era;
}

uint32_t UFAsianClockWords(UFAsianCountry country)
{
    switch (country) {
    case UFAsianCountry::kChina:
        return kUFResChinaMorning;
    case UFAsianCountry::kKorea:
        return kUFResKoreaMorning;
    case UFAsianCountry::kTaiwan:
        return kUFResTaiwanMorning;
    default:
        return 0;
    }
}

UFAsianCountry UFDigitsCountryOf(uint8_t subcode)
{
    if (subcode == 'I' || subcode == 'K') return UFAsianCountry::kChina;
    if (subcode == 'M' || subcode == 'N') return UFAsianCountry::kKorea;
    return UFAsianCountry::kTaiwan;
}
