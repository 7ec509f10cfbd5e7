// The query tool's own services around its query-definition context: the context opened in and
// closed from its cell, the status check after each DCL call, and the tool-wide query options.
#pragma once

#include "query/dcl.h"

#include <cstdint>

enum : uint32_t {
    kDQAErrOpen = 0xD104,  // the cell holds a context already
    kDQAErrNoCell = 0xD105,
    kDQAErrDriverShown = 0x800dc117,  // raised without a message: the driver showed its own
};

// A new context in *cell; kDQAErrNoCell, kDQAErrOpen (the first context left as it was), or
// kDCLErrNoMemory.
uint32_t DQAOpenContext(DCLContext** cell, uint32_t value, DCLDocIface* doc);
// The context freed and the cell cleared; every criteria matrix ends with it, also those that
// the context's definitions do not hold.
void DQACloseContext(DCLContext** cell);

// The most specific code of the last error for a call that answered rc (underlying, engine,
// explicit, then rc; 1 and -1 become kDCLErrFailed), with the record's codes cleared; 0 for a
// call that answered 0, whatever warning it recorded. DQACheck reports it with the tool's
// message and raises it (4096 also becomes kDCLErrFailed; kDQAErrDriverShown is only raised).
uint32_t DQAStatusCode(DCLContext* c, uint32_t rc);
void DQACheck(DCLContext* c, uint32_t rc);

// Option bits of the tool.
enum : uint32_t {
    kDQAOptAllowUpdates = 0x01,
    kDQAOptUniqueRecords = 0x02,
    kDQAOptSampleCriteria = 0x04,
    kDQAOptAutoRefresh = 0x08,
    kDQAOptAutoConnect = 0x10,
    kDQAOptLimitRecords = 0x20,
};
struct DQAOptions {
    uint32_t bits;
    uint32_t externalLimit;  // records of an external table
    uint32_t onSheetLimit;  // records of a worksheet table
};
// The options from the registry; a value that is not there is written with its default.
DQAOptions DQAReadOptions();

// --- Texts around definitions ---
uint32_t DQIsFormulaStart(const char* text);  // 1 for a text that starts with # ( + - = or @
// Splits "<<file>>table.field" into its parts, each with its terminator, one after the other in
// buffer (size bytes); the field part only when asked (without a "." it is the whole table
// part). kDCLErrTextRoom for a text past 790 bytes or parts that do not fit.
uint32_t DQSplitTableName(const char* text, char* buffer, const char** file, const char** table,
                          const char** field, uint32_t size);
// The table of a range name (of the file text's file, or the current one) added to the current
// definition; the code of a failure.
uint32_t DQAddTableByName(DCLContext* c, const char* rangeName, const char* fileText, DCLTableEntry** out);
// A field's name in form 0, 1 or 2 (as DCLGetFieldName), or 3 with its file; buffers below 790
// bytes are refused with kDCLErrTextRoom.
uint32_t DQFieldNameText(DCLContext* c, DCLFieldEntry* field, char* buffer, uint32_t size, uint32_t form);

// --- Criteria texts ---
struct QbbTree;
struct QbbNode;
// The filter (which 81) or join filter (82) as criteria text in mode 1 (the criteria language)
// or 2 (SQL, "<>" written "!="); a text value compared with a text column comes in double
// quotes. An empty text without a matrix; kDCLErrFailed when the tree cannot be made or the
// text does not fit.
uint32_t DQCriteriaText(DCLContext* c, char* buffer, uint32_t size, uint32_t which, uint32_t mode);
// The current definition's SQL statement into buffer (size bytes) for its join conditions and
// criteria in SQL: with both, the join conditions and then the criteria joined by the tool's
// texts; 0 or the code.
uint32_t DQSQLText(DCLContext* c, char* buffer, uint32_t size);
// That statement, as it was written, the clipboard's text in place of what it held; 0 or the code
// (kTKErrUnavailableNow while another holds the clipboard open).
uint32_t DQSQLToClipboard(DCLContext* c);
// Whether the matrix's entries (without a matrix: a computed field) use the table; with remove
// the entries that do are taken out, and when some were and newMatrix is given, it gets a new
// matrix of the rest (0 when none is left). kDCLErrFailed when the tree fails.
uint32_t DQCriteriaWithoutTable(DCLContext* c, uint32_t matrix, uint32_t* newMatrix,
                                const DCLTableEntry* table, uint32_t* found, uint32_t remove);
// Every node's field, operator and value texts from its entry: a field its name in form 1, a
// compiled block its text; 0 or the code of the operand that could not be written.
uint32_t DQTreeOperandTexts(DCLContext* c, QbbTree* tree);
// The operand texts of one node (null: every node) let go; with remove the node (or all) too.
void DQTreeFreeTexts(QbbTree* tree, QbbNode* node, bool remove);
