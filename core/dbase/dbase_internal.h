// Between the files of the database engine: relation kinds, relations, field references,
// transfer elements, cursors, the engine's memory and the state of the running operation.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"
#include "core/dbase/dbase.h"
#include "core/formula/fmcode.h"
#include "framework/kernel/tkchunk.h"
#include "framework/kernel/tkmemory.h"

#include <cstdint>

struct DBCritNode;
struct DBCursor;
struct DBExtCursor;
struct DXNode;
struct DBFieldRef;
struct DBRelation;
struct DBScreenEntry;
struct DBTempFile;

// --- Memory ---
// Blocks of a pool, zeroed; 0 stands for the engine's own pool "db". Exhaustion raises.
void* DBAlloc(TKPoolId pool, uint32_t size);
char* DBStrDup(TKPoolId pool, const char* text);
TKPoolId DBEnginePool();
TKPoolId DBNewPool();  // a fresh "db" pool of an operation
// A list of elements of size bytes in a pool (0: the engine's).
TKChunkList* DBNewList(uint32_t size, uint32_t perChunk, TKPoolId pool);
inline uint32_t DBCount(const TKChunkList* list) { return list ? TKChunkListCount(list) : 0; }
void* DBAt(TKChunkList* list, uint32_t index);  // the element at index, or null
// Lists of pointers.
void DBPush(TKChunkList* list, const void* pointer);
void* DBPointerAt(TKChunkList* list, uint32_t index);

// Field operands of record formulas are opcode 215 with a 32-bit handle of a field reference or
// of a transfer element; the handles stay valid until the operation (or the outermost
// @function selection) that made them ends.
enum DBOperandKind : uint8_t { kDBOperandField = 1, kDBOperandElem = 2 };
uint32_t DBOperandHandle(DBOperandKind kind, void* target);
DBOperandKind DBOperandOf(uint32_t handle, void** target);  // 0 for a handle not in use
// The field that the field operand at p reads: its own, or its transfer element's source; null
// for a handle not in use.
const DBFieldRef* DBOperandField(const FMCode* p);
uint32_t DBOperandMark();
void DBOperandRelease(uint32_t mark);  // handles made after the mark are given back
// The engine's pool and handles given back once no operation, find or selection is open.
void DBEngineRelease();
bool DBFindActive();

// --- Relations ---
// Capabilities.
enum : uint16_t {
    kDBCapAppend = 0x08,
    kDBCapUpdate = 0x10,
    kDBCapDeleteRecord = 0x20,
    kDBCapDeleteMatching = 0x80,
    kDBCapJoin = 0x0800,
    kDBCapCriteria = 0x1000,
    kDBCapSorted = 0x2000,
    kDBCapDistinct = 0x4000,
    kDBCapTable = 0x8000,
};

// Field reference and transfer element flags.
enum : uint8_t {
    kDBFieldColumn = 0x01,  // a field reference bound as a column of the table; an element: output
    kDBFieldCriteria = 0x02,  // used by criteria
    kDBFieldComputed = 0x04,
    kDBAggCount = 0x08,
    kDBAggMin = 0x10,
    kDBAggMax = 0x20,
    kDBAggSum = 0x40,
    kDBAggAvg = 0x80,
};
inline constexpr uint8_t kDBFieldOutput = kDBFieldColumn;

// Value types of transfer elements and record slots.
enum : uint8_t {
    kDBValueRaw = 0,  // text in a driver's code page
    kDBValueNumber = 1,
    kDBValueLabel = 2,  // text whose first character is the label prefix
    kDBValueText = 4,
    kDBValueBlank = 32,
    kDBValueErr = 64,
    kDBValueNA = 128,
};
inline constexpr uint32_t kDBNoFormat = 0x80000000u;

using DBFilterFn = uint32_t (*)(DBCursor* cursor);  // nonzero accepts the current record

// Flags of a cursor's flag word.
inline constexpr uint32_t kDBCursorDistinct = 0x01;  // its driver delivers distinct records

