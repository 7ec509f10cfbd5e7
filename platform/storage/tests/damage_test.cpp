// Damaged and hostile containers: every page checked against its checksum, only the layout this
// library makes read through, values bounded by what the file holds; and containers saved
// before checksums still open.
#include "platform/storage/tests/stg_fixture.h"

#include <sqlite3.h>

#include <chrono>
#include <string>

namespace {

// The layout as containers are stored (files made before checksums have it too).
constexpr const char* kStoredSchema =
    "CREATE TABLE container(type TEXT NOT NULL);"
    "CREATE TABLE types(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
    "CREATE TABLE vals(id INTEGER PRIMARY KEY, object TEXT NOT NULL, type INTEGER NOT NULL,"
    " size INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(object, type));";

// The bytes of a database that the statements make, as another program would make it.
std::string Database(const std::string& sql)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    std::string out(reinterpret_cast<const char*>(bytes), size_t(size));
    sqlite3_free(bytes);
    sqlite3_close(db);
    return out;
}

// A value "Doc" of type "T" holding text, in a database of the layout given.
std::string WithDoc(const std::string& schema, const std::string& text = "stored text")
{
    return Database(schema + "INSERT INTO container VALUES('WK3'); INSERT INTO types VALUES(1, 'T');" +
                    "INSERT INTO vals(object, type, size, data) VALUES('Doc', 1, " +
                    std::to_string(text.size()) + ", CAST('" + text + "' AS BLOB));");
}

class DamageTest : public ContainerTest {
protected:
    // Opens the carrier and reads its type and "Doc" whole: the first status that is not
    // success, with the text read when every call succeeded.
    uint32_t ReadDoc(std::string* text)
    {
        StgContainer* c = nullptr;
        uint32_t status = StgContainerOpen(context, Lookup, &carrier, journal, 0, &c);
        if (status != kStgOk) return status;
        char kind[8];
        status = StgContainerType(c, kind, sizeof kind);
        StgValue v = 0;
        uint64_t size = 0;
        const int32_t type = status == kStgOk ? StgTypeHandle(c, "T", 0) : -int32_t(status);
        status = type < 0 ? uint32_t(-type) : StgValueOpen(c, "Doc", type, &v);
        if (status == kStgOk) status = StgValueSize(c, v, &size);
        std::string out(size, '\0');
        uint32_t got = 0;
        if (status == kStgOk) status = StgValueRead(c, v, 0, out.data(), uint32_t(size), &got);
        StgContainerAbandon(c);
        *text = out.substr(0, got);
        return status;
    }
};

