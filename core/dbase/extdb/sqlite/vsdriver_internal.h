// Between the files of the SQLite driver: its driver, connection and statement records, the
// guard every slot runs its body in, and the SQL helpers the slots share.
#pragma once

#include "core/dbase/extdb/dxdriver.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

// A failure that SQLite reported, kept for ErrorInfo until the next call of its driver or
// connection; failures the driver finds itself carry no message.
struct VSError {
    bool set = false;
    int32_t code = 0;
    std::string message;
};

struct VSDriver {
    std::string folder;  // the DOS folder of the databases ("DIR="); empty: the current one
    // Folder mode ("DIRMODE=<extension>"): a database is a folder, and each of its files
    // <table>.<extension> is one table named like the file.
    std::string tableExtension;
    VSError error;  // of calls without a connection (opening, connecting, lists)
};

struct VSConnection {
    sqlite3* db = nullptr;
    VSError error;
    // Folder mode: the folder's Linux path and the extension of its table files; each table's
    // file is attached as a schema named like the file when first asked for.
    std::string folder, tableExtension;
    bool attaching = false;  // the driver's own ATTACH is under way
};

struct VSColumnInfo {
    std::string name;
    uint8_t type;
    uint16_t width;
    uint16_t decimals;
};

// A statement handle: a catalogue (the list of tables, or one table's columns), a select, a
// text query, or the result of a text query (which the text statement owns).
struct VSStatement {
    enum Kind : uint8_t { kCatalog, kSelect, kText, kTextResult } kind = kCatalog;
    sqlite3_stmt* stmt = nullptr;
    // Catalogue.
    bool tableList = false;
    std::string tableName;
    bool view = false;
    std::vector<VSColumnInfo> columns;
    int32_t position = -1;
    std::string scratch[16];  // the texts GetColumn hands out, by column, until the statement moves
    // Selects and text results.
    uint16_t valueCount = 0;
    std::vector<uint8_t> declared;  // the type code of each value column
    std::vector<std::string> texts;  // the current row's texts
    bool withRowid = false;  // the last result column is the row's id
    sqlite3_int64 rowid = 0;
    bool onRow = false;
    VSStatement* text = nullptr;  // a result's text statement
    bool hasResult = false;  // a text statement's
};

inline VSDriver* VSDriverOf(DXDriver* d) { return static_cast<VSDriver*>(d->driverData); }
inline VSConnection* VSConnectionOf(DXConnection* c) { return static_cast<VSConnection*>(c->driverData); }

// Runs a slot's body: an exhausted allocation becomes kDXNoMemory, so no exception leaves the
// driver.
template <typename Body>
DXStatus VSGuard(Body&& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return kDXNoMemory;
    }
}

// The status of a SQLite result; a failure is kept with SQLite's message.
DXStatus VSStatusOf(VSError& error, sqlite3* db, int rc);
void VSClear(VSError& error);

std::string VSQuoteName(const char* name);  // "name" with inner quotes doubled
// The schema that holds a table: "main", or in folder mode the one its file is attached as,
// named like the file, so that no table takes the place of the connection's own "main" or
// "temp" and each is read and written in its own file alone.
std::string VSTableSchema(const VSConnection* c, const char* table);
// The table of a name record in FROM form, qualified by its schema; false for an owner other
// than "main".
bool VSTableName(const VSConnection* c, const DXTableRecord* table, std::string& out);
bool VSTableExists(const VSConnection* c, const char* name, bool* view);
// Folder mode: the table's file attached (made when create is set); kDXNoSuchTable when there is
// no such file. Elsewhere kDXOk at once.
DXStatus VSAttachTable(VSConnection* c, const char* table, bool create);

// Types.
extern const uint8_t kVSTypeCodes[];
const char* VSTypeName(uint32_t type);
// The type code, width and decimals of a declared column type.
VSColumnInfo VSColumnOf(const char* name, const char* declared);
bool VSIsDateType(uint8_t type);
// Dates and times as the driver keeps them: ISO text, read as the driver's serial numbers.
bool VSParseDateText(const char* text, double* serial);
std::string VSDateText(double serial, uint8_t type);

// The connection's SQL functions: the collation "VYN" and like() as the engine compares texts.
void VSRegisterFunctions(sqlite3* db);

// A statement prepared from exactly one SQL statement; kDXBadStatement for trailing text.
DXStatus VSPrepare(VSConnection* c, const std::string& sql, sqlite3_stmt** out);
// The transaction the first change opens.
DXStatus VSBegin(VSConnection* c);
// Binds a written value at a parameter, by the declared type of its column.
void VSBindWrite(sqlite3_stmt* stmt, int index, const DXWriteBuffer& value, uint8_t declared);
// The declared type codes of a table's columns by name (upper-cased).
std::vector<VSColumnInfo> VSTableColumns(const VSConnection* c, const char* table);
uint8_t VSDeclaredType(const std::vector<VSColumnInfo>& columns, const char* name);

// The WHERE text of an expression array, its constants bound from the first parameter on;
// false with the status when the array names what the driver cannot evaluate.
struct VSParameter {
    uint8_t type;
    double number;
    std::string text;
};
DXStatus VSWhere(const DXExprNode* criteria, const DXColumnEntry* columns, uint16_t columnCount, bool qualify,
                 std::string& sql, std::vector<VSParameter>& parameters);
void VSBindParameters(sqlite3_stmt* stmt, const std::vector<VSParameter>& parameters, int first);

// The reading and writing slots of the connection table.
DXStatus VSSelectOpen(DXConnection*, const DXSelect*, uint32_t, uint32_t, const uint16_t*, void**);
DXStatus VSTextOpen(DXConnection*, const char*, void**, uint32_t, uint32_t*);
DXStatus VSTextResult(DXConnection*, void*, void**);
DXStatus VSBindColumns(DXConnection*, void*, const DXColumnEntry*, const uint16_t*, DXValueBlock*,
                       const DXTableRecord*, const uint8_t*);
DXStatus VSSelectStart(DXConnection*, void*);
DXStatus VSFetchRow(DXConnection*, void*, DXValueBlock*);
DXStatus VSSelectEnd(DXConnection*, void*);
DXStatus VSUnbindColumns(DXConnection*, void*, DXValueBlock*);
DXStatus VSSelectClose(DXConnection*, void*);
DXStatus VSTextFinish(DXConnection*, void*);
DXStatus VSTextClose(DXConnection*, void*);
DXStatus VSDeleteRow(DXConnection*, const DXTableRecord*, void*);
DXStatus VSDeleteWhere(DXConnection*, const DXTableRecord*, const DXExprNode*, const DXColumnEntry*, uint16_t,
                       uint32_t*);
DXStatus VSUpdateRow(DXConnection*, const DXTableRecord*, void*, const DXColumnEntry*, const uint16_t*,
                     const DXWriteBuffer*);
DXStatus VSInsertRow(DXConnection*, const DXTableRecord*, const DXColumnEntry*, const uint16_t*,
                     const DXWriteBuffer*);

// The connection's function table.
extern const DXConnectionTable kVSConnectionTable;
