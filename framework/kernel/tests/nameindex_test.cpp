// Name indexes and index hosts: lookup part by part and its bounds, qualified names,
// entries with undo, enumeration, indexes made on demand, saved and loaded with the scope.
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkindexhost.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tktool.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kGroup = 8;
constexpr TKClassId kRange = TKMakeClassId(kGroup, 20);
constexpr TKClassId kSheet = TKMakeClassId(kGroup, 21);
constexpr TKClassId kScratch = TKMakeClassId(kGroup, 22);  // not saved with its scope
constexpr TKClassId kKindTable = 0x01220C00;  // what kind 0x01007C23 asks for

// TKConstructed runs in the body of the final class with the caller's mode, after the base was
// built with kTKModeBase. By then id is set and virtual calls reach these overrides, so GetClassId
// and GetEntryName already answer for the finished index.
class Index final : public TKcNameIndexObj {
public:
    Index(TKClassId id, TKcNRoot* owner, uint16_t mode) : TKcNameIndexObj(owner, kTKModeBase), id(id)
    {
        TKConstructed(static_cast<TKcNRoot*>(this), mode);
    }
    TKClassId GetClassId() override { return id; }
    int IsPersistent() override { return id != kScratch; }
    // Entry name 0 does double duty in the tests: it is the index's own name, as in
    // FindChildByName("Sheet"), and the qualifier after a colon, as in "Book1:Range". Any other
    // number gives "Objects".
    const char* GetEntryName(int which) override
    {
        if (which != 0) return "Objects";
        return id == kRange ? "Range" : id == kSheet ? "Sheet" : id == kKindTable ? "Table" : "Scratch";
    }
    bool AcceptsId(uint32_t kindId) override { return kindId == accepted; }

    TKClassId id;
    // With 0 the index accepts no kind that the tests ask for. A test sets it to make the host
    // pick this index for a kind.
    uint32_t accepted = 0;
};

class Leaf : public TKcNRoot {
public:
    Leaf(TKcNRoot* owner, const char* name) : TKcNRoot(owner), name(name) { TKConstructed(this, 0); }
    void GetName(char* buffer, size_t size) override { std::snprintf(buffer, size, "%s", name.c_str()); }
    bool HasName() override { return !name.empty(); }
    TKcNRoot* GetNamedOwner() override { return this; }
    std::string name;
};

// A named data set that answers any rest with its probe and remembers the rest.
class Probe : public TKcListDSet {
public:
    // The name is set before TKConstructed, so the data set is already named when its construction
    // is completed.
    explicit Probe(const char* name) : TKcListDSet(0, nullptr, kTKModeBase)
    {
        SetName(name);
        TKConstructed(this, 0);
    }
    TKcNRoot* FindChildByName(const char* path) override
    {
        rest = path;
        return this;
    }
    std::string rest;
};

// A scope with its index host.
class Scope : public TKcListDSet {
public:
    Scope() : TKcListDSet(0, nullptr, kTKModeBase) { TKConstructed(this, 0); }
    TKcIndexHost* GetIndexHost() override { return &host; }
    // As a member, the host is built after the TKcListDSet part and before the constructor body,
    // so GetIndexHost is usable when TKConstructed runs. It is also destroyed before the base part
    // that holds the children.
    TKcIndexHost host{this};
};

// Stands behind the registry as the factory for group 8. Hosts reach CreateObject through the
// registered entry, both when an index is first asked for and when one is loaded, and made lets a
// test tell a new index from one that was found.
class Tool final : public TKcTool {
public:
    Tool() : TKcTool(0, 0) {}
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode) override
    {
        if (classId != kRange && classId != kSheet && classId != kScratch && classId != kKindTable)
            return nullptr;
        ++made;
        // CastTo answers a void pointer to the TKcObject part, so the way to TKcNRoot has to pass
        // through TKcObject. The owner must not be null, since it is asked directly.
        auto* named = static_cast<TKcNRoot*>(static_cast<TKcObject*>(owner->CastTo(kTKcNRootId)));
        return new (kTKAllocUnmanaged, kTKGeneralPool) Index(classId, named, mode);
    }
    // Unknown classes return before the increment, so this counts only the indexes really made.
    int made = 0;
};

