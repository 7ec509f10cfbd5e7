// The collection interface: its items saved and loaded as a list of objects, found by name,
// walked with the child filter and deleted undoably; a damaged list lets its items go; an item
// its data set deletes leaves the collection.
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkcollectioniface.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tktool.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include <string>
#include <vector>

namespace {

// Tests TKcCollectionIface with small object classes that the tests steer through plain fields.
// The fixture registers one tool, which makes objects from class ids, and Add creates an item and
// puts it into a collection. For a round trip, Writing opens the archive on the memory stream,
// then Reading closes, rewinds and reopens it; both fill the same record and share one number
// table and one load map. Items turns a collection into id and value pairs to compare. Undoable
// deletes run inside Step, and TKUndoPerform or TKUndoFlush then settles them.
constexpr uint32_t kGroup = 14;
constexpr uint16_t kTagValue = 1000;

// A named leaf with one stored word; the self-deleting kind ends at its last use.
class Item : public TKcNRoot {
public:
    static constexpr TKClassId kId = TKMakeClassId(kGroup, 1);
    static constexpr TKClassId kSelfDeletingId = TKMakeClassId(kGroup, 2);
    Item(TKClassId id, TKcNRoot* owner, uint16_t mode) : TKcNRoot(owner), id_(id)
    {
        // id_ is set in the initializer list, so GetClassId already answers the right class while
        // this call runs.
        TKConstructed(this, mode);
    }
    TKClassId GetClassId() override { return id_; }
    bool HasName() override { return !name.empty(); }
    void GetName(char* buffer, size_t size) override
    {
        // A size of 0 leaves the buffer untouched; otherwise snprintf cuts the name to size - 1
        // characters and ends it with a null.
        if (size) std::snprintf(buffer, size, "%s", name.c_str());
    }
    int AcceptsArchive(TKcArchive*) override { return saved; }
    // Writes the common header first and then the value in a record of its own; Load has to read
    // the two in the same order.
    void Save(TKArchiveRecord* record) override
    {
        TKPersistSaveHeader(this, record);
        record->saving->BeginRecord(kTagValue);
        TKArchivePutWord(record->saving, value);
        record->saving->EndRecord();
    }
    void Load(TKArchiveRecord* record) override
    {
        TKPersistLoadHeader(this, record);
        record->loading->BeginRecord(kTagValue);
        value = TKArchiveGetWord(record->loading);
        record->loading->EndRecord();
    }
    // An ordinary item outlives its last use and stays with its owner. The other kind is gone
    // after this call, so a caller must not touch it again.
    void LastRelease(uint16_t) override
    {
        if (id_ == kSelfDeletingId) delete this;
    }

    std::string name;
    uint32_t value = 0;
    // Answered by AcceptsArchive; a test sets it to 0 to keep the item out of a save.
    int saved = 1;

private:
    TKClassId id_;
};

// A named data set of named leaves.
class Shelf : public TKcListDSet {
public:
    static constexpr TKClassId kId = TKMakeClassId(kGroup, 3);
    explicit Shelf(TKcNRoot* owner) : TKcListDSet(0, owner, kTKModeBase) { TKConstructed(this, 0); }
    TKClassId GetClassId() override { return kId; }
};

// What carries the collection.
class Owner : public TKcListDSet {
public:
    Owner() : TKcListDSet(0, nullptr, kTKModeBase) { TKConstructed(this, 0); }
    class Items final : public TKcCollectionIface {
    public:
        using TKcCollectionIface::TKcCollectionIface;
        TKClassId GetOwnerKind() override { return 0; }
    };
    // Members are built after the base class, so `this` already has its TKcListDSet part when
    // items receives it, and items exists before TKConstructed runs.
    Items items{this};
};

// A plain data set that answers its collection, as a document does.
class Holder : public TKcDSet {
public:
    Holder() : TKcDSet(0, nullptr, kTKModeBase) { TKConstructed(this, 0); }
    void* CastTo(TKClassId id) override
    {
        // items is a member, not a base, so the base class cannot find it by itself. The
        // static_cast fixes which pointer goes into the void result: whoever asks for this trait
        // has to read it back as a TKcCollectionIface.
        if (id == kTKTraitCollectionIface) return static_cast<TKcCollectionIface*>(&items);
        return TKcDSet::CastTo(id);
    }
    Owner::Items items{this};
};

class Tool final : public TKcTool {
public:
    Tool() : TKcTool(0, 0) {}
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode) override
    {
        // CastTo returns a void pointer, so it goes back to TKcObject first and then down to
        // TKcNRoot; a direct cast would skip any pointer adjustment between the two. A null owner
        // stays null.
        auto* named =
            owner ? static_cast<TKcNRoot*>(static_cast<TKcObject*>(owner->CastTo(kTKcNRootId))) : nullptr;
        // One class serves both ids; the new item keeps the id asked for, which decides what
        // LastRelease does.
        if (classId == Item::kId || classId == Item::kSelfDeletingId)
            return new (kTKAllocUnmanaged, kTKGeneralPool) Item(classId, named, mode);
        if (classId == Shelf::kId) return new (kTKAllocUnmanaged, kTKGeneralPool) Shelf(named);
        return nullptr;
    }
};

