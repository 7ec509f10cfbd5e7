// The registry's ids by value, for diagnostics: the name and owning folder of an id. Values of
// different kinds may meet (a trait's property 0 is the trait's own id), so a lookup names its kind.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

enum class VYNIdKind : uint8_t { Tool, Class, Trait, Member, Notice, Message, Menu };

struct VYNIdName {
    uint32_t value;
    VYNIdKind kind;
    const char* name;
    const char* folder;
};

inline constexpr VYNIdName kVYNIdNames[] = {
#define VYN_TOOL(name, value, folder) {name, VYNIdKind::Tool, #name, folder},
#define VYN_CLASS(name, value, folder) {name, VYNIdKind::Class, #name, folder},
#define VYN_TRAIT(name, value, folder) {name, VYNIdKind::Trait, #name, folder},
#define VYN_MEMBER(name, trait, number, folder) {name, VYNIdKind::Member, #name, folder},
#define VYN_NOTICE(name, value, source, folder) {name, VYNIdKind::Notice, #name, folder},
#define VYN_MESSAGE(name, value, folder) {name, VYNIdKind::Message, #name, folder},
#define VYN_MENU(name, value, folder) {name, VYNIdKind::Menu, #name, folder},
#include "framework/ids/ids.inc"
};

// The row of the id of that kind, or null.
constexpr const VYNIdName* VYNIdRow(VYNIdKind kind, uint32_t value)
{
    for (const VYNIdName& row : kVYNIdNames)
        if (row.kind == kind && row.value == value) return &row;
    return nullptr;
}
// The name of the id of that kind, or null.
constexpr const char* VYNIdNameOf(VYNIdKind kind, uint32_t value)
{
    const VYNIdName* row = VYNIdRow(kind, value);
    return row ? row->name : nullptr;
}
