// The driver "VYNSQL" over SQLite: a database is a SQLite file, named by a configured "FILE="
// text or found in the driver's folder as <name>.db, .sqlite or .sqlite3 (in folder mode a folder
// named by its DOS path, whose files are its tables); opening, connecting
// with the safe settings (defensive mode, no trusted schema, no extensions, ATTACH refused),
// the list of the folder's databases, version, information and the last error's details.
#include "core/dbase/extdb/sqlite/sqldriver.h"
#include "core/dbase/extdb/sqlite/vsdriver_internal.h"

#include "platform/win32/w32module.h"
#include "platform/win32/w32path.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <new>

namespace {

constexpr const char* kExtensions[] = {".db", ".sqlite", ".sqlite3"};
constexpr size_t kMostDatabaseName = 80;

// The value of "KEY=" at the start of a connection text, or empty.
std::string Setting(const char* text, const char* key)
{
    size_t n = std::strlen(key);
    if (!text || strncasecmp(text, key, n) != 0) return {};
    return text + n;
}

std::string LinuxFolder(const VSDriver* d)
{
    std::string folder;
    if (d->folder.empty()) return std::filesystem::current_path().string();
    return W32DosToLinux(d->folder.c_str(), folder) ? folder : std::string();
}

// The database files of the driver's folder, by name.
std::vector<std::pair<std::string, std::string>> FolderDatabases(const VSDriver* d)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::error_code ec;
    std::string folder = LinuxFolder(d);
    if (folder.empty()) return out;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::string file = entry.path().filename().string();
        for (const char* ext : kExtensions) {
            size_t n = std::strlen(ext);
            if (file.size() <= n || strcasecmp(file.c_str() + file.size() - n, ext) != 0) continue;
            std::string name = file.substr(0, file.size() - n);
            // Names travel in blank-separated connect texts of at most 80 characters.
            if (name.find(' ') == std::string::npos && name.size() <= kMostDatabaseName)
                out.emplace_back(name, file);
            break;
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The Linux path of a folder-mode database: an existing folder, or empty.
std::string FolderPath(const char* name)
{
    std::string path;
    std::error_code ec;
    if (!name || !*name || !W32DosToLinux(name, path) || !std::filesystem::is_directory(path, ec)) return {};
    return path;
}

// The Linux path of a database, or empty.
std::string DatabasePath(const VSDriver* d, const char* name, const char* connectText)
{
    if (!d->tableExtension.empty()) return FolderPath(name);
    std::string path;
    std::string file = Setting(connectText, "FILE=");
    if (!file.empty()) return W32DosToLinux(file.c_str(), path) ? path : std::string();
    for (const auto& [known, fileName] : FolderDatabases(d))
        if (strcasecmp(known.c_str(), name) == 0) return LinuxFolder(d) + "/" + fileName;
    return {};
}

struct ListPart {
    DXEntryRecord entry;
    std::vector<std::pair<std::string, std::string>>* names;
    size_t next;
};

bool Configured(DXDriver* d, const std::string& name)
{
    for (const DXConfigEntry* e = d->entry ? d->entry->firstDatabase : nullptr; e; e = e->next)
        if (e->name && strcasecmp(e->name, name.c_str()) == 0) return true;
    return false;
}

int Authorize(void* connection, int action, const char*, const char*, const char*, const char*)
{
    // Command texts can come from a document's scripts: no other database file is reached but
    // the table files the driver itself attaches in folder mode.
    if (static_cast<const VSConnection*>(connection)->attaching) return SQLITE_OK;
    return action == SQLITE_ATTACH || action == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
}

DXStatus Finish() { return kDXOk; }

DXStatus Open(DXDriver* driver, uint32_t, const char*, const char*, const char*, uint16_t,
              const char* connectText, char* message, uint16_t)
{
    if (message) message[0] = 0;
    return VSGuard([&] {
        auto* d = new VSDriver;
        d->folder = Setting(connectText, "DIR=");
        std::string extension = Setting(connectText, "DIRMODE=");
        if (!extension.empty()) d->tableExtension = "." + extension;
        driver->driverData = d;
        return kDXOk;
    });
}

DXStatus Close(DXDriver* driver)
{
    delete VSDriverOf(driver);
    driver->driverData = nullptr;
    return kDXOk;
}

DXStatus Connect(DXConnection* connection, uint32_t, const char* database, const char*, const char*,
                 uint16_t isolation, const char* connectText)
{
    VSDriver* d = VSDriverOf(connection->driver);
    VSClear(d->error);
    return VSGuard([&] {
        std::string path = DatabasePath(d, database, connectText);
        if (path.empty()) return (kDXNoDatabase);
        int flags = isolation == kDXIsoRO ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        auto* c = new VSConnection;
        // A folder's connection holds no tables of its own: their files are attached to it.
        const bool folder = !d->tableExtension.empty();
        if (folder) {
            c->folder = path;
            c->tableExtension = d->tableExtension;
            path = ":memory:";
            flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        }
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
            sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
            sqlite3_set_authorizer(db, Authorize, c);
            // The attached files take the memory database's mode: a read-only folder is kept by
            // the connection's own setting.
            if (folder && isolation == kDXIsoRO)
                rc = sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
            VSRegisterFunctions(db);
            // A file that is not a database shows at its first read.
            if (rc == SQLITE_OK)
                rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        }
        if (rc != SQLITE_OK) {
            DXStatus status = VSStatusOf(d->error, db, rc);
            sqlite3_close(db);
            delete c;
            return status;
        }
        c->db = db;
        connection->driverData = c;
        connection->table = &kVSConnectionTable;
        return kDXOk;
    });
}

DXStatus Disconnect(DXConnection* connection)
{
    VSConnection* c = VSConnectionOf(connection);
    if (!c) return kDXOk;
    // Work that was never committed goes with the connection.
    if (!sqlite3_get_autocommit(c->db)) sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (sqlite3_close(c->db) != SQLITE_OK) return kDXInUse;
    delete c;
    connection->driverData = nullptr;
    return kDXOk;
}

DXStatus DatabaseList(DXDriver* driver, uint32_t, const char* name, void* part)
{
    if (!part) return sizeof(ListPart);
    return VSGuard([&] {
        auto* p = static_cast<ListPart*>(part);
        const VSDriver* d = VSDriverOf(driver);
        if (!d->tableExtension.empty()) {
            // A folder is known by its path alone: it is listed when asked for and there.
            p->names = new std::vector<std::pair<std::string, std::string>>();
            if (!FolderPath(name).empty()) p->names->emplace_back(name, name);
            p->next = 0;
            return kDXOk;
        }
        auto names = FolderDatabases(d);
        // Configured databases come first from the manager; the folder's own follow.
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](const auto& n) {
                                       return Configured(driver, n.first) ||
                                              (name && strcasecmp(n.first.c_str(), name) != 0);
                                   }),
                    names.end());
        p->names = new std::vector<std::pair<std::string, std::string>>(std::move(names));
        p->next = 0;
        return kDXOk;
    });
}

