// Pointer arrays: growth, insertion, removal, moves and their undo.
#include "framework/kernel/tkptrarray.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

namespace {

// Counts runs of the Item destructor. The fixture's own six items add to it when a fixture dies,
// so SetUp sets it back to zero for the next test.
int destroyed = 0;

struct Item : TKcBasicObject {
    Item(char n, uint16_t mode) : TKcBasicObject(mode), name(n) {}
    ~Item() override { ++destroyed; }
    char name;
};

// Items from here live in the pool with mode 0, unlike the fixture's items, so an array that owns
// its entries can delete them.
Item* NewItem(char n) { return new (kTKAllocUnmanaged, kTKGeneralPool) Item(n, 0); }

// Spells the array as one letter per entry, with '-' for a null. The cast holds only for arrays
// filled with Items.
std::string Names(const TKcPtrArrayBase& a)
{
    std::string s;
    for (int32_t i = 0; i < int32_t(a.Count()); ++i) s += a.At(i) ? static_cast<Item*>(a.At(i))->name : '-';
    return s;
}

char NameOf(TKcObject* o) { return o ? static_cast<Item*>(o)->name : '-'; }

class PtrArrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKUndoCreate();
        destroyed = 0;
        // The baseline is read after both start-up calls, so whatever they allocate is already
        // part of it.
        bytesBefore = TKPoolBytesInUse(kTKGeneralPool);
    }
    void TearDown() override
    {
        // The log has to end before the byte count, or records and entries it still keeps would
        // show up as a difference.
        TKUndoTerminate();
        EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), bytesBefore);
    }
    // A..E in an array that grows freely.
    void Fill(TKcPtrArrayBase& a, const char* names = "abcde")
    {
        // The letter picks the item: 'c' - 'a' is 2, so items[2]. Names must stay within a to f.
        // The array gets addresses of fixture members, so it must not be one that deletes its
        // entries.
        for (const char* n = names; *n; ++n) a.Append(&items[*n - 'a'], 0);
    }
    Item items[6] = {{'a', kTKModeNotNew}, {'b', kTKModeNotNew}, {'c', kTKModeNotNew},
                     {'d', kTKModeNotNew}, {'e', kTKModeNotNew}, {'f', kTKModeNotNew}};
    size_t bytesBefore = 0;
};

// Wraps the whole change in one undoable step, so that a single TKUndoPerform(nullptr) takes all
// of it back.
void Undoably(const std::function<void()>& change)
{
    TKUndoBeginStep(0, kTKStepUndoable, true);
    change();
    TKUndoEndStep();
}

}  // namespace

TEST_F(PtrArrayTest, GrowsByItsStepUpToTheMaximumAndRaisesWhenFull)
{
    // Starts at 4, may reach 6 and grows by 4. The fifth append would lead to 8, so the growth is
    // cut to 6.
    TKcPtrArray a(4, 6, 4, 0, 0, 0);
    Fill(a, "abcdef");
    EXPECT_EQ(a.Count(), 6u);
    EXPECT_EQ(a.capacity, 6u);
    // The seventh append finds the array at its maximum. It must raise and leave the six entries
    // as they were.
    TKCaught full = TKCatch([&] { a.Append(&items[0], 0); });
    EXPECT_EQ(full.code, kTKErrOutOfMemory);
    EXPECT_EQ(Names(a), "abcdef");
}

TEST_F(PtrArrayTest, InsertAtTheFrontMovesEntriesAndIterators)
{
    TKcPtrArray a(2, 100, 2, 0, 0, 0);
    Fill(a, "bcd");
    TKcPtrArrayIter* it = a.NewIterator();
    ASSERT_NE(it, nullptr);
    // From entry 0 two steps lead to d at index 2. The insertion at the front then pushes d to 3,
    // and the iterator has to go with it.
    it->Next(2);
    a.Insert(&items[0], kTKIndexFront, 0);
    EXPECT_EQ(Names(a), "abcd");
    EXPECT_EQ(it->index, 3);
    EXPECT_EQ(NameOf(it->Current()), 'd');
    // Position 4 equals the count, which is still valid and appends. Position 9 lies beyond the
    // five entries and raises.
    a.InsertAt(&items[4], 4, 0);
    EXPECT_EQ(Names(a), "abcde");
    EXPECT_EQ(TKCatch([&] { a.InsertAt(&items[5], 9, 0); }).code, kTKErrBadArgument);
    EXPECT_EQ(TKCatch([&] { a.Insert(&items[5], 7, 0); }).code, kTKErrBadArgument);
    EXPECT_EQ(Names(a), "abcde");
    delete it;
}

