// The CELLENGINE tool's ids: its tool id, the classes its factory makes, the traits (interfaces)
// its objects answer, and the framework ids the engine's objects answer besides their own.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"

#include <cstdint>

inline constexpr uint32_t kCEToolGroup = 12;

TKClassId CEClassIdFromShort(uint16_t v);  // an id from a packed {index byte, group byte} word
// The resource index of a reserved-name or setting id (its text is 0xC0900 + the index).
uint32_t CEIdToResIndex(uint32_t id);
