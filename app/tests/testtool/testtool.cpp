// A tool library as a sibling of the suite builds one: its entries are found by name, and it
// reaches the kernel only through the main library's ordinal table.
#include "framework/kernel/tktool.h"

#include "platform/win32/w32module.h"

#include <dlfcn.h>

namespace {

FARPROC Ordinal(uint16_t ordinal)
{
    void* main = dlopen("libmainvynw.so", RTLD_NOW | RTLD_NOLOAD);
    if (!main) return nullptr;
    auto list = reinterpret_cast<W32ModuleEntriesFn>(dlsym(main, W32_MODULE_ENTRIES_SYMBOL));
    size_t count = 0;
    const W32ModuleEntry* entries = list ? list(&count) : nullptr;
    FARPROC found = nullptr;
    for (size_t i = 0; i < count; ++i)
        if (entries[i].ordinal == ordinal) found = entries[i].address;
    dlclose(main);
    return found;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) TKcTool* TESTToolCt(uint32_t module)
{
    auto allocate = reinterpret_cast<void* (*)(uint32_t, uint16_t, TKPoolId)>(Ordinal(294));
    auto construct = reinterpret_cast<TKcTool* (*)(void*, uint32_t, uint16_t)>(Ordinal(3011));
    if (!allocate || !construct) return nullptr;
    return construct(allocate(sizeof(VRDcTool), kTKAllocTracked, kTKGeneralPool), module, 0);
}

extern "C" __attribute__((visibility("default"))) TKcTool* NULLToolCt(uint32_t) { return nullptr; }
