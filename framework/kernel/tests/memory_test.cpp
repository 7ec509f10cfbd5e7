// Kernel memory: clean-up kinds, frames, undo, the reserve and pools.
#include "framework/kernel/tests/report_fixture.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkfixpool.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "platform/services/services.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the kernel's allocator by comparing the bytes in use in a pool before and after an
// operation. The clean-up kind passed with each allocation decides who frees the block: the
// caller, the enclosing frame, an error or an undo step. SvcFailAllocation makes a chosen
// allocation fail, which drives the tests of the reserve and of errors halfway through an
// operation. Each test starts from freshly set up memory and must end at the frame depth it
// started with.
class MemoryTest : public ::testing::Test {
protected:
    // Other tests leave the kernel's memory set up, some without the reserve that their
    // exhaustion gave up: every memory test starts from memory never set up.
    void SetUp() override
    {
        TKMMTerm();
        TKMMInit();
        depth = SvcFrameDepth(nullptr);
    }
    void TearDown() override
    {
        // Switches injected failures off first, so that a failure still pending from the test
        // can't hit the clean-up.
        SvcFailAllocation(0);
        EXPECT_EQ(SvcFrameDepth(nullptr), depth);
        TKMMTerm();
    }
    // Right after set-up this is already 16384, the size of the reserve, so most tests compare
    // with a value taken beforehand and not with zero.
    static size_t General() { return TKPoolBytesInUse(kTKGeneralPool); }
    size_t depth = 0;
};

}  // namespace

TEST_F(MemoryTest, SecondInitCreatesNothing)
{
    EXPECT_TRUE(TKMemHasReserve());
    EXPECT_EQ(General(), 16384u);
    // A second call must not set aside another reserve, which would show as 32768 bytes.
    EXPECT_EQ(TKMMInit(), 1u);
    EXPECT_EQ(General(), 16384u);
    const uint32_t* heap = SvcMemoryService().HeapValues();
    EXPECT_EQ(heap[1], 256u);
    EXPECT_EQ(heap[3], 0x8000u);
}

// Kind 0 outlives its frame, kind 1 goes with it either way, kind 2 only with an error.
TEST_F(MemoryTest, KindsDecideWhenTheFrameReleasesABlock)
{
    struct Case {
        uint16_t kind;
        bool raise;
        bool released;
    } cases[] = {{0, false, false}, {0, true, false},  {1, false, true},
                 {1, true, true},   {2, false, false}, {2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.raise ? " raised" : " normal"));
        size_t before = General();
        void* block = nullptr;
        TKCaught caught = TKCatch([&] {
            // The scope opens the frame inside the catch, so it closes on both paths, at the end
            // of the body or through the throw. The block pointer lives outside, to be still known
            // afterwards.
            TKMarkScope scope;
            block = TKMemAlloc(kTKGeneralPool, 40, 0, c.kind);
            if (c.raise) TKThrow(0x803FC122);
        });
        EXPECT_EQ(bool(caught), c.raise);
        EXPECT_EQ(General(), c.released ? before : before + 40);
        // Frees by hand what the frame left, so the next case starts from the same count. Kind 2
        // without an error, for example, still holds its 40 bytes here.
        if (!c.released) TKMemFree(block);
    }
}

TEST_F(MemoryTest, ReallocOfAFrameBlockStaysTiedToItsFrame)
{
    size_t before = General();
    TKCatch([&] {
        char* p = static_cast<char*>(TKMemAlloc(kTKGeneralPool, 8, kTKMemZeroFill, 1));
        std::memcpy(p, "abcdefg", 8);
        // Growing from 8 to 100000 bytes makes a move likely, and the frame must then release the
        // new address. Zero filling also covers the added part, so the last byte is 0.
        p = static_cast<char*>(TKMemRealloc(p, 100000, kTKMemZeroFill, 1));
        EXPECT_STREQ(p, "abcdefg");
        EXPECT_EQ(p[99999], 0);
        EXPECT_EQ(TKMemSize(p), 100000u);
    });
    EXPECT_EQ(General(), before);
}

