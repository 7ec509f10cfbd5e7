// The name index and the sorted lists: keys, node splits, prefixes, removal with undo and the
// compaction step; ordered insertion, lazy sorting and the two-part search of the lists.
#include "core/cellmgr/cmnameindex.h"
#include "core/cellmgr/cmsortlist.h"
#include "testsupport/store/store_fixture.h"

#include <cstdio>
#include <string>

namespace {

// These fixtures drive two structures on top of the store fixture: a tree of upper-cased name keys
// with one record per file, and a list that keeps items in order or sorts them when first
// searched. The index pointer starts null and the first Add creates the index; TearDown frees it
// while the store is still up. The list tests instead select one list as current, and the list
// calls that take no list act on that one. The tests check the shape, counts and flags of both as
// well as what a lookup finds.
class NameIndexTest : public StoreTest {
protected:
    void TearDown() override
    {
        CMNameIndexFree(index_);
        StoreTest::TearDown();
    }
    // The record of a text for a file, made when missing; its data is the text's number.
    uint32_t* Add(const std::string& text, int16_t file = 0)
    {
        // Stays null when the call fails, and the return code is dropped, so a null result is how
        // the allocation test sees a failure.
        void* data = nullptr;
        CMNameIndexFindOrAdd(&index_, text.c_str(), file, sizeof(uint32_t), &data);
        return static_cast<uint32_t*>(data);
    }
    static std::string Key(int n)
    {
        // Two digits make text order equal number order for n below 100: K02 sorts before K10,
        // where K2 would not.
        char text[8];
        std::snprintf(text, sizeof text, "K%02d", n);
        return text;
    }
    CMNameIndex* index_ = nullptr;
};

TEST_F(NameIndexTest, SeventeenKeysInOrderSplitUnderANewRoot)
{
    // Sixteen keys fill one leaf, so K16, the seventeenth, splits it: two leaves under a new root,
    // height 2.
    for (int n = 0; n < 17; ++n) ASSERT_NE(Add(Key(n)), nullptr);
    CMNameIndexShape shape = CMNameIndexShapeOf(index_);
    EXPECT_EQ(shape.height, 2u);
    EXPECT_EQ(shape.leaves, 2u);
    EXPECT_EQ(shape.keys, 17u);
    for (int n = 0; n < 17; ++n) EXPECT_NE(CMNameIndexFind(index_, Key(n).c_str(), 0), nullptr) << n;
    // K17 sorts after the last key, so this search runs past the end of the right leaf.
    EXPECT_EQ(CMNameIndexFind(index_, "K17", 0), nullptr);
}

TEST_F(NameIndexTest, ManyKeysInAnyOrderAreAllFoundAndWalkedInKeyOrder)
{
    // 500 keys in a scattered order split leaves and inner nodes on the way.
    for (int i = 0; i < 500; ++i) {
        // 337 and 500 share no factor, so i * 337 mod 500 takes each value from 0 to 499 once: 0,
        // 337, 174, 11 and so on.
        int n = (i * 337) % 500;
        char text[8];
        std::snprintf(text, sizeof text, "N%03d", n);
        *Add(text) = uint32_t(n);
    }
    EXPECT_GE(CMNameIndexShapeOf(index_).height, 3u);
    std::vector<uint32_t> walked;
    CMNameIndexWalkFile(
        index_, 0,
        [](void* data, void* user) -> int32_t {
            static_cast<std::vector<uint32_t>*>(user)->push_back(*static_cast<uint32_t*>(data));
            return 0;
        },
        &walked);
    // Checked first with ASSERT, because the loop below indexes walked up to 499.
    ASSERT_EQ(walked.size(), 500u);
    for (uint32_t n = 0; n < 500; ++n) EXPECT_EQ(walked[n], n);
}

TEST_F(NameIndexTest, KeysAreUpperCasedAndCutToFortySixBytes)
{
    std::string sixty(60, 'a');
    // Sixty letters are stored as 46, so the texts of 46 and 47 letters lead to the same record.
    // Names that differ only after byte 46 are one key.
    uint32_t* full = Add(sixty);
    EXPECT_EQ(Add(std::string(46, 'A')), full);
    EXPECT_EQ(CMNameIndexFind(index_, std::string(47, 'a').c_str(), 0), full);
    char key[kCMNameKeyMax + 1];
    CMNameKeyCopy(key, "Totals");
    EXPECT_STREQ(key, "TOTALS");
    // A prefix sorts first.
    EXPECT_LT(CMNameKeyCompare("TOT", "TOTAL"), 0);
    // The fourth byte decides, B against A, although TOTB is the shorter text.
    EXPECT_GT(CMNameKeyCompare("TOTB", "TOTAL"), 0);
    EXPECT_EQ(CMNameKeyCompare("TOTAL", "TOTAL"), 0);
}

TEST_F(NameIndexTest, RecordsOfOneTextArePerFile)
{
    // One key, RATE, carries three records, for files 0, 1 and -2. The case of the text makes no
    // difference, the file number does.
    uint32_t* first = Add("RATE", 0);
    uint32_t* second = Add("rate", 1);
    uint32_t* any = Add("Rate", -2);
    EXPECT_NE(first, second);
    EXPECT_EQ(Add("RATE", 1), second);
    int count = 0;
    for (void* d = CMNameIndexFirstRecord(index_, "RATE", 0); d; d = CMNameIndexNextRecord(d)) ++count;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(CMNameIndexFind(index_, "RATE", -2), any);
    // The file must match exactly: the record for -2 does not stand in for file 2.
    EXPECT_EQ(CMNameIndexFind(index_, "RATE", 2), nullptr);
}

TEST_F(NameIndexTest, APrefixBeforeATerminatorIsFound)
{
    Add("RATE");
    Add("RATES");
    EXPECT_STREQ(CMNameIndexFindPrefix("RATE+1", index_), "RATE");
    // Both RATE and RATES are keys; the text up to the terminator decides, so the shorter RATE
    // must not be returned.
    EXPECT_STREQ(CMNameIndexFindPrefix("rates*2", index_), "RATES");
    // Without a terminator only the whole text is tried.
    EXPECT_EQ(CMNameIndexFindPrefix("RATEX", index_), nullptr);
    EXPECT_STREQ(CMNameIndexFindPrefix("RATE", index_), "RATE");
    // With 1 as its last argument the call applies the same prefix rule: RATE-3 leads to the key
    // RATE.
    EXPECT_NE(CMNameIndexFirstRecord(index_, "RATE-3", 1), nullptr);
}

TEST_F(NameIndexTest, ARemovedRecordsKeyStaysUntilACompactionStepDropsIt)
{
    for (int n = 0; n < 20; ++n) Add(Key(n));
    uint32_t changes = CMNameIndexShapeOf(index_).changes;
    // The removal takes the record at once, so the lookup fails, but the tree still counts 20
    // keys. It counts as one change.
    ASSERT_EQ(CMNameIndexRemove(index_, CMNameIndexFind(index_, "K05", 0)), 0u);
    EXPECT_EQ(CMNameIndexFind(index_, "K05", 0), nullptr);
    EXPECT_EQ(CMNameIndexShapeOf(index_).keys, 20u);
    EXPECT_EQ(CMNameIndexShapeOf(index_).changes, changes + 1);
    // An index in use is left alone.
    CMNameIndexUse(index_);
    EXPECT_EQ(CMNameIndexCompactStep(), 0u);
    // Must come before the loop: while the index is in use a step returns 0, and the loop would
    // end with K05 still counted.
    CMNameIndexUnuse(index_);
    while (CMNameIndexCompactStep()) {}
    EXPECT_EQ(CMNameIndexShapeOf(index_).keys, 19u);
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(CMNameIndexFind(index_, Key(n).c_str(), 0) != nullptr, n != 5) << n;
}

TEST_F(NameIndexTest, CompactionEmptiesLeavesAndLowersTheTree)
{
    for (int n = 0; n < 40; ++n) Add(Key(n));
    EXPECT_EQ(CMNameIndexShapeOf(index_).height, 2u);
    // K38 and K39 remain, which fit one leaf, so compaction must also take away the root above the
    // leaves.
    for (int n = 0; n < 38; ++n)
        ASSERT_EQ(CMNameIndexRemove(index_, CMNameIndexFind(index_, Key(n).c_str(), 0)), 0u);
    while (CMNameIndexCompactStep()) {}
    CMNameIndexShape shape = CMNameIndexShapeOf(index_);
    EXPECT_EQ(shape.keys, 2u);
    EXPECT_EQ(shape.leaves, 1u);
    EXPECT_EQ(shape.height, 1u);
    EXPECT_NE(CMNameIndexFind(index_, "K39", 0), nullptr);
    // The tree takes keys again after it shrank.
    for (int n = 0; n < 30; ++n) Add(Key(n));
    // With K38 and K39 the tree now holds 32 keys, more than one leaf takes, so it has had to
    // split again.
    for (int n = 0; n < 30; ++n) EXPECT_NE(CMNameIndexFind(index_, Key(n).c_str(), 0), nullptr) << n;
}

TEST_F(NameIndexTest, ARemovalThatIsUndoneOrDiscardedFreesTheRecordOnce)
{
    Add("GONE");
    Add("KEPT");
    // Measured after both names are added and before the step begins, so that only the removal is
    // journalled and compared.
    size_t before = TKPoolBytesInUse(CMDataHeap());
    Begin();
    ASSERT_EQ(CMNameIndexRemove(index_, CMNameIndexFind(index_, "GONE", 0)), 0u);
    EndAndUndo();
    // Undoing this removal leaves fewer bytes in use than before it: the record's memory is given
    // back.
    EXPECT_LT(TKPoolBytesInUse(CMDataHeap()), before);
    Add("AGAIN");
    size_t again = TKPoolBytesInUse(CMDataHeap());
    Begin();
    ASSERT_EQ(CMNameIndexRemove(index_, CMNameIndexFind(index_, "AGAIN", 0)), 0u);
    TKUndoEndStep();
    TKUndoTerminate();  // the step can no longer be undone
    TKUndoCreate();
    EXPECT_LT(TKPoolBytesInUse(CMDataHeap()), again);
}

TEST_F(NameIndexTest, AFailedAllocationLeavesTheTreeWhole)
{
    // Sixteen keys fill the leaf, so K16 needs memory for a split as well as for its record.
    for (int n = 0; n < 16; ++n) Add(Key(n));
    // Every allocation the seventeenth key needs fails once in turn.
    for (uint32_t fail = 1; fail <= 4; ++fail) {
        // Makes allocation number fail the one that fails: the first in round 1, the second in
        // round 2. Once K16 needs fewer allocations than that, Add succeeds and the loop ends.
        SvcFailAllocation(fail);
        uint32_t* made = Add("K16");
        // Switched off before the checks, so that a pending failure can't hit a later allocation.
        SvcFailAllocation(0);
        if (made) break;
        EXPECT_EQ(CMNameIndexFind(index_, "K16", 0), nullptr);
        for (int n = 0; n < 16; ++n) ASSERT_NE(CMNameIndexFind(index_, Key(n).c_str(), 0), nullptr) << fail;
    }
    EXPECT_NE(Add("K16"), nullptr);
    EXPECT_EQ(CMNameIndexShapeOf(index_).keys, 17u);
}

// Items of the list tests: a number whose kind nibble is its low four bits.
int CompareNumbers(const void* a, const void* b)
{
    // Compared rather than subtracted, since a difference of two uintptr_t values may not fit the
    // int result.
    auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}
uint8_t KindOfNumber(const void* item) { return uint8_t(reinterpret_cast<uintptr_t>(item) & 0x0F); }
// The test is on bit 0x10, the low bit of the second hex digit: 0x21 and 0x41 are single, 0x11 and
// 0x31 are not.
bool SingleIfEven(const void* item) { return (reinterpret_cast<uintptr_t>(item) & 0x10) == 0; }
// The pointer only carries the number; the callbacks here turn it back and don't dereference it.
void* Item(uintptr_t n) { return reinterpret_cast<void*>(n); }
// A two-part list's order: single-cell items first.
int CompareSingleFirst(const void* a, const void* b)
{
    if (SingleIfEven(a) != SingleIfEven(b)) return SingleIfEven(a) ? -1 : 1;
    return CompareNumbers(a, b);
}

class SortedListTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The last argument is the kind compaction drops, here items ending in hex E; the false
        // before it makes this a list of one part.
        CMSortedListInit(&list_, CompareNumbers, CompareNumbers, KindOfNumber, SingleIfEven, false, 0x0E);
        CMSortedListSelect(&list_);
    }
    void TearDown() override
    {
        CMSortedListFreeItems(&list_);
        // The selection points at a member of this fixture and would dangle once the fixture is
        // gone.
        CMSortedListSelect(nullptr);
        StoreTest::TearDown();
    }
    void Insert(uintptr_t n, bool sorted)
    {
        // A refused reservation ends this helper before the insertion, but not the test that
        // called it.
        ASSERT_EQ(CMSortedListReserve(-1), 0u);
        CMSortedListInsert(Item(n), -1, sorted);
    }
    std::vector<uintptr_t> Items()
    {
        std::vector<uintptr_t> out;
        CMSortedListWalk(
            [](void* item, void* user) -> int32_t {
                static_cast<std::vector<uintptr_t>*>(user)->push_back(reinterpret_cast<uintptr_t>(item));
                return 0;
            },
            &out, -1);
        return out;
    }
    CMSortedList list_{};
};

