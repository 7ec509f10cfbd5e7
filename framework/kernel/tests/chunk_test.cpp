// Chunked lists: growth, removal, iteration, limits and copies.
#include "framework/kernel/tkchunk.h"
#include "framework/kernel/tkchunk_internal.h"
#include "framework/kernel/tkchunknode.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknest.h"
#include "platform/services/svcmemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Makes each test a leak check as well: TearDown expects the block count that SetUp read, so a
// test must free the lists it creates with pool argument 0 before it ends.
class ChunkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        // Make the pool "ST" exist so that its block count is a baseline.
        TKChunkListFree(TKFixedPoolCreate(4, 1, 0));
        baseline = TKPoolBlocksInUse(TKChunkStPool());
    }
    void TearDown() override
    {
        // Injection goes off here too, so a test that left early through a failed ASSERT cannot
        // hand an armed failure to the next one.
        SvcFailAllocation(0);
        EXPECT_EQ(TKPoolBlocksInUse(TKChunkStPool()), baseline);
    }
    size_t baseline = 0;
};

// Walks the list with an iterator, so a comparison of contents also tests the steps from chunk to
// chunk. The elements must be ints. On an empty list the first DBChunkIterNext answers null and
// the vector stays empty.
std::vector<int> Contents(TKChunkList* list)
{
    std::vector<int> out;
    TKChunkIter it;
    DBChunkIterBegin(list, &it);
    while (void* e = DBChunkIterNext(&it)) out.push_back(*static_cast<int*>(e));
    return out;
}

// Each element equals its index, which lets the tests check a position by reading the value there.
// perChunk decides where the chunk borders fall: ListOf(7, 3) gives chunks holding 0 to 2, 3 to 5,
// and 6.
TKChunkList* ListOf(int n, uint16_t perChunk)
{
    TKChunkList* list = TKFixedPoolCreate(sizeof(int), perChunk, 0);
    for (int i = 0; i < n; i++) TKChunkListAppendCopy(list, &i);
    return list;
}

}  // namespace

TEST_F(ChunkTest, ElementsKeepTheirAddressesWhileTheListGrows)
{
    TKChunkList* list = TKFixedPoolCreate(sizeof(int), 10, 0);
    std::vector<int*> addresses;
    for (int i = 0; i < 1000; i++) addresses.push_back(static_cast<int*>(TKChunkListAppendCopy(list, &i)));
    // The old pointers are read only after all 1000 appends, that is, after the list has grown to
    // 100 chunks of 10. An element moved by growth would show here as a wrong value or a bad read.
    for (int i = 0; i < 1000; i++) EXPECT_EQ(*addresses[i], i);
    TKChunkIter it;
    DBChunkIterBegin(list, &it);
    // ASSERT stops at the first wrong address, where EXPECT could report up to a thousand failures
    // with the same cause.
    for (int i = 0; i < 1000; i++) ASSERT_EQ(DBChunkIterNext(&it), addresses[i]);
    EXPECT_EQ(DBChunkIterNext(&it), nullptr);
    EXPECT_EQ(TKChunkListCount(list), 1000u);
    EXPECT_EQ(TKChunkListFirst(list), addresses[0]);
    TKChunkListFree(list);
}

// chunkCount leaves out the first chunk: it is 0 while ten elements fill that chunk, 1 once the
// eleventh has opened another, and 0 again after the removal.
TEST_F(ChunkTest, TheEleventhElementStartsAChunkAndItsRemovalGivesItBack)
{
    TKChunkList* list = ListOf(10, 10);
    // Taken while the first chunk is exactly full, so the next append has to cost one block and no
    // more.
    size_t blocks = TKPoolBlocksInUse(TKChunkStPool());
    int eleven = 11;
    TKChunkListAppendCopy(list, &eleven);
    EXPECT_EQ(list->chunkCount, 1u);
    EXPECT_EQ(TKPoolBlocksInUse(TKChunkStPool()), blocks + 1);
    // Setting the list is enough here, because the removal takes the list's last element and not
    // one the iterator stands on.
    TKChunkIter it{list};
    int* removed = static_cast<int*>(TKChunkListRemoveLast(&it));
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(*removed, 11);  // still readable until the list next changes
    EXPECT_EQ(list->chunkCount, 0u);
    EXPECT_EQ(list->last, list->first);
    EXPECT_EQ(*static_cast<int*>(TKChunkIterPrev(&it)), 9);  // left at the end of the list
    int nine = 0;
    // This takes the 9 out of the first chunk, which still holds nine elements, so the block count
    // stays at its value from before the eleventh element.
    EXPECT_NE(TKChunkListRemoveLast(&it), nullptr);
    EXPECT_EQ(TKPoolBlocksInUse(TKChunkStPool()), blocks);
    // The value appended is 0 in spite of the variable's name. The expected list ends in 8, 0,
    // which shows that the freed slot was written again and does not still hold the old 9.
    TKChunkListAppendCopy(list, &nine);
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 0}));
    TKChunkListFree(list);
}

