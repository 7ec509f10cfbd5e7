// Pending work of external connections ended by a commit or a roll-back (one connection, one by
// name, or all of them; deferred while a query operation runs), and the connect text and the
// texts of an external table's reference.
#include "core/dbase/dxtree_internal.h"

#include "framework/kernel/tkframe.h"

#include <cstring>

namespace {

// Finds connections in the tree of drivers, connections and tables, ends their transaction work,
// and spells out the table a reference stands for. Ending work always comes down to DBEndWork,
// which clears the pending flag that marks a commit put off. The commit and roll-back calls that
// return a code run through Step, which turns a raised error into that code.
constexpr uint32_t kConnectTextRoom = 80;

template <typename Body>
uint32_t Step(Body&& body)
{
    if (TKCaught caught = TKCatch(body)) return caught.code;
    return 0;
}

// Appends a word after a blank while at least two bytes are free; the text stays terminated.
void AppendWord(char* out, const char* word)
{
    if (!word || !*word) return;
    size_t used = std::strlen(out);
    if (kConnectTextRoom - used < 2) return;
    if (used) out[used++] = ' ';
    size_t n = std::strlen(word);
    // Long words are cut, not refused. With 78 bytes used, the blank takes offset 78, n becomes 0
    // and the terminator lands on the last byte, 79.
    if (n > kConnectTextRoom - 1 - used) n = kConnectTextRoom - 1 - used;
    std::memcpy(out + used, word, n);
    out[used + n] = 0;
}

void EndWorkByName(bool rollback, const char* driver, const char* connection)
{
    DXNode* d = DXFindChild(DXRootNode(), driver ? driver : "");
    DXNode* c = d ? DXFindChild(d, connection ? connection : "") : nullptr;
    // Null names were looked up as empty text and are refused only here, with the same error as
    // unknown ones.
    if (!d || !c || !driver || !connection) TKThrow(kDXErrUnknownConnection);
    if (c->pending) DBEndWork(c, rollback);
}

}  // namespace

void DBEndWork(DXNode* connection, bool rollback)
{
    DXConnection* c = connection->connection;
    // Both high bits are needed; with only 0x80000000 neither table call is made, and the flag is
    // simply cleared.
    bool transactions = (DXCapWord(connection->caps, kDXCapTransactionWord) & 0xC0000000u) == 0xC0000000u;
    DXStatus status = 0;
    if (transactions) status = rollback ? c->table->Rollback(c) : c->table->Commit(c);
    // Cleared only on success and before DXCheck, so work that failed to end keeps a flag that was
    // set.
    if (!status) connection->pending = false;
    DXCheck(status, connection);
}

void DBConnRollback(DXNode* connection) { DBEndWork(connection, true); }

void DBConnCommitOrDefer(DXNode* connection)
{
    if (gDBRun.running || gDBRun.deferredCommit)
        connection->pending = true;
    else
        DBEndWork(connection, false);
}

void DBEndWorkAll(bool rollback)
{
    DXNode* root = DXRootNode();
    // An error raised by DBEndWork stops the walk; pending connections not yet reached keep their
    // flag.
    for (DXNode* d = DXFirstChild(root); d; d = DXNextChild(root, d))
        for (DXNode* c = DXFirstChild(d); c; c = DXNextChild(d, c))
            if (c->pending) DBEndWork(c, rollback);
}

uint32_t DBRollbackNamed(const char* driver, const char* connection)
{
    return Step([&] { EndWorkByName(true, driver, connection); });
}
uint32_t DBCommitNamed(const char* driver, const char* connection)
{
    return Step([&] { EndWorkByName(false, driver, connection); });
}
uint32_t DBRollbackAll()
{
    return Step([] { DBEndWorkAll(true); });
}
uint32_t DBCommitAll()
{
    return Step([] { DBEndWorkAll(false); });
}

// Needs kConnectTextRoom bytes at out. Missing words leave no extra blank: "A", "B", no owner and
// "T" give "A B T" and 5.
uint32_t DBConnectText(const CMRefRecord* reference, char* out)
{
    out[0] = 0;
    const CMRefRecord* target = CMRefIndirectTarget(reference);
    DXNode* table = DXTableOfRef(target ? target : reference);
    if (!table) return 0;
    DXNode* connection = DXConnectionOf(table);
    AppendWord(out, DXDriverOf(connection)->name);
    AppendWord(out, connection->name);
    AppendWord(out, table->table.owner);
    AppendWord(out, table->table.table);
    AppendWord(out, table->text2);
    return uint32_t(std::strlen(out));
}

bool DXTableTextsOf(const CMRefRecord* reference, DXTableTexts* out)
{
    const CMRefRecord* target = CMRefIndirectTarget(reference);
    DXNode* table = DXTableOfRef(target ? target : reference);
    if (!table || !table->table.table) return false;
    DXNode* connection = DXConnectionOf(table);
    out->driver = DXDriverOf(connection)->name;
    out->database = connection->name;
    out->table = table->table.owner ? std::string(table->table.owner) + " " + table->table.table
                                    : std::string(table->table.table);
    return true;
}
