// What the driver manager and an external-database driver library share: the handles the manager
// makes, the two function tables a driver hands over (its own and, per connection, the
// connection's), the records passed through them and the driver's capability record. Every slot
// answers a 16-bit status. A driver library exports its table under the ordinal 1.
#pragma once

#include <cstddef>
#include <cstdint>

using DXStatus = uint16_t;

// X(name, status)  the statuses the manager answers and relies on; a driver answers these and
// its own (below 256), which the status table of the manager turns into errors
// clang-format off
#define DX_STATUSES(X) \
    X(kDXOk, 0) \
    X(kDXUnsupported, 1)       /* the driver cannot do what was asked */ \
    X(kDXRefused, 2)           /* the database refused a change (a constraint) */ \
    X(kDXNoConfiguration, 3)   /* no configuration has been read */ \
    X(kDXInUse, 7)             /* connections or statements are still open */ \
    X(kDXNotDriver, 8)         /* not a driver or connection handle */ \
    X(kDXNotList, 9)           /* not a list handle */ \
    X(kDXNoMemory, 10) \
    X(kDXNotConfigured, 11)    /* a name missing or not configured */ \
    X(kDXEndOfList, 14) \
    X(kDXBusy, 16)             /* the database is locked by another connection */ \
    X(kDXNotDatabase, 33)      /* the file is not a database */ \
    X(kDXNoDatabase, 36)       /* no database of that name */ \
    X(kDXBadStatement, 40)     /* a command text the database cannot run */ \
    X(kDXReadOnly, 41)         /* the database cannot be written */ \
    X(kDXNoColumn, 42)         /* a column the table does not have */ \
    X(kDXNoSuchTable, 43) \
    X(kDXFileError, 50)        /* the database file cannot be read or written */ \
    X(kDXCommandRefused, 96)   /* a command the driver does not allow */ \
    X(kDXFailed, 102)          /* any other failure of the database */
// clang-format on

#define DX_STATUS_CONSTANT(name, status) inline constexpr DXStatus name = status;
DX_STATUSES(DX_STATUS_CONSTANT)
#undef DX_STATUS_CONSTANT

// Handle tags, checked on every call.
enum : uint16_t {
    kDXTagConfigList = 1320,
    kDXTagDatabaseList = 2320,
    kDXTagDriver = 3320,
    kDXTagConnection = 4320
};

// Flags of configuration entries.
enum : uint16_t {
    kDXNeedsUserId = 0x8000,
    kDXNeedsPassword = 0x4000,
    kDXIsolationEX = 0x80,
    kDXIsolationRO = 0x40,
    kDXIsolationRR = 0x20,
    kDXIsolationCS = 0x10,
};
// Isolation codes passed to Open and Connect.
enum : uint16_t { kDXIsoCS = 1, kDXIsoRR = 2, kDXIsoRO = 3, kDXIsoEX = 4 };

// Type codes of fields.
enum : uint8_t {
    kDXTypeNumberFirst = 2,
    kDXTypeDecimal = 7,  // takes a width and decimals
    kDXTypeText = 17,
    kDXTypeLongText = 18,
    kDXTypeDate = 65,
    kDXTypeDateTime = 66,
    kDXTypeTime = 67,
    kDXTypeSpecific = 0x80,  // a driver's own code, of the general class TypeClass names
};
// Value types of the driver's column values and the write buffers.
enum : uint8_t {
    kDXValueBoolean = 1,
    kDXValueNumber = 2,
    kDXValueText = 17,  // text in the connection's code page
    kDXValueRaw = 33,  // text passed as it is
    kDXValueDate = 65,
    kDXValueDateTime = 66,
    kDXValueTime = 67,
};

struct DXDriverTable;
struct DXConnectionTable;

