// The arguments of the text and conversion bodies: their checks by spec, counts taken by the
// 16-bit or the 32-bit conversion, and the result in their place.
#include "core/atfunc/attext_internal.h"

#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kSpecMost = 4;
constexpr double kAllCount = 512;

// The numeric view of an entry that passed the value mask: texts and blanks count as 0.
double NumberAt(uint32_t depth)
{
    const FMStackValue* v = FMNStackAt(depth);
    return (v->tag & kFMTagNumber) ? v->number : 0.0;
}

int32_t Convert(double x, ATCountConversion conversion)
{
    double t = std::trunc(x);
    if (conversion == kATCount16) return t < -32768 || t >= 32768 ? -32768 : int32_t(t);
    return t < -2147483648.0 || t >= 2147483648.0 ? INT32_MIN : int32_t(t);
}

}  // namespace

bool ATTakeTextArgs(int32_t count, const char* spec, ATCountConversion conversion, ATTextArgs* out)
{
    uint32_t n = uint32_t(std::strlen(spec));
    if (count < 0 || uint32_t(count) != n || n > kSpecMost || n > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return false;
    }
    if (n == 0) return true;
    // The masks by depth: the last argument is on top.
    uint8_t masks[kSpecMost];
    for (uint32_t i = 0; i < n; ++i) masks[n - 1 - i] = spec[i] == 's' ? kFMMaskString : kFMMaskValue;
    NStackClassifyArgs(n - 1);
    if (!NStackCheckArgsPattern(n, masks)) return false;
    uint32_t texts = 0, numbers = 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t depth = n - 1 - i;
        if (spec[i] == 's') {
            out->text[texts++] = FMNStackStringAt(depth);
            continue;
        }
        int32_t k = Convert(NumberAt(depth), conversion);
        if (k < 0) {
            AtCheckArgCount(count, 0);
            return false;
        }
        out->number[numbers++] = k;
    }
    return true;
}

void AtCountArgOrAll()
{
    uint8_t kind = NStackClassifyAt(0);
    if (kind != kFMTagErr && kind != kFMTagNA) return;
    FMNStackDrop();
    NStackPushReal(kAllCount);
}

void ATReplaceArgsByText(int32_t count, const char* text)
{
    FMNStackDropN(uint32_t(count));
    FMNStackPushString(text);
}

void ATKeepFirstArg(int32_t count) { FMNStackDropN(uint32_t(count - 1)); }

void ATReplaceArgsByNumber(int32_t count, double x)
{
    FMNStackDropN(uint32_t(count));
    NStackPushReal(x);
}

void ATReplaceArgsByErr(int32_t count) { NStackDropPushErr(uint32_t(count)); }
