// Named-item collections: found, added and removed by name without regard to case, sorted
// insertion with and without the unique flag, tree items, copies and moves, and the undo of a
// collection made in undo mode.
#include "framework/windows/tkwcollholder.h"
#include "testsupport/windows/wintest.h"

#include <string>
#include <vector>

namespace {

// Fixture with one empty collection made outside undo mode; the tests fill it and TearDown deletes
// it, so a test must not hand its ownership away.
class Collections : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        c = new TKCollection(0, 0);
    }
    void TearDown() override
    {
        delete c;
        WindowTest::TearDown();
    }
    // The names in index order, so one comparison checks both the contents and their order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < int32_t(c->Count()); ++i) names.push_back(TKCollectionGetName(c, i));
        return names;
    }
    TKCollection* c = nullptr;
};

TEST_F(Collections, ItemsAreFoundAddedAndRemovedByNameWithoutRegardToCase)
{
    EXPECT_EQ(TKCollectionIndexOfName(c, "Sales"), kTKIndexNone);
    TKCollectionAdd(c, "Sales", 10, kTKItemOwnsName, 0);
    TKCollectionAdd(c, "Costs", 20, kTKItemOwnsName, 0);
    TKCollectionAdd(c, "Margin", 30, kTKItemOwnsName, 0);
    EXPECT_EQ(TKCollectionIndexOfName(c, "costs"), 1);
    EXPECT_EQ(TKCollectionIndexOfName(c, "MARGIN"), 2);
    EXPECT_EQ(TKCollectionIndexOfName(c, "Profit"), kTKIndexNone);
    EXPECT_EQ(TKCollectionGetValue(c, TKCollectionIndexOfName(c, "sAlEs")), 10);
    EXPECT_EQ(TKCollectionIndexOfValue(c, 30), 2);

    // Removal is by index and count, so the name is looked up first. Margin then moves down from
    // index 2 to 1.
    TKCollectionDeleteRange(c, TKCollectionIndexOfName(c, "COSTS"), 1, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Sales", "Margin"}));
    EXPECT_EQ(TKCollectionIndexOfName(c, "Costs"), kTKIndexNone);

    // Renaming keeps the item's place: the new name is found at index 0 and the old one no longer.
    TKCollectionSetName(c, 0, "Revenue", 0);
    EXPECT_EQ(TKCollectionIndexOfName(c, "revenue"), 0);
    EXPECT_EQ(TKCollectionIndexOfName(c, "sales"), kTKIndexNone);
}

TEST_F(Collections, SortedInsertionKeepsNameOrderAndTheUniqueFlagRefusesAnEqualName)
{
    TKCollectionInsertSorted(c, "a", 1, kTKItemOwnsName, false);
    TKCollectionInsertSorted(c, "c", 3, kTKItemOwnsName, false);
    TKCollectionInsertSorted(c, "b", 2, kTKItemOwnsName, false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    // With the unique flag, B equals the b already there, so null comes back and the collection is
    // unchanged.
    EXPECT_EQ(TKCollectionInsertSorted(c, "B", 9, kTKItemOwnsName, true), nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    TKCollectionInsertSorted(c, "B", 9, kTKItemOwnsName, false);
    // Without the flag an equal name is let in and goes after the one already there.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "B", "c"}));
    // The first flag overrides the name order: z lands at the front, and the collection is no
    // longer sorted.
    TKCollectionInsertSorted(c, "z", 0, kTKItemOwnsName | kTKItemFirst, false);
    EXPECT_EQ(Names().front(), "z");
}

TEST_F(Collections, AChildFollowsItsParentAndCountsAsItsChild)
{
    TKCollectionAdd(c, "Book1", 1, kTKItemOwnsName, 0);
    TKCollectionAdd(c, "Book2", 2, kTKItemOwnsName, 0);
    TKCollectionInsertChild(c, "Sheet B", 12, kTKItemOwnsName, 0);
    TKCollectionInsertChild(c, "Sheet A", 11, kTKItemOwnsName, 0);
    // Sheet A was inserted second yet stands before Sheet B. Both lie between their parent and
    // Book2, whose index moves from 1 to 3.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Book1", "Sheet A", "Sheet B", "Book2"}));
    EXPECT_EQ(TKCollectionChildCount(c, 0), 2);
    EXPECT_EQ(TKCollectionParentIndex(c, 1), 0);
    EXPECT_EQ(TKCollectionParentIndex(c, 3), 4);  // no parent: the count
    EXPECT_TRUE(TKCollectionIsTopLevel(c, 3));
    EXPECT_EQ(TKCollectionTopLevelCount(c), 2);
    // Children are numbered from 1: the second child of item 0 is Sheet B at index 2. There is no
    // third, so the next call finds none.
    EXPECT_EQ(TKCollectionChildIndex(c, 0, 2), 2);
    EXPECT_EQ(TKCollectionChildIndex(c, 0, 3), kTKIndexNone);
}

TEST_F(Collections, CopiesKeepTheirValuesAndAMoveWithinOneCollectionLandsWhereAsked)
{
    for (const char* name : {"one", "two", "three"})
        TKCollectionAdd(c, name, int32_t(std::strlen(name)), kTKItemOwnsName, 0);
    TKCollectionSetDisplay34(c, 1, 7, 8);
    auto* copy = new TKCollection(0, 0);
    // Copying starts at index 1 and asks for 5 items, but only two and three are left, so the copy
    // holds 2.
    TKCollectionCopyItems(copy, c, 1, kTKIndexFront, 5);
    ASSERT_EQ(copy->Count(), 2u);
    EXPECT_STREQ(TKCollectionGetName(copy, 0), "two");
    int32_t d[4];
    TKCollectionGetDisplay(copy, 0, &d[0], &d[1], &d[2], &d[3]);
    // The third and fourth display values are the ones set on the source item, which shows that a
    // copy takes more than name and value.
    EXPECT_EQ(d[2], 7);
    EXPECT_EQ(d[3], 8);
    delete copy;

    // Taken out first, the item goes after what is then at the position less one.
    TKCollectionMoveItem(c, c, 0, 2);
    // Taking out one leaves two, three. Position 2 less one is 1, where three now stands, so one
    // goes after it and ends last.
    EXPECT_EQ(Names(), (std::vector<std::string>{"two", "three", "one"}));
}

TEST_F(Collections, UndoingTheStepThatMadeACollectionDeletesIt)
{
    TKUndoCreate();
    TKUndoBeginStep(0, kTKStepUndoable, true);
    // Made in undo mode, so the step records its creation. The test must not delete it, because
    // undoing the step does.
    auto* made = new TKCollection(0, kTKUndoMode);
    TKCollectionAdd(made, "kept", 1, kTKItemOwnsName, 0);
    TKUndoEndStep();
    TKUndoPerform(nullptr);  // the collection and its item go; the leak check would see them otherwise
    TKUndoTerminate();
}

// A collection value handed to a script: the holder takes over an owned collection and deletes
// it with the script's last reference; a borrowed one stays with its owner.
struct WatchedCollection : TKCollection {
    // The flag lives outside the object, as it is read after the destructor has run; it must
    // outlive the collection.
    explicit WatchedCollection(bool* gone) : TKCollection(0, 0), gone(gone) {}
    ~WatchedCollection() override { *gone = true; }
    bool* gone;
};

TEST_F(Collections, AHolderDeletesOnlyTheCollectionItsValueOwned)
{
    bool gone = false;
    auto* owned = new WatchedCollection(&gone);
    TKCollectionAdd(owned, "Sales", 10, kTKItemOwnsName, 0);
    TKValue value{reinterpret_cast<uintptr_t>(owned), 0, kTKValOwned, kTKValCollection, 0};
    TKcCollectionHolder* holder = TKCollectionHolderFromValue(&value);
    ASSERT_NE(holder, nullptr);
    // Taking over clears the owned flag in the value, so the collection has one owner, the holder.
    EXPECT_FALSE(value.flags & kTKValOwned);
    EXPECT_EQ(holder->GetClassId(), kTKScriptCollectionClass);
    // The holder answers for its own class, for its bases and for id 0, always with the same
    // object address.
    for (TKClassId id : {kTKScriptCollectionClass, kTKcSafeObjId, kTKcRefCountObjId, TKClassId(0)})
        EXPECT_EQ(holder->CastTo(id), static_cast<TKcObject*>(holder)) << std::hex << id;
    EXPECT_EQ(holder->CastTo(kTKcWindowId), nullptr);
    // The test takes the only reference, so the release below is the last one and deletes the
    // holder along with its collection.
    holder->AddRef(0);
    EXPECT_FALSE(gone);
    holder->Release(0);
    EXPECT_TRUE(gone);

    TKValue borrowed{reinterpret_cast<uintptr_t>(c), 0, 0, kTKValCollection, 0};
    holder = TKCollectionHolderFromValue(&borrowed);
    holder->AddRef(0);
    holder->Release(0);
    // Adding an item after the holder is gone shows that the borrowed collection is still alive;
    // the fixture deletes it later.
    TKCollectionAdd(c, "Costs", 20, kTKItemOwnsName, 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"Costs"});
    // A value of another type gives no holder at all.
    TKValue text{0, 0, 0, kTKValText, 0};
    EXPECT_EQ(TKCollectionHolderFromValue(&text), nullptr);
}

}  // namespace
