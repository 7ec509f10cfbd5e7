// The number format of a range's cells as the %NumberFormat trait (0x01180800) serves it:
// the format, its category, its decimal places, the protection, hidden, parentheses and
// negative-colour bits and the symbol text, read and set by property, and the methods Format,
// FormatReset and ModifySymbol.
#pragma once

#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TDcRange;

inline constexpr uint32_t kSHTraitNumberFormat = 0x01180800;

// The trait's properties (a format is named by its 0-based number in the format catalogue).
enum : uint32_t {
    kSHPropFormatCategory = 0x01180800,
    kSHPropFormatCurBtnHide = 0x01180801,
    kSHPropFormatDecTxtHide = 0x01180802,
    kSHPropFormatSymbol = 0x01180803,
    kSHPropFormatSymbolPos = 0x01180804,
    kSHPropFormatNameSBar = 0x01180805,
    kSHPropFormatNameQBox = 0x01180806,
    kSHPropFormatDefaultCurrency = 0x01180807,
    kSHPropFormatName = 0x01180808,
    kSHPropFormatDecimals = 0x01180809,
    kSHPropIsFormatFreqUsed = 0x0118080A,
    kSHPropIsProtected = 0x0118080B,
    kSHPropIsParenthesized = 0x0118080C,
    kSHPropNegativesInColor = 0x0118080D,
    kSHPropFuriganaModeSBar = 0x0118080E,
    kSHPropFuriganaModeQBox = 0x0118080F,
    kSHPropFuriganaCharacter = 0x01180810,
    kSHPropFuriganaMode = 0x01180811,
    kSHPropUndoableFuriganaCharacter = 0x01180812,
};
// The trait's methods.
enum : uint32_t {
    kSHMethodFormat = 0x01180900,
    kSHMethodFormatReset = 0x01180901,
    kSHMethodModifySymbol = 0x01180902,
};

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
