// Fuzzes the reading of saved style pools: any bytes are refused or read, never a crash.
#include "platform/gfx/wsm.h"

#include <cstddef>
#include <cstring>

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

uint32_t Read(void* stream, void* buffer, uint32_t length)
{
    auto* b = static_cast<Bytes*>(stream);
    if (b->size - b->pos < length) return 1;
    std::memcpy(buffer, b->data + b->pos, length);
    b->pos += length;
    return 0;
}

uint32_t Discard(void*, const void*, uint32_t) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WSMHANDLE pool = WSMInit(1);
    Bytes b{data, size, 0};
    if (WSMSRead(pool, &b, Read, 0) == kWglOk) WSMSWrite(pool, nullptr, Discard, 0);
    WSMTerm(pool);
    return 0;
}
