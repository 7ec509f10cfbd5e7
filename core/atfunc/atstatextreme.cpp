// The smallest and largest value of a list: ERR outranks NA, and NA outranks any number.
#include "core/atfunc/atstat.h"

#include "core/atfunc/atstat_internal.h"
#include "core/formula/fmstack.h"

namespace {

struct Held {
    bool any;  // a value has been seen
    uint8_t kind;  // kFMTagNumber, kFMTagErr or kFMTagNA
    double number;
    bool larger;  // keep the larger value (max) rather than the smaller
};
Held gHeld;

// kind: kFMTagNumber, kFMTagErr or kFMTagNA.
void Keep(uint8_t kind, double x)
{
    if (!gHeld.any) {
        gHeld = {true, kind, x, gHeld.larger};
        return;
    }
    if (gHeld.kind == kFMTagErr) return;
    if (gHeld.kind == kFMTagNA) {
        if (kind == kFMTagErr) gHeld.kind = kind;
        return;
    }
    if (kind != kFMTagNumber)
        gHeld.kind = kind;
    else if (gHeld.larger ? x > gHeld.number : x < gHeld.number)
        gHeld.number = x;
}

void KeepExtreme()
{
    uint8_t kind = NStackClassifyAt(0);
    // Texts and blanks take part as 0.
    double x = kind == kFMTagNumber ? FMNStackAt(0)->number : 0.0;
    if (kind != kFMTagErr && kind != kFMTagNA) kind = kFMTagNumber;
    FMNStackDrop();
    Keep(kind, x);
}

void KeepExtremeOfRun(const uint64_t* bits, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        double x = FMRunNumber(bits, i);
        uint8_t kind = FMNumberErrKind(x);
        if (kind)
            Keep(kind, 0.0);
        else
            Keep(kFMTagNumber, x);
    }
}

void AtListExtreme(bool larger, int32_t count)
{
    uint32_t n = uint32_t(count), values;
    gHeld = {false, kFMTagNumber, 0.0, larger};
    if (!ATPushPlaceholder(n)) return;
    if (!ATWalkArgs(n, 1, ATListWalk(), KeepExtreme, KeepExtremeOfRun, &values) || !gHeld.any) {
        ATReplaceArgs(n, 1, FMErrValue());
        return;
    }
    double result = gHeld.kind == kFMTagErr  ? FMErrValue()
                    : gHeld.kind == kFMTagNA ? FMNAValue()
                                             : gHeld.number;
    ATReplaceArgs(n, 1, result);
}

}  // namespace

void AtListMin(int32_t count) { AtListExtreme(false, count); }
void AtListMax(int32_t count) { AtListExtreme(true, count); }
