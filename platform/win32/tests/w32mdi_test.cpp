// The MDI client and its children.
#include "platform/win32/w32shim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises MDI frames, the MDI client and its children through messages, as a program would.
// FrameProc hands its messages to the default frame procedure together with the current client,
// and ChildProc records activations and system commands before the default child procedure runs.
// SetUp builds a frame with one client, NewChild asks that client for children, and Active asks it
// which child is active. The records and the client handle are shared by the file, so they are
// reset around each test.
struct Activation {
    HWND child;
    HWND losing;
    HWND gaining;
    bool operator==(const Activation&) const = default;
};
std::vector<Activation> activations;
std::vector<WPARAM> sysCommands;
// What FrameProc passes on as the frame's client. It is 0 while the frame itself is being created,
// and has to be set before a test relies on the frame forwarding anything.
HWND clientOfFrame = 0;

// WM_MDIACTIVATE reaches both children of a change, with the one losing in wParam and the one
// gaining in lParam. Storing the receiver too shows who was told and in which order.
LRESULT ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MDIACTIVATE)
        activations.push_back({hwnd, static_cast<HWND>(wParam), static_cast<HWND>(lParam)});
    if (message == WM_SYSCOMMAND) sysCommands.push_back(wParam);
    return DefMDIChildProcA(hwnd, message, wParam, lParam);
}

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProcA(hwnd, clientOfFrame, message, wParam, lParam);
}

class W32Mdi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The static initializer runs once for the process, so the two classes are registered by
        // the first test and reused by the others.
        static bool registered = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = FrameProc;
            wc.lpszClassName = "VynMdiFrame";
            RegisterClassA(&wc);
            wc.lpfnWndProc = ChildProc;
            wc.lpszClassName = "VynMdiChild";
            RegisterClassA(&wc);
            return true;
        }();
        ASSERT_TRUE(registered);
        activations.clear();
        sysCommands.clear();
        frame = CreateWindowExA(0, "VynMdiFrame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                                0, 0, 0, nullptr);
        // No window menu, and 0xFF00 as the id of the first child; later children count up from
        // there.
        CLIENTCREATESTRUCT ccs{0, 0xFF00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800,
                                 600, frame, 1, 0, &ccs);
        clientOfFrame = client;
        ASSERT_NE(client, 0u);
    }
    void TearDown() override
    {
        // Destroying the frame takes the client and the children with it. The handle is cleared
        // afterwards, because FrameProc still runs during the destruction.
        DestroyWindow(frame);
        clientOfFrame = 0;
    }
    // The client creates the child, so it gets its id, default place and activation from there.
    // CW_USEDEFAULT leaves position and size to the client, which gives three quarters of its own
    // size.
    HWND NewChild(LPCSTR title, DWORD style = 0)
    {
        MDICREATESTRUCTA mc{"VynMdiChild", title, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, style, 0};
        return static_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)));
    }
    // Returns 0 when there is no child. The pointer may be null if only the window is wanted;
    // otherwise it receives whether that child is maximised.
    HWND Active(BOOL* maximized = nullptr)
    {
        return static_cast<HWND>(
            SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    }
    HWND frame = 0;
    HWND client = 0;
};

TEST_F(W32Mdi, AChildMadeThroughTheClientIsShownActiveAndNumbered)
{
    HWND a = NewChild("a");
    ASSERT_NE(a, 0u);
    EXPECT_EQ(GetParent(a), client);
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_EQ(GetDlgCtrlID(a), 0xFF00);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(a, GWL_EXSTYLE)) & WS_EX_MDICHILD, WS_EX_MDICHILD);
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(GetFocus(), a);
    HWND b = NewChild("b");
    EXPECT_EQ(GetDlgCtrlID(b), 0xFF01);
    EXPECT_EQ(Active(), b);
    // The first child gains with nobody losing, so only one message is sent. For the second, the
    // old child is told first and then the new one, both with the same pair of windows.
    EXPECT_EQ(activations, (std::vector<Activation>{{a, 0, a}, {a, a, b}, {b, a, b}}));
    char title[8];
    GetWindowTextA(b, title, sizeof title);
    EXPECT_STREQ(title, "b");
}

