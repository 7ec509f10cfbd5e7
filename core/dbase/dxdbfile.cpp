// Database files opened as worksheets and saved back: the table connected under its range name,
// its field names written as the header and its records extracted under them, the data range
// named; saving deletes the records of a table whose fields are unchanged (or makes the table
// anew from the worksheet's fields) and appends the data range, inside one batch of the
// connection, with a copy of the file beside it for drivers that cannot roll back.
#include "core/dbase/dxfileslot_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmnames.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tkframe.h"
#include "platform/win32/w32path.h"

#include <strings.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kDocumentProtected = 1u << 8;
constexpr uint32_t kDocumentUnread = 1u << 13;
constexpr uint32_t kDocumentRefused = 0x800cc108;
int16_t gLastFailedFile = -1;

template <typename Body>
uint32_t Step(Body&& body)
{
    if (TKCaught caught = TKCatch(body)) return caught.code;
    return 0;
}

DXNode* TableNodeOf(CMRefHandle name) { return DXTableOfRef(CMRefGet(name)); }

// The columns of the slot's table read from its connection's catalogue, as many as it says.
void ReadColumns(DXFileSlot& slot)
{
    DXNode* table = TableNodeOf(slot.tableName);
    if (!table) TKThrow(kDXErrReadColumns);
    DXNode* node = DXConnectionOf(table);
    DXConnection* c = node->connection;
    void* statement = nullptr;
    if (c->table->StatementOpen(c, &statement)) TKThrow(kDXErrReadColumns);
    TKCaught caught = TKCatch([&] {
        DXColumnValue v{};
        if (c->table->Catalog(c, statement, &table->table) ||
            c->table->GetColumn(c, statement, kDXColColumnCount, &v))
            TKThrow(kDXErrReadColumns);
        uint16_t count = v.number;
        slot.columns =
            static_cast<DXSlotColumn*>(DBAlloc(DXTreePool(), uint32_t((count + 1) * sizeof(DXSlotColumn))));
        slot.columnCount = 0;
        uint16_t codePage = DXDriverOf(node)->codePage;
        while (slot.columnCount < count && c->table->Fetch(c, statement, 0) == kDXOk) {
            DXColumnValue name{}, type{}, width{}, decimals{};
            if (c->table->GetColumn(c, statement, kDXColName, &name) ||
                c->table->GetColumn(c, statement, kDXColType, &type) ||
                c->table->GetColumn(c, statement, kDXColWidth, &width) ||
                c->table->GetColumn(c, statement, kDXColDecimals, &decimals))
                TKThrow(kDXErrReadColumns);
            DXSlotColumn& column = slot.columns[slot.columnCount++];
            column = {type.number, width.number, decimals.number, nullptr};
            column.name = DXTextFromDriver(name.text ? name.text : "", codePage, DXTreePool());
        }
    });
    c->table->StatementClose(c, statement);
    if (caught) TKThrow(caught.code);
}

void WriteHeader(const DXFileSlot& slot)
{
    CMCellAddr first = slot.range.first;
    for (int16_t i = 0; i < slot.columnCount; ++i) {
        CMCellView v{};
        v.kind = kCMViewLabel;
        v.text = slot.columns[i].name;
        if (uint32_t rc = CMStoreCellValue(first + (uint32_t(i) << 24), &v, '\'', 0)) TKThrow(rc);
    }
}

// Every record under the header. A table longer than the sheet is refused rather than shown in
// part, since saving the part back would lose the rest.
uint32_t Extract(CMRefRecord* output, CMRefRecord* table)
{
    CMRefRecord* inputs[2] = {table, nullptr};
    DBQuery q{};
    q.inputs = inputs;
    q.output = output;
    q.criteriaKind = kDBCriteriaMatrices;
    return DBRunQueryOp(kDBQueryMatrixExtract, &q);
}

