// The database file of a container: its bytes go through the carrier's handlers, each page
// sealed with its checksum as it is written and checked as it is read when the container keeps
// checksums, through stgcarrierio.cpp. The rollback journal is a real file beside the container when its path is known
// (so that a commit cut short by a full disk or a crash is undone), else it stays in memory.
#include "platform/storage/storage_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kVfsName = "vyn-container";

struct CarrierFile {
    sqlite3_file base;
    StgCarrier* carrier;
    StgPageLayout layout;  // as the last header read or written says
};

// The names of the open databases, and the carrier of the one being opened.
std::multiset<std::string>& Bound()
{
    static std::multiset<std::string> bound;
    return bound;
}
StgCarrier* opening = nullptr;

CarrierFile* FileOf(sqlite3_file* file) { return reinterpret_cast<CarrierFile*>(file); }
StgCarrier* Of(sqlite3_file* file) { return FileOf(file)->carrier; }

constexpr int kHeaderSize = 100;

// The number of the whole page at the offset, or 0 when the bytes are not one page of a
// container with checksums.
uint64_t SummedPage(const CarrierFile* f, int amount, sqlite3_int64 offset)
{
    const uint32_t size = f->layout.pageSize;
    if (!f->layout.summed || size == 0 || uint32_t(amount) != size || uint64_t(offset) % size) return 0;
    return uint64_t(offset) / size + 1;
}

int Close(sqlite3_file* file) { return StgCarrierSettle(Of(file)) ? SQLITE_OK : SQLITE_IOERR_CLOSE; }

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    CarrierFile* f = FileOf(file);
    StgCarrier* c = f->carrier;
    uint32_t got = 0;
    if (!StgCarrierGet(c, static_cast<unsigned char*>(buffer), uint32_t(amount), uint64_t(offset), &got))
        return SQLITE_IOERR_READ;
    if (got < uint32_t(amount)) {
        std::memset(static_cast<char*>(buffer) + got, 0, size_t(amount) - got);
        return SQLITE_IOERR_SHORT_READ;
    }
    auto* bytes = static_cast<const unsigned char*>(buffer);
    if (offset == 0 && amount >= kHeaderSize) {
        f->layout = StgLayoutOf(bytes);
        if (!f->layout.consistent) return SQLITE_IOERR_DATA;
    }
    const uint64_t page = SummedPage(f, amount, offset);
    return page && !StgPageIntact(bytes, uint32_t(amount), page) ? SQLITE_IOERR_DATA : SQLITE_OK;
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    CarrierFile* f = FileOf(file);
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (offset == 0 && amount >= kHeaderSize) f->layout = StgLayoutOf(bytes);
    return StgCarrierPut(f->carrier, bytes, uint32_t(amount), uint64_t(offset), SummedPage(f, amount, offset))
               ? SQLITE_OK
               : SQLITE_IOERR_WRITE;
}

// A container that shrinks gives its pages back to the file system, and what they held goes.
int Truncate(sqlite3_file* file, sqlite3_int64 size)
{
    StgCarrier* c = Of(file);
    StgCarrierCut(c, uint64_t(size));
    if (!StgCarrierSettle(c)) return SQLITE_IOERR_TRUNCATE;
    c->truncate(c->carrier, uint64_t(size));
    return c->context->failed ? SQLITE_IOERR_TRUNCATE : SQLITE_OK;
}

// The journal's promise rests on this: what was written is on the disk before the next step.
int Sync(sqlite3_file* file, int)
{
    StgCarrier* c = Of(file);
    if (!StgCarrierSettle(c)) return SQLITE_IOERR_FSYNC;
    c->flush(c->carrier);
    return c->context->failed ? SQLITE_IOERR_FSYNC : SQLITE_OK;
}

int FileSize(sqlite3_file* file, sqlite3_int64* size)
{
    StgCarrier* c = Of(file);
    if (!StgCarrierSettle(c)) return SQLITE_IOERR_FSTAT;
    *size = sqlite3_int64(c->size(c->carrier));
    return c->context->failed ? SQLITE_IOERR_FSTAT : SQLITE_OK;
}

// The carrier's owner locks the file; within it one container is open at a time.
int Lock(sqlite3_file*, int) { return SQLITE_OK; }
int Unlock(sqlite3_file*, int) { return SQLITE_OK; }
int CheckReserved(sqlite3_file*, int* reserved)
{
    *reserved = 0;
    return SQLITE_OK;
}
int FileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int SectorSize(sqlite3_file*) { return 512; }
int Characteristics(sqlite3_file*) { return 0; }

const sqlite3_io_methods kMethods = {
    1,       Close,         Read,        Write,      Truncate,        Sync,    FileSize, Lock,
    Unlock,  CheckReserved, FileControl, SectorSize, Characteristics, nullptr, nullptr,  nullptr,
    nullptr, nullptr,       nullptr,
};

sqlite3_vfs* Default() { return sqlite3_vfs_find(nullptr); }

