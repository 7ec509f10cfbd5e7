// The memory service: lookup by tag, pool counts, zero fill and injected failures.
#include "platform/services/services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// Checks the memory service through a pool that the fixture makes anew for each test. The pool's
// byte and block counts follow the requested sizes and are the main evidence, next to patterns
// written into blocks and read back after others were freed, reused or moved. Failure injection is
// set outside the pool, so TearDown turns it off before destroying the pool.
class SvcMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { pool = mem.CreatePool("test", 0x1800, 0xFFFF, 0xFFFF); }
    void TearDown() override
    {
        SvcFailAllocation(0);
        mem.DestroyPool(pool);
    }
    SvcMemory& mem = SvcMemoryService();
    SvcPool pool = 0;
};

}  // namespace

TEST_F(SvcMemoryTest, ServicesAreFoundByTag)
{
    EXPECT_EQ(SvcGetService(SvcTag("MEM ")), &mem);
    // The same kind of tag as a number: its bytes in memory are 53 41 4D 20, which spell SAM and a
    // blank.
    EXPECT_EQ(SvcGetService(0x204D4153)->Tag(), kSvcTagSubAlloc);
    EXPECT_EQ(SvcGetService(SvcTag("NONE")), nullptr);
}

TEST_F(SvcMemoryTest, PoolsCountTheirBytesAndFreeWhatIsLeftWhenDestroyed)
{
    ASSERT_NE(pool, 0u);
    EXPECT_STREQ(mem.PoolName(pool), "test");
    void* a = mem.Allocate(pool, 100, 0);
    void* b = mem.Allocate(pool, 28, 0);
    EXPECT_EQ(mem.BytesInUse(pool), 128u);
    EXPECT_EQ(mem.BlocksInUse(pool), 2u);
    EXPECT_EQ(mem.Size(a), 100u);
    mem.FreeInPool(pool + 1, a, 100);  // not its pool: ignored
    EXPECT_EQ(mem.BlocksInUse(pool), 2u);
    mem.FreeInPool(pool, a, 100);
    // 128 less the freed 100 leaves the 28 of b, which stays allocated until the pool is
    // destroyed.
    EXPECT_EQ(mem.BytesInUse(pool), 28u);
    (void)b;
    SvcPool other = mem.CreatePool("other", 0, 0xFFFF, 0xFFFF);
    mem.Allocate(other, 64, 0);
    mem.DestroyPool(other);  // ASan reports a leak if the block stayed
    EXPECT_FALSE(mem.PoolExists(other));
    EXPECT_EQ(mem.Allocate(other, 8, 0), nullptr);
}

TEST_F(SvcMemoryTest, ZeroFillCoversNewBlocksAndTheGrownPart)
{
    auto* p = static_cast<unsigned char*>(mem.Allocate(pool, 16, kSvcZeroFill));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
    // Overwrites the zeros so that kept bytes differ from newly zeroed ones: byte 15 is the last
    // old one, byte 16 the first new one.
    std::memset(p, 0xAB, 16);
    p = static_cast<unsigned char*>(mem.Reallocate(p, 4096, kSvcZeroFill));
    EXPECT_EQ(p[15], 0xAB);
    EXPECT_EQ(p[16], 0);
    EXPECT_EQ(p[4095], 0);
    EXPECT_EQ(mem.BytesInUse(pool), 4096u);
    mem.Free(p);
    EXPECT_EQ(mem.BytesInUse(pool), 0u);
}

TEST_F(SvcMemoryTest, TheNthRequestFailsOnceOrFromThenOn)
{
    SvcFailAllocation(2);
    // Request 1 passes, the reallocation below is request 2 and fails, and the one after it passes
    // again.
    void* a = mem.Allocate(pool, 8, 0);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(mem.Reallocate(a, 64, 0), nullptr);  // the old block is intact
    EXPECT_EQ(mem.Size(a), 8u);
    EXPECT_NE(mem.Allocate(pool, 8, 0), nullptr);
    EXPECT_EQ(SvcFailuresInjected(), 1u);

    // Requests now fail from the first one on. Creating a pool counts as a request too, and the
    // failure count starts again, so two failures read 2 and not 3.
    SvcFailAllocation(1, true);
    EXPECT_EQ(mem.CreatePool("x", 0, 0xFFFF, 0xFFFF), 0u);
    EXPECT_EQ(mem.Allocate(pool, 8, 0), nullptr);
    EXPECT_EQ(SvcFailuresInjected(), 2u);
    SvcFailAllocation(0);
    EXPECT_NE(mem.Allocate(pool, 8, 0), nullptr);
}

