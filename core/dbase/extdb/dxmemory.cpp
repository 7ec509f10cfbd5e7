// The driver manager's memory: its pool "db", made at the first allocation, from which handles,
// texts and the configuration's entries come.
#include "core/dbase/extdb/dxmanager.h"

#include "framework/kernel/tkmemory.h"

#include <cstring>

namespace {

TKPoolId gPool = 0;

}  // namespace

void* DXAlloc(uint32_t size)
{
    // Exhaustion answers no block: the manager's callers turn it into its status.
    if (!gPool) gPool = TKPoolCreate(0, 0, "db", kTKCleanupNone);
    return gPool ? TKMemAlloc(gPool, size ? size : 1, kTKMemZeroFill, kTKCleanupNone) : nullptr;
}

void DXFree(void* block) { TKMemFree(block); }

char* DXStrDup(const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    auto* copy = static_cast<char*>(DXAlloc(uint32_t(n + 1)));
    if (copy && n) std::memcpy(copy, text, n);
    return copy;
}

void DXMemoryTerm()
{
    if (gPool) TKPoolDestroy(gPool);
    gPool = 0;
}
