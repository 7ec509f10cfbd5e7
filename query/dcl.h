// The query-definition context of the query tool: the query definitions of a document with
// their input tables, fields, sort keys, aliases, criteria matrices and options, the DCL calls
// that drive them and the record of the last error, and the running of a definition into a
// worksheet range with headings and sort. User-interface thread only; one context is never
// entered from two threads.
#pragma once

#include "core/cellmgr/cmref.h"
#include "core/dbase/dbase.h"
#include "core/formula/fmcode.h"
#include "framework/kernel/tkmemory.h"

class TKcStream;

#include <cstdint>

struct DQACritEntry;

// X(name, code)  the codes the engine posts; their texts are the query tool's
#define DCL_ERROR_CODES(X) \
    X(kDCLErrComputedUses, 0x800dc101) /* a computed field's formula refers to the field */ \
    X(kDCLErrMatrixRead, 0x800dc102) /* a saved criteria matrix could not be written or rebuilt */ \
    X(kDCLErrSort, 0x800dc103) /* the output range could not be sorted, or has no reference */ \
    X(kDCLErrSortDirection, 0x800dc104) /* a sort direction other than 0, 'A' or 'D' */ \
    X(kDCLErrSortPosition, 0x800dc105) /* a bad sort position, or the field is no sort key */ \
    X(kDCLErrUniqueComputed, 0x800dc106) /* a computed field does not allow unique records */ \
    X(kDCLErrUpdates, 0x800dc107) /* not allowed while the definition allows updates */ \
    X(kDCLErrUniqueUses, 0x800dc108) /* unique records: another computed field refers to the field */ \
    X(kDCLErrFilterUses, 0x800dc109) /* the filter uses the field */ \
    X(kDCLErrJoinFilterUses, 0x800dc10a) /* the join filter uses the field */ \
    X(kDCLErrDuplicate, 0x800dc10b) /* the table or field is already there */ \
    X(kDCLErrNameUsed, 0x800dc10c) /* the name is already used in this file */ \
    X(kDCLErrExternal, 0x800dc10f) /* an external table could not be opened */ \
    X(kDCLErrCompile, 0x800dc110) /* criteria code could not be compiled or read */ \
    X(kDCLErrNotFound, 0x800dc111) /* no such field, output table, record or output range */ \
    X(kDCLErrOutputKind, 0x800dc113) /* the output range is not usable */ \
    X(kDCLErrTables, 0x800dc114) /* more than one input table */ \
    X(kDCLErrOtherFile, 0x800dc115) /* the table lies in another file */ \
    X(kDCLErrNoMemory, 0x800dc116) /* out of memory */ \
    X(kDCLErrNoQuery, 0x800dc118) /* no definition, or not one of the context */ \
    X(kDCLErrOutputOverlap, 0x800dc119) /* the output overlaps another output, or is empty */ \
    X(kDCLErrOutputOverInput, 0x800dc11a) /* the output range overlaps an input table */ \
    X(kDCLErrOutsideSheet, 0x800dc11b) /* the output range lies outside the sheet */ \
    X(kDCLErrSaved, 0x800dc11d) /* saved definitions could not be read or written */ \
    X(kDCLErrTextRoom, 0x800dc11e) /* a text does not fit its buffer */ \
    X(kDCLErrColumns, 0x800dc121) /* the replacement table's columns do not match the fields */ \
    X(kDCLErrColumn255, 0x800dc12a) /* the output would pass column 255 */ \
    X(kDCLErrFailed, 0x800dc12f) /* the field is not in the definition, or the operation failed */ \
    X(kDCLErrUnresolved, 0x800dc13c) /* an input table not found among several */ \
    X(kDCLErrNoTables, 0x800dc13e) /* the definition has no input tables */ \
    X(kDCLWarnOutputFull, 0x800dc141) /* the output could not take all records (a warning) */ \
    X(kDCLEndOfData, 0xD002) /* given with the last item */ \
    X(kDCLErrBufferRoom, 0xE003) /* the text does not fit the caller's buffer */ \
    X(kDCLNoMoreItems, 0xD101) /* no more items */ \
    X(kDCLHasTables, 0xD110) /* the definition already has tables */ \
    X(kDCLErrCellStore, 0xE11F) /* a value could not be stored into a cell */ \
    X(kDCLErrMatrix, 0xE130) /* a criteria matrix operation failed */ \
    X(kDCLNoAlias, 0xE137) /* the field has no alias */ \
    X(kDCLErrRemoved, 0xE142) /* the definition is marked removed */

