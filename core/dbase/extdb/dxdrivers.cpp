// Driver handles, database lists and connection handles: a driver library loaded by the name its
// configuration entry gives (the installation's component folders searched first for the time
// of the load), opened and closed through its table; its databases listed, configured ones
// first; connections made and ended, counted on their driver.
#include "core/dbase/extdb/dxmanager_internal.h"

#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "platform/os2/os2.h"

#include <cstring>
#include <string>

namespace {

// The longest library name the loader's 80-byte name buffer takes with its ".DLL".
constexpr size_t kMostLibraryName = 75;

// A missing block counts as an empty list, and the first matching entry wins.
DXConfigEntry* DriverEntry(DXConfigBlock* block, const char* name)
{
    for (DXConfigEntry* e = block ? block->drivers : nullptr; e; e = e->next)
        if (DXSameName(e->driverName, name)) return e;
    return nullptr;
}

// Looks only among the entries attached to this driver's own configuration entry. Null is not yet
// a failure: the driver may know the database itself, and DXConnect then passes it no connect
// text.
DXConfigEntry* DatabaseEntry(const DXDriver* driver, const char* name)
{
    for (DXConfigEntry* e = driver->entry ? driver->entry->firstDatabase : nullptr; e; e = e->next)
        if (DXSameName(e->name, name)) return e;
    return nullptr;
}

bool IsDriver(const DXDriver* d) { return d && d->tag == kDXTagDriver; }

// Callers hold the address just past the head, where the driver's part begins, so the head lies
// one head size before it.
DXDatabaseListHead* HeadOf(void* part)
{
    return part ? reinterpret_cast<DXDatabaseListHead*>(static_cast<char*>(part) - sizeof(DXDatabaseListHead))
                : nullptr;
}

}  // namespace

void DXLoadLibraryEntry(const char* name, bool driverPath, uint32_t* library, const DXDriverTable** table)
{
    // 75 characters, the 4 of ".DLL" and the terminator make exactly 80 bytes. Reporting with
    // flags 0 raises, so the load is not tried with a longer name.
    if (!name || std::strlen(name) > kMostLibraryName)
        TKReportError(kTKErrLibraryLoad, name, nullptr, nullptr, 0, 0);
    char saved[OS2_LIBPATH_SIZE] = "";
    if (driverPath) {
        std::string folders[kTKComponentFolderCount];
        TKComponentFolders(folders);
        DosQueryExtLIBPATH(saved, BEGIN_LIBPATH);
        std::string path;
        // The folders go in front of the previous path, which is still searched after them. With
        // C:\A, an empty second folder and a previous path of D:\B, the result is C:\A;D:\B.
        for (int i = 0; i < 2; ++i)
            if (!folders[i].empty()) path += folders[i] + ";";
        path += saved;
        DosSetExtLIBPATH(path.c_str(), BEGIN_LIBPATH);
    }
    // The search path goes back however the load ends.
    TKCaught caught = TKCatch([&] {
        uint32_t module = TKLoadToolLibrary(nullptr, name, 0);
        auto entry = reinterpret_cast<DXDriverEntryFn>(TKGetProcByOrdinal(nullptr, module, 1));
        const DXDriverTable* got = entry ? entry() : nullptr;
        if (!got) TKReportError(kTKErrLibraryLoad, name, nullptr, nullptr, 0, 0);
        *library = module;
        *table = got;
    });
    if (driverPath) DosSetExtLIBPATH(saved, BEGIN_LIBPATH);
    if (caught) TKThrow(caught.code);
}

// The first level found in the order CS, RR, RO, EX wins, whatever others are set: RR with EX
// gives kDXIsoRR. With none set the answer is CS.
uint16_t DXIsolationOf(uint16_t flags)
{
    if (flags & kDXIsolationCS) return kDXIsoCS;
    if (flags & kDXIsolationRR) return kDXIsoRR;
    if (flags & kDXIsolationRO) return kDXIsoRO;
    if (flags & kDXIsolationEX) return kDXIsoEX;
    return kDXIsoCS;
}

// A missing configuration, lack of memory or a failing Open comes back as a status, while a
// library that does not load raises, so callers have to handle both.
DXStatus DXDriverLoad(uint32_t, const char* driverName, const char* userId, const char* password,
                      uint16_t isolation, DXDriver** out, char* message, uint32_t messageSize,
                      DXConfigBlock* block)
{
    *out = nullptr;
    if (!block || !block->drivers) return kDXNoConfiguration;
    DXConfigEntry* entry = driverName ? DriverEntry(block, driverName) : nullptr;
    if (!entry) return kDXNotConfigured;
    auto* d = static_cast<DXDriver*>(DXAlloc(sizeof(DXDriver)));
    if (!d) return kDXNoMemory;
    d->tag = kDXTagDriver;
    d->block = block;
    d->entry = entry;
    TKCaught caught = TKCatch([&] { DXLoadLibraryEntry(entry->name, true, &d->library, &d->table); });
    if (caught) {
        DXFree(d);
        TKThrow(caught.code);
    }
    // The driver takes a 16-bit size, so a larger buffer is passed as 65535 bytes; a plain cast
    // would turn 70000 into 4464.
    DXStatus status = d->table->Open(d, 0, driverName, userId, password, isolation, entry->connectText,
                                     message, uint16_t(messageSize > 0xFFFF ? 0xFFFF : messageSize));
    if (status) {
        DXFree(d);
        return status;
    }
    *out = d;
    return kDXOk;
}

