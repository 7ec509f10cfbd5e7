// The lists the connection dialogs show: at each level what can be chosen (configured drivers,
// the databases of the current driver, the tables of the current connection) or what is open
// already, each item two texts (a name and its description); and the choice of a range name
// that stands for an external table.
#include "core/dbase/dxtree_internal.h"

#include "core/cellmgr/cmnames.h"

#include "framework/kernel/tkframe.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kMostItemText = 80;
constexpr size_t kMostTableItem = 81;

// Code of the last failure to add an item, kept from the filling of a list until DXCheckListChoice
// looks at the choice. Listed resets it.
uint32_t gListError = 0;
uint32_t gNotedTable = 0;

// Cuts a text at a character so that it holds at most n bytes.
std::string Cut(const char* text, size_t n)
{
    // Null counts as empty. If byte n continues a character, the cut moves back to where that
    // character starts: "é" takes two bytes, so a limit of 1 gives an empty text.
    std::string s = text ? text : "";
    if (s.size() <= n) return s;
    while (n && (uint8_t(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

// Adds an item; one whose texts need more room than an item has is left out.
void AddItem(TKChunkList* items, const std::string& first, const std::string& second)
{
    // Both texts lie in one item, each with its own terminator: "SALES" and "Orders" need 5 + 1 +
    // 6 + 1 = 13 bytes. DXListItemDescription finds the second by stepping over the first.
    if (first.size() + 1 + second.size() + 1 > kDXListItemSize) return;
    TKCaught caught = TKCatch([&] {
        TKChunkIter it;
        DBChunkIterBegin(items, &it);
        auto* item = static_cast<char*>(TKChunkListAppendNew(&it));
        std::memcpy(item, first.c_str(), first.size() + 1);
        std::memcpy(item + first.size() + 1, second.c_str(), second.size() + 1);
    });
    if (caught) {
        gListError = caught.code;
        TKThrow(caught.code);
    }
}

uint32_t ListDrivers(TKChunkList* items)
{
    DXConfigList* list = nullptr;
    DXCheckStatus(DXConfigOpenList(0, nullptr, &list, DXConfigCurrent()), nullptr, nullptr);
    // Declared outside the caught body so that the reason the loop ended can be judged after the
    // list is closed: end of list is success, another status is an error.
    DXStatus status = 0;
    TKCaught caught = TKCatch([&] {
        while ((status = DXConfigNext(list)) == kDXOk)
            AddItem(items, list->entry.name, Cut(list->entry.description, 255));
    });
    DXConfigCloseList(list);
    if (caught) TKThrow(caught.code);
    if (status != kDXEndOfList) DXCheckStatus(status, nullptr, nullptr);
    return 0;
}

uint32_t ListDatabases(TKChunkList* items)
{
    if (!gDXCurrentDriver) TKThrow(kDXErrNoDriverLoaded);
    // Databases are listed for the current driver, so one has to be loaded before this level can
    // be shown.
    DXDriver* driver = gDXCurrentDriver->driver;
    void* part = nullptr;
    DXCheckStatus(DXDatabaseOpenList(driver, 0, nullptr, &part), driver, nullptr);
    DXStatus status = 0;
    TKCaught caught = TKCatch([&] {
        while ((status = DXDatabaseNext(part)) == kDXOk) {
            auto* entry = static_cast<DXEntryRecord*>(part);
            AddItem(items, entry->name, Cut(entry->description, 255));
        }
    });
    DXDatabaseCloseList(part);
    if (caught) TKThrow(caught.code);
    if (status != kDXEndOfList) DXCheckStatus(status, driver, nullptr);
    return 0;
}

uint32_t ListTables(TKChunkList* items)
{
    DXNode* node = gDXCurrentConnection;
    if (!node) TKThrow(kDXErrNoDriverLoaded);
    DXConnection* c = node->connection;
    void* statement = nullptr;
    DXCheck(c->table->StatementOpen(c, &statement), node);
    TKCaught caught = TKCatch([&] {
        for (;;) {
            // Without a table record the catalog goes through the connection's tables, one for
            // each call, until it reports end of list.
            DXStatus status = c->table->Catalog(c, statement, nullptr);
            if (status == kDXEndOfList) break;
            DXCheck(status, node);
            DXColumnValue name{}, owner{}, text{};
            DXCheck(c->table->GetColumn(c, statement, kDXColTableName, &name), node);
            DXCheck(c->table->GetColumn(c, statement, kDXColTableOwner, &owner), node);
            DXCheck(c->table->GetColumn(c, statement, kDXColDescription, &text), node);
            // An owner goes before the table's name with a blank between, the same order in which
            // the connect text takes these two words.
            std::string first =
                !owner.missing && owner.text && owner.text[0] ? std::string(owner.text) + " " : "";
            first = Cut((first + (name.text ? name.text : "")).c_str(), kMostTableItem);
            AddItem(items, Cut(first.c_str(), kMostItemText),
                    Cut(text.missing ? "" : text.text, kMostItemText));
        }
    });
    c->table->StatementClose(c, statement);
    if (caught) TKThrow(caught.code);
    return 0;
}

// Common frame of the lists: forgets the previous list's error, refuses a missing list and turns a
// throw into a code. Items added before a failure stay in the list.
uint32_t Listed(uint32_t (*body)(TKChunkList*), TKChunkList* items)
{
    gListError = 0;
    if (!items) return kDXErrMissingText;
    uint32_t result = 0;
    if (TKCaught caught = TKCatch([&] { result = body(items); })) return caught.code;
    return result;
}

}  // namespace

// The level set by the selection steps decides: 0 lists drivers, 1 databases and others tables.
uint32_t DXListAvailable(TKChunkList* items)
{
    switch (DXSelectionLevel()) {
    case 0:
        return Listed(ListDrivers, items);
    case 1:
        return Listed(ListDatabases, items);
    default:
        return Listed(ListTables, items);
    }
}

uint32_t DXListOpen(TKChunkList* items)
{
    return Listed(
        [](TKChunkList* list) -> uint32_t {
            uint32_t level = DXSelectionLevel();
            // Open drivers are children of the root and open connections are children of their
            // driver, so the level picks the parent whose children are shown.
            DXNode* parent = level == 0 ? DXRootNode() : level == 1 ? gDXCurrentDriver : nullptr;
            for (DXNode* n = DXFirstChild(parent); n; n = DXNextChild(parent, n))
                AddItem(list, Cut(n->name, kMostItemText), Cut(n->text2, kMostItemText));
            return 0;
        },
        items);
}

// Copies the second text of an item and returns its length without the terminator. The room
// includes the terminator, so 10 allows at most 9 bytes. A missing item leaves an empty text, and
// no room leaves out untouched.
uint32_t DXListItemDescription(TKChunkList* items, uint32_t index, char* out, uint32_t room)
{
    auto* item = static_cast<const char*>(DBAt(items, index));
    if (!room) return 0;
    out[0] = 0;
    if (!item) return 0;
    std::string text = Cut(item + std::strlen(item) + 1, room - 1);
    std::memcpy(out, text.c_str(), text.size() + 1);
    return uint32_t(text.size());
}

uint32_t DXCheckListChoice(const char* text)
{
    bool empty = !text || !*text;
    // An error from filling the list goes before the choice itself. The code 0xFFFF is the
    // exception: it is reported for an empty choice, but a text that was entered is still checked.
    if (gListError && (gListError != 0xFFFF || empty)) return gListError;
    if (empty) return kDXAskUser;
    CMRefHandle name = CMNameLookup(text, uint32_t(std::strlen(text)), DXActiveFile());
    const CMRefRecord* use = CMRefGet(name);
    const CMRefRecord* target = use ? CMRefDeref(use) : nullptr;
    // The name must lead to the kind of reference that stands for an external table; an unknown
    // name and a name of plain cells give the same error.
    return target && CMRefKind(target) == kCMRefAnalysisName ? 0u : uint32_t(kDXErrNoExternalTable);
}

// Remembers one name at a time; a new one replaces the last without deleting it.
uint32_t DXNoteTableRef(uint32_t name)
{
    gNotedTable = name;
    return name;
}

uint32_t DXReleaseNotedTable()
{
    uint32_t name = gNotedTable;
    // Cleared before the deletion, so a second call finds nothing to delete and returns 0 even if
    // the first deletion failed.
    gNotedTable = 0;
    return name ? CMNameDelete(name, nullptr) : 0;
}
