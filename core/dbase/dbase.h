// The database engine: worksheet ranges, temporary record stores and external tables seen alike
// as relations of records, criteria in their normal form, joins, the query operations of the
// data query commands and the query tool (find, extract, unique, delete, modify, append, the
// values of a field), and the database @functions' selections. User-interface thread only; query
// operations do not nest, database @function selections may (inside criteria formulas).
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

#include "core/dbase/domatrix.h"  // the data-analysis tool's matrix inversion and product

// X(name, code)  the engine's statuses; every failure is raised through the kernel's frames and
// answered by the entry that caught it
#define DB_ERROR_CODES(X) \
    X(kDBErrNoMemory, 0x800bc101) /* a matrix, a working block or a normal form too large */ \
    X(kDBErrNoValueType, 0x800bc103) /* the listed field holds no value */ \
    X(kDBErrNoMoreRecords, 0x800bc105) /* no more records: ends every record loop */ \
    X(kDBErrOutputFull, 0x800bc106) /* the output range is full, or the value callback stopped */ \
    X(kDBWarnOutputFull, 0x400bc107) /* the output of a matrix extract is full (a warning) */ \
    X(kDBErrNotTable, 0x800bc108) /* no input range, or an input that is not a range */ \
    X(kDBErrCriteriaKind, 0x800bc109) /* a criteria range that is no reference */ \
    X(kDBErrNoOutput, 0x800bc10a) /* the output range is missing or no reference */ \
    X(kDBErrNoField, 0x800bc113) /* a field that no table has */ \
    X(kDBErrFilePart, 0x800bc114) /* a file part of a field name that names no open file */ \
    X(kDBErrNotSupported, 0x800bc11c) /* an operation that this kind of table does not have */ \
    X(kDBErrNotStarted, 0x800bc11d) /* a cursor used before its pass started */ \
    X(kDBErrRecordTooLarge, 0x800bc11e) /* a record that does not fit in a page */ \
    X(kDBErrNoDriver, 0x800bc120) /* an external table while no database driver is loaded */ \
    X(kDBErrFindInput, 0x800bc121) /* find over an input that is not a proper range */ \
    X(kDBErrCriteriaRows, 0x800bc125) /* a criteria range without a row below its names */ \
    X(kDBErrNotKept, 0x800bc128) /* modify replace without a kept extract */ \
    X(kDBErrNoFieldBound, 0x800bc129) /* no field of the output is a field of the input */ \
    X(kDBErrModifyChanged, 0x800bc12c) /* the kept records and the table no longer agree */ \
    X(kDBErrPastLastRow, 0x800bc12e) /* a table that would grow past the sheet's last row */ \
    X(kDBErrHeaderOnly, 0x800bc12f) /* an append source that is only its header row */ \
    X(kDBErrCannotChange, 0x800bc13b) /* a table that cannot delete, append or update */ \
    X(kDBErrNoFieldOperand, 0x800bc13e) /* a criterion that names no field */ \
    X(kDBErrSheets, 0x800bc13f) /* a range over more than one sheet */ \
    X(kDBErrInputs, 0x800bc140) /* a second input range where one is allowed */ \
    X(kDBErrPerRecord, 0x800bc141) /* what a query cannot evaluate record by record */ \
    X(kDBErrDate60, 0x800bc142) /* a date criterion of 29 February 1900 */ \
    X(kDBErrSelfReference, 0x800bc144) /* a criteria formula that refers to itself */ \
    X(kDBErrFoldedErr, 0x800bc14a) /* a part of a criteria formula that evaluates to ERR */ \
    X(kDBErrNesting, 0x800bc14b) /* criteria formulas nested too deep */ \
    X(kDBErrHeader, 0x800bc14d) /* a header cell that is no label, or a repeated field name */ \
    X(kDBErrAmbiguous, 0x800bc14e) /* a field name that two tables have */ \
    X(kDBErrModifyComputed, 0x800bc14f) /* a computed or aggregate field in a modify extract */ \
    X(kDBErrOverlapInput, 0x800bc153) /* an input range that overlaps the output range */ \
    X(kDBErrOverlapCriteria, 0x800bc154) /* a criteria range that overlaps the output range */ \
    X(kDBErrArgument, 0x800bc155) /* a database @function argument of the wrong kind */ \
    X(kDBErrMatrixGrow, 0x800bc156) /* a row or column cannot be added to a criteria matrix */ \
    X(kDBErrHeaderKind, 0x800bc15a) /* a header check of a reference to a deleted range */ \
    X(kDBErrCriteriaTable, 0x800bc15f) /* a criteria range of an unloaded file or an external table */ \
    X(kDBErrOperandCompile, 0x800dc110) /* an expression operand that does not compile */ \
    X(kDBErrRangeCheck, 0x800dc112) /* a database range whose header row is not all labels */

