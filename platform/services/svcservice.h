// Services of the system-services library, looked up by a four-character tag.
#pragma once

#include <cstdint>

// A tag is the 32-bit value whose bytes in memory are the four characters ("MEM " = 0x204D454D).
constexpr uint32_t SvcTag(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

inline constexpr uint32_t kSvcTagMemory = SvcTag("MEM ");  // SvcMemory
inline constexpr uint32_t kSvcTagSubAlloc = SvcTag("SAM ");  // SvcSubAlloc: frame contexts
static_assert(kSvcTagMemory == 0x204D454D && kSvcTagSubAlloc == 0x204D4153);

// Base of every service object; the library owns them for the whole process.
class SvcService {
public:
    virtual uint32_t Tag() const = 0;

protected:
    ~SvcService() = default;
};

// The service of a tag, or null when this library has none of that tag. Owned by the library.
SvcService* SvcGetService(uint32_t tag);
