// Focus moves with their focus and activation events, refusals, the mouse capture and the
// modal nesting, and what hiding does to the focus and the capture.
#include "framework/kernel/tkframemgr.h"
#include "testsupport/windows/wintest.h"

namespace {

using Probe = TestProbe<TKcWindow>;

Probe* Make(const char* name, TKcWindow* parent)
{
    return new (kTKAllocUnmanaged, kTKGeneralPool)
        Probe(name, kTKStyleVisible, parent, nullptr, nullptr, uint16_t(0), 0, 0, 10, 10);
}

// root -> p1 -> a, root -> p2 -> b
class Focus : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        root = Make("root", nullptr);
        p1 = Make("p1", root);
        p2 = Make("p2", root);
        a = Make("a", p1);
        b = Make("b", p2);
        for (Probe* p : {root, p1, p2, a, b}) p->noticeMask = 0xFF;  // no automatic notices in the log
    }
    void TearDown() override
    {
        for (Probe* p : {a, b, p1, p2, root}) TKWindowDestroy(p, 0);
        WindowTest::TearDown();
    }
    Probe *root, *p1, *p2, *a, *b;
};

TEST_F(Focus, ActivationGoesOnlyBelowTheCommonAncestor)
{
    TKSetFocus(a, 0);
    TestLog().clear();
    EXPECT_EQ(TKSetFocus(b, 0), a);
    EXPECT_EQ(TKGetFocus(), b);
    EXPECT_EQ(TestLog(), (std::vector<TestSeen>{{"a", kTKEventFocus, kTKFocusLost},
                                                {"a", kTKEventActivate, 0},
                                                {"p1", kTKEventActivate, 0},
                                                {"b", kTKEventActivate, 1},
                                                {"p2", kTKEventActivate, 1},
                                                {"b", kTKEventFocus, kTKFocusGained}}));
    EXPECT_TRUE(b->style & kTKStyleFocusChain);
    EXPECT_TRUE(p2->style & kTKStyleFocusChain);
    EXPECT_TRUE(root->style & kTKStyleFocusChain);  // above both, it stays in the chain
    EXPECT_FALSE(a->style & kTKStyleFocusChain);
    EXPECT_FALSE(p1->style & kTKStyleFocusChain);
}

TEST_F(Focus, WithoutEventsOnlyActivationIsSent)
{
    TKSetFocus(a, kTKFocusNoEvents);
    EXPECT_EQ(TestLog(),
              (std::vector<TestSeen>{
                  {"a", kTKEventActivate, 1}, {"p1", kTKEventActivate, 1}, {"root", kTKEventActivate, 1}}));
}

TEST_F(Focus, TheSameWindowAgainGetsCodeThree)
{
    TKSetFocus(a, 0);
    TestLog().clear();
    EXPECT_EQ(TKSetFocus(a, 0), a);
    EXPECT_EQ(TestLog(), (std::vector<TestSeen>{{"a", kTKEventFocus, kTKFocusAgain}}));
}

TEST_F(Focus, AHiddenOrDisabledWindowIsRefused)
{
    TKSetFocus(a, 0);
    TestLog().clear();
    b->style &= ~kTKStyleVisible;
    EXPECT_EQ(TKSetFocus(b, 0), a);
    b->style |= kTKStyleVisible | kTKStyleDisabled;
    EXPECT_EQ(TKSetFocus(b, 0), a);
    EXPECT_EQ(TKGetFocus(), a);
    EXPECT_TRUE(TestLog().empty());
}

TEST_F(Focus, HidingTheFocusWindowPassesTheFocusUp)
{
    TKSetFocus(a, 0);
    a->Show(0);
    EXPECT_EQ(TKGetFocus(), p1);
}

