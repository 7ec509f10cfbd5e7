// Memory objects.
#include "platform/os2/os2.h"

#include <cstdlib>
#include <mutex>
#include <set>

namespace {

// Hands out zeroed heap blocks and records their addresses in a set under one mutex, so that
// DosFreeMem can recognise its own.
std::mutex mutex;
std::set<void*> objects;

}  // namespace

APIRET DosAllocMem(LPVOID* base, ULONG size, ULONG flags)
{
    if (!base || size == 0 || !(flags & PAG_COMMIT) || (flags & ~(PAG_READ | PAG_WRITE | PAG_COMMIT)))
        return ERROR_INVALID_PARAMETER;
    void* p = std::calloc(size, 1);
    if (!p) return ERROR_NOT_ENOUGH_MEMORY;
    std::lock_guard<std::mutex> lock(mutex);
    objects.insert(p);
    *base = p;
    return NO_ERROR;
}

APIRET DosFreeMem(LPVOID base)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The erase is both check and claim: of two threads freeing one address, one reaches free.
        if (!objects.erase(base)) return ERROR_INVALID_ADDRESS;
    }
    std::free(base);
    return NO_ERROR;
}