// One statement of the configuration file. Driver entries chain to the next driver and to
// their databases; database entries to the next database of the same driver.
struct DXConfigEntry {
    DXConfigEntry* next;
    DXConfigEntry* firstDatabase;  // driver entries
    char* driverName;  // DN: of the driver, or of the driver that serves the database
    char* name;  // DL of a driver entry, DB of a database entry
    char* description;  // DD, or null
    char* connectText;  // DC, or null
    uint16_t reserved;
    uint16_t flags;
};

// The configuration block every driver reaches through its driver handle.
struct DXConfigBlock {
    uint16_t size;  // 68
    uint16_t version;  // 4
    uint16_t word4, word6, word8, word10;  // 1, 0, 0, 0x8000
    uint32_t word12, word16;  // 0, 0x8000
    const char* product;  // "Vyn RELEASE 3.0"
    DXConfigEntry* drivers;  // null until the file is read
    const char* fileName;  // "TARVO.BCF"; null reads no file
    void* (*allocate)(uint32_t size);  // from the pool "db", or null
    uint32_t (*free)(void* block);  // 1
    uintptr_t (*identity)(uintptr_t value);
    void (*nothing)();
    void* (*allocate2)(uint32_t size);
    uint32_t (*free2)(void* block);
    // Loads a library by name and calls its entry 1: 0, with the library and its table.
    DXStatus (*loadLibrary)(const char* name, uint32_t* library, const DXDriverTable** table);
    DXStatus (*one)();
    DXStatus (*one2)();
};

// The head of both list handles: the current entry as callers read it.
struct DXEntryRecord {
    uint16_t reserved;
    uint16_t flags;
    void* reserved2;
    const char* name;
    const char* description;
};

struct DXDriver {
    const DXDriverTable* table;
    DXConfigBlock* block;
    void* driverData;  // the driver's
    uint16_t tag;  // kDXTagDriver
    uint16_t connections;
    DXConfigEntry* entry;
    uint32_t library;
};

struct DXConnection {
    const DXConnectionTable* table;  // stored by the driver's Connect
    DXDriver* driver;
    void* driverData;  // the driver's
    uint16_t tag;  // kDXTagConnection
    uint16_t uses;  // the driver's count of open statements; a disconnect waits for 0
};

// The head of a database list; the driver's part follows it and begins with an entry record.
struct DXDatabaseListHead {
    uint16_t tag;  // kDXTagDatabaseList
    uint16_t totalSize;
    uint16_t state;
    DXConfigEntry* current;
    DXDriver* driver;
    uint32_t reserved;
};

struct DXDriverInfo {
    uint32_t reserved[3];
    const char* text;  // the driver's name and version; the start of it is kept
    uint16_t reserved2;
    uint16_t codePage;  // the code-page id of the connection's texts
};

struct DXErrorInfo {
    uint32_t reserved[2];
    int32_t nativeCode;  // -1: the alternative code holds it
    int32_t alternativeCode;
    uint32_t reserved2[2];
    const char* message;
    uint32_t reserved3;
};

// The name record of a table: owner or null, table, qualifier (the database when table names
// are qualified) or null.
struct DXTableRecord {
    const char* owner;
    const char* table;
    const char* qualifier;
    uintptr_t reserved;
};

// What GetColumn delivers.
struct DXColumnValue {
    uint16_t number;
    const char* text;
    uint8_t reserved;
    uint8_t missing;  // not 0 when the value is missing
};

// Columns of the lists a statement gives. The table list (Catalog with none), and the column
// list of one table (Catalog with a record): before the first Fetch its description, count and
// kind, after each Fetch one column's.
enum : uint16_t {
    kDXColTableName = 1,
    kDXColDescription = 2,
    kDXColTableOwner = 7,
    kDXColColumnCount = 3,
    kDXColTableKind = 12,  // 1 table, 2 view
    kDXColType = 4,
    kDXColWidth = 5,
    kDXColName = 8,
    kDXColText2 = 9,
    kDXColText1 = 10,
    kDXColDecimals = 11,
};

struct DXFieldDesc {
    const char* name;
    const char* text3;
    const char* text1;
    const char* text2;
    uint16_t width;
    uint16_t decimals;
    uint8_t type;
    uint8_t reserved;
};

