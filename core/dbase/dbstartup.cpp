// The engine's start-up and shutdown, the registry of its active tables that the cell store's
// recalculation walks, and the query tool's hooks.
#include "core/dbase/dxtree_internal.h"

#include "core/dbase/extdb/sqlite/sqldriver.h"

#include "core/cellmgr/cmrecalc.h"
#include "framework/kernel/tkframe.h"

namespace {

DBActiveTable* gTables = nullptr;
// While on, the tables are not refreshed (a refresh in progress).
bool gRefreshing = false;
const DBQueryToolHooks* gQueryTool = nullptr;

uint32_t RefsWalk(uint32_t (*callback)(uint32_t handle, void* user), void* user)
{
    for (DBActiveTable* t = gTables; t; t = t->next)
        if (t->reference)
            if (uint32_t rc = callback(t->reference, user)) return rc;
    return 0;
}

uint32_t TablesRefresh()
{
    if (gRefreshing) return 0;
    gRefreshing = true;
    for (DBActiveTable* t = gTables; t; t = t->next)
        if (t->refresh) TKCatch([t] { t->refresh(t); });
    gRefreshing = false;
    return 0;
}

// A closing file's database slots close with it; with the last file every connection ends.
void FileClosing(int16_t file, bool last)
{
    DXCloseFileSlots(file, last);
    if (last) DBDisconnectAll();
}

const CMDbHooks kHooks{.refsWalk = RefsWalk, .tablesRefresh = TablesRefresh, .fileClosing = FileClosing};

}  // namespace

void DBTableRegister(DBActiveTable* table)
{
    DBTableUnregister(table);
    table->next = gTables;
    gTables = table;
}

void DBTableUnregister(DBActiveTable* table)
{
    for (DBActiveTable** at = &gTables; *at; at = &(*at)->next)
        if (*at == table) {
            *at = table->next;
            table->next = nullptr;
            return;
        }
}

void DBEngineStartup()
{
    CMDbSetHooks(&kHooks);
    VSRegisterDriver();
    DXRootNode();
}

void DBEngineShutdown()
{
    DBFindEnd();
    DXTreeShutdown();
    CMDbSetHooks(nullptr);
    DBEngineRelease();
}

void DBSetQueryToolHooks(const DBQueryToolHooks* hooks) { gQueryTool = hooks; }
const DBQueryToolHooks* DBGetQueryToolHooks() { return gQueryTool; }
