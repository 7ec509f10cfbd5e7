// Numbers in the numerals of China, Taiwan and Korea: with the units of ten, hundred and thousand
// and the group units of every four places, or digit by digit; the fraction digit by digit after
// the decimal sign.
#include "udf/ufasian_internal.h"

#include <cstring>

namespace {

constexpr size_t kMostIntegerDigits = 16;

}  // namespace

uint32_t UFAsianNumerals(UFOut& out, const char* digits, int type, UFAsianCountry country)
{
    if (country != UFAsianCountry::kChina && country != UFAsianCountry::kTaiwan &&
        country != UFAsianCountry::kKorea)
        return 0;
    const UFAsianTable table = type == 2 || type == 4 ? UFAsianTable::kFormal : UFAsianTable::kPlain;
    const char* point = std::strchr(digits, '.');
    const size_t n = point ? size_t(point - digits) : std::strlen(digits);
    if (n > kMostIntegerDigits) return 0;
    const uint32_t before = out.length;
    auto numeral = [&](int index) { UFWriteAsianDigit(out, country, table, index); };
    if (n == 1 || type == 3 || type == 4) {
        for (size_t i = 0; i < n; ++i) numeral(digits[i] - '0');
    } else {
        // China and Taiwan write one zero sign for a run of zeros before a non-zero digit.
        const bool zeroSign = country != UFAsianCountry::kKorea;
        bool groupWritten = false, afterZero = false;
        for (size_t i = 0; i < n; ++i) {
            const int d = digits[i] - '0';
            const size_t p = n - 1 - i, place = p % 4, group = p / 4;
            if (place == 3) groupWritten = false;
            if (d != 0) {
                if (zeroSign && afterZero) numeral(kUFNumeralZeroSign);
                // 10 to 19 are written ten and the units.
                if (!(n == 2 && i == 0 && d == 1)) numeral(d);
                if (place > 0) numeral(kUFNumeralTen + int(place) - 1);
                groupWritten = true;
            }
            if (place == 0 && group > 0 && groupWritten) numeral(kUFNumeralTenThousand + int(group) - 1);
            afterZero = d == 0;
        }
    }
    if (point) {
        numeral(kUFNumeralPoint);
        for (const char* p = point + 1; *p; ++p) numeral(*p - '0');
    }
    if (out.length == before && n > 0) numeral(digits[n - 1] - '0');
    return out.length - before;
}
