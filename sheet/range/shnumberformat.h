// The number format of a range's cells as the %NumberFormat trait (0x01180800, its ids with the
// worksheet's in shsheetprops.h) serves it:
// the format, its category, its decimal places, the protection, hidden, parentheses and
// negative-colour bits and the symbol text, read and set by property, and the methods Format,
// FormatReset and ModifySymbol.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"
#include "sheet/model/shsheetprops.h"

#include <cstdint>

class TDcRange;

// The property handler (also of the Range trait's IsHidden): mode 16 reads (marked mixed when the cells differ, read-only while the
// layout is locked), mode 64 gives the format names of FormatNameSBar (all) and
// FormatNameQBox (the current category), mode 32 sets: refused with 0x8006C102 while the
// layout is locked; a set repaints the range, fits its rows and announces a change (id 0).
void SHRangeNumberFormatProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode);
// Format {format number, decimal places (omitted: the format's own)}: both applied at once.
void SHRangeFormat(TDcRange* range, const TKValue* args, uint32_t count);
void SHRangeFormatReset(TDcRange* range);  // the cells' format back to the default
// ModifySymbol {format number, symbol text, position}: the catalogue entry's symbol; refused
// with 0x8006C108 (no such format), 0x8006C109 (longer than 15 characters) or 0x8006C107 (the
// category has that code already).
void SHRangeModifySymbol(TDcRange* range, const TKValue* args, uint32_t count);