// The window behind, drawing over all of itself, leaves the one in front as it is, also when
// the client lets its children choose their own styles.
TEST_F(W32Mdi, AChildDrawsNothingOverTheChildInFrontOfIt)
{
    // Each pass makes a client of its own, points FrameProc at it and destroys it at the end, so
    // the children of one style cannot cover those of the other.
    for (DWORD clientStyle : {DWORD(0), MDIS_ALLCHILDSTYLES}) {
        SCOPED_TRACE(clientStyle);
        CLIENTCREATESTRUCT ccs{0, 0xFF00};
        client =
            CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | clientStyle, 0,
                            0, 800, 600, frame, 2, 0, &ccs);
        clientOfFrame = client;
        HWND behind = NewChild("behind");
        HWND front = NewChild("front");
        ASSERT_EQ(Active(), front);
        constexpr COLORREF kMark = RGB(1, 2, 3);
        HBRUSH mark = CreateSolidBrush(kMark);
        HDC dc = GetDC(behind);
        // Larger than any child here, so the fill would cover the whole of the window behind,
        // including the part under the front one, if nothing clipped it.
        RECT all{0, 0, 2000, 2000};
        FillRect(dc, &all, mark);
        ReleaseDC(behind, dc);
        DeleteObject(mark);
        // The front window's client centre, in the behind window's client coordinates.
        RECT inFront{};
        GetClientRect(front, &inFront);
        POINT centre{inFront.right / 2, inFront.bottom / 2};
        // The two children have different origins, so the point goes by way of screen coordinates.
        ClientToScreen(front, &centre);
        ScreenToClient(behind, &centre);
        HDC check = GetDC(behind);
        // GetPixel gives CLR_INVALID for a point outside the clipping region, which shows that the
        // region leaves out the covered part.
        EXPECT_EQ(GetPixel(check, centre.x, centre.y), CLR_INVALID);  // not drawable: covered
        ReleaseDC(behind, check);
        HDC frontDc = GetDC(front);
        EXPECT_NE(GetPixel(frontDc, inFront.right / 2, inFront.bottom / 2), kMark);
        ReleaseDC(front, frontDc);
        DestroyWindow(client);
    }
}

TEST_F(W32Mdi, MaximisedStateFollowsTheActiveChild)
{
    HWND a = NewChild("a", WS_MAXIMIZE);
    BOOL maximized = FALSE;
    EXPECT_EQ(Active(&maximized), a);
    EXPECT_TRUE(maximized);
    RECT r{};
    GetClientRect(a, &r);
    // A maximised child's client area spans the full 800 of the MDI client; its borders lie
    // outside.
    EXPECT_EQ(r.right, 800);
    HWND b = NewChild("b");
    // The new child takes over the maximised state and the old one gives it up, so just one is
    // maximised at a time.
    EXPECT_TRUE(IsZoomed(b));
    EXPECT_FALSE(IsZoomed(a));
}

// While the active child is maximised the frame's title carries the child's in brackets; the
// frame keeps its own title for when none is.
TEST_F(W32Mdi, TheFrameTitleTakesAMaximisedChildsCaption)
{
    const auto title = [&] {
        char text[64] = {};
        GetWindowTextA(frame, text, sizeof text);
        return std::string(text);
    };
    HWND a = NewChild("a");
    EXPECT_EQ(title(), "frame");
    SendMessageA(client, WM_MDIMAXIMIZE, a, 0);
    EXPECT_EQ(title(), "frame - [a]");
    SetWindowTextA(a, "Budget");
    EXPECT_EQ(title(), "frame - [Budget]");
    // Sets only the frame's own part of the title; the child's part is put behind it again.
    SetWindowTextA(frame, "Program");
    EXPECT_EQ(title(), "Program - [Budget]");
    HWND b = NewChild("b");  // opens maximised after a maximised one
    EXPECT_EQ(title(), "Program - [b]");
    SendMessageA(client, WM_MDIACTIVATE, a, 0);
    EXPECT_EQ(title(), "Program - [Budget]");
    ShowWindow(a, SW_RESTORE);
    EXPECT_EQ(title(), "Program");
    ShowWindow(a, SW_MAXIMIZE);
    // Destroying the maximised active child hands both activation and the maximised state to b, so
    // the brackets stay and only the name changes.
    SendMessageA(client, WM_MDIDESTROY, a, 0);
    EXPECT_EQ(title(), "Program - [b]");
    SendMessageA(client, WM_MDIDESTROY, b, 0);
    EXPECT_EQ(title(), "Program");
}