bool IsBound(const char* name) { return name && Bound().count(name); }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    if (!(flags & SQLITE_OPEN_MAIN_DB) || !opening) {
        // The journal beside the container is an ordinary file.
        if (name && (flags & SQLITE_OPEN_MAIN_JOURNAL))
            return Default()->xOpen(Default(), name, file, flags, outFlags);
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;  // temporary files stay in memory
    }
    auto* f = FileOf(file);
    f->carrier = opening;
    f->layout = StgPageLayout{};
    f->base.pMethods = &kMethods;
    if (outFlags) *outFlags = flags;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int sync)
{
    return IsBound(name) ? SQLITE_OK : Default()->xDelete(Default(), name, sync);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* result)
{
    if (IsBound(name)) {
        *result = 1;
        return SQLITE_OK;
    }
    return Default()->xAccess(Default(), name, flags, result);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    std::snprintf(out, size_t(size), "%s", name);
    return SQLITE_OK;
}
int Randomness(sqlite3_vfs*, int n, char* out) { return Default()->xRandomness(Default(), n, out); }
int Sleep(sqlite3_vfs*, int micro) { return Default()->xSleep(Default(), micro); }
int CurrentTime(sqlite3_vfs*, double* now) { return Default()->xCurrentTime(Default(), now); }
int LastError(sqlite3_vfs*, int, char*) { return 0; }

sqlite3_vfs* Vfs()
{
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs v{};
        v.iVersion = 1;
        v.szOsFile = std::max(int(sizeof(CarrierFile)), Default()->szOsFile);
        v.mxPathname = Default()->mxPathname;
        v.zName = kVfsName;
        v.xOpen = Open;
        v.xDelete = Delete;
        v.xAccess = Access;
        v.xFullPathname = FullPathname;
        v.xRandomness = Randomness;
        v.xSleep = Sleep;
        v.xCurrentTime = CurrentTime;
        v.xGetLastError = LastError;
        return v;
    }();
    static bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    return registered ? &vfs : nullptr;
}

}  // namespace

bool StgBindCarrier(StgCarrier* c, StgContext* context, StgHandlerLookup handlers, void* stream)
{
    *c = StgCarrier{};
    c->context = context;
    c->carrier = stream;
    if (!handlers) return false;
    c->open = reinterpret_cast<StgOpenStreamFn>(handlers("Apple:OpenStream"));
    c->close = reinterpret_cast<StgCloseStreamFn>(handlers("Apple:CloseStream"));
    c->setPos = reinterpret_cast<StgSetPosFn>(handlers("Apple:SetPosStream"));
    c->getPos = reinterpret_cast<StgGetPosFn>(handlers("Apple:GetPosStream"));
    c->read = reinterpret_cast<StgReadFn>(handlers("Apple:ReadStream"));
    c->write = reinterpret_cast<StgWriteFn>(handlers("Apple:WriteStream"));
    c->size = reinterpret_cast<StgSizeFn>(handlers("Apple:SizeStream"));
    c->flush = reinterpret_cast<StgFlushFn>(handlers("Apple:FlushStream"));
    c->truncate = reinterpret_cast<StgTruncateFn>(handlers("Apple:TruncateStream"));
    return c->open && c->close && c->setPos && c->getPos && c->read && c->write && c->size && c->flush &&
           c->truncate;
}

int StgOpenDatabase(StgCarrier* carrier, const char* path, bool readOnly, sqlite3** db)
{
    *db = nullptr;
    sqlite3_vfs* vfs = Vfs();
    if (!vfs) return SQLITE_CANTOPEN;
    // The container's own path names the database, so that its journal lies beside it; the
    // name stands for the carrier while the database is open.
    std::string name = path && *path == '/' ? path : "";
    if (name.empty()) {
        char token[40];
        std::snprintf(token, sizeof token, "carrier-%p", static_cast<void*>(carrier));
        name = token;
    }
    Bound().insert(name);
    opening = carrier;
    int rc = sqlite3_open_v2(name.c_str(), db,
                             SQLITE_OPEN_EXRESCODE | (readOnly ? SQLITE_OPEN_READONLY
                                                               : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE),
                             kVfsName);
    opening = nullptr;
    if (rc == SQLITE_OK) {
        // The schema comes from the file: it may not change the database's workings, and what
        // it names is not trusted to run. (Damage shows as its own answer: extended codes.)
        sqlite3_db_config(*db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(*db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(*db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        rc = StgExec(
            *db, path && *path == '/'
                     ? "PRAGMA journal_mode=DELETE; PRAGMA temp_store=MEMORY; PRAGMA cell_size_check=ON;"
                     : "PRAGMA journal_mode=MEMORY; PRAGMA temp_store=MEMORY; PRAGMA cell_size_check=ON;");
    }
    if (rc != SQLITE_OK) {
        sqlite3_close(*db);
        *db = nullptr;
        Bound().erase(Bound().find(name));
    } else {
        carrier->name = name;
    }
    return rc;
}

void StgCloseDatabase(StgCarrier* carrier, sqlite3* db)
{
    sqlite3_close(db);
    auto it = Bound().find(carrier->name);
    if (it != Bound().end()) Bound().erase(it);
    carrier->name.clear();
}

int StgExec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

uint32_t StgStatusOf(const StgContainer* container, int rc)
{
    if (container->context->failed) return kStgIoError;
    if (rc == SQLITE_IOERR_DATA) return kStgDamaged;
    if (rc == SQLITE_READONLY_ROLLBACK) return kStgUnfinished;
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return kStgOk;
    case SQLITE_IOERR:
    case SQLITE_FULL:
        return kStgIoError;
    case SQLITE_READONLY:
        return kStgReadOnly;
    case SQLITE_RANGE:
    case SQLITE_TOOBIG:
    case SQLITE_MISUSE:
        return kStgBadArgument;
    case SQLITE_CORRUPT:
        return kStgDamaged;
    default:
        return kStgNotContainer;
    }
}
