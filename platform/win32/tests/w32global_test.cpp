// Global memory blocks: movable, fixed, growing and failing.
#include "platform/win32/w32global.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(W32Global, MovableZeroFilledBlocksLockAndGrow)
{
    HGLOBAL h = GlobalAlloc(GHND, 16);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(GlobalSize(h), 16u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0) << i;
    std::memset(p, 0xAB, 16);
    // Locked twice: the first unlock leaves it locked.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_TRUE(GlobalUnlock(h));
    // A locked block does not move unless the caller allows it.
    EXPECT_EQ(GlobalReAlloc(h, 4096, GMEM_ZEROINIT), 0u);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(GlobalSize(h), 16u);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);

    ASSERT_EQ(GlobalReAlloc(h, 4096, GHND), h);
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[15], 0xAB);
    EXPECT_EQ(p[16], 0);
    EXPECT_EQ(p[4095], 0);
    EXPECT_EQ(GlobalSize(h), 4096u);
    EXPECT_EQ(GlobalFree(h), 0u);  // freeing a locked block is allowed
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(W32Global, FixedBlocksAndFailures)
{
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, 0);
    ASSERT_NE(h, 0u);
    EXPECT_NE(GlobalLock(h), nullptr);
    EXPECT_TRUE(GlobalUnlock(h));
    EXPECT_EQ(GlobalReAlloc(h, 8, 0), 0u);  // a fixed block cannot grow in place
    EXPECT_EQ(GlobalFree(h), 0u);

    EXPECT_EQ(GlobalAlloc(0x1000, 8), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GlobalAlloc(GHND, size_t(1) << 40), 0u);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);

    W32GlobalFailAllocation(2);
    HGLOBAL first = GlobalAlloc(GHND, 8);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(GlobalReAlloc(first, 64, GHND), 0u);
    EXPECT_EQ(GlobalSize(first), 8u);
    EXPECT_NE(GlobalReAlloc(first, 64, GHND), 0u);
    EXPECT_EQ(GlobalFree(first), 0u);
}

}  // namespace
