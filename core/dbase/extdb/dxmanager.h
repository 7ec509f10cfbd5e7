// The external-database driver manager: the configuration file "TARVO.BCF" read into lists of
// configured drivers and databases, drivers loaded by name and opened through their function
// tables, their databases listed, connections made and ended, and every status turned into an
// error of the framework after the driver's own message is fetched and shown. Plain handles from
// the pool "db"; user-interface thread only.
#pragma once

#include "core/dbase/extdb/dxdriver.h"

#include <cstdint>

// X(name, code)  the errors the manager raises besides those of its status table
// clang-format off
#define DX_ERROR_CODES(X) \
    X(kDXErrNoMemory, 0x800bc101) \
    X(kDXErrDriverNotConfigured, 0x800bc104)  /* a driver name that the configuration lacks */ \
    X(kDXErrDatabaseNotConfigured, 0x800bc115)  /* a database the driver does not know */ \
    X(kDXErrNoSuchTable, 0x800bc116) \
    X(kDXErrCannotChange, 0x800bc13b)  /* the driver cannot do what was asked */ \
    X(kDXErrSyntax, 0x800bc13c)  /* the configuration file does not read */ \
    X(kDXErrVersion, 0x800bc158)  /* a driver that cannot serve this version */ \
    X(kDXErrDriverFailed, 0x800bc171)  /* a status the table knows no better code for */ \
    X(kDXErrDriverOpen, 0x800bc172)  /* a driver that cannot be opened */ \
    X(kDXErrEndOfList, 0x800bc174) \
    X(kDXErrNoConfigFile, 0x800cc139)  /* no configuration file where it is looked for */ \
    X(kDXErrDriverMessage, 0x800dc10d)  /* raised after the driver's message was shown */ \
    X(kDXErrMessageShown, 0x800dc117)  /* the message of a driver, its text the insert */
// clang-format on

enum DXErrorCode : uint32_t {
#define DX_ERROR_ENUM(name, code) name = code,
    DX_ERROR_CODES(DX_ERROR_ENUM)
#undef DX_ERROR_ENUM
};

inline constexpr const char* kDXConfigFileName = "TARVO.BCF";
inline constexpr const char* kDXProduct = "Vyn RELEASE 3.0";
inline constexpr uint32_t kDXMessageSize = 256;

// A list of configured drivers.
struct DXConfigList {
    DXEntryRecord entry;
    uint16_t tag;  // kDXTagConfigList
    uint16_t state;  // 0 one named entry, 15 all, 14 ended
    DXConfigEntry* current;
    DXConfigBlock* block;
};

// --- Memory: the pool "db" of the manager, made at the first allocation ---
void* DXAlloc(uint32_t size);  // zeroed, or null
void DXFree(void* block);
char* DXStrDup(const char* text);  // or null
void DXMemoryTerm();  // the pool given back at shutdown, once no handle or text of it is left

// --- Configuration ---
// Fills the block, reads the file into it and opens a list on it for the name (or all
// drivers); a failing status raises through DXCheckStatus.
void DXConfigSetup(const char* driverName, DXConfigList** out);
DXConfigBlock* DXConfigCurrent();  // the block of the last set-up
// Reads the file into the block when its product text is the manager's; raises
// kDXErrNoConfigFile or kDXErrSyntax, keeping nothing of a file that fails.
void DXConfigRead(DXConfigBlock* block);
// The configuration no longer in use is released; the block keeps none.
void DXConfigFree();

DXStatus DXConfigOpenList(uint32_t reserved, const char* driverName, DXConfigList** out,
                          DXConfigBlock* block);
DXStatus DXConfigNext(DXConfigList* list);
DXStatus DXConfigCloseList(DXConfigList* list);

// --- Drivers, databases and connections ---
DXStatus DXDriverLoad(uint32_t reserved, const char* driverName, const char* userId, const char* password,
                      uint16_t isolation, DXDriver** out, char* message, uint32_t messageSize,
                      DXConfigBlock* block);
DXStatus DXDriverUnload(DXDriver* driver);
// The isolation code that an entry's flags allow.
uint16_t DXIsolationOf(uint16_t flags);
// The driver part of a new database list for the name (or all databases).
DXStatus DXDatabaseOpenList(DXDriver* driver, uint32_t reserved, const char* name, void** part);
DXStatus DXDatabaseNext(void* part);
DXStatus DXDatabaseCloseList(void* part);
DXStatus DXConnect(DXDriver* driver, uint32_t reserved, const char* database, const char* userId,
                   const char* password, uint16_t isolation, DXConnection** out);
DXStatus DXDisconnect(DXConnection* connection);

// --- Statuses ---
// 0, 25, 26 and 71 come back; any other status raises its error. With a driver, its message for
// a failure is fetched first (asked with the connection), kept and shown.
DXStatus DXCheckStatus(DXStatus status, DXDriver* driver, DXConnection* connection);
uint32_t DXStatusError(DXStatus status);  // the error a status raises, 0 for those returned
// The reporting flags of a driver's message (10 while a native-text query reports them as warnings).
void DXSetMessageFlags(uint8_t flags);

// The last native error code and driver message, kept until cleared.
int32_t DXLastNativeCode();
const char* DXLastMessage();  // "" when none
void DXClearLastMessage();
void DXSetLastNativeCode(int32_t code);
