// Between the files of the query operations: the operation being run, its setup and finish, and
// the map that carries a record's values between the input and the output cursor.
#pragma once

#include "core/dbase/dbcrit_internal.h"

#include <cstdint>

// An output element and the input element of the same field.
struct DBValueLink {
    DBXElem* input;
    DBXElem* output;
};

struct DBOperation {
    DBQuery* query;
    uint8_t type;
    TKPoolId pool;
    TKChunkList* inputs;  // relations of the tables
    TKChunkList* outputs;  // the output range's relation
    TKChunkList* fields;  // DBFieldRef*: the fields the operation moves
    DBCritNode* criteria;
    DBCursor* input;
    DBCursor* output;
    DBValueLink* links;
    uint32_t linkCount;
    uint32_t operandMark;
    bool deferredBefore;
};

// Operation classes.
bool DBWithOutput(uint8_t type, const DBQuery* q);
bool DBTwoWay(uint8_t type);
bool DBFindType(uint8_t type);

// Starts an operation: the running state reset for the type, a fresh pool unless given; 0, or
// the failure to make the pool (then nothing is begun).
uint32_t DBQueryBegin(DBOperation& op, uint8_t type, DBQuery* q, TKPoolId pool);
void DBQuerySetup(DBOperation& op);  // raises
// Ends an operation whatever became of it: cursors closed, stores freed, the pool destroyed
// unless kept; the status the caller answers.
uint32_t DBQueryFinish(DBOperation& op, uint32_t status);
// Copies the values of the current record from the input elements to the output elements, or
// back.
void DBCopyValues(const DBOperation& op, bool toOutput);
bool DBValuesBlank(const DBOperation& op);  // every linked output value is blank

// Find mode.
struct DBFindState {
    DBCursor* cursor;
    TKPoolId pool;
    uint32_t operandMark;
    CMRefRecord range;  // the table's range, its rows those of the current record
};
extern DBFindState gDBFind;
uint32_t DBFindStart(DBOperation& op);  // the first matching record; raises