enum DBErrorCode : uint32_t {
#define DB_ERROR_ENUM(name, code) name = code,
    DB_ERROR_CODES(DB_ERROR_ENUM)
#undef DB_ERROR_ENUM
};

// Operation types of DBRunQueryOp.
enum DBQueryType : uint8_t {
    kDBQueryPrepare = 0,
    kDBQueryExtract = 1,
    kDBQueryFind = 2,  // the cell pointer follows
    kDBQueryUnique = 3,
    kDBQueryDelete = 4,
    kDBQueryPrepareModify = 5,
    kDBQueryPrepareAppend = 6,
    kDBQueryModifyExtract = 7,
    kDBQueryFindStay = 8,
    kDBQueryTextExtract = 9,  // native criteria text for a driver
    kDBQueryMatrixExtract = 10,
    kDBQueryMatrixUnique = 11,
    kDBQueryMatrixFind = 12,
    kDBQueryMatrixDelete = 13,
    kDBQueryMatrixModifyExtract = 14,
    kDBQueryPrepareWrite = 15,
    kDBQueryMatrixPrepareModify = 16,
    kDBQueryFieldValues = 17,
    kDBQueryPrepareOnly = 18,
};

// Criteria kinds of a query record.
enum : uint8_t {
    kDBCriteriaNone = 0,
    kDBCriteriaRange = 1,
    kDBCriteriaText = 2,
    kDBCriteriaMatrices = 3,
    kDBCriteriaMatricesModify = 4,  // modify replace only
};

// A query definition's answers about its fields (the callback of the query tool's definitions):
// callback(context, request, a, b, c) -> 0 or a status. Requests: 1 name (a: text) to handle
// (b: uint32_t*); 2 the code context for decompiling (a: CMCellAddr*); 7 a name for a new
// generated cell name (a: 16-byte record); 8 the name of handle a into b (room 1300) and
// whether its field holds text (c: uint32_t*); 5 and 6 per-handle notices (a handle, b argument,
// c: uint32_t* out flag).
using DBFieldCallback = uint32_t (*)(void* context, uint32_t request, uintptr_t a, uintptr_t b, uintptr_t c);

// The two criteria matrices of a query (DQC handles, 0 for none) and their definition.
struct DBCriteriaMatrices {
    uint32_t first;
    uint32_t second;
    void* context;
    DBFieldCallback callback;
};

// Type 17: each value text of the field as callback(context, 3, text, value type, &go on);
// answering 0 in *goOn stops the walk.
struct DBValueCallback {
    void* context;
    void (*callback)(void* context, uint32_t request, const char* text, uint8_t valueType, uint32_t* goOn);
};

struct DBCursor;

// The query record, filled by the caller.
struct DBQuery {
    CMRefRecord* const* inputs;  // the tables, null-terminated
    CMRefRecord* output;  // the output range (the table that receives or gives records)
    const char* fieldName;  // type 17: the field whose values are listed
    uint8_t criteriaKind;
    CMRefRecord* criteriaRange;  // kind 1
    const char* criteriaText;  // kind 2
    const DBCriteriaMatrices* matrices;  // kinds 3 and 4
    const DBValueCallback* values;  // type 17
    uint32_t count;  // out: records found, written, deleted or appended
    uint32_t countOnly;  // extracts count the records without writing them
    uint32_t driverWord;  // kept for the external driver layer during the operation
    CMRefRecord findRange;  // out (types 8 and 12): the table searched
    DBCursor* kept;  // a modify extract's result, until modify replace or cancel
    uint32_t keptPool;
};