struct DBRelationOps {
    DBCursor* (*openCursor)(TKChunkList* relations, TKChunkList* fields, DBCritNode* criteria, uint32_t flags,
                            TKChunkList* sortKeys, TKChunkList* sortKeys2, DBFilterFn filter,
                            uint32_t write) = nullptr;
    // 1 bound
    uint32_t (*bindField)(const char* name, uint32_t id, DBRelation* r, DBFieldRef** out) = nullptr;
    const char* (*fieldName)(DBRelation* r, uint32_t index) = nullptr;  // raises kDBErrNoField past the last
    uint16_t (*capabilities)(DBRelation* r) = nullptr;
    void (*bindAllFields)(TKChunkList* out, TKChunkList* relations, DBRelation* r) = nullptr;
    void (*prepareCursor)(DBCursor* c) = nullptr;
};
struct DBCursorOps {
    uint32_t (*finish)(DBCursor* c) = nullptr;
    uint32_t (*deleteCurrent)(DBCursor* c) = nullptr;
    uint32_t (*deleteMatching)(DBCursor* c) = nullptr;
    uint32_t (*fetch)(DBCursor* c) = nullptr;  // 0, or kDBErrNoMoreRecords
    uint32_t (*append)(DBCursor* c) = nullptr;
    uint32_t (*start)(DBCursor* c) = nullptr;
    uint32_t (*update)(DBCursor* c) = nullptr;
    uint32_t (*seek)(DBCursor* c, uint32_t position) = nullptr;
    uint32_t (*move)(DBCursor* c, int32_t count) = nullptr;
    uint32_t (*fetchByTarget)(DBCursor* c) = nullptr;
    uint32_t (*lockTable)(DBCursor* c, uint32_t release) = nullptr;
    uint32_t (*close)(DBCursor* c) = nullptr;
};
struct DBRelationKind {
    const DBRelationOps* relationOps;
    const DBCursorOps* cursorOps;
};
extern const DBRelationKind kDBExternalKind;
extern const DBRelationKind kDBTempKind;
extern const DBRelationKind kDBSheetKind;

struct DBRelation {
    const DBRelationKind* kind;
    TKPoolId pool;
    const char* name;  // the range name by which the query names the table, or null
    TKChunkList* fields;  // DBFieldRef
    // Worksheet: the table's range (resolved, global sheets) and the caller's reference, which
    // follows the table when its records are deleted or appended beyond it.
    CMRefRecord range;
    CMRefRecord* reference;
    DBTempFile* store;  // temporary: its store
    void* connection;  // external: the connection node, its database
    DXNode* table;  // external: the table node
};

struct DBFieldRef {
    DBRelation* relation;
    char* name;
    uint32_t id;
    uint8_t flags;
    uint32_t slot;  // temporary: byte offset of the field's slot in a record (index * 18)
    uint32_t column;  // worksheet: column from the table's first column
    int32_t rowOffset;  // worksheet: row from the record's row
    const FMCode* formula;  // worksheet: record formula of a computed column
    uint32_t formulaLength;
};

// The value of one field of the current record as it moves between cursors.
struct DBXElem {
    double number;
    const char* text;  // type 2 points at the prefix
    uint8_t type;
    DBFieldRef* source;
    DBFieldRef* target;
    uint8_t flags;
    bool owned;  // text is the element's own block ("db" pool of its list)
    uint32_t format, format2, format3;
    const FMCode* formula;  // computed and aggregate elements
    uint32_t formulaLength;
    // Group aggregates.
    double accum;
    uint8_t accumType;
    uint32_t count;
    CMCellAddr cell;  // the cell the value was read from
    bool formatFromCell;
};
inline bool DBElemPlain(const DBXElem& e) { return e.flags < 4; }

// A sort, group, unique or join key.
struct DBKey {
    uint32_t position;  // in the transfer list, or the slot index in a temporary record
    uint16_t direction;  // 1 descending
    DBFieldRef* field;
};

// A row mapping step of a worksheet cursor.
enum : uint32_t { kDBMapCell = 0, kDBMapCellFormat = 2, kDBMapFilter = 3, kDBMapEnd = 4 };
struct DBMapEntry {
    uint32_t mode;
    DBXElem* elem;
    CMCellAddr cell;  // the field's cell in the header row, moved by its row offset
};

