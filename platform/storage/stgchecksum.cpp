// Page checksums of containers: two running 32-bit sums over the page's words, started from the
// page's number, so that a changed byte and a page found at another page's place both show.
#include "platform/storage/storage_internal.h"

#include <cstring>

namespace {

uint32_t Le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t Sum(const unsigned char* page, uint32_t size, uint64_t number)
{
    uint32_t a = uint32_t(number), b = uint32_t(number >> 32);
    for (uint32_t i = 0; i + 8 <= size - kStgPageReserve; i += 8) {
        a += Le32(page + i) + b;
        b += Le32(page + i + 4) + a;
    }
    return uint64_t(b) << 32 | a;
}

}  // namespace

StgPageLayout StgLayoutOf(const unsigned char* header)
{
    StgPageLayout layout;
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return layout;
    const uint32_t size = uint32_t(header[16]) << 8 | header[17];
    layout.pageSize = size == 1 ? 65536 : size;
    const uint32_t application =
        uint32_t(header[68]) << 24 | uint32_t(header[69]) << 16 | uint32_t(header[70]) << 8 | header[71];
    layout.summed = header[20] == kStgPageReserve;
    layout.consistent = application != kStgApplicationId || layout.summed;
    return layout;
}

void StgSealPage(unsigned char* page, uint32_t size, uint64_t number)
{
    uint64_t sum = Sum(page, size, number);
    for (int i = 0; i < kStgPageReserve; ++i) page[size - kStgPageReserve + i] = uint8_t(sum >> (8 * i));
}

bool StgPageIntact(const unsigned char* page, uint32_t size, uint64_t number)
{
    uint64_t sum = Sum(page, size, number);
    for (int i = 0; i < kStgPageReserve; ++i)
        if (page[size - kStgPageReserve + i] != uint8_t(sum >> (8 * i))) return false;
    return true;
}
