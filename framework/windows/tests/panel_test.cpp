// Popups placed beside their anchor rectangle and flipped only where the other side has room,
// a registered popup shown there by the component and its owner told of its life, and panels
// shown through the component.
#include "framework/windows/tkwinfo.h"
#include "framework/windows/tkwqcomponent_internal.h"
#include "testsupport/windows/wintest.h"

namespace {

TEST(PopupPlacement, EachModeGoesBesideTheRectangleAndFlipsOnlyWithRoom)
{
    // The flips follow from the numbers. Below a bottom edge of 595 a height of 40 would end at
    // 635, past 600, so the popup opens at 580 - 40 = 540. With the top at 30 the 40 do not fit
    // above either, and it stays at 595. To the right of 790 a width of 50 would end at 840, past
    // 800, so it opens at 700 - 50 = 650.
    const int32_t screenW = 800, screenH = 600;
    const struct {
        const char* what;
        uint32_t mode;
        // The rectangle is left, top, right, bottom. For {100, 100, 200, 120}, below gives y = 120
        // and above gives 100 - 40 = 60.
        int32_t rect[4];
        int32_t w, h, x, y;
    } cases[] = {
        {"below", kTKPopupBelow, {100, 100, 200, 120}, 50, 40, 100, 120},
        {"above", kTKPopupAbove, {100, 100, 200, 120}, 50, 40, 100, 60},
        {"left", kTKPopupLeft, {100, 100, 200, 120}, 50, 40, 50, 100},
        {"right", kTKPopupRight, {100, 100, 200, 120}, 50, 40, 200, 100},
        {"below near the bottom opens above", kTKPopupBelow, {100, 580, 200, 595}, 50, 40, 100, 540},
        {"below near the bottom, taller than the top, stays",
         kTKPopupBelow,
         {100, 30, 200, 595},
         50,
         40,
         100,
         595},
        {"left near the left edge opens at the right edge",
         kTKPopupLeft,
         {10, 100, 60, 120},
         50,
         40,
         60,
         100},
        {"right near the right edge opens left of it", kTKPopupRight, {700, 100, 790, 120}, 50, 40, 650, 100},
        {"other modes go to 0,0", 9, {100, 100, 200, 120}, 50, 40, 0, 0},
    };
    for (const auto& c : cases) {
        // Both start at -1 so that the case expecting 0,0 proves the function wrote them.
        int32_t x = -1, y = -1;
        TKPopupPosition(c.mode, c.rect, c.w, c.h, screenW, screenH, &x, &y);
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
    }
}

// Keeps the calls in their order, so a test can check that 1 came before 0 and that neither came
// twice.
class Link final : public TKPopupOwnerLink {
public:
    void PopupLives(uint32_t on) override { told.push_back(on); }
    std::vector<uint32_t> told;
};

class Panels : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        language = new TestLanguage;
    }
    // The panel manager ends while the language object still exists, and the base fixture goes
    // last.
    void TearDown() override
    {
        TKPanelManagerEnd();
        delete language;
        WindowTest::TearDown();
    }
    TestLanguage* language = nullptr;
};

TEST_F(Panels, ARegisteredPopupIsShownBesideItsAnchorAndTellsItsOwner)
{
    auto* anchor = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("anchor", 300, 200);
    Link link;
    // The listener has to exist before the popup does: the notice of its making is already heard
    // when the constructor returns.
    TestHubListener hub;
    // With the mode below, the popup's left edge is the 120 of this rectangle and its top is the
    // bottom edge, 150. The window rectangle further down is checked against these two.
    const int32_t rect[4] = {120, 130, 220, 150};
    auto* popup = new (kTKAllocUnmanaged, kTKGeneralPool)
        UIMScPopup(anchor, nullptr, 0, kTKPopupBelow, rect, kTKCollapsedRangeDialog, &link, 0);
    using Heard = std::vector<std::pair<uint32_t, uintptr_t>>;
    EXPECT_EQ(hub.heard, (Heard{{kTKNoticePopupMade, uintptr_t(popup)}}));
    ASSERT_NE(popup->iface.client, nullptr);
    EXPECT_EQ(link.popup, popup);
    popup->ShowOrDelete(1);
    // The native handle is copied out now, because ShowOrDelete(0) ends the popup. After that call
    // the popup pointer is only compared as a number and the handle is only given to IsWindow.
    HWND host = popup->iface.client->host;
    RECT r{};
    GetWindowRect(host, &r);
    EXPECT_TRUE(IsWindowVisible(host));
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 150);
    EXPECT_GT(r.right - r.left, 0);
    popup->ShowOrDelete(0);
    EXPECT_EQ(hub.heard.back(), (std::pair<uint32_t, uintptr_t>{TKNoticeRefresh, uintptr_t(popup)}));
    // The owner hears 1 when the popup is shown and 0 when it goes. Its link, set while the popup
    // was constructed, is cleared as well, so no pointer to the ended popup is left in it.
    EXPECT_EQ(link.told, (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(link.popup, nullptr);
    EXPECT_FALSE(IsWindow(host));
    delete anchor;
}

TEST_F(Panels, APanelShowsItsControlsThroughTheComponent)
{
    auto* host = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("host", 400, 200);
    auto* panel =
        new (kTKAllocUnmanaged, kTKGeneralPool) UIMScPanel(0, host, nullptr, 1, 0, 0, 300, 60, nullptr, 0);
    // The client behind the interface is checked straight after registering, with its three
    // controls, before the panel is first shown.
    panel->Register(0, kTKCollapsedRangeDialog);
    ASSERT_NE(panel->iface.client, nullptr);
    EXPECT_EQ(panel->iface.client->controls.size(), 3u);
    panel->Show(1);
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(panel->shown, 1u);
    EXPECT_EQ(TKDlgComponentVisible(&panel->iface), 1u);
    panel->Show(0);
    // A hidden panel is answered with all bits set, not with 0, so a caller cannot treat the
    // answer as a plain true or false.
    EXPECT_EQ(TKDlgComponentVisible(&panel->iface), uint32_t(-1));
    delete panel;
    delete host;
}

TEST_F(Panels, ThePropertyPanelObjectComesWithTheManagerAndAsksNothingBeforeItIsRegistered)
{
    // Asking for the object does not make the manager: the answer is null until
    // TKAppGetPanelManager has been called.
    EXPECT_EQ(TKAppGetQandel(nullptr), nullptr);
    TKcPanelManager* manager = TKAppGetPanelManager();
    TKcInfo* info = TKAppGetQandel(nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(manager->info, info);
    EXPECT_EQ(TKFrameActiveView(nullptr), info);
    // The object and its dialog interface have different addresses. The class id leads to the
    // object from either of them, while the trait leads to the interface, so the two pointers must
    // not be exchanged without a cast.
    EXPECT_EQ(info->CastTo(kTKcInfoId), info);
    EXPECT_EQ(info->CastTo(kTKTraitDialogIface), &info->iface);
    EXPECT_EQ(info->iface.Cast(kTKcInfoId), info);
    EXPECT_EQ(manager->parts.front(), &info->iface);
    EXPECT_EQ(TKDlgComponentVisible(&info->iface), uint32_t(-1));  // its panel is not shown
    EXPECT_EQ(info->iface.ComponentInfo(), 0u);
    // TearDown ends the manager once more, so this fixture relies on a second end doing no harm.
    TKPanelManagerEnd();
    EXPECT_EQ(TKAppGetQandel(nullptr), nullptr);
}

}  // namespace
