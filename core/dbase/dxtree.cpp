// The tree of external databases: loaded drivers, their open connections and the tables known
// under range names, shared by every table that uses them and released with the last; the
// handles that range names hold for their tables; the last results the tools read; and the
// conversion of texts between a driver's code page and the engine's.
#include "core/dbase/dxfileslot_internal.h"

#include "core/cellmgr/cmnames.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"

#include <cstring>

namespace {

TKPoolId gPool = 0;
DXNode gRoot;
// Handles of table nodes: index + 1; a released table's place stays empty.
DXNode** gTables = nullptr;
// The count covers every place handed out, including emptied ones, and falls back to 0 only in
// DXTreeShutdown, so a handle is not given to a second table before then.
uint32_t gTableCount = 0, gTableRoom = 0;

// Folds ASCII a to z only; other bytes must match exactly. A null on either side is no match, even
// against another null.
bool SameName(const char* a, const char* b)
{
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if ((*a >= 'a' && *a <= 'z' ? *a - 32 : *a) != (*b >= 'a' && *b <= 'z' ? *b - 32 : *b)) return false;
    // One text has ended here: "AB" against "ABC" compares the terminator with "C" and fails.
    return *a == *b;
}

// Places double from 16 to 32 and so on. The count is returned after the increment, so the table
// at index 0 gets handle 1 and 0 stays free to mean no table.
uint32_t NewHandle(DXNode* table)
{
    if (gTableCount == gTableRoom) {
        uint32_t room = gTableRoom ? gTableRoom * 2 : 16;
        auto* grown = static_cast<DXNode**>(DBAlloc(DXTreePool(), room * sizeof(DXNode*)));
        if (gTableCount) std::memcpy(grown, gTables, gTableCount * sizeof(DXNode*));
        TKMemFree(gTables);
        gTables = grown;
        gTableRoom = room;
    }
    gTables[gTableCount++] = table;
    return gTableCount;
}

// The object a name holds is the handle cast to a pointer and must not be dereferenced. A handle
// whose table is already released finds null, and nothing happens.
void ReleaseObject(void* object)
{
    if (DXNode* table = DXTableOfHandle(uint32_t(reinterpret_cast<uintptr_t>(object)))) DXReleaseTable(table);
}

// A connection's last table went: its pending work ends, it is disconnected and leaves its
// driver; a driver's last connection went: it is unloaded and leaves the root.
void ReleaseConnection(DXNode* connection)
{
    DXNode* driver = DXDriverOf(connection);
    gDXCurrentDriver = driver;
    if (connection->pending) DBConnCommitOrDefer(connection);
    // Work still pending after the commit attempt is rolled back; an error raised by the rollback
    // is caught so that the disconnect below still runs.
    if (connection->pending) TKCatch([&] { DBConnRollback(connection); });
    DXDisconnect(connection->connection);
    TKMemFree(connection->caps);
    TKChunkListFree(connection->children);
    // Removing the node lowers the driver's used count, which the test below relies on. The
    // connection must be closed before its driver is unloaded.
    DXRemoveNode(connection);
    gDXCurrentConnection = nullptr;
    if (driver->used) return;
    DXDriverUnload(driver->driver);
    TKChunkListFree(driver->children);
    DXRemoveNode(driver);
    gDXCurrentDriver = nullptr;
}

}  // namespace

bool DXSameTableName(const char* a, const char* b) { return SameName(a, b); }

DXNode* gDXCurrentDriver = nullptr;
DXNode* gDXCurrentConnection = nullptr;

// The first call also sets the root's level and registers ReleaseObject, through which a deleted
// range name releases its table.
TKPoolId DXTreePool()
{
    if (!gPool) {
        gPool = TKPoolCreate(0, 0, "db", kTKCleanupKeep);
        gRoot.level = kDXRoot;
        CMSetNameObjectRelease(ReleaseObject);
    }
    return gPool;
}

DXNode* DXRootNode()
{
    DXTreePool();
    return &gRoot;
}

