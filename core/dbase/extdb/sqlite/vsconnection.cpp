// The SQLite driver's connections: the catalogue (the tables of the database, the columns of one
// table), the capability record, the type codes, tables made and dropped, command texts, and the
// transaction that the first change opens and a commit or roll-back ends.
#include "core/dbase/extdb/sqlite/vsdriver_internal.h"

#include <strings.h>
#include <cstring>
#include <filesystem>

namespace {

// Backs the connection-level calls of the driver through kVSConnectionTable, which Connect
// installs on a new connection. Calls that work on the database clear the connection's last error,
// act on SQLite and turn its result code into a DXStatus with VSStatusOf. A catalogue walk runs
// from StatementOpen through Catalog to Fetch and GetColumn, its place kept in the VSStatement
// until StatementClose. In folder mode a table's file must be attached before VSBegin opens a
// transaction, since VSAttachTable refuses to add one afterwards. Changes then stay pending until
// Commit or Rollback.
VSStatement* StatementOf(void* s) { return static_cast<VSStatement*>(s); }

DXStatus StatementOpen(DXConnection* connection, void** statement)
{
    VSClear(VSConnectionOf(connection)->error);
    return VSGuard([&] {
        // The caller holds this as an opaque pointer and must hand it to StatementClose, which
        // frees it.
        auto* s = new VSStatement;
        s->kind = VSStatement::kCatalog;
        *statement = s;
        return kDXOk;
    });
}

// Works in two ways. Without a table, each call steps to the next table name; with one, a single
// call loads its columns and Fetch walks them.
DXStatus Catalog(DXConnection* connection, void* statement, const DXTableRecord* table)
{
    VSConnection* c = VSConnectionOf(connection);
    VSStatement* s = StatementOf(statement);
    VSClear(c->error);
    return VSGuard([&] {
        if (!table) {
            if (!s->tableList) {
                // The underscore is escaped because LIKE takes a bare one for any character: only
                // names starting with "sqlite_" are left out, while a user's table "sqlites1"
                // stays listed.
                const char* sql =
                    "SELECT name FROM pragma_table_list WHERE type IN ('table','view') AND schema <> "
                    "'temp' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name";
                if (DXStatus status = VSPrepare(c, sql, &s->stmt)) return status;
                // Set only once the prepare has succeeded, so a failed first call is prepared
                // afresh by the next.
                s->tableList = true;
            }
            int rc = sqlite3_step(s->stmt);
            if (rc == SQLITE_DONE) return (kDXEndOfList);
            if (rc != SQLITE_ROW) return VSStatusOf(c->error, c->db, rc);
            s->tableName = reinterpret_cast<const char*>(sqlite3_column_text(s->stmt, 0));
            return kDXOk;
        }
        std::string quoted;
        bool view = false;
        if (!VSTableName(c, table, quoted)) return (kDXNoSuchTable);
        if (DXStatus status = VSAttachTable(c, table->table, false)) return status;
        // Checked after the attach, because in folder mode a table can be seen only once its file
        // is attached.
        if (!VSTableExists(c, table->table, &view)) return (kDXNoSuchTable);
        // Ends a name list that may still be under way on this statement; finalizing null does
        // nothing.
        sqlite3_finalize(s->stmt);
        s->stmt = nullptr;
        s->tableList = false;
        s->tableName = table->table;
        s->view = view;
        s->columns = VSTableColumns(c, table->table);
        // -1 stands for the table itself: GetColumn then answers with column count and kind, and
        // the first Fetch moves to column 0.
        s->position = -1;
        return kDXOk;
    });
}

DXStatus Fetch(DXConnection*, void* statement, uint32_t)
{
    VSStatement* s = StatementOf(statement);
    // With three columns Fetch succeeds at positions 0, 1 and 2, then reports the end; a table
    // without columns ends at once. In a name list it is Catalog that moves on, so there is
    // nothing to fetch here.
    if (s->tableList || s->position + 1 >= int32_t(s->columns.size())) return kDXEndOfList;
    ++s->position;
    return kDXOk;
}

DXStatus GetColumn(DXConnection*, void* statement, uint16_t column, DXColumnValue* out)
{
    VSStatement* s = StatementOf(statement);
    *out = DXColumnValue{};
    // Stays set unless one of the two helpers below fills the value, so a column code that has no
    // meaning in the current state comes back as missing with kDXOk, not as an error.
    out->missing = 1;
    auto text = [&](const std::string& t) {
        // The caller gets a pointer into the statement, good until the slot is written again.
        // Codes 16 apart share a slot: fetching 19 replaces the text of 3.
        std::string& kept = s->scratch[column % 16];
        kept = t;
        out->text = kept.c_str();
        out->number = uint16_t(kept.size());
        out->missing = 0;
    };
    auto number = [&](uint32_t n) {
        out->number = uint16_t(n);
        out->missing = 0;
    };
    return VSGuard([&] {
        if (s->tableList) {
            if (column == kDXColTableName) text(s->tableName);
            if (column == kDXColDescription) text("");
        } else if (s->position < 0) {
            if (column == kDXColDescription) text("");
            if (column == kDXColColumnCount) number(uint32_t(s->columns.size()));
            if (column == kDXColTableKind) number(s->view ? 2 : 1);
        } else {
            const VSColumnInfo& info = s->columns[size_t(s->position)];
            if (column == kDXColType) number(info.type);
            if (column == kDXColWidth) number(info.width);
            if (column == kDXColName) text(info.name);
            if (column == kDXColDecimals) number(info.decimals);
        }
        return kDXOk;
    });
}

DXStatus StatementClose(DXConnection*, void* statement)
{
    VSStatement* s = StatementOf(statement);
    // The statement is null after a column catalogue, which finalize accepts.
    sqlite3_finalize(s->stmt);
    delete s;
    return kDXOk;
}

// Gives the declared type of a field: a decimal of width 10 with 2 decimals becomes NUMERIC(10,2),
// a text of width 40 VARCHAR(40), and width 0 leaves the size out. An empty result means the type
// has no name here, and CreateTable refuses the field.
std::string TypeWord(const DXFieldDesc& f)
{
    switch (f.type) {
    case kDXTypeDecimal:
        return f.width ? "NUMERIC(" + std::to_string(f.width) + "," + std::to_string(f.decimals) + ")"
                       : "NUMERIC";
    case kDXTypeText:
    case kDXTypeLongText:
        return f.width ? "VARCHAR(" + std::to_string(f.width) + ")" : "TEXT";
    default:
        return VSTypeName(f.type) ? VSTypeName(f.type) : "";
    }
}

DXStatus CreateTable(DXConnection* connection, const DXTableRecord* table, uint16_t count,
                     const DXFieldDesc* fields, const char* creationText)
{
    VSConnection* c = VSConnectionOf(connection);
    VSClear(c->error);
    return VSGuard([&] {
        std::string name;
        if (!VSTableName(c, table, name) || !count) return (kDXBadStatement);
        // A folder's table is made in its own file.
        if (DXStatus status = VSAttachTable(c, table->table, true)) return status;
        std::string sql = "CREATE TABLE " + name + " (";
        for (uint16_t i = 0; i < count; ++i) {
            std::string word = TypeWord(fields[i]);
            if (!fields[i].name || !fields[i].name[0] || word.empty()) return (kDXBadStatement);
            sql += (i ? ", " : "") + VSQuoteName(fields[i].name) + " " + word;
        }
        sql += ")";
        // Goes in unchanged after the closing parenthesis, where SQLite takes table options such
        // as WITHOUT ROWID.
        if (creationText && creationText[0]) sql += std::string(" ") + creationText;
        // Must follow the attach: with a transaction open, a file not yet attached would be
        // answered with kDXBusy.
        if (DXStatus status = VSBegin(c)) return status;
        sqlite3_stmt* stmt = nullptr;
        // VSPrepare accepts one statement only, so a creation text with a second one after a
        // semicolon is refused.
        if (DXStatus status = VSPrepare(c, sql, &stmt)) return status;
        int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        // The code and message of a failed step survive the finalize and can still be read from
        // the connection.
        return VSStatusOf(c->error, c->db, rc);
    });
}

// The kind must fit the object. The existence check takes tables and views alike, so DROP TABLE on
// a view gets as far as SQLite, which refuses it, and the result is kDXBadStatement.
DXStatus Drop(DXConnection* connection, const DXTableRecord* table, const char* kind)
{
    VSConnection* c = VSConnectionOf(connection);
    VSClear(c->error);
    return VSGuard([&] {
        std::string name;
        if (!VSTableName(c, table, name)) return (kDXNoSuchTable);
        if (DXStatus status = VSAttachTable(c, table->table, false)) return status;
        if (!VSTableExists(c, table->table, nullptr)) return (kDXNoSuchTable);
        if (DXStatus status = VSBegin(c)) return status;
        std::string sql = std::string("DROP ") + kind + " " + name;
        return VSStatusOf(c->error, c->db, sqlite3_exec(c->db, sql.c_str(), nullptr, nullptr, nullptr));
    });
}

DXStatus DropTable(DXConnection* connection, const DXTableRecord* table)
{
    return Drop(connection, table, "TABLE");
}
DXStatus DropView(DXConnection* connection, const DXTableRecord* table)
{
    return Drop(connection, table, "VIEW");
}

DXStatus Capabilities(DXConnection*, uint8_t* caps)
{
    // The caller's buffer must hold kDXCapabilitySize bytes. Clearing it first means that whatever
    // is not set below reads as not offered.
    std::memset(caps, 0, kDXCapabilitySize);
    caps[kDXCapGroups] |= 0x80;  // logic and comparison only: no arithmetic or functions
    DXCapSetWord(caps, kDXCapDropWord, 1u << 29 | 1u << 14);
    caps[kDXCapCreate] |= 0x80;
    caps[kDXCapChange] |= 0x80 | 0x40 | 0x20 | 0x08;  // delete current and by criteria, update, append
    DXCapSetWord(caps, kDXCapSelectWord, 1u << 29 | 1u << 30);  // criteria and joins
    caps[kDXCapExpressions] |= 0x80 | 0x40 | 0x20;
    // AND, OR, NOT, =, <>, <, >, <=, >=, LIKE.
    DXCapSetWord(caps, kDXCapOperationWord,
                 0x00100000u | 0x80000000u | 0x40000000u | 0x20000000u | 0x10000000u | 0x08000000u |
                     0x04000000u | 0x02000000u | 0x01000000u | 0x00800000u);
    caps[kDXCapNativeText] |= 0x08;
    DXCapSetWord(caps, kDXCapTransactionWord, 1u << 31 | 1u << 30);
    return kDXOk;
}

DXStatus TypeCodes(DXConnection*, const uint8_t** out)
{
    *out = kVSTypeCodes;
    return kDXOk;
}

// A type without a name gives a null text and still kDXOk, so the caller must test the pointer.
DXStatus TypeName(DXConnection*, uint32_t type, const char** out)
{
    *out = VSTypeName(type);
    return kDXOk;
}

// Types flagged kDXTypeSpecific are treated as text; the others are their own class.
DXStatus TypeClass(DXConnection*, uint32_t type, uint8_t* out)
{
    *out = type & kDXTypeSpecific ? uint8_t(kDXTypeText) : uint8_t(type);
    return kDXOk;
}

DXStatus Commit(DXConnection* connection)
{
    VSConnection* c = VSConnectionOf(connection);
    VSClear(c->error);
    // Autocommit on means no transaction is open, and COMMIT would then fail. If COMMIT itself
    // finds the database busy, the transaction stays open and the call can be repeated.
    if (sqlite3_get_autocommit(c->db)) return kDXOk;
    return VSStatusOf(c->error, c->db, sqlite3_exec(c->db, "COMMIT", nullptr, nullptr, nullptr));
}

DXStatus Rollback(DXConnection* connection)
{
    VSConnection* c = VSConnectionOf(connection);
    VSClear(c->error);
    // SQLite may already have rolled back by itself after a serious error such as a full disk;
    // ROLLBACK would then fail for want of a transaction.
    if (sqlite3_get_autocommit(c->db)) return kDXOk;
    return VSStatusOf(c->error, c->db, sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr));
}