TEST_F(PtrArrayTest, RemoveRangeIsCutToTheEntriesThere)
{
    TKcPtrArray a(4, 100, 4, 0, 0, 0);
    Fill(a, "abc");
    // Only b and c exist from index 1 on, so a count of 10 removes two. The result is the last
    // entry removed, c.
    EXPECT_EQ(NameOf(a.RemoveRange(1, 10, 0)), 'c');
    EXPECT_EQ(Names(a), "a");
    a.RemoveAll(0);
    EXPECT_EQ(a.Count(), 0u);
    EXPECT_TRUE(a.flags & kTKArrayEmpty);
    // An empty array has nothing to cut the range to, so the result is null and no error is
    // raised.
    EXPECT_EQ(a.RemoveRange(0, 1, 0), nullptr);
    EXPECT_EQ(TKPtrArrayIndexOf(&a, &items[0]), kTKIndexNone);
    Fill(a, "abc");
    EXPECT_EQ(TKPtrArrayIndexOf(&a, &items[1]), 1);
    EXPECT_EQ(TKPtrArrayIndexOf(&a, &items[4]), kTKIndexNone);
    EXPECT_EQ(NameOf(a.RemoveLast(7, 0)), 'c');  // more than there are: all of them
    EXPECT_EQ(a.Count(), 0u);
}

TEST_F(PtrArrayTest, IteratorsFollowARemovedRange)
{
    TKcPtrArray a(8, 100, 8, 0, 0, 0);
    Fill(a, "abcdef");
    TKcPtrArrayIter* behind = a.NewIterator();
    TKcPtrArrayIter* inside = a.NewIterator();
    behind->Next(4);  // e
    inside->Next(2);  // c
    // Takes out b and c. The iterator on e keeps its entry while its index falls from 4 to 2; the
    // one on c lost its entry and lands on d, the first one behind the gap.
    a.RemoveRange(1, 2, 0);
    EXPECT_EQ(Names(a), "adef");
    EXPECT_EQ(NameOf(behind->Current()), 'e');
    EXPECT_EQ(NameOf(inside->Current()), 'd');
    // Now e and f go, and nothing follows the gap. The iterator that stood on e falls back to d,
    // the last entry left.
    a.RemoveRange(2, 5, 0);
    EXPECT_EQ(NameOf(behind->Current()), 'd');
    // Deleting an iterator takes it off the array's list, which leaves the other one at the head.
    delete inside;
    EXPECT_EQ(a.firstIter, behind);
    delete behind;
}