enum DCLErrorCode : uint32_t {
#define DCL_ERROR_ENUM(name, code) name = code,
    DCL_ERROR_CODES(DCL_ERROR_ENUM)
#undef DCL_ERROR_ENUM
};

// Option and state bits of a definition.
enum : uint32_t {
    kDCLOutputResolved = 0x01,
    kDCLInputResolved = 0x02,
    kDCLUnique = 0x04,
    kDCLAutoRefresh = 0x08,
    kDCLOption10 = 0x10,
    kDCLCaptureFormats = 0x20,
    kDCLSampleCriteria = 0x40,
    kDCLAllowsUpdates = 0x80,
    kDCLRecordsLimited = 0x0200,
    kDCLHasSortKeys = 0x0400,
    kDCLHeadingsWritten = 0x1000,
    kDCLRemoved = 0x2000,
    kDCLRemovedWithFile = 0x4000,
};

// Flags of a field.
enum : uint32_t {
    kDCLFieldSelected = 0x001,
    kDCLFieldComputed = 0x002,
    kDCLFieldSortKey = 0x004,
    kDCLFieldAliased = 0x008,
    kDCLFieldQualified = 0x010,
    kDCLFieldAggregated = 0x020,
    kDCLFieldHidden = 0x040,
    kDCLFieldDeleted = 0x100,
    kDCLFieldText = 0x200,
};

inline constexpr uint32_t kDCLNoRecordsLimit = 0xFFFF;
inline constexpr uint32_t kDCLFilterTag = 81;  // the tag of a filter's criteria matrix
inline constexpr uint32_t kDCLJoinTag = 82;  // of a join filter's
inline constexpr uint32_t kDCLAliasRoom = 511;
inline constexpr uint32_t kDCLRangeNameRoom = 16;
inline constexpr uint32_t kDCLTableTextRoom = 53;
inline constexpr uint32_t kDCLFileTextRoom = 260;
inline constexpr uint32_t kDCLMaxColumn = 255;
inline constexpr uint32_t kDCLMaxValues = 767;  // the distinct values a value list collects
inline constexpr uint32_t kDCLValueRoom = 512;  // bytes of a value or sample text

// The host document's services, in the order of their slots.
class DCLDocIface {
public:
    virtual ~DCLDocIface() = default;
    // The name of a file in form 0, 1 or 2 into buffer (size bytes); its length, 0 when none,
    // size or more when it was cut to fit.
    virtual uint32_t FileName(uint16_t file, uint32_t form, uint32_t mode, char* buffer, uint32_t size) = 0;
    virtual void RefreshViews(uint16_t file, uint32_t flag) = 0;
    virtual void Saved(uint16_t file) = 0;
    virtual uint32_t DefaultSheet(uint16_t file) = 0;
    virtual uint16_t CurrentFile() = 0;
    virtual uint16_t NextFile(uint16_t file) = 0;
    virtual uint16_t FileOfSheet(uint32_t sheet) = 0;  // sheet 0: the first file
    virtual uint32_t FileCount() = 0;
    // The cell pointer's cell of the active view; false when there is none.
    virtual bool CurrentCell(CMCellAddr* out) = 0;
};

struct DCLTableEntry {
    DCLTableEntry *previous, *next;
    uint16_t fileId;
    uint32_t otherFile;
    char fileText[kDCLFileTextRoom];
    char rangeName[kDCLRangeNameRoom];
    char tableText[kDCLTableTextRoom];
    CMRefRecord* reference;  // the entry's own copy, null until resolved
    uint32_t kind;
    char *driver, *database, *table;  // an external-database table's texts
};