// The name must not be null, since a null name marks a free place. Handles and children keep
// pointers to nodes, so a place must keep its address while in use.
DXNode* DXNewChild(DXNode* parent, uint8_t level, const char* name, const char* text2)
{
    if (!parent->children) parent->children = DBNewList(sizeof(DXNode), 1, DXTreePool());
    DXNode* place = nullptr;
    TKChunkIter it;
    DBChunkIterBegin(parent->children, &it);
    while (auto* n = static_cast<DXNode*>(DBChunkIterNext(&it)))
        if (!n->name) {
            place = n;
            break;
        }
    if (!place) {
        DBChunkIterBegin(parent->children, &it);
        place = static_cast<DXNode*>(TKChunkListAppendNew(&it));
    }
    // A reused place still holds its former node's pointers, such as the children list that
    // ReleaseConnection freed; without the clearing they would be taken for live ones.
    std::memset(place, 0, sizeof *place);
    place->name = DBStrDup(DXTreePool(), name);
    place->text2 = text2 ? DBStrDup(DXTreePool(), text2) : nullptr;
    place->parent = parent;
    place->level = level;
    ++parent->used;
    return place;
}

DXNode* DXFirstChild(DXNode* parent) { return DXNextChild(parent, nullptr); }

// Searches from the start of the list on each call and recognises "after" by address, not by name.
// A loop may therefore remove the node it stands on and still go on, as DBDisconnectAll does.
DXNode* DXNextChild(DXNode* parent, DXNode* after)
{
    if (!parent || !parent->children) return nullptr;
    TKChunkIter it;
    DBChunkIterBegin(parent->children, &it);
    bool past = !after;
    while (auto* n = static_cast<DXNode*>(DBChunkIterNext(&it))) {
        if (past && n->name) return n;
        if (n == after) past = true;
    }
    return nullptr;
}

DXNode* DXFindChild(DXNode* parent, const char* name)
{
    for (DXNode* n = DXFirstChild(parent); n; n = DXNextChild(parent, n))
        if (!name || SameName(n->name, name)) return n;
    return nullptr;
}

// Frees just the two texts; columns, table texts, capability record and children are the caller's
// to free. The place stays in the parent's list, and a second call finds no name and returns, so
// used is not lowered twice.
void DXRemoveNode(DXNode* node)
{
    if (!node || !node->name) return;
    TKMemFree(node->name);
    TKMemFree(node->text2);
    node->name = nullptr;
    node->text2 = nullptr;
    if (node->parent && node->parent->used) --node->parent->used;
}

// With three handles given out, 3 reads index 2, while 0 and 4 give null.
DXNode* DXTableOfHandle(uint32_t handle)
{
    return handle && handle <= gTableCount ? gTables[handle - 1] : nullptr;
}

DXNode* DXTableOfRef(const CMRefRecord* reference)
{
    return DXTableOfHandle(uint32_t(reinterpret_cast<uintptr_t>(CMRefObject(reference))));
}

// Needs a current connection. The range name is not defined here: DXUseTableNode defines it with
// the handle, stores it in the node, and releases the node if that fails.
DXNode* DXMakeTableNode(const char* rangeName, const char* owner, const char* table)
{
    DXNode* connection = gDXCurrentConnection;
    DXNode* node = DXNewChild(connection, kDXTableNode, rangeName, nullptr);
    TKPoolId pool = DXTreePool();
    node->table.owner = owner && owner[0] ? DBStrDup(pool, owner) : nullptr;
    node->table.table = DBStrDup(pool, table);
    // Drivers that qualify table names with their database get it with the table.
    if (connection->caps && (connection->caps[kDXCapQualified] & 0x01))
        node->table.qualifier = DBStrDup(pool, connection->name);
    node->handle = NewHandle(node);
    return node;
}

// Makes the table's connection current as a side effect. If this was the connection's last table,
// the list holding the node is freed too, so callers must not touch the pointer afterwards.
void DXReleaseTable(DXNode* table)
{
    if (!table || table->level != kDXTableNode || !table->name) return;
    gTables[table->handle - 1] = nullptr;
    DBExtFreeColumns(table);
    TKMemFree(const_cast<char*>(table->table.owner));
    TKMemFree(const_cast<char*>(table->table.table));
    TKMemFree(const_cast<char*>(table->table.qualifier));
    DXNode* connection = DXConnectionOf(table);
    DXRemoveNode(table);
    gDXCurrentConnection = connection;
    if (!connection->used) ReleaseConnection(connection);
}