TEST_F(MemoryTest, AKindTwoBlockFreedByItsCallerIsNotFreedAgainByAnError)
{
    size_t before = General();
    TKCatch([&] {
        // Freeing the block must also drop its clean-up record. Otherwise the error raised next
        // would release the same block a second time.
        TKMemFree(TKMemAlloc(kTKGeneralPool, 16, 0, 2));
        TKThrow(0x803FC122);
    });
    EXPECT_EQ(General(), before);
}

// An undoable block belongs to the open undo step, not to the frame: an error leaves it,
// undoing the step frees it.
TEST_F(MemoryTest, UndoableBlocksGoWithTheirUndoStep)
{
    TKUndoCreate();
    // Measured after TKUndoCreate, so that the memory undo needs for itself isn't counted.
    size_t before = General();
    TKUndoBeginStep(0, kTKStepUndoable, true);
    TKCaught caught = TKCatch([] {
        TKMemAlloc(kTKGeneralPool, 48, 0, kTKCleanupUndo);
        TKThrow(0x803FC122);
    });
    EXPECT_TRUE(caught);
    // The step is still open after the error, so this block joins the first one: 2 times 48 gives
    // the 96 bytes checked below, and one undo frees both.
    TKMemAlloc(kTKGeneralPool, 48, 0, kTKCleanupUndo);
    TKUndoEndStep();
    EXPECT_EQ(General(), before + 96);
    TKUndoPerform(nullptr);
    EXPECT_EQ(General(), before);
    TKUndoTerminate();
}

// A block that moves when it grows is still the one that undoing its step frees.
TEST_F(MemoryTest, ReallocOfAnUndoableBlockKeepsItsUndoRecord)
{
    TKUndoCreate();
    size_t before = General();
    TKUndoBeginStep(0, kTKStepUndoable, true);
    auto* p = static_cast<char*>(TKMemAlloc(kTKGeneralPool, 16, kTKMemZeroFill, kTKCleanupUndo));
    std::memcpy(p, "kept", 5);
    p = static_cast<char*>(TKMemRealloc(p, 200000, kTKMemZeroFill, kTKCleanupUndo));
    EXPECT_STREQ(p, "kept");
    TKUndoEndStep();
    // The old 16 bytes are gone and just the grown block counts. Its undo record must follow the
    // new address, or undoing would free the wrong one.
    EXPECT_EQ(General(), before + 200000);
    TKUndoPerform(nullptr);
    EXPECT_EQ(General(), before);
    TKUndoTerminate();
}

TEST_F(MemoryTest, ExhaustionGivesUpTheReserveWithOneWarningThenRaises)
{
    ReportCapture capture;
    // Fails just the next allocation. The allocator then gives up the reserve and tries again, so
    // the caller still gets its block and the user sees one warning.
    SvcFailAllocation(1);
    void* block = TKMemAlloc(kTKGeneralPool, 64, 0, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(TKMemHasReserve());
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown()[0].severity, 1);
    EXPECT_EQ(capture.shown()[0].code, 0x403FC154u);
    TKMemFree(block);

    SvcFailAllocation(1);
    // With the reserve gone, a single failure is enough to raise. The error and the earlier
    // warning differ in the leading digit of the code, 8 against 4.
    TKCaught caught = TKCatch([] { TKMemAlloc(kTKObjectsPool, 64, 0, 0); });
    EXPECT_EQ(caught.code, 0x803FC154u);
    ASSERT_EQ(capture.shown().size(), 2u);
    EXPECT_EQ(capture.shown()[1].severity, 2);
}

TEST_F(MemoryTest, UntiedRequestsAnswerNullInsteadOfRaising)
{
    ReportCapture capture;
    SvcFailAllocation(1);
    // Kind 0xFFFF turns failure into a null result without any report. The reserve is given up all
    // the same, which is why the general pool drops to 0 and the next ordinary request raises.
    TKCaught caught = TKCatch([] { EXPECT_EQ(TKMemAlloc(kTKGeneralPool, 64, 0, 0xFFFF), nullptr); });
    EXPECT_FALSE(caught);
    EXPECT_FALSE(TKMemHasReserve());
    EXPECT_TRUE(capture.shown().empty());
    EXPECT_EQ(General(), 0u);

    SvcFailAllocation(1);
    caught = TKCatch([] { TKMemAlloc(kTKGeneralPool, 64, 0, 0); });
    EXPECT_EQ(caught.code, 0x803FC154u);
}

