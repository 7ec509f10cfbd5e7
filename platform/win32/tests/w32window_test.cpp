// Windows: creation, destruction, state, focus, subclassing, longs and texts.
#include "platform/win32/w32shim.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Drives windows through creation, focus, stacking, subclassing and destruction, and compares the
// messages they receive with exact expected lists. The shared window procedure adds each followed
// message to a global journal and passes it on to the default handling. Tests clear the journal
// just before the step they examine, so that earlier messages do not count. The last test uses a
// class of its own to check that windows belong to the thread that made them.
struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    bool operator==(const Seen&) const = default;
};
std::vector<Seen> journal;
// Answer to WM_CREATE when not zero; zero leaves the message to the default procedure.
LRESULT createAnswer = 0;

// Messages of the window's life that the tests follow.
bool Followed(UINT m)
{
    // Whole journals are compared for equality, so a message added here must also be added to the
    // expected lists of the tests that cause it.
    switch (m) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_SHOWWINDOW:
    case WM_SIZE:
    case WM_MOVE:
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        return true;
    default:
        return false;
    }
}

LRESULT JournalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The high word of WM_ACTIVATE's wParam carries the minimised state; dropping it lets entries
    // compare equal to plain values such as WA_INACTIVE.
    if (Followed(message))
        journal.push_back({hwnd, message, message == WM_ACTIVATE ? LOWORD(wParam) : wParam});
    if (message == WM_CREATE && createAnswer) return createAnswer;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class W32Windows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = JournalProc;
        // Room for two LONGs, at offsets 0 and 4; the test of the extra bytes depends on this
        // size.
        wc.cbWndExtra = 8;
        wc.lpszClassName = "VynWindowTest";
        RegisterClassA(&wc);
    }
    void SetUp() override
    {
        journal.clear();
        // A leftover -1 would make every window of the next test fail to be created.
        createAnswer = 0;
    }
    // The expected numbers in the tests follow from this rectangle: left 10, top 20, 100 by 50, so
    // right 110 and bottom 70. For a child the menu argument carries its control id.
    HWND Make(DWORD style, HWND parent, INT id = 0)
    {
        return CreateWindowExA(0, "VynWindowTest", "title", style, 10, 20, 100, 50, parent,
                               static_cast<HMENU>(id), 0, nullptr);
    }
    std::vector<UINT> MessagesOf(HWND h)
    {
        std::vector<UINT> out;
        for (auto& s : journal) {
            if (s.hwnd == h) out.push_back(s.message);
        }
        return out;
    }
};

TEST_F(W32Windows, CreationAndDestructionSendTheirMessagesInOrder)
{
    HWND top = Make(0, 0);
    ASSERT_NE(top, 0u);
    HWND child = Make(WS_CHILD, top, 7);
    HWND grandchild = Make(WS_CHILD, child, 8);
    // The window is made without WS_VISIBLE, so no show, activation or focus messages join the
    // four of creation.
    EXPECT_EQ(MessagesOf(top), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_MOVE, WM_SIZE}));
    EXPECT_EQ(GetParent(grandchild), child);
    EXPECT_EQ(GetDlgItem(top, 7), child);
    EXPECT_EQ(GetDlgCtrlID(grandchild), 8);
    EXPECT_TRUE(IsChild(top, grandchild));
    journal.clear();
    ASSERT_TRUE(DestroyWindow(top));
    // WM_DESTROY from the top down, WM_NCDESTROY from the bottom up.
    std::vector<Seen> want{{top, WM_DESTROY, 0},        {child, WM_DESTROY, 0},
                           {grandchild, WM_DESTROY, 0}, {grandchild, WM_NCDESTROY, 0},
                           {child, WM_NCDESTROY, 0},    {top, WM_NCDESTROY, 0}};
    EXPECT_EQ(journal, want);
    for (HWND h : {top, child, grandchild}) EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(W32Windows, OwnedWindowsGoBeforeTheirOwner)
{
    HWND owner = Make(0, 0);
    // With WS_POPUP instead of WS_CHILD, the parent argument names an owner: the window is not
    // inside the other one but still goes with it.
    HWND owned = Make(WS_POPUP, owner);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    journal.clear();
    DestroyWindow(owner);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), (Seen{owned, WM_DESTROY, 0}));
    EXPECT_FALSE(IsWindow(owned));
}

