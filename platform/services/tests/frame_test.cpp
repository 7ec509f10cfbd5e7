// The frame service: raising, normal ends, popping and withdrawing clean-ups.
#include "platform/services/services.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Exercises the frame stack of one context. Clean-ups append their letter to the shared trace, so
// its text gives the order in which they ran. Each test opens frames with SvcFramePush or
// SvcFrameMark, registers clean-ups on the innermost one and ends them by a raise or a pop. A
// caught raise leaves its frame open until SvcFrameCatchEnd, which TearDown's depth check relies
// on.
std::string trace;
void Note(void* r) { trace += static_cast<const char*>(r); }

// Each test runs in a context of its own, so that nothing is left in the default one.
class SvcFrameTest : public ::testing::Test {
protected:
    void SetUp() override { trace.clear(); }
    void TearDown() override
    {
        EXPECT_EQ(SvcFrameDepth(ctx), 0u);
        SvcSubAllocService().DeleteContext(ctx);
    }
    SvcFrameContext* ctx = SvcSubAllocService().NewContext();
};

}  // namespace

TEST_F(SvcFrameTest, RaiseRunsCleanupsInnermostFirstAndStopsAtTheCatchingFrame)
{
    SvcFrameRecord outer, inner;
    SvcFramePush(ctx, &outer);
    SvcFrameRegister(ctx, (void*)"o", Note, 2);
    SvcFrameMark(ctx, &inner);
    SvcFrameRegister(ctx, (void*)"a", Note, 1);
    SvcFrameRegister(ctx, (void*)"b", Note, 2);
    SvcFrameRegister(ctx, (void*)"z", Note, 0);
    SvcFrameMark(ctx, nullptr);
    SvcFrameRegister(ctx, (void*)"c", Note, 0x2000);
    try {
        SvcFrameRaise(ctx, 0x803FC154);
    } catch (const SvcRaise& e) {
        EXPECT_EQ(e.code, 0x803FC154u);
    }
    // z has kind 0 and does not run. The others run from the innermost frame outwards, the latest
    // first within a frame: c, then b and a, then o.
    EXPECT_EQ(trace, "cbao");
    EXPECT_EQ(outer.code, 0x803FC154u);
    // The raise clears the record it unwinds past, while the catching frame still counts as depth
    // 1.
    EXPECT_EQ(inner.depth, 0u);
    EXPECT_EQ(SvcFrameDepth(ctx), 1u);
    SvcFrameCatchEnd(ctx);
}

TEST_F(SvcFrameTest, NormalEndRunsOnlyKindOneAndForgetsSavedValues)
{
    uint32_t word = 1;
    uint16_t half = 7;
    SvcFrameRecord f;
    SvcFrameMark(ctx, &f);
    SvcFrameSaveValue(ctx, &word, 4);
    word = 2;
    SvcFrameRegister(ctx, (void*)"a", Note, 1);
    SvcFrameRegister(ctx, (void*)"b", Note, 2);
    SvcFramePop(ctx, &f);
    EXPECT_EQ(trace, "a");
    // The saved 1 is not written back at a normal end.
    EXPECT_EQ(word, 2u);

    SvcFrameRecord c;
    SvcFramePush(ctx, &c);
    SvcFrameSaveValue(ctx, &word, 4);
    SvcFrameSaveValue(ctx, &half, 2);
    word = 3;
    half = 9;
    EXPECT_THROW(SvcFrameRaise(ctx, 5), SvcRaise);
    // A raise writes back what was saved: 2 and 7, not the later 3 and 9.
    EXPECT_EQ(word, 2u);
    EXPECT_EQ(half, 7u);
    SvcFrameCatchEnd(ctx);
}

TEST_F(SvcFrameTest, PopEndsFramesLeftOpenInsideAndIgnoresStaleRecords)
{
    SvcFrameRecord outer, inner;
    SvcFrameMark(ctx, &outer);
    SvcFrameRegister(ctx, (void*)"o", Note, 1);
    SvcFrameMark(ctx, &inner);
    SvcFrameRegister(ctx, (void*)"i", Note, 1);
    SvcFramePop(ctx, nullptr);  // the innermost frame has a record: nothing happens
    EXPECT_EQ(SvcFrameDepth(ctx), 2u);
    SvcFramePop(ctx, &outer);
    EXPECT_EQ(trace, "io");
    // This record's frame already ended with the outer one, so its clean-up must not run twice.
    SvcFramePop(ctx, &inner);
    EXPECT_EQ(trace, "io");
}

TEST_F(SvcFrameTest, WithdrawAndResizeFollowTheRegistration)
{
    SvcMemory& mem = SvcMemoryService();
    SvcPool pool = mem.CreatePool("frames", 0, 0xFFFF, 0xFFFF);
    void* block = mem.Allocate(pool, 8, 0);
    SvcFrameRecord f;
    SvcFramePush(ctx, &f);
    // Nothing is registered for the block yet, so the answer is null.
    EXPECT_EQ(SvcFrameWithdraw(ctx, block, [](void*) {}), nullptr);
    SvcFrameRegister(
        ctx, block, [](void* b) { SvcMemoryService().Free(b); }, 2);
    block = SvcFrameResize(ctx, block, 1 << 20, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_THROW(SvcFrameRaise(ctx, 1), SvcRaise);
    EXPECT_EQ(mem.BlocksInUse(pool), 0u);  // the moved block was freed, not the old address
    SvcFrameCatchEnd(ctx);

    SvcFramePush(ctx, &f);
    SvcFrameRegister(ctx, (void*)"w", Note, 2);
    // Withdrawing hands the item back without running its clean-up, which is why the trace stays
    // empty after the raise.
    EXPECT_EQ(SvcFrameWithdraw(ctx, (void*)"w", Note), (void*)"w");
    EXPECT_THROW(SvcFrameRaise(ctx, 1), SvcRaise);
    EXPECT_EQ(trace, "");
    SvcFrameCatchEnd(ctx);
    mem.DestroyPool(pool);
}
