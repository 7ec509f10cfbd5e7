// The entries of the engine's libraries. Only instances and runtimes these entries made are
// ever freed or closed through them.
#include "script/engine/scriptengine.h"

#include "framework/kernel/tkcomponent.h"
#include "platform/win32/w32module.h"
#include "script/engine/seinstance.h"
#include "script/engine/seruntime.h"

#include <iterator>
#include <set>

namespace {

// Makes and destroys the engine's instances and runtimes behind plain function tables that are
// registered under library names. Each successful make or open records the new object's pointer in
// a live set, and the matching free or close deletes only a pointer it can erase from that set. A
// runtime opens only on an instance still in its set, so a caller makes an instance first and
// opens on it afterwards.
constexpr uint16_t kRefused = 1;
constexpr uint16_t kNoDebugger = 1;

// The set is built on the first call, so it does not depend on the start-up order of other
// statics.
std::set<SEcInstance*>& Instances()
{
    static std::set<SEcInstance*> live;
    return live;
}
std::set<SERuntime*>& Runtimes()
{
    static std::set<SERuntime*> live;
    return live;
}

uint16_t MakeInstance(const char*, const char*, SEHostCallback host, const char*, uint32_t, uint32_t,
                      uint32_t, SEcInstance** out, uint32_t, uint32_t)
{
    if (!out) return kRefused;
    auto* instance = new SEcEngineInstance(host);
    Instances().insert(instance);
    *out = instance;
    return 0;
}

void FreeInstance(SEcInstance* instance)
{
    // erase answers 0 for null, an unknown pointer or one already freed, so a second free does
    // nothing. The cast holds because MakeInstance adds only SEcEngineInstance objects.
    if (Instances().erase(instance)) delete static_cast<SEcEngineInstance*>(instance);
}

uint16_t OpenRuntime(uint32_t, uintptr_t, SERuntimeCallback callback, SEcInstance* instance, uint32_t,
                     const char*, uint32_t, const char* title, SERuntime** out)
{
    if (!out) return kRefused;
    *out = nullptr;
    // Must come before the cast below: an address that is not in the set is refused without being
    // read.
    if (!Instances().count(instance)) return kRefused;
    auto* runtime =
        new SEcEngineRuntime(static_cast<SEcEngineInstance*>(instance), callback, title ? title : "");
    Runtimes().insert(runtime);
    *out = runtime;
    return 0;
}

void CloseRuntime(SERuntime* runtime)
{
    if (Runtimes().erase(runtime)) delete static_cast<SEcEngineRuntime*>(runtime);
}

// There is no debugger: the tool reports it as a debugger that does not start.
uint16_t OpenDebugger(uint32_t, SERuntime*, SEDebugSupport*, SEDebugger** out)
{
    if (out) *out = nullptr;
    return kNoDebugger;
}

const W32ModuleEntry kInstanceEntries[] = {
    {nullptr, kSEMakeInstanceEntry, reinterpret_cast<FARPROC>(MakeInstance)},
    {nullptr, kSEFreeInstanceEntry, reinterpret_cast<FARPROC>(FreeInstance)},
};
const W32ModuleEntry kRuntimeEntries[] = {
    {nullptr, kSERuntimeOpenEntry, reinterpret_cast<FARPROC>(OpenRuntime)},
    {nullptr, kSERuntimeCloseEntry, reinterpret_cast<FARPROC>(CloseRuntime)},
};
const W32ModuleEntry kDebuggerEntries[] = {
    {nullptr, kSEDebuggerOpenEntry, reinterpret_cast<FARPROC>(OpenDebugger)},
};

}  // namespace

void SERegisterEngine()
{
    W32RegisterModule(kSEScriptLibrary, kInstanceEntries, std::size(kInstanceEntries));
    W32RegisterModule(VKMGetComponentLibraryName(kSERuntimeComponent), kRuntimeEntries,
                      std::size(kRuntimeEntries));
    W32RegisterModule(VKMGetComponentLibraryName(kSEDebuggerComponent), kDebuggerEntries,
                      std::size(kDebuggerEntries));
}
