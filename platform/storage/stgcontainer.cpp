// Containers: a database on the carrier with one table of types and one of values, the
// values' bytes kept as blobs. An opened container for update holds one transaction,
// which a commit or the close ends and abandoning rolls back.
#include "platform/storage/storage_internal.h"

#include <cstring>
#include <new>
#include <string>

namespace {

constexpr const char* kSchema =
    "CREATE TABLE container(type TEXT NOT NULL);"
    "CREATE TABLE types(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
    "CREATE TABLE vals(id INTEGER PRIMARY KEY, object TEXT NOT NULL, type INTEGER NOT NULL,"
    " size INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(object, type));";

void Free(StgContainer* c)
{
    StgDropBlob(c);
    StgCloseDatabase(&c->carrier, c->db);
    c->carrier.close(c->carrier.carrier);
    --c->context->containers;
    delete c;
}

// A new container on a bound carrier, its database open.
uint32_t Start(StgContext* context, StgHandlerLookup handlers, void* carrier, const char* path,
               StgContainer** out)
{
    if (!context || !out) return kStgBadArgument;
    *out = nullptr;
    StgBeginCall(context);
    auto* c = new (std::nothrow) StgContainer{};
    if (!c) return kStgIoError;
    c->context = context;
    if (!StgBindCarrier(&c->carrier, context, handlers, carrier)) {
        delete c;
        return kStgBadArgument;
    }
    if (c->carrier.open(carrier) != 0) {
        delete c;
        return kStgIoError;
    }
    ++context->containers;
    int rc = StgOpenDatabase(&c->carrier, path, &c->db);
    if (rc != SQLITE_OK) {
        uint32_t status = StgStatusOf(c, rc);
        Free(c);
        return status;
    }
    *out = c;
    return kStgOk;
}

uint32_t Fail(StgContainer* c, int rc)
{
    uint32_t status = StgStatusOf(c, rc);
    Free(c);
    return status;
}

// Whether the database holds the three tables of a container.
bool HasSchema(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int rows = 0;
    if (sqlite3_prepare_v2(db,
                           "SELECT count(*) FROM sqlite_schema WHERE type='table'"
                           " AND name IN ('container','types','vals')",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        rows = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return rows == 3;
}

// After a commit that failed part way the journal is hot. A fresh database on the carrier
// plays it back at once (the carrier is writable: it was being changed), so the file is the
// old one now, not only at its next opening.
void Recover(StgContainer* c)
{
    std::string path = c->carrier.name;
    StgDropBlob(c);
    c->grownSizes.clear();  // what they described is rolled back
    StgCloseDatabase(&c->carrier, c->db);
    c->db = nullptr;
    StgBeginCall(c->context);
    if (StgOpenDatabase(&c->carrier, path.c_str(), &c->db) == SQLITE_OK)
        StgExec(c->db, "SELECT count(*) FROM sqlite_schema");
}

}  // namespace

uint32_t StgContainerCreate(StgContext* context, StgHandlerLookup handlers, void* carrier, const char* path,
                            const char* type, StgContainer** out)
{
    if (!type) return kStgBadArgument;
    uint32_t status = Start(context, handlers, carrier, path, out);
    if (status != kStgOk) return status;
    StgContainer* c = *out;
    c->update = true;
    // A new file gives back the pages its values no longer use when a change is kept.
    int rc = HasSchema(c->db) ? SQLITE_OK : StgExec(c->db, "PRAGMA auto_vacuum=INCREMENTAL");
    if (rc == SQLITE_OK) rc = StgExec(c->db, "BEGIN IMMEDIATE");
    // A container already on the carrier gives way only when the new one is committed.
    if (rc == SQLITE_OK && HasSchema(c->db))
        rc = StgExec(c->db, "DROP TABLE vals; DROP TABLE types; DROP TABLE container;");
    if (rc == SQLITE_OK) rc = StgExec(c->db, kSchema);
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(c->db, "INSERT INTO container(type) VALUES(?)", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, 1, type, -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(c->db);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
        *out = nullptr;
        return Fail(c, rc);
    }
    return kStgOk;
}

uint32_t StgContainerOpen(StgContext* context, StgHandlerLookup handlers, void* carrier, const char* path,
                          uint32_t options, StgContainer** out)
{
    uint32_t status = Start(context, handlers, carrier, path, out);
    if (status != kStgOk) return status;
    StgContainer* c = *out;
    c->update = (options & kStgOpenUpdate) != 0;
    int rc = StgExec(c->db, c->update ? "BEGIN IMMEDIATE" : "BEGIN");
    if (rc == SQLITE_OK && !HasSchema(c->db)) rc = c->context->failed ? SQLITE_IOERR : SQLITE_NOTADB;
    if (rc != SQLITE_OK) {
        *out = nullptr;
        return Fail(c, rc);
    }
    return kStgOk;
}

uint32_t StgContainerCommit(StgContainer* c)
{
    if (!c) return kStgBadArgument;
    StgBeginCall(c->context);
    if (!c->update) return kStgOk;
    int rc = StgStoreGrownSizes(c);
    if (rc == SQLITE_OK) rc = StgExec(c->db, "COMMIT");
    uint32_t status = StgStatusOf(c, rc);
    if (rc != SQLITE_OK) Recover(c);
    if (c->db) StgExec(c->db, "BEGIN IMMEDIATE");
    return status;
}

uint32_t StgContainerClose(StgContainer* c)
{
    if (!c || !c->db) return c ? StgContainerAbandon(c) : kStgBadArgument;
    StgBeginCall(c->context);
    StgDropBlob(c);
    int rc = c->update ? StgStoreGrownSizes(c) : SQLITE_OK;
    if (rc == SQLITE_OK) rc = StgExec(c->db, c->update ? "COMMIT" : "ROLLBACK");
    uint32_t status = StgStatusOf(c, rc);
    if (rc != SQLITE_OK && c->update) Recover(c);
    Free(c);
    return status;
}

uint32_t StgContainerAbandon(StgContainer* c)
{
    if (!c) return kStgBadArgument;
    StgBeginCall(c->context);
    StgDropBlob(c);
    if (c->db && sqlite3_get_autocommit(c->db) == 0) StgExec(c->db, "ROLLBACK");
    uint32_t status = c->context->failed ? kStgIoError : kStgOk;
    Free(c);
    return status;
}

uint32_t StgContainerType(StgContainer* c, char* buffer, uint32_t size)
{
    if (!c || !buffer || size == 0) return kStgBadArgument;
    StgBeginCall(c->context);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(c->db, "SELECT type FROM container LIMIT 1", -1, &st, nullptr);
    buffer[0] = '\0';
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        size_t n = text ? std::strlen(text) : 0;
        if (n >= size) n = size - 1;
        std::memcpy(buffer, text ? text : "", n);
        buffer[n] = '\0';
    }
    sqlite3_finalize(st);
    return StgStatusOf(c, rc);
}
