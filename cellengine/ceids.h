// The CELLENGINE tool's ids: its tool id, the classes its factory makes, the traits (interfaces)
// its objects answer, and the framework ids the engine's objects answer besides their own.
#pragma once

#include "framework/kernel/tkclass.h"

#include <cstdint>

inline constexpr uint32_t kCEToolGroup = 12;

// Framework traits the engine's objects answer or ask for.
inline constexpr TKClassId kCETraitChildContainer = TKMakeTraitId(kTKFrameworkGroup, 26);  // 0x01FC3400
inline constexpr TKClassId kCETraitScriptHolder = TKMakeTraitId(kTKFrameworkGroup, 6);  // 0x01FC0C00
inline constexpr TKClassId kCETraitViewSet = TKMakeTraitId(kTKFrameworkGroup, 25);  // 0x01FC3200
inline constexpr TKClassId kCETraitRangeCommands = TKMakeTraitId(0, 91);  // 0x0100B600
// Classes of other tools that the engine makes or asks for.
inline constexpr TKClassId kCESheetRangeClass = 0x011A0600;  // the worksheet range (SHEET tool)
inline constexpr TKClassId kCESheetDisplayClass = 0x011A0800;  // the worksheet display database

TKClassId CEClassIdFromShort(uint16_t v);  // an id from a packed {index byte, group byte} word
// The resource index of a reserved-name or setting id (its text is 0xC0900 + the index).
uint32_t CEIdToResIndex(uint32_t id);
