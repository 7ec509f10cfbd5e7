// A number as text by a format code: fixed decimals, grouped thousands, scientific notation, or
// the shortest general form that fits a width.
#include "core/atfunc/atconvert.h"

#include "core/atfunc/atmathargs.h"
#include "core/atfunc/attext_internal.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmvalueconv.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMostDecimals = 15;  // what the digit layout writes; more are zeros appended
constexpr int32_t kFixedCodesLast = 116;  // code c: c decimals
constexpr int32_t kGroupedCodes = 1000;  // 1000 + c: grouped, c decimals
constexpr int32_t kWidthCodes = 10000;  // 10000 + w: the shortest form in w characters
constexpr uint32_t kScientificCode = 0x10;

// Fixed notation with decimals; past 15 the further places are zeros.
uint32_t FormatFixed(char* out, double x, int32_t decimals, bool grouped)
{
    uint32_t n = FMFormatDigits(out, x, std::min<int32_t>(decimals, kMostDecimals), grouped);
    if (n == 0 || decimals <= kMostDecimals) return n;
    uint32_t zeros = uint32_t(decimals - kMostDecimals);
    if (n + zeros > kATTextMost) return 0;
    std::memset(out + n, '0', zeros);
    out[n + zeros] = '\0';
    return n + zeros;
}

// The shortest general form in w characters: positional while it fits, else scientific.
uint32_t FormatInWidth(char* out, double x, int32_t w)
{
    int e = FMDecimalExponent(x);
    int neg = x < 0 ? 1 : 0;
    int least, decimals;
    if (x == 0) {
        least = 1;
        decimals = 0;
    } else if (e >= 0) {
        least = e + 1 + neg;
        decimals = x == FMTruncNudgedValue(x) ? 0 : w - least - 1;
    } else {
        least = 2 - e + neg;
        decimals = w - 2 - neg;
    }
    if (w >= least) {
        if (decimals <= 0) return FMFormatDigits(out, x, 0, false);
        uint32_t n = FMFormatDigits(out, x, kFMGeneralDecimals, false);
        if (n <= uint32_t(w)) return n;
        return FMFormatDigits(out, x, std::min(decimals, kMostDecimals), false);
    }
    if (w < 6 + neg) return 0;
    uint32_t n = FMFormatExponential(out, x, kFMGeneralDecimals);
    if (n <= uint32_t(w)) return n;
    return FMFormatExponential(out, x, std::max(w - 7 - neg, 0));
}

uint32_t FormatByCode(char* out, double x, int32_t c)
{
    out[0] = '\0';
    if (c >= 0 && c <= kFixedCodesLast) return FormatFixed(out, x, c, false);
    if (c >= kGroupedCodes && c <= kGroupedCodes + kFixedCodesLast)
        return FormatFixed(out, x, c - kGroupedCodes, true);
    if (c >= -18 && c <= -1) {
        // Codes below -16 count as -16.
        uint32_t places = uint32_t(std::min(-c - 1, kMostDecimals));
        return FMFormatByCode(out, x, kScientificCode + places);
    }
    if (c >= kWidthCodes && c <= kWidthCodes + int32_t(kATTextMost))
        return FormatInWidth(out, x, c - kWidthCodes);
    return 0;
}

}  // namespace

void AtNumberToText(int32_t count)
{
    if (!ATTakeNumbers(count, 2, 2)) return;
    int32_t code = NStackPopInt();
    char out[kATTextRoom];
    uint32_t n = FormatByCode(out, FMNStackAt(0)->number, code);
    FMNStackDrop();
    n ? FMNStackPushString(out) : FMNStackPushErr();
}
