// Error frames: unwinding, re-raising, saved values and frame contexts.
#include "framework/kernel/tkframe.h"
#include "platform/services/svcframe.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <stdexcept>
#include <string>

namespace {

std::string trace;
// Clean-ups append their tag, so trace shows which ones ran and in what order.
void Note(void* r) { trace += static_cast<const char*>(r); }
void* Tag(const char* s) { return const_cast<char*>(s); }

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trace.clear();
        depth = SvcFrameDepth(nullptr);
    }
    // A test must leave as many frames as it found, so a missing pop fails here even if the test's
    // own checks hold.
    void TearDown() override { EXPECT_EQ(SvcFrameDepth(nullptr), depth); }
    size_t depth = 0;
};

}  // namespace

TEST_F(FrameTest, NestedFramesUnwindInnermostFirstAndTheCatcherSeesTheCode)
{
    // Three frames are open at the raise. The innermost runs "a", the next one "b", and the frame
    // of TKCatch "c". The clean-up registered with 0 does not run on an error, so "-" is missing.
    TKCaught caught = TKCatch([] {
        TKRegisterCleanup(Tag("c"), Note, 2);
        TKMarkScope outer;
        TKRegisterCleanup(Tag("b"), Note, 1);
        TKMarkScope inner;
        TKRegisterCleanup(Tag("a"), Note, 2);
        TKRegisterCleanup(Tag("-"), Note, 0);
        TKThrow(0x803FC129);
    });
    EXPECT_TRUE(caught);
    EXPECT_EQ(caught.code, 0x803FC129u);
    EXPECT_EQ(trace, "abc");
}

TEST_F(FrameTest, ReRaiseReachesTheOuterFrameWithTheSameCode)
{
    TKCaught outer = TKCatch([] {
        TKRegisterCleanup(Tag("o"), Note, 2);
        TKCaught inner = TKCatch([] {
            TKRegisterCleanup(Tag("i"), Note, 2);
            TKThrow(0x803FC128);
        });
        trace += "|";
        // The inner frame is gone by now, so this raise unwinds the outer one. The bar in "i|o"
        // shows that the inner clean-up had finished before.
        if (inner) TKThrow(inner.code);
    });
    EXPECT_EQ(outer.code, 0x803FC128u);
    EXPECT_EQ(trace, "i|o");
}

// The plain protocol: a catch branch that swallows the error rejoins the normal pop and
// leaves the outer frames as they were.
TEST_F(FrameTest, ACatchBranchThatRejoinsLeavesOuterFramesUntouched)
{
    TKFrame outer;
    TKMarkFrame(&outer);
    TKRegisterCleanup(Tag("o"), Note, 2);
    TKFrame frame;
    TKPushFrame(&frame);
    uint32_t code = 0;
    try {
        TKRegisterCleanup(Tag("x"), Note, 1);
        TKThrow(0x403FC101);
    } catch (const TKException&) {
        TKCatchRestoreFpu();
        code = frame.code;
    }
    // Both the normal path and the swallowed error arrive here, so the frame is popped once. Outer
    // alone remains, hence depth + 1.
    TKPopFrame(&frame);
    EXPECT_EQ(code, 0x403FC101u);
    EXPECT_EQ(trace, "x");
    EXPECT_EQ(SvcFrameDepth(nullptr), depth + 1);
    // A normal pop does not run a clean-up registered with 2, so "o" stays out of trace.
    TKPopFrame(&outer);
    EXPECT_EQ(trace, "x");
}

TEST_F(FrameTest, AForeignExceptionUnwindsFramesAsAnErrorDoes)
{
    EXPECT_THROW(TKCatch([] {
                     TKRegisterCleanup(Tag("a"), Note, 2);
                     TKMarkScope scope;
                     TKRegisterCleanup(Tag("b"), Note, 2);
                     throw std::runtime_error("not ours");
                 }),
                 std::runtime_error);
    EXPECT_EQ(trace, "ba");
}

TEST_F(FrameTest, SavedValuesComeBackOnlyWhenAnErrorUnwinds)
{
    uint32_t word = 1;
    uint8_t byte = 1;
    TKCatch([&] {
        // A body that ends normally discards the saved 1 and the new value 2 stays. In the second
        // body the raise writes the saved 1 back over the 9.
        TKFrameSaveValue(&word, sizeof word);
        word = 2;
    });
    EXPECT_EQ(word, 2u);
    TKCatch([&] {
        TKFrameSaveValue(&byte, sizeof byte);
        byte = 9;
        TKThrow(1);
    });
    EXPECT_EQ(byte, 1u);
}

TEST_F(FrameTest, WithdrawWithNothingRegisteredChangesNothing)
{
    TKCatch([] {
        TKRegisterCleanup(Tag("k"), Note, 2);
        EXPECT_EQ(TKWithdrawCleanup(Tag("other"), 0, Note), nullptr);
        // The match is withdrawn and returned, so the raise below has nothing to run. The miss
        // above left "k" registered.
        EXPECT_EQ(TKWithdrawCleanup(Tag("k"), 0, Note), Tag("k"));
        TKThrow(1);
    });
    EXPECT_EQ(trace, "");
}

TEST_F(FrameTest, TheCatchBranchGetsTheFloatingPointStateOfTheRaise)
{
    // No rounding mode has this value, so finding it afterwards would mean that the clean-up did
    // not run.
    int seen = -1;
    TKCatch([&] {
        TKRegisterCleanup(
            &seen, [](void* p) { *static_cast<int*>(p) = std::fegetround(); }, 2);
        std::fesetround(FE_UPWARD);
        TKThrow(1);
    });
    EXPECT_EQ(seen, FE_TONEAREST);  // clean-ups run on a reset unit
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    // The rounding mode would otherwise carry over into later tests.
    std::fesetround(FE_TONEAREST);
}

// Each task has its own frames: a raise in one context leaves the frames of another alone.
TEST_F(FrameTest, FrameContextsKeepTheirFramesApart)
{
    TKFrameContext* task = SvcSubAllocService().NewContext();
    TKCatch([&] {
        TKRegisterCleanup(Tag("a"), Note, 2);
        TKFrameContext* previous = TKGetFrameContext();
        TKSetFrameContext(task);
        EXPECT_EQ(TKCatch([] {
                      TKRegisterCleanup(Tag("t"), Note, 2);
                      TKThrow(0x803FC129);
                  }).code,
                  0x803FC129u);
        // The frame of the enclosing TKCatch was pushed in the previous context, so that one must
        // be current again before the body ends and the frame is popped. No error leaves this
        // body, so "a" does not run.
        TKSetFrameContext(previous);
        EXPECT_EQ(trace, "t");
    });
    EXPECT_EQ(trace, "t");
    SvcSubAllocService().DeleteContext(task);
}
