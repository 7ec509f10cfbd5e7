// The button: a mouse click and the Space key toggle a latching button and send their notices,
// a non-latching one keeps its state, a press dragged off it ends without a click, the drag
// events over it, its value and command value, enabling; and a control window that passes the
// focus on in the direction its parent moves it.
#include "testsupport/windows/wintest.h"

#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/wsm.h"

#include <tuple>

namespace {

using Owner = NoticeOwner;

// Fixture with a host window that carries the button and a separate owner that records the notices
// it gets. Each test makes its own button with Make, so the first state can differ.
class Button : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        host = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("host", 300, 200);
        owner = new (kTKAllocUnmanaged, kTKGeneralPool)
            Owner("owner", 0u, nullptr, nullptr, nullptr, uint16_t(0), 0, 0, 10, 10);
        // Handles the messages that creating the windows left queued, so they don't mix with the
        // input a test sends.
        W32TestPump();
    }
    void TearDown() override
    {
        // The button goes before the owner and host it refers to. A test that destroys its button
        // itself must set the pointer to null, or it would be destroyed twice.
        if (button) TKWindowDestroy(button, 0);
        TKWindowDestroy(owner, 0);
        TKWindowDestroy(host, 0);
        WindowTest::TearDown();
    }
    void Make(uint32_t firstState)
    {
        button = new (kTKAllocUnmanaged, kTKGeneralPool) TKcButton(
            kTKStyleVisible, host, owner, nullptr, 7, 20, 20, 80, 30, 0, firstState, "OK", kTKAllocUnmanaged);
        W32TestPump();
    }
    // The latched value, read through the public getter; Look reads the drawn state from the state
    // bits. The tests check both because they can differ, as for a non-latching button after a
    // click.
    bool On() const { return button->GetValue(kTKButtonValueOn); }
    bool Look() const { return button->buttonState & kTKButtonStateLook; }
    TestHost* host = nullptr;
    Owner* owner = nullptr;
    TKcButton* button = nullptr;
};

TEST_F(Button, AClickTogglesALatchingButtonAfterItsPress)
{
    Make(0);
    EXPECT_TRUE(button->options & kTKControlFocusMark) << "a button always draws a focus mark";
    W32TestClick(button->nativeWindow, 10, 10);
    EXPECT_TRUE(On());
    EXPECT_FALSE(Look());
    // Order matters here: the press is reported before the click.
    ASSERT_EQ(owner->Bits(), (std::vector<uint32_t>{kTKNoticeButtonPressed, kTKNoticeButtonClicked}));
    EXPECT_EQ(std::get<0>(owner->notices.back()), kTKNoticeButton);
    EXPECT_EQ(TKGetCaptureWindow(), nullptr) << "the capture is given back";
    // The second click starts from the on state and brings the button back to off, which shows a
    // toggle rather than a set.
    W32TestClick(button->nativeWindow, 10, 10);
    EXPECT_FALSE(On());
}

TEST_F(Button, ANonLatchingButtonKeepsItsStateAndAfterAMouseClickItsLook)
{
    Make(kTKButtonStateNonLatching);
    W32TestClick(button->nativeWindow, 10, 10);
    W32TestClick(button->nativeWindow, 10, 10);
    EXPECT_FALSE(On());
    EXPECT_TRUE(Look()) << "until the owner changes it";
    EXPECT_EQ(owner->Bits(), (std::vector<uint32_t>{kTKNoticeButtonPressed, kTKNoticeButtonClicked,
                                                    kTKNoticeButtonPressed, kTKNoticeButtonClicked}));
    // The mouse clicks left the look on. It is switched off and the notices are emptied, so what
    // follows comes from the Space key alone.
    TKButtonSetLook(button, false);
    TKSetFocus(button, 0);
    W32TestPump();
    owner->notices.clear();
    W32TestStroke(VK_SPACE);
    W32TestPump();
    EXPECT_FALSE(Look()) << "after a Space click the look is off";
    EXPECT_FALSE(On());
    // Unlike a mouse click, a Space stroke sends no pressed notice, only the click.
    EXPECT_EQ(owner->Bits(), (std::vector<uint32_t>{kTKNoticeButtonClicked}));
}

TEST_F(Button, SpaceTogglesALatchingButtonWhenReleased)
{
    Make(0);
    TKSetFocus(button, 0);
    W32TestPump();
    EXPECT_TRUE(button->options & kTKControlHasFocus);
    owner->notices.clear();
    W32TestStroke(VK_SPACE);
    W32TestPump();
    EXPECT_TRUE(On());
    EXPECT_FALSE(Look());
    EXPECT_EQ(owner->Bits(), (std::vector<uint32_t>{kTKNoticeButtonClicked}));
}

