// The kernel's registry of text tables: tables of text pointers entered at an index (the
// format names use 32, 33 and 34), which menus and dialogs read back. The tables stay their
// registrant's.
#pragma once

#include <cstdint>

inline constexpr uint32_t kTKCommandTableSlots = 64;

// Enters the table of count texts at index (replacing what was there; null empties it).
// An index beyond the registry is ignored.
void TKRegisterCommandTable(uint32_t index, const char* const* table, uint32_t count);
// The table at index and its count, or null and 0.
const char* const* TKCommandTable(uint32_t index, uint32_t* count);
