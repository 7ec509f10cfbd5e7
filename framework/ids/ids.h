// The one registry of ids: tools, classes, traits, their members (properties, notices and
// commands), notice codes and the messages of views and books. Each is a row of one table below,
// with its value and the folder that owns it; every other folder names it from here. The check
// scripts/check-ids fails a value written twice or an id defined outside these tables.
#pragma once

#include <cstdint>

#define VYN_TOOL(name, value, folder) inline constexpr uint32_t name = value;
#define VYN_CLASS(name, value, folder) inline constexpr uint32_t name = value;
#define VYN_TRAIT(name, value, folder) inline constexpr uint32_t name = value;
#define VYN_MEMBER(name, trait, number, folder) inline constexpr uint32_t name = (trait) + (number);
#define VYN_NOTICE(name, value, source, folder) inline constexpr uint32_t name = value;
#define VYN_MESSAGE(name, value, folder) inline constexpr uint32_t name = value;
#define VYN_MENU(name, value, folder) inline constexpr uint32_t name = value;
#include "framework/ids/ids.inc"