TEST_F(Button, APressDraggedOffTheButtonEndsWithoutAClick)
{
    Make(0);
    // The button is 80 by 30, so a release at (150, 10) lies outside it and one at (70, 20),
    // further down, lies inside.
    W32TestDrag(button->nativeWindow, POINT{10, 10}, POINT{150, 10});
    EXPECT_FALSE(Look());
    EXPECT_FALSE(On());
    EXPECT_EQ(owner->Bits(), (std::vector<uint32_t>{kTKNoticeButtonPressed}));
    W32TestDrag(button->nativeWindow, POINT{10, 10}, POINT{70, 20});
    EXPECT_TRUE(On()) << "released inside after moving within";
}

TEST_F(Button, DragEventsOverTheButtonSetItsLookAndBecomeNotices)
{
    Make(0);
    struct Case {
        uint32_t kind;
        uint32_t bit;
        bool look;
    };
    // The cases run in order on one button, each starting from the look the last one left. The
    // second enter switches the look on again after the drop, so that the leave has something to
    // switch off.
    const Case cases[] = {
        {kTKEventDragEnter, kTKNoticeButtonDragEnter, true},
        {kTKEventDragOver, kTKNoticeButtonDragOver, true},
        {kTKEventDrop, kTKNoticeButtonDrop, false},
        {kTKEventDragEnter, kTKNoticeButtonDragEnter, true},
        {kTKEventDragLeave, kTKNoticeButtonDragLeave, false},
    };
    for (const Case& c : cases) {
        owner->notices.clear();
        TKEventRecord e(c.kind);
        e.target = button;
        EXPECT_EQ(TKWindowDispatchEvent(button, &e), 1u) << c.kind;
        EXPECT_EQ(Look(), c.look) << c.kind;
        ASSERT_EQ(owner->notices.size(), 1u) << c.kind;
        // The notice carries the address of the event record itself, so the owner can read the
        // drag event from it.
        EXPECT_EQ(owner->notices[0],
                  std::make_tuple(kTKNoticeButton, c.bit, reinterpret_cast<uintptr_t>(&e)));
    }
    EXPECT_FALSE(On()) << "a drop clicks nothing";
}

TEST_F(Button, ValueCommandValueAndEnabling)
{
    Make(0);
    button->SetValue(1, kTKButtonValueOn);
    EXPECT_EQ(button->GetValue(kTKButtonValueOn), 1u);
    // Kind 1 is not the on value, so this 0 must not switch the button off.
    button->SetValue(0, 1);
    EXPECT_EQ(button->GetValue(1), 0u) << "other kinds are ignored";
    EXPECT_TRUE(On());
    button->SetCommandValue(0x1234);
    EXPECT_TRUE(button->buttonState & kTKButtonStateCommand);
    EXPECT_EQ(button->commandValue, 0x1234u);
    // 0x01234000 is 0x1234 shifted left by 12 bits, which is how this class id matches the command
    // value set above.
    EXPECT_EQ(button->AcceptsClass(0x01234000), 1u);
    WSMHANDLE manager = WSMInit(0);  // as a dialog gives its controls
    // The style manager must be on the button's context before Enable, since the text style is
    // looked up in it below: the same element reads 159 while disabled and 239 once enabled again.
    WGLSetStyleMgr(button->context, manager);
    button->Enable(0);
    EXPECT_TRUE(button->Disabled());
    EXPECT_EQ(WSMElemQuery(manager, button->textStyle, 14), 159);
    button->Enable(1);
    EXPECT_FALSE(button->Disabled());
    EXPECT_EQ(WSMElemQuery(manager, button->textStyle, 14), 239);
    // Destroyed here rather than in TearDown, so that the button is gone before the style manager
    // its context uses is ended.
    TKWindowDestroy(button, 0);
    button = nullptr;
    WSMTerm(manager);
}

TEST_F(Button, AControlThatPassesTheFocusFollowsItsParentsDirection)
{
    // The left edge is 10 + 40 * id, so ids 1 to 3 stand at 50, 90 and 130 and, being 30 wide,
    // don't overlap. Passing the previous button as after fixes the sibling order.
    auto make = [&](TKcWindow* after, uint16_t id, uint32_t options) {
        return new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcButton(kTKStyleVisible, host, owner, after, id, 10 + 40 * id, 100, 30, 20, options, 0, nullptr,
                      kTKAllocUnmanaged);
    };
    TKcButton* first = make(nullptr, 1, 0);
    TKcButton* middle = make(first, 2, kTKControlPassesFocus);
    TKcButton* last = make(middle, 3, 0);
    ASSERT_EQ(middle->prevSibling, first);
    TKSetFocus(middle, 0);
    W32TestPump();
    EXPECT_EQ(GetFocus(), last->nativeWindow);
    // The direction is read from the parent's state: without this bit the middle button hands the
    // focus to the next sibling, with it to the previous one.
    host->state |= kTKStateFocusBackwards;
    TKSetFocus(middle, 0);
    W32TestPump();
    host->state &= ~uint32_t(kTKStateFocusBackwards);
    EXPECT_EQ(GetFocus(), first->nativeWindow);
    // These buttons are not in the fixture's button member, so TearDown does not destroy them.
    TKWindowDestroy(last, 0);
    TKWindowDestroy(middle, 0);
    TKWindowDestroy(first, 0);
}

}  // namespace
