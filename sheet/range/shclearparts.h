// Clearing chosen parts of every cell of a range: the contents, the named styles, the number
// formats and other format bits, the borders and the comments, each through the component that
// holds it.
#pragma once

#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TDcRange;

// The parts of an option word.
enum : uint32_t {
    kSHClearData = 0x01,
    kSHClearStyles = 0x02,
    kSHClearFormats = 0x04,
    kSHClearBorders = 0x08,
    kSHClearComments = 0x10,
    kSHClearScripts = 0x20,
};

// ClearByParts: options omitted (null, or flagged missing or empty) clear the data alone.
// Refused before anything changes with 0x8006C103 when the options touch data, comments or
// scripts and a protected sheet of the block holds a protected cell, and with 0x8006C102 when
// the layout is locked and the options are anything but data alone. Formats keep each cell's
// protection bit whatever fullFormat says. Rows are refitted when contents, styles or formats
// went; a property change (id 0) is announced in every case. Borders take with them the
// designer frames that lie wholly inside the range, on each of its worksheets.
void SHRangeClearByParts(TDcRange* range, const TKValue* options, uint32_t fullFormat);
