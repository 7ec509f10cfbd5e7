// The edit-line scanner shared by the help topic and the reference commands.
#pragma once

#include "core/formula/fmscan.h"

#include <cstddef>
#include <cstdint>

enum class FMScanKind : uint8_t { kNone, kFunctionName, kBraces, kOperand };

// The token at the scan's end position: its kind and its bytes [start, stop).
struct FMScanToken {
    FMScanKind kind;
    size_t start, stop;
    size_t filePart;  // bytes of a "<<file>>" part in front of an operand
    bool formula;  // the text is a formula, not a label
};

// Scans text up to end (moved back to the start of its character); in the replace-by-name mode
// a text that ends in a delimiter, "," or "(" answers an empty operand at its end.
FMScanToken FMScanFormulaText(const char* text, size_t end, uint32_t mode);
// The construct at *position for a mode: as FMRangeTextAt.
uint32_t FMRangeTextAtFor(uint32_t mode, const char* text, uint32_t* position, uint32_t* length,
                          CMRefRecord* range, int* parse, size_t* filePart);
