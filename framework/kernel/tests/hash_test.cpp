// Hash tables: buckets, key kinds, growth, removal and bad arguments.
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkhash.h"
#include "framework/kernel/tkhash_internal.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "platform/services/svcmemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class HashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        previous = TKSetErrorReportHook(TKQuietReportHook);
        baseline = TKPoolBlocksInUse(kTKGeneralPool);
    }
    void TearDown() override
    {
        SvcFailAllocation(0);
        TKSetErrorReportHook(previous);
    }
    TKErrorReportHook previous = nullptr;
    size_t baseline = 0;
};

// Keys of one kind: storage that outlives the table, and the key of number i.
struct KeyMaker {
    const char* name;
    uint8_t kind;
    int32_t keyLength;
    std::function<std::string(int)> bytes;  // the key's bytes (kinds 1 to 4)
};

std::string Counted(const std::string& s)
{
    uint16_t n = uint16_t(s.size());
    return std::string(reinterpret_cast<const char*>(&n), 2) + s;
}

const KeyMaker kMakers[] = {
    {"text", kTKHashText, -1, [](int i) { return "key " + std::to_string(i) + std::string(1, '\0'); }},
    {"folded", kTKHashTextFolded, -1,
     [](int i) { return "Key " + std::to_string(i) + std::string(1, '\0'); }},
    {"bytes", kTKHashBytes, 6,
     [](int i) {
         char b[7];
         snprintf(b, 7, "%06d", i);
         return std::string(b, 6);
     }},
    {"counted", kTKHashCounted, 0,
     [](int i) { return Counted(std::string(size_t(i % 7), 'x') + std::to_string(i)); }},
    {"word", kTKHashWord, 4, nullptr},
};

struct Keys {
    explicit Keys(const KeyMaker& m, int n) : maker(m)
    {
        for (int i = 0; i < n; i++) store.push_back(m.bytes ? m.bytes(i) : std::string());
    }
    uintptr_t operator[](int i) const
    {
        if (!maker.bytes) return uintptr_t(uint32_t(i * 2654435761u));  // spread 32-bit words, 0 included
        return reinterpret_cast<uintptr_t>(store[size_t(i)].data());
    }
    const KeyMaker& maker;
    std::vector<std::string> store;
};

int32_t Op(TKHashTable** t, uintptr_t key, int32_t value, int op) { return TKHashOp(t, key, value, op); }

}  // namespace

TEST_F(HashTest, BucketsFollowTheExpectedCount)
{
    struct {
        int32_t expected;
        uint16_t buckets;
    } cases[] = {{0, 32}, {24, 32}, {25, 64}, {3073, 8192}, {6138, 8192}, {6139, 4096}, {1000000, 4096}};
    for (auto c : cases) {
        TKHashTable* t = TKHashCreate(c.expected, 4, kTKHashWord, 0);
        EXPECT_EQ(t->buckets, c.buckets) << c.expected;
        EXPECT_FALSE(t->chained);
        TKHashFree(t);
    }
    TKHashTable* chained = TKHashCreate(kTKHashChainedCount, 4, kTKHashWord, 0);
    EXPECT_TRUE(chained->chained);
    EXPECT_EQ(chained->buckets, 4096);
    TKHashFree(chained);
    EXPECT_EQ(TKPoolBlocksInUse(kTKGeneralPool), baseline);
}

// Every kind: insert, find, replace and remove through growth from 32 buckets into the
// chained form.
TEST_F(HashTest, EveryKeyKindSurvivesGrowthIntoTheChainedForm)
{
    constexpr int kCount = 4000;  // past the 3072 keys at which 4096 buckets turn chained
    for (const KeyMaker& maker : kMakers) {
        SCOPED_TRACE(maker.name);
        Keys keys(maker, kCount);
        TKHashTable* table = TKHashCreate(10, maker.keyLength, maker.kind, 0);
        TKHashTable* const header = table;
        for (int i = 0; i < kCount; i++) ASSERT_EQ(Op(&table, keys[i], i, kTKHashInsert), -1) << i;
        EXPECT_EQ(table, header);
        EXPECT_TRUE(table->chained);
        EXPECT_EQ(table->used, uint32_t(kCount));
        for (int i = 0; i < kCount; i++) ASSERT_EQ(Op(&table, keys[i], 0, kTKHashLookup), i) << i;
        EXPECT_EQ(Op(&table, keys[7], 99, kTKHashInsert), 7);  // an existing key keeps its value
        EXPECT_EQ(Op(&table, keys[7], 99, kTKHashReplace), 7);
        EXPECT_EQ(Op(&table, keys[7], 0, kTKHashLookup), 99);
        for (int i = 0; i < kCount; i += 2) ASSERT_EQ(Op(&table, keys[i], 0, kTKHashRemove), i);
        for (int i = 0; i < kCount; i++)
            ASSERT_EQ(Op(&table, keys[i], 0, kTKHashLookup), i % 2 ? (i == 7 ? 99 : i) : -1) << i;
        EXPECT_EQ(Op(&table, keys[0], 5, kTKHashRemove), -1);
        EXPECT_EQ(Op(&table, keys[0], 5, kTKHashReplace), -1);
        for (int i = 0; i < kCount; i += 2) ASSERT_EQ(Op(&table, keys[i], -i, kTKHashInsert), -1);
        for (int i = 0; i < kCount; i += 2) ASSERT_EQ(Op(&table, keys[i], 0, kTKHashLookup), -i);
        TKHashTableFree(&table);
        EXPECT_EQ(table, nullptr);
        EXPECT_EQ(TKPoolBlocksInUse(kTKGeneralPool), baseline);
    }
}

