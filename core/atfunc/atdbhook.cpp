// The five database @functions whose bodies another component installs: each calls its hook,
// or gives ERR while none is installed.
#include "core/atfunc/atcriteria.h"

#include "core/formula/fmstack.h"

namespace {

constexpr int32_t kHooks = 5;
FMBody gHooks[kHooks] = {};

void Call(int32_t index, int32_t count)
{
    if (gHooks[index]) {
        gHooks[index](count);
        return;
    }
    NStackDropPushErr(count > 0 ? uint32_t(count) : 0);
}

}  // namespace

FMBody AtDbSetHook(FMBody function, int32_t index)
{
    if (index >= 0 && index < kHooks) gHooks[index] = function;
    return function;
}

void AtDbHookCallA(int32_t count) { Call(0, count); }
void AtDbHookCallB(int32_t count) { Call(1, count); }
void AtDbHookCallC(int32_t count) { Call(2, count); }
void AtDbHookCallD(int32_t count) { Call(3, count); }
void AtDbHookCallE(int32_t count) { Call(4, count); }