template <typename T, typename... A>
T* Make(A... args)
{
    return new (kTKAllocUnmanaged, kTKGeneralPool) T(args...);
}

// Walks positions 0, 1, 2 and so on with key kind 2 and stops at the first null. The result is
// therefore the enumeration order, which the tests compare by address.
std::vector<TKcObject*> Items(TKcEnumIface* items)
{
    std::vector<TKcObject*> met;
    for (uint32_t i = 0;; ++i) {
        TKEnumKey key{i, 2};
        TKcObject* item = items->FindItem(&key);
        if (!item) return met;
        met.push_back(item);
    }
}

// The fixture gives each test a registered tool, a scope with an empty host, and one index for
// direct use. That index has the scope as its owner but is neither in the scope's host nor among
// its members, so a host asked for kRange still makes another one.
class NameIndexTest : public KernelObjectTest {
protected:
    static void SetUpTestSuite()
    {
        TKMMInit();
        ASSERT_EQ(TKSetUpCodePages(1, 0, "", 932, "codepages"), 0);
    }
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        tool = Make<Tool>();
        // The registry keeps the chain registry, entry, tool by pointer. Entry and registry are
        // fixture members so that they stay valid for as long as the application uses them.
        entry = {TKToolIdOf(kRange), 0, nullptr, nullptr, nullptr, tool};
        registry.tools = &entry;
        registry.toolCount = 1;
        TKSetAppToolRegistry(&registry);
        scope = Make<Scope>();
        index = Make<Index>(kRange, scope, 0);
    }
    void TearDown() override
    {
        // The index goes before the scope that owns it, and the registry is withdrawn before the
        // tool is deleted, so that no registered entry points to a dead tool.
        delete index;
        delete scope;
        TKSetAppToolRegistry(nullptr);
        delete tool;
        KernelObjectTest::TearDown();
    }
    TKcObjNode* Add(TKcObject* object, uint16_t mode = 0)
    {
        // With mode 0 the addition records no undo step. Entries are appended, and this order
        // decides which of two equal names Find answers.
        return index->GetEntry(object, kTKEntryAdd, mode);
    }

    Tool* tool = nullptr;
    TKToolEntry entry{};
    TKToolRegistry registry;
    Scope* scope = nullptr;
    Index* index = nullptr;
};

TEST_F(NameIndexTest, ValidNamesHaveOneTo283Characters)
{
    std::string wide;
    for (int i = 0; i < 283; ++i) wide += "\x10\x88\xA0";  // 849 bytes, 283 characters
    // The limit counts characters, not bytes: 283 wide characters are valid at 849 bytes, while
    // 284 one-byte characters are refused at only 284 bytes. Empty and null names are refused too.
    const struct {
        const char* id;
        std::string name;
        bool valid;
    } cases[] = {
        {"283 characters", std::string(283, 'a'), true},
        {"284 characters", std::string(284, 'a'), false},
        {"283 wide characters", wide, true},
        {"284 wide characters", wide + "\x10\x88\xA0", false},
        {"empty", "", false},
        {"one", "A", true},
    };
    for (const auto& c : cases) EXPECT_EQ(index->ValidateName(c.name.c_str()), c.valid) << c.id;
    EXPECT_FALSE(index->ValidateName(nullptr));
}

TEST_F(NameIndexTest, NamesOfUpTo849BytesAreSearched)
{
    Probe* probe = Make<Probe>("A");
    Add(probe);
    // Two bytes for "A." and 847 more make 849, the longest text that is still searched. One more
    // x makes 850 and Find gives null, although its first part would still match the probe.
    const std::string at = "A." + std::string(847, 'x');
    EXPECT_EQ(index->Find(at.c_str()), probe);
    // The index matches only the first part itself. It hands what follows the dot, without the
    // dot, to FindChildByName of the object found.
    EXPECT_EQ(probe->rest, std::string(847, 'x'));
    EXPECT_EQ(index->Find((at + "x").c_str()), nullptr);
    EXPECT_EQ(index->Find(nullptr), nullptr);
    const std::string qualified = std::string(849, 'q') + ":Range";
    const std::string tooLong = std::string(850, 'q') + ":Range";
    EXPECT_EQ(index->Find(qualified.c_str()), nullptr);  // searched, not found
    EXPECT_EQ(index->Find(tooLong.c_str()), nullptr);
    delete probe;
}

