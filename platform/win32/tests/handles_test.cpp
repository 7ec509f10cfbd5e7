// Handle tables and the per-thread last error.
#include "platform/win32/w32handles.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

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

TEST(W32Handles, AHandleLookedUpAgainIsForgottenOnceClosedWhileItsObjectLivesOn)
{
    W32HandleTable<int> table(2, 2);
    HANDLE a = table.Add(std::make_shared<int>(1));
    std::shared_ptr<int> held = table.Get(a);
    EXPECT_EQ(table.Get(a), held);
    // Closed by another thread, between two looks of this one.
    std::thread closer([&] { EXPECT_TRUE(table.Remove(a)); });
    closer.join();
    EXPECT_EQ(table.Get(a), nullptr);
    EXPECT_EQ(*held, 1);
}

TEST(W32Handles, ATableMadeWhereAnotherStoodAnswersWithItsOwnObjects)
{
    std::optional<W32HandleTable<int>> table;
    table.emplace(2, 2);
    std::shared_ptr<int> first = std::make_shared<int>(1);
    HANDLE a = table->Add(first);
    EXPECT_EQ(table->Get(a), first);
    table.emplace(2, 2);  // the same place, the same first handle
    EXPECT_EQ(table->Get(a), nullptr);
    EXPECT_EQ(table->Add(std::make_shared<int>(2)), a);
    EXPECT_EQ(*table->Get(a), 2);
}

// A thread's own objects destroyed at its end look up handles after the handles the thread
// kept have gone: here one that the thread would keep where it kept a closed one.
TEST(W32Handles, HandlesAreLookedUpAsAThreadsOwnObjectsAreDestroyed)
{
    W32HandleTable<int> table(2, 2);
    std::vector<HANDLE> handles;
    for (int i = 0; i < 9; ++i) handles.push_back(table.Add(std::make_shared<int>(i)));
    HANDLE closed = handles.front(), later = handles.back();  // eight handles apart
    struct LooksUpLast {
        W32HandleTable<int>* table;
        HANDLE handle;
        ~LooksUpLast() { EXPECT_EQ(*table->Get(handle), 8); }
    };
    std::thread([&] {
        thread_local LooksUpLast last{&table, later};  // made before the kept handles, so gone after them
        EXPECT_EQ(*last.table->Get(closed), 0);
        EXPECT_TRUE(table.Remove(closed));
    }).join();
    EXPECT_EQ(table.Get(closed), nullptr);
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
