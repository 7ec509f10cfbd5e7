// Containers: a database on the carrier with one table of types and one of values, the
// values' bytes kept as blobs. An opened container for update holds one transaction,
// which a commit or the close ends and abandoning rolls back.
#include "platform/storage/storage_internal.h"

#include <cstdio>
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
    StgSpillDrop(&c->spill);
    StgForgetStatements(c);
    StgCloseDatabase(&c->carrier, c->db);
    c->carrier.close(c->carrier.carrier);
    --c->context->containers;
    delete c;
}

// A new container on a bound carrier, its database open.
uint32_t Start(StgContext* context, StgHandlerLookup handlers, void* carrier, const char* path, bool readOnly,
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
    int rc = StgOpenDatabase(&c->carrier, path, readOnly, &c->db);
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

// The rows of a database's schema, one text, in the order of their names; false when the
// schema cannot be read.
bool SchemaText(sqlite3* db, std::string* text, int* rc)
{
    sqlite3_stmt* st = nullptr;
    *rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name", -1, &st,
                             nullptr);
    text->clear();
    while (*rc == SQLITE_OK || *rc == SQLITE_ROW) {
        if ((*rc = sqlite3_step(st)) != SQLITE_ROW) break;
        for (int i = 0; i < 4; ++i) {
            const auto* field = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            *text += field ? "=" + std::string(field) : std::string("-");
            *text += '\x1F';
        }
        *text += '\x1E';
    }
    sqlite3_finalize(st);
    if (*rc == SQLITE_DONE) *rc = SQLITE_OK;
    return *rc == SQLITE_OK;
}

// The schema that kSchema makes, as SchemaText gives it.
const std::string& OurSchema()
{
    static const std::string text = [] {
        std::string made;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) rc = StgExec(db, kSchema);
        if (rc == SQLITE_OK) SchemaText(db, &made, &rc);
        sqlite3_close(db);
        return made;
    }();
    return text;
}

// Whether the database holds a container as this library makes it, compared before anything
// is read through its schema: SQLITE_OK; SQLITE_NOTADB when it holds none of the container's
// tables (*empty when it has no pages either); SQLITE_CORRUPT for any other layout; or the
// error met.
int CheckSchema(sqlite3* db, bool* empty = nullptr)
{
    std::string text;
    int rc = SQLITE_OK;
    if (!SchemaText(db, &text, &rc)) return rc;
    if (!OurSchema().empty() && text == OurSchema()) return SQLITE_OK;
    for (const char* table : {"container", "types", "vals"})
        if (text.find("=" + std::string(table) + "\x1F") != std::string::npos) return SQLITE_CORRUPT;
    if (empty) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &st, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            *empty = sqlite3_column_int64(st, 0) == 0;
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_NOTADB;
}

// A new database keeps room for the checksums on every page; set before its first page is
// written. It gives back the pages its values no longer use when a change is kept.
int StartSummed(sqlite3* db)
{
    int reserve = kStgPageReserve;
    int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve);
    if (rc == SQLITE_OK) rc = StgExec(db, "PRAGMA auto_vacuum=INCREMENTAL");
    return rc;
}

// The header of a new database says that its pages carry checksums (in its first transaction).
int MarkSummed(sqlite3* db)
{
    char sql[64];
    std::snprintf(sql, sizeof sql, "PRAGMA application_id=%d", int(kStgApplicationId));
    return StgExec(db, sql);
}

// After a commit that failed part way the journal is hot. A fresh database on the carrier
// plays it back at once (the carrier is writable: it was being changed), so the file is the
// old one now, not only at its next opening.
void Recover(StgContainer* c)
{
    std::string path = c->carrier.name;
    StgDropBlob(c);
    StgSpillDrop(&c->spill);
    c->grownSizes.clear();  // what they described is rolled back
    StgForgetStatements(c);
    StgCloseDatabase(&c->carrier, c->db);
    c->db = nullptr;
    StgBeginCall(c->context);
    if (StgOpenDatabase(&c->carrier, path.c_str(), false, &c->db) == SQLITE_OK)
        StgExec(c->db, "SELECT count(*) FROM sqlite_schema");
}

}  // namespace

uint32_t StgContainerCreate(StgContext* context, StgHandlerLookup handlers, void* carrier, const char* path,
                            const char* type, StgContainer** out)
{
    if (!type) return kStgBadArgument;
    uint32_t status = Start(context, handlers, carrier, path, false, out);
    if (status != kStgOk) return status;
    StgContainer* c = *out;
    c->update = true;
    bool empty = false;
    int rc = CheckSchema(c->db, &empty);
    const bool replacing = rc == SQLITE_OK;
    if (replacing)  // what gives way is overwritten, so that the carrier keeps nothing of it
        rc = StgExec(c->db, "PRAGMA secure_delete=ON");
    else if (rc == SQLITE_NOTADB && empty)
        rc = StartSummed(c->db);
    if (rc == SQLITE_OK) rc = StgExec(c->db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && !replacing) rc = MarkSummed(c->db);
    // A container already on the carrier gives way only when the new one is committed.
    if (rc == SQLITE_OK && replacing)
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
    const bool update = (options & kStgOpenUpdate) != 0;
    uint32_t status = Start(context, handlers, carrier, path, !update, out);
    if (status != kStgOk) return status;
    StgContainer* c = *out;
    c->update = update;
    int rc = StgExec(c->db, c->update ? "BEGIN IMMEDIATE" : "BEGIN");
    if (rc == SQLITE_OK) rc = CheckSchema(c->db);
    if (rc == SQLITE_NOTADB && c->context->failed) rc = SQLITE_IOERR;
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
    StgSpillDrop(&c->spill);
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
