// Column numbers and column letters, both ways: 1 is A, 27 AA, 256 IV.
#include "core/atfunc/atsearch.h"

#include "core/formula/fmaddress.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

constexpr uint32_t kColumns = 256;

// The number that letters stand for (upper and lower case alike), 0 when they stand for none.
uint32_t LettersValue(const char* text)
{
    uint32_t value = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return 0;
        value = value * 26 + uint32_t(c - 'A' + 1);
        if (value > kColumns) return 0;
    }
    return value;
}

}  // namespace

void AtColumnLetters(int32_t count)
{
    if (count != 1 || FMNStackDepth() < 1) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint8_t kind = NStackClassifyAt(0);
    if (kind & kFMTagString) {
        uint32_t value = LettersValue(FMNStackStringAt(0));
        FMNStackDrop();
        value ? NStackPushReal(double(value)) : FMNStackPushErr();
        return;
    }
    if (kind != kFMTagNumber) {
        NStackDropPushErr(1);
        return;
    }
    double n = std::trunc(FMNStackAt(0)->number);
    FMNStackDrop();
    if (!(n >= 1 && n <= kColumns)) {
        FMNStackPushErr();
        return;
    }
    char letters[3];
    char* p = letters;
    FMPutColumnLetters(&p, uint32_t(n) - 1);
    FMNStackPushString(letters);
}
