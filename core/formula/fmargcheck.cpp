// Argument checks and conversions of @function bodies: a misfit drops the arguments and
// leaves ERR, or NA when every misfit was NA.
#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"

namespace {

uint32_t Fail(uint32_t n)
{
    NStackFailArgs(n);
    return 0;
}

// In gFMCheckResult 0 means no misfit, 1 only NA so far, 2 anything else. NA after a string misfit
// leaves 2, and a missing entry gives 2.
void Misfit(uint32_t depth)
{
    FMStackValue* v = FMNStackAt(depth);
    bool na = v && (v->tag & ~kFMTagFromCell) == kFMTagNA;
    gFMCheckResult = na && gFMCheckResult <= 1 ? 1 : 2;
}

uint32_t Fits(uint32_t depth, uint8_t mask)
{
    FMStackValue* v = FMNStackAt(depth);
    return v && (v->tag & ~kFMTagFromCell & mask) ? 1 : 0;
}

// Classifies n arguments and checks them against one mask.
uint32_t CheckClassified(uint32_t n, uint8_t mask)
{
    // NStackClassifyArgs takes the deepest index, not a count, hence n - 1. It runs first because
    // the masks are tested against the tags it settles.
    NStackClassifyArgs(n - 1);
    return NStackCheckArgsMask(n, mask);
}

}  // namespace

// The choice rests on gFMCheckResult, so callers set it first, by hand where no check ran; every
// value but 1 gives ERR.
void NStackFailArgs(uint32_t n) { gFMCheckResult == 1 ? NStackDropPushNA(n) : NStackDropPushErr(n); }

uint32_t NStackCheckArgType(uint32_t depth, uint8_t mask)
{
    if (Fits(depth, mask)) return 1;
    FMStackValue* v = FMNStackAt(depth);
    // A range the mask does not take is swapped to the top, replaced by its cell's value and
    // swapped back. NStackDerefRange leaves one entry even on failure, so the order holds, and
    // Misfit then judges the new value.
    if (v && (v->tag & ~kFMTagFromCell) == kFMTagRange && !(mask & kFMMaskRange)) {
        NStackExchange(depth);
        NStackDerefRange();
        NStackClassifyAt(0);
        NStackExchange(depth);
        if (Fits(depth, mask)) return 1;
    }
    Misfit(depth);
    return 0;
}

// This only looks: no range is replaced and gFMCheckResult stays as it was.
uint32_t NStackTestArgsMask(uint32_t count, uint8_t mask)
{
    for (uint32_t d = 0; d < count; ++d)
        if (!Fits(d, mask)) return 0;
    return 1;
}

uint32_t NStackCheckArgsMask(uint32_t count, uint8_t mask)
{
    gFMCheckResult = 0;
    // The loop goes on after a misfit, since a later one can still turn NA into ERR.
    for (uint32_t d = 0; d < count; ++d) NStackCheckArgType(d, mask);
    return gFMCheckResult ? Fail(count) : 1;
}

uint32_t NStackCheckArgsPattern(uint32_t count, const uint8_t* masks)
{
    gFMCheckResult = 0;
    // Depth 0 is the last argument, so masks[0] belongs to it and the list runs backwards through
    // the call.
    for (uint32_t d = 0; d < count; ++d) NStackCheckArgType(d, masks[d]);
    return gFMCheckResult ? Fail(count) : 1;
}

void NStackClassifyArgs(uint32_t n)
{
    for (uint32_t d = 0; d <= n && d < FMNStackDepth(); ++d) NStackClassifyAt(d);
}

uint32_t NStackConvertNum(uint32_t n)
{
    gFMCheckResult = 0;
    for (uint32_t d = 0; d < n; ++d) {
        if (!NStackCheckArgType(d, kFMMaskValue)) continue;
        FMStackValue* v = FMNStackAt(d);
        if ((v->tag & ~kFMTagFromCell) != kFMTagNumber) {
            // Strings and blanks count as their zero slot; an owned text goes.
            double slot = (v->tag & kFMTagString) ? 0.0 : v->number;
            // Replacing the entry at the top and swapping it back keeps the other arguments in
            // their places.
            NStackExchange(d);
            FMNStackDrop();
            NStackPushReal(slot);
            NStackExchange(d);
        }
    }
    return gFMCheckResult ? Fail(n) : 1;
}

namespace {

uint32_t CheckNum(uint32_t n)
{
    NStackClassifyArgs(n - 1);
    // When all are numbers already, gFMCheckResult is not reset, so callers must go by the return
    // value.
    if (NStackTestArgsMask(n, kFMMaskNumber)) return 1;
    return NStackConvertNum(n);
}

}  // namespace

uint32_t NStackCheckNum1() { return CheckNum(1); }
uint32_t NStackCheckNum2() { return CheckNum(2); }
uint32_t NStackCheckNum4() { return CheckNum(4); }

uint32_t NStackCheckCompare2() { return CheckClassified(2, kFMMaskValue); }
uint32_t FMNStackCheckStr2() { return CheckClassified(2, kFMMaskString); }
uint32_t NStackArgToString() { return CheckClassified(1, kFMMaskString); }
uint32_t NStackCheckValue1() { return CheckClassified(1, kFMMaskAnyValue); }
uint32_t NStackCheckValue2() { return CheckClassified(2, kFMMaskAnyValue); }

uint32_t NStackCheckNoErr(uint32_t n)
{
    gFMCheckResult = 0;
    for (uint32_t d = 0; d < n; ++d) {
        uint8_t tag = NStackClassifyAt(d);
        if (tag == kFMTagErr)
            gFMCheckResult = 2;
        else if (tag == kFMTagNA && gFMCheckResult == 0)
            gFMCheckResult = 1;
    }
    return gFMCheckResult ? Fail(n) : 1;
}

uint32_t NStackDerefRange()
{
    if (!NStackIsRange()) {
        NStackDropPushErr(1);
        return 0;
    }
    CMRefHandle ref = FMNStackPopPointer();
    if (CMPushRefCellValue(ref, 1) == 0) return 1;
    FMNStackPushErr();
    return 0;
}

// Each generated table holds four masks, from the last argument on, and only the first count of
// them are read, so count must be 1 to 4.
#define FM_ARG_PATTERN_DEF(name, classify, count, m0, m1, m2, m3) \
    uint32_t name() \
    { \
        static constexpr uint8_t masks[] = {m0, m1, m2, m3}; \
        if (classify) NStackClassifyArgs(count - 1); \
        return NStackCheckArgsPattern(count, masks); \
    }
FM_ARG_PATTERNS(FM_ARG_PATTERN_DEF)
#undef FM_ARG_PATTERN_DEF

uint32_t NStackCheckPatF(uint32_t count)
{
    // One table serves both counts because it starts at the last argument; with two arguments the
    // third mask goes unread.
    static constexpr uint8_t masks[] = {0x27, 0x06, 0x06};
    if (count != 2 && count != 3) {
        gFMCheckResult = 2;
        return Fail(count);
    }
    NStackClassifyArgs(count - 1);
    return NStackCheckArgsPattern(count, masks);
}

uint32_t NStackCheckPatJ(uint32_t count)
{
    // Two tables are needed because 0x08 belongs to the first argument, whose depth is 2 with
    // three arguments and 3 with four.
    static constexpr uint8_t three[] = {0x27, 0x27, 0x08}, four[] = {0x27, 0x27, 0x27, 0x08};
    if (count != 3 && count != 4) {
        gFMCheckResult = 2;
        return Fail(count);
    }
    NStackClassifyArgs(count - 1);
    return NStackCheckArgsPattern(count, count == 3 ? three : four);
}
