// Sent and posted messages, the queue's waits and registered messages.
#include "platform/win32/w32shim.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

// The window procedure is a free function and cannot reach the fixture, so this pointer leads it
// to the running test's log. It is null between tests.
std::vector<UINT>* seen = nullptr;

LRESULT RecordProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Leaves out the system messages below WM_USER, which creating and destroying a window send in
    // numbers the tests do not care about.
    if (seen && message >= WM_USER) seen->push_back(message);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class W32Messages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The static registers the class once per process; a second registration under the same
        // name would fail and stop each later test in SetUp.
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
    void TearDown() override
    {
        // The pointer goes first, so nothing sent during destruction can reach the log. The queue
        // belongs to the thread and outlives the fixture, so it is emptied for the next test.
        seen = nullptr;
        DestroyWindow(hwnd);
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {}
    }
    void PumpAll()
    {
        // PeekMessageA answers false on an empty queue, so this ends rather than blocks. Keys are
        // not translated here, so no WM_CHAR is added.
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    HWND hwnd = 0;
    std::vector<UINT> log;
};

TEST_F(W32Messages, SentMessagesRunAtOncePostedOnesInOrder)
{
    PostMessageA(hwnd, WM_USER + 1, 0, 0);
    SendMessageA(hwnd, WM_USER + 2, 0, 0);
    PostMessageA(hwnd, WM_USER + 3, 0, 0);
    // The sent message ran inside SendMessageA, past the first post, which still waits; the two
    // posts then follow in their own order.
    EXPECT_EQ(log, (std::vector<UINT>{WM_USER + 2}));
    PumpAll();
    EXPECT_EQ(log, (std::vector<UINT>{WM_USER + 2, WM_USER + 1, WM_USER + 3}));
}

// The ranges the event pump asks for, on a queue holding one message of each kind.
TEST_F(W32Messages, PeekByRangeWithAndWithoutRemoval)
{
    // The number is chosen at run time from 0xC000 to 0xFFFF, so the table below has to use the
    // variable.
    const UINT registered = RegisterWindowMessageA("VynPeekRange");
    const UINT posted[] = {WM_KEYDOWN, WM_MOUSEMOVE, registered, WM_COMMAND, WM_CLOSE, 0x0400, 0x00A1};
    for (UINT m : posted) PostMessageA(hwnd, m, 0, 0);
    // The order of the cases matters, as each removes what it finds. 0x020A..0xFFFF gives 0x0400
    // only because the case before took the registered message, which was posted earlier. In
    // 0x0000..0x00FF both WM_CLOSE and 0x00A1 fit, and the earlier post wins.
    struct Case {
        UINT first, last;
        UINT expect;  // 0: nothing
    } cases[] = {
        {0x0012, 0x0012, 0},
        {0x0000, 0x00FF, WM_CLOSE},
        {0x0109, 0x01FF, WM_COMMAND},
        {0xC000, 0xFFFF, registered},
        {0x020A, 0xFFFF, 0x0400},
        {0x0100, 0x0108, WM_KEYDOWN},
        {0x0200, 0x0209, WM_MOUSEMOVE},
        {0x00A0, 0x00A9, 0x00A1},
        {0x03E0, 0x03E8, 0},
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
    // Seven cases found a message and seven were posted, so the queue must be empty now.
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
}

}  // namespace

