// Threads, waits, duplicated handles and critical sections.
#include "platform/win32/w32shim.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Runs short threads through the Win32 calls and checks what waits, exit codes, priorities and
// handles report about them. Small thread procedures hand their result back as the exit code,
// which the tests read after a wait. The flag and the critical section are shared globals, so each
// test sets its own one up before it starts a thread that uses it.
DWORD Twice(LPVOID p) { return 2 * *static_cast<DWORD*>(p); }

TEST(W32Threads, RunWaitAndReportTheirResult)
{
    DWORD arg = 21;
    DWORD tid = 0;
    HANDLE t = CreateThread(nullptr, 0, Twice, &arg, 0, &tid);
    ASSERT_NE(t, 0u);
    EXPECT_NE(tid, 0u);
    EXPECT_NE(tid, GetCurrentThreadId());
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(SetThreadPriority(t, THREAD_PRIORITY_ABOVE_NORMAL));
    EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_ABOVE_NORMAL);
    EXPECT_FALSE(SetThreadPriority(t, 7));
    EXPECT_TRUE(CloseHandle(t));
    EXPECT_FALSE(CloseHandle(t));
    // A closed handle fails the wait at once instead of timing out.
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_FAILED);
}

std::atomic<bool> release{false};

DWORD UntilReleased(LPVOID)
{
    while (!release.load()) Sleep(1);
    return 0;
}

TEST(W32Threads, ATimedWaitOnARunningThreadTimesOut)
{
    release = false;
    HANDLE t = CreateThread(nullptr, 0, UntilReleased, nullptr, 0, nullptr);
    // The thread cannot end while release is false, so the timeout and STILL_ACTIVE do not depend
    // on timing.
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, STILL_ACTIVE);
    // Must come before the endless wait, which would otherwise never return.
    release = true;
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    CloseHandle(t);
}

TEST(W32Threads, ADuplicatedHandleOutlivesTheOriginal)
{
    DWORD arg = 1;
    HANDLE t = CreateThread(nullptr, 0, Twice, &arg, 0, nullptr);
    HANDLE copy = 0;
    ASSERT_TRUE(
        DuplicateHandle(GetCurrentProcess(), t, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS));
    EXPECT_NE(copy, t);
    CloseHandle(t);
    // Waiting through the copy also keeps arg alive until the thread has read it.
    EXPECT_EQ(WaitForSingleObject(copy, INFINITE), WAIT_OBJECT_0);
    CloseHandle(copy);
    // The calling thread's stand-in handle becomes a real one.
    HANDLE self = 0;
    ASSERT_TRUE(
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, 0, FALSE, 0));
    // The handle names the running thread itself, which cannot have ended, so only a zero wait can
    // return here.
    EXPECT_EQ(WaitForSingleObject(self, 0), WAIT_TIMEOUT);
    CloseHandle(self);
    EXPECT_FALSE(DuplicateHandle(GetCurrentProcess(), 0x12345678u, GetCurrentProcess(), &self, 0, FALSE, 0));
    EXPECT_FALSE(DuplicateHandle(7, t, GetCurrentProcess(), &self, 0, FALSE, 0));
}

CRITICAL_SECTION section;

DWORD TryFromOtherThread(LPVOID)
{
    // Trying instead of entering lets this thread end while the section is held; the test waits
    // for it before leaving the section and would otherwise hang.
    if (!TryEnterCriticalSection(&section)) return 0;
    LeaveCriticalSection(&section);
    return 1;
}

TEST(W32CriticalSection, IsRecursiveForItsOwnerAndExcludesOthers)
{
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    LeaveCriticalSection(&section);
    HANDLE t = CreateThread(nullptr, 0, TryFromOtherThread, nullptr, 0, nullptr);
    WaitForSingleObject(t, INFINITE);
    // Starts at a value the thread never returns, so a 0 must have come from the exit code.
    DWORD got = 9;
    GetExitCodeThread(t, &got);
    EXPECT_EQ(got, 0u);  // still held once
    CloseHandle(t);
    LeaveCriticalSection(&section);
    t = CreateThread(nullptr, 0, TryFromOtherThread, nullptr, 0, nullptr);
    WaitForSingleObject(t, INFINITE);
    GetExitCodeThread(t, &got);
    EXPECT_EQ(got, 1u);
    CloseHandle(t);
    DeleteCriticalSection(&section);
}

}  // namespace