// A window brought to the top, by its position or by its activation, keeps the windows it
// owns (and theirs) above it; a window it does not own goes below.
TEST_F(W32Windows, OwnedWindowsStayAboveTheirOwnerWhenItComesToTheTop)
{
    HWND owner = Make(WS_VISIBLE, 0);
    HWND owned = Make(WS_POPUP | WS_VISIBLE, owner);
    HWND ownedOfOwned = Make(WS_POPUP | WS_VISIBLE, owned);
    HWND other = Make(WS_VISIBLE, 0);
    const POINT in{50, 40};  // inside all four
    // The newest window starts on top of the others at the same place.
    EXPECT_EQ(WindowFromPoint(in), other);
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(in), ownedOfOwned);
    // With the uppermost window hidden, the hit falls through to the next one, which shows that
    // owned also rose above other.
    ShowWindow(ownedOfOwned, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(in), owned);
    SetActiveWindow(other);
    EXPECT_EQ(WindowFromPoint(in), other);
    SetActiveWindow(owner);
    EXPECT_EQ(WindowFromPoint(in), owned) << "the owned window is below its owner";
    DestroyWindow(other);
    // Takes both owned windows along, so they need no calls of their own.
    DestroyWindow(owner);
}

TEST_F(W32Windows, ACreateAnswerOfMinusOneFailsTheCreation)
{
    // Make returns no handle when the procedure answers WM_CREATE with -1.
    createAnswer = -1;
    EXPECT_EQ(Make(0, 0), 0u);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
    EXPECT_EQ(CreateWindowExA(0, "VynWindowTest", "", WS_CHILD, 0, 0, 1, 1, 0, 0, 0, nullptr), 0u);
}

TEST_F(W32Windows, ShowMinimiseMaximiseRestoreSendStateAndSize)
{
    HWND w = Make(0, 0);
    journal.clear();
    // ShowWindow answers whether the window was visible before, not whether the call worked.
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), w);
    ShowWindow(w, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(w));
    RECT r{};
    GetClientRect(w, &r);
    EXPECT_EQ(r.right, 1024);
    ShowWindow(w, SW_SHOWMINIMIZED);
    EXPECT_TRUE(IsIconic(w));
    GetClientRect(w, &r);
    EXPECT_EQ(r.right, 0);
    ShowWindow(w, SW_RESTORE);
    GetWindowRect(w, &r);
    // The restore goes straight to the normal rectangle, although the window was maximised before
    // it was minimised.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{10, 20, 110, 70}));
    std::vector<WPARAM> sizes;
    for (auto& s : journal) {
        if (s.message == WM_SIZE) sizes.push_back(s.wParam);
    }
    // Just three sizes: the first plain show changes no size and so sends no WM_SIZE.
    EXPECT_EQ(sizes, (std::vector<WPARAM>{SIZE_MAXIMIZED, SIZE_MINIMIZED, SIZE_RESTORED}));
    EXPECT_EQ(MessagesOf(w).front(), WM_SHOWWINDOW);
    WINDOWPLACEMENT wp{};
    ShowWindow(w, SW_MAXIMIZE);
    ASSERT_TRUE(GetWindowPlacement(w, &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_MAXIMIZE));
    // The normal rectangle is kept while the window is maximised, so its right edge is still 10 +
    // 100.
    EXPECT_EQ(wp.rcNormalPosition.right, 110);
    DestroyWindow(w);
    EXPECT_EQ(GetActiveWindow(), 0u);
    EXPECT_EQ(GetFocus(), 0u);
}