class CollectionTest : public KernelObjectTest {
protected:
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        tool = new (kTKAllocUnmanaged, kTKGeneralPool) Tool;
        // One entry serves all the classes here: its key comes from Item::kId, and the other ids
        // differ from that only in their index within kGroup.
        entry = {TKToolIdOf(Item::kId), 0, nullptr, nullptr, nullptr, tool};
        registry.tools = &entry;
        registry.toolCount = 1;
        TKSetAppToolRegistry(&registry);
        owner = new (kTKAllocUnmanaged, kTKGeneralPool) Owner;
        stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
        archive = new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamArchive(0);
    }
    // The archive may still be open on the stream, so it goes first. The registry is taken away
    // before the tool that its entry points to is deleted, and the base fixture closes last
    // because it was set up first.
    void TearDown() override
    {
        TKLoadMapFree(&map);
        delete archive;
        delete stream;
        delete owner;
        TKSetAppToolRegistry(nullptr);
        delete tool;
        KernelObjectTest::TearDown();
    }
    Item* Add(TKcCollectionIface* to, const char* name, uint32_t value, TKClassId id = Item::kId)
    {
        // The parent is the fixture's owner whichever collection `to` names, and the collection
        // stores the same id that the item answers.
        auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) Item(id, owner, 0);
        item->name = name;
        item->value = value;
        TKCollectionIfaceAdd(to, item, id, 0);
        return item;
    }
    // Returns the fixture's own record, with just its saving side set; the next call to Writing or
    // Reading overwrites it.
    TKArchiveRecord* Writing()
    {
        archive->Open(stream, kTKArchiveWriting);
        record = {kTKPersistDeep, 1, nullptr, archive, &numbers, &map};
        return &record;
    }
    // Opens whatever `stream` points to now, which after Cut is a new object. The numbers and the
    // load map are carried over from the save, not started afresh.
    TKArchiveRecord* Reading()
    {
        archive->Close();
        stream->Seek(0, kTKSeekStart);
        archive->Open(stream, kTKArchiveReading);
        record = {kTKPersistDeep, 2, archive, nullptr, &numbers, &map};
        return &record;
    }
    // The stream less its last bytes.
    void Cut(uint32_t bytes)
    {
        // The archive must let go of the stream before the stream is read back and deleted below.
        archive->Close();
        std::string all(stream->Size(), '\0');
        stream->Seek(0, kTKSeekStart);
        uint32_t got = 0;
        stream->Read(all.data(), uint32_t(all.size()), &got);
        // bytes must not exceed the stream's size: the subtraction is unsigned and would wrap to a
        // huge length.
        all.resize(all.size() - bytes);
        delete stream;
        stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
        stream->Write(all.data(), uint32_t(all.size()));
    }
    // Reads the id from the collection's own node and the value from the object. The cast to Item
    // is unchecked, so call this on collections that hold Items and no Shelf.
    static std::vector<std::pair<TKClassId, uint32_t>> Items(TKcCollectionIface* c)
    {
        std::vector<std::pair<TKClassId, uint32_t>> out;
        // The list is a ring closed by its sentinel, so the walk ends there; a collection without
        // a list gives an empty result.
        for (TKListLink* l = c->items ? c->items->First() : nullptr; l && l != &c->items->sentinel;
             l = l->next)
            out.push_back(
                {static_cast<TKcCollectionItem*>(TKNodeOfLink(l))->id, static_cast<Item*>(l->object)->value});
        return out;
    }

    Tool* tool = nullptr;
    TKToolEntry entry{};
    TKToolRegistry registry{};
    Owner* owner = nullptr;
    TKcMemoryStream* stream = nullptr;
    TKcStreamArchive* archive = nullptr;
    TKObjectNumbers numbers;
    TKLoadMap map;
    TKArchiveRecord record{};
};

