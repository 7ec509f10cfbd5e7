// The columns of an external table known under a range name, read from its driver's column list
// for the query tool, which brings them into a query definition as fields.
#include "core/dbase/dxconnect.h"
#include "core/dbase/dxtree_internal.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"

uint32_t DXTableColumns(const CMRefRecord* reference, DXColumnFn each, void* user)
{
    DXNode* table = DXTableOfRef(reference);
    if (!table) return kDXErrNoExternalTable;
    DXNode* node = DXConnectionOf(table);
    DXConnection* c = node->connection;
    uint16_t codePage = DXDriverOf(node)->codePage;
    void* statement = nullptr;
    TKCaught caught = TKCatch([&] {
        DXCheck(c->table->StatementOpen(c, &statement), node);
        DXCheck(c->table->Catalog(c, statement, &table->table), node);
        for (DXStatus status = c->table->Fetch(c, statement, 0); status != kDXEndOfList;
             status = c->table->Fetch(c, statement, 0)) {
            DXCheck(status, node);
            DXColumnValue name{}, type{};
            DXCheck(c->table->GetColumn(c, statement, kDXColName, &name), node);
            DXCheck(c->table->GetColumn(c, statement, kDXColType, &type), node);
            if (name.missing || !name.text) continue;
            char* text = DXTextFromDriver(name.text, codePage, DXTreePool());
            uint32_t code = type.missing ? 0 : type.number;
            each(user, text, code);
            TKMemFree(text);
        }
    });
    if (statement) c->table->StatementClose(c, statement);
    return caught ? caught.code : 0;
}
