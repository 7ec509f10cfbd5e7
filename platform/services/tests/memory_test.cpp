// The memory service: lookup by tag, pool counts, zero fill and injected failures.
#include "platform/services/services.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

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
    void* a = mem.Allocate(pool, 8, 0);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(mem.Reallocate(a, 64, 0), nullptr);  // the old block is intact
    EXPECT_EQ(mem.Size(a), 8u);
    EXPECT_NE(mem.Allocate(pool, 8, 0), nullptr);
    EXPECT_EQ(SvcFailuresInjected(), 1u);

    SvcFailAllocation(1, true);
    EXPECT_EQ(mem.CreatePool("x", 0, 0xFFFF, 0xFFFF), 0u);
    EXPECT_EQ(mem.Allocate(pool, 8, 0), nullptr);
    EXPECT_EQ(SvcFailuresInjected(), 2u);
    SvcFailAllocation(0);
    EXPECT_NE(mem.Allocate(pool, 8, 0), nullptr);
}
