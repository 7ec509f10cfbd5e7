// The selection of an external table and the steps that reach it: the connect text split into
// driver, database, owner and table, the credentials the configuration asks for (wiped once
// used), the driver looked up, loaded and shared, the database looked up, connected and shared,
// the table's existence asked, and the whole road for callers that have the four texts.
#include "core/dbase/dxtree_internal.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"

#include <string.h>
#include <cstring>

namespace {

// Word buffers are larger than the 80 bytes a word may have. The connect text as a whole is held
// to the same 80, plus its terminator.
constexpr uint32_t kWordSize = 244;
constexpr uint32_t kMostWord = 80;
constexpr uint32_t kConnectTextSize = 81;

// The credentials of one level (the driver or the database) and whether its configuration asks
// for them.
struct Login {
    char password[kDXCredentialSize];
    char userId[kDXCredentialSize];
    bool needsPassword, needsUserId;
};

// The selection shared by the steps below. The connect text holds the same words as the four
// buffers, so code that changes a word rebuilds it as well. The level is 0 for the driver, 1 for
// the database and 2 for the table, and is set by the select steps.
struct Selection {
    char driver[kWordSize];
    char database[kWordSize];
    char owner[kWordSize];
    char table[kWordSize];
    Login driverLogin, databaseLogin;
    char connect[kConnectTextSize];
    uint32_t level;
};
Selection gSel;

// Turns a throw into a returned code, so the steps can be chained by testing their results.
template <typename Body>
uint32_t Step(Body&& body)
{
    uint32_t result = 0;
    if (TKCaught caught = TKCatch([&] { result = body(); })) return caught.code;
    return result;
}

// Copies a text into a buffer of room bytes, cut at a character so that it fits.
void CopyBounded(char* out, uint32_t room, const char* text)
{
    // Null gives an empty text. The room must be at least 1, because room - 1 would wrap at 0;
    // DXAppendSelectionPrefix tests for that before it calls.
    size_t n = text ? std::strlen(text) : 0;
    if (n >= room) {
        n = room - 1;
        while (n && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    }
    if (n) std::memcpy(out, text, n);
    out[n] = 0;
}

// explicit_bzero is used because a compiler may drop a plain memset of memory that is not read
// again.
void Wipe(Login& login)
{
    explicit_bzero(login.password, kDXCredentialSize);
    explicit_bzero(login.userId, kDXCredentialSize);
}

// What a configuration entry's flags ask of a level; credentials given before go.
void Require(Login& login, uint32_t flags)
{
    login.needsPassword = flags & kDXNeedsPassword;
    login.needsUserId = flags & kDXNeedsUserId;
    Wipe(login);
}

// The connect text of the non-empty words, joined by single blanks; false when it passes 80.
bool Rebuild(const char* const words[4], char* out)
{
    // Empty words add no blank: "drv", "db", "" and "tab" give "drv db tab". When the text is too
    // long the output stays as it was, so callers build into a buffer of their own first.
    std::string text;
    for (int i = 0; i < 4; ++i) {
        if (!words[i][0]) continue;
        if (!text.empty()) text += ' ';
        text += words[i];
    }
    if (text.size() > kMostWord) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// Reads the next entry and turns the end of the list into the caller's error, so an absent entry
// is told apart from a failed read.
DXStatus ConfigStep(DXConfigList* list, uint32_t endError)
{
    DXStatus status = DXConfigNext(list);
    if (status == kDXEndOfList) TKThrow(endError);
    return DXCheckStatus(status, nullptr, nullptr);
}

// A driver's failed open: its message is shown and stands for the failure.
uint32_t OpenFailure(DXStatus status, const char* message)
{
    if (status == kDXUnsupported) return kDXErrDriverOpen;
    // The message is reported here and replaced by one code that stands for it. Status 97 and an
    // empty message go on to the general translation.
    if (status != 97 && message[0]) {
        TKReportError(kDXErrMessageShown, message, nullptr, nullptr, 0, kTKReportReturn);
        return kDXErrDriverMessage;
    }
    uint32_t code = DXStatusError(status);
    return code == kDXErrEndOfList ? kDXErrDriverNotConfigured : code;
}

// Loads the selected driver and hangs it in the tree under the root as the current one. On failure
// everything done so far is undone, so the tree holds no half-opened driver.
uint32_t OpenDriver()
{
    DXConfigList* list = nullptr;
    DXConfigBlock* block = DXConfigCurrent();
    DXCheckStatus(DXConfigOpenList(0, gSel.driver, &list, block), nullptr, nullptr);
    DXDriver* driver = nullptr;
    DXNode* node = nullptr;
    char message[kDXMessageSize] = "";
    TKCaught caught = TKCatch([&] {
        // The list must stay open through the steps below, which read the entry's flags and
        // description.
        ConfigStep(list, kDXErrDriverNotConfigured);
        DXStatus status =
            DXDriverLoad(0, gSel.driver, gSel.driverLogin.userId, gSel.driverLogin.password,
                         DXIsolationOf(list->entry.flags), &driver, message, sizeof message, block);
        if (status) TKThrow(OpenFailure(status, message));
        node = DXNewChild(DXRootNode(), kDXDriverNode, gSel.driver, list->entry.description);
        node->driver = driver;
        gDXCurrentDriver = node;
        static constexpr uint16_t kOne[2] = {1, 0};
        uint16_t version[2] = {0, 0};
        DXCheckStatus(driver->table->Version(driver, kOne, kOne, version), driver, nullptr);
        // Offers version 1.0 as both bounds; an answer of 0.0 is treated as no common version.
        if (!version[0] && !version[1]) TKThrow(kDXErrVersion);
        DXDriverInfo info{};
        DXCheckStatus(driver->table->Info(driver, &info), driver, nullptr);
        node->codePage = info.codePage;
        CopyBounded(node->info, sizeof node->info, info.text);
    });
    DXConfigCloseList(list);
    if (!caught) return 0;
    if (node) {
        // The node goes before the driver is unloaded, since it holds a pointer to it. A failure
        // between loading and making the node leaves just the driver to unload.
        DXRemoveNode(node);
        gDXCurrentDriver = nullptr;
    }
    if (driver) DXDriverUnload(driver);
    return caught.code == kDXErrEndOfList ? kDXErrDriverNotConfigured : caught.code;
}

// Connects to the selected database and hangs the connection under the current driver, with its
// capabilities stored in the node. A failure after connecting is undone in reverse: capabilities,
// node, connection.
uint32_t OpenDatabase()
{
    DXNode* driverNode = gDXCurrentDriver;
    if (!driverNode) return kDXErrNoDriverLoaded;
    DXDriver* driver = driverNode->driver;
    void* part = nullptr;
    DXConnection* connection = nullptr;
    DXNode* node = nullptr;
    TKCaught caught = TKCatch([&] {
        DXCheckStatus(DXDatabaseOpenList(driver, 0, gSel.database, &part), driver, nullptr);
        DXStatus status = DXDatabaseNext(part);
        if (status == kDXEndOfList) TKThrow(kDXErrDatabaseNotConfigured);
        DXCheckStatus(status, driver, nullptr);
        // The list part itself begins with the entry found, so it is read in place and must not be
        // closed before the description has been used.
        auto* entry = static_cast<DXEntryRecord*>(part);
        DXCheckStatus(DXConnect(driver, 0, gSel.database, gSel.databaseLogin.userId,
                                gSel.databaseLogin.password, DXIsolationOf(entry->flags), &connection),
                      driver, nullptr);
        node = DXNewChild(driverNode, kDXConnectionNode, gSel.database, entry->description);
        node->connection = connection;
        gDXCurrentConnection = node;
        node->caps = static_cast<uint8_t*>(DBAlloc(DXTreePool(), kDXCapabilitySize));
        DXCheck(connection->table->Capabilities(connection, node->caps), node);
    });
    DXDatabaseCloseList(part);
    if (!caught) return 0;
    if (node) {
        // The pointer to the capabilities lies in the node, so they are freed while the node still
        // exists.
        TKMemFree(node->caps);
        DXRemoveNode(node);
        gDXCurrentConnection = nullptr;
    }
    if (connection) DXDisconnect(connection);
    return caught.code == kDXErrEndOfList ? kDXErrDatabaseNotConfigured : caught.code;
}

}  // namespace

// Splits the text into words and takes them over once they all fit. "drv db own my table" gives
// the owner "own" and the table "my table". A text that is too long returns an error and leaves
// the former selection whole.
uint32_t DXSetConnectText(const char* text)
{
    char words[4][kWordSize] = {};
    const char* p = text ? text : "";
    for (int i = 0; i < 4; ++i) {
        while (*p == ' ') ++p;
        // The fourth word is the rest: a table's name may hold blanks.
        const char* end = i < 3 ? std::strchr(p, ' ') : nullptr;
        size_t n = end ? size_t(end - p) : std::strlen(p);
        while (i == 3 && n && p[n - 1] == ' ') --n;
        if (n > kMostWord) return kDXErrTextTooLong;
        std::memcpy(words[i], p, n);
        words[i][n] = 0;
        p += n;
    }
    // Three words name driver, database and table.
    if (words[2][0] && !words[3][0]) {
        std::memcpy(words[3], words[2], kWordSize);
        words[2][0] = 0;
    }
    // The words are joined again from their clean form, so runs of blanks do not count towards the
    // limit of 80.
    const char* const list[4] = {words[0], words[1], words[2], words[3]};
    char connect[kConnectTextSize];
    if (!Rebuild(list, connect)) return kDXErrTextTooLong;
    std::memcpy(gSel.driver, words[0], kWordSize);
    std::memcpy(gSel.database, words[1], kWordSize);
    std::memcpy(gSel.owner, words[2], kWordSize);
    std::memcpy(gSel.table, words[3], kWordSize);
    std::memcpy(gSel.connect, connect, sizeof connect);
    return 0;
}

// These hand out pointers into the selection, not copies: later steps change what they show, and a
// credential reads as empty once it has been wiped.
const char* DXConnectText() { return gSel.connect; }
uint32_t DXSelectionLevel() { return gSel.level; }
const char* DXDriverNameBuffer() { return gSel.driver; }
const char* DXDatabaseNameBuffer() { return gSel.database; }
const char* DXTableNameBuffer() { return gSel.table; }
const char* DXDriverPassword() { return gSel.driverLogin.password; }
const char* DXDatabasePassword() { return gSel.databaseLogin.password; }
const char* DXDriverUserId() { return gSel.driverLogin.userId; }
const char* DXDatabaseUserId() { return gSel.databaseLogin.userId; }

// The setters cut a text that is too long instead of refusing it, so their result is 0 each time.
uint32_t DXSetDriverPassword(const char* text)
{
    CopyBounded(gSel.driverLogin.password, kDXCredentialSize, text);
    return 0;
}
uint32_t DXSetDatabasePassword(const char* text)
{
    CopyBounded(gSel.databaseLogin.password, kDXCredentialSize, text);
    return 0;
}
uint32_t DXSetDriverUserId(const char* text)
{
    CopyBounded(gSel.driverLogin.userId, kDXCredentialSize, text);
    return 0;
}
uint32_t DXSetDatabaseUserId(const char* text)
{
    CopyBounded(gSel.databaseLogin.userId, kDXCredentialSize, text);
    return 0;
}

// A driver already loaded is shared and not opened again, so nothing is asked for it whatever its
// configuration says. The same goes for a database with an open connection.
uint32_t DXDriverNeedsPassword()
{
    return !gDXCurrentDriver && gSel.driverLogin.needsPassword ? kDXAskUser : 0;
}
uint32_t DXDriverNeedsUserId() { return !gDXCurrentDriver && gSel.driverLogin.needsUserId ? kDXAskUser : 0; }
uint32_t DXDatabaseNeedsPassword()
{
    return !gDXCurrentConnection && gSel.databaseLogin.needsPassword ? kDXAskUser : 0;
}
uint32_t DXDatabaseNeedsUserId()
{
    return !gDXCurrentConnection && gSel.databaseLogin.needsUserId ? kDXAskUser : 0;
}

uint32_t DXAppendSelectionPrefix(uint32_t, char** cursor, uint32_t room, uint32_t)
{
    // At the driver level there is no prefix, and the stored connect text is emptied for a fresh
    // start; the caller's buffer is not touched.
    if (gSel.level == 0) {
        gSel.connect[0] = 0;
        return 0;
    }
    const char* words[2] = {gSel.driver, gSel.database};
    std::string prefix;
    // Level 1 gives "drv " and level 2 "drv db ", so the next word can follow directly. The cursor
    // ends on the terminator, where that word overwrites it.
    for (uint32_t i = 0; i < gSel.level && i < 2; ++i) {
        if (!words[i][0]) continue;
        prefix += words[i];
        prefix += ' ';
    }
    if (!room) return 0;
    CopyBounded(*cursor, room, prefix.c_str());
    *cursor += std::strlen(*cursor);
    return 0;
}

// Proves that at least one driver is configured by reading the first entry, whichever it is.
uint32_t DXCheckConfiguration()
{
    gSel.level = 0;
    return Step([] {
        DXConfigList* list = nullptr;
        DXConfigSetup(nullptr, &list);
        TKCaught caught = TKCatch([&] { ConfigStep(list, kDXErrNoDriverConfigured); });
        DXConfigCloseList(list);
        if (caught) TKThrow(caught.code == kDXErrEndOfList ? kDXErrNoDriverConfigured : caught.code);
        return 0u;
    });
}

uint32_t DXSelectDriver()
{
    // Set before the word is tested, so a caller sent back to ask the user gets the lists of this
    // level.
    gSel.level = 0;
    if (!gSel.driver[0]) return kDXAskUser;
    gDXCurrentDriver = DXFindChild(DXRootNode(), gSel.driver);
    // A connection belongs to a driver, so choosing a driver drops the former connection from the
    // selection; it stays open in the tree.
    gDXCurrentConnection = nullptr;
    return 0;
}

uint32_t DXLookUpDriver()
{
    if (gDXCurrentDriver) return 0;
    return Step([] {
        DXConfigList* list = nullptr;
        DXConfigSetup(gSel.driver, &list);
        TKCaught caught = TKCatch([&] { ConfigStep(list, kDXErrDriverNotConfigured); });
        if (!caught) {
            // The flags are read before the list is closed, as the entry belongs to it.
            Require(gSel.driverLogin, list->entry.flags);
        }
        DXConfigCloseList(list);
        if (caught) TKThrow(caught.code == kDXErrEndOfList ? kDXErrDriverNotConfigured : caught.code);
        return 0u;
    });
}

uint32_t DXOpenDriver()
{
    if (gDXCurrentDriver) return 0;
    uint32_t result = Step(OpenDriver);
    // Done after success and failure alike, so another try needs the credentials set again.
    Wipe(gSel.driverLogin);
    return result;
}

uint32_t DXSelectDatabase()
{
    gSel.level = 1;
    if (!gSel.database[0]) return kDXAskUser;
    gDXCurrentConnection = DXFindChild(gDXCurrentDriver, gSel.database);
    return 0;
}

// Finds the database in the configuration and takes over the name from its entry, which may be
// spelled differently from what was entered.
uint32_t DXLookUpDatabase()
{
    if (gDXCurrentConnection) return 0;
    if (!gDXCurrentDriver) return kDXErrNoDriverLoaded;
    return Step([] {
        DXDriver* driver = gDXCurrentDriver->driver;
        void* part = nullptr;
        DXCheckStatus(DXDatabaseOpenList(driver, 0, gSel.database, &part), driver, nullptr);
        TKCaught caught = TKCatch([&] {
            DXStatus status = DXDatabaseNext(part);
            if (status == kDXEndOfList) TKThrow(kDXErrDatabaseNotConfigured);
            DXCheckStatus(status, driver, nullptr);
            auto* entry = static_cast<DXEntryRecord*>(part);
            char name[kWordSize];
            CopyBounded(name, kMostWord + 1, entry->name);
            const char* words[4] = {gSel.driver, name, gSel.owner, gSel.table};
            char connect[kConnectTextSize];
            // Name and connect text are built in local buffers and copied together, so an error
            // leaves the selection unchanged and the two in step.
            if (!Rebuild(words, connect)) TKThrow(kDXErrTextTooLong);
            std::memcpy(gSel.database, name, kWordSize);
            std::memcpy(gSel.connect, connect, sizeof connect);
            Require(gSel.databaseLogin, entry->flags);
            // Searched again under the name from the entry, so that an open connection stored
            // under that name is shared instead of opened twice.
            gDXCurrentConnection = DXFindChild(gDXCurrentDriver, gSel.database);
        });
        DXDatabaseCloseList(part);
        if (caught) TKThrow(caught.code == kDXErrEndOfList ? kDXErrDatabaseNotConfigured : caught.code);
        return 0u;
    });
}

uint32_t DXOpenDatabase()
{
    if (gDXCurrentConnection) return 0;
    uint32_t result = Step(OpenDatabase);
    Wipe(gSel.databaseLogin);
    return result;
}

// Does no work on the connection; it sets the level and asks for a table when none is named.
uint32_t DXSelectTableLevel()
{
    gSel.level = 2;
    return gSel.table[0] ? 0 : kDXAskUser;
}

uint32_t DXTableExists(uint32_t* exists)
{
    *exists = 0;
    return Step([&] {
        DXNode* node = gDXCurrentConnection;
        if (!node) TKThrow(kDXErrNoDriverLoaded);
        DXParsedText text;
        DXParseConnectText(&text, DXTreePool());
        DXConnection* c = node->connection;
        void* statement = nullptr;
        DXCheck(c->table->StatementOpen(c, &statement), node);
        // The record points into text.copy, so that copy is freed after the catalog call and the
        // close.
        DXTableRecord record{text.owner, text.table, nullptr, 0};
        DXStatus status = c->table->Catalog(c, statement, &record);
        TKCaught caught = TKCatch([&] {
            // No such table is an answer here and not an error; it leaves exists at 0. Other
            // failures are held until the statement has been closed.
            if (status != kDXNoSuchTable) DXCheck(status, node);
        });
        DXStatus closed = c->table->StatementClose(c, statement);
        TKMemFree(text.copy);
        if (caught) TKThrow(caught.code);
        if (closed != kDXEndOfList && closed != kDXNoSuchTable) DXCheck(closed, node);
        *exists = status != kDXNoSuchTable;
        return 0u;
    });
}

uint32_t DXSelectFirstDriver()
{
    gSel.level = 0;
    gDXCurrentDriver = DXFirstChild(DXRootNode());
    gDXCurrentConnection = nullptr;
    return gDXCurrentDriver ? 0u : uint32_t(kDXErrNoDriverLoaded);
}

uint32_t DXOpenExternalTable(const char* driver, const char* database, const char* table,
                             const char* rangeName)
{
    if (!driver || !*driver || !database || !*database || !table || !*table || !rangeName || !*rangeName)
        return kDXErrMissingText;
    // The texts are joined and split again as words, so a table given as "own tab" selects the
    // owner "own" and the table "tab".
    std::string text = std::string(driver) + " " + database + " " + table;
    if (uint32_t rc = DXSetConnectText(text.c_str())) return rc;
    if (uint32_t rc = DXCheckConfiguration()) return rc;
    if (uint32_t rc = DXSelectDriver(); rc && rc != kDXAskUser) return rc;
    // The order matters, as each step relies on the current driver or connection left by those
    // before it. The lookups wipe credentials and none are set in between, so a driver or database
    // opened on this road gets empty ones.
    for (uint32_t (*step)() : {DXLookUpDriver, DXOpenDriver, DXSelectDatabase, DXLookUpDatabase,
                               DXOpenDatabase, DXSelectTableLevel})
        if (uint32_t rc = step()) return rc;
    uint32_t exists = 0;
    if (uint32_t rc = DXTableExists(&exists)) return rc;
    return DXUseTable(rangeName);
}

void DXParseConnectText(DXParsedText* out, TKPoolId pool)
{
    *out = DXParsedText{};
    if (!gSel.connect[0]) TKThrow(kDXErrNoTableWord);
    out->copy = DBStrDup(pool, gSel.connect);
    char* words[4] = {out->copy, nullptr, nullptr, nullptr};
    for (int i = 1; i < 4 && words[i - 1]; ++i) words[i] = i < 3 ? DBSplitAtBlank(words[i - 1]) : nullptr;
    // With three words the split of the third gives null, and it is the table; with a fourth part
    // the third is the owner. This matches the way DXSetConnectText assigns them.
    if (words[2]) words[3] = DBSplitAtBlank(words[2]);
    out->driver = words[0];
    // The words point into the single copy. After success the caller frees that copy and with it
    // all the words; the throws below free it themselves.
    out->database = words[1];
    if (!out->database) {
        TKMemFree(out->copy);
        TKThrow(kDXErrNoWord);
    }
    if (!words[2]) {
        TKMemFree(out->copy);
        TKThrow(kDXErrNoTableWord);
    }
    out->owner = words[3] ? words[2] : nullptr;
    out->table = words[3] ? words[3] : words[2];
}

uint32_t DXEndBatch()
{
    // Cleared outside the step, so commits are no longer deferred even when ending the pending
    // work fails.
    gDBRun.deferredCommit = false;
    return Step([] {
        DBEndWorkAll(false);
        return 0u;
    });
}
