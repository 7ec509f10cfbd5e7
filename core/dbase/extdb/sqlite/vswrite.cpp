// Writing through the SQLite driver: rows inserted, the current row of a select updated or
// deleted by its id, and the rows that an expression array selects deleted; every value a bound
// parameter, every name quoted, all of it inside the connection's transaction.
#include "core/dbase/extdb/sqlite/vsdriver_internal.h"

namespace {

// Builds each change as SQL text with ? placeholders and hands it to Run, which opens the
// transaction, prepares, binds, steps once and finalizes. The entry points clear the connection's
// error first and do the rest inside VSGuard, resolving the table name before they look at
// columns, rows or criteria. Insert and update get their column data from Written; update and
// single-row delete take the rowid from CurrentRow. Placeholders in the text must stand in Run's
// binding order: written values, then criteria parameters, then the rowid.
VSStatement* StatementOf(void* s) { return static_cast<VSStatement*>(s); }

// Runs a prepared change: its status.
DXStatus Run(VSConnection* c, const std::string& sql, const std::vector<VSParameter>& parameters,
             const std::vector<const DXWriteBuffer*>& values, const std::vector<uint8_t>& declared,
             sqlite3_int64* rowid)
{
    if (DXStatus status = VSBegin(c)) return status;
    sqlite3_stmt* stmt = nullptr;
    if (DXStatus status = VSPrepare(c, sql, &stmt)) return status;
    // SQLite numbers parameters from 1. An update of two columns binds its values at 1 and 2, has
    // no criteria parameters, and so binds the rowid at 3.
    int at = 1;
    for (size_t i = 0; i < values.size(); ++i) VSBindWrite(stmt, at++, *values[i], declared[i]);
    VSBindParameters(stmt, parameters, at);
    at += int(parameters.size());
    if (rowid) sqlite3_bind_int64(stmt, at, *rowid);
    int rc = sqlite3_step(stmt);
    // Finalized whether or not the step succeeded; rc keeps the step's own result for the status.
    sqlite3_finalize(stmt);
    return VSStatusOf(c->error, c->db, rc);
}

// The columns that the index list names, with their values and declared types.
bool Written(VSConnection* c, const DXTableRecord* table, const DXColumnEntry* columns,
             const uint16_t* indexList, const DXWriteBuffer* buffers, std::vector<std::string>& names,
             std::vector<const DXWriteBuffer*>& values, std::vector<uint8_t>& declared)
{
    // Entry 0 is the count of the entries after it. A null or empty list is refused, since the
    // callers would otherwise build SQL with no columns.
    if (!indexList || !indexList[0]) return false;
    std::vector<VSColumnInfo> info = VSTableColumns(c, table->table);
    for (uint16_t i = 0; i < indexList[0]; ++i) {
        // Columns are looked up by the listed index, buffers by position in the list: {2, 5, 3}
        // pairs columns[5] with buffers[0] and columns[3] with buffers[1].
        const char* name = columns[indexList[1 + i]].name;
        names.push_back(VSQuoteName(name));
        values.push_back(&buffers[i]);
        declared.push_back(VSDeclaredType(info, name));
    }
    return true;
}

bool CurrentRow(void* statement, sqlite3_int64* rowid)
{
    VSStatement* s = StatementOf(statement);
    // The select must have been read with its rowid and be standing on a row; otherwise *rowid is
    // left as it was.
    if (!s || s->kind != VSStatement::kSelect || !s->withRowid || !s->onRow) return false;
    *rowid = s->rowid;
    return true;
}

}  // namespace

DXStatus VSInsertRow(DXConnection* connection, const DXTableRecord* table, const DXColumnEntry* columns,
                     const uint16_t* indexList, const DXWriteBuffer* values)
{
    VSConnection* c = VSConnectionOf(connection);
    VSClear(c->error);
    return VSGuard([&] {
        std::string name;
        if (!VSTableName(c, table, name) || !VSTableExists(c, table->table, nullptr)) return (kDXNoSuchTable);
        std::vector<std::string> names;
        std::vector<const DXWriteBuffer*> written;
        std::vector<uint8_t> declared;
        if (!Written(c, table, columns, indexList, values, names, written, declared)) return (kDXUnsupported);
        std::string sql = "INSERT INTO " + name + " (", marks;
        // The marks grow in step with the names, so two columns give "(?, ?)" and the counts
        // agree.
        for (size_t i = 0; i < names.size(); ++i) {
            sql += (i ? ", " : "") + names[i];
            marks += i ? ", ?" : "?";
        }
        sql += ") VALUES (" + marks + ")";
        return Run(c, sql, {}, written, declared, nullptr);
    });
}

DXStatus VSUpdateRow(DXConnection* connection, const DXTableRecord* table, void* statement,
                     const DXColumnEntry* columns, const uint16_t* indexList, const DXWriteBuffer* values)
{
    VSConnection* c = VSConnectionOf(connection);
    VSClear(c->error);
    return VSGuard([&] {
        std::string name;
        sqlite3_int64 rowid = 0;
        if (!VSTableName(c, table, name)) return (kDXNoSuchTable);
        if (!CurrentRow(statement, &rowid)) return (kDXUnsupported);
        std::vector<std::string> names;
        std::vector<const DXWriteBuffer*> written;
        std::vector<uint8_t> declared;
        if (!Written(c, table, columns, indexList, values, names, written, declared)) return (kDXUnsupported);
        std::string sql = "UPDATE " + name + " SET ";
        for (size_t i = 0; i < names.size(); ++i) sql += (i ? ", " : "") + names[i] + " = ?";
        // The rowid's mark comes last because Run binds it after the SET values.
        sql += " WHERE rowid = ?";
        return Run(c, sql, {}, written, declared, &rowid);
    });
}

DXStatus VSDeleteRow(DXConnection* connection, const DXTableRecord* table, void* statement)
{
    VSConnection* c = VSConnectionOf(connection);
    VSClear(c->error);
    return VSGuard([&] {
        std::string name;
        sqlite3_int64 rowid = 0;
        if (!VSTableName(c, table, name)) return (kDXNoSuchTable);
        if (!CurrentRow(statement, &rowid)) return (kDXUnsupported);
        return Run(c, "DELETE FROM " + name + " WHERE rowid = ?", {}, {}, {}, &rowid);
    });
}

DXStatus VSDeleteWhere(DXConnection* connection, const DXTableRecord* table, const DXExprNode* criteria,
                       const DXColumnEntry* columns, uint16_t columnCount, uint32_t* deleted)
{
    VSConnection* c = VSConnectionOf(connection);
    VSClear(c->error);
    return VSGuard([&] {
        std::string name, where;
        if (!VSTableName(c, table, name) || !VSTableExists(c, table->table, nullptr)) return (kDXNoSuchTable);
        std::vector<VSParameter> parameters;
        // The text in where is joined straight to the table name, so it has to bring its own
        // leading blank and keyword.
        if (DXStatus status = VSWhere(criteria, columns, columnCount, false, where, parameters))
            return status;
        DXStatus status = Run(c, "DELETE FROM " + name + where, parameters, {}, {}, nullptr);
        // sqlite3_changes reports the latest change on the connection, so it is read before
        // another statement runs. On failure *deleted stays untouched; the pointer may be null.
        if (!status && deleted) *deleted = uint32_t(sqlite3_changes(c->db));
        return status;
    });
}