namespace {

// Waits for a future no longer than a bound, so a lost wake-up fails instead of hanging.
template <typename T>
bool Within(std::future<T>& f)
{
    // Only waits and leaves the value in the future, so the caller still has to call get().
    return f.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

TEST(W32Queue, WaitMessageIsWokenByAPostFromAnotherThread)
{
    std::promise<DWORD> ready;
    std::promise<UINT> woke;
    auto readyF = ready.get_future();
    auto wokeF = woke.get_future();
    std::thread waiter([&] {
        MSG m;
        // Peeking marks what is in the queue as seen, so only a later post can end the wait. The
        // thread id is handed out after that.
        PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE);  // nothing is new from here on
        ready.set_value(GetCurrentThreadId());
        // It does not matter whether the post comes before or during this call: either way it is
        // new to the thread, and the wait ends.
        WaitMessage();
        woke.set_value(PeekMessageA(&m, 0, 0, 0, PM_REMOVE) ? m.message : 0);
    });
    ASSERT_TRUE(Within(readyF));
    DWORD tid = readyF.get();
    ASSERT_TRUE(PostThreadMessageA(tid, WM_USER + 7, 1, 2));
    ASSERT_TRUE(Within(wokeF)) << "WaitMessage was not woken";
    EXPECT_EQ(wokeF.get(), WM_USER + 7);
    waiter.join();
}

// Input posted from another thread is seen without a look at the queue, and only while a
// keyboard or mouse message is still in it.
TEST(W32Queue, InputStateFollowsTheKeyAndMouseMessagesWaiting)
{
    std::promise<DWORD> ready;
    std::promise<void> posted;
    // This local promise hides the log pointer of the same name; the test uses no window.
    std::promise<std::vector<BOOL>> seen;
    auto readyF = ready.get_future();
    auto postedF = posted.get_future();
    auto seenF = seen.get_future();
    std::thread worker([&] {
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {}
        std::vector<BOOL> states{GetInputState()};
        ready.set_value(GetCurrentThreadId());
        // Holds the worker until the three posts are in, so the next state does not depend on
        // timing.
        postedF.wait();
        // Asked before any peek: the key and the mouse move must count although this thread has
        // not looked at its queue since they came.
        states.push_back(GetInputState());
        // PM_NOREMOVE leaves the key release in the queue, so the input state has to stay true.
        states.push_back(PeekMessageA(&m, 0, WM_KEYUP, WM_KEYUP, PM_NOREMOVE) && GetInputState());
        PeekMessageA(&m, 0, WM_KEYUP, WM_KEYUP, PM_REMOVE);
        states.push_back(GetInputState());  // the mouse move still waits
        PeekMessageA(&m, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
        states.push_back(GetInputState());  // only WM_USER is left
        states.push_back(PeekMessageA(&m, 0, 0, 0, PM_REMOVE) && m.message == WM_USER);
        seen.set_value(states);
    });
    ASSERT_TRUE(Within(readyF));
    DWORD tid = readyF.get();
    ASSERT_TRUE(PostThreadMessageA(tid, WM_USER, 0, 0));
    ASSERT_TRUE(PostThreadMessageA(tid, WM_KEYUP, VK_SHIFT, 0));  // a release leaves no key held
    ASSERT_TRUE(PostThreadMessageA(tid, WM_MOUSEMOVE, 0, 0));
    posted.set_value();
    ASSERT_TRUE(Within(seenF));
    // In order: empty queue, input posted, key peeked at, mouse move left, only WM_USER left, and
    // WM_USER itself found.
    EXPECT_EQ(seenF.get(), (std::vector<BOOL>{FALSE, TRUE, TRUE, TRUE, FALSE, TRUE}));
    worker.join();
}

TEST(W32Queue, GetMessageBlocksUntilPostedAndEndsWithQuit)
{
    std::promise<DWORD> ready;
    std::promise<std::vector<UINT>> got;
    auto readyF = ready.get_future();
    auto gotF = got.get_future();
    std::thread loop([&] {
        ready.set_value(GetCurrentThreadId());
        std::vector<UINT> seen;
        MSG m;
        // GetMessageA answers 0 for WM_QUIT and -1 for an error, so only a positive result may
        // keep the loop going.
        while (GetMessageA(&m, 0, 0, 0) > 0) {
            seen.push_back(m.message);
            if (m.message == WM_USER + 2) PostQuitMessage(3);
        }
        // The call that ends the loop still fills m, so it now holds WM_QUIT with the exit code 3
        // in wParam.
        seen.push_back(m.message);
        seen.push_back(static_cast<UINT>(m.wParam));
        got.set_value(seen);
    });
    ASSERT_TRUE(Within(readyF));
    DWORD tid = readyF.get();
    PostThreadMessageA(tid, WM_USER + 1, 0, 0);
    PostThreadMessageA(tid, WM_USER + 2, 0, 0);
    ASSERT_TRUE(Within(gotF)) << "GetMessage was not woken";
    EXPECT_EQ(gotF.get(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_QUIT, 3}));
    loop.join();
}

TEST(W32Queue, QuitIsLeftToPeeksOutsideItsRangeButEndsAFilteredGet)
{
    PostQuitMessage(0);
    MSG m;
    // WM_QUIT is 0x0012, below this range, so the peek finds nothing and leaves the quit pending.
    EXPECT_FALSE(PeekMessageA(&m, 0, 0x0109, 0x01FF, PM_REMOVE));
    EXPECT_TRUE(PeekMessageA(&m, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    // A loop waiting only for one private message still sees the end of the loop.
    EXPECT_EQ(GetMessageA(&m, 0, 0x5FFF, 0x5FFF), 0);
    EXPECT_EQ(m.message, WM_QUIT);
    // The filtered GetMessageA used up the quit; otherwise it would end the next loop on this
    // thread.
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
}

TEST(W32Queue, WaitMessageDoesNotWakeForMessagesAlreadySeen)
{
    PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
    EXPECT_TRUE(WaitMessage());  // the post is new
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
    // Seen now: only a further post may end a wait; post it from another thread.
    DWORD tid = GetCurrentThreadId();
    std::thread poster([tid] { PostThreadMessageA(tid, WM_USER + 1, 0, 0); });
    // Joining first puts the second post in the queue before the wait begins, so a wait that
    // misses it would hang here.
    poster.join();
    EXPECT_TRUE(WaitMessage());
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
    // Being seen did not remove the first message, so it still comes out ahead of the later one.
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
}

TEST(W32Queue, PostsToUnknownTargetsFail)
{
    EXPECT_FALSE(PostMessageA(0x7FFFFFF0u, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostThreadMessageA(0xFFFFFF00u, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    EXPECT_EQ(SendMessageA(0x7FFFFFF0u, WM_USER, 0, 0), 0);
    MSG m;
    // A bad window handle gives -1, not 0, so a loop that only tests for nonzero would not stop on
    // it.
    EXPECT_EQ(GetMessageA(&m, 0x7FFFFFF0u, 0, 0), -1);
}

TEST(W32RegisteredMessages, SameNameSameNumberFromC000)
{
    UINT a = RegisterWindowMessageA("VynRegisteredA");
    UINT b = RegisterWindowMessageA("VynRegisteredB");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterWindowMessageA("VynRegisteredA"), a);
    // Names are compared without regard to case, so this spelling gets the same number.
    EXPECT_EQ(RegisterWindowMessageA("vynregistereda"), a);
    UINT fromThread = 0;
    // Numbers are shared by the threads of the process; the join makes the result ready to
    // compare.
    std::thread([&] { fromThread = RegisterWindowMessageA("VynRegisteredB"); }).join();
    EXPECT_EQ(fromThread, b);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
    EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
}

TEST(W32Keys, TranslateGivesTheCharacterNextWithShiftAndControl)
{
    DWORD tid = GetCurrentThreadId();
    auto key = [tid](UINT message, WPARAM vk) { PostThreadMessageA(tid, message, vk, 0); };
    key(WM_KEYDOWN, 'A');
    // Waits behind 'A' to show that the character is placed ahead of messages already queued: 'a'
    // has to come out before WM_USER.
    key(WM_USER, 0);
    // Nothing is pressed for real. The key state follows the key messages as they are taken out,
    // which is what turns '1' into '!' below.
    key(WM_KEYDOWN, VK_SHIFT);
    key(WM_KEYDOWN, '1');
    key(WM_KEYUP, VK_SHIFT);
    key(WM_KEYDOWN, VK_CONTROL);
    key(WM_KEYDOWN, 'C');
    key(WM_KEYUP, VK_CONTROL);
    std::vector<std::pair<UINT, WPARAM>> out;
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
        // Recorded before translating, so each key stands ahead of the character it produces.
        out.emplace_back(m.message, m.wParam);
        TranslateMessage(&m);
    }
    // With Control held a letter becomes its place in the alphabet, so 'C' gives 3. Shift and
    // Control themselves give no character.
    std::vector<std::pair<UINT, WPARAM>> want{
        {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_USER, 0},           {WM_KEYDOWN, VK_SHIFT},
        {WM_KEYDOWN, '1'}, {WM_CHAR, '!'}, {WM_KEYUP, VK_SHIFT},   {WM_KEYDOWN, VK_CONTROL},
        {WM_KEYDOWN, 'C'}, {WM_CHAR, 3},   {WM_KEYUP, VK_CONTROL},
    };
    EXPECT_EQ(out, want);
    // The high bit means held down. The release was taken out as well, so no key stays pressed for
    // later tests on this thread.
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
}

}  // namespace