// A column of a select: the table it comes from (its position among the table records), 1, its
// name.
struct DXColumnEntry {
    uint16_t table;
    uint16_t one;
    const char* name;
};

// A node of the expression array that a driver evaluates: position 0 repeats the root, the other
// positions are the nodes in the order they were made, so that an operand's number is its
// position; operands are made before the nodes that use them.
enum : uint16_t { kDXNodeOperation = 1, kDXNodeField = 2, kDXNodeConstant = 3 };
inline constexpr uint16_t kDXNoOperand = 0xFFFF;
// Driver operations of the nodes that the manager's own criteria make.
enum : uint16_t {
    kDXOpAnd = 1,
    kDXOpOr = 2,
    kDXOpNot = 3,
    kDXOpEqual = 4,
    kDXOpNotEqual = 5,
    kDXOpLess = 6,
    kDXOpGreater = 7,
    kDXOpLessEqual = 8,
    kDXOpGreaterEqual = 9,
    kDXOpList = 12,
    kDXOpLike = 14,
};
struct DXExprNode {
    union {
        uint16_t operation[4];  // operation, then three operand numbers
        uint16_t field;  // a position among the select's columns; 0xFFFF: unknown
        double number;
        struct {
            uint16_t length;
            uint16_t size;  // length + 1
            const char* text;
        } string;
    };
    uint8_t constantType;  // kDXValueNumber, kDXValueText, kDXValueDate
    uint8_t reserved;
    uint16_t kind;
};

struct DXSelect {
    const DXTableRecord* tables;
    const DXColumnEntry* columns;
    const DXExprNode* criteria;  // or null
    const uint16_t* indexList;  // the count, then 0, 1, 2, ...
    uint16_t tableCount;
    uint16_t columnCount;
    uint16_t flags;
};

// One column's value of the current row, filled at every FetchRow.
struct DXDriverValue {
    double number;
    int32_t integer;  // booleans
    const char* text;
    int16_t status;  // 0 a value, -2 blank, other negative NA, positive ERR
    uint8_t type;  // kDXValue*
};
struct DXValueBlock {
    DXDriverValue* values;
    uint32_t count;
    void* driverData;
};

// One written value.
struct DXWriteBuffer {
    double number;
    uint16_t length;
    uint16_t size;  // length + 1
    const char* text;
    uint8_t type;  // kDXValueNumber, kDXValueDate, kDXValueText, kDXValueRaw
    uint8_t null;
    uint16_t three;
};

// The capability record (128 bytes, as the driver fills it): bytes and little-endian words at
// fixed places.
inline constexpr uint32_t kDXCapabilitySize = 128;
inline uint32_t DXCapWord(const uint8_t* caps, uint32_t offset)
{
    return uint32_t(caps[offset]) | uint32_t(caps[offset + 1]) << 8 | uint32_t(caps[offset + 2]) << 16 |
           uint32_t(caps[offset + 3]) << 24;
}
inline void DXCapSetWord(uint8_t* caps, uint32_t offset, uint32_t bits)
{
    for (uint32_t i = 0; i < 4; ++i) caps[offset + i] |= uint8_t(bits >> (8 * i));
}
enum : uint32_t {
    kDXCapGroups = 2,  // byte: 0x80 logic and comparison, 0x40 arithmetic, 0x20 ... 0x02 functions
    kDXCapDropWord = 4,  // word: bit 29 tables, bit 14 views can be dropped
    kDXCapCreate = 7,  // byte: bit 7 tables can be created
    kDXCapChange = 19,  // byte: bit 7 delete the current row, 6 by criteria, 5 update, 3 append, 1 lock
    kDXCapSelectWord = 24,  // word: bit 25 column index lists, 26 sorted, 29 criteria, 30 joins
    kDXCapQualified = 27,  // byte: bit 0 table names are qualified by the database
    kDXCapExpressions = 35,  // byte: 0x80 expressions, 0x40 field operands, 0x20 constants
    kDXCapOperationWord = 36,  // word: 0x00100000 LIKE, 0x20000000 NOT, the comparisons' bits
    kDXCapNativeText = 51,  // byte: 0x08 native criteria text
    kDXCapDistinct = 70,  // byte: bit 5 distinct records
    kDXCapTransactionWord = 80,  // word: bits 31 and 30 commit and roll back
};

