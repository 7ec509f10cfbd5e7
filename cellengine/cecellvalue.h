// Reading and setting cells through the engine: raw contents and values as CECellValue
// records, and conversions between records, the evaluator stack and typed values.
#pragma once

#include "cellengine/cedoc.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/fmcellvalue.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

// CEGetCellValueRecord flags.
enum : uint32_t {
    kCEReadRecalc = 0x01,  // a pending recalculation runs before a formula is read
    kCEReadAttribute = 0x10,  // the attribute byte of the cell is filled in
};

// Both readers take the cell in one order, row, column, sheet (sheet counted in the document),
// and fill one CECellValue record.
// The raw cell: a label kind 16 with its text after the prefix; a number 1; a formula 2 with its
// current value, flags, code and code length; ERR 64, NA 128; a packed number as the number it
// stands for; anything else 0. 0, or 0x800cc125 for an address outside the grid or the document
// (the record then blank).
uint32_t CEGetCellValue(const CEDocument* doc, uint16_t row, uint16_t column, uint16_t sheet,
                        CECellValue* out);
// The value of a cell: a formula gives its value with kCEValueFromFormula added. With a holder
// whose reference is in an external file, the cell is read from that file (ERR while it is not
// loaded). 0 or 0x800cc125 as above.
uint32_t CEGetCellValueRecord(const CEDocument* doc, uint16_t row, uint16_t column, uint16_t sheet,
                              const CMRefRecord* holder, CECellValue* out, uint32_t flags);
uint32_t CEIntegerToValue(int32_t value, CECellValue* out);  // kind 1; 1
CECellValue CENumberValue(double x);  // kind 1
// Pushes a record on the evaluator stack by its kind (kind 4 as packed) and pops its number.
void CEValuePush(const CECellValue* record, double* out);
// Sets one cell from a record: 0 erases, 1 a number, 2 formula code (evaluated when
// recalculation is automatic), 4 a packed number, 16 a label with "'", 64 ERR, 128 NA; any
// other kind stores the value on top of the evaluator stack (popped; an empty stack is
// 0x800cc11c). A refusal is reported (CEReportError raises it); 0 otherwise.
uint32_t CESetCellValue(const CEDocument* doc, const CECellValue* record, uint16_t column, uint16_t row,
                        uint16_t sheet);
// A typed value from the parts of a record: kind 1 a number, 4 a packed number as a number,
// 16 a text, 64 and 128 the ERR and NA texts; any other kind clears the value.
void CEValueToTyped(TKValue* value, const CECellValue* record);
// A command's typed-value argument made a number in place (type 4): numbers and truth values as
// they are, a text read as a value or else evaluated as a formula seen from A1 of the document's
// first sheet. 0x800cc130 is reported for a text that gives no number and for other types.
void CEArgToNumber(TKValue* arg, const CEDocument* doc);
// The current date and time as one number (day serial plus the fraction of the day).
void CEDateTimeNow(CECellValue* out);