TEST_F(W32Windows, FocusMovesWithKillAndSetFocusNamingTheOtherWindow)
{
    HWND top = Make(WS_VISIBLE, 0);
    HWND a = Make(WS_CHILD | WS_VISIBLE, top, 1);
    HWND b = Make(WS_CHILD | WS_VISIBLE, top, 2);
    SetFocus(a);
    journal.clear();
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(journal, (std::vector<Seen>{{a, WM_KILLFOCUS, b}, {b, WM_SETFOCUS, a}}));
    journal.clear();
    EnableWindow(b, FALSE);  // a disabled window loses the focus
    EXPECT_EQ(GetFocus(), 0u);
    // The focus is taken away before WM_ENABLE arrives, and no other window is given it.
    EXPECT_EQ(journal, (std::vector<Seen>{{b, WM_KILLFOCUS, 0}, {b, WM_ENABLE, FALSE}}));
    EXPECT_EQ(SetFocus(b), 0u);  // refused while disabled
    HWND other = Make(WS_VISIBLE, 0);
    // Creating a visible top-level window activates it, which sets up the switch back to top
    // below.
    EXPECT_EQ(GetActiveWindow(), other);
    journal.clear();
    SetFocus(a);  // activates its top-level window first
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(journal.front(), (Seen{other, WM_ACTIVATE, WA_INACTIVE}));
    // The activated window took the focus first (its default WM_ACTIVATE), then a.
    EXPECT_EQ(journal.back(), (Seen{a, WM_SETFOCUS, top}));
    DestroyWindow(other);
    DestroyWindow(top);
}

LRESULT subclassCalls = 0;
// The replaced procedure as the number that SetWindowLongA returns. It is not an address to call:
// W32ProcFromLong turns it back into a procedure.
LONG previousProc = 0;

// Answers WM_USER itself with a running count and hands everything else to the replaced procedure,
// so a test can tell from the answer which procedure is in place.
LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER) return ++subclassCalls;
    return CallWindowProcA(W32ProcFromLong(previousProc), hwnd, message, wParam, lParam);
}

TEST_F(W32Windows, SubclassingThroughTheProcedureLong)
{
    HWND w = Make(0, 0);
    subclassCalls = 0;
    previousProc = SetWindowLongA(w, GWL_WNDPROC, W32ProcToLong(SubclassProc));
    ASSERT_NE(previousProc, 0);
    EXPECT_EQ(W32ProcFromLong(previousProc), &JournalProc);
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 1);
    journal.clear();
    SendMessageA(w, WM_ENABLE, 1, 0);  // passed on to the old procedure
    // One entry shows that the message reached JournalProc through the subclass, and only once.
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(SetWindowLongA(w, GWL_WNDPROC, previousProc), W32ProcToLong(SubclassProc));
    // Back on JournalProc, WM_USER gets the default answer 0 instead of the next count.
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 0);
    EXPECT_EQ(SetWindowLongA(w, GWL_WNDPROC, 12345), 0);  // not a procedure number
    // The refused number has left the earlier procedure in place.
    EXPECT_EQ(GetWindowLongA(w, GWL_WNDPROC), previousProc);
    DestroyWindow(w);
}

TEST_F(W32Windows, WindowLongsAndExtraBytes)
{
    HWND w = Make(WS_BORDER, 0);
    // The answer is the previous value, so 0 shows that the extra bytes start cleared.
    EXPECT_EQ(SetWindowLongA(w, 4, 0x12345678), 0);
    EXPECT_EQ(GetWindowLongA(w, 4), 0x12345678);
    // A LONG at 5 would need bytes 5 to 8, but the last one is 7; offset 4 is the highest that
    // fits.
    EXPECT_EQ(GetWindowLongA(w, 5), 0);  // past the 8 extra bytes
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)), WS_BORDER);
    EXPECT_EQ(GetClassLongA(w, GCL_CBWNDEXTRA), 8u);
    char name[8];
    // Eight bytes hold seven characters and the terminator, so "VynWindowTest" is cut to "VynWind"
    // and 7 is returned.
    EXPECT_EQ(GetClassNameA(w, name, sizeof name), 7);
    EXPECT_STREQ(name, "VynWind");
    DestroyWindow(w);
}