// The table of the current selection dropped through its driver, the names that stand for it
// left as they are (they follow it when it is made again).
void DropTable(DXNode* connection)
{
    DXParsedText text;
    DXParseConnectText(&text, DXTreePool());
    DXTableRecord record{text.owner, text.table, nullptr, 0};
    DXConnection* c = connection->connection;
    DXStatus status = c->table->DropTable(c, &record);
    TKMemFree(text.copy);
    connection->pending = true;
    if (status != kDXNoSuchTable) DXCheck(status, connection);
}

void Open(const DXFileRequest* r, uint32_t* state, uint32_t index)
{
    DXFileSlot& slot = *DXSlotAt(index);
    CMRefHandle name = CMNameLookup(r->rangeName, uint32_t(std::strlen(r->rangeName)), r->file);
    if (!name) TKThrow(kDXErrNoUniqueName);
    slot.tableName = name;
    std::snprintf(slot.tableText, sizeof slot.tableText, "%s", r->rangeName);
    ReadColumns(slot);
    if (index == kDXCombineSlot) {
        CMRefRecord target;
        if (CMRefResolve(r->reference, &target, 2)) TKThrow(kDXErrNoUniqueName);
        if (CMAddrColumn(target.first) + uint32_t(slot.columnCount) > 256) TKThrow(kDXErrNoUniqueName);
        CMRefMakeRange(&slot.range, target.first,
                       target.first + (uint32_t(slot.columnCount ? slot.columnCount - 1 : 0) << 24));
    } else {
        int32_t first = CMFileFirstSheet(uint32_t(r->file));
        if (first < 0) TKThrow(kDXErrNoUniqueName);
        CMCellAddr corner = CMAddrMake(0, 0, uint32_t(first));
        CMRefMakeRange(&slot.range, corner,
                       corner + (uint32_t(slot.columnCount ? slot.columnCount - 1 : 0) << 24));
    }
    WriteHeader(slot);
    CMRefRecord output = slot.range;
    if (uint32_t rc = Extract(&output, const_cast<CMRefRecord*>(CMRefGet(name)))) TKThrow(rc);
    if (index == kDXCombineSlot) return;
    uint32_t records = DBQueryLastCount();
    DBQueryReset();
    char data[16];
    if (uint32_t rc = DXMakeUniqueName(data, 0, 1)) TKThrow(rc);
    slot.range.last += records;
    CMRefHandle dataName = 0;
    if (CMNameDefine(data, &slot.range, r->file, &dataName, 1)) TKThrow(kDXErrNoUniqueName);
    slot.dataName = dataName;
    std::snprintf(slot.dataText, sizeof slot.dataText, "%s", data);
    if (state) *state &= ~kDocumentUnread;
    if (uint32_t rc = DXJournalOpen(index)) TKThrow(rc);
}

bool SameGroup(uint8_t a, uint8_t b) { return (a & 0xF0) == (b & 0xF0); }

// Whether the produced descriptors are the slot's columns (each taking the column's type where
// they agree); the table is kept when they are.
bool FieldsEqual(DXFileSlot& slot, TKChunkList* descriptors)
{
    uint32_t n = DBCount(descriptors);
    if (int32_t(n) != slot.columnCount) return false;
    std::vector<bool> named(size_t(slot.columnCount), false);
    for (uint32_t i = 0; i < n; ++i) {
        auto* d = static_cast<DXFieldDesc*>(DBAt(descriptors, i));
        int32_t found = -1;
        for (int16_t j = 0; j < slot.columnCount && found < 0; ++j) {
            const char* cursor = d->name ? d->name : "";
            if (slot.columns[j].name && CMStrMatchKeyword(slot.columns[j].name, &cursor) == 0 && !*cursor)
                found = j;
        }
        if (found < 0) return false;
        const DXSlotColumn& c = slot.columns[found];
        bool same = d->type == c.type || SameGroup(d->type, uint8_t(c.type)) ||
                    ((c.type & kDXTypeSpecific) && (d->type & 0x10));
        if (!same) return false;
        d->type = uint8_t(c.type);
        d->width = c.width;
        d->decimals = c.decimals;
        named[size_t(found)] = true;
    }
    for (bool b : named)
        if (!b) return false;
    return true;
}