TEST_F(PtrArrayTest, MovesAndTheirUndo)
{
    // The target is the entry to move behind, not the final index: {1, 3} puts b behind d and
    // gives acdbe. Moving an entry behind itself or behind the one already before it changes
    // nothing.
    struct Case {
        int32_t index, target;
        const char* after;
    };
    const Case cases[] = {
        {3, kTKIndexFront, "dabce"},
        {1, kTKIndexEnd, "acdeb"},
        {1, 3, "acdbe"},
        {3, 0, "adbce"},
        {2, 2, "abcde"},
        {2, 1, "abcde"},
    };
    for (const Case& c : cases) {
        // Five entries fill an array that may not grow, so a move has to manage without a spare
        // slot.
        TKcPtrArray a(5, 5, 0, 0, 0, 0);
        Fill(a);
        TKcPtrArrayIter* it = a.NewIterator();
        it->Next(c.index);
        Undoably([&] { a.Move(c.index, c.target, kTKUndoMode); });
        EXPECT_EQ(Names(a), c.after) << c.index << " after " << c.target;
        // The iterator follows the moved entry, not the index: with {1, 3} it ends up at 3, still
        // on b, and undo brings it back to 1.
        EXPECT_EQ(it->Current(), &items[c.index]) << c.index << " after " << c.target;
        TKUndoPerform(nullptr);
        EXPECT_EQ(Names(a), "abcde") << c.index << " after " << c.target;
        EXPECT_EQ(it->index, c.index);
        delete it;
    }
    TKcPtrArray a(5, 5, 0, 0, 0, 0);
    Fill(a);
    // Unlike Move, MoveTo takes the final index, so e goes straight to 0.
    a.MoveTo(4, 0, 0);
    EXPECT_EQ(Names(a), "eabcd");
    EXPECT_EQ(TKCatch([&] { a.MoveTo(1, 9, 0); }).code, kTKErrBadArgument);
    EXPECT_EQ(TKCatch([&] { a.Move(7, 1, 0); }).code, kTKErrBadArgument);
}

TEST_F(PtrArrayTest, UndoBringsRemovedAndReplacedEntriesBackInOrder)
{
    TKcPtrArray a(4, 20000, 4096, 0, 0, 0);
    Fill(a);
    // The entries go from abcde to ae, af and caf. Undo must run backwards, c out first, then e
    // for f, then b to d, because each index fits only the state its change was made in.
    Undoably([&] {
        a.RemoveRange(1, 3, kTKUndoMode);
        EXPECT_EQ(Names(a), "ae");
        EXPECT_EQ(a.Set(1, &items[5], kTKUndoMode), &items[4]);
        a.Insert(&items[2], kTKIndexFront, kTKUndoMode);
    });
    EXPECT_EQ(Names(a), "caf");
    TKUndoPerform(nullptr);
    EXPECT_EQ(Names(a), "abcde");

    // More entries than one record holds.
    std::deque<Item> many;
    // A deque keeps its elements in place while it grows at the end; the addresses stored in the
    // array would go stale with a vector.
    for (int i = 0; i < 9000; ++i) a.Append(&many.emplace_back('m', kTKModeNotNew), 0);
    // Of 5 + 9000 entries the first two stay, so 9003 are removed.
    Undoably([&] { a.RemoveRange(2, 9003, kTKUndoMode); });
    EXPECT_EQ(Names(a), "ab");
    TKUndoPerform(nullptr);
    ASSERT_EQ(a.Count(), 9005u);
    EXPECT_EQ(Names(a).substr(0, 6), "abcdem");
    for (size_t i = 0; i < many.size(); ++i) ASSERT_EQ(a.At(int32_t(5 + i)), &many[i]);
    // The deque was declared after the array and dies first, so the array must let go of its items
    // before that.
    a.RemoveAll(0);
}

TEST_F(PtrArrayTest, DeleteRangeDisposesOfItsEntries)
{
    auto* a = new TKcPtrArray(4, 100, 4, 0, kTKArrayOwnsEntries, 0);
    for (char n : std::string("pqrst")) a->Append(NewItem(n), 0);
    a->DeleteFirst(2, 0);
    EXPECT_EQ(destroyed, 2);
    // An undoable deletion only takes s and t out. They must stay alive for the undo, so the
    // destructor count remains 2.
    Undoably([&] { a->DeleteLast(2, kTKUndoMode); });
    EXPECT_EQ(Names(*a), "r");
    EXPECT_EQ(destroyed, 2);
    TKUndoPerform(nullptr);
    EXPECT_EQ(Names(*a), "rst");
    // The array itself is deleted undoably here, still holding r, s and t. Their destructors wait
    // for the flush, which brings the count from 2 to 5.
    Undoably([&] { a->DeleteUndoable(); });
    EXPECT_EQ(destroyed, 2);
    TKUndoResetAndFlush();  // the log lets the array go, and it its entries
    EXPECT_EQ(destroyed, 5);
}