TEST_F(HashTest, FoldedTextKeysIgnoreCaseAndExactOnesDoNot)
{
    TKHashTable* folded = TKHashCreate(10, -1, kTKHashTextFolded, 0);
    TKHashTable* exact = TKHashCreate(10, -1, kTKHashText, 0);
    const char* stored = "Cafe Total";
    Op(&folded, uintptr_t(stored), 1, kTKHashInsert);
    Op(&exact, uintptr_t(stored), 1, kTKHashInsert);
    EXPECT_EQ(Op(&folded, uintptr_t("CAFE total"), 0, kTKHashLookup), 1);
    EXPECT_EQ(Op(&folded, uintptr_t("caf\x82 TOTAL"), 0, kTKHashLookup),
              1);  // accents ignored too (group 1: 0x82 is e acute)
    EXPECT_EQ(Op(&exact, uintptr_t("CAFE total"), 0, kTKHashLookup), -1);
    EXPECT_EQ(Op(&exact, uintptr_t("Cafe Total"), 0, kTKHashLookup), 1);
    TKHashFree(folded);
    TKHashFree(exact);
}

TEST_F(HashTest, WordKeysZeroAndMinusOneAreOrdinaryKeys)
{
    for (int32_t expected : {10, kTKHashChainedCount}) {
        TKHashTable* t = TKHashCreate(expected, 4, kTKHashWord, 0);
        EXPECT_EQ(Op(&t, 0, 10, kTKHashInsert), -1);
        EXPECT_EQ(Op(&t, uintptr_t(uint32_t(-1)), 20, kTKHashInsert), -1);
        EXPECT_EQ(Op(&t, 0, 0, kTKHashLookup), 10);
        EXPECT_EQ(Op(&t, uintptr_t(uint32_t(-1)), 0, kTKHashLookup), 20);
        EXPECT_EQ(Op(&t, 0, 0, kTKHashRemove), 10);
        EXPECT_EQ(Op(&t, 0, 0, kTKHashLookup), -1);
        EXPECT_EQ(Op(&t, uintptr_t(uint32_t(-1)), 0, kTKHashLookup), 20);
        EXPECT_EQ(Op(&t, 1, 0, kTKHashLookup), -1);
        TKHashFree(t);
    }
}

TEST_F(HashTest, ARemovedSlotDoesNotEndASearchThatProbedPastIt)
{
    TKHashTable* t = TKHashCreate(10, 4, kTKHashWord, 0);
    // Two keys with the same home bucket: the second one's search passes the first's slot.
    uint32_t a = 1, b = 2;
    uint16_t home = TKHashBucketOf(t, TKHashKeyValue(t, a));
    while (TKHashBucketOf(t, TKHashKeyValue(t, b)) != home) b++;
    Op(&t, a, 1, kTKHashInsert);
    Op(&t, b, 2, kTKHashInsert);
    EXPECT_EQ(Op(&t, a, 0, kTKHashRemove), 1);
    EXPECT_EQ(Op(&t, b, 0, kTKHashLookup), 2);
    EXPECT_EQ(Op(&t, a, 3, kTKHashInsert), -1);
    EXPECT_EQ(Op(&t, a, 0, kTKHashLookup), 3);
    TKHashFree(t);
}

// Removed slots count against the room, so a table that only ever holds a few keys while
// many come and go keeps ending its searches.
TEST_F(HashTest, ChurnThroughASmallTableKeepsSearchesFinite)
{
    TKHashTable* t = TKHashCreate(10, 4, kTKHashWord, 0);
    for (uint32_t i = 0; i < 20000; i++) {
        ASSERT_EQ(Op(&t, i, int32_t(i), kTKHashInsert), -1);
        ASSERT_EQ(Op(&t, i, 0, kTKHashRemove), int32_t(i));
    }
    EXPECT_EQ(Op(&t, 12345, 0, kTKHashLookup), -1);
    EXPECT_FALSE(t->chained);
    TKHashFree(t);
}

