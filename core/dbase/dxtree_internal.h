// Between the files of the external-database side of the engine: the tree of loaded drivers,
// open connections and known tables, the selection's parsed connect text, and the external
// relation kind's helpers.
#pragma once

#include "core/dbase/dbase_internal.h"
#include "core/dbase/dxconnect.h"
#include "core/dbase/extdb/dxmanager.h"

#include <cstdint>
#include <string>

enum DXNodeLevel : uint8_t { kDXRoot, kDXDriverNode, kDXConnectionNode, kDXTableNode };

// A node of the tree: the root's children are drivers, a driver's connections, a connection's
// tables. A child whose name is null is a free place that the next child takes.
struct DXNode {
    char* name;
    char* text2;  // the description
    DXNode* parent;
    uint32_t used;  // children in use
    TKChunkList* children;  // DXNode, one per chunk
    uint8_t level;
    // Drivers.
    DXDriver* driver;
    uint16_t codePage;  // of the driver's texts
    char info[10];  // the start of the driver's own text
    // Connections.
    DXConnection* connection;
    bool pending;  // changes wait for a commit
    uint8_t* caps;  // the capability record
    // Tables.
    uint32_t handle;  // the handle the table's range name holds
    CMRefHandle rangeName;  // the range name (its entry)
    DXTableRecord table;
    TKChunkList* columns;  // char*: the column names, read on first use
};

TKPoolId DXTreePool();  // where the tree and its texts live; made with the root at start-up
void DXTreeShutdown();  // every connection ended, every driver unloaded, the tree freed
DXNode* DXRootNode();
DXNode* DXNewChild(DXNode* parent, uint8_t level, const char* name, const char* text2);
DXNode* DXFindChild(DXNode* parent, const char* name);  // null name: the first used child
DXNode* DXFirstChild(DXNode* parent);
DXNode* DXNextChild(DXNode* parent, DXNode* after);
void DXRemoveNode(DXNode* node);  // its texts freed and its place made free
// The table of a handle that a range name holds, or null once released.
DXNode* DXTableOfHandle(uint32_t handle);
DXNode* DXTableOfRef(const CMRefRecord* reference);
// Releases a table node: when it was its connection's last, the connection ends, and when that
// was its driver's last, the driver is unloaded.
void DXReleaseTable(DXNode* table);
inline DXNode* DXConnectionOf(DXNode* table) { return table ? table->parent : nullptr; }
inline DXNode* DXDriverOf(DXNode* connection) { return connection ? connection->parent : nullptr; }
// A status of the connection's driver checked: its error raised.
DXStatus DXCheck(DXStatus status, DXNode* connection);

// The current nodes of the selection.
extern DXNode* gDXCurrentDriver;
extern DXNode* gDXCurrentConnection;
void DXClearLastResults();  // native code, message and the engine's last count
uint32_t DXSelectionLevel();  // 0 drivers, 1 databases, 2 tables: as the last step left it

// The parsed connect text: driver, database, owner (or null) and table.
struct DXParsedText {
    char* copy;
    const char* driver;
    const char* database;
    const char* owner;
    const char* table;
};
void DXParseConnectText(DXParsedText* out, TKPoolId pool);  // raises kDXErrNoTableWord, kDXErrNoWord
// Makes the table node of the current connection for a table under a range name and defines the
// name; the node.
DXNode* DXMakeTableNode(const char* rangeName, const char* owner, const char* table);
// The table node of the current connection for the parsed connect text's table under a range
// name, the name defined (a usable name, in the active document's file); raises.
DXNode* DXUseTableNode(const char* rangeName, const DXParsedText& text);
bool DXSameTableName(const char* a, const char* b);  // letter case aside
void DXFreeDescriptors();  // the produced field descriptors given back
TKChunkList* DXDescriptors();  // DXFieldDesc: the descriptors produced, or null
// The file in which the active document's names are defined, and its current cell.
int16_t DXActiveFile();
CMCellAddr DXCurrentCell();

// Text of a driver's code page to the engine's (a new block of the pool), or back.
char* DXTextFromDriver(const char* text, uint16_t codePage, TKPoolId pool);
char* DXTextToDriver(const char* text, uint16_t codePage, TKPoolId pool);
bool DXSameCodePage(uint16_t codePage);

// --- The external kind ---
struct DBExtCursor;
void DBExtLoadColumns(DXNode* table);
void DBExtFreeColumns(DXNode* table);
void DBEndWork(DXNode* connection, bool rollback);
void DBConnRollback(DXNode* connection);
void DBConnCommitOrDefer(DXNode* connection);
void DBEndWorkAll(bool rollback);
DBRelation* DBExtNewRelation(CMRefRecord* reference, TKPoolId pool);

// --- Translation for drivers ---
bool DBDriverTakesCriteria(DBRelation* r, DBCritNode* tree);
// Fills the cursor's select descriptor with the driver-side criteria (and the columns they
// read beyond the cursor's own).
void DBTranslateCriteria(DBCursor* c, DXSelect* select);
// A wildcard pattern as the driver's LIKE pattern: "*" and "?" become "%" and "_", "~*" and "~?"
// the characters themselves, and "%", "_" and "\" are escaped with "\"; whether it held a
// wildcard.
bool DBLikePattern(const char* text, std::string* out);
bool DBHasWildcard(const char* text);  // a "*" or "?" that no "~" escapes