// The text runs as it is written: sending it is the user's command (ATTACH stays refused).
DXStatus Execute(DXConnection* connection, const char* command)
{
    VSConnection* c = VSConnectionOf(connection);
    VSClear(c->error);
    // Opened even for a text that only reads. A text with its own BEGIN therefore fails, and in
    // folder mode no further file can be attached until Commit or Rollback.
    if (DXStatus status = VSBegin(c)) return status;
    // Unlike VSPrepare, this runs every statement in the text up to the first error; result rows
    // are dropped.
    return VSStatusOf(c->error, c->db,
                      sqlite3_exec(c->db, command ? command : "", nullptr, nullptr, nullptr));
}

}  // namespace

// Yields exactly one statement, which the caller finalizes, or null on failure. "SELECT 1; "
// passes, while "SELECT 1; SELECT 2" gives kDXBadStatement. The refusals made here, not by SQLite,
// leave c->error unfilled.
DXStatus VSPrepare(VSConnection* c, const std::string& sql, sqlite3_stmt** out)
{
    *out = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(c->db, sql.c_str(), int(sql.size()), out, &tail);
    if (rc != SQLITE_OK) return VSStatusOf(c->error, c->db, rc);
    // SQLite stops after the first statement and points tail at the rest, where only blanks and
    // further semicolons may follow.
    for (; tail && *tail; ++tail)
        if (*tail != ' ' && *tail != ';' && *tail != '\t' && *tail != '\r' && *tail != '\n') {
            sqlite3_finalize(*out);
            *out = nullptr;
            return kDXBadStatement;
        }
    if (!*out) return kDXBadStatement;  // nothing but blanks and comments
    return kDXOk;
}