TEST_F(CollectionTest, ItemsThatTakeTheArchiveComeBackUnderTheirClassesInOrder)
{
    Add(&owner->items, "a", 7);
    // This item refuses the archive, so of the values 7, 8 and 9 only 7 and 9 come back.
    Add(&owner->items, "b", 8)->saved = 0;
    Add(&owner->items, "c", 9, Item::kSelfDeletingId);
    owner->items.Save(Writing());

    Owner::Items loaded(owner);
    loaded.Load(Reading());
    EXPECT_EQ(Items(&loaded),
              (std::vector<std::pair<TKClassId, uint32_t>>{{Item::kId, 7}, {Item::kSelfDeletingId, 9}}));
    // Nothing is left to peek at, so Load read exactly as much as Save wrote.
    EXPECT_FALSE(archive->Peek(nullptr, nullptr));

    Owner::Items empty(owner);
    archive->Close();
    // A fresh stream keeps the bytes of the first save out of the second round trip.
    delete stream;
    stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
    empty.Save(Writing());
    Owner::Items none(owner);
    none.Load(Reading());
    EXPECT_EQ(none.items == nullptr || none.items->Empty(), true);
}

TEST_F(CollectionTest, ADamagedListLetsItsItemsGoAlsoOnesThatDeleteThemselves)
{
    // Numbered in the save (in use elsewhere), so the load map holds each item it reads; the
    // second one, whose load fails, deletes itself at its last use.
    Item* first = Add(&owner->items, "a", 7);
    Item* second = Add(&owner->items, "b", 8, Item::kSelfDeletingId);
    first->useCount = second->useCount = 1;
    owner->items.Save(Writing());
    // No real holder stands behind these counts, so they return to 0 before the owner and its
    // items are torn down.
    first->useCount = second->useCount = 0;
    Cut(4 + 4 + 4 + 4);  // the end of the list, the second item's end and its value are gone

    Owner::Items loaded(owner);
    // The collection lives outside the lambda, so it survives the error and can be looked at
    // afterwards.
    const TKCaught caught = TKCatch([&] { loaded.Load(Reading()); });
    EXPECT_NE(caught.code, 0u);
    EXPECT_EQ(map.entries, nullptr);  // freed with the failed item
    // The item that was read whole before the damage stays in the collection.
    EXPECT_EQ(Items(&loaded), (std::vector<std::pair<TKClassId, uint32_t>>{{Item::kId, 7}}));
}

TEST_F(CollectionTest, NamesFindItemsAndTheChildrenOfItemDataSets)
{
    Item* a = Add(&owner->items, "Alpha", 1);
    auto* shelf = new (kTKAllocUnmanaged, kTKGeneralPool) Shelf(owner);
    TKCollectionIfaceAdd(&owner->items, shelf, Shelf::kId, 0);
    auto* inside = new (kTKAllocUnmanaged, kTKGeneralPool) Item(Item::kId, shelf, 0);
    inside->name = "Beta";
    // The inner leaf is a child of the shelf and is not added to the collection, so a search finds
    // it only by looking inside the shelf.
    shelf->AddChild(inside, 0);

    EXPECT_EQ(owner->items.FindByName("Alpha"), a);
    EXPECT_EQ(owner->items.FindByName("Beta"), inside);
    // A leading part of a name is no match; the whole name has to agree.
    EXPECT_EQ(owner->items.FindByName("Alph"), nullptr);
    EXPECT_EQ(owner->items.FindByName("Gamma"), nullptr);
    EXPECT_EQ(owner->items.FindByName(nullptr), nullptr);
    Owner::Items none(owner);
    EXPECT_EQ(none.FindByName("Alpha"), nullptr);
}

