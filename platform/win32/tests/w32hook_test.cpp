// Window hooks: sent messages, keys and taken messages.
#include "platform/win32/w32shim.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the hooks saw, in order: a mark for the hook or the kind of call, then the message or the
// key. SetUp clears it before each test.
std::vector<std::pair<char, UINT>> calls;
// The call hooks are plain functions and reach their own handles through these globals, which a
// test must set before it sends messages.
HHOOK first = 0;
HHOOK second = 0;
bool eatKeys = false;

LRESULT CallFirst(INT code, WPARAM wParam, LPARAM lParam)
{
    calls.emplace_back('1', reinterpret_cast<CWPSTRUCT*>(lParam)->message);
    return CallNextHookEx(first, code, wParam, lParam);
}

LRESULT CallSecond(INT code, WPARAM wParam, LPARAM lParam)
{
    auto cwp = reinterpret_cast<CWPSTRUCT*>(lParam);
    calls.emplace_back('2', cwp->message);
    // Unhooking itself while running: the chain still goes on to the older hook.
    if (cwp->message == WM_USER + 1) UnhookWindowsHookEx(second);
    // The handle may already be unhooked at this point, and CallNextHookEx must still find the
    // older hook from it.
    return CallNextHookEx(second, code, wParam, lParam);
}

LRESULT KeyHook(INT code, WPARAM wParam, LPARAM lParam)
{
    // HC_ACTION means the key is being taken out of the queue and is logged as 'k'; a key that is
    // merely peeked at is logged as 'p'.
    calls.emplace_back(code == HC_ACTION ? 'k' : 'p', static_cast<UINT>(wParam));
    // A result other than 0 discards the key, and the hooks behind this one are not called.
    if (eatKeys && code == HC_ACTION) return 1;
    return CallNextHookEx(0, code, wParam, lParam);
}

LRESULT OuterKeyHook(INT code, WPARAM wParam, LPARAM lParam)
{
    calls.emplace_back('o', static_cast<UINT>(wParam));
    // The result of the next hook has to be passed on, or the 1 from KeyHook would be lost and the
    // key would be kept.
    return CallNextHookEx(0, code, wParam, lParam);  // the handle may be left out
}

LRESULT GetMessageHook(INT code, WPARAM wParam, LPARAM lParam)
{
    auto msg = reinterpret_cast<MSG*>(lParam);
    if (wParam == PM_REMOVE && msg->message == WM_USER + 5) msg->wParam = 55;  // hooks may change it
    return CallNextHookEx(0, code, wParam, lParam);
}

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class W32Hooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        eatKeys = false;
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "VynHookTest";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, "VynHookTest", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(hwnd);
        MSG m;
        // Messages that a test left in the queue are taken out here, so that the next test starts
        // with an empty one.
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {}
    }
    HWND hwnd = 0;
};

TEST_F(W32Hooks, CallWndProcHooksSeeSentMessagesNewestFirstUntilUnhooked)
{
    first = SetWindowsHookExA(WH_CALLWNDPROC, CallFirst, 0, GetCurrentThreadId());
    second = SetWindowsHookExA(WH_CALLWNDPROC, CallSecond, 0, GetCurrentThreadId());
    ASSERT_NE(first, 0u);
    SendMessageA(hwnd, WM_USER, 0, 0);
    SendMessageA(hwnd, WM_USER + 1, 0, 0);
    SendMessageA(hwnd, WM_USER + 2, 0, 0);
    PostMessageA(hwnd, WM_USER + 3, 0, 0);  // posted messages are not seen by these hooks
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    EXPECT_TRUE(UnhookWindowsHookEx(first));
    SendMessageA(hwnd, WM_USER + 4, 0, 0);
    // The second hook was set last and runs first. It removes itself during WM_USER + 1, so
    // WM_USER + 2 reaches the first hook alone; WM_USER + 4 is sent after both are gone and is not
    // logged.
    std::vector<std::pair<char, UINT>> want{
        {'2', WM_USER}, {'1', WM_USER}, {'2', WM_USER + 1}, {'1', WM_USER + 1}, {'1', WM_USER + 2}};
    EXPECT_EQ(calls, want);
    EXPECT_FALSE(UnhookWindowsHookEx(first));
}

TEST_F(W32Hooks, ShowWindowIsSeenByTheCallWndProcHook)
{
    first = SetWindowsHookExA(WH_CALLWNDPROC, CallFirst, 0, 0);
    ShowWindow(hwnd, SW_SHOWNA);
    UnhookWindowsHookEx(first);
    // Stops the test here if nothing was logged, since front() on an empty vector is undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().second, WM_SHOWWINDOW);
}

TEST_F(W32Hooks, AKeyboardHookSeesPeeksAndMayDiscardTakenKeys)
{
    HHOOK keys = SetWindowsHookExA(WH_KEYBOARD, KeyHook, 0, GetCurrentThreadId());
    HHOOK outer = SetWindowsHookExA(WH_KEYBOARD, OuterKeyHook, 0, 0);
    PostMessageA(hwnd, WM_KEYDOWN, 'X', 0);
    PostMessageA(hwnd, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
    eatKeys = true;
    // The hook discards the key during this call, and the same call goes on to the next message,
    // so it returns WM_USER.
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);  // the key was discarded
    // The outer hook was set last and logs first, in the peek as well as in the taking.
    EXPECT_EQ(calls, (std::vector<std::pair<char, UINT>>{{'o', 'X'}, {'p', 'X'}, {'o', 'X'}, {'k', 'X'}}));
    EXPECT_TRUE(UnhookWindowsHookEx(keys));
    EXPECT_TRUE(UnhookWindowsHookEx(outer));
}

TEST_F(W32Hooks, AKeyboardHookSeesNoCharacters)
{
    HHOOK keys = SetWindowsHookExA(WH_KEYBOARD, KeyHook, 0, GetCurrentThreadId());
    PostMessageA(hwnd, WM_CHAR, 'p', 0);  // the code of F1: still no key
    PostMessageA(hwnd, WM_SYSCHAR, 'p', 0);
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(UnhookWindowsHookEx(keys));
}

TEST_F(W32Hooks, GetMessageHooksMayChangeTheTakenMessage)
{
    HHOOK h = SetWindowsHookExA(WH_GETMESSAGE, GetMessageHook, 0, GetCurrentThreadId());
    PostMessageA(hwnd, WM_USER + 5, 1, 0);
    MSG m;
    // GetMessageA takes the message out of the queue, so the hook sees PM_REMOVE and changes
    // wParam from 1 to 55 before the caller gets it.
    ASSERT_EQ(GetMessageA(&m, 0, 0, 0), 1);
    EXPECT_EQ(m.wParam, 55u);
    UnhookWindowsHookEx(h);
}

TEST_F(W32Hooks, KindsTheLayerNeverCallsAreRefused)
{
    EXPECT_EQ(SetWindowsHookExA(5, KeyHook, 0, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_FILTER);
    // A hook without a procedure is refused even for a kind that the tests above install.
    EXPECT_EQ(SetWindowsHookExA(WH_KEYBOARD, nullptr, 0, 0), 0u);
}

}  // namespace
