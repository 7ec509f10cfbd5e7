// External databases as the query tool's dialogs and scripts reach them: the one selection of a
// driver, a database, an owner and a table (a connect text of blank-separated words) stepped
// through one call at a time, the lists of what can be chosen at each step, the shared tree of
// loaded drivers, open connections and the tables known under range names, table definitions,
// tables made, described and dropped, command texts, and the commits and roll-backs of pending
// work. Results are 0, 2 (nothing given for the step: the dialog asks) or an error code.
// User-interface thread only.
#pragma once

#include "core/cellmgr/cmref.h"
#include "framework/kernel/tkchunk.h"

#include <cstdint>
#include <string>

// X(name, code)  the errors of the external-database steps besides the driver manager's
// clang-format off
#define DX_STEP_ERROR_CODES(X) \
    X(kDXErrNoWord, 0x800bc117)  /* a connect text without its database word */ \
    X(kDXErrNoTableWord, 0x800bc118)  /* no connect text, or one without a table word */ \
    X(kDXErrNoDriverConfigured, 0x800bc11f)  /* a configuration without a driver */ \
    X(kDXErrNoDriverLoaded, 0x800bc120)  /* no driver is loaded */ \
    X(kDXErrNameUnusable, 0x800bc127)  /* a new name that is empty or reads as an address */ \
    X(kDXErrNameFilePart, 0x800bc12b)  /* a new name that begins with a file part */ \
    X(kDXErrWriteErr, 0x800bc12d)  /* ERR written into an external table */ \
    X(kDXErrDefinitionWidth, 0x800bc12e)  /* a definition row past the sheet's last column */ \
    X(kDXErrNoDefinition, 0x800bc132)  /* no table definition under way */ \
    X(kDXErrNoDescriptors, 0x800bc133)  /* a table made from a definition that was not produced */ \
    X(kDXErrDefinitionCell, 0x800bc134)  /* a definition cell of the wrong kind or form */ \
    X(kDXErrCannotCreate, 0x800bc135)  /* a driver that cannot make tables */ \
    X(kDXErrDefinitionColumns, 0x800bc119)  /* a definition range of fewer than six columns */ \
    X(kDXErrNotNumber, 0x800bc159)  /* a number that cannot be taken */ \
    X(kDXErrSourceNotRange, 0x800bc15a)  /* a source that is no range of two rows or more */ \
    X(kDXErrNoTypeCode, 0x800bc15b)  /* a kind of value the driver has no type for */ \
    X(kDXErrNameDefined, 0x800bc162)  /* a new name that is defined already */ \
    X(kDXErrUnknownConnection, 0x800bc16a)  /* a driver or connection name that is not open */ \
    X(kDXErrTextTooLong, 0x800cc104)  /* a connect text or name too long */ \
    X(kDXErrNoExternalTable, 0x800cc102)  /* a choice that names no external table */ \
    X(kDXErrNoUniqueName, 0x800dc122)  /* no unique name, or a range name missing */ \
    X(kDXErrReadColumns, 0x800dc123)  /* the driver fails while the columns are read */ \
    X(kDXErrFileCopy, 0x800dc124)  /* a database file that cannot be copied aside or back */ \
    X(kDXErrMissingText, 0x800dc12f)  /* a driver, database, table or range name missing */
// clang-format on

enum DXStepErrorCode : uint32_t {
#define DX_STEP_ERROR_ENUM(name, code) name = code,
    DX_STEP_ERROR_CODES(DX_STEP_ERROR_ENUM)
#undef DX_STEP_ERROR_ENUM
};

inline constexpr uint32_t kDXAskUser = 2;  // nothing given for a step
inline constexpr uint32_t kDXListItemSize = 164;  // two texts, each ended by 0, in an item
inline constexpr uint32_t kDXCredentialSize = 120;

// --- The selection ---
uint32_t DXSetConnectText(const char* text);
const char* DXConnectText();
uint32_t DXProposeRangeName(char* out);  // 16 bytes: the table's name when it is usable, else ""
// The words of the connect text before the current level and a blank, appended at *cursor
// (room bytes from it, cut to fit); the cursor advances.
uint32_t DXAppendSelectionPrefix(uint32_t reserved, char** cursor, uint32_t room, uint32_t reserved2);
const char* DXDriverNameBuffer();
const char* DXDatabaseNameBuffer();
const char* DXTableNameBuffer();
// The credentials the dialogs give; kept until the driver or database is opened, then wiped.
const char* DXDriverPassword();
const char* DXDatabasePassword();
const char* DXDriverUserId();
const char* DXDatabaseUserId();
uint32_t DXSetDriverPassword(const char* text);
uint32_t DXSetDatabasePassword(const char* text);
uint32_t DXSetDriverUserId(const char* text);
uint32_t DXSetDatabaseUserId(const char* text);
uint32_t DXDriverNeedsPassword();  // 2 when the driver to be opened asks for one
uint32_t DXDriverNeedsUserId();
uint32_t DXDatabaseNeedsPassword();
uint32_t DXDatabaseNeedsUserId();