TEST_F(NameIndexTest, TheFirstOfTwoEqualNamesIsFoundAndRemovalsAreUndone)
{
    Leaf* first = Make<Leaf>(nullptr, "Sales");
    Leaf* second = Make<Leaf>(nullptr, "Sales");
    Add(first);
    Add(second);
    EXPECT_EQ(TKNameIndexCount(index), 2u);
    EXPECT_EQ(index->Find("Sales"), first);
    EXPECT_FALSE(index->IsNameFree("Sales"));
    EXPECT_TRUE(index->IsNameFree("Costs"));
    // kTKEntryFirst needs no object and gives the head of the list. Flag 0 just looks up the entry
    // of the given object, without adding one, so it gives null once the object has been removed.
    EXPECT_EQ(index->GetEntry(nullptr, kTKEntryFirst, 0)->link.object, first);
    EXPECT_EQ(index->GetEntry(second, 0, 0)->link.object, second);

    Step([&] { index->GetEntry(first, kTKEntryRemove, kTKUndoMode); });
    EXPECT_EQ(index->Find("Sales"), second);
    TKUndoPerform(nullptr);
    // The undo puts the entry back in its old place and not at the end: if it were appended,
    // second would still be found first.
    EXPECT_EQ(index->Find("Sales"), first);
    EXPECT_EQ(TKNameIndexCount(index), 2u);

    // Without kTKUndoMode the removal is final, and the second object of the same name becomes the
    // one found.
    index->GetEntry(first, kTKEntryRemove, 0);
    EXPECT_EQ(index->Find("Sales"), second);
    EXPECT_EQ(index->GetEntry(first, 0, 0), nullptr);
    delete first;
    delete second;
}

