// What the interchange exporter and importer share: the address rule of the file form.
#pragma once

#include "core/formula/fmxchg.h"

#include <cstdint>

// How one side of the interchange treats the corners of a formula's references.
struct FMXchgAddressRule {
    bool convert;  // distances from the cell (otherwise addresses travel as they are)
    bool allRelative;  // every part as a distance, whatever its marks
    bool shortRows;  // row distances in 13 bits (formats other than 4101)
    CMCellAddr cell;  // the formula's global address
    uint32_t fileFirst;  // the first global sheet of the cell's file
};
FMXchgAddressRule FMXchgExportRule(FMCellPosition cell, uint32_t mode, uint32_t format);
FMXchgAddressRule FMXchgImportRule(FMCellPosition cell, uint32_t mode, uint32_t format);
// A corner into the file form; false when its row distance does not fit 13 bits.
bool FMXchgAddressOut(const FMXchgAddressRule& rule, CMCellAddr address, uint8_t marks, CMCellAddr* out);
CMCellAddr FMXchgAddressIn(const FMXchgAddressRule& rule, CMCellAddr address, uint8_t marks);
// Formats 4096 and 4098 carry 288 and 289 under each other's interchange names.
uint32_t FMXchgSwapNumber(uint32_t number, uint32_t format);
// The extended function that an add-in text of `length` bytes names ("@<<@Vyn>>" and its
// interchange name), its name copied into name (room bytes); 0 when it names none.
uint32_t FMXchgExtendedNumber(const char* text, size_t length, uint32_t format, char* name, uint32_t room,
                              uint32_t* nameLength);
// Whether the format writes 8-byte doubles and 32-bit packed numbers.
inline bool FMXchgWideNumbers(uint32_t format) { return format == kFMFormat4099 || format == kFMFormat4101; }
