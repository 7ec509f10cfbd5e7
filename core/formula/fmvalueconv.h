// What the cell engine lends the conversion @functions. Value text belongs to the engine: a text
// becomes a value, and a number becomes text in the engine's layouts, through the table that the
// engine registers at start-up. Until it does, no text is a value and no number has a text.
#pragma once

#include "core/formula/fmcellvalue.h"

#include <cstdint>

inline constexpr uint32_t kFMValueTextRoom = 513;  // bytes of every text buffer passed here
inline constexpr int kFMGeneralDecimals = -1;  // as many decimals as the number needs

struct FMValueConvHooks {
    // The typed value of text (length bytes) into *out; the bytes it used, 0 for none.
    uint32_t (*parseValue)(const char* text, uint32_t length, CECellValue* out) = nullptr;
    // x positionally with decimals (0 to 15, or kFMGeneralDecimals), thousands separators when
    // grouped and a leading '-' when negative; the length, 0 when there is no text.
    uint32_t (*formatDigits)(char* out, double x, int decimals, bool grouped) = nullptr;
    // x as mantissa and exponent with decimals (or kFMGeneralDecimals); 0 out of range.
    uint32_t (*formatExponential)(char* out, double x, int decimals) = nullptr;
    // x by a classic format code; the length.
    uint32_t (*formatByCode)(char* out, double x, uint32_t code) = nullptr;
    // The country of the international settings (dialling code: 81 Japan, 82 Korea, 86 China,
    // 886 Taiwan); 0 when there are none.
    int32_t (*country)() = nullptr;
};
void FMSetValueConvHooks(const FMValueConvHooks* hooks);  // the table stays the caller's; null: none
const FMValueConvHooks* FMGetValueConvHooks();  // the table registered, or null

// The entries of the table, or their answers without one (0: no value, no text, no country).
// Out buffers hold kFMValueTextRoom bytes and are NUL-terminated.
uint32_t FMParseValue(const char* text, uint32_t length, CECellValue* out);
uint32_t FMFormatDigits(char* out, double x, int decimals, bool grouped);
uint32_t FMFormatExponential(char* out, double x, int decimals);
uint32_t FMFormatByCode(char* out, double x, uint32_t code);
int32_t FMSettingsCountry();
