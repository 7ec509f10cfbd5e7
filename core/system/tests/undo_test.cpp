// The core's journal: recording, replay, deferred frees and exhaustion.
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "platform/services/svcmemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Filled by RecordReplay in the order in which the log replays, so its contents show both which
// records ran and in what sequence. SetUp empties it because it outlives a single test.
std::vector<uint32_t> replayed;
// At file level because a deferred handler is a plain function pointer and cannot carry state of
// its own.
void* nestedBlock = nullptr;

void RecordReplay(const void* data, uint32_t argument)
{
    uint32_t word;
    std::memcpy(&word, data, sizeof word);
    // The argument is expected to be 0, so any other value would show up as a wrong word.
    replayed.push_back(word + argument);
}

// A deferred operation whose own deferred free must happen at once.
void FreeNested(const void*) { CMFreeUndoable(nestedBlock, CMDataHeap(), 16); }

// Sets up the memory service, the core and the undo log in that order, as each relies on the one
// before, and takes them down in reverse. Operation 3 is wired to RecordReplay for all tests;
// other operations are registered by the tests that use them.
class JournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        quiet_ = TKSetErrorReportHook(TKQuietReportHook);
        ASSERT_EQ(CMCoreInit(), 0u);
        TKUndoCreate();
        CMUndoRegister(3, RecordReplay);
        replayed.clear();
    }
    void TearDown() override
    {
        SvcFailAllocation(0);
        // The switch is a global that outlives the test, so one that turned it off must not affect
        // the next.
        CMSetUndoEnabled(1);
        // The log ends while the handlers and pools still exist, so a release run at this point
        // would find both.
        TKUndoTerminate();
        CMUndoResetHandlers();
        CMCoreTerm();
        TKSetErrorReportHook(quiet_);
        TKMMTerm();
    }
    static void BeginStep() { ASSERT_NE(TKUndoBeginStep(0, kTKStepUndoable, true), nullptr); }
    TKErrorReportHook quiet_ = nullptr;
};

TEST_F(JournalTest, SwitchOffWritesNothingAndFreesAtOnce)
{
    CMSetUndoEnabled(0);
    // Opened on the kernel directly, so a step exists even with the switch off and the undo below
    // has something to act on.
    BeginStep();
    uint32_t word = 5;
    EXPECT_EQ(CMSaveUndoBytes(3, &word, 4), 0u);
    void* block = CMHeapAlloc(CMDataHeap(), 32);
    EXPECT_EQ(CMFreeUndoable(block, CMDataHeap(), 32), 0u);
    // Already 0 while the step is open: the block was freed at once, not journalled.
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), 0u);
    TKUndoEndStep();
    TKUndoPerform(nullptr);
    EXPECT_TRUE(replayed.empty());
}

TEST_F(JournalTest, UndoReplaysNewestFirstAndKeepsDeferredBlocks)
{
    BeginStep();
    for (uint32_t w : {1u, 2u, 3u}) ASSERT_EQ(CMSaveUndoBytes(3, &w, 4), 0u);
    void* block = CMHeapAlloc(CMDataHeap(), 24);
    ASSERT_EQ(CMFreeUndoable(block, CMDataHeap(), 24), 0u);
    TKUndoEndStep();
    TKUndoPerform(nullptr);
    EXPECT_EQ(replayed, (std::vector<uint32_t>{3, 2, 1}));
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), 24u);  // undone: the block lives on with its owner
    CMHeapFree(CMDataHeap(), block, 24);
}

TEST_F(JournalTest, DiscardingAStepCarriesOutItsDeferredFrees)
{
    BeginStep();
    void* block = CMHeapAlloc(CMDataHeap(), 24);
    ASSERT_EQ(CMFreeUndoable(block, CMDataHeap(), 24), 0u);
    nestedBlock = CMHeapAlloc(CMDataHeap(), 16);
    CMDeferRegister(-11, FreeNested);
    // Null data is allowed because a length of 0 skips the copy.
    ASSERT_EQ(CMDeferOp(nullptr, -11, 0), 0u);
    // 24 + 16 = 40: neither block goes before the step is discarded.
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), 40u);
    CMUndoDiscardStep();
    // The nested free runs inside a release. Had it been journalled instead, its 16 bytes would
    // still be in use.
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), 0u);
    EXPECT_FALSE(CMUndoInRelease());
}

TEST_F(JournalTest, AHandlerRunningDuringReplayFreesAtOnce)
{
    // Static, so that the lambda needs no capture and converts to a handler pointer.
    static void* during = nullptr;
    CMUndoRegister(4, [](const void*, uint32_t) {
        EXPECT_TRUE(CMUndoSuspended());
        // The log is suspended during replay, so CMDeferOp frees the block immediately instead of
        // writing a record.
        CMFreeUndoable(during, CMDataHeap(), 8);
    });
    during = CMHeapAlloc(CMDataHeap(), 8);
    BeginStep();
    ASSERT_EQ(CMSaveUndoReserve(4, 0, nullptr), 0u);
    TKUndoEndStep();
    TKUndoPerform(nullptr);
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), 0u);
}

