// Between the files of the database engine's selections: the tables, the field, the criteria,
// the memory they live in and the field operands of criteria formulas.
#pragma once

#include "core/atfunc/atcritmatch.h"
#include "core/cellmgr/cmaddr.h"
#include "core/formula/fmcode.h"

#include <cstdint>

// A worksheet table: its header row of field names, then a record a row.
struct DBRelation {
    CMCellAddr header;  // the first cell of the header row
    uint32_t columns;
    uint32_t records;
    uint32_t current;  // the record being tested, from 0
};

enum DBConditionKind : uint8_t {
    kDBCondCriterion,  // the field meets a criterion
    kDBCondError,  // the field holds ERR (or NA)
    kDBCondFormula,  // a criteria formula, evaluated for the record, is true
};

// One condition of a criteria row; the conditions of a row hold together.
struct DBCondition {
    DBConditionKind kind;
    uint8_t errorTag;  // kFMTagErr or kFMTagNA
    uint32_t relation, column;  // the field, for the first two kinds
    ATCriterion* criterion;
    const FMCode* code;  // the formula with field operands for the cells of its records
    DBCondition* next;
};
struct DBRow {
    DBCondition* first;
    DBRow* next;
};

struct DBSelection {
    char text;  // 0: read as a text, a selection's entry on the stack is empty
    DBRelation* relations;
    uint32_t relationCount;
    uint32_t fieldRelation, fieldColumn;
    DBRow* rows;  // any of them holds; none: every record
};

// Memory of the selections, freed at once when the outermost selection ends.
bool DBEnter();  // one more selection open; false when there is no memory for it
void DBLeave();
void* DBAlloc(uint32_t size);  // zeroed, or null
// Whether an entry's pointer is a selection opened and not yet walked; it is then walked.
bool DBTakeOpened(const void* selection);
CMCellAddr DBRecordCell(const DBRelation& r, uint32_t column);  // of the record being tested

void DBForgetFields();  // the field operands of criteria formulas, when the selections end

// The criteria of a range (names over rows of conditions): 0 or an error code.
uint32_t DBCriteriaFromRange(DBSelection* s, CMCellAddr first, CMCellAddr last);
// The criteria of the formula of the code's database call that the evaluation is at: 0 or an
// error code.
uint32_t DBCriteriaFromCode(DBSelection* s, const FMCode* code, uint32_t call);
// The field of a name in the selection's tables: the table and column, false when none has it.
bool DBLookupField(const DBSelection* s, const char* name, uint32_t* relation, uint32_t* column);