TEST_F(NameIndexTest, QualifiedNamesAndDottedRests)
{
    Scope* book = Make<Scope>();
    book->SetName("Book1");
    Leaf* sheet = Make<Leaf>(book, "S1");
    // The sheet must be a child of the book, because the dotted name "Book1.S1" is resolved by the
    // book and not by the index. The test later deletes only the book.
    book->AddChild(sheet, 0);
    Add(book);

    const char* rest = nullptr;
    const char* qualifier = nullptr;
    size_t length = 0;
    const char* text = "Book1:Range";
    // The results point into the text itself and nothing is copied: "Book1" is 5 characters, so
    // the rest starts at offset 6, after the colon. The qualifier has no terminator of its own and
    // is usable only with its length.
    EXPECT_TRUE(index->ParseName(text, &rest, &qualifier, &length));
    EXPECT_EQ(rest, text + 6);
    EXPECT_EQ(qualifier, text);
    EXPECT_EQ(length, 5u);
    // This index is called "Range", so a text qualified with "Sheet" is not for it. ParseName then
    // answers false and also resets rest, which still pointed into the earlier text.
    EXPECT_FALSE(index->ParseName("Book1:Sheet", &rest, &qualifier, &length));
    EXPECT_EQ(rest, nullptr);

    // Matching is case sensitive and by whole parts, so "book1" and "Book" find nothing. The
    // qualifier must name this index, and a dotted rest must be found in the object that the first
    // part gave.
    const struct {
        const char* name;
        TKcNRoot* found;
    } cases[] = {
        {"Book1", book},       {"Book1:Range", book}, {"Book1:Sheet", nullptr}, {"Book1.S1", sheet},
        {"Book1.S2", nullptr}, {"book1", nullptr},    {"Book", nullptr},        {"a:b:Range", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(index->Find(c.name), c.found) << c.name;
    delete book;
}

TEST_F(NameIndexTest, TheIndexNameIsCutToTheBuffer)
{
    char buffer[4];
    index->GetName(buffer, sizeof buffer);
    // Four bytes hold three characters and the terminator, so "Range" becomes "Ran".
    EXPECT_STREQ(buffer, "Ran");
    EXPECT_TRUE(index->HasName());
    EXPECT_EQ(index->GetNamedOwner(), index);
}

TEST_F(NameIndexTest, EnumerationFindsByPositionAndNameAndCounts)
{
    Leaf* a = Make<Leaf>(nullptr, "A");
    Leaf* b = Make<Leaf>(nullptr, "B");
    Add(a);
    Add(b);
    auto* items = static_cast<TKcEnumIface*>(index->CastTo(kTKTraitEnumIface));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Count(), 2u);
    EXPECT_EQ(Items(items), (std::vector<TKcObject*>{a, b}));
    // The second field of a key says how to read the first: with 1 it is the address of a name,
    // with 2 a position from 0. A value past the two entries or an unknown kind such as 9 gives
    // null and raises nothing.
    TKEnumKey byName{reinterpret_cast<uintptr_t>("B"), 1};
    TKEnumKey beyond{2, 3};
    TKEnumKey odd{0, 9};
    EXPECT_EQ(items->FindItem(&byName), b);
    EXPECT_EQ(items->FindItem(&beyond), nullptr);
    EXPECT_EQ(items->FindItem(&odd), nullptr);

    // The interface's own defaults describe an empty enumeration, so a class that overrides
    // neither method can still be enumerated.
    struct Bare final : TKcEnumIface {
    } bare;
    TKEnumKey first{0, 2};
    EXPECT_EQ(bare.Count(), 0u);
    EXPECT_EQ(bare.FindItem(&first), nullptr);
    delete a;
    delete b;
}

TEST_F(NameIndexTest, TheHostMakesEachIndexOnceInOrderNumberOrder)
{
    TKcIndexHost& host = scope->host;
    TKcNameIndexObj* range = host.FindOrCreateIndex(kRange, 9000, 0);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(host.FindOrCreateIndex(kRange, 9000, 0), range);
    // An index that exists is found by its class alone, and the other order number does not move
    // it. Had range moved to 8000, the sheet index made next with 9000 would stand before it in
    // the list below.
    EXPECT_EQ(host.FindOrCreateIndex(kRange, 8000, 0), range);
    EXPECT_EQ(tool->made, 1);
    TKcNameIndexObj* sheet = host.FindOrCreateIndex(kSheet, 9000, 0);  // equal order: after range
    TKcNameIndexObj* scratch = host.FindOrCreateIndex(kScratch, 9500, 0);
    // Higher order numbers come first, so 9500 stands before the two of 9000, and equal numbers
    // keep the order in which the indexes were made.
    EXPECT_EQ(Items(&host), (std::vector<TKcObject*>{scratch, range, sheet}));
    EXPECT_EQ(host.Count(), 3u);
    EXPECT_EQ(scope->FindChildByName("Sheet"), sheet);  // indexes are the scope's children

    EXPECT_EQ(host.FindIndex(kSheet), sheet);
    EXPECT_EQ(host.FindIndex(kKindTable), nullptr);
    EXPECT_EQ(host.FindIndexByName("Range"), range);
    EXPECT_EQ(host.FindIndexByName("range"), nullptr);

    Leaf* item = Make<Leaf>(nullptr, "Item");
    sheet->GetEntry(item, kTKEntryAdd, 0);
    EXPECT_EQ(host.FindInIndexes("Item"), item);
    EXPECT_EQ(host.FindInIndexes("Nothing"), nullptr);

    // A kind with no known index class gives null without calling the tool, as the unchanged count
    // shows. The next kind does have a class, kKindTable, and its index is made on demand.
    EXPECT_EQ(host.IndexForKind(0x12345), nullptr);
    EXPECT_EQ(tool->made, 3);
    TKcNameIndexObj* table = host.IndexForKind(0x01007C23);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetClassId(), kKindTable);
    EXPECT_EQ(Items(&host), (std::vector<TKcObject*>{table, scratch, range, sheet}));  // order 9700
    // The host also asks its indexes whether they accept a kind. The cast holds because the tool
    // makes nothing but Index objects.
    static_cast<Index*>(sheet)->accepted = 0x01007C24;
    EXPECT_EQ(host.IndexForKind(0x01007C24), sheet);
    delete item;
}

// A scope that keeps no children: its host is all that holds the indexes it made.
class BareScope : public TKcDSet {
public:
    BareScope() : TKcDSet(0, nullptr, kTKModeBase) { TKConstructed(this, 0); }
    TKcIndexHost* GetIndexHost() override { return &host; }
    TKcIndexHost host{this};
};