// Makes the file of a folder-mode table reachable under its schema name, which is also its file
// name. Without a folder there is nothing to do.
DXStatus VSAttachTable(VSConnection* c, const char* table, bool create)
{
    if (c->folder.empty()) return kDXOk;
    // The name becomes part of a path, so separators, colons and the dot names are refused to keep
    // it within the folder.
    if (!table || !*table || std::strpbrk(table, "/\\:") || !std::strcmp(table, ".") ||
        !std::strcmp(table, ".."))
        return kDXNoSuchTable;
    const std::string schema = VSTableSchema(c, table);
    sqlite3_stmt* known = nullptr;
    if (sqlite3_prepare_v2(c->db, "SELECT 1 FROM pragma_database_list WHERE name = ?1 COLLATE NOCASE", -1,
                           &known, nullptr) != SQLITE_OK)
        return VSStatusOf(c->error, c->db, sqlite3_errcode(c->db));
    sqlite3_bind_text(known, 1, schema.c_str(), -1, SQLITE_TRANSIENT);
    bool attached = sqlite3_step(known) == SQLITE_ROW;
    sqlite3_finalize(known);
    // Says only that the file is attached, not that it holds the table; Catalog and Drop check
    // that themselves with VSTableExists.
    if (attached) return kDXOk;
    // The file of the table, its name matched without regard to case; never through a link.
    std::string path;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(c->folder, ec))
        if (strcasecmp(entry.path().filename().c_str(), schema.c_str()) == 0) path = entry.path().string();
    if (!path.empty() &&
        (std::filesystem::is_symlink(path, ec) || !std::filesystem::is_regular_file(path, ec)))
        return kDXFileError;
    if (path.empty() && !create) return kDXNoSuchTable;
    // SQLite can make the missing file because Connect opened the memory database with
    // SQLITE_OPEN_CREATE, and attached files follow its mode.
    if (path.empty()) path = c->folder + "/" + schema;
    // A transaction under way cannot take another file.
    if (!sqlite3_get_autocommit(c->db)) return kDXBusy;
    // The authorizer hears of the statement when it is prepared.
    sqlite3_stmt* stmt = nullptr;
    // Authorize denies ATTACH unless this flag is up. It is lowered straight after the prepare,
    // before the result is looked at, so that no return path leaves ATTACH open to command texts.
    c->attaching = true;
    DXStatus prepared = VSPrepare(c, "ATTACH ?1 AS ?2", &stmt);
    c->attaching = false;
    if (prepared) return prepared;
    // Path and schema are bound as values, so quotes in a folder name need no escaping.
    sqlite3_bind_text(stmt, 1, path.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return VSStatusOf(c->error, c->db, rc);
    // A file that is not a database shows at its first read. One that lacks its own table is let
    // go unless the table is to be made: its other tables would answer for the files of theirs.
    const std::string own = "SELECT 1 FROM " + VSQuoteName(schema.c_str()) +
                            ".sqlite_schema WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE";
    sqlite3_stmt* found = nullptr;
    rc = sqlite3_prepare_v2(c->db, own.c_str(), -1, &found, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(found, 1, table, -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(found);
    }
    sqlite3_finalize(found);
    // A row means the table is there. Finishing without one is right only when the table is about
    // to be made; other codes are errors, such as a file that is not a database.
    if (rc == SQLITE_ROW || (rc == SQLITE_DONE && create)) return kDXOk;
    // Taken before the DETACH, which would replace the error held by the connection.
    const DXStatus status = rc == SQLITE_DONE ? kDXNoSuchTable : VSStatusOf(c->error, c->db, rc);
    sqlite3_stmt* detach = nullptr;
    c->attaching = true;
    // Prepared directly, since VSPrepare could overwrite the c->error just recorded. A failed
    // DETACH is passed over and the first status is what the caller gets.
    const int detachPrepared = sqlite3_prepare_v2(c->db, "DETACH ?1", -1, &detach, nullptr);
    c->attaching = false;
    if (detachPrepared == SQLITE_OK) {
        sqlite3_bind_text(detach, 1, schema.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(detach);
        sqlite3_finalize(detach);
    }
    return status;
}

// Joins a transaction already open, as SQLite does not nest BEGIN. A plain BEGIN takes no lock
// yet, so a busy database usually shows at the statement that follows.
DXStatus VSBegin(VSConnection* c)
{
    if (!sqlite3_get_autocommit(c->db)) return kDXOk;
    return VSStatusOf(c->error, c->db, sqlite3_exec(c->db, "BEGIN", nullptr, nullptr, nullptr));
}

const DXConnectionTable kVSConnectionTable = [] {
    // Cleared first, so an entry not assigned below stays null.
    DXConnectionTable t{};
    t.StatementOpen = StatementOpen;
    t.Catalog = Catalog;
    t.Fetch = Fetch;
    t.GetColumn = GetColumn;
    t.StatementClose = StatementClose;
    t.CreateTable = CreateTable;
    t.DropTable = DropTable;
    t.DropView = DropView;
    t.Capabilities = Capabilities;
    t.TypeCodes = TypeCodes;
    t.TypeName = TypeName;
    t.TypeClass = TypeClass;
    t.SelectOpen = VSSelectOpen;
    t.TextOpen = VSTextOpen;
    t.TextResult = VSTextResult;
    t.BindColumns = VSBindColumns;
    t.SelectStart = VSSelectStart;
    t.FetchRow = VSFetchRow;
    t.SelectEnd = VSSelectEnd;
    t.UnbindColumns = VSUnbindColumns;
    t.SelectClose = VSSelectClose;
    t.DeleteRow = VSDeleteRow;
    t.DeleteWhere = VSDeleteWhere;
    t.UpdateRow = VSUpdateRow;
    t.InsertRow = VSInsertRow;
    t.Commit = Commit;
    t.Rollback = Rollback;
    t.TextFinish = VSTextFinish;
    t.TextClose = VSTextClose;
    t.Execute = Execute;
    return t;
}();
