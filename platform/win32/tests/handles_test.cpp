// Handle tables and the per-thread last error.
#include "platform/win32/w32handles.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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

TEST(W32Handles, AHandleLookedUpAgainIsForgottenWhenClosedAndKeepsNothingAlive)
{
    std::optional<W32HandleTable<int>> table;
    table.emplace();
    std::weak_ptr<int> watched;
    HANDLE a = 0, b = 0;
    {
        auto object = std::make_shared<int>(7);
        watched = object;
        a = table->Add(object);
        b = table->Add(std::make_shared<int>(8));
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(*table->Get(a), 7);
        EXPECT_EQ(*table->Get(b), 8);
    }
    EXPECT_TRUE(table->Remove(a));
    EXPECT_EQ(table->Get(a), nullptr);
    EXPECT_TRUE(watched.expired()) << "a closed handle's object lives only while others hold it";
    EXPECT_EQ(*table->Get(b), 8);
    // A table made where another was gives its own objects for the same handles.
    table.reset();
    table.emplace();
    EXPECT_EQ(table->Get(b), nullptr);
    EXPECT_EQ(table->Add(std::make_shared<int>(10)), a);
    EXPECT_EQ(table->Add(std::make_shared<int>(20)), b);
    EXPECT_EQ(*table->Get(b), 20);
    // Other threads find the handles as they stand.
    std::thread before([&] { EXPECT_EQ(*table->Get(a), 10); });
    before.join();
    EXPECT_TRUE(table->Remove(a));
    std::thread after([&] { EXPECT_EQ(table->Get(a), nullptr); });
    after.join();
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
