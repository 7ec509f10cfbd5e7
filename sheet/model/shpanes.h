// The pane records a worksheet keeps for the panes of its views: added and removed for the
// views, shifted when rows or columns change size, and stored with the sheet as record 667.
#pragma once

#include <cstdint>

class SHcMVDS;
struct SHStream;

inline constexpr uint16_t kSHTagPane = 667;

struct SHPaneRecord {
    int32_t first, second;  // positions in units
    uint16_t words[4];
    uint32_t flags;
};

// The record appended to the worksheet's pane list; its index.
uint32_t SHPaneAdd(SHcMVDS* ws, const SHPaneRecord& record);
void SHPaneRemove(SHcMVDS* ws, uint32_t index);  // nothing for an index past the list
uint32_t SHPaneCount(const SHcMVDS* ws);
SHPaneRecord* SHPaneAt(SHcMVDS* ws, uint32_t index);  // null past the list
// Record 667 (old forms keep the positions x 128 / 10; writers before 970201 a word and a
// flag instead of the flags); reading limits the second word to 256.
void SHPaneWrite(const SHPaneRecord& record, SHStream& s);
SHPaneRecord SHPaneRead(SHStream& s);