TEST_F(SvcMemoryTest, SmallBlocksFromChunksKeepTheirSizesAndCountsExactly)
{
    // Every size up to the largest small block and past it, many of each, so that chunks fill.
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    size_t bytes = 0;
    // Sizes go 0 to 40 by ones, then 77, 114 and on to 1076: 69 sizes of 40 blocks each, 2760 in
    // all. A request for 0 bytes must give a block as well.
    for (size_t size = 0; size <= 1100; size += size < 40 ? 1 : 37)
        for (int i = 0; i < 40; ++i) {
            auto* p = static_cast<unsigned char*>(mem.Allocate(pool, size, 0));
            ASSERT_NE(p, nullptr) << size;
            // The fill is the low byte of the size, so a write from a block with another fill
            // shows up when the pattern is checked.
            std::memset(p, int(size & 0xFF), size);
            blocks.push_back({p, size});
            bytes += size;
        }
    EXPECT_EQ(mem.BytesInUse(pool), bytes);
    EXPECT_EQ(mem.BlocksInUse(pool), blocks.size());
    // Frees the even indexes only, so that freed and live blocks alternate in order of allocation.
    for (size_t i = 0; i < blocks.size(); i += 2) {
        auto [p, size] = blocks[i];
        EXPECT_EQ(mem.Size(p), size);
        for (size_t k = 0; k < size; ++k) ASSERT_EQ(p[k], size & 0xFF) << size;
        mem.FreeInPool(pool, p, size);
        bytes -= size;
    }
    EXPECT_EQ(mem.BytesInUse(pool), bytes);
    // Freed blocks are handed out again, and the ones kept are untouched by that.
    for (size_t i = 0; i < blocks.size(); i += 2)
        blocks[i].first = static_cast<unsigned char*>(mem.Allocate(pool, 8, 0));
    for (size_t i = 1; i < blocks.size(); i += 2) {
        auto [p, size] = blocks[i];
        for (size_t k = 0; k < size; ++k) ASSERT_EQ(p[k], size & 0xFF) << size;
    }
    SvcPool other = mem.CreatePool("other", 0, 0xFFFF, 0xFFFF);
    mem.FreeInPool(other, blocks[1].first, blocks[1].second);  // not its pool: ignored
    EXPECT_EQ(mem.Size(blocks[1].first), blocks[1].second);
    mem.DestroyPool(other);
}

TEST_F(SvcMemoryTest, ReallocationInsideASizeClassAndAcrossClassesKeepsTheBytes)
{
    auto* p = static_cast<unsigned char*>(mem.Allocate(pool, 20, 0));
    std::memset(p, 7, 20);
    // The address stays, but the size becomes 30 and the zero fill still has to cover the added
    // bytes 20 to 29.
    auto* same = static_cast<unsigned char*>(mem.Reallocate(p, 30, kSvcZeroFill));  // the same class
    EXPECT_EQ(same, p);
    EXPECT_EQ(mem.Size(same), 30u);
    EXPECT_EQ(same[19], 7);
    EXPECT_EQ(same[29], 0);
    auto* moved = static_cast<unsigned char*>(mem.Reallocate(same, 200, 0));
    EXPECT_EQ(moved[19], 7);
    auto* shrunk = static_cast<unsigned char*>(mem.Reallocate(moved, 10, 0));
    EXPECT_EQ(shrunk[9], 7);
    // Only the last size counts; the blocks of 20, 30 and 200 bytes must have left no trace in the
    // counts.
    EXPECT_EQ(mem.BytesInUse(pool), 10u);
    EXPECT_EQ(mem.BlocksInUse(pool), 1u);
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(SvcMemoryTest, TheSanitizerSeesAWriteOneBytePastASmallBlock)
{
    // The limit is the requested size: of 21 bytes, index 20 is the last one usable and index 21
    // must trap. The volatile pointer keeps the compiler from dropping the writes.
    auto* p = static_cast<volatile char*>(mem.Allocate(pool, 21, 0));
    p[20] = 1;
    EXPECT_DEATH(p[21] = 1, "use-after-poison");
    mem.Free(const_cast<char*>(p));
    EXPECT_DEATH(p[0] = 1, "use-after-poison");
}
#endif