struct DCLFieldEntry {
    DCLFieldEntry *previous, *next;
    char* name;
    DCLTableEntry* table;
    uint8_t tableNumber;
    char* alias;  // kDCLAliasRoom bytes
    char* aggregate;
    char* sample;
    uint32_t outputPosition;  // 1-based column in the output, 0 when not in it
    uint32_t index;
    uint32_t qualification;  // 1 the name, 8 table and name, 7 file, table and name
    uint32_t sortPosition;
    char sortDirection;  // 'A' or 'D'
    uint32_t column;
    uint32_t dataType;  // 3 a number below the heading, 33 anything else
    FMCode* formula;
    uint32_t inOutputRange;
    uint32_t* formats;  // heading and first data cell format codes
    uint32_t nameHash;
    uint32_t flags;
    uint32_t handle;  // the field's handle in criteria and code, unique within its definition
};

// A distinct value of a field as the last collection listed it.
struct DCLValueItem {
    DCLValueItem *previous, *next;
    uint32_t length;
    char* text;
};

struct DCLQueryGroup {
    DCLQueryGroup *previous, *next;
    uint32_t* members;  // definition indices
    uint16_t fileId;
    uint32_t memberCount;
};

struct DCLQueryDef {
    DCLQueryDef *previous, *next;
    char* name;
    uint32_t serial;
    uint32_t options;
    uint32_t nameHash;
    DCLTableEntry* tables;
    DCLTableEntry* output;
    CMRefRecord* outputReference;  // the output table's reference
    uint32_t tableCount;
    uint32_t recordsLimit;
    uint32_t recordsFound;
    DCLFieldEntry* fields;
    DCLFieldEntry** fieldArray;
    uint32_t outputFieldCount;
    uint32_t currentField;
    uint32_t fieldCount;
    uint32_t filter, joinFilter;  // criteria matrices, 0 for none
    uint32_t runFlags;  // 1 the output was too small, 2 not every field has a column
    uint32_t savedMatrices;
    DCLValueItem *values, *lastValue;  // the value list, handed out from its head
    uint32_t valueCount;
    char* sampleText;  // what the last sample run delivered
    uint32_t nameCounter;  // generated names made for the definition
    uint32_t nextHandle;
};

struct DCLLastError {
    uint8_t kind;  // 0 below 0xE100, 1 0xE100 and above or explicit, 2 end of data
    uint32_t code, second;
    uint32_t explicitCode, explicitSecond;
    uint32_t engineCode, engineSecond;
    uint32_t underlying;
};

struct DCLPending {
    uint32_t code, second, underlying;
};

struct DCLContext {
    DCLQueryDef* current;
    uint32_t currentIndex;
    uint32_t count;
    uint32_t serial;
    DCLQueryDef* list;
    DCLQueryDef** array;
    uint32_t groupCount;
    DCLQueryGroup* groups;
    DCLQueryGroup* currentGroup;
    CMRefRecord runOutput;
    DCLPending pending;
    uint32_t toolWord;
    DCLDocIface* doc;
    uint32_t signature, version;
    uint32_t findState[4];
    DCLLastError lastError;
    // The open modify extract: its definition, request, criteria, input references and output.
    DCLQueryDef* modifyQuery;
    DBQuery* modifyRequest;
    DBCriteriaMatrices* modifyCriteria;
    CMRefRecord** modifyInputs;
    CMRefRecord* modifyOutput;
    TKPoolId pool;  // "DQADCLCILHeap"
};

// --- The context ---
DCLContext* DCLCreateContext(uint32_t toolWord, DCLDocIface* doc);  // null when out of memory
void DCLFreeContext(DCLContext* c);  // every definition and matrix with it
void DCLPostError(DCLContext* c, uint32_t code, uint32_t second, uint32_t underlying);
void DCLSetLastError(DCLContext* c, uint8_t kind, uint32_t second, uint32_t code);
uint32_t DCLGetLastError(DCLContext* c, DCLLastError** out);