TEST_F(W32Mdi, NextWindowKeysCloseAndDestroyGoThroughTheClient)
{
    HWND a = NewChild("a");
    HWND b = NewChild("b");
    HWND c = NewChild("c");
    // Ctrl+F6 to the next child, Ctrl+F4 to close: key state comes from taken key messages.
    PostMessageA(frame, WM_KEYDOWN, VK_CONTROL, 0);
    MSG m;
    // Posting does not change the key state. Taking the message does, and TranslateMDISysAccel
    // reads that state to see Ctrl held.
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
    MSG f6{frame, WM_KEYDOWN, static_cast<WPARAM>(VK_F6), 0, 0, {0, 0}};
    EXPECT_TRUE(TranslateMDISysAccel(client, &f6));
    EXPECT_EQ(sysCommands, (std::vector<WPARAM>{SC_NEXTWINDOW}));
    EXPECT_EQ(Active(), a);  // the one at the bottom of the stack
    MSG f4{frame, WM_KEYDOWN, static_cast<WPARAM>(VK_F4), 0, 0, {0, 0}};
    // Closes the active child, which is a since the Ctrl+F6 above, and the client must choose
    // another to activate.
    EXPECT_TRUE(TranslateMDISysAccel(client, &f4));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_NE(Active(), 0u);
    MSG plain{frame, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    // False tells the message loop that the key is not one of these accelerators and is to be
    // handled as usual, even with Ctrl down.
    EXPECT_FALSE(TranslateMDISysAccel(client, &plain));
    PostMessageA(frame, WM_KEYUP, VK_CONTROL, 0);
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
    // The same message as before, refused now because the release of Ctrl has been taken from the
    // queue.
    EXPECT_FALSE(TranslateMDISysAccel(client, &f4));
    SendMessageA(client, WM_MDIDESTROY, b, 0);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(Active(), c);
    SendMessageA(client, WM_MDIDESTROY, c, 0);
    EXPECT_EQ(Active(), 0u);
}

TEST_F(W32Mdi, RaisingAChildActivatesItAndIconicChildrenHaveNoClientArea)
{
    HWND a = NewChild("a");
    HWND b = NewChild("b");
    ASSERT_EQ(Active(), b);
    // The flags make the zeros for place and size count for nothing, so this only raises the
    // child, and raising alone must activate it.
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // WM_CHILDACTIVATE
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(GetFocus(), a);
    HWND icon = NewChild("icon", WS_MINIMIZE);
    EXPECT_TRUE(IsIconic(icon));
    RECT r{};
    GetClientRect(icon, &r);
    EXPECT_EQ(r.right, 0);
    SendMessageA(client, WM_MDIRESTORE, icon, 0);
    GetWindowRect(icon, &r);
    // Restored from an icon it gets the default width, 800 * 3 / 4 = 600, as it never had another
    // size.
    EXPECT_EQ(r.right - r.left, 600);  // three quarters of the client
    GetClientRect(icon, &r);
    EXPECT_GT(r.right, 0);
}

TEST_F(W32Mdi, TileAndCascadeShareTheClientArea)
{
    HWND a = NewChild("a");
    HWND b = NewChild("b");
    SendMessageA(client, WM_MDITILE, MDITILE_VERTICAL, 0);
    RECT ra{}, rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    // Vertical tiling puts the children side by side, so their widths add up to the client's 800
    // while each is the full 600 high.
    EXPECT_EQ(ra.right - ra.left + rb.right - rb.left, 800);
    EXPECT_EQ(ra.bottom - ra.top, 600);
    SendMessageA(client, WM_MDICASCADE, 0, 0);
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    EXPECT_NE(ra.left, rb.left);
    // Cascading undoes the tiled size: the children go back to three quarters of the width, each
    // shifted from the one before.
    EXPECT_EQ(ra.right - ra.left, 600);
}

TEST_F(W32Mdi, TheFrameSizesItsClientAndActivatesByWindowMenuId)
{
    HWND a = NewChild("a");
    NewChild("b");
    // 0xFF00 is the id of the first child. The frame's default procedure passes such a command to
    // the client, which activates the child with that id.
    SendMessageA(frame, WM_COMMAND, 0xFF00, 0);
    EXPECT_EQ(Active(), a);
    SetWindowPos(frame, 0, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    RECT r{}, inside{};
    GetClientRect(client, &r);
    GetClientRect(frame, &inside);  // the frame's caption and border take their share
    EXPECT_EQ(r.right, inside.right);
    EXPECT_EQ(r.bottom, inside.bottom);
    EXPECT_LT(inside.right, 640);
}

TEST_F(W32Mdi, TheWindowMenuListsTheDocumentsAndTheFrameTakesTheMenuBar)
{
    HMENU bar = CreateMenu();
    HMENU window = CreatePopupMenu();
    AppendMenuA(window, MF_STRING, 50, "&Tile");
    AppendMenuA(bar, MF_POPUP, window, "&Window");
    // The bar goes in wParam and the popup that lists the documents in lParam. The client gives
    // the bar to the frame.
    SendMessageA(client, WM_MDISETMENU, bar, static_cast<LPARAM>(window));
    EXPECT_EQ(GetMenu(frame), bar);
    HWND a = NewChild("alpha");
    NewChild("beta");
    ASSERT_EQ(GetMenuItemCount(window), 4);  // Tile, a separator and the two documents
    char text[32] = {};
    GetMenuStringA(window, 2, text, sizeof text, MF_BYPOSITION);
    // The entries are numbered from 1, with the digit as the access key. Positions 0 and 1 hold
    // Tile and the separator, so alpha is at 2 and beta at 3.
    EXPECT_STREQ(text, "&1 alpha");
    EXPECT_EQ(GetMenuState(window, 3, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);  // beta is active
    // Its entry chosen from the menu activates the document.
    SendMessageA(frame, WM_COMMAND, GetMenuItemID(window, 2), 0);
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(GetMenuState(window, 2, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
    SendMessageA(client, WM_MDIDESTROY, a, 0);
    // Tile, the separator and beta are left, as the entry of a destroyed child goes with it.
    EXPECT_EQ(GetMenuItemCount(window), 3);
}

}  // namespace