TEST_F(W32Windows, TextsGoThroughTheirMessagesAndAreCut)
{
    HWND w = Make(0, 0);
    char buf[4];
    EXPECT_EQ(GetWindowTextLengthA(w), 5);
    // The buffer of 4 keeps three characters of "title" and the terminator; the count leaves the
    // terminator out.
    EXPECT_EQ(GetWindowTextA(w, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "tit");
    EXPECT_TRUE(SetWindowTextA(w, "ok"));
    EXPECT_EQ(GetWindowTextA(w, buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "ok");
    DestroyWindow(w);
}

TEST_F(W32Windows, PropertiesByNameAndAtomAreOne)
{
    ATOM tesk = GlobalAddAtomA("TESK");
    ASSERT_GE(tesk, W32_FIRST_STRING_ATOM);
    // Names match without regard to case. This second add returns the same atom and raises its
    // count to two, which is why two deletes are needed below.
    EXPECT_EQ(GlobalAddAtomA("tesk"), tesk);
    EXPECT_EQ(GlobalFindAtomA("Tesk"), tesk);
    HWND w = Make(0, 0);
    int object = 0;
    EXPECT_TRUE(SetPropA(w, MAKEINTATOM(tesk), &object));
    EXPECT_EQ(GetPropA(w, "TESK"), &object);
    EXPECT_EQ(RemovePropA(w, "tesk"), &object);
    EXPECT_EQ(GetPropA(w, MAKEINTATOM(tesk)), nullptr);
    EXPECT_FALSE(SetPropA(w, nullptr, &object));
    DestroyWindow(w);
    EXPECT_FALSE(SetPropA(w, "TESK", &object));
    // Zero means success here, not failure.
    EXPECT_EQ(GlobalDeleteAtom(tesk), 0);
    EXPECT_EQ(GlobalFindAtomA("TESK"), tesk);  // added twice, deleted once
    EXPECT_EQ(GlobalDeleteAtom(tesk), 0);
    EXPECT_EQ(GlobalFindAtomA("TESK"), 0);
    // A "#" and a number give that number itself as the atom, below the range of the string atoms.
    EXPECT_EQ(GlobalAddAtomA("#42"), 42);
}

TEST_F(W32Windows, PositionsAndTheStackOfSiblings)
{
    HWND top = Make(WS_VISIBLE, 0);
    HWND a = Make(WS_CHILD | WS_VISIBLE, top, 1);
    HWND b = Make(WS_CHILD | WS_VISIBLE, top, 2);
    EXPECT_EQ(GetWindow(top, GW_CHILD), b);  // the newest on top
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    // The second argument names the window that a is placed behind, not the one it should cover.
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // behind b
    EXPECT_EQ(GetWindow(top, GW_CHILD), b);
    POINT p{0, 0};
    ClientToScreen(b, &p);
    EXPECT_EQ(p.x, 20);  // 10 of the top-level window plus 10 of the child
    EXPECT_EQ(p.y, 40);
    // Both children cover this point, as they share one rectangle, so the hit depends on the
    // stacking just set.
    EXPECT_EQ(WindowFromPoint(POINT{25, 45}), b);
    EXPECT_EQ(WindowFromPoint(POINT{5000, 5000}), 0u);
    DestroyWindow(top);
}

}  // namespace

namespace {

TEST(W32WindowThreads, WindowsGoWithTheirThreadAndRefuseOtherThreads)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "VynThreadWindow";
    RegisterClassA(&wc);
    HWND mine = CreateWindowExA(0, "VynThreadWindow", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
    HWND theirs = 0;
    // Starts as TRUE so that the FALSE checked later must come from the call in the other thread.
    BOOL destroyedThere = TRUE;
    // Joined at once, so the results can be read without a lock and the thread has already ended
    // when its window is checked.
    std::thread([&] {
        theirs = CreateWindowExA(0, "VynThreadWindow", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
        destroyedThere = DestroyWindow(mine);  // not this thread's window
    }).join();
    EXPECT_FALSE(destroyedThere);
    EXPECT_TRUE(IsWindow(mine));
    EXPECT_NE(theirs, 0u);
    EXPECT_FALSE(IsWindow(theirs));
    // The handle outlives its window as a plain number, and posting to it fails.
    EXPECT_FALSE(PostMessageA(theirs, WM_USER, 0, 0));
    DestroyWindow(mine);
}

}  // namespace