bool Transactions(DXNode* connection)
{
    return (DXCapWord(connection->caps, kDXCapTransactionWord) & 0xC0000000u) == 0xC0000000u;
}

// The copy of the database file beside it, for a driver that cannot take its changes back.
struct SafetyCopy {
    std::string file, copy;
    bool made = false;
    uint32_t Make(const char* dosPath)
    {
        if (!dosPath || std::strlen(dosPath) >= kDXPathSize || !W32DosToLinux(dosPath, file))
            return kDXErrFileCopy;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) return 0;
        copy = file + ".vynsave";
        if (!std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, ec))
            return kDXErrFileCopy;
        made = true;
        return 0;
    }
    uint32_t Restore() const
    {
        return std::rename(copy.c_str(), file.c_str()) == 0 ? 0u : uint32_t(kDXErrFileCopy);
    }
    ~SafetyCopy()
    {
        std::error_code ec;
        if (made) std::filesystem::remove(copy, ec);
    }
};

// Whether the request names the table the slot shows: its driver, database and table.
bool ShowsTable(const DXFileSlot& slot, const DXFileRequest* r)
{
    DXNode* table = TableNodeOf(slot.tableName);
    DXNode* connection = table ? DXConnectionOf(table) : nullptr;
    return connection && r->driver && r->database && r->table &&
           strcasecmp(DXDriverOf(connection)->name, r->driver) == 0 &&
           strcasecmp(connection->name, r->database) == 0 && table->table.table &&
           strcasecmp(table->table.table, r->table) == 0;
}

uint32_t Save(const DXFileRequest* r, bool newTable)
{
    int32_t index = newTable ? -1 : DXFindFileSlot(r->file);
    DXFileSlot* slot = index >= 0 ? DXSlotAt(uint32_t(index)) : nullptr;
    if (!newTable && !slot) return kDXErrNoUniqueName;
    // Saved into another file than the one it shows, the slot's data range makes a new table
    // there; its own table stays as it is.
    if (slot && !ShowsTable(*slot, r)) {
        CMRefRecord dataRange = slot->range;
        DXFileRequest other = *r;
        other.reference = &dataRange;
        return Save(&other, true);
    }
    SafetyCopy safety;
    if (uint32_t rc = safety.Make(r->path)) return rc;
    if (newTable) {
        std::string text = std::string(r->driver) + " " + r->database + " " + r->table;
        if (uint32_t rc = DXSetConnectText(text.c_str())) return rc;
        if (uint32_t rc = DXCheckConfiguration()) return rc;
        if (uint32_t rc = DXSelectDriver(); rc && rc != kDXAskUser) return rc;
        for (uint32_t (*step)() :
             {DXLookUpDriver, DXOpenDriver, DXSelectDatabase, DXLookUpDatabase, DXOpenDatabase})
            if (uint32_t rc = step()) return rc;
    } else {
        DXNode* table = TableNodeOf(slot->tableName);
        if (!table) return kDXErrNoSuchTable;
        gDXCurrentConnection = DXConnectionOf(table);
        std::string text = std::string(DXDriverOf(gDXCurrentConnection)->name) + " " +
                           gDXCurrentConnection->name + " " + table->table.table;
        if (uint32_t rc = DXSetConnectText(text.c_str())) return rc;
    }
    DXNode* connection = gDXCurrentConnection;
    // An open file's table is known by the slot's own name, a new table by the request's for the
    // time of the save.
    const char* tableName = slot ? slot->tableText : r->rangeName;
    if (uint32_t rc = DXBeginTableDefinition(tableName, "")) return rc;
    // The data range, named again when its name was lost.
    CMRefRecord source;
    if (newTable) {
        source = *r->reference;
    } else {
        CMRefHandle data = CMNameLookup(slot->dataText, uint32_t(std::strlen(slot->dataText)), r->file);
        if (!data && CMNameDefine(slot->dataText, &slot->range, r->file, &data, 1)) return kDXErrNoUniqueName;
        source = slot->range;
    }
    if (uint32_t rc = DXDescribeTable(&source, nullptr)) return rc;
    if (!DXDescriptors()) return kDXErrSourceNotRange;
    bool kept = !newTable && FieldsEqual(*slot, DXDescriptors());
    // Everything from here goes to the database as one batch.
    bool deferred = gDBRun.deferredCommit;
    gDBRun.deferredCommit = true;
    uint32_t rc = Step([&] {
        if (kept) {
            DXEndTableDefinition();
            DXFreeDescriptors();
            CMRefRecord* inputs[2] = {const_cast<CMRefRecord*>(CMRefGet(slot->tableName)), nullptr};
            DBQuery q{};
            q.inputs = inputs;
            if (uint32_t d = DBRunQueryOp(kDBQueryDelete, &q)) TKThrow(d);
        } else {
            DropTable(connection);
            if (uint32_t c = DXCreateTable(nullptr)) TKThrow(c);
        }
        CMRefHandle name = CMNameLookup(tableName, uint32_t(std::strlen(tableName)), DXActiveFile());
        if (!name) TKThrow(kDXErrNoUniqueName);
        CMRefRecord* inputs[2] = {const_cast<CMRefRecord*>(CMRefGet(name)), nullptr};
        DBQuery q{};
        q.inputs = inputs;
        q.output = &source;
        if (uint32_t a = DBQueryAppend(&q)) TKThrow(a);
        DBEndWorkAll(false);
        if (!kept && slot) {
            // The slot's name stands for the table made anew: its columns are read again.
            DXFreeFileSlot(uint32_t(index), false);
            slot->tableName = name;
            ReadColumns(*slot);
        }
        if (newTable) {
            DXNoteTableRef(name);
            DXReleaseNotedTable();
        }
    });
    gDBRun.deferredCommit = deferred;
    if (!rc) return 0;
    TKCatch([] { DBEndWorkAll(true); });
    if (safety.made && connection && !Transactions(connection))
        if (uint32_t restored = safety.Restore()) return restored;
    return rc;
}

}  // namespace

