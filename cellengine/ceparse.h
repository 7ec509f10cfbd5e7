// Typed text into values: numbers with their detected format word (decimals typed, scientific,
// percent, comma), sign parentheses, grouped thousands and fractions, then currencies, dates
// and times through the number-format tool. Texts are counted (length in bytes, at most
// 65535; a longer text is no value). Every parse sets the module's detected-format word and
// hands it out; the result is the characters used, and the caller takes the text as a value
// only when that is its whole length. Nothing here raises.
#pragma once

#include "core/formula/fmcellvalue.h"
#include "core/formula/fmpacked.h"

#include <cstdint>

// A typed value: number, else (the longer of) date or time; a cell's catalogue format
// (*cellFormat with bit 31) is tried first. 0 for an empty or blank text and a lone '(' or '-'.
uint16_t CEParseValue(const char* text, uint32_t length, CECellValue* value, uint32_t* word, bool packed,
                      const CECellValue* baseDate, const uint32_t* cellFormat);
// A signed number with blanks after it, else a currency form; the word stays in the module.
uint32_t CEParseNumber(const char* text, uint32_t length, CECellValue* value, bool packed);
// '-' or '(' signs, grouped thousands and a fraction (1 1/2).
uint32_t CEParseSignedNumber(const char* text, uint32_t length, CECellValue* value, uint32_t* word,
                             bool packed);
// Digits with the given decimal separator (null: the settings'); no signs, groups or fractions.
uint32_t CEParseNumberText(const char* text, uint32_t length, CECellValue* value, bool packed,
                           const char* decimal);
// Mode 3 dates or 4 times through the tool's category walk; 0 while no tool is registered.
uint32_t CEParseDateTime(int mode, const char* text, uint32_t length, CECellValue* value, uint32_t* word,
                         const CECellValue* baseDate);
// The tool's currency forms (mode 2); 0 while no tool is registered.
uint32_t CEParseCurrency(const char* text, uint32_t length, CECellValue* value, uint32_t* word, bool packed);
// With the one catalogue format *format (0 at once unless bit 31 is set): its full input
// scanner, or its date-and-time scanner.
uint32_t CEParseByFormat(const char* text, uint32_t length, CECellValue* value, uint32_t* word, bool packed,
                         const CECellValue* baseDate, const uint32_t* format);
uint32_t CEParseDateByFormat(const char* text, uint32_t length, CECellValue* value, uint32_t* word,
                             bool packed, const CECellValue* baseDate, const uint32_t* format);
// Scans decimal digits into record from *stored on (0: a fresh record, which takes a sign and
// skips leading zeros), with the decimal separator (null: the settings'), an exponent and '%';
// sets the detected word. The characters used, 0 for no number.
uint32_t CEScanDecimal(const char* text, uint32_t length, FMDigitRecord* record, uint32_t* stored,
                       const char* decimal);
uint32_t CEDetectedFormat();  // the module's detected-format word

// 1 when the NUL-terminated text starts with a label prefix (' " ^ | and \, which is the yen
// sign of a currency text in the Asian countries).
int CELabelPrefixTest(const char* text);
// 1 when the text starts like a value or a formula: # $ ( + - = @, a digit or the decimal separator.
int CEIsValueLead(const char* text);
// The decimal separator of the settings into text (at least 4 bytes, NUL-terminated) and *length.
void CEGetDecimalSeparator(char* text, uint32_t* length);