// --- Query operations ---
// Runs one operation: 0, kDBWarnOutputFull when a matrix extract filled its output, or the
// status raised; kDBErrNoMoreRecords only from the finds (nothing found).
uint32_t DBRunQueryOp(uint8_t type, DBQuery* query);
uint32_t DBQueryAppend(DBQuery* query);  // the output range's records appended to the input table
uint32_t DBQueryModifyReplace(DBQuery* query);  // the kept records, as edited, written back
void DBQueryModifyCancel(DBQuery* query);  // the kept result dropped
// Find mode: action 0 ends it, 1 previous, 2 next, 3 last, 4 first matching record; the rows of
// range's corners become the current record's. 0, the status, or 0xFFFF for another action.
uint32_t DBFindMove(CMRefRecord* range, uint32_t action);
uint32_t DBFindKey();  // 0xFFFF: the engine keeps no keys for find mode
void DBFindEnd();  // ends find mode
uint32_t DBFindRowMatches(uint32_t row);  // 1 when the find table's record at that row index passes
uint32_t DBQueryLastCount();  // the record count of the last operation (-1: left to the table)
uint32_t DBQueryReset();  // 0: the last results forgotten

// --- Range checks ---
uint32_t DBCheckHeaderRow(const CMRefRecord* range);  // 1 when a header cell is no label; raises
uint32_t DBCheckDatabaseRange(const CMRefRecord* range);  // 0, else reports kDBErrRangeCheck
uint32_t DBDatabaseRowCount(const CMRefRecord* range);  // rows of a table whose header is all labels
// The range itself, or for a single cell the table around it (two blank rows or columns end it).
void DBTableExtent(const CMRefRecord* range, CMRefRecord* out);
// The effective format codes of count cells from the first into codes, or one code put on each,
// stepping by row (direction 0), column (1) or sheet (2).
void DBCellFormats(CMCellAddr first, uint32_t count, uint32_t* codes, uint32_t direction);
void DBSetCellFormats(CMCellAddr first, uint32_t count, uint32_t code, uint32_t direction);

// --- Database @functions ---
// Replaces the count arguments on top (input ranges, field, criteria) by the three entries of a
// selection, or by ERR when it is refused.
void DBCriteriaArgs(uint32_t count);
// Removes the selection's entries and pushes the field value of every selected record in turn (a
// text as an owned copy; a blank is passed over), calling the accumulator, which pops it; the
// number of values delivered. On failure the top entry is replaced by ERR and 1 is answered.
uint32_t DBForEachFieldValue(void (*accumulator)());
// The database field operand (opcode 215) of a record formula: its value pushed (true), and the
// cell it was read from; false for an operand the engine does not hold.
bool DBFieldValue(uint32_t operand);
bool DBFieldCell(uint32_t operand, CMCellAddr* out);
int16_t DBCurrentRecordOffset();  // the record being tested, counted from 1; 0 when none is

// --- Services of the tools above ---
// The worksheet's format codes and styles, which the worksheet tool keeps (the cell engine lends
// them); every entry may be null.
struct DBCellServices {
    uint32_t (*cellFormat)(CMCellAddr a) = nullptr;  // effective format code of a global cell
    uint32_t (*formatClass)(uint32_t code) = nullptr;  // 4 a date format, 5 a time format, else 0
    void (*setCellFormat)(CMCellAddr a, uint32_t code) = nullptr;  // a format code put on a global cell
    void (*copyCellStyle)(CMCellAddr target, CMCellAddr source) = nullptr;  // the source cell's style copied
    // The cell pointer (a global address) and the file of the active document, where the names
    // of external tables are defined.
    void (*currentCell)(CMCellAddr* cell, int16_t* file) = nullptr;
};
void DBSetCellServices(const DBCellServices* services);  // the table stays the caller's

// The engine's tables that stay active between operations (the external tables and the query
// tables that name them register here): their references are taken as changed when links are
// refreshed, and each is refreshed after a recalculation. Entries stay the caller's.
struct DBActiveTable {
    CMRefHandle reference;
    uint32_t (*refresh)(DBActiveTable* table);  // 0 or an error code
    DBActiveTable* next;
};
void DBTableRegister(DBActiveTable* table);
void DBTableUnregister(DBActiveTable* table);

// What the query tool offers the range commands while it lives (it sets them when it is made
// and takes them away when it goes): the query context of a query table object, with the
// table's definition made current, and the callback through which the engine asks that context
// about its fields. Null while there is no query tool.
struct DBQueryToolHooks {
    void* (*contextOf)(void* query);
    DBFieldCallback callback;
};
void DBSetQueryToolHooks(const DBQueryToolHooks* hooks);
const DBQueryToolHooks* DBGetQueryToolHooks();

// The engine's start-up: its hooks in the cell store's recalculation.
void DBEngineStartup();
void DBEngineShutdown();
