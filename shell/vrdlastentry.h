// The set half of two properties of the application interface that other tools tell it:
// LastCellEntry, the text of the last entry stored into a cell (the worksheet's data entry
// sets it), and QandelVisible, whether the property panel is shown (the panel sets it).
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

inline constexpr uint32_t kVRDLastEntryRoom = 513;  // the last entry with its NUL

// VRDApplSetProperty (ordinal 3206): LastCellEntry keeps the value's text (at most 512 bytes,
// cut at a character's start); QandelVisible and other ids change nothing (no view of ours
// takes the panel's visibility).
void VRDApplSetProperty(const TKValue* value, uint32_t id);
// The text of the last entry ("" before the first): the application's last-entry buffer.
const char* VRDAppLastCellEntry();