DXStatus DXDriverUnload(DXDriver* driver)
{
    if (!driver) return kDXOk;
    if (!IsDriver(driver)) return kDXNotDriver;
    // Connections reach the function table through their driver, so the driver has to outlive
    // them.
    if (driver->connections) return kDXInUse;
    // A failing Close leaves the handle in place for another try. Once Close succeeds the handle
    // goes, even when Finish fails and its status is returned.
    if (DXStatus status = driver->table->Close(driver)) return status;
    DXStatus status = driver->table->Finish();
    driver->tag = 0;
    DXFree(driver);
    return status;
}

DXStatus DXDatabaseOpenList(DXDriver* driver, uint32_t, const char* name, void** part)
{
    *part = nullptr;
    if (!IsDriver(driver)) return kDXNotDriver;
    // The driver is asked twice: without a buffer it answers the size of its part, then it fills
    // the part in place behind the head.
    uint32_t size = driver->table->DatabaseList(driver, 0, name, nullptr);
    uint32_t total = uint32_t(sizeof(DXDatabaseListHead)) + size;
    auto* head = static_cast<DXDatabaseListHead*>(DXAlloc(total));
    if (!head) return kDXNoMemory;
    void* mine = head + 1;
    if (DXStatus status = driver->table->DatabaseList(driver, 0, name, mine)) {
        DXFree(head);
        return status;
    }
    head->tag = kDXTagDatabaseList;
    head->totalSize = uint16_t(total);
    head->state = name ? 0 : 15;
    head->driver = driver;
    head->current = name ? DatabaseEntry(driver, name) : driver->entry->firstDatabase;
    *part = mine;
    return kDXOk;
}

DXStatus DXDatabaseNext(void* part)
{
    DXDatabaseListHead* head = HeadOf(part);
    if (!head || head->tag != kDXTagDatabaseList) return kDXNotList;
    // Configured entries come first, copied into the record at the start of the part; once they
    // run out, the driver steps its own databases. A list for one name offers its configured entry
    // once.
    if (DXConfigEntry* e = head->current) {
        DXCopyEntryRecord(static_cast<DXEntryRecord*>(part), e);
        head->current = head->state == 15 ? e->next : nullptr;
        return kDXOk;
    }
    return head->driver->table->DatabaseNext(head->driver, part);
}

DXStatus DXDatabaseCloseList(void* part)
{
    if (!part) return kDXOk;
    DXDatabaseListHead* head = HeadOf(part);
    if (head->tag != kDXTagDatabaseList) return kDXNotList;
    // The list needs its driver's table here, so it must be closed before the driver is unloaded,
    // which checks only for connections. The block is freed even if the driver reports a failure,
    // so the part is gone after this call.
    DXStatus status = head->driver->table->DatabaseListClose(head->driver, part);
    head->tag = 0;
    DXFree(head);
    return status;
}

DXStatus DXConnect(DXDriver* driver, uint32_t, const char* database, const char* userId, const char* password,
                   uint16_t isolation, DXConnection** out)
{
    *out = nullptr;
    if (!IsDriver(driver)) return kDXNotDriver;
    if (!database || !*database) return kDXNotConfigured;
    DXConfigEntry* entry = DatabaseEntry(driver, database);
    auto* c = static_cast<DXConnection*>(DXAlloc(sizeof(DXConnection)));
    if (!c) return kDXNoMemory;
    c->tag = kDXTagConnection;
    c->driver = driver;
    // Counted before the driver is called, so a failure has to take the count back, or the driver
    // could never be unloaded.
    ++driver->connections;
    DXStatus status = driver->table->Connect(c, 0, database, userId, password, isolation,
                                             entry ? entry->connectText : nullptr);
    if (status) {
        --driver->connections;
        DXFree(c);
        return status;
    }
    *out = c;
    return kDXOk;
}

DXStatus DXDisconnect(DXConnection* connection)
{
    if (!connection) return kDXOk;
    if (connection->tag != kDXTagConnection) return kDXNotDriver;
    if (connection->uses) return kDXInUse;
    DXStatus status = connection->driver->table->Disconnect(connection);
    // On failure the connection stays allocated and counted, so it still holds off the unloading
    // of its driver.
    if (status) return status;
    connection->tag = 0;
    --connection->driver->connections;
    DXFree(connection);
    return kDXOk;
}