// One element is removed, then two more removals find nothing. The same iterator and list must
// then accept an append, so running empty may not leave stale positions in either.
TEST_F(ChunkTest, RemovingFromAnEmptyListAnswersNullAndLeavesItUsable)
{
    TKChunkList* list = ListOf(1, 4);
    TKChunkIter it{list};
    EXPECT_NE(TKChunkListRemoveLast(&it), nullptr);
    EXPECT_EQ(TKChunkListRemoveLast(&it), nullptr);
    EXPECT_EQ(TKChunkListRemoveLast(&it), nullptr);
    EXPECT_EQ(TKChunkListFirst(list), nullptr);
    EXPECT_EQ(TKChunkIterCurrent(&it), nullptr);
    int v = 7;
    // TKChunkListAppendNew copies no value: it returns the new slot for the caller to fill and
    // leaves the iterator standing on it.
    void* e = TKChunkListAppendNew(&it);
    *static_cast<int*>(e) = v;
    EXPECT_EQ(TKChunkIterCurrent(&it), e);
    EXPECT_EQ(Contents(list), (std::vector<int>{7}));
    TKChunkListFree(list);
}

TEST_F(ChunkTest, IteratorsStepBothWaysAcrossChunksAndStopAtTheEnds)
{
    TKChunkList* list = ListOf(7, 3);
    TKChunkIter it;
    DBChunkIterBegin(list, &it);
    // A fresh iterator stands before element 0, so there is nothing to step back to. Stepping back
    // from element 0 also answers null and returns it to that place.
    EXPECT_EQ(TKChunkIterPrev(&it), nullptr);  // before the first
    EXPECT_EQ(*static_cast<int*>(DBChunkIterNext(&it)), 0);
    EXPECT_EQ(TKChunkIterPrev(&it), nullptr);
    // Puts the iterator behind the last element, so the next step back yields 6. The return value
    // is the element size, not a position.
    EXPECT_EQ(TKChunkIterToEnd(&it), sizeof(int));
    std::vector<int> backwards;
    while (void* e = TKChunkIterPrev(&it)) backwards.push_back(*static_cast<int*>(e));
    EXPECT_EQ(backwards, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
    // The backward loop ended with the iterator before the first element, so one step forward
    // gives element 0 again.
    EXPECT_EQ(*static_cast<int*>(DBChunkIterNext(&it)), 0);

    TKChunkIterToEnd(&it);
    // Asking twice shows that the end position is stable: further steps neither wrap round nor
    // move on, and one step back still finds the last element.
    EXPECT_EQ(DBChunkIterNext(&it), nullptr);
    EXPECT_EQ(DBChunkIterNext(&it), nullptr);
    EXPECT_EQ(*static_cast<int*>(TKChunkIterPrev(&it)), 6);

    // With three elements per chunk the expected answer is n % 3, the index inside the chunk.
    // Element 5 is the third of the second chunk, so 2; element 6 opens the third chunk, so 0.
    struct {
        uint32_t n;
        int32_t inChunk;
    } seeks[] = {{0, 0}, {2, 2}, {3, 0}, {5, 2}, {6, 0}};
    for (auto s : seeks) {
        EXPECT_EQ(TKChunkIterSeek(&it, s.n), s.inChunk) << s.n;
        EXPECT_EQ(*static_cast<int*>(TKChunkIterCurrent(&it)), int(s.n));
        // Element 6 is the last one; DBChunkIterNext would answer null there and the read would go
        // through a null pointer.
        if (s.n < 6) {
            EXPECT_EQ(*static_cast<int*>(DBChunkIterNext(&it)), int(s.n) + 1);
        }
    }
    // Index 7 is the first one past the seven elements. The failed seek also leaves the iterator
    // without a current element.
    EXPECT_EQ(TKChunkIterSeek(&it, 7), -1);
    EXPECT_EQ(TKChunkIterCurrent(&it), nullptr);
    TKChunkListFree(list);
}

TEST_F(ChunkTest, ChunksOver64KAndCountsOver65535AreSound)
{
    // 4000 x 20 bytes does not fit a 16-bit chunk size.
    TKChunkList* big = TKFixedPoolCreate(4000, 20, 0);
    // The chunk size covers the elements and the chunk's head: 80000 + kTKChunkHead, well above
    // 65535.
    EXPECT_EQ(TKChunkListChunkSize(big), 4000u * 20 + kTKChunkHead);
    EXPECT_EQ(TKChunkListElemSize(big), 4000u);
    std::vector<char> element(4000);
    std::vector<void*> addresses;
    // 45 elements fill two chunks of 20 and five places of a third, and the fill values 0 to 44
    // differ from element to element.
    for (int i = 0; i < 45; i++) {
        element.assign(4000, char(i));
        addresses.push_back(TKChunkListAppendCopy(big, element.data()));
    }
    for (int i = 0; i < 45; i++) {
        // The first and last bytes are checked because an element that overlapped its neighbour
        // would be overwritten at one of its ends.
        EXPECT_EQ(static_cast<char*>(addresses[i])[0], char(i));
        EXPECT_EQ(static_cast<char*>(addresses[i])[3999], char(i));
    }
    TKChunkListFree(big);

    // A 16-bit count would wrap to 70000 - 65536 = 4464. The seek below lands on the last place of
    // the seventieth chunk, 69999 % 1000 = 999.
    TKChunkList* many = ListOf(70000, 1000);
    EXPECT_EQ(TKChunkListCount(many), 70000u);
    TKChunkIter it{many};
    EXPECT_EQ(TKChunkIterSeek(&it, 69999), 999);
    EXPECT_EQ(*static_cast<int*>(TKChunkIterCurrent(&it)), 69999);
    TKChunkListFree(many);
}

// Creation refuses a zero element size and a zero count per chunk by raising an error, which
// TKCatch turns into a code. TearDown's count then shows that no block stayed behind.
TEST_F(ChunkTest, AListWithNoRoomForAnElementIsRefused)
{
    for (auto [size, per] : {std::pair{0, 10}, std::pair{4, 0}}) {
        TKCaught caught = TKCatch([&] { TKFixedPoolCreate(uint16_t(size), uint16_t(per), 0); });
        EXPECT_EQ(caught.code, kTKErrBadArgument) << size << "x" << per;
    }
}

TEST_F(ChunkTest, ACopyHoldsTheSameElementsInItsOwnChunks)
{
    TKChunkList* list = ListOf(25, 10);
    TKChunkList* copy = TKChunkListCopy(list, 0);
    EXPECT_EQ(Contents(copy), Contents(list));
    // Equal contents alone would also hold if both names led to the same chunks; different
    // addresses of the first element rule that out. Each list is then freed by itself.
    EXPECT_NE(TKChunkListFirst(copy), TKChunkListFirst(list));
    TKChunkListFree(list);
    TKChunkListFree(copy);
}

// Freeing a list that lives in a caller's pool releases none of its blocks, here those of nine
// elements at two per chunk. They go with TKPoolDestroy, after which the list pointer is dead.
TEST_F(ChunkTest, ListsInACallersPoolAreFreedWithThePool)
{
    TKPoolId pool = TKPoolCreate(0, 0, "lists", kTKCleanupNone);
    TKChunkList* list = TKFixedPoolCreate(sizeof(int), 2, pool);
    for (int i = 0; i < 9; i++) TKChunkListAppendCopy(list, &i);
    size_t blocks = TKPoolBlocksInUse(pool);
    TKChunkListFree(list);  // the pool's owner frees it whole
    EXPECT_EQ(TKPoolBlocksInUse(pool), blocks);
    TKPoolDestroy(pool);
}

// Every allocation of creating, growing and copying fails once in turn: the operation
// raises out of memory, the list keeps exactly what it had, and nothing leaks.
TEST_F(ChunkTest, EveryFailedAllocationLeavesTheListWholeAndLeaksNothing)
{
    // nth is the number of the allocation to fail. The loop has no bound of its own: it ends in
    // the first round where nth lies beyond the last allocation, so nothing was injected.
    for (uint32_t nth = 1;; nth++) {
        SvcFailAllocation(nth);
        // Declared outside the lambda so that the list survives an error raised by an append and
        // can be examined. It is still null when the creation itself failed.
        TKChunkList* list = nullptr;
        TKCaught caught = TKCatch([&] {
            list = TKFixedPoolCreate(sizeof(int), 4, 0);
            for (int i = 0; i < 10; i++) TKChunkListAppendCopy(list, &i);
        });
        bool failed = SvcFailuresInjected() > 0;
        // Injection must be off before the checks, since the vectors and the append below allocate
        // too.
        SvcFailAllocation(0);
        if (!failed) {
            EXPECT_FALSE(caught);
            EXPECT_GT(nth, 3u);  // the header and each of the three chunks failed in turn
            TKChunkListFree(list);
            break;
        }
        EXPECT_EQ(caught.code, kTKErrOutOfMemory) << nth;
        if (list) {
            std::vector<int> held = Contents(list);
            EXPECT_EQ(held.size(), TKChunkListCount(list)) << nth;
            for (size_t i = 0; i < held.size(); i++) EXPECT_EQ(held[i], int(i));
            // The next value in sequence equals the number of elements held, so after a failure
            // with 4 elements the list continues with 4.
            int more = int(held.size());
            TKChunkListAppendCopy(list, &more);  // still usable
            EXPECT_EQ(Contents(list).back(), more);
            TKChunkListFree(list);
        }
        EXPECT_EQ(TKPoolBlocksInUse(TKChunkStPool()), baseline) << nth;
    }

    // Built while injection is off, so the failures below hit the copying alone.
    TKChunkList* list = ListOf(10, 4);
    for (uint32_t nth = 1;; nth++) {
        SvcFailAllocation(nth);
        TKChunkList* copy = nullptr;
        TKCaught caught = TKCatch([&] { copy = TKChunkListCopy(list, 0); });
        bool failed = SvcFailuresInjected() > 0;
        SvcFailAllocation(0);
        if (!failed) {
            EXPECT_EQ(Contents(copy), Contents(list));
            TKChunkListFree(copy);
            break;
        }
        // After an error copy is still null and there is nothing for the test to free. Blocks left
        // by a partial copy would show up in TearDown's count.
        EXPECT_EQ(caught.code, kTKErrOutOfMemory) << nth;
    }
    TKChunkListFree(list);
}

// prevLink holds the address of the pointer that leads to a node, either the head or the previous
// node's next. Unlinking writes through it, so the first node needs no case of its own.
TEST(ChainNodeTest, UnlinkingJoinsTheNeighboursAndClearsTheNode)
{
    TKChainNode a{}, b{}, c{};
    TKChainNode* head = &a;
    a = {&b, &head};
    b = {&c, &a.next};
    c = {nullptr, &b.next};
    TKNodeUnlink(&b, 0);
    EXPECT_EQ(a.next, &c);
    EXPECT_EQ(c.prevLink, &a.next);
    EXPECT_EQ(b.next, nullptr);
    EXPECT_EQ(b.prevLink, nullptr);
    TKNodeUnlink(&a, 0);
    EXPECT_EQ(head, &c);
    EXPECT_EQ(c.prevLink, &head);
    // The first unlinking cleared b's prevLink, and a null prevLink marks a node that is in no
    // chain, so a repeated call is harmless.
    TKNodeUnlink(&b, 0);  // in no chain: nothing happens

    // This test has no fixture to start the memory manager, and the heap node below is the first
    // thing that needs it.
    TKMMInit();
    auto* owned =
        static_cast<TKChainNode*>(TKMemAlloc(kTKGeneralPool, sizeof(TKChainNode), kTKMemZeroFill, 0));
    owned->prevLink = &c.next;
    c.next = owned;
    // With kTKNodeFree the node is released as well as unlinked, so owned may not be read after
    // this; only its neighbour c is.
    TKNodeUnlink(owned, kTKNodeFree);  // ASan reports a leak if it stayed
    EXPECT_EQ(c.next, nullptr);
}

// Each bit has a counter, numbered from the top: 0x80000000 uses counters[0] and 0x00200000, ten
// places lower, counters[10]. The mask shows a bit for as long as its counter is above 0.
TEST(NestCountersTest, ABitStaysSetUntilEveryAddIsReleased)
{
    TKNestCounters set;
    TKNestCountersAdd(&set, 0x80000000);
    TKNestCountersAdd(&set, 0x80000000 | 0x00200000);
    EXPECT_EQ(TKNestCountersMask(&set), 0x80200000u);
    TKNestCountersRelease(&set, 0x80000000 | 0x00200000);
    EXPECT_EQ(set.Mask(), 0x80000000u);
    TKNestCountersRelease(&set, 0x80000000);
    EXPECT_EQ(set.Mask(), 0u);
    // The counter must stop at 0. If it went below, a later add would bring it only back to 0 and
    // the bit would stay clear.
    TKNestCountersRelease(&set, 0x80000000);  // nothing left to release
    EXPECT_EQ(set.counters[0], 0);

    // The lowest counted bit is 0x00200000. 0x0010FFFF has the bit just below it and the low
    // sixteen, none of which has a counter.
    set.Add(0x00200000 | 0x0010FFFF);  // bits beyond the eleven counters count nothing
    EXPECT_EQ(set.Mask(), 0x00200000u);
    EXPECT_EQ(set.counters[10], 1);
    EXPECT_EQ(set.CastTo(kTKNestCountersTrait), &set);
    EXPECT_EQ(set.CastTo(0x01FC0600), nullptr);
    // The constructor function is run on an object in use: counters[10] is still 1 here and must
    // be 0 afterwards.
    TKNestCountersCtor(&set);
    EXPECT_EQ(set.Mask(), 0u);
    EXPECT_EQ(set.counters[10], 0);
}