using DXSlot = void (*)();

extern "C" {

// The driver's function table; unused slots stay null.
struct DXDriverTable {
    DXStatus (*Finish)() = nullptr;
    DXStatus (*Open)(DXDriver* driver, uint32_t reserved, const char* name, const char* userId,
                     const char* password, uint16_t isolation, const char* connectText, char* message,
                     uint16_t messageSize) = nullptr;
    DXStatus (*Close)(DXDriver* driver) = nullptr;
    DXStatus (*Connect)(DXConnection* connection, uint32_t reserved, const char* database, const char* userId,
                        const char* password, uint16_t isolation, const char* connectText) = nullptr;
    DXStatus (*Disconnect)(DXConnection* connection) = nullptr;
    DXSlot slot5 = nullptr, slot6 = nullptr;
    // With no part: the size of the driver's part of a database list; with one: fills it.
    DXStatus (*DatabaseList)(DXDriver* driver, uint32_t reserved, const char* name, void* part) = nullptr;
    DXStatus (*DatabaseNext)(DXDriver* driver, void* part) = nullptr;
    DXSlot slot9 = nullptr;
    DXStatus (*DatabaseListClose)(DXDriver* driver, void* part) = nullptr;
    DXStatus (*Version)(DXDriver* driver, const uint16_t* lowest, const uint16_t* highest,
                        uint16_t* out) = nullptr;
    DXStatus (*Info)(DXDriver* driver, DXDriverInfo* out) = nullptr;
    DXStatus (*ErrorInfo)(DXDriver* driver, DXConnection* connection, DXErrorInfo* out) = nullptr;
};

// The connection's function table, stored in the connection handle by Connect. Every slot takes
// the connection first; slots not used stay null.
struct DXConnectionTable {
    DXStatus (*StatementOpen)(DXConnection* c, void** statement) = nullptr;
    // With a record: positioned on the table's column list (kDXNoSuchTable without the table);
    // without: each call moves to the next table (kDXEndOfList after the last).
    DXStatus (*Catalog)(DXConnection* c, void* statement, const DXTableRecord* table) = nullptr;
    DXStatus (*Fetch)(DXConnection* c, void* statement, uint32_t reserved) = nullptr;
    DXStatus (*GetColumn)(DXConnection* c, void* statement, uint16_t column, DXColumnValue* out) = nullptr;
    DXStatus (*StatementClose)(DXConnection* c, void* statement) = nullptr;
    DXSlot slot5 = nullptr, slot6 = nullptr, slot7 = nullptr, slot8 = nullptr, slot9 = nullptr,
           slot10 = nullptr, slot11 = nullptr;
    DXStatus (*CreateTable)(DXConnection* c, const DXTableRecord* table, uint16_t count,
                            const DXFieldDesc* fields, const char* creationText) = nullptr;
    DXSlot slot13 = nullptr, slot14 = nullptr, slot15 = nullptr;
    DXStatus (*DropTable)(DXConnection* c, const DXTableRecord* table) = nullptr;
    DXStatus (*DropView)(DXConnection* c, const DXTableRecord* table) = nullptr;
    DXSlot slot18 = nullptr, slot19 = nullptr, slot20 = nullptr, slot21 = nullptr, slot22 = nullptr;
    DXStatus (*Capabilities)(DXConnection* c, uint8_t* out) = nullptr;  // kDXCapabilitySize bytes
    DXStatus (*TypeCodes)(DXConnection* c, const uint8_t** out) = nullptr;  // ended by 0
    DXStatus (*TypeName)(DXConnection* c, uint32_t type, const char** out) = nullptr;
    DXStatus (*TypeClass)(DXConnection* c, uint32_t type, uint8_t* out) = nullptr;
    DXSlot slot27 = nullptr;
    DXStatus (*SelectOpen)(DXConnection* c, const DXSelect* select, uint32_t reserved1, uint32_t reserved2,
                           const uint16_t* indexList, void** statement) = nullptr;
    // Runs a command text; *hasResult not 0 when it gives rows.
    DXStatus (*TextOpen)(DXConnection* c, const char* text, void** textStatement, uint32_t reserved,
                         uint32_t* hasResult) = nullptr;
    DXStatus (*TextResult)(DXConnection* c, void* textStatement, void** statement) = nullptr;
    DXStatus (*BindColumns)(DXConnection* c, void* statement, const DXColumnEntry* columns,
                            const uint16_t* indexList, DXValueBlock* block, const DXTableRecord* tables,
                            const uint8_t* acceptedTypes) = nullptr;
    DXSlot slot32 = nullptr;
    DXStatus (*SelectStart)(DXConnection* c, void* statement) = nullptr;
    DXStatus (*FetchRow)(DXConnection* c, void* statement, DXValueBlock* block) = nullptr;
    DXStatus (*SelectEnd)(DXConnection* c, void* statement) = nullptr;
    DXStatus (*UnbindColumns)(DXConnection* c, void* statement, DXValueBlock* block) = nullptr;
    DXStatus (*SelectClose)(DXConnection* c, void* statement) = nullptr;
    DXSlot slot38 = nullptr, slot39 = nullptr, slot40 = nullptr, slot41 = nullptr, slot42 = nullptr,
           slot43 = nullptr, slot44 = nullptr, slot45 = nullptr;
    DXStatus (*DeleteRow)(DXConnection* c, const DXTableRecord* table, void* statement) = nullptr;
    // Deletes the rows the criteria select (all rows without criteria); the columns give the
    // criteria's field numbers their names; the number deleted goes to *deleted.
    DXStatus (*DeleteWhere)(DXConnection* c, const DXTableRecord* table, const DXExprNode* criteria,
                            const DXColumnEntry* columns, uint16_t columnCount, uint32_t* deleted) = nullptr;
    DXStatus (*UpdateRow)(DXConnection* c, const DXTableRecord* table, void* statement,
                          const DXColumnEntry* columns, const uint16_t* indexList,
                          const DXWriteBuffer* values) = nullptr;
    DXSlot slot49 = nullptr, slot50 = nullptr;
    DXStatus (*InsertRow)(DXConnection* c, const DXTableRecord* table, const DXColumnEntry* columns,
                          const uint16_t* indexList, const DXWriteBuffer* values) = nullptr;
    DXStatus (*TableLock)(DXConnection* c, const DXTableRecord* table) = nullptr;
    DXStatus (*TableUnlock)(DXConnection* c, const DXTableRecord* table) = nullptr;
    DXStatus (*Commit)(DXConnection* c) = nullptr;
    DXStatus (*Rollback)(DXConnection* c) = nullptr;
    DXSlot slot56 = nullptr, slot57 = nullptr;
    DXStatus (*TextFinish)(DXConnection* c, void* textStatement) = nullptr;
    DXStatus (*TextClose)(DXConnection* c, void* textStatement) = nullptr;
    DXSlot slot60 = nullptr, slot61 = nullptr;
    DXStatus (*Execute)(DXConnection* c, const char* command) = nullptr;
};

// The entry a driver library exports under the ordinal 1.
using DXDriverEntryFn = const DXDriverTable* (*)();
}

static_assert(offsetof(DXDriverTable, ErrorInfo) == 13 * sizeof(DXSlot));
static_assert(offsetof(DXConnectionTable, SelectOpen) == 28 * sizeof(DXSlot));
static_assert(offsetof(DXConnectionTable, Execute) == 62 * sizeof(DXSlot));