uint32_t DXOpenDatabaseFile(const DXFileRequest* request, uint32_t* documentState)
{
    if (!request || !request->rangeName) return kDXErrMissingText;
    if (request->mode == 1 && documentState && (*documentState & kDocumentProtected)) return kDocumentRefused;
    if (uint32_t rc =
            DXOpenExternalTable(request->driver, request->database, request->table, request->rangeName))
        return rc;
    uint32_t index = kDXCombineSlot;
    if (request->mode != 1) {
        index = DXTakeFileSlot(request->file);
        if (index == kDXNoSlot) return kDXErrNoUniqueName;
        ++DXSlotsInUse();
    }
    DXFileSlot& slot = *DXSlotAt(index);
    slot.file = request->file;
    uint32_t rc = Step([&] {
        slot.block = static_cast<uint8_t*>(DBAlloc(DXTreePool(), kDXSlotBlockSize));
        Open(request, documentState, index);
    });
    if (index == kDXCombineSlot) {
        // The table's name served the combine alone.
        DXNoteTableRef(slot.tableName);
        DXReleaseNotedTable();
        DXFreeFileSlot(index, true);
    } else if (rc) {
        --DXSlotsInUse();
        DXFreeFileSlot(index, true);
        gLastFailedFile = request->file;
    }
    return rc;
}

uint32_t DXSaveDatabaseFile(const DXFileRequest* request, bool newTable)
{
    if (!request || !request->rangeName ||
        (newTable && (!request->reference || !request->driver || !request->database || !request->table)))
        return kDXErrMissingText;
    uint32_t rc = Step([&] {
        if (uint32_t s = Save(request, newTable)) TKThrow(s);
    });
    DXEndTableDefinition();
    DXFreeDescriptors();
    return rc;
}