TEST_F(MemoryTest, PoolsRaiseWhenTheyCannotBeMadeAndFollowTheirKind)
{
    // The reserve doesn't help here: it is in place, yet one failure stops the pool from being
    // made. Kind 0xFFFF answers 0, kind 0 raises.
    SvcFailAllocation(1);
    EXPECT_EQ(TKPoolCreate(0, 0, "x", 0xFFFF), 0u);
    SvcFailAllocation(1);
    EXPECT_EQ(TKCatch([] { TKPoolCreate(0, 0, "x", 0); }).code, 0x803FC154u);

    TKPoolId pool = 0;
    TKCatch([&] {
        pool = TKPoolCreate(0, 0, "Scratch", 1);
        // A kind 0 block has no clean-up of its own, but it goes when the frame removes the pool
        // it lies in.
        TKMemAlloc(pool, 10, 0, 0);
        EXPECT_EQ(TKPoolBytesInUse(pool), 10u);
    });
    EXPECT_FALSE(SvcMemoryService().PoolExists(pool));
}

TEST_F(MemoryTest, APoolThatCannotBeMadeWhileMemoryStaysExhaustedRaisesWithoutRecursing)
{
    // The report's text block needs the pool of text blocks, which cannot be made either.
    ReportCapture capture;
    // With true, every allocation from the first on fails, including those made while reporting
    // the error.
    SvcFailAllocation(1, true);
    EXPECT_EQ(TKCatch([] { TKPoolCreate(0, 0, "x", 0); }).code, 0x803FC154u);
    SvcFailAllocation(0);
    EXPECT_LE(capture.shown().size(), 1u);
}

TEST_F(MemoryTest, ArraysBeyondThePoolSizesRaiseOutOfMemory)
{
    // The size is 8589934592 bytes. Cut to 32 bits it would become 0 and the request would seem to
    // succeed, so the size has to be checked before it is narrowed.
    EXPECT_EQ(TKCatch([] { TKVecAlloc(size_t(1) << 33); }).code, 0x803FC154u);
    EXPECT_EQ(TKPoolBytesInUse(kTKObjectsPool), 0u);
}

TEST_F(MemoryTest, StrDupInCopiesTheTerminatorAndGivesThreeBytesForNull)
{
    char* none = TKStrDupIn(kTKGeneralPool, 0, 0, nullptr);
    EXPECT_EQ(TKMemSize(none), 3u);
    EXPECT_EQ(none[0], '\0');
    char* abc = TKStrDupIn(kTKGeneralPool, 0, 0, "abc");
    EXPECT_EQ(TKMemSize(abc), 4u);
    EXPECT_STREQ(abc, "abc");
    TKMemFree(none);
    TKMemFree(abc);
}

