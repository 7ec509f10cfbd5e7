// Core texts converted between code pages.
#include "core/string/cmstring.h"

namespace {

// Converts texts between code pages within a fixed room. Each path offers the kernel one byte less
// than the capacity and then ends the text itself, even when the conversion fails. A capacity of 0
// gives 0 with the destination untouched. The group conversion first points a shared code-page
// slot at the wanted group, so that slot keeps the last group asked for.
uint32_t Convert(char* destination, uint32_t capacity, const char* source, int32_t sourceLength,
                 TKCodePage from, TKCodePage to, uint32_t flags)
{
    if (!capacity) return 0;
    uint32_t size = capacity - 1;
    uint16_t secondary = 0;
    uint16_t rc = TKCharConvert(source, sourceLength, from, destination, &size, flags, to, &secondary);
    destination[size < capacity ? size : capacity - 1] = 0;
    return rc == 0 ? 1 : 0;
}

}  // namespace

uint32_t CMStrToSecond(char* destination, uint32_t capacity, const char* source, int32_t sourceLength)
{
    return Convert(destination, capacity, source, sourceLength, 1, 2, 2);
}

uint32_t CMStrConvert(char* destination, uint32_t capacity, const char* source, int32_t sourceLength)
{
    return Convert(destination, capacity, source, sourceLength, 2, 1, 0x42);
}

uint32_t CMStrConvertToGroup(uint8_t group, char* destination, uint32_t capacity, const char* source,
                             int32_t sourceLength)
{
    constexpr TKCodePage kGroupSlot = 4;
    // The slot must be set before the conversion, which names only the slot and not the group.
    if (!capacity || TKCharsetSetInfo(kGroupSlot, 256, group) != 0) return 0;
    uint32_t size = capacity - 1;
    TKConvertRecord r{source, sourceLength, 1, destination, &size, kGroupSlot};
    uint16_t rc = TKCharConvertRec(&r);
    destination[size < capacity ? size : capacity - 1] = 0;
    return rc == 0 ? 1 : 0;
}

uint8_t CMCodePageByte()
{
    uint16_t id = 0;
    uint8_t group = 0;
    TKCharsetGetInfo(1, &id, &group);
    return group;
}