DXStatus DatabaseNext(DXDriver*, void* part)
{
    auto* p = static_cast<ListPart*>(part);
    if (!p->names || p->next >= p->names->size()) return kDXEndOfList;
    const auto& [name, file] = (*p->names)[p->next++];
    p->entry.flags = 0;
    p->entry.name = name.c_str();
    p->entry.description = file.c_str();
    return kDXOk;
}

DXStatus DatabaseListClose(DXDriver*, void* part)
{
    auto* p = static_cast<ListPart*>(part);
    delete p->names;
    p->names = nullptr;
    return kDXOk;
}

DXStatus Version(DXDriver*, const uint16_t*, const uint16_t*, uint16_t* out)
{
    out[0] = 1;
    out[1] = 0;
    return kDXOk;
}

DXStatus Info(DXDriver*, DXDriverInfo* out)
{
    static std::string text = std::string(kVSDriverLibrary) + " " + sqlite3_libversion();
    out->text = text.c_str();
    out->codePage = kVSUtf8CodePage;
    return kDXOk;
}

DXStatus ErrorInfo(DXDriver* driver, DXConnection* connection, DXErrorInfo* out)
{
    VSError& e = connection && VSConnectionOf(connection) ? VSConnectionOf(connection)->error
                                                          : VSDriverOf(driver)->error;
    if (!e.set) return kDXFailed;
    out->nativeCode = e.code;
    out->message = e.message.c_str();
    return kDXOk;
}

const DXDriverTable kDriverTable{
    .Finish = Finish,
    .Open = Open,
    .Close = Close,
    .Connect = Connect,
    .Disconnect = Disconnect,
    .DatabaseList = DatabaseList,
    .DatabaseNext = DatabaseNext,
    .DatabaseListClose = DatabaseListClose,
    .Version = Version,
    .Info = Info,
    .ErrorInfo = ErrorInfo,
};

const DXDriverTable* DriverEntry() { return &kDriverTable; }

const W32ModuleEntry kEntries[] = {{nullptr, 1, reinterpret_cast<FARPROC>(&DriverEntry)}};

}  // namespace

void VSClear(VSError& error)
{
    error.set = false;
    error.code = 0;
    error.message.clear();
}

DXStatus VSStatusOf(VSError& error, sqlite3* db, int rc)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return kDXOk;
    error.set = true;
    error.code = db ? sqlite3_extended_errcode(db) : rc;
    error.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (rc & 0xFF) {
    case SQLITE_NOMEM:
        return kDXNoMemory;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return kDXBusy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return kDXNotDatabase;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
        return kDXFileError;
    case SQLITE_READONLY:
        return kDXReadOnly;
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
        return kDXRefused;
    case SQLITE_AUTH:
        return kDXCommandRefused;
    case SQLITE_ERROR:
        return kDXBadStatement;
    default:
        return kDXFailed;
    }
}

void VSRegisterDriver()
{
    W32RegisterModule(std::string(kVSDriverLibrary) + ".DLL", kEntries, std::size(kEntries));
}
