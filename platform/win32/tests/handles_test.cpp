// Handle tables and the per-thread last error.
#include "platform/win32/w32handles.h"

#include <gtest/gtest.h>

#include <thread>

TEST(W32Handles, HandsOutDistinctHandlesAndForgetsClosedOnes)
{
    W32HandleTable<int> table(2, 2);
    HANDLE a = table.Add(std::make_shared<int>(1));
    HANDLE b = table.Add(std::make_shared<int>(2));
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 4u);
    EXPECT_EQ(*table.Get(b), 2);
    EXPECT_TRUE(table.Remove(a));
    EXPECT_FALSE(table.Remove(a));
    EXPECT_EQ(table.Get(a), nullptr);
    EXPECT_EQ(table.Get(0), nullptr);
}

TEST(W32LastError, IsKeptPerThread)
{
    SetLastError(ERROR_ACCESS_DENIED);
    std::thread other([] {
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        SetLastError(ERROR_FILE_NOT_FOUND);
    });
    other.join();
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}