// An operation with clean-ups of every kind, failed at each of its allocations in turn
// (from that allocation on, so that the reserve cannot save it): whatever point fails, no
// byte stays allocated and the result is either complete or absent.
TEST_F(MemoryTest, EveryAllocationPointFailsCleanly)
{
    struct Result {
        char* text = nullptr;
        void* kept = nullptr;
        void* undoable = nullptr;
    };
    auto operation = [](Result& out) {
        // The step begins inside the catch, unlike in UndoableBlocksGoWithTheirUndoStep. An error
        // therefore has to take the step's block along, which the loop checks before
        // TKUndoTerminate runs.
        TKUndoBeginStep(0, kTKStepUndoable, true);
        TKMarkScope scope;
        TKPoolId pool = TKPoolCreate(0, 0, "Work", 1);
        void* scratch = TKMemAlloc(pool, 256, 0, 0);
        void* onError = TKMemAlloc(kTKGeneralPool, 32, 0, 2);
        char* grown = static_cast<char*>(TKMemAlloc(kTKObjectsPool, 8, kTKMemZeroFill, 1));
        grown = static_cast<char*>(TKMemRealloc(grown, 4096, kTKMemZeroFill, 1));
        void* undoable = TKMemAlloc(kTKObjectsPool, 40, 0, kTKCleanupUndo);
        // Kind 2 frees the text if the next allocation fails and leaves it to the caller on
        // success. The kind 0 block comes after it because no later error would free that one.
        char* text = TKStrDupIn(kTKGeneralPool, 0, 2, "result");
        void* kept = TKMemAlloc(kTKObjectsPool, 24, 0, 0);
        (void)scratch;
        TKMemFree(onError);
        TKUndoEndStep();
        // Assigned in one go at the very end, so a failure at any earlier point leaves all three
        // pointers null.
        out = {text, kept, undoable};
    };
    bool completed = false;
    for (uint32_t n = 1; !completed; ++n) {
        SCOPED_TRACE(testing::Message() << "failing from allocation " << n);
        // Starts each round with new memory, because the round before may have used up the
        // reserve.
        TKMMTerm();
        TKMMInit();
        TKUndoCreate();
        size_t general = TKPoolBytesInUse(kTKGeneralPool);
        size_t objects = TKPoolBytesInUse(kTKObjectsPool);
        SvcFailAllocation(n, true);
        Result result;
        TKCaught caught = TKCatch([&] { operation(result); });
        // Read before the injection is switched off. No injected failure means that n lies past
        // the operation's last allocation, so this round ran to its end.
        completed = SvcFailuresInjected() == 0;
        SvcFailAllocation(0);
        if (completed) {
            ASSERT_FALSE(caught);
            EXPECT_STREQ(result.text, "result");
            // What remains is the undoable block of 40 bytes and the kept one of 24, together 64.
            // The grown block has gone with the frame.
            EXPECT_EQ(TKPoolBytesInUse(kTKObjectsPool), objects + 64);
            TKMemFree(result.text);
            TKMemFree(result.kept);
            TKUndoPerform(nullptr);  // undoing the step frees the undoable block
        } else {
            EXPECT_EQ(caught.code, 0x803FC154u);
            EXPECT_EQ(result.text, nullptr);
        }
        // A round that gave up the reserve ends 16384 bytes lower than it began.
        EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), general - (TKMemHasReserve() ? 0 : 16384));
        EXPECT_EQ(TKPoolBytesInUse(kTKObjectsPool), objects);
        TKUndoTerminate();
        // Stops the loop if the operation never completes.
        ASSERT_LT(n, 50u);
    }
}

// The pool operations as the sibling libraries call them: the step is the allocation flags
// word, the type the clean-up kind.
TEST_F(MemoryTest, PoolCallsOfTheSiblingLibrariesAreTheKernelsAllocation)
{
    size_t before = General();
    auto* p = static_cast<char*>(TKPoolAlloc(kTKGeneralPool, 8, kTKMemZeroFill, 0));
    EXPECT_EQ(p[7], 0);
    p = static_cast<char*>(TKPoolRealloc(p, 64, kTKMemZeroFill, 0));
    EXPECT_EQ(p[63], 0);
    EXPECT_EQ(General(), before + 64);
    TKPoolFree(p);
    EXPECT_EQ(General(), before);
    TKCatch([] {
        TKMarkScope frame;
        TKPoolAlloc(kTKGeneralPool, 32, 0, kTKCleanupFrame);  // goes with the frame
    });
    EXPECT_EQ(General(), before);
    EXPECT_EQ(TKPoolIdentity(0x1234), 0x1234u);
    void* block = TKVecAlloc(24);
    EXPECT_EQ(TKPoolBytesInUse(kTKObjectsPool), 24u);
    TKVecFree(block);
    // Freeing a null array is allowed and changes nothing.
    TKVecFree(nullptr);
    EXPECT_EQ(TKPoolBytesInUse(kTKObjectsPool), 0u);
}
