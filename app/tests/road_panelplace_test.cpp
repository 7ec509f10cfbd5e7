// Where the property panel opens: the first time clear of the cells at the top left where the
// work is, inside the main frame; afterwards where a person last left it, across a restart.
#include "road_fixture.h"

#include "framework/windows/tkwinfo.h"
#include "platform/win32/w32window.h"

#include "road_xvfb.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace {

class PanelPlace : public RoadTest {
protected:
    HWND Panel()
    {
        TKcInfo* info = TKAppGetQandel(nullptr);
        return info ? HWND(uintptr_t(info->iface.ComponentInfo())) : 0;
    }
    void BackToA1(BKcMViewDSet* book)
    {
        const POINT a1 = CellPoint(book, 0, 0);
        W32InputMouseButton(W32_BUTTON_LEFT, true, a1.x, a1.y);
        Turn();
        W32InputMouseButton(W32_BUTTON_LEFT, false, a1.x, a1.y);
        Turn();
    }
    // Started with an entry in A1 and the panel opened by Edit > Properties.
    BKcMViewDSet* OpenPanel(DisplayKind kind = DisplayKind::Headless)
    {
        if (!Start("", kind)) return nullptr;
        Click(MainWindow(), 300, 300);
        Stroke(VK_HOME, false, true);
        Enter("7");
        Stroke(VK_UP);
        PickFromMenu('E', 'O');
        return Panel() && IsWindowVisible(Panel()) ? Workbook() : nullptr;
    }
    // Whether the panel covers the middle of one of the cells A1, B2 and C3.
    bool CoversTopLeftCells(BKcMViewDSet* book)
    {
        const RECT panel = PanelRect();
        for (uint32_t cell = 0; cell < 3; ++cell) {
            const POINT at = CellPoint(book, cell, cell);
            if (at.x >= panel.left && at.x < panel.right && at.y >= panel.top && at.y < panel.bottom)
                return true;
        }
        return false;
    }
    RECT PanelRect()
    {
        RECT r{};
        GetWindowRect(Panel(), &r);
        return r;
    }
};

TEST_F(PanelPlace, FirstItOpensClearOfTheTopLeftCellsThenWhereItWasLeft)
{
    BKcMViewDSet* book = OpenPanel();
    ASSERT_NE(book, nullptr) << "Edit > Properties opens the panel";
    RECT frame{};
    GetWindowRect(MainWindow(), &frame);
    const RECT panel = PanelRect();
    EXPECT_GE(panel.left, frame.left);
    EXPECT_LE(panel.right, frame.right) << "the panel lies inside the main frame";
    EXPECT_FALSE(CoversTopLeftCells(book));

    // Moved and closed, it opens there again, after a restart too.
    const LONG left = frame.left + 40, top = frame.top + 300;
    SetWindowPos(Panel(), 0, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(Panel(), WM_CLOSE, 0, 0);
    Turn();
    Stop();
    DisplayStop();
    ASSERT_NE(OpenPanel(), nullptr);
    EXPECT_EQ(PanelRect().left, left);
    EXPECT_EQ(PanelRect().top, top);
}

// A document window that is not maximised lies at the frame's top left: the panel stays clear
// of its cells too.
TEST_F(PanelPlace, ItStaysClearOfASmallDocumentWindowsCells)
{
    ASSERT_TRUE(Start());
    ShowWindow(DocumentFrame(), SW_RESTORE);
    SetWindowPos(DocumentFrame(), 0, 0, 0, 420, 320, SWP_NOZORDER);
    Turn();
    RECT document{}, frame{};
    GetWindowRect(DocumentFrame(), &document);
    GetWindowRect(MainWindow(), &frame);
    ASSERT_LT(document.right - document.left, (frame.right - frame.left) * 3 / 4)
        << "the window is not smaller";
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 10, 10);
    BackToA1(book);
    PickFromMenu('E', 'O');
    ASSERT_TRUE(Panel() && IsWindowVisible(Panel()));
    EXPECT_FALSE(CoversTopLeftCells(book));
}

// In a real window the panel appears where it was placed, not at the screen's corner first.
TEST_F(PanelPlace, OnTheDisplayItShowsWhereItWasPlaced)
{
    XvfbServer server;
    if (server.Display().empty()) GTEST_SKIP() << "Xvfb could not start";
    struct StopFirst {
        RoadApp& road;
        ~StopFirst()
        {
            // What was typed is not kept: no question at the quit, which a window would ask.
            if (road.app)
                for (VRDcCNVardle* doc : road.Documents()) doc->NoteModified(1, 0);
            if (road.app) road.Stop();
            DisplayStop();
            setenv("VYN_DISPLAY", "headless", 1);
        }
    } stopFirst{*this};
    unsetenv("VYN_DISPLAY");
    ASSERT_NE(OpenPanel(DisplayKind::Sdl), nullptr);
    ASSERT_EQ(DisplayCurrent(), DisplayKind::Sdl);
    const auto native = Window(DisplayNativeWindow(Panel()));
    ASSERT_NE(native, Window(0));
    Display* x = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(x, nullptr);
    int left = -1, top = -1;
    for (int i = 0; i < 40; ++i) {
        Turn();
        usleep(5000);
        Window child = 0;
        XTranslateCoordinates(x, native, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    }
    XCloseDisplay(x);
    const RECT panel = PanelRect();
    EXPECT_NEAR(left, panel.left, 32) << "the panel's window is not where it was placed";
    EXPECT_NEAR(top, panel.top, 40) << "the panel's window is not where it was placed";
}

}  // namespace