struct DBCursor {
    DBCursor* link;  // next open cursor; itself when not listed
    bool state;
    TKChunkList* relations;  // DBRelation*
    TKChunkList* fields;  // DBXElem
    DBCritNode* criteria;
    DBScreenEntry* screen;
    uint32_t screenCount;
    uint32_t flagWord;
    TKChunkList* sortKeys;  // DBKey
    TKChunkList* sortKeys2;
    DBFilterFn filter;
    const DBCursorOps* ops;
    TKPoolId pool;
    DBRelation* relation;
    TKChunkList* groupKeys;
    // Temporary stores.
    DBTempFile* store;
    // Worksheet tables: row indexes count from the header row (1 the first record).
    CMRefRecord range;
    int32_t current;
    uint32_t capacity;
    uint32_t last;
    DBMapEntry* sourceMap;
    DBMapEntry* targetMap;
    bool output;
    bool changeOpen;  // a pending range change of the table's rows
    // External tables.
    DBExtCursor* external;
};

// --- Relations and cursors (the kinds' operation tables do the work) ---
DBRelation* DBNewRelation(const DBRelationKind* kind, TKPoolId pool);
// Tables as relations: an external table (reference kind 11) or a worksheet range each.
void DBRelationsFromRefs(TKChunkList* out, CMRefRecord* const* refs, TKPoolId pool);
DBRelation* DBRelationAt(TKChunkList* relations, uint32_t index);
uint16_t DBRelationCaps(DBRelation* r);
DBFieldRef* DBNewFieldRef(const char* name, uint32_t id, DBRelation* r);
DBFieldRef* DBFindFieldRef(const char* name, uint32_t id, DBRelation* r);
DBFieldRef* DBBindFieldRef(const char* name, uint32_t id, DBRelation* r);  // raises kDBErrNoField
uint32_t DBNextFieldId();
// Resolves a (possibly qualified) field name among the relations, bound again by name and id in
// a second relation when one is given; raises kDBErrNoField, kDBErrFilePart or kDBErrAmbiguous.
DBFieldRef* DBLookupField(const char* name, TKChunkList* relations, DBRelation* second);
DBFieldRef* DBFindById(uint32_t id, TKChunkList* fieldRefs);
char* DBSplitAtBlank(char* text);
// Field sets that the engine sets while it binds: the row offset a worksheet field is bound at.
extern int32_t gDBBindRowOffset;

DBCursor* DBOpenCursor(TKChunkList* relations, TKChunkList* fields, DBCritNode* criteria, uint32_t flags,
                       TKChunkList* sortKeys, TKChunkList* sortKeys2, DBFilterFn filter, uint32_t write);
DBCursor* DBNewCursor(TKChunkList* relations, TKChunkList* fields, DBCritNode* criteria, uint32_t flags,
                      TKChunkList* sortKeys, TKChunkList* sortKeys2, DBFilterFn filter);
void DBCloseAllCursors();
// Cursors opened since the head of the list was mark, newest first, finished and closed.
DBCursor* DBOpenCursorsHead();
void DBCloseCursorsDownTo(DBCursor* mark);
void DBCursorUnlink(DBCursor* c);
void DBCursorRelink(DBCursor* c);
void DBCursorDropScreen(DBCursor* c);
// The cursor's operations, a failure raised (the end of records answered).
uint32_t DBFetch(DBCursor* c);
void DBCursorEnd(DBCursor* c);  // finished when started, then closed