TEST_F(Focus, TheCaptureRaisesTheModalNestingOnce)
{
    const uint32_t base = TKModalCount(3);  // the global modal counter as it stands
    EXPECT_EQ(TKSetCaptureWindow(a), nullptr);
    EXPECT_EQ(TKSetCaptureWindow(b), a);
    EXPECT_EQ(TKModalCount(3), base + 1);
    EXPECT_EQ(TKSetCaptureWindow(nullptr), b);
    EXPECT_EQ(TKModalCount(3), base);
    TKSetCaptureWindow(a);
    a->Show(0);  // hiding the capture window releases the capture
    EXPECT_EQ(TKGetCaptureWindow(), nullptr);
    EXPECT_EQ(TKModalCount(3), base);
    // So does destroying it: the modal nesting does not stay raised.
    Probe* gone = Make("gone", p1);
    TKSetCaptureWindow(gone);
    TKWindowDestroy(gone, 0);
    EXPECT_EQ(TKGetCaptureWindow(), nullptr);
    EXPECT_EQ(TKModalCount(3), base);
}

TEST_F(Focus, AChildThatOutlivesItsParentNoLongerNotifiesIt)
{
    // A child its parent owned, kept when the parent goes (as an entry's edit window outlives
    // its pane): its notices, such as losing the focus when it goes, reach nobody.
    Probe* host = Make("host", root);
    Probe* kept = Make("kept", host);
    kept->noticeMask = 0;
    TKSetFocus(kept, 0);
    TKWindowDestroy(host, 0);
    EXPECT_EQ(kept->parent, nullptr);
    EXPECT_EQ(kept->owner, nullptr);
    TKSetFocus(kept, 0);
    TKSetFocus(a, 0);
    TKWindowDestroy(kept, 0);
}

TEST_F(Focus, DelegatesTakeTheFocusIntoAWindow)
{
    // p1 hands its focus to a; giving the focus into p1 ends at a.
    class Delegating : public Probe {
    public:
        using Probe::Probe;
        TKcWindow* GetFocusDelegate() override { return delegate; }
        TKcWindow* delegate = nullptr;
    };
    auto* frame = new (kTKAllocUnmanaged, kTKGeneralPool)
        Delegating("frame", kTKStyleVisible, root, nullptr, nullptr, uint16_t(0), 0, 0, 10, 10);
    Probe* view = Make("view", frame);
    frame->delegate = view;
    TKFocusWindow(frame);
    EXPECT_EQ(TKGetFocus(), view);
    EXPECT_EQ(TKFindFocusHolder(view), frame);
    TKWindowDestroy(view, 0);
    TKWindowDestroy(frame, 0);
}

// With another process's window active the framework focus moves and the native one stays.
class NativeFocus : public WindowTest {};

TEST_F(NativeFocus, TheNativeFocusFollowsOnlyWhileOurWindowIsActive)
{
    TestHost one("one", 100, 100);
    TestHost two("two", 100, 100);
    SetActiveWindow(one.nativeWindow);
    TKSetFocus(&two, 0);
    EXPECT_EQ(GetFocus(), two.nativeWindow);
    SetActiveWindow(0);
    TKSetFocus(&one, 0);
    EXPECT_EQ(TKGetFocus(), &one);
    EXPECT_NE(GetFocus(), one.nativeWindow);
}

// Disabling a window takes the native focus from the focus window inside it; enabling it
// again (a dialog closed) gives it back, so keys reach that window without a click.
TEST_F(NativeFocus, AWindowEnabledAgainGivesTheNativeFocusBackToTheFocusWindowInside)
{
    TestHost frame("frame", 100, 100);
    Probe* view = Make("view", &frame);
    SetActiveWindow(frame.nativeWindow);
    TKSetFocus(view, 0);
    ASSERT_EQ(GetFocus(), frame.nativeWindow);
    frame.Enable(0);
    EXPECT_EQ(GetFocus(), HWND(0));
    EXPECT_EQ(TKGetFocus(), view);
    frame.Enable(1);
    EXPECT_EQ(GetFocus(), frame.nativeWindow);
    EXPECT_EQ(TKGetFocus(), view);
    TKWindowDestroy(view, 0);
}

}  // namespace