TEST_F(CollectionTest, TheIteratorWalksTheItemsWithTheChildFilter)
{
    Owner::Items none(owner);
    // A collection without a list gives no iterator at all, so a caller has to test for null
    // before calling Next.
    EXPECT_EQ(none.NewIterator(kTKIterLeaves), nullptr);

    Item* a = Add(&owner->items, "a", 1);
    auto* shelf = new (kTKAllocUnmanaged, kTKGeneralPool) Shelf(owner);
    TKCollectionIfaceAdd(&owner->items, shelf, Shelf::kId, 0);
    auto* inside = new (kTKAllocUnmanaged, kTKGeneralPool) Item(Item::kId, shelf, 0);
    shelf->AddChild(inside, 0);
    // Collects what one filter lets through. The caller owns the iterator and deletes it; the
    // lambda does not test for null, so the collection must hold something.
    const auto walk = [&](uint16_t filter) {
        std::vector<TKcObject*> seen;
        TKcDSetChildIter* it = owner->items.NewIterator(filter);
        for (TKcObject* o = it->Next(); o; o = it->Next()) seen.push_back(o);
        delete it;
        return seen;
    };
    EXPECT_EQ(walk(kTKIterLeaves), (std::vector<TKcObject*>{a}));
    EXPECT_EQ(walk(kTKIterLeaves | kTKIterDescend), (std::vector<TKcObject*>{a, inside}));
    EXPECT_EQ(walk(kTKIterDSets), (std::vector<TKcObject*>{shelf}));
    EXPECT_EQ(walk(kTKIterLeaves | kTKIterNamedOnly), (std::vector<TKcObject*>{a}));
}

TEST_F(CollectionTest, AnUndoableDeleteTakesEveryItemAndUndoBringsThemBack)
{
    Add(&owner->items, "a", 1);
    Add(&owner->items, "b", 2);
    Step([&] { owner->items.UndoableDelete(); });
    // The delete drops the list itself instead of leaving an empty one, and the lookup by id below
    // has to cope with that.
    EXPECT_EQ(owner->items.items, nullptr);
    EXPECT_EQ(TKFindChildById(&owner->items, Item::kId), nullptr);
    TKUndoPerform(nullptr);
    // Undo restores the order as well as the items: 1 comes before 2 again.
    EXPECT_EQ(Items(&owner->items),
              (std::vector<std::pair<TKClassId, uint32_t>>{{Item::kId, 1}, {Item::kId, 2}}));

    Owner::Items none(owner);
    Step([&] { none.UndoableDelete(); });  // no list: nothing
    EXPECT_EQ(none.items, nullptr);
}

TEST_F(CollectionTest, AnItemItsDataSetDeletesLeavesTheCollectionAndAnUndoPutsItBack)
{
    enum class Then { nothing, undo, discard };
    struct Case {
        const char* what;
        uint16_t mode;
        Then then;
        std::vector<uint32_t> left;  // the values of the items left once the case ends
    };
    const Case cases[] = {
        {"deleted", 0, Then::nothing, {1, 3}},
        {"undoably, undone", kTKUndoMode, Then::undo, {1, 2, 3}},
        {"undoably, the undo discarded", kTKUndoMode, Then::discard, {1, 3}},
        {"a mode that deletes nothing", 1, Then::nothing, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        auto* holder = new (kTKAllocUnmanaged, kTKGeneralPool) Holder;
        std::vector<Item*> made;
        for (uint32_t value : {1u, 2u, 3u}) {
            // The holder is the item's parent, but the item is put into the holder's collection
            // without a call to AddChild.
            auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) Item(Item::kId, holder, 0);
            item->value = value;
            TKCollectionIfaceAdd(&holder->items, item, Item::kId, 0);
            made.push_back(item);
        }
        // made[1] carries the value 2, so a delete that takes effect leaves 1 and 3. The undoable
        // one runs inside Step, so there is a step to undo or discard.
        if (c.mode == kTKUndoMode)
            Step([&] { holder->DeleteChild(made[1], c.mode); });
        else
            holder->DeleteChild(made[1], c.mode);
        if (c.then == Then::undo) TKUndoPerform(nullptr);
        if (c.then == Then::discard) TKUndoFlush();
        std::vector<uint32_t> left;
        for (const auto& [id, value] : Items(&holder->items)) left.push_back(value);
        EXPECT_EQ(left, c.left) << c.what;
        // The data set goes with what its collection holds: each item once.
        delete holder;
        // Ends any undo step still held, so that none reaches into the next case.
        TKUndoFlush();
    }
}

}  // namespace
