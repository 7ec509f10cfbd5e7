// Typed values, number text and formula text turned into numbers and value text by the cell
// API, and the value-text services that the engine lends the formula decompiler, the evaluator and
// the conversion @functions.
#pragma once

#include "cellengine/cedoc.h"
#include "core/formula/fmcellvalue.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fminfohooks.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmvalueconv.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

inline constexpr uint32_t kCEFormatGeneral = 0x71;  // the classic general format code 113

// Turns a typed value into a number in place (type 4): numbers, integers and truth values as
// they are; a text that parses whole as a value, with *format the detected format; else a text
// compiled as a formula in the document (the active one when null) at origin (the current cell
// when null) and evaluated to a number, with *format 113. When neither works the value gets
// flag 0x10 and 0x800cc130 is reported, which raises it.
void CETypedToCellValue(TKValue* value, const CEDocument* doc, const uint16_t origin[3], uint32_t* format);
// Parses a number from the text; when one was parsed it is pushed on the evaluator stack and
// written to *out. The bytes parsed.
uint32_t CEScanNumber(const char* text, CECellValue* out);
// The number in the general format into out (at least 513 bytes); the text's length.
uint32_t CEFormatNumberGeneral(char* out, double number);
// Replaces formula text in buffer (513 bytes or more) by the text of its value in the display
// width: 0 for an empty text; -1 when the text does not start like a value or formula or does not
// compile (*length then the compiler's error offset); 1 when it was replaced (*length the new
// text's length).
int32_t CEFormulaTextToValueText(uint32_t width, char* buffer, const CEDocument* doc, uint32_t* length);
// The engine's value parsing, general format and current cell, lent to the decompiler (static).
const FMValueTextHooks* CEValueTextHooks();
// The engine's add-in call, current cell and script tests and the database engine's selections,
// lent to the evaluator (static).
const FMEvalHooks* CEEvalHooks();
// The engine's value parsing, number layouts and settings country, lent to the conversion
// @functions (static).
const FMValueConvHooks* CEValueConvHooks();
// The date conversions, date text, value text and settings, lent to the date and information
// @functions (static).
const FMInfoHooks* CEInfoHooks();
