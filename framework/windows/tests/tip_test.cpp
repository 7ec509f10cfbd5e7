// Hint texts: shown in the active child's caption while the hint holds the input state
// machine's task slot, kept for one owner, ended with or without redisplay; the caption told
// only of real changes.
#include "testsupport/windows/wintest.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kFirst = 0x803FC100, kSecond = 0x803FC101;

// Notes the id of each caption change it is told of. Its answer, 7, differs from the 0 that
// TKSetCaptionById gives for no change, so a test can tell from the return value whether the
// window was asked.
class CaptionProbe : public TKcWindow {
public:
    CaptionProbe() : TKcWindow(0, nullptr, nullptr, nullptr, 0, 0, 0, 10, 10, kTKAllocUnmanaged) {}
    uint32_t CaptionChanged(uint32_t id) override
    {
        told.push_back(id);
        return 7;
    }
    std::vector<uint32_t> told;
};

class Tips : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        view = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Vyn", kTKAllocUnmanaged);
        // The hint reaches the probe through the application's active frame and that frame's
        // content object, so both links are made before a test shows a hint.
        TKGetWindowApp()->activeFrame = view;
        child = new (kTKAllocUnmanaged, kTKGeneralPool) CaptionProbe;
        view->SetContentObject(child);
        tip = new (kTKAllocUnmanaged, kTKGeneralPool) TKcTipTask(kTKAllocUnmanaged);
    }
    void TearDown() override
    {
        delete tip;
        // The child is taken out of the view before it is deleted, so the view is not destroyed
        // with a pointer to a dead child.
        view->SetContentObject(nullptr);
        delete child;
        TKWindowDestroy(view, 0);
        WindowTest::TearDown();
    }
    TKcInputStateMachine* Machine() { return static_cast<TKcInputStateMachine*>(TKGetWindowApp()->input); }
    // A caption that was never set and an empty one both read as "".
    std::string Caption() const { return child->captionText ? child->captionText : ""; }
    TestLanguage language;
    CaptionProbe* child = nullptr;
    TKcAppMDIView* view = nullptr;
    TKcTipTask* tip = nullptr;
    // The owners serve only as identities: a hint is kept or replaced by which of the two asked
    // for it.
    TKcObject ownerA{kTKAllocUnmanaged}, ownerB{kTKAllocUnmanaged};
    const int32_t rect[4] = {1, 2, 30, 20};
};

TEST_F(Tips, AHintOfItsOwnTextShowsAsItIsAndEndsAsAnyHint)
{
    TKTipShowText(tip, "https://example.org/", &ownerA, rect);
    EXPECT_EQ(tip->active, 1u);
    // A hint given as literal text has no string id, so the id field stays 0.
    EXPECT_EQ(tip->text, 0u);
    EXPECT_EQ(Machine()->currentTask, tip);
    EXPECT_EQ(Caption(), "https://example.org/");
    TKTipShowText(tip, "other", &ownerA, rect);  // the same owner: nothing changes
    EXPECT_EQ(Caption(), "https://example.org/");
    TKTipShow(tip, kFirst, &ownerB, rect);  // another owner's hint takes over
    char text[256];
    TKLoadStringTrunc(kFirst, text, sizeof text);
    EXPECT_EQ(Caption(), text);
    TKTipEnd(tip, 1);
    EXPECT_EQ(Caption(), "");
}

TEST_F(Tips, AHintShowsInTheActiveChildAndHoldsTheTaskSlot)
{
    TKTipShow(tip, kFirst, &ownerA, rect);
    EXPECT_EQ(tip->active, 1u);
    EXPECT_EQ(Machine()->currentTask, tip);
    EXPECT_EQ(child->told, std::vector<uint32_t>{kFirst});
    char text[256];
    TKLoadStringTrunc(kFirst, text, sizeof text);
    EXPECT_EQ(Caption(), text);
    EXPECT_FALSE(Caption().empty());
    EXPECT_EQ(tip->rect[2], 30);

    TKTipShow(tip, kSecond, &ownerA, rect);  // the same owner: nothing changes
    EXPECT_EQ(child->told.size(), 1u);
    EXPECT_EQ(tip->text, kFirst);

    TKTipShow(tip, kSecond, &ownerB, rect);  // another owner: the first hint ends first
    // No 0 stands between the two ids: the first hint ends without redisplay, and the caption goes
    // straight from one text to the next.
    EXPECT_EQ(child->told, (std::vector<uint32_t>{kFirst, kSecond}));
    EXPECT_EQ(tip->owner, &ownerB);

    TKTipEnd(tip, 1);
    EXPECT_EQ(tip->active, 0u);
    EXPECT_EQ(Machine()->currentTask, nullptr);
    EXPECT_EQ(child->told.back(), 0u);
    EXPECT_EQ(Caption(), "");
    TKTipEnd(tip, 1);  // not active: nothing
    // The three entries are kFirst, kSecond and the 0 of the first ending; the second call to
    // TKTipEnd added none.
    EXPECT_EQ(child->told.size(), 3u);
}

TEST_F(Tips, EndingWithoutRedisplayLeavesTheCaption)
{
    TKTipShow(tip, kFirst, &ownerA, rect);
    TKTipEnd(tip, 0);
    EXPECT_EQ(Machine()->currentTask, nullptr);
    EXPECT_EQ(child->told, std::vector<uint32_t>{kFirst});
    // Only the task slot was given up. The probe heard of no second change, so the hint's text
    // still stands in the caption.
    EXPECT_FALSE(Caption().empty());
}

TEST_F(Tips, AnotherTaskInTheSlotKeepsTheHintAway)
{
    TKcTipTask other(kTKAllocUnmanaged);
    TKTipShow(&other, kSecond, &ownerB, rect);
    TKTipShow(tip, kFirst, &ownerA, rect);
    EXPECT_EQ(tip->active, 0u);
    EXPECT_EQ(Machine()->currentTask, &other);
    // The other task is a local object, so it must leave the slot before it goes out of scope, or
    // the state machine would keep a pointer to it.
    TKTipEnd(&other, 0);
}

TEST_F(Tips, WithoutAnActiveChildTheHintStaysActiveUnseen)
{
    // The probe is detached but still alive, so the test can check that it heard nothing.
    view->SetContentObject(nullptr);
    TKTipShow(tip, kFirst, &ownerA, rect);
    EXPECT_EQ(tip->active, 1u);
    EXPECT_EQ(Machine()->currentTask, tip);
    EXPECT_TRUE(child->told.empty());
    // Ends the hint with redisplay asked for although there is no child to redisplay, and frees
    // the slot before TearDown deletes the task.
    TKTipEnd(tip, 1);
}

TEST_F(Tips, TheCaptionIsToldOnlyOfRealChanges)
{
    EXPECT_EQ(TKSetCaptionById(child, 0), 0u);  // empty already
    // The 7 is the probe's own answer handed back; setting the same id again returns 0 without
    // asking the probe.
    EXPECT_EQ(TKSetCaptionById(child, kFirst), 7u);
    EXPECT_EQ(TKSetCaptionById(child, kFirst), 0u);
    EXPECT_EQ(TKSetCaptionById(child, 0), 7u);
    EXPECT_EQ(child->told, (std::vector<uint32_t>{kFirst, 0}));
}

}  // namespace
