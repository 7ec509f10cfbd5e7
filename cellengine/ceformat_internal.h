// Helpers shared by the formatting files.
#pragma once

#include "core/formula/fmcellvalue.h"

#include <cstdint>

// The number of a number, packed number or blank (0); false for texts, ERR and NA.
bool CENumberOfValue(const CECellValue* value, double* out);
// The layouts of ceformat.h into size bytes.
uint32_t CEFormatFixedIn(char* buffer, uint32_t size, const CECellValue* value, int decimals, int power);
uint32_t CEFormatCommaIn(char* buffer, uint32_t size, const CECellValue* value, int decimals);
uint32_t CEFormatCurrencyIn(char* buffer, uint32_t size, const CECellValue* value, int decimals);
uint32_t CEFormatExponentialIn(char* buffer, uint32_t size, const CECellValue* value, uint32_t decimals);
uint32_t UFFormatGeneralIn(char* buffer, uint32_t size, const CECellValue* value);
// A catalogue entry through UFFormatValue: the length, or 0 with an empty text on failure.
uint32_t CEFormatByCatalogue(char* buffer, uint32_t size, const CECellValue* value, uint32_t number,
                             uint32_t flags, uint32_t decimals);
