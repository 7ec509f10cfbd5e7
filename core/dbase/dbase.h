// The database engine's side of the database @functions: the records of worksheet tables (a
// header row of field names, a record a row) that meet criteria, and the walk of one field's
// values in them. Criteria come from a criteria range (field names over rows of conditions: the
// conditions of a row hold together, any row will do) or from the criteria argument's formula,
// evaluated for each record. User-interface thread only; selections nest inside criteria formulas.
#pragma once

#include "core/cellmgr/cmaddr.h"

#include <cstdint>

// X(name, code)  why a selection is refused; the @function's result is ERR
#define DB_ERROR_CODES(X) \
    X(kDBErrNoMemory, 0x800bc101) /* no memory for the selection */ \
    X(kDBErrNotTable, 0x800bc108) /* an input that is not a range of one sheet */ \
    X(kDBErrNoField, 0x800bc113) /* a field that no table has */ \
    X(kDBErrCriteriaRows, 0x800bc125) /* a criteria range without a row below its names */ \
    X(kDBErrCriteriaSheets, 0x800bc13f) /* a criteria range of more than one sheet */ \
    X(kDBErrArgument, 0x800bc155) /* a field of the wrong kind, an offset with several tables */

enum DBErrorCode : uint32_t {
#define DB_ERROR_ENUM(name, code) name = code,
    DB_ERROR_CODES(DB_ERROR_ENUM)
#undef DB_ERROR_ENUM
};

// Replaces the count arguments on top (input ranges, field, criteria) by the three entries of a
// selection, or by ERR when it is refused.
void DBCriteriaArgs(uint32_t count);
// Removes the selection's entries and pushes the field value of every selected record in turn (a
// text as an owned copy; a blank is passed over), calling the accumulator, which pops it; the
// number of values delivered. On failure the top entry is replaced by ERR and 1 is answered.
uint32_t DBForEachFieldValue(void (*accumulator)());
// The cell of a field operand (opcode 215) of a criteria formula for the record being tested.
bool DBFieldCell(uint32_t operand, CMCellAddr* out);
int16_t DBCurrentRecordOffset();  // the record being tested, counted from 1; 0 when none is
