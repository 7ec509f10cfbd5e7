// Document windows in the main frame: where each new one opens (the cascade rule, the
// default size in a small client, a saved placement), cascading, tiling and closing them, and
// the main frame's placement kept from one run to the next through the registry.
#include "testsupport/shell/app_fixture.h"

#include "shell/vrdmainframe.h"

#include "framework/windows/tkwframe.h"
#include "platform/win32/w32mdi.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32window.h"

#include <vector>

namespace {

struct Rect {
    int32_t x, y, width, height;
    bool operator==(const Rect&) const = default;
};

void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

class DocWindowsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        ASSERT_NE(MainFrame(), nullptr);
        step = GetSystemMetrics(SM_CYSIZE) + GetSystemMetrics(SM_CYFRAME);
    }
    HWND Client() { return MainFrame()->MdiClient(); }
    // Gives the main frame's client the size.
    void SizeClient(int32_t width, int32_t height)
    {
        RECT frame{}, client{};
        GetWindowRect(MainFrame()->nativeWindow, &frame);
        GetClientRect(Client(), &client);
        SetWindowPos(MainFrame()->nativeWindow, 0, 0, 0, frame.right - frame.left + width - client.right,
                     frame.bottom - frame.top + height - client.bottom, SWP_NOZORDER | SWP_NOMOVE);
        GetClientRect(Client(), &client);
        ASSERT_EQ(client.right, width);
        ASSERT_EQ(client.bottom, height);
    }
    // A new document with one view, its window opened in the main frame.
    VRDcCNVDS* Open()
    {
        auto* document = static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
        EXPECT_NE(document, nullptr);
        documents.push_back(document);
        auto* view = static_cast<VRDcCNVDS*>(
            static_cast<TKcObject*>(TKDSetNewView(document, document, 0, true)->CastTo(kVRDcCNVDSId)));
        return view;
    }
    VRDcCNVDS* OpenWindow(const int32_t* placement = nullptr)
    {
        VRDcCNVDS* view = Open();
        if (placement) std::memcpy(view->rect, placement, sizeof view->rect);
        app->OpenViewWindow(view);
        EXPECT_NE(view->frame, nullptr);
        return view;
    }
    Rect Placed(VRDcCNVDS* view)
    {
        RECT r{};
        GetWindowRect(view->frame->nativeWindow, &r);
        POINT at{r.left, r.top};
        ScreenToClient(Client(), &at);
        return {at.x, at.y, r.right - r.left, r.bottom - r.top};
    }
    void TearDown() override
    {
        for (VRDcCNVardle* d : documents) delete d;
        AppTest::TearDown();
    }
    std::vector<VRDcCNVardle*> documents;
    int32_t step = 0;
};

TEST_F(DocWindowsTest, WindowsOpenByTheCascadeRule)
{
    SizeClient(600, 400);
    VRDcCNVDS* first = OpenWindow();
    EXPECT_EQ(Placed(first), (Rect{0, 0, 600 - step, 400 - step}));
    VRDcCNVDS* second = OpenWindow();
    EXPECT_EQ(Placed(second), (Rect{step, step, 600 - 2 * step, 400 - 2 * step}));
    // A maximised active child: the new window opens where that child stands.
    SendMessageA(Client(), WM_MDIMAXIMIZE, WPARAM(second->frame->nativeWindow), 0);
    int32_t rect[4] = {};
    VRDCascadePlacement(MainFrame(), rect);
    EXPECT_EQ((Rect{rect[0], rect[1], rect[2], rect[3]}), (Rect{step, step, 600 - step, 400 - step}));
}

// With this system's metrics (a step of 22 pixels) a second window of a 160 by 300 client
// would be 116 pixels wide, under the 125 the rule asks for: the system sizes it; in a client
// 169 pixels wide it gets the 125 pixels that are left.
TEST_F(DocWindowsTest, ASecondWindowInASmallClientGetsTheDefaultSize)
{
    SizeClient(160, 300);
    OpenWindow();
    int32_t rect[4] = {};
    VRDCascadePlacement(MainFrame(), rect);
    EXPECT_EQ((Rect{rect[0], rect[1], rect[2], rect[3]}),
              (Rect{step, step, kVRDDefaultPlace, kVRDDefaultPlace}));
    SizeClient(169, 300);
    VRDCascadePlacement(MainFrame(), rect);
    EXPECT_EQ((Rect{rect[0], rect[1], rect[2], rect[3]}), (Rect{step, step, 125, 300 - 2 * step}));
}

TEST_F(DocWindowsTest, ASavedPlacementStandsWhenItLiesInsideTheClient)
{
    SizeClient(600, 400);
    const int32_t inside[4] = {40, 50, 200, 150};
    EXPECT_EQ(Placed(OpenWindow(inside)), (Rect{40, 50, 200, 150}));
    const int32_t outside[4] = {5, 5, 200, 150};  // too near the corner: the rule places it
    EXPECT_EQ(Placed(OpenWindow(outside)),
              (Rect{step + 40, step + 50, 600 - 2 * step - 40, 400 - 2 * step - 50}));
}

TEST_F(DocWindowsTest, WindowsCascadeTileAndClose)
{
    SizeClient(600, 400);
    VRDcCNVDS* a = OpenWindow();
    VRDcCNVDS* b = OpenWindow();
    VRDcCNVDS* c = OpenWindow();
    TKCascade(MainFrame());
    Rect ra = Placed(a), rb = Placed(b), rc = Placed(c);
    EXPECT_EQ(rb.width, ra.width);
    EXPECT_EQ(rc.height, ra.height);
    EXPECT_NE(ra.x, rb.x);
    EXPECT_NE(rb.y, rc.y);
    TKTile(MainFrame(), true);
    ra = Placed(a), rb = Placed(b), rc = Placed(c);
    // Side by side: they share the client without overlapping.
    EXPECT_EQ(ra.width + rb.width + rc.width, 600);
    EXPECT_EQ(ra.height, 400);
    // Closing a document's view takes its window out of the client.
    HWND closed = b->frame->nativeWindow;
    documents[1]->DeleteChild(b, 0);
    EXPECT_FALSE(IsWindow(closed));
    int children = 0;
    for (HWND w = GetWindow(Client(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++children;
    EXPECT_EQ(children, 2);
}

TEST_F(DocWindowsTest, TheMainFramesPlacementIsKeptForTheNextRun)
{
    SetWindowPos(MainFrame()->nativeWindow, 0, 30, 40, 500, 350, SWP_NOZORDER);
    Stop();
    Start();
    RECT r{};
    GetWindowRect(MainFrame()->nativeWindow, &r);
    EXPECT_EQ((Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}), (Rect{30, 40, 500, 350}));
    EXPECT_FALSE(IsZoomed(MainFrame()->nativeWindow));
    ShowWindow(MainFrame()->nativeWindow, SW_MAXIMIZE);
    Stop();
    Start();
    EXPECT_TRUE(IsZoomed(MainFrame()->nativeWindow));
}

}  // namespace