// --- The steps of a connection, in the order they are called ---
uint32_t DXCheckConfiguration();
uint32_t DXSelectDriver();
uint32_t DXLookUpDriver();
uint32_t DXOpenDriver();
uint32_t DXSelectDatabase();
uint32_t DXLookUpDatabase();
uint32_t DXOpenDatabase();
uint32_t DXSelectTableLevel();
uint32_t DXTableExists(uint32_t* exists);
uint32_t DXSelectFirstDriver();
// The whole road for the four texts, asking no credentials.
uint32_t DXOpenExternalTable(const char* driver, const char* database, const char* table,
                             const char* rangeName);

// --- Lists (chunked lists of the caller with elements of kDXListItemSize bytes) ---
uint32_t DXListAvailable(TKChunkList* items);  // what can be chosen at the current level
uint32_t DXListOpen(TKChunkList* items);  // the loaded drivers, or the current driver's connections
uint32_t DXListItemDescription(TKChunkList* items, uint32_t index, char* out, uint32_t room);  // its length
uint32_t DXCheckListChoice(const char* text);  // a range name of an external table, 0
uint32_t DXNoteTableRef(uint32_t name);  // remembers a table's range name (entry) for the release
uint32_t DXReleaseNotedTable();  // deletes that range name
int32_t DXLastNativeError();
uint32_t DXEndBatch();  // ends the deferred-commit mode and commits what is pending

// --- Tables known under range names ---
// The columns of the external table that a range name's record stands for, in their order: each
// column's name and the driver's type code. 0, kDXErrNoExternalTable, or the driver's error.
using DXColumnFn = void (*)(void* user, const char* name, uint32_t type);
uint32_t DXTableColumns(const CMRefRecord* reference, DXColumnFn each, void* user);
uint32_t DXUseTable(const char* rangeName);
uint32_t DXCheckNewName(const char* text);
uint32_t DXMakeUniqueName(char* out, uint32_t reserved, uint32_t flag);  // out: 16 bytes
uint32_t DXDropTable();
uint32_t DXExecute(const char* command);
uint32_t DXBeginTableDefinition(const char* rangeName, const char* creationText);
void DXEndTableDefinition();
// With a definition range it is written there and the range made one row per field, six columns.
uint32_t DXDescribeTable(const CMRefRecord* source, CMRefRecord* definition);
uint32_t DXCreateTable(const CMRefRecord* definition);

// --- Database files opened as worksheets ---
// What the file-format entry of database files asks: the file, the workbook file that shows (or
// will show) its table, the driver's texts naming the table, and the range name it is known by.
struct DXFileRequest {
    const char* path;  // the database file's full path
    int16_t file;  // the workbook file
    uint32_t format;  // the caller's format code
    uint8_t
        mode;  // 1 combined into a range of the current sheet at the reference's cell, 0 a file of its own
    const char* driver;
    const char* database;
    const char* table;
    char* rangeName;  // 81 bytes
    const CMRefRecord* reference;  // the target cell (mode 1 opening) or the source range (saving anew)
};
inline constexpr uint32_t kDXFileSlots = 32;  // files open at once; one more slot serves combining
// Opens the request's table into its workbook file: the field names as the header of the file's
// first sheet (or at the target cell), the records under them, the data range named; the
// document's state word (may be null) is refused with bit 8 when combining, loses bit 13 when
// the file was read.
uint32_t DXOpenDatabaseFile(const DXFileRequest* request, uint32_t* documentState);
// Saves the data range back: into the same table when its fields are unchanged, else into the
// table made anew from the worksheet's fields (newTable: from the request's source range).
uint32_t DXSaveDatabaseFile(const DXFileRequest* request, bool newTable);
// The slot of each file (every file with all) closed when files close: journalled, so that undo
// opens it again.
void DXCloseFileSlots(int16_t file, bool all);
int32_t DXFindFileSlot(int16_t file);  // the slot index of a file, -1 when none

// --- Pending work of the connections ---
uint32_t DBRollbackNamed(const char* driver, const char* connection);
uint32_t DBCommitNamed(const char* driver, const char* connection);
uint32_t DBRollbackAll();
uint32_t DBCommitAll();
// The connect text of an external table's reference into out (80 bytes): driver, database,
// owner, table and the table's description; its length.
uint32_t DBConnectText(const CMRefRecord* reference, char* out);
// The texts that attach an external table again: its driver, its database and its table (the
// owner, a blank and the table, or the table alone). False when the reference stands for none.
struct DXTableTexts {
    std::string driver, database, table;
};
bool DXTableTextsOf(const CMRefRecord* reference, DXTableTexts* out);
// Ends every connection and unloads every driver; the configuration is let go.
void DBDisconnectAll();