// --- Definitions and their options ---
uint32_t DCLNewQuery(DCLContext* c);
uint32_t DCLSelectQuery(DCLContext* c, DCLQueryDef* q);
uint32_t DCLRemoveQuery(DCLContext* c, DCLQueryDef* q, uint32_t action);  // 1 remove, 2 restore, 3 delete
uint32_t DCLGetCurrentQuery(DCLContext* c, DCLQueryDef** out);
uint32_t DCLRenameQuery(DCLContext* c, const char* name);
uint32_t DCLListActiveQueries(DCLContext* c, uint32_t* count, DCLQueryDef** out);
uint32_t DCLGetRunFlags(DCLContext* c, uint32_t* out);
// Document events. A file closing deletes the definitions whose output it holds, with their
// group, and takes the reference from tables that other files' definitions read in it (nothing
// for a file without definitions); an external table that was disconnected leaves the tables
// that stood for it without a reference.
uint32_t DCLFileClosing(DCLContext* c, uint16_t file);
uint32_t DCLTableDisconnected(DCLContext* c);
uint32_t DCLSetUniqueRecords(DCLContext* c, uint32_t flag);
uint32_t DCLSetAutoRefresh(DCLContext* c, uint32_t flag);
uint32_t DCLSetRecordsLimited(DCLContext* c, uint32_t flag);
uint32_t DCLSetRecordsLimitMax(DCLContext* c, uint32_t value);
uint32_t DCLSetOption10(DCLContext* c, uint32_t flag);  // kept and saved only
uint32_t DCLSetSampleCriteria(DCLContext* c, uint32_t flag);
// The getters of the options: 1 or 0 in *out for the bit (kDCLUnique, kDCLAutoRefresh,
// kDCLSampleCriteria, kDCLAllowsUpdates, kDCLRecordsLimited).
uint32_t DCLGetOption(DCLContext* c, uint32_t bit, uint8_t* out);
uint32_t DCLGetRecordsLimitMax(DCLContext* c, uint32_t* out);
uint32_t DCLGetQueryName(DCLContext* c, DCLQueryDef* q, const char** out);  // q null: the current one
// Up to count definitions of the current file, in the order they joined its group.
uint32_t DCLGetFileQueries(DCLContext* c, uint32_t count, DCLQueryDef** out);

// --- The document's files ---
uint32_t DCLGetFileCount(DCLContext* c, uint32_t* out);
// Up to count file ids: the current file first, then the others from the first file on; the
// number written in *written (may be null).
uint32_t DCLGetFileIds(DCLContext* c, uint16_t* ids, uint32_t count, uint32_t* written);
// A file's name in form 1 (form 1) or 0 (any other form), nothing without a buffer; an empty
// text for a file without one; kDCLErrTextRoom (the buffer left empty) when it does not fit.
uint32_t DCLGetFileName(DCLContext* c, uint16_t file, char* buffer, uint32_t form, uint32_t mode,
                        uint32_t size);
// The current file's id, and with a buffer its name in form 1.
uint32_t DCLGetCurrentFile(DCLContext* c, uint16_t* out, char* buffer, uint32_t size);

