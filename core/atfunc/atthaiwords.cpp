// Amounts in Thai words: the digits of the integer part with their position and million words,
// the satang of a baht amount, or the decimals digit by digit before another unit.
#include "core/atfunc/atthai.h"

#include "core/atfunc/atinfo.h"
#include "core/atfunc/atmathargs.h"
#include "core/atfunc/atthai_internal.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmvalueconv.h"

#include <cstring>

namespace {

// The words, in TIS-620.
constexpr const char* kDigitWords[10] = {
    "",
    "\xCB\xB9\xD6\xE8\xA7",  // หนึ่ง
    "\xCA\xCD\xA7",  // สอง
    "\xCA\xD2\xC1",  // สาม
    "\xCA\xD5\xE8",  // สี่
    "\xCB\xE9\xD2",  // ห้า
    "\xCB\xA1",  // หก
    "\xE0\xA8\xE7\xB4",  // เจ็ด
    "\xE1\xBB\xB4",  // แปด
    "\xE0\xA1\xE9\xD2",  // เก้า
};
// By position in a group of six: units, tens, hundreds, thousands, ten and hundred thousands.
constexpr const char* kPositionWords[7] = {
    "",
    "",
    "\xCA\xD4\xBA",  // สิบ
    "\xC3\xE9\xCD\xC2",  // ร้อย
    "\xBE\xD1\xB9",  // พัน
    "\xCB\xC1\xD7\xE8\xB9",  // หมื่น
    "\xE1\xCA\xB9",  // แสน
};
constexpr const char* kMillion = "\xC5\xE9\xD2\xB9";  // ล้าน
constexpr const char* kBaht = "\xBA\xD2\xB7";  // บาท
constexpr const char* kBahtExactly = "\xBA\xD2\xB7\xB6\xE9\xC7\xB9";  // บาทถ้วน
constexpr const char* kExactly = "\xB6\xE9\xC7\xB9";  // ถ้วน
constexpr const char* kSatang = "\xCA\xB5\xD2\xA7\xA4\xEC";  // สตางค์
constexpr const char* kPoint = "\xA8\xD8\xB4";  // จุด
constexpr const char* kZero = "\xC8\xD9\xB9\xC2\xEC";  // ศูนย์
constexpr const char* kTwenty = "\xC2\xD5\xE8";  // ยี่, the tens word for 2
constexpr const char* kOneAfterTens = "\xE0\xCD\xE7\xB4";  // เอ็ด
constexpr const char* kMinus = "\xC5\xBA";  // ลบ

constexpr uint32_t kMostUnitBytes = 30;
constexpr int kBahtDecimals = 2;
constexpr int kUnitDecimals = 5;

// The word of the digit at i, at position p of its group.
const char* DigitWord(const char* digits, size_t i, size_t p)
{
    int d = digits[i] - '0';
    if (p == 2 && d == 2) return kTwenty;
    if (p == 2 && d == 1) return "";  // ten alone
    if (p == 1 && d == 1 && i > 0 && digits[i - 1] != '0') return kOneAfterTens;
    return kDigitWords[d];
}

// A digit string of n > 0 digits in words: a leading group of (n - 1) mod 6 + 1 digits, then
// groups of six, each but the last followed by the million word. False when they do not fit.
bool AtThaiNumberWords(const char* digits, size_t n, ATThaiText* out)
{
    size_t i = 0;
    for (size_t group = (n - 1) % 6 + 1; i < n; group = 6) {
        for (size_t p = group; p >= 1; --p, ++i) {
            if (!out->Append(DigitWord(digits, i, p))) return false;
            if (digits[i] != '0' && !out->Append(kPositionWords[p])) return false;
        }
        if (i < n && !out->Append(kMillion)) return false;
    }
    return true;
}

// Each digit's word in turn, zero as its own word.
bool AtThaiDigitWords(const char* digits, ATThaiText* out)
{
    bool ok = true;
    for (const char* p = digits; *p && ok; ++p) ok = out->Append(*p == '0' ? kZero : kDigitWords[*p - '0']);
    return ok;
}

// The words of an amount's text: an empty text when the settings' separator is not in it.
bool AmountWords(const char* text, const char* unit, bool baht, ATThaiText* out)
{
    const char* separator = nullptr;
    uint32_t separatorLength = 0;
    if (!AtPrefsDecimalSeparator(&separator, &separatorLength) || !separatorLength) return true;
    const char* point = std::strstr(text, separator);
    if (!point) return true;
    char decimals[kATTextRoom];
    std::strcpy(decimals, point + separatorLength);
    if (!baht) {
        size_t n = std::strlen(decimals);
        while (n && decimals[n - 1] == '0') decimals[--n] = '\0';
    }
    // A negative amount reads as minus its magnitude.
    bool negative = *text == '-';
    if (negative) ++text;
    size_t integerDigits = size_t(point - text);
    if (negative &&
        (std::strspn(text, "0") < integerDigits || std::strspn(decimals, "0") < std::strlen(decimals)))
        if (!out->Append(kMinus)) return false;
    uint32_t before = out->length;
    if (!AtThaiNumberWords(text, integerDigits, out)) return false;
    if (out->length == before && !out->Append(kZero)) return false;
    if (!*decimals) return out->Append(baht ? kBahtExactly : unit);
    if (!baht) return out->Append(kPoint) && AtThaiDigitWords(decimals, out) && out->Append(unit);
    if (!out->Append(kBaht)) return false;
    if (std::strcmp(decimals, "00") == 0) return out->Append(kExactly);
    return AtThaiNumberWords(decimals, std::strlen(decimals), out) && out->Append(kSatang);
}

}  // namespace

void AtThaiBahtText(int32_t count)
{
    if (count < 1 || count > 2 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATThaiText unit;
    if (count == 2) {
        gFMCheckResult = 0;
        NStackClassifyAt(0);
        if (!NStackCheckArgType(0, kFMMaskString) || !ATThaiFromStack(FMNStackStringAt(0), &unit) ||
            unit.length > kMostUnitBytes) {
            ATReplaceArgsByErr(count);
            return;
        }
    } else {
        unit.Append(kBaht);
    }
    double amount = 0;
    if (!ATNumberAt(uint32_t(count - 1), &amount)) {
        ATReplaceArgsByErr(count);
        return;
    }
    const bool baht = std::strcmp(unit.bytes, kBaht) == 0;
    char digits[kATTextRoom];
    ATThaiText words;
    if (!FMFormatDigits(digits, amount, baht ? kBahtDecimals : kUnitDecimals, false) ||
        !AmountWords(digits, unit.bytes, baht, &words)) {
        ATReplaceArgsByErr(count);
        return;
    }
    ATThaiReplaceArgs(count, words);
}
