// Window timers on the test clock and across the tick count's wrap.
#include "platform/win32/w32shim.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

namespace {

std::vector<std::pair<HWND, UINT_PTR>> fired;

void RecordTimer(HWND hwnd, UINT, UINT_PTR id, DWORD) { fired.emplace_back(hwnd, id); }

// Takes every WM_TIMER due now, in the order the queue gives them.
std::vector<UINT_PTR> TakeTimers()
{
    std::vector<UINT_PTR> ids;
    MSG m;
    while (PeekMessageA(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE)) ids.push_back(m.wParam);
    return ids;
}

class W32Timers : public ::testing::TestWithParam<DWORD> {
protected:
    void SetUp() override
    {
        W32ClockSetTest(GetParam());
        fired.clear();
    }
    void TearDown() override
    {
        for (UINT_PTR id : {1, 2, 3}) KillTimer(0, id);
        TakeTimers();
        W32ClockUseSystem();
    }
};

// From an ordinary start and from just before the 32-bit wrap: the same answers.
TEST_P(W32Timers, FireInDueOrderOnTheTestClock)
{
    UINT_PTR a = SetTimer(0, 0, 125, nullptr);
    UINT_PTR b = SetTimer(0, 0, 75, nullptr);
    UINT_PTR c = SetTimer(0, 0, 75, nullptr);
    ASSERT_NE(a, b);
    EXPECT_TRUE(TakeTimers().empty());
    W32ClockStep(74);
    EXPECT_TRUE(TakeTimers().empty());
    W32ClockStep(1);  // 75: both short timers, the one set first first
    EXPECT_EQ(TakeTimers(), (std::vector<UINT_PTR>{b, c}));
    W32ClockStep(50);  // 125: the long one
    EXPECT_EQ(TakeTimers(), (std::vector<UINT_PTR>{a}));
    W32ClockStep(100);  // 225: b and c are due again (at 150), a at 250 not yet
    EXPECT_EQ(TakeTimers(), (std::vector<UINT_PTR>{b, c}));
    W32ClockStep(25);
    EXPECT_EQ(TakeTimers(), (std::vector<UINT_PTR>{a}));
    for (UINT_PTR id : {a, b, c}) EXPECT_TRUE(KillTimer(0, id));
    W32ClockStep(1000);
    EXPECT_TRUE(TakeTimers().empty());
    EXPECT_FALSE(KillTimer(0, a));
}

INSTANTIATE_TEST_SUITE_P(Start, W32Timers, ::testing::Values(1000u, 0xFFFFFFFFu - 100u));

TEST(W32TimerWrap, DueTimesAcrossTheWrapCompareUnsigned)
{
    W32ClockSetTest(0xFFFFFFF0u);
    UINT_PTR id = SetTimer(0, 0, 0x20, nullptr);  // due at 0x10, after the wrap
    W32ClockStep(0x1F);
    EXPECT_TRUE(TakeTimers().empty());
    EXPECT_EQ(GetTickCount(), 0x0Fu);
    W32ClockStep(1);
    EXPECT_EQ(TakeTimers(), (std::vector<UINT_PTR>{id}));
    KillTimer(0, id);
    W32ClockUseSystem();
}

TEST(W32TimerProc, DispatchCallsOnlyTheProcedureOfTheTimer)
{
    W32ClockSetTest(5000);
    fired.clear();
    UINT_PTR id = SetTimer(0, 0, 10, RecordTimer);
    W32ClockStep(10);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
    DispatchMessageA(&m);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].second, id);
    // A posted WM_TIMER naming some procedure is not a call into it.
    PostThreadMessageA(GetCurrentThreadId(), WM_TIMER, 99, reinterpret_cast<LPARAM>(&RecordTimer));
    ASSERT_TRUE(PeekMessageA(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
    DispatchMessageA(&m);
    EXPECT_EQ(fired.size(), 1u);
    KillTimer(0, id);
    W32ClockUseSystem();
}

// Posted messages come before timers, and a stepped clock wakes a waiting thread.
TEST(W32TimerWake, ASteppedClockEndsAWaitForATimer)
{
    W32ClockSetTest(100);
    std::promise<void> armed;
    std::promise<UINT> got;
    auto armedF = armed.get_future();
    auto gotF = got.get_future();
    std::thread loop([&] {
        SetTimer(0, 0, 200, nullptr);
        armed.set_value();
        MSG m;
        GetMessageA(&m, 0, 0, 0);
        got.set_value(m.message);
    });
    ASSERT_EQ(armedF.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    W32ClockStep(200);
    ASSERT_EQ(gotF.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "not woken by the clock";
    EXPECT_EQ(gotF.get(), WM_TIMER);
    loop.join();
    W32ClockUseSystem();
}

}  // namespace