// --- Tables and fields ---
// An input table added with all its columns as fields: a worksheet range or a use of a range
// name in table->reference, or without one the table's range name (of a worksheet range or of an
// external database's table) or range text.
uint32_t DCLAddTable(DCLContext* c, const DCLTableEntry* table, DCLTableEntry** out);
uint32_t DCLSetOutputTable(DCLContext* c, const DCLTableEntry* table, uint32_t unused);
// An input table (null: the first) replaced by one with the same column names, whose places
// its fields take; refused over the output range or with other columns.
uint32_t DCLReplaceTable(DCLContext* c, const DCLTableEntry* table, DCLTableEntry* old);
// The input table at a 0-based index removed with its fields, the names of the others qualified
// anew; refused while the filter or the join filter compares one of its fields.
uint32_t DCLRemoveTable(DCLContext* c, uint32_t unused, uint32_t index);
// As DCLAddTable for a definition without tables; otherwise 1 with kDCLHasTables recorded.
uint32_t DCLSetFirstTable(DCLContext* c, const DCLTableEntry* table, DCLTableEntry** out);
uint32_t DCLGetOutputTable(DCLContext* c, DCLTableEntry** out);
uint32_t DCLGetTableCount(DCLContext* c, uint32_t* out);
// The table cursor: the first input table, then each next; kDCLEndOfData comes with the last
// table, kDCLNoMoreItems after it. Without input tables 1 with kDCLErrNoTables recorded.
uint32_t DCLFirstTable(DCLContext* c, DCLTableEntry** out);
uint32_t DCLNextTable(DCLContext* c, DCLTableEntry** out);
uint32_t DCLGetFields(DCLContext* c, uint32_t* count, DCLFieldEntry*** out);
uint32_t DCLFindField(DCLContext* c, const DCLTableEntry* table, const char* name, DCLFieldEntry** out);
// The fields a selector takes: 1 those in the output at their output places, 2 the sort keys at
// their sort places (arrays of field count places), 3 hidden or deleted, 4 not sort keys, 5
// aggregated, 6 not aggregated (packed in field order); *count of them.
uint32_t DCLListFields(DCLContext* c, uint32_t selector, DCLFieldEntry** array, uint32_t* count);
uint32_t DCLGetFieldFlags(DCLContext* c, DCLFieldEntry* field, uint32_t* out);
uint32_t DCLGetFieldPosition(DCLContext* c, DCLFieldEntry* field, uint32_t* out);
uint32_t DCLGetOutputFieldCount(DCLContext* c, uint32_t* out);
uint32_t DCLSetCurrentField(DCLContext* c, uint32_t index);
uint32_t DCLGetCurrentField(DCLContext* c, uint32_t* out);  // also the field last shown at the end
// The field whose output column holds the cell pointer (null without an output reference);
// kDCLErrNotFound when the cell pointer is outside the output range.
uint32_t DCLFieldAtCursor(DCLContext* c, DCLFieldEntry** out);
// The output place set as it is, other fields left where they are; a hidden field shown.
uint32_t DCLSetFieldPosition(DCLContext* c, DCLFieldEntry* field, uint32_t value);
uint32_t DCLShowField(DCLContext* c, DCLFieldEntry* field, DCLFieldEntry* before);
uint32_t DCLHideField(DCLContext* c, DCLFieldEntry* field);
uint32_t DCLRestoreField(DCLContext* c, DCLFieldEntry* field);  // its deletion taken back
// A formula as a field of its own, compiled relative to the output, put before a field or at
// the end of the output: refused while the definition allows updates, past column 255, when it
// does not compile, and when it refers to an aggregated field (or, with unique records, to one
// out of the output).
uint32_t DCLAddComputedField(DCLContext* c, const char* text, DCLFieldEntry* before, DCLFieldEntry** out);
// Out of the output, the fields right of it moved left, and marked deleted (kept for undo);
// with unique records refused while another computed field refers to it.
uint32_t DCLDeleteComputedField(DCLContext* c, DCLFieldEntry* field);
// Computed fields out of the output freed: the one given, unless the filter or the join filter
// compares it, or (null) all of them.
uint32_t DCLPurgeComputedFields(DCLContext* c, DCLFieldEntry* field);
// Whether the table is in use: with a criteria entry, when its left operand is a field of the
// table; without, when a computed field's formula refers to a field of the table.
uint32_t DCLTableInUse(DCLContext* c, const DCLTableEntry* table, const DQACritEntry* entry, uint32_t* flag);
// A field's aggregate text (null or empty clears it); refused while the definition allows
// updates or a computed field refers to the field.
uint32_t DCLSetFieldAggregate(DCLContext* c, DCLFieldEntry* field, const char* text);
uint32_t DCLClearFieldAggregate(DCLContext* c, DCLFieldEntry* field);
uint32_t DCLSetSortKey(DCLContext* c, DCLFieldEntry* field, char direction, uint32_t position);
uint32_t DCLGetSortKey(DCLContext* c, DCLFieldEntry* field, char* direction, uint32_t* position);
uint32_t DCLSetFieldAlias(DCLContext* c, DCLFieldEntry* field, const char* text, uint32_t reread);
uint32_t DCLGetFieldAlias(DCLContext* c, DCLFieldEntry* field, const char** out);
// The full name in form 0 (file, table and name), 2 (the name), 4 (table and name) or the
// field's own; answers kDCLErrTextRoom without filling the record.
uint32_t DCLGetFieldName(DCLContext* c, DCLFieldEntry* field, char* buffer, uint32_t size, uint32_t form);

