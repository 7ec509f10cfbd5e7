// Any bytes as a resource archive: refused or read, never read out of bounds.
#include "platform/win32/w32resource_internal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto archive = W32ResourceArchive::FromBytes(std::vector<uint8_t>(data, data + size));
    if (archive) {
        for (uint32_t type : {2u, 4u, 5u, 10u, 303u})
            for (uint32_t id = 0; id < 4; ++id) archive->Find(type, id);
    }
    return 0;
}
