// Hexadecimal text of 32-bit two's complement words, both ways.
#include "core/atfunc/atconvert.h"

#include "core/atfunc/atmathargs.h"
#include "core/atfunc/attext_internal.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"
#include "core/string/cmstring.h"

#include <cmath>

namespace {

// Converts between hexadecimal text and signed 32-bit numbers, each body replacing its arguments
// on the value stack with one result or ERR.
constexpr uint32_t kMostDigits = 8;
constexpr double kWord = 4294967296.0;  // 2^32
constexpr double kHalfWord = 65536.0;

// Knows capitals only, so the caller folds case first; -1 marks any other character.
int HexDigitValue(uint32_t c)
{
    if (c >= '0' && c <= '9') return int(c - '0');
    if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
    return -1;
}

}  // namespace

void AtHexTextToNumber(int32_t count)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "s", kATCount32, &a)) return;
    const char* p = a.text[0];
    uint32_t word = 0, digits = 0;
    while (*p) {
        int v = HexDigitValue(CMNextCharUpper(&p));
        // Leading zeros count too; a ninth digit is refused before the shift could push the first
        // out of the word.
        if (v < 0 || ++digits > kMostDigits) {
            ATReplaceArgsByErr(count);
            return;
        }
        word = word << 4 | uint32_t(v);
    }
    // The cast makes the top bit the sign: FFFFFFFF gives -1. Empty text gives 0.
    ATReplaceArgsByNumber(count, int32_t(word));
}

void AtNumberToHexText(int32_t count)
{
    if (!ATTakeNumbers(count, 1, 1)) return;
    double t = FMTruncNudgedValue(FMNStackAt(0)->number);
    bool negative = t < 0;
    // Must precede the wrap: -2147483649 plus 2^32 is 2147483647, which would pass the later range
    // test.
    if (t < -kWord / 2) {
        NStackDropPushErr(1);
        return;
    }
    if (negative) t += kWord;
    // A non-negative number must fit in 31 bits, a negative one in the 32 of its complement.
    double high = std::trunc(t / kHalfWord);
    if (high > 0xFFFF || high < 0 || (!negative && high > 0x7FFF)) {
        NStackDropPushErr(1);
        return;
    }
    uint32_t word = uint32_t(high) << 16 | uint32_t(std::fmod(t, kHalfWord));
    char out[kMostDigits + 1];
    char* o = out + kMostDigits;
    *o = '\0';
    // Runs at least once, so zero yields "0"; 255 yields "FF", without leading zeros.
    do {
        *--o = "0123456789ABCDEF"[word & 0xF];
        word >>= 4;
    } while (word);
    FMNStackDrop();
    FMNStackPushString(o);
}