TEST_F(NameIndexTest, TheHostDeletesTheIndexesItHolds)
{
    // The scope, its host and the indexes all come from the general pool or lie inside such
    // objects. The byte count can return to this value only if deleting the scope frees both
    // indexes as well.
    size_t before = TKPoolBytesInUse(kTKGeneralPool);
    auto* bare = Make<BareScope>();
    ASSERT_NE(bare->host.FindOrCreateIndex(kRange, 9000, 0), nullptr);
    ASSERT_NE(bare->host.FindOrCreateIndex(kSheet, 8000, 0), nullptr);
    EXPECT_EQ(tool->made, 2);
    delete bare;
    EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), before);
}

TEST_F(NameIndexTest, AnUndoneDeletionOfTheHostBringsBackItsIndexes)
{
    TKcNameIndexObj* range = scope->host.FindOrCreateIndex(kRange, 9700, 0);
    TKcNameIndexObj* sheet = scope->host.FindOrCreateIndex(kSheet, 9500, 0);
    // The deletion empties the host and also takes the indexes out of the scope's children, so
    // both have to be restored. The checks after the undo compare addresses: the same objects
    // return, in the same order.
    Step([&] { scope->host.UndoableDelete(); });
    EXPECT_EQ(scope->host.Count(), 0u);
    EXPECT_EQ(scope->FindChildByName("Range"), nullptr);
    TKUndoPerform(nullptr);
    EXPECT_EQ(Items(&scope->host), (std::vector<TKcObject*>{range, sheet}));
    EXPECT_EQ(scope->FindChildByName("Range"), range);
}

// Adds an archive over a memory stream. Save writes and hands out a copy of the bytes, and Reading
// puts such bytes into a new stream to load from. Both fill the one record, so a record from
// Reading is valid only until the next call of either.
class IndexArchiveTest : public NameIndexTest {
protected:
    void SetUp() override
    {
        NameIndexTest::SetUp();
        stream = Make<TKcMemoryStream>(uint16_t(0));
        archive = Make<TKcStreamArchive>(uint16_t(0));
    }
    void TearDown() override
    {
        TKLoadMapFree(&map);
        // The archive is deleted before the stream it was opened on.
        delete archive;
        delete stream;
        NameIndexTest::TearDown();
    }
    // Saves the scope's host and answers the bytes.
    std::string Save()
    {
        archive->Open(stream, kTKArchiveWriting);
        record = {0, 1, nullptr, archive, &numbers, &map};
        scope->host.Save(&record);
        // The archive is closed before the size is taken, so that the bytes read back are the
        // complete output. The stream must then be rewound, because writing left its position at
        // the end.
        archive->Close();
        std::string bytes(stream->Size(), '\0');
        stream->Seek(0, kTKSeekStart);
        uint32_t got = 0;
        stream->Read(bytes.data(), uint32_t(bytes.size()), &got);
        return bytes;
    }
    TKArchiveRecord* Reading(const std::string& bytes)
    {
        // This frees the stream that Save wrote to. The bytes must therefore be a copy, and the
        // archive must be closed, which Save has done.
        delete stream;
        stream = Make<TKcMemoryStream>(uint16_t(0));
        stream->Write(bytes.data(), uint32_t(bytes.size()));
        stream->Seek(0, kTKSeekStart);
        archive->Open(stream, kTKArchiveReading);
        record = {0, 2, archive, nullptr, &numbers, &map};
        return &record;
    }

    TKcMemoryStream* stream = nullptr;
    TKcStreamArchive* archive = nullptr;
    TKObjectNumbers numbers;
    TKLoadMap map;
    TKArchiveRecord record{};
};