TEST_F(DamageTest, AChangedByteInAnyPageIsFoundAndNeverReadAsData)
{
    std::string big(70000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = char('a' + i * 7 % 26);
    Make(big);
    const std::string saved = carrier.bytes;
    const uint32_t pageSize = uint32_t(uint8_t(saved[16])) << 8 | uint8_t(saved[17]);
    ASSERT_EQ(saved[20], 8);  // room for the checksum on every page
    ASSERT_EQ(saved.size() % pageSize, 0u);
    std::string text;
    ASSERT_EQ(ReadDoc(&text), kStgOk);
    ASSERT_EQ(text, big);

    // One byte changed in each page in turn, at a place that moves through the page.
    uint32_t found = 0;
    const size_t pages = saved.size() / pageSize;
    for (size_t page = 0; page < pages; ++page) {
        carrier.bytes = saved;
        const size_t at = page * pageSize + (page * 977 + 101) % pageSize;
        carrier.bytes[at] = char(carrier.bytes[at] ^ 0x10);
        const uint32_t status = ReadDoc(&text);
        if (status == kStgOk)
            EXPECT_EQ(text, big) << "page " << page + 1;
        else
            EXPECT_EQ(status, kStgDamaged) << "page " << page + 1;
        found += status == kStgDamaged;
    }
    // Only pages that reading never needs may go unseen: the map of pages, the table of types
    // (found through its index alone).
    EXPECT_GE(found + 2, pages);

    // The header, the schema and the value's bytes are always found.
    for (size_t at : {size_t(20), size_t(68), size_t(pageSize - 20), saved.size() / 2, saved.size() - 1}) {
        carrier.bytes = saved;
        carrier.bytes[at] = char(carrier.bytes[at] ^ 0x01);
        EXPECT_EQ(ReadDoc(&text), kStgDamaged) << "byte " << at;
    }
}

TEST_F(DamageTest, AContainerSavedBeforeChecksumsStillOpens)
{
    carrier.bytes = WithDoc(kStoredSchema);
    ASSERT_EQ(carrier.bytes[20], 0);
    std::string text;
    EXPECT_EQ(ReadDoc(&text), kStgOk);
    EXPECT_EQ(text, "stored text");
    // Changed in place it keeps its layout (no checksums), and still opens.
    StgContainer* c = nullptr;
    ASSERT_EQ(StgContainerOpen(context, Lookup, &carrier, journal, kStgOpenUpdate, &c), kStgOk);
    StgValue v = 0;
    ASSERT_EQ(StgValueOpen(c, "Doc", StgTypeHandle(c, "T", 0), &v), kStgOk);
    ASSERT_EQ(StgValueWrite(c, v, 0, "STORED", 6), kStgOk);
    ASSERT_EQ(StgContainerClose(c), kStgOk);
    EXPECT_EQ(ReadDoc(&text), kStgOk);
    EXPECT_EQ(text, "STORED text");
}

// A layout is read only when it is exactly ours: a generated column that builds a long text on
// every read, triggers, views, more tables or indexes, or other columns are damage, refused
// before a row is read (so at once).
TEST_F(DamageTest, OnlyTheLayoutThisLibraryMakesIsRead)
{
    const std::string generated =
        "CREATE TABLE container(type TEXT NOT NULL);"
        "CREATE TABLE types(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
        "CREATE TABLE vals(id INTEGER PRIMARY KEY, object TEXT NOT NULL, type INTEGER NOT NULL,"
        " data BLOB NOT NULL, size INTEGER GENERATED ALWAYS AS"
        " (length(data) + length(printf('%.*c', 50000000, 'x')) - 50000000), UNIQUE(object, type));";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"generated size",
         Database(generated + "INSERT INTO container VALUES('WK3');"
                              "INSERT INTO types VALUES(1, 'T');"
                              "INSERT INTO vals(object, type, data) VALUES('Doc', 1, x'41');")},
        {"trigger", WithDoc(std::string(kStoredSchema) +
                            "CREATE TRIGGER t AFTER UPDATE ON vals BEGIN DELETE FROM types; END;")},
        {"view", WithDoc(std::string(kStoredSchema) + "CREATE VIEW v AS SELECT * FROM vals;")},
        {"table", WithDoc(std::string(kStoredSchema) + "CREATE TABLE more(x);")},
        {"index", WithDoc(std::string(kStoredSchema) + "CREATE INDEX i ON vals(size);")},
        {"column", WithDoc("CREATE TABLE container(type TEXT NOT NULL);"
                           "CREATE TABLE types(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
                           "CREATE TABLE vals(id INTEGER PRIMARY KEY, object TEXT NOT NULL, type INTEGER,"
                           " size INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(object, type));")},
    };
    for (const auto& c : cases) {
        carrier.bytes = c.bytes;
        const auto start = std::chrono::steady_clock::now();
        std::string text;
        EXPECT_EQ(ReadDoc(&text), kStgDamaged) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what;
        StgContainer* made = nullptr;
        EXPECT_EQ(StgContainerCreate(context, Lookup, &carrier, journal, "WK3", &made), kStgDamaged)
            << c.what;
    }
    // A database of other tables is no container at all.
    carrier.bytes = Database("CREATE TABLE t(x); INSERT INTO t VALUES(1);");
    std::string text;
    EXPECT_EQ(ReadDoc(&text), kStgNotContainer);
}

// A value's size and bytes are bounded by what the file holds: a size beyond its blob, a
// negative one, or a value that is no blob is damage, not a read of something else.
TEST_F(DamageTest, AValueBeyondWhatTheFileHoldsIsDamage)
{
    for (const char* change : {"UPDATE vals SET size = 4000000000", "UPDATE vals SET size = -1",
                               "UPDATE vals SET size = 10.5", "UPDATE vals SET data = 'stored text'"}) {
        carrier.bytes = Database(std::string(kStoredSchema) +
                                 "INSERT INTO container VALUES('WK3'); INSERT INTO types VALUES(1, 'T');"
                                 "INSERT INTO vals(object, type, size, data) VALUES('Doc', 1, 11, "
                                 "CAST('stored text' AS BLOB));" +
                                 change);
        std::string text;
        EXPECT_EQ(ReadDoc(&text), kStgDamaged) << change;
        EXPECT_EQ(text, "") << change;
    }
}

// A new container over a larger one leaves a carrier of its own size, holding nothing of the old.
TEST_F(DamageTest, ANewContainerOverALargerOneLeavesNothingOfIt)
{
    std::string old;
    for (int i = 0; old.size() < 300000; ++i) old += "old label " + std::to_string(i) + ";";
    Make(old);
    const size_t before = carrier.bytes.size();
    Make("new");
    std::string text;
    EXPECT_EQ(ReadDoc(&text), kStgOk);
    EXPECT_EQ(text, "new");
    EXPECT_LT(carrier.bytes.size() * 10, before);
    EXPECT_EQ(carrier.bytes.find("old label"), std::string::npos);
    EXPECT_GT(carrier.flushes, 0);
}

}  // namespace