TEST_F(JournalTest, ReservedAndCombinedRecordsCarryTheirData)
{
    static std::vector<char> seen;
    CMUndoRegister(7, [](const void* data, uint32_t) {
        auto* p = static_cast<const char*>(data);
        seen.assign(p, p + 6);
    });
    BeginStep();
    void* out = nullptr;
    ASSERT_EQ(CMSaveUndoReserve(7, 6, &out), 0u);
    ASSERT_NE(out, nullptr);
    std::memcpy(out, "ab", 2);
    // Two bytes of data come first, then "xyz" with its terminator: 2 + 4 = 6, the number of bytes
    // the handler reads.
    ASSERT_EQ(CMSaveUndoTextAndBytes(7, "xyz", 4, "12", 2), 0u);
    TKUndoEndStep();
    TKUndoPerform(nullptr);
    // Replay runs newest first, so the reserved record comes last and its bytes are the ones left
    // in seen: "ab" and four bytes that were not filled in.
    EXPECT_EQ(std::string(seen.data(), 6), std::string("ab\0\0\0\0", 6));
}

TEST_F(JournalTest, WordsAndNameEntriesReplayTheirRecords)
{
    static std::vector<uint32_t> words;
    static std::string name;
    static uint16_t value = 0;
    CMUndoRegister(2, [](const void* data, uint32_t) {
        words.resize(3);
        std::memcpy(words.data(), data, 12);
    });
    CMUndoRegister(8, [](const void* data, uint32_t) {
        std::memcpy(&value, data, sizeof value);
        // The text starts right behind the 2-byte value.
        name = static_cast<const char*>(data) + sizeof value;
    });
    BeginStep();
    const uint32_t third = 0xC0FFEE;
    ASSERT_EQ(CMSaveUndoWords(0x10203, 0x40506, &third, 2), 0u);
    ASSERT_EQ(CMSaveUndoNameEntry("Totals", 7), 0u);
    TKUndoEndStep();
    TKUndoPerform(nullptr);
    EXPECT_EQ(words, (std::vector<uint32_t>{0x10203, 0x40506, 0xC0FFEE}));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(name, "Totals");
}

TEST_F(JournalTest, AStringPoolBlockFreedUndoablyGoesWithItsStep)
{
    BeginStep();
    void* block = CMStrPoolAlloc(24);
    ASSERT_EQ(CMStrPoolFreeUndoable(block, 24), 0u);
    EXPECT_EQ(TKPoolBytesInUse(CMCoreStringPool()), 24u);
    CMUndoDiscardStep();
    EXPECT_EQ(TKPoolBytesInUse(CMCoreStringPool()), 0u);
}

TEST_F(JournalTest, StepsOfALongOperationOpenOnlyWhileJournalling)
{
    ASSERT_EQ(CMUndoBeginStep(), 0u);
    TKUndoStep* step = TKUndoNewestStep();
    ASSERT_NE(step, nullptr);
    void* block = CMHeapAlloc(CMDataHeap(), 16);
    ASSERT_EQ(CMFreeUndoable(block, CMDataHeap(), 16), 0u);
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), 16u);
    // The step is closed before it is discarded, which shows that a finished step can still be
    // dropped and its deferred free carried out.
    EXPECT_EQ(CMUndoEndStep(), 0u);
    CMUndoDiscardStep();
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), 0u);
    CMSetUndoEnabled(0);
    // Success with the switch off means only that there was nothing to do; the next line confirms
    // that no step was opened.
    EXPECT_EQ(CMUndoBeginStep(), 0u);
    EXPECT_EQ(TKUndoNewestStep(), nullptr);
    EXPECT_EQ(CMUndoEndStep(), 0u);
}

TEST_F(JournalTest, ExhaustionGivesTheCoreCodeAndTheTokenIsFreedAgain)
{
    BeginStep();
    uint32_t word = 1;
    // 65536 bytes exceed the 65464 limit, so this is refused by size alone, before any allocation
    // is made to fail.
    EXPECT_EQ(CMSaveUndoBytes(3, &word, 0x10000), kCMErrOutOfMemory);
    SvcFailAllocation(1, true);
    void* big = nullptr;
    uint32_t rc = 0;
    // Space the log already holds can still serve some records, so the loop writes until it is
    // used up. The bound of 4096 rounds keeps the test finite.
    for (int i = 0; i < 4096 && !rc; ++i) rc = CMSaveUndoReserve(3, 4000, &big);
    EXPECT_EQ(rc, kCMErrOutOfMemory);
    CMUndoTokenRecord* token = nullptr;
    EXPECT_EQ(CMUndoToken(3, 16, &token), kCMErrOutOfMemory);
    EXPECT_EQ(token, nullptr);
    // No token block may remain, whichever step of CMUndoToken failed.
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), 0u);
    SvcFailAllocation(0);
    TKUndoEndStep();
}

// The open step owns the token's block, so the pointer is valid only until the discard. The 13 and
// 40 are merely stored in the token; no handler is registered for them.
TEST_F(JournalTest, TheTokenLivesUntilTheStepIsDiscarded)
{
    BeginStep();
    CMUndoTokenRecord* token = nullptr;
    ASSERT_EQ(CMUndoToken(13, 40, &token), 0u);
    EXPECT_EQ(token->op, 13);
    EXPECT_EQ(token->size, 40);
    EXPECT_GT(TKPoolBytesInUse(CMDataHeap()), 0u);
    CMUndoDiscardStep();
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), 0u);
}

}  // namespace
