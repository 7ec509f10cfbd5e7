// Tables of the current connection made known in the workbook under range names (names that
// stand for their table nodes), the check of a new name and the making of unique ones, tables
// and views dropped with every name that stands for them, and command texts sent.
#include "core/dbase/dxtree_internal.h"

#include "core/cellmgr/cmnames.h"

#include "core/formula/fmaddress.h"
#include "framework/kernel/tkframe.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMostNameBytes = 15;
// The prefixes of unique names (texts of the database tool's own resource library, which is no
// part of this library).
constexpr const char* kPrefixData = "DBDATA";  // names of the data ranges of database files
constexpr const char* kPrefixTable = "DBTABLE";  // names of new tables
constexpr uint32_t kMostCandidates = 1000;

template <typename Body>
uint32_t Step(Body&& body)
{
    uint32_t result = 0;
    if (TKCaught caught = TKCatch([&] { result = body(); })) return caught.code;
    return result;
}

DXNode* CurrentConnection()
{
    if (!gDXCurrentConnection) TKThrow(kDXErrNoDriverLoaded);
    return gDXCurrentConnection;
}

// The first steps of the name check: 0 for a usable text.
uint32_t Usable(const char* text)
{
    if (!text || !*text) return kDXErrNameUnusable;
    if (text[0] == '<' && text[1] == '<') return kDXErrNameFilePart;
    if (std::strlen(text) > kMostNameBytes) return kDXErrTextTooLong;
    if (text[0] == '!' || text[0] == '$' || std::strchr(text, '.')) return kDXErrNameUnusable;
    const char* cursor = text;
    CMRefRecord address;
    int parsed = CMParseRef(&cursor, int32_t(CMAddrSheet(DXCurrentCell())), &address, DXActiveFile());
    if ((parsed == kCMParseRange || parsed == kCMParseCell) && !*cursor) return kDXErrNameUnusable;
    return 0;
}

// The table's column list read up to its description or kind, on a statement closed afterwards.
uint16_t TableColumn(DXNode* node, const DXTableRecord& record, uint16_t column, std::string* text)
{
    DXConnection* c = node->connection;
    void* statement = nullptr;
    DXCheck(c->table->StatementOpen(c, &statement), node);
    DXColumnValue value{};
    TKCaught caught = TKCatch([&] {
        DXCheck(c->table->Catalog(c, statement, &record), node);
        DXCheck(c->table->GetColumn(c, statement, column, &value), node);
        if (text) *text = value.missing || !value.text ? "" : value.text;
    });
    DXStatus closed = c->table->StatementClose(c, statement);
    if (caught) TKThrow(caught.code);
    if (closed != kDXEndOfList && closed != kDXNoSuchTable) DXCheck(closed, node);
    return value.number;
}

}  // namespace

DXNode* DXUseTableNode(const char* rangeName, const DXParsedText& text)
{
    if (uint32_t rc = Usable(rangeName)) TKThrow(rc);
    DXNode* connection = CurrentConnection();
    DXTableRecord record{text.owner, text.table, nullptr, 0};
    std::string description;
    TableColumn(connection, record, kDXColDescription, &description);
    DXNode* node = DXMakeTableNode(rangeName, text.owner, text.table);
    if (!description.empty()) node->text2 = DBStrDup(DXTreePool(), description.c_str());
    CMRefHandle name = 0;
    uint32_t rc = CMNameDefineObject(rangeName, reinterpret_cast<void*>(uintptr_t(node->handle)),
                                     DXActiveFile(), &name);
    if (rc) {
        DXReleaseTable(node);
        TKThrow(rc);
    }
    node->rangeName = name;
    return node;
}

uint32_t DXUseTable(const char* rangeName)
{
    return Step([&] {
        DXParsedText text;
        DXParseConnectText(&text, DXTreePool());
        TKCaught caught = TKCatch([&] { DXUseTableNode(rangeName, text); });
        TKMemFree(text.copy);
        if (caught) TKThrow(caught.code);
        return 0u;
    });
}

uint32_t DXCheckNewName(const char* text)
{
    if (uint32_t rc = Usable(text)) return rc;
    return CMNameLookup(text, uint32_t(std::strlen(text)), DXActiveFile()) ? uint32_t(kDXErrNameDefined) : 0u;
}

uint32_t DXProposeRangeName(char* out)
{
    out[0] = 0;
    const char* table = DXTableNameBuffer();
    if (!Usable(table)) std::snprintf(out, kMostNameBytes + 1, "%s", table);
    return 0;
}

uint32_t DXMakeUniqueName(char* out, uint32_t, uint32_t flag)
{
    std::memset(out, 0, kMostNameBytes + 1);
    std::string lead = flag ? kPrefixData : kPrefixTable;
    for (uint32_t n = 1; n <= kMostCandidates; ++n) {
        std::string candidate = lead + std::to_string(n);
        bool free = flag ? !CMNameLookup(candidate.c_str(), uint32_t(candidate.size()), DXActiveFile())
                         : DXCheckNewName(candidate.c_str()) == 0;
        if (!free) continue;
        std::memcpy(out, candidate.c_str(), candidate.size());
        return 0;
    }
    return kDXErrNoUniqueName;
}

uint32_t DXDropTable()
{
    return Step([] {
        DXNode* node = CurrentConnection();
        DXParsedText text;
        DXParseConnectText(&text, DXTreePool());
        std::string table = text.table;
        DXTableRecord record{text.owner, text.table, nullptr, 0};
        TKCaught caught = TKCatch([&] {
            uint16_t kind = TableColumn(node, record, kDXColTableKind, nullptr);
            uint32_t drops = DXCapWord(node->caps, kDXCapDropWord);
            DXConnection* c = node->connection;
            if (kind == 1 && (drops & 1u << 29))
                DXCheck(c->table->DropTable(c, &record), node);
            else if (kind == 2 && (drops & 1u << 14))
                DXCheck(c->table->DropView(c, &record), node);
            else
                TKThrow(kDXErrCannotChange);
            node->pending = true;
            if (TKCaught failed = TKCatch([&] { DBConnCommitOrDefer(node); })) {
                DBConnRollback(node);
                TKThrow(failed.code);
            }
        });
        TKMemFree(text.copy);
        if (caught) TKThrow(caught.code);
        // The names that stand for the table go; the last of them releases the connection.
        std::vector<CMRefHandle> names;
        for (DXNode* t = DXFirstChild(node); t; t = DXNextChild(node, t))
            if (t->table.table && DXSameTableName(t->table.table, table.c_str()))
                names.push_back(t->rangeName);
        for (CMRefHandle name : names) CMNameDelete(name, nullptr);
        return 0u;
    });
}

uint32_t DXExecute(const char* command)
{
    return Step([&] {
        DXNode* node = CurrentConnection();
        DXConnection* c = node->connection;
        DXCheck(c->table->Execute(c, command ? command : ""), node);
        node->pending = true;
        return 0u;
    });
}
