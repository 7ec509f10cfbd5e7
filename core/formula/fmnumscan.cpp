// Scanning the number text of formulas.
#include "core/formula/fmnumscan.h"

#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Adds one to the 15 kept digits; a carry out of the first makes them 100...0 one place up.
void RoundUp(char* digits, int* exponent)
{
    for (int i = 14; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits[0] = '1';
    ++*exponent;
}

}  // namespace

bool FMScanNumber(const char** cursor, char decimalChar, FMDigitRecord* out)
{
    const char* p = *cursor;
    char kept[15];
    int count = 0;  // significant digits kept
    int pointShift = 0;  // places the kept digits stand left of the point
    bool seenDigit = false, seenPoint = false, roundUp = false, dropping = false;
    for (;; ++p) {
        if (IsDigit(*p)) {
            seenDigit = true;
            if (count == 0 && *p == '0') {
                if (seenPoint) --pointShift;  // a leading zero after the point
                continue;
            }
            if (count < 15) {
                kept[count++] = *p;
                if (!seenPoint) ++pointShift;
            } else {
                if (!dropping) roundUp = *p >= '5';
                dropping = true;
                if (!seenPoint) ++pointShift;
            }
        } else if (*p == decimalChar && decimalChar && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit) return false;
    int exponent = 0;
    if ((*p == 'E' || *p == 'e')) {
        const char* q = p + 1;
        bool minus = false;
        if (*q == '+' || *q == '-') minus = *q++ == '-';
        if (IsDigit(*q)) {
            int value = 0;
            for (int i = 0; i < 3 && IsDigit(*q); ++i) value = value * 10 + (*q++ - '0');
            exponent = minus ? -value : value;
            p = q;
        }
    }
    if (*p == '%') {
        exponent -= 2;
        ++p;
    }
    std::memset(out, 0, sizeof *out);
    std::memset(out->digits, '0', sizeof out->digits);
    std::memcpy(out->digits, kept, size_t(count));
    int e = count ? pointShift - 15 + exponent : 0;
    if (roundUp) RoundUp(out->digits, &e);
    out->exponent = int16_t(e < -32000 ? -32000 : e > 32000 ? 32000 : e);
    *cursor = p;
    return true;
}
