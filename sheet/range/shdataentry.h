// Data entry: text typed into a cell (or handed over by a script, a property or another tool)
// turned into the cell's contents: a label (by its prefix, the cell's label format, or a text
// that begins with a digit and does not compile), a value with the number format its typed
// form implies, or a compiled formula; a protected cell refuses. The contents property of a
// range stores an entry and fits its rows; the last entry is kept for the application.
#pragma once

#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TDcRange;

inline constexpr uint32_t kSHLastEntryRoom = 513;  // an entry's text with its NUL

// SHEnterCellData (ordinal 912): the text into cell {column, row, sheet} of the range's file.
// checkOnly 0 stores it; 1 stores and reports nothing. 0 when the entry is (or would be) stored,
// else the compile result of a text meant as a formula that does not compile (check-only; a
// store reports 0x8006C11B with the text and raises). A protected cell reports 0x8006C103 and
// raises in both modes. The owner worksheet's entry-error offset tells where compiling stopped.
uint32_t SHEnterCellData(TDcRange* range, const char* text, const uint16_t cell[3], uint32_t checkOnly);
// SHRangeEnterData (ordinal 298): the same into the range's first cell; a stored entry ends with
// the active view's end-of-entry refresh (callActiveViewHelper), which SHEnterCellData leaves
// to the command that enters its cells.
uint32_t SHRangeEnterData(TDcRange* range, const char* text, uint32_t checkOnly);
// The Range trait's contents (0x0118140F: set enters the text and fits the rows, get gives the
// first cell's entry text) and display text (0x01181410, get) of the first cell.
void SHRangeContentsProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode);
// The text a cell offers for editing: a label with the prefix of its alignment, a formula as
// text, a number in its edit form, the texts of ERR and NA; "" for a blank. Cut to the buffer.
void SHCellEntryText(TDcRange* range, const uint16_t cell[3], char* buffer, uint32_t size);
