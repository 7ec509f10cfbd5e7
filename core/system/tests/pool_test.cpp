// The core's pools, strings, slots, start-up and error names.
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "framework/kernel/tkreport.h"
#include "platform/services/svcmemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test gets a fresh memory service with a started core on top, and many of them check for
// leaks by comparing a pool's bytes in use with an expected figure. Failures are provoked by
// arming the service's allocation counter, where 1 makes the next allocation fail and 0 disarms
// it.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        // Installed before start-up so that provoked failures are reported quietly. The old hook
        // goes back in TearDown.
        hook_ = TKSetErrorReportHook(TKQuietReportHook);
        ASSERT_EQ(CMCoreInit(), 0u);
    }
    void TearDown() override
    {
        // Disarmed first so that a count left over from a test cannot disturb termination.
        // CMCoreTerm may follow a test that has already terminated the core; it then just returns
        // 0.
        SvcFailAllocation(0);
        CMCoreTerm();
        TKSetErrorReportHook(hook_);
        TKMMTerm();
    }
    TKErrorReportHook hook_ = nullptr;
};

TEST_F(PoolTest, ReallocZeroCopiesTheOldBytesAndZeroesTheRest)
{
    auto* block = static_cast<char*>(CMPoolAlloc(CMDataHeap(), 10));
    std::memset(block, 0x5A, 10);
    auto* grown = static_cast<char*>(CMPoolReallocZero(CMDataHeap(), block, 10, 16));
    ASSERT_NE(grown, nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(grown[i], 0x5A) << i;
    for (int i = 10; i < 16; ++i) EXPECT_EQ(grown[i], 0) << i;
    CMPoolFree(CMDataHeap(), grown, 16);
    // Only 16 bytes were freed here, so zero also proves that the old 10-byte block was freed by
    // the reallocation.
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), 0u);
}

TEST_F(PoolTest, ShrinkingCopiesOnlyWhatFitsAndFailureKeepsTheOldBlock)
{
    auto* block = static_cast<char*>(CMPoolAlloc(CMDataHeap(), 64));
    std::memset(block, 7, 64);
    SvcFailAllocation(1);
    // Shrinking from 64 to 8 still takes a new block, which is why it can fail at all.
    EXPECT_EQ(CMPoolRealloc(CMDataHeap(), block, 64, 8), nullptr);
    SvcFailAllocation(0);
    EXPECT_EQ(block[63], 7);
    auto* small = static_cast<char*>(CMPoolRealloc(CMDataHeap(), block, 64, 8));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small[7], 7);
    // Exactly 8 bytes remain, so the 64-byte block has gone.
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), 8u);
    CMPoolFree(CMDataHeap(), small, 8);
}

TEST_F(PoolTest, StringsAndSlots)
{
    EXPECT_EQ(CMPoolFreeString(CMDataHeap(), nullptr), 0u);
    // The fixture's address is just a non-null marker, so the next lines can show that a null copy
    // overwrites the slot.
    CMStringSlot(1) = reinterpret_cast<char*>(this);
    EXPECT_EQ(CMStrPoolDupToSlot(nullptr, 1), nullptr);
    EXPECT_EQ(CMStringSlot(1), nullptr);
    char* copy = CMStrPoolDupToSlot("text", 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(CMStringSlot(0), "text");
    CMStrPoolFreeString(copy);
    EXPECT_EQ(TKPoolBytesInUse(CMCoreStringPool()), 0u);
    SvcFailAllocation(1);
    EXPECT_EQ(CMStrPoolAllocToSlot(0, 8, 2), nullptr);
    SvcFailAllocation(1);
    EXPECT_EQ(CMPoolDupString(CMDataHeap(), "x"), nullptr);
}

TEST_F(PoolTest, BlocksOfEveryWrapperComeZeroedAndGoBack)
{
    auto* block = static_cast<char*>(CMPoolAllocBlock(CMDataHeap(), 12));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(block[i], 0) << i;
    CMHeapFree(CMDataHeap(), block, 12);
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), 0u);

    // The general pool may already hold other blocks, so the test compares with this figure rather
    // than with 0.
    size_t general = TKPoolBytesInUse(kTKGeneralPool);
    auto* grown = static_cast<char*>(CMMemRealloc(nullptr, 8));
    ASSERT_NE(grown, nullptr);
    std::memset(grown, 0x33, 8);
    // Growing from 8 to 32 must keep bytes 0..7 and zero bytes 8..31.
    grown = static_cast<char*>(CMMemRealloc(grown, 32));
    ASSERT_NE(grown, nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(grown[i], 0x33) << i;
    for (int i = 8; i < 32; ++i) EXPECT_EQ(grown[i], 0) << i;
    CMMemFreeBlock(grown);
    EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), general);

    void* text = CMStrPoolAlloc(20);
    ASSERT_NE(text, nullptr);
    // The two ways of freeing differ only in their result, 1 here and 0 below.
    EXPECT_EQ(CMStrPoolFree(text, 20), 1u);
    text = CMStrPoolAlloc(20);
    EXPECT_EQ(CMStrPoolRelease(text, 20), 0u);
    EXPECT_EQ(TKPoolBytesInUse(CMCoreStringPool()), 0u);
}

TEST_F(PoolTest, TheSortHeapIsMadeOnFirstUseAndGoesWithTheCore)
{
    EXPECT_EQ(CMSortHeap(), 0u);
    TKPoolId heap = CMSortHeapEnsure();
    ASSERT_NE(heap, 0u);
    EXPECT_EQ(CMSortHeapEnsure(), heap);
    EXPECT_EQ(CMSortHeap(), heap);
    // Terminated by hand to see the heap go with the core.
    CMCoreTerm();
    EXPECT_FALSE(SvcMemoryService().PoolExists(heap));
    EXPECT_EQ(CMSortHeap(), 0u);
}

TEST_F(PoolTest, TerminationRunsOnceAndAFailedStartUpStops)
{
    // The id is saved because the accessor answers 0 once the core is terminated.
    TKPoolId pool = CMCoreStringPool();
    EXPECT_EQ(CMCoreTerm(), 120u);
    EXPECT_FALSE(SvcMemoryService().PoolExists(pool));
    EXPECT_EQ(CMCoreTerm(), 0u);
    EXPECT_TRUE(CMCoreTerminated());
    SvcFailAllocation(1);
    EXPECT_EQ(CMCoreInit(), kCMErrOutOfMemory);
    EXPECT_EQ(CMCoreStringPool(), 0u);
    // Failing the second allocation lets start-up get further before it stops, yet both pool ids
    // must be back at 0.
    SvcFailAllocation(2);
    EXPECT_EQ(CMCoreInit(), kCMErrOutOfMemory);
    EXPECT_EQ(CMCoreStringPool(), 0u);
    EXPECT_EQ(CMDataHeap(), 0u);
    SvcFailAllocation(0);
    // A failed start-up must leave nothing behind that blocks a later one.
    ASSERT_EQ(CMCoreInit(), 0u);
    EXPECT_EQ(CMCoreProgress(), 120u);
}

TEST_F(PoolTest, ErrorNamesComeFromTheList)
{
    EXPECT_STREQ(CMErrorCodeName(0x800cc101), "kCMErrOutOfMemory");
    EXPECT_EQ(CMErrorCodeName(0x800cc1ff), nullptr);
}

}  // namespace
