#include "platform/win32/w32shim.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<UINT>* seen = nullptr;

LRESULT RecordProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (seen && message >= WM_USER) seen->push_back(message);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class W32Messages : public ::testing::Test {
protected:
    void SetUp() override {
        static ATOM cls = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = RecordProc;
            wc.lpszClassName = "VynMessageTest";
            return RegisterClassA(&wc);
        }();
        ASSERT_NE(cls, 0);
        hwnd = CreateWindowExA(0, "VynMessageTest", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
        ASSERT_NE(hwnd, 0u);
        seen = &log;
    }
    void TearDown() override {
        seen = nullptr;
        DestroyWindow(hwnd);
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
        }
    }
    void PumpAll() {
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    HWND hwnd = 0;
    std::vector<UINT> log;
};

TEST_F(W32Messages, SentMessagesRunAtOncePostedOnesInOrder) {
    PostMessageA(hwnd, WM_USER + 1, 0, 0);
    SendMessageA(hwnd, WM_USER + 2, 0, 0);
    PostMessageA(hwnd, WM_USER + 3, 0, 0);
    EXPECT_EQ(log, (std::vector<UINT>{WM_USER + 2}));
    PumpAll();
    EXPECT_EQ(log, (std::vector<UINT>{WM_USER + 2, WM_USER + 1, WM_USER + 3}));
}

// The ranges the event pump asks for, on a queue holding one message of each kind.
TEST_F(W32Messages, PeekByRangeWithAndWithoutRemoval) {
    const UINT registered = RegisterWindowMessageA("VynPeekRange");
    const UINT posted[] = {WM_KEYDOWN, WM_MOUSEMOVE, registered, WM_COMMAND, WM_CLOSE, 0x0400, 0x00A1};
    for (UINT m : posted) PostMessageA(hwnd, m, 0, 0);
    struct Case {
        UINT first, last;
        UINT expect;  // 0: nothing
    } cases[] = {
        {0x0012, 0x0012, 0},         {0x0000, 0x00FF, WM_CLOSE},   {0x0109, 0x01FF, WM_COMMAND},
        {0xC000, 0xFFFF, registered}, {0x020A, 0xFFFF, 0x0400},    {0x0100, 0x0108, WM_KEYDOWN},
        {0x0200, 0x0209, WM_MOUSEMOVE}, {0x00A0, 0x00A9, 0x00A1},  {0x03E0, 0x03E8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        MSG m{};
        BOOL found = PeekMessageA(&m, 0, c.first, c.last, PM_NOREMOVE);
        EXPECT_EQ(found != 0, c.expect != 0);
        if (found) {
            EXPECT_EQ(m.message, c.expect);
        }
        // Without removal the message stays; with removal it goes.
        EXPECT_EQ(PeekMessageA(&m, 0, c.first, c.last, PM_NOREMOVE), found);
        EXPECT_EQ(PeekMessageA(&m, 0, c.first, c.last, PM_REMOVE), found);
    }
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
}

}  // namespace