TEST_F(SortedListTest, SortedInsertionsStayInOrderAndAppendsAreSortedLazily)
{
    for (uintptr_t n : {0x51, 0x31, 0x71}) Insert(n, true);
    EXPECT_EQ(list_.unsorted, 0);
    EXPECT_EQ(Items(), (std::vector<uintptr_t>{0x31, 0x51, 0x71}));
    Insert(0x21, false);
    EXPECT_EQ(list_.unsorted, 1);
    // The search sorts the list first, which moves 0x21 from the end to index 0 and clears the
    // flag.
    EXPECT_EQ(CMSortedListSearch(Item(0x21), 0), 0);
    EXPECT_EQ(list_.unsorted, 0);
    // A miss gives the complement of the place where the item belongs: in 21, 31, 51, 71 the item
    // 0x41 would go to index 2, so the result is ~2, or -3.
    EXPECT_EQ(CMSortedListSearch(Item(0x41), 0), ~2);
    // An equal item marks the list unsorted.
    Insert(0x51, true);
    EXPECT_EQ(list_.unsorted, 1);
}

TEST_F(SortedListTest, CompactionDropsReleasedItemsAndTheListGrowsToItsLimit)
{
    // Each fifth item gets kind 0x0E, such as 0x5E for n = 5: 8 of the 40, which leaves 32 after
    // compaction.
    for (uintptr_t n = 0; n < 40; ++n) Insert((n << 4) | (n % 5 ? 1 : 0x0E), false);
    EXPECT_EQ(list_.capacity, 64u);
    list_.needsCompaction = 1;
    // The flag alone removes nothing; the walk inside Items does the compaction.
    EXPECT_EQ(Items().size(), 32u);
    // 16352 items at most: the next reservation is refused.
    while (list_.count < kCMSortedListMax) Insert(0x101, false);
    EXPECT_EQ(CMSortedListReserve(-1), kCMErrOutOfMemory);
    EXPECT_EQ(list_.count, kCMSortedListMax);
}

TEST_F(SortedListTest, ATwoPartListKeepsSingleCellItemsInFront)
{
    // The same list object is set up again while still empty, so it stays the selected one and
    // loses no items.
    CMSortedListInit(&list_, CompareSingleFirst, CompareSingleFirst, KindOfNumber, SingleIfEven, true, 0x0E);
    for (uintptr_t n : {0x71, 0x21, 0x31, 0x41, 0x11}) Insert(n, true);
    // The order is 21, 41, 11, 31, 71: split is the count of single items and the index of the
    // first of the others.
    EXPECT_EQ(list_.split, 2u);
    CMSortedListSort();
    EXPECT_EQ(list_.split, 2u);
    EXPECT_EQ(CMSortedListSearch(Item(0x41), 1), 1);
    // The second argument picks the part to search, yet the index counts from the start of the
    // whole list: 0x31 is at 3, not at 1.
    EXPECT_EQ(CMSortedListSearch(Item(0x31), 0), 3);
    EXPECT_LT(CMSortedListSearch(Item(0x31), 1), 0);
}

}  // namespace