// --- Compiled criteria and formulas ---
// Text compiled into handle-bearing code (a block of kFMCodeBuffer bytes; its length back)
// relative to the output's first cell: field names become their handles. Refused with
// kDCLErrCompile and the compiler's code underneath.
uint32_t DCLCompile(DCLContext* c, FMCode* block, uint32_t* length, const char* text, uint32_t mode);
// The text of a block in *length bytes (its length back), the mode in its first word; a failure
// leaves kDCLErrCompile pending and answers 0, as DCLFreeCompiled does.
uint32_t DCLDecompile(DCLContext* c, char* text, uint32_t* length, uint32_t mode, const FMCode* block);
uint32_t DCLFreeCompiled(DCLContext* c, const FMCode* block);

// --- Criteria and running ---
// The filter matrix becomes the definition's (an earlier one is deleted); 0 clears it.
uint32_t DCLSetFilter(DCLContext* c, uint32_t matrix);
uint32_t DCLGetFilter(DCLContext* c, uint32_t* out);
uint32_t DCLSetJoinFilter(DCLContext* c, uint32_t matrix);  // as DCLSetFilter, for the join conditions
uint32_t DCLGetJoinFilter(DCLContext* c, uint32_t* out);
uint32_t DCLExtract(DCLContext* c, uint32_t fit);
// The records extracted for editing in the output and kept; a modify replace writes them back
// as edited there. Both refill the output range.
uint32_t DCLModifyExtract(DCLContext* c);
uint32_t DCLModifyReplace(DCLContext* c);
// Updates through the output: refused for computed or aggregated fields, two input tables or a
// table of another file; clearing it with check drops an open modify extract.
uint32_t DCLSetAllowsUpdates(DCLContext* c, uint32_t flag, uint32_t check);
uint32_t DCLCanUpdate(DCLContext* c, uint32_t* out);  // *out 1 when the definition can be updated
uint32_t DCLSortOutput(DCLContext* c);
uint32_t DCLGetOutputRange(DCLContext* c, CMRefRecord* out);

// --- Values of a field ---
// The field's distinct values collected from its table (equal neighbours once, ignoring case,
// at most kDCLMaxValues) and the first into buffer (size bytes). 0 with a value, kDCLEndOfData
// with the last one, kDCLNoMoreItems without any; kDCLErrTextRoom, the value kept, when it does
// not fit.
uint32_t DCLFirstValue(DCLContext* c, DCLFieldEntry* field, char* buffer, uint32_t size);
// The next value: 0, or kDCLEndOfData with the last one (or none when the list is empty); 1 at
// once, the buffer untouched, once the end was given.
uint32_t DCLNextValue(DCLContext* c, uint32_t unused, char* buffer, uint32_t size);
// An example value of the field as text into buffer (at least kDCLValueRoom bytes): the cell of
// its output column (under the cell pointer when it is there), else the value below its heading
// in its table; an external table's field its first value, kept for the next time. A buffer
// whose first word is all ones asks for a kept sample only. Empty when there is none.
uint32_t DCLGetFieldSample(DCLContext* c, DCLFieldEntry* field, char* buffer, uint32_t size);

// The current definition as one SQL statement into buffer (size bytes, zero-terminated): the
// output's fields with their aliases, the input tables, the condition text when given, the
// grouping of aggregates and the sort keys. kDCLErrBufferRoom when it does not fit.
uint32_t DCLBuildSQL(DCLContext* c, char* buffer, uint32_t size, const char* condition);

// --- Saving and loading ---
// The definitions of the current file written to a plain stream at its position: an 8-byte
// header (the count, and where the directory starts), each definition's records, then the
// directory. 1 without a definition in the file (the header alone written, no error recorded).
uint32_t DCLSaveQueries(DCLContext* c, TKcStream* stream);
// The definitions saved at the stream's position added to the context, *count of them (count
// may be null); saved bytes that do not read as definitions are refused with kDCLErrSaved and
// what was read of them deleted. The stream stands after the directory. 1 without a code when
// the header says that no definitions follow.
uint32_t DCLLoadQueries(DCLContext* c, uint32_t* count, TKcStream* stream);

// The callback through which the database engine asks a context about its current definition's
// fields: the low word the status.
uint64_t CILCoreCallBack(void* context, uint32_t request, uintptr_t a, uintptr_t b, uintptr_t out);