DXStatus DXCheck(DXStatus status, DXNode* connection)
{
    DXNode* driver = DXDriverOf(connection);
    return DXCheckStatus(status, driver ? driver->driver : nullptr,
                         connection ? connection->connection : nullptr);
}

void DXClearLastResults()
{
    DXSetLastNativeCode(0);
    DXClearLastMessage();
    gDBRun.lastCount = 0;
}

int32_t DXLastNativeError() { return DXLastNativeCode(); }

int16_t DXActiveFile()
{
    CMCellAddr cell = 0;
    int16_t file = 0;
    DBCurrentCell(&cell, &file);
    return file;
}

CMCellAddr DXCurrentCell()
{
    CMCellAddr cell = 0;
    int16_t file = 0;
    DBCurrentCell(&cell, &file);
    return cell;
}

// With no current code page, or one whose id is 0, texts count as matching and are copied
// unconverted.
bool DXSameCodePage(uint16_t codePage)
{
    const TKCharsetRecord* current = TKGetCodePage(0);
    return !current || !current->id || current->id == codePage;
}

namespace {

// The first call measures, the second converts. Room goes in as the capacity and comes back as the
// length written: for a size of 10 the block has 14 bytes, and 10 bytes written put the terminator
// at index 10. If either call fails, the caller gets an unconverted copy, which it owns just the
// same.
char* Convert(const char* text, TKCodePage from, TKCodePage to, TKPoolId pool)
{
    uint32_t size = 0;
    uint16_t secondary = 0;
    if (TKCharConvertCount(text, -1, from, nullptr, &size, 2, to, &secondary) != 0)
        return DBStrDup(pool, text);
    auto* out = static_cast<char*>(DBAlloc(pool, size + 4));
    uint32_t room = size + 4;
    if (TKCharConvert(text, -1, from, out, &room, 2, to, &secondary) != 0) {
        TKMemFree(out);
        return DBStrDup(pool, text);
    }
    out[room] = 0;
    return out;
}

}  // namespace

char* DXTextFromDriver(const char* text, uint16_t codePage, TKPoolId pool)
{
    if (DXSameCodePage(codePage)) return DBStrDup(pool, text);
    TKCharsetRecord driver{};
    driver.id = codePage;
    return Convert(text, TKCodePageOf(&driver), 1, pool);
}

char* DXTextToDriver(const char* text, uint16_t codePage, TKPoolId pool)
{
    if (DXSameCodePage(codePage)) return DBStrDup(pool, text);
    TKCharsetRecord driver{};
    driver.id = codePage;
    return Convert(text, 1, TKCodePageOf(&driver), pool);
}

// Each pass removes at least one connection or driver, so restarting from the root's first child
// ends. Drivers without connections are unloaded here, because ReleaseConnection reaches a driver
// only through a connection.
void DBDisconnectAll()
{
    DXNode* root = DXRootNode();
    while (DXNode* driver = DXFirstChild(root)) {
        gDXCurrentDriver = driver;
        DXNode* connection = DXFirstChild(driver);
        if (!connection) {
            DXDriverUnload(driver->driver);
            TKChunkListFree(driver->children);
            DXRemoveNode(driver);
            continue;
        }
        // The connection's tables are forgotten: their range names no longer find them.
        for (DXNode* t = DXFirstChild(connection); t; t = DXNextChild(connection, t)) {
            // Emptying the place first means that a range name deleted later finds no table to
            // release.
            gTables[t->handle - 1] = nullptr;
            DBExtFreeColumns(t);
            DXRemoveNode(t);
        }
        gDXCurrentConnection = connection;
        ReleaseConnection(connection);
    }
    gDXCurrentDriver = gDXCurrentConnection = nullptr;
    DXConfigFree();
}

// Disconnecting walks nodes that live in the pool, so it comes before the pool is destroyed. The
// handle array goes with the pool and is merely forgotten; the next DXTreePool call starts afresh
// and registers the release function again.
void DXTreeShutdown()
{
    DXEndTableDefinition();
    DXFreeDescriptors();
    DXFileSlotsShutdown();
    DBDisconnectAll();
    DXClearLastMessage();
    DXMemoryTerm();
    CMSetNameObjectRelease(nullptr);
    if (gPool) TKPoolDestroy(gPool);
    gPool = 0;
    gRoot = DXNode{};
    gTables = nullptr;
    gTableCount = gTableRoom = 0;
}