TEST_F(IndexArchiveTest, TheHostSavesItsPersistentIndexesWithTheirOrder)
{
    scope->host.FindOrCreateIndex(kSheet, 9500, 0);
    scope->host.FindOrCreateIndex(kScratch, 9600, 0);
    scope->host.FindOrCreateIndex(kRange, 9700, 0);
    const std::string bytes = Save();
    // Record 268: two persistent indexes, their orders in list order.
    const std::string head("\x0C\x01\x0C\x00\x02\x00\x00\x00\xE4\x25\x00\x00\x1C\x25\x00\x00", 16);
    // The head contains zero bytes, hence its explicit length of 16: built from a plain C string
    // it would end after three. The scratch index with order 9600 does not appear in it, because
    // its IsPersistent answers 0.
    EXPECT_EQ(bytes.substr(0, head.size()), head);

    Scope* copy = Make<Scope>();
    copy->host.Load(Reading(bytes));
    // Nothing is left to read, so the load consumed exactly what the save wrote.
    EXPECT_FALSE(archive->Peek(nullptr, nullptr));
    TKcNameIndexObj* range = copy->host.FindIndex(kRange);
    TKcNameIndexObj* sheet = copy->host.FindIndex(kSheet);
    ASSERT_TRUE(range && sheet);
    EXPECT_EQ(Items(&copy->host), (std::vector<TKcObject*>{range, sheet}));
    EXPECT_EQ(copy->FindChildByName("Sheet"), sheet);
    // The loaded order numbers hold: an index of order 9600 goes between them.
    TKcNameIndexObj* scratch = copy->host.FindOrCreateIndex(kScratch, 9600, 0);
    EXPECT_EQ(Items(&copy->host), (std::vector<TKcObject*>{range, scratch, sheet}));
    delete copy;
}

TEST_F(IndexArchiveTest, ADamagedLoadLeavesOnlyWholeEntries)
{
    scope->host.FindOrCreateIndex(kRange, 9700, 0);
    scope->host.FindOrCreateIndex(kSheet, 9500, 0);
    const std::string bytes = Save();
    Scope* copy = Make<Scope>();
    // Cutting the last four bytes damages the entry written last. The sheet index has the lower
    // order, 9500, so it is the one lost, while range was read whole before the error was raised.
    const uint32_t code = TKCatch([&] { copy->host.Load(Reading(bytes.substr(0, bytes.size() - 4))); }).code;
    EXPECT_EQ(code, kTKErrReadFailed);
    EXPECT_EQ(copy->host.Count(), 1u);
    EXPECT_NE(copy->host.FindIndex(kRange), nullptr);
    // No entry without a class may stay behind from the index whose load failed.
    EXPECT_EQ(copy->host.FindIndex(0), nullptr);
    delete copy;
}

// A list data set's members are searched through its child indexes in list order, and saved
// as the list of the children that accept the archive.
TEST_F(IndexArchiveTest, TheMembersOfAScopeAreSearchedAndSavedInListOrder)
{
    scope->host.FindOrCreateIndex(kRange, 9700, 0);
    scope->host.FindOrCreateIndex(kScratch, 9600, 0);  // not saved
    TKcNameIndexObj* sheet = scope->host.FindOrCreateIndex(kSheet, 9500, 0);
    Leaf* a = Make<Leaf>(nullptr, "A");
    sheet->GetEntry(a, kTKEntryAdd, 0);
    // Each member is asked in turn until one answers. The leaf is not a member itself; it is found
    // because the sheet index, which is one, has an entry for it.
    EXPECT_EQ(TKListCallUntil(&scope->members, "A"), a);
    EXPECT_EQ(TKListCallUntil(&scope->members, "B"), nullptr);
    // The entry is removed before the leaf is deleted and before saving, so the sheet index is
    // written empty.
    sheet->GetEntry(a, kTKEntryRemove, 0);
    delete a;

    archive->Open(stream, kTKArchiveWriting);
    record = {0, 1, nullptr, archive, &numbers, &map};
    TKDSetSaveMembers(&scope->members, &record);
    archive->Close();
    std::string bytes(stream->Size(), '\0');
    stream->Seek(0, kTKSeekStart);
    uint32_t got = 0;
    stream->Read(bytes.data(), uint32_t(bytes.size()), &got);
    TKArchiveRecord* reading = Reading(bytes);
    std::vector<TKcObject*> loaded;
    // The list has to be opened before the first object is read and closed after the last. The
    // number of objects is not known beforehand, so the loop asks before each read.
    TKArchiveOpenList(reading);
    while (TKArchiveListHasMore(reading)) loaded.push_back(TKArchiveReadObject(reading, scope));
    TKArchiveCloseList(reading);
    TKLoadMapFree(&map);
    // Range and sheet come back. Scratch refused the archive, and the fixture's own index was
    // never a member of the scope.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->GetClassId(), kRange);
    EXPECT_EQ(loaded[1]->GetClassId(), kSheet);
    for (TKcObject* o : loaded) delete o;
}

}  // namespace