TEST_F(HashTest, ChainedTablesTakeAndGiveBackExtraNodes)
{
    TKHashTable* t = TKHashCreate(kTKHashChainedCount, 4, kTKHashWord, 0);
    TKPoolId pool = t->pool;
    size_t start = TKPoolBlocksInUse(pool);
    for (uint32_t i = 0; i < 10000; i++) ASSERT_EQ(Op(&t, i, int32_t(i), kTKHashInsert), -1);
    EXPECT_GT(TKPoolBlocksInUse(pool), start);
    for (uint32_t i = 0; i < 10000; i++) ASSERT_EQ(Op(&t, i, 0, kTKHashRemove), int32_t(i));
    EXPECT_EQ(TKPoolBlocksInUse(pool), start);
    for (uint32_t i = 0; i < 10000; i++) ASSERT_EQ(Op(&t, i, 1, kTKHashInsert), -1);
    for (uint32_t i = 0; i < 10000; i++) ASSERT_EQ(Op(&t, i, 0, kTKHashLookup), 1);
    TKHashFree(t);
    EXPECT_FALSE(SvcMemoryService().PoolExists(pool));
}

TEST_F(HashTest, BadArgumentsAreRefused)
{
    EXPECT_EQ(TKCatch([] { TKHashCreate(10, 4, 6, 0); }).code, kTKErrBadArgument);
    EXPECT_EQ(TKCatch([] { TKHashCreate(10, 0, kTKHashBytes, 0); }).code, kTKErrBadArgument);
    TKHashTable* t = TKHashCreate(10, -1, kTKHashText, 0);
    EXPECT_EQ(TKCatch([&] { Op(&t, 0, 1, kTKHashInsert); }).code, kTKErrBadArgument);
    TKHashTable* none = nullptr;
    EXPECT_EQ(TKCatch([&] { Op(&none, 1, 1, kTKHashInsert); }).code, kTKErrBadArgument);
    TKHashFree(t);
}

TEST_F(HashTest, AFrameThatEndsReleasesItsTable)
{
    TKCaught caught = TKCatch([] {
        TKMarkScope scope;
        TKHashTable* t = TKHashCreate(10, 4, kTKHashWord, kTKCleanupOnError);
        for (uint32_t i = 0; i < 100; i++) Op(&t, i, 1, kTKHashInsert);  // grows: the header stays
        TKThrow(kTKErrNotSupported);
    });
    EXPECT_TRUE(caught);
    EXPECT_EQ(TKPoolBlocksInUse(kTKGeneralPool), baseline);  // ASan reports a double free otherwise

    TKCatch([] {
        TKMarkScope scope;
        TKHashTable* t = TKHashCreate(10, 4, kTKHashWord, kTKCleanupOnError);
        TKHashFree(t);  // withdraws its registration
    });
    EXPECT_EQ(TKPoolBlocksInUse(kTKGeneralPool), baseline);
}

// The insert that makes a table grow fails at each allocation in turn: the error passes out,
// the new key is absent, every old key is there, and nothing is left behind.
TEST_F(HashTest, AFailedGrowthLeavesTheTableAsItWas)
{
    // Give up the reserve first, so that every injected failure raises.
    SvcFailAllocation(1);
    EXPECT_EQ(TKMemAlloc(kTKGeneralPool, 8, 0, kTKCleanupNone), nullptr);
    baseline = TKPoolBlocksInUse(kTKGeneralPool);
    TKPoolId before = TKPoolCreate(0, 0, "probe", kTKCleanupNone);
    TKPoolDestroy(before);
    for (uint32_t fill : {23u, 3071u}) {  // 32 buckets grow into 64; 4096 into the chained form
        SCOPED_TRACE(fill);
        TKHashTable* t = TKHashCreate(int32_t(fill), 4, kTKHashWord, 0);
        for (uint32_t i = 0; i < fill; i++) Op(&t, i, int32_t(i), kTKHashInsert);
        ASSERT_FALSE(t->chained);
        size_t blocks = TKPoolBlocksInUse(kTKGeneralPool);
        for (uint32_t nth = 1;; nth++) {
            SvcFailAllocation(nth);
            TKCaught caught = TKCatch([&] { Op(&t, fill, 7, kTKHashInsert); });
            bool failed = SvcFailuresInjected() > 0;
            SvcFailAllocation(0);
            if (!failed) {
                EXPECT_FALSE(caught);
                EXPECT_EQ(Op(&t, fill, 0, kTKHashLookup), 7);
                EXPECT_EQ(t->chained, fill > 1000);
                EXPECT_GT(nth, 1u);
                break;
            }
            EXPECT_EQ(caught.code, kTKErrOutOfMemory) << nth;
            EXPECT_EQ(Op(&t, fill, 0, kTKHashLookup), -1) << nth;
            EXPECT_EQ(t->used, fill);
            EXPECT_FALSE(t->chained);
            EXPECT_EQ(TKPoolBlocksInUse(kTKGeneralPool), blocks) << nth;
        }
        for (uint32_t i = 0; i < fill; i++) ASSERT_EQ(Op(&t, i, 0, kTKHashLookup), int32_t(i));
        TKHashFree(t);
        EXPECT_EQ(TKPoolBlocksInUse(kTKGeneralPool), baseline);
    }
    // Pool handles are never reused: every "HASH" pool made since the probe is gone.
    TKPoolId after = TKPoolCreate(0, 0, "probe", kTKCleanupNone);
    TKPoolDestroy(after);
    for (TKPoolId p = before + 1; p < after; p++) EXPECT_FALSE(SvcMemoryService().PoolExists(p)) << p;
}
