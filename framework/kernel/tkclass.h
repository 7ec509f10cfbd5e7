// Class and trait ids: bit 24 always set, the tool group in bits 18-23 (63 the framework,
// 0 its application-level classes), bit 17 set for a class and clear for a trait, the
// 1-based index within the group in bits 9-16, bits 0-8 zero (a member number in command
// and property ids). A tool's own id is the bare group value.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

using TKClassId = uint32_t;

inline constexpr uint32_t kTKFrameworkGroup = 63;

constexpr TKClassId TKToolIdOfGroup(uint32_t group) { return 0x01000000u + (group << 18); }
constexpr TKClassId TKMakeClassId(uint32_t group, uint32_t index)
{
    return TKToolIdOfGroup(group) | 0x20000u | (index << 9);
}
constexpr TKClassId TKMakeTraitId(uint32_t group, uint32_t index)
{
    return TKToolIdOfGroup(group) | (index << 9);
}
constexpr uint32_t TKClassGroup(TKClassId id) { return (id >> 18) & 0x3F; }
constexpr uint32_t TKClassIndex(TKClassId id) { return (id >> 9) & 0xFF; }
// The id of the tool that owns a class, trait, command or property id.
constexpr TKClassId TKClassToolId(TKClassId id) { return id & ~0x3FFFFu; }
// A class id proper: index set, member bits clear, bits 17 and 24 set.
constexpr bool TKIsClassId(TKClassId id)
{
    return TKClassIndex(id) != 0 && (id & 0x1FF) == 0 && (id & 0x1020000) == 0x1020000;
}

// The classes the registry names by class name (VYN_NAMED_CLASS), with their ids.
struct TKClassNameRow {
    const char* name;
    TKClassId id;
};
inline constexpr TKClassNameRow kTKClassNames[] = {
#define VYN_NAMED_CLASS(name, value, folder) {#name, value},
#include "framework/ids/ids.inc"
};

// The name of a class id of the class-name table, or null (a static text).
const char* TKClassName(TKClassId id);
