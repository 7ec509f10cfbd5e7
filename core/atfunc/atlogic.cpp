// The constant and kind-test @functions.
#include "core/atfunc/atlogic.h"

#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

namespace {

// The kinds a test answers 1 for, as tag bits.
constexpr uint8_t kKindNumericMask = kFMTagNumber | kFMTagBlank | kFMTagErr | kFMTagNA;

// One value: a range of several cells is no kind at all (0); one cell is tested for its value,
// and a reference that does not resolve counts as ERR.
void KindTest(uint8_t mask)
{
    if (NStackIsRange()) {
        const CMRefRecord* r = CMRefGet(FMNStackAt(0)->ref);
        CMRefRecord range;
        if (r && CMRefResolve(r, &range, 0) == 0 && range.first != range.last) {
            FMNStackDrop();
            FMNStackPushZero();
            return;
        }
    }
    NStackCheckValue1();
    uint8_t kind = NStackClassifyAt(0);
    FMNStackDrop();
    kind& mask ? FMNStackPushOne() : FMNStackPushZero();
}

}  // namespace

void AtConstNA(int32_t count) { NStackDropPushNA(uint32_t(count)); }
void AtConstErr(int32_t count) { NStackDropPushErr(uint32_t(count)); }

void AtConstFalse(int32_t count)
{
    FMNStackDropN(uint32_t(count));
    FMNStackPushZero();
}

void AtConstTrue(int32_t count)
{
    FMNStackDropN(uint32_t(count));
    FMNStackPushOne();
}

void AtConstBlank(int32_t count)
{
    FMNStackDropN(uint32_t(count));
    FMNStackPushBlank();
}

void AtKindIsNA(int32_t) { KindTest(kFMTagNA); }
void AtKindIsErr(int32_t) { KindTest(kFMTagErr); }
void AtKindIsNumeric(int32_t) { KindTest(kKindNumericMask); }
void AtKindIsText(int32_t) { KindTest(kFMTagString); }
void AtKindIsBlank(int32_t) { KindTest(kFMTagBlank); }
