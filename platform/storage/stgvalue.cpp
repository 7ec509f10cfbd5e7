// Value types and values. A value's bytes are one blob read and written in place; the
// blob grows ahead of the value's size so that appending stays cheap. A value written from its
// start is gathered outside and stored whole, its exact size, when it is next needed.
#include "platform/storage/storage_internal.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Blobs stay within what one database value may hold.
constexpr uint64_t kLargestValue = 1u << 30;
// What a gathered value is stored through at a time.
constexpr uint64_t kStoreBlock = 1u << 20;

struct Statement {
    sqlite3_stmt* st = nullptr;
    int rc;
    Statement(sqlite3* db, const char* sql) : rc(sqlite3_prepare_v2(db, sql, -1, &st, nullptr)) {}
    ~Statement() { sqlite3_finalize(st); }
    Statement& Text(int i, const char* text)
    {
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, i, text, -1, SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Int(int i, sqlite3_int64 v)
    {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, i, v);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or the failure.
    int Step()
    {
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(st);
        return rc;
    }
    sqlite3_int64 Column(int i) const { return sqlite3_column_int64(st, i); }
};

uint32_t Status(StgContainer* c, int rc) { return StgStatusOf(c, rc == SQLITE_DONE ? SQLITE_OK : rc); }

// The value's size and its blob's capacity.
int Extent(StgContainer* c, StgValue value, uint64_t* size, uint64_t* capacity)
{
    if (!c->extent) {
        int rc = sqlite3_prepare_v3(c->db,
                                    "SELECT size, length(data), typeof(size) = 'integer' AND typeof(data) = "
                                    "'blob' FROM vals WHERE id=?",
                                    -1, SQLITE_PREPARE_PERSISTENT, &c->extent, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    sqlite3_stmt* st = c->extent;
    int rc = sqlite3_bind_int64(st, 1, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    sqlite3_int64 stored = 0, length = 0;
    bool kinds = false;
    if (rc == SQLITE_ROW) {
        stored = sqlite3_column_int64(st, 0);
        length = sqlite3_column_int64(st, 1);
        kinds = sqlite3_column_int64(st, 2) != 0;
    }
    // Reset at once: a statement left stepping would hold its read of the database.
    sqlite3_reset(st);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_NOTFOUND : rc;
    // The blob bounds every read: a size beyond it, or a value of another kind, is damage.
    if (!kinds || stored < 0 || stored > length) return SQLITE_CORRUPT;
    *size = uint64_t(stored);
    *capacity = uint64_t(length);
    if (auto grown = c->grownSizes.find(value); grown != c->grownSizes.end()) *size = grown->second;
    return SQLITE_OK;
}

// Reads or writes count bytes at the position of the value's blob, through the kept blob (opened
// again once when its row changed under it).
int BlobIo(StgContainer* c, StgValue value, bool write, void* buffer, uint32_t count, uint64_t position)
{
    for (int attempt = 0;; ++attempt) {
        if (!c->blob || c->blobValue != value) {
            sqlite3_blob_close(c->blob);
            c->blob = nullptr;
            int rc = sqlite3_blob_open(c->db, "main", "vals", "data", value, c->update ? 1 : 0, &c->blob);
            if (rc != SQLITE_OK) {
                StgDropBlob(c);
                return rc;
            }
            c->blobValue = value;
        }
        int rc = write ? sqlite3_blob_write(c->blob, buffer, int(count), int(position))
                       : sqlite3_blob_read(c->blob, buffer, int(count), int(position));
        if (rc == SQLITE_OK) return rc;
        StgDropBlob(c);
        if (rc != SQLITE_ABORT || attempt) return rc;
    }
}

}  // namespace

void StgForgetStatements(StgContainer* c)
{
    sqlite3_finalize(c->extent);
    c->extent = nullptr;
}

void StgDropBlob(StgContainer* c)
{
    sqlite3_blob_close(c->blob);
    c->blob = nullptr;
    c->blobValue = 0;
}

int StgStoreSpill(StgContainer* c)
{
    StgSpill& spill = c->spill;
    if (!spill.value) return SQLITE_OK;
    const StgValue value = spill.value;
    StgDropBlob(c);
    c->grownSizes.erase(value);
    // A zero blob of the exact size is made without its bytes in memory; its pages are then
    // filled in order. A failure keeps what was gathered, for the commit to try again.
    int rc = Statement(c->db, "UPDATE vals SET size=?1, data=zeroblob(?1) WHERE id=?2")
                 .Int(1, sqlite3_int64(spill.size))
                 .Int(2, value)
                 .Step();
    if (rc != SQLITE_DONE) return rc;
    rc = SQLITE_OK;
    std::vector<unsigned char> block(size_t(std::min(spill.size, kStoreBlock)));
    for (uint64_t at = 0; at < spill.size && rc == SQLITE_OK; at += block.size()) {
        const uint32_t n = uint32_t(std::min<uint64_t>(block.size(), spill.size - at));
        rc = StgSpillRead(&spill, at, block.data(), n) ? BlobIo(c, value, true, block.data(), n, at)
                                                       : SQLITE_IOERR_READ;
    }
    if (rc == SQLITE_OK) StgSpillDrop(&spill);
    return rc;
}

int StgStoreGrownSizes(StgContainer* c)
{
    if (int rc = StgStoreSpill(c); rc != SQLITE_OK) return rc;
    StgDropBlob(c);
    // The room grown ahead of the size goes with it, and the pages it held go back to the file.
    for (const auto& [value, size] : c->grownSizes) {
        Statement s(c->db, "UPDATE vals SET size=?1, data = CAST(substr(data, 1, ?1) AS BLOB) WHERE id=?2");
        int rc = s.Int(1, sqlite3_int64(size)).Int(2, value).Step();
        if (rc != SQLITE_DONE) return rc;
    }
    c->grownSizes.clear();
    return StgExec(c->db, "PRAGMA incremental_vacuum");
}

int32_t StgTypeHandle(StgContainer* c, const char* name, uint32_t options)
{
    if (!c || !name) return -int32_t(kStgBadArgument);
    StgBeginCall(c->context);
    Statement find(c->db, "SELECT id FROM types WHERE name=?");
    int rc = find.Text(1, name).Step();
    if (rc == SQLITE_ROW && find.Column(0) > 0 && find.Column(0) <= std::numeric_limits<int32_t>::max())
        return int32_t(find.Column(0));
    if (rc != SQLITE_DONE || !(options & kStgTypeCreate))
        return -int32_t(rc == SQLITE_DONE ? kStgNotFound : Status(c, rc));
    if (!c->update) return -int32_t(kStgReadOnly);
    Statement add(c->db, "INSERT INTO types(name) VALUES(?)");
    rc = add.Text(1, name).Step();
    if (rc != SQLITE_DONE) return -int32_t(Status(c, rc));
    return int32_t(sqlite3_last_insert_rowid(c->db));
}

uint32_t StgValueOpen(StgContainer* c, const char* object, int32_t type, StgValue* out)
{
    if (!c || !object || !out) return kStgBadArgument;
    StgBeginCall(c->context);
    *out = 0;
    Statement s(c->db, "SELECT id FROM vals WHERE object=? AND type=?");
    int rc = s.Text(1, object).Int(2, type).Step();
    if (rc == SQLITE_DONE) return kStgNotFound;
    if (rc != SQLITE_ROW) return Status(c, rc);
    *out = s.Column(0);
    return kStgOk;
}

uint32_t StgValueCreate(StgContainer* c, const char* object, int32_t type, StgValue* out)
{
    uint32_t status = StgValueOpen(c, object, type, out);
    if (status != kStgNotFound) return status;
    if (!c->update) return kStgReadOnly;
    Statement s(c->db, "INSERT INTO vals(object, type, size, data) VALUES(?, ?, 0, zeroblob(0))");
    int rc = s.Text(1, object).Int(2, type).Step();
    if (rc != SQLITE_DONE) return Status(c, rc);
    *out = sqlite3_last_insert_rowid(c->db);
    return kStgOk;
}

uint32_t StgValueRead(StgContainer* c, StgValue value, uint64_t position, void* buffer, uint32_t count,
                      uint32_t* got)
{
    if (!c || !got || (!buffer && count)) return kStgBadArgument;
    StgBeginCall(c->context);
    *got = 0;
    if (c->spill.value == value)
        if (int rc = StgStoreSpill(c); rc != SQLITE_OK) return Status(c, rc);
    uint64_t size = 0, capacity = 0;
    int rc = Extent(c, value, &size, &capacity);
    if (rc == SQLITE_NOTFOUND) return kStgNotFound;
    if (rc != SQLITE_OK) return Status(c, rc);
    if (position >= size || count == 0) return kStgOk;
    uint32_t n = uint32_t(std::min<uint64_t>(count, size - position));
    rc = BlobIo(c, value, false, buffer, n, position);
    if (rc == SQLITE_OK) *got = n;
    return Status(c, rc);
}

namespace {

// Grows the value to end bytes when it is shorter (the blob first, when too small).
int Extend(StgContainer* c, StgValue value, uint64_t end, uint64_t size, uint64_t capacity)
{
    if (end > capacity) {
        StgDropBlob(c);
        uint64_t grown = std::min(kLargestValue, std::max({end, capacity * 2, uint64_t(1024)}));
        Statement s(c->db, "UPDATE vals SET data = CAST(data || zeroblob(?) AS BLOB) WHERE id=?");
        int rc = s.Int(1, sqlite3_int64(grown - capacity)).Int(2, value).Step();
        if (rc != SQLITE_DONE) return rc;
    }
    // Values keep the blob past their size zeroed, so a gap reads as zeros.
    if (end > size) c->grownSizes[value] = end;
    return SQLITE_OK;
}

// Starts a change of a value: its extent, or the status that refuses the change.
uint32_t BeginChange(StgContainer* c, StgValue value, uint64_t* size, uint64_t* capacity)
{
    if (!c->update) return kStgReadOnly;
    int rc = Extent(c, value, size, capacity);
    if (rc == SQLITE_NOTFOUND) return kStgNotFound;
    return Status(c, rc);
}

}  // namespace

uint32_t StgValueWrite(StgContainer* c, StgValue value, uint64_t position, const void* data, uint32_t count)
{
    if (!c || (!data && count)) return kStgBadArgument;
    StgBeginCall(c->context);
    StgSpill& spill = c->spill;
    if (spill.value == value) {
        if (position == spill.size && count <= kLargestValue - position)
            // Bytes the scratch file refused are stored with the value, which is written in place on.
            return StgSpillAppend(&spill, data, count) ? kStgOk : Status(c, StgStoreSpill(c));
        if (int rc = StgStoreSpill(c); rc != SQLITE_OK) return Status(c, rc);
    }
    uint64_t size = 0, capacity = 0;
    uint32_t status = BeginChange(c, value, &size, &capacity);
    if (status != kStgOk) return status;
    if (position > kLargestValue || count > kLargestValue - position) return kStgBadArgument;
    if (position == 0 && size == 0 && capacity == 0 && count) {
        if (int rc = StgStoreSpill(c); rc != SQLITE_OK) return Status(c, rc);
        if (StgSpillStart(&spill, value))
            return StgSpillAppend(&spill, data, count) ? kStgOk : Status(c, StgStoreSpill(c));
    }
    int rc = Extend(c, value, position + count, size, capacity);
    if (rc != SQLITE_OK || count == 0) return Status(c, rc);
    rc = BlobIo(c, value, true, const_cast<void*>(data), count, position);
    return Status(c, rc);
}

uint32_t StgValueSetSize(StgContainer* c, StgValue value, uint64_t newSize)
{
    if (!c) return kStgBadArgument;
    StgBeginCall(c->context);
    if (c->spill.value == value)
        if (int rc = StgStoreSpill(c); rc != SQLITE_OK) return Status(c, rc);
    uint64_t size = 0, capacity = 0;
    uint32_t status = BeginChange(c, value, &size, &capacity);
    if (status != kStgOk) return status;
    if (newSize > kLargestValue) return kStgBadArgument;
    if (newSize >= size) return Status(c, Extend(c, value, newSize, size, capacity));
    c->grownSizes.erase(value);
    StgDropBlob(c);
    Statement s(
        c->db,
        "UPDATE vals SET size=?1, data = CAST(substr(data, 1, ?1) || zeroblob(?2) AS BLOB) WHERE id=?3");
    int rc = s.Int(1, sqlite3_int64(newSize)).Int(2, sqlite3_int64(capacity - newSize)).Int(3, value).Step();
    return Status(c, rc);
}

uint32_t StgValueSize(StgContainer* c, StgValue value, uint64_t* size)
{
    if (!c || !size) return kStgBadArgument;
    StgBeginCall(c->context);
    if (c->spill.value == value) {
        *size = c->spill.size;
        return kStgOk;
    }
    uint64_t capacity = 0;
    *size = 0;
    int rc = Extent(c, value, size, &capacity);
    return rc == SQLITE_NOTFOUND ? kStgNotFound : Status(c, rc);
}