// --- Transfer lists (DBXElem) ---
TKChunkList* DBNewXferList(TKPoolId pool);
DBXElem* DBXferAppend(TKChunkList* list, DBFieldRef* field, uint8_t flags);
DBXElem* DBAddFieldElem(DBFieldRef* field, TKChunkList* list, uint8_t flags);  // found or appended
DBXElem* DBElemOfField(TKChunkList* list, const DBFieldRef* field);  // by reference or id
bool DBXferEqual(const DBXElem& a, const DBXElem& b);
bool DBXferEqualKeys(TKChunkList* a, TKChunkList* b, TKChunkList* keys);
bool DBXferEqualAll(TKChunkList* a, TKChunkList* b);
void DBXferCopy(TKChunkList* source, TKChunkList* target);
void DBXferCopyElem(DBXElem* target, const DBXElem* source, TKPoolId pool);
TKChunkList* DBXferDup(TKChunkList* source, TKPoolId pool);
void DBElemSetText(DBXElem* e, const char* text, uint8_t type, TKPoolId pool);  // an owned copy
void DBElemPush(const DBXElem& e);  // the element's value on the evaluator stack (label: its text)
// Pops the top into the element: a string as an owned copy in pool.
void DBElemPop(DBXElem* e, TKPoolId pool);
void DBRemapComputed(TKChunkList* list);  // formulas of computed elements bound to the list
void DBResetCounts(TKChunkList* list);
void DBAccumulate(TKChunkList* list);
void DBAggregateValue(const DBXElem& e);  // pushes the group's aggregate
TKChunkList* DBGroupKeys(TKChunkList* list, TKPoolId pool);

// --- Worksheet tables ---
DBRelation* DBSheetNewRelation(CMRefRecord* reference, TKPoolId pool);
DBRelation* DBSheetFindTable(CMCellAddr a, CMCellAddr b, TKChunkList* relations);
DBFieldRef* DBSheetBindCell(CMCellAddr a, DBRelation* r, TKChunkList* second);
uint32_t DBDatabaseCursorRow(const DBCursor* c);
// The rows of a table that receives records opened as a pending change of its range.
void DBSheetReceive(DBCursor* c);
// The rows of a table: the first that passes the mapping, walking from one bound to the other
// by step (1 or -1); the row beyond the end bound when none does.
int32_t DBSheetScanRows(DBCursor* c, int32_t from, int32_t to, int32_t step, const DBMapEntry* map);
// The field of an element in the cursor's relation (its target first, then its source, else the
// relation's field of the same id), or null.
DBFieldRef* DBSheetFieldOf(const DBCursor* c, const DBXElem& e, bool targetFirst);
uint32_t DBSheetWriteRecord(DBCursor* c);
uint32_t DBCellFormat(CMCellAddr a);
// The cell pointer and the active document's file (A1 of sheet 0 and file 0 without them).
void DBCurrentCell(CMCellAddr* cell, int16_t* file);
uint32_t DBFormatClass(uint32_t code);
// The source cell's style copied onto the target, unless the format word is 0 or none.
void DBCopyCellStyle(CMCellAddr target, CMCellAddr source, uint32_t format);
bool DBRangesOverlap(const CMRefRecord* a, const CMRefRecord* b);
uint32_t DBAdjustRange(CMRefRecord* range, CMRefRecord* reference, int32_t rows);

uint32_t DBCheckOutRange(const CMRefRecord* range);  // its sheet count; raises

// --- Temporary stores ---
DBRelation* DBTempFromFields(TKChunkList* fields, TKPoolId pool);
TKChunkList* DBTempRelationList(TKChunkList* fields, TKPoolId pool);
void DBTempFree(DBTempFile* store);
void DBTempFreeAll();
DBTempFile* DBTempLiveHead();
void DBTempFreeDownTo(DBTempFile* mark);  // the stores made since the head of the list was mark
void DBTempUnlist(DBCursor* c);
void DBTempSort(DBCursor* c);
bool DBTempIsUnique(const DBCursor* c);

// --- The running operation ---
struct DBRunState {
    uint8_t type;
    bool running;  // a query operation (or a @function selection) is running
    DBCursor* input;
    DBCursor* output;
    TKPoolId pool;
    bool groupMode;
    bool countOnly;
    bool deferredCommit;
    bool suspendOutput;  // output ranges are not prepared or cleared
    bool duplicateHeader;
    bool modifyReplace;  // rows reload only their output fields
    bool perRecord;  // the translation met what must be evaluated per record
    uint32_t functionDepth;  // database @function selections open
    bool functionMode;  // a @function's walk runs
    int32_t recordOffset;  // the row being loaded, from the header row
    uint32_t lastCount;
};
extern DBRunState gDBRun;
