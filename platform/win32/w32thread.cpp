// Threads, waits, handles and critical sections.
#include "platform/win32/w32thread.h"

#include "platform/win32/w32handles.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32thread_internal.h"

#include <atomic>

#include <chrono>
#include <condition_variable>
#include <future>
#include <new>
#include <thread>
#include <vector>

namespace {

// Carries Win32 threads, waits, handles and critical sections on the C++ standard library.
// CreateThread shares one W32Thread record between the running thread and the handle table, so
// closing the handle neither stops the thread nor frees the record under it. The thread stores its
// result and done under the record's mutex and then signals ended, on which WaitForSingleObject
// waits. Waiting, closing and duplicating try thread handles first, then the registered kinds.
// W32ThreadSetQueue has to run before a thread first asks for its id if that thread is to get a
// queue.
struct W32Thread {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    DWORD exitCode = STILL_ACTIVE;
    DWORD threadId = 0;
    INT priority = THREAD_PRIORITY_NORMAL;
};

std::atomic<DWORD> nextThreadId{0x100};
std::atomic<void (*)()> makeQueue{nullptr};
std::atomic<void (*)()> endQueue{nullptr};

// ThreadOf turns this value into the caller's own record, so it means a different thread depending
// on who uses it.
constexpr HANDLE kCurrentThread = 0xFFFFFFFEu;
constexpr HANDLE kCurrentProcess = 0xFFFFFFFFu;

W32HandleTable<W32Thread>& Threads()
{
    static W32HandleTable<W32Thread> table(0x00600000, 1);
    return table;
}

std::mutex kindsMutex;
std::vector<const W32HandleKind*> kinds;

// The lock covers only the search, so a kind's wait or close runs without it. The list holds
// pointers, so a registered kind must outlive its use here.
const W32HandleKind* KindOf(HANDLE h)
{
    std::lock_guard<std::mutex> lock(kindsMutex);
    for (const W32HandleKind* k : kinds) {
        if (k->owns && k->owns(h)) return k;
    }
    return nullptr;
}

// The record of the calling thread, made on first use for threads the layer did not start.
std::shared_ptr<W32Thread>& Current()
{
    thread_local std::shared_ptr<W32Thread> self;
    if (!self) {
        self = std::make_shared<W32Thread>();
        self->threadId = GetCurrentThreadId();
    }
    return self;
}

std::shared_ptr<W32Thread> ThreadOf(HANDLE h) { return h == kCurrentThread ? Current() : Threads().Get(h); }

// Valid only between InitializeCriticalSection and DeleteCriticalSection, as the mutex lives in
// the section's raw bytes.
std::recursive_mutex& MutexOf(LPCRITICAL_SECTION s)
{
    return *std::launder(reinterpret_cast<std::recursive_mutex*>(s->storage));
}

}  // namespace

HANDLE CreateThread(LPVOID, size_t, LPTHREAD_START_ROUTINE start, LPVOID param, DWORD flags, DWORD* threadId)
{
    if (!start || (flags & CREATE_SUSPENDED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto t = std::make_shared<W32Thread>();
    auto started = std::make_shared<std::promise<DWORD>>();
    std::future<DWORD> id = started->get_future();
    try {
        std::thread([t, start, param, started] {
            // Current() first makes a record of its own, which t then replaces, so that
            // GetCurrentThread() on this thread leads to the same record as the handle.
            Current() = t;
            t->threadId = GetCurrentThreadId();
            started->set_value(t->threadId);
            DWORD result = start(param);
            // Runs before done is set, so whoever waited for the thread finds this step finished.
            if (auto end = endQueue.load()) end();
            {
                std::lock_guard<std::mutex> lock(t->mutex);
                t->exitCode = result;
                t->done = true;
            }
            t->ended.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    // Blocks until the new thread has its id. The thread may even end before the handle is added
    // below; the shared record still keeps its result.
    DWORD tid = id.get();
    if (threadId) *threadId = tid;
    return Threads().Add(t);
}

HANDLE GetCurrentThread() { return kCurrentThread; }
HANDLE GetCurrentProcess() { return kCurrentProcess; }

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    auto t = ThreadOf(handle);
    if (!t) {
        if (const W32HandleKind* k = KindOf(handle); k && k->wait) return k->wait(handle, milliseconds);
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    std::unique_lock<std::mutex> lock(t->mutex);
    // Testing the flag covers spurious wakeups and a thread that ended before the wait began. With
    // a time-out of 0 the wait is a mere poll.
    auto done = [&] { return t->done; };
    if (milliseconds == INFINITE) {
        t->ended.wait(lock, done);
        return WAIT_OBJECT_0;
    }
    return t->ended.wait_for(lock, std::chrono::milliseconds(milliseconds), done) ? WAIT_OBJECT_0
                                                                                  : WAIT_TIMEOUT;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    auto t = ThreadOf(thread);
    if (!t || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(t->mutex);
    *exitCode = t->exitCode;
    return TRUE;
}

BOOL SetThreadPriority(HANDLE thread, INT priority)
{
    auto t = ThreadOf(thread);
    // Accepts -2 to 2, -15 and 15; a priority of 5 is refused and the recorded one stays.
    bool known = (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST) ||
                 priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL;
    if (!t || !known) {
        SetLastError(t ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(t->mutex);
    t->priority = priority;
    return TRUE;
}

INT GetThreadPriority(HANDLE thread)
{
    auto t = ThreadOf(thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0x7FFFFFFF;
    }
    std::lock_guard<std::mutex> lock(t->mutex);
    return t->priority;
}

void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetCurrentThreadId()
{
    // Set before the queue is made, so the nested call gets this same id.
    thread_local const DWORD id = nextThreadId.fetch_add(1);
    thread_local bool queued = false;  // set first: making the queue asks for the id again
    if (!queued) {
        queued = true;
        if (auto make = makeQueue.load()) make();
    }
    return id;
}

void W32ThreadSetQueue(void (*make)(), void (*end)())
{
    makeQueue.store(make);
    endQueue.store(end);
}

BOOL CloseHandle(HANDLE handle)
{
    if (Threads().Remove(handle)) return TRUE;
    if (const W32HandleKind* k = KindOf(handle); k && k->close) return k->close(handle);
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, HANDLE* target, DWORD, BOOL,
                     DWORD options)
{
    if (sourceProcess != kCurrentProcess || targetProcess != kCurrentProcess || !target) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    HANDLE copy = 0;
    if (auto t = ThreadOf(source)) {
        // kCurrentThread becomes a real table handle here, which other threads can use and which
        // has to be closed.
        copy = Threads().Add(t);
    } else if (const W32HandleKind* k = KindOf(source); k && k->duplicate) {
        copy = k->duplicate(source);
    }
    if (copy == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *target = copy;
    // The source is closed only once the copy exists, so a failed call leaves it open.
    // kCurrentThread has no table entry to close.
    if ((options & DUPLICATE_CLOSE_SOURCE) && source != kCurrentThread) CloseHandle(source);
    return TRUE;
}

void W32RegisterHandleKind(const W32HandleKind* kind)
{
    if (!kind) return;
    std::lock_guard<std::mutex> lock(kindsMutex);
    kinds.push_back(kind);
}

void InitializeCriticalSection(LPCRITICAL_SECTION section) { new (section->storage) std::recursive_mutex(); }
void EnterCriticalSection(LPCRITICAL_SECTION section) { MutexOf(section).lock(); }
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section)
{
    return MutexOf(section).try_lock() ? TRUE : FALSE;
}
void LeaveCriticalSection(LPCRITICAL_SECTION section) { MutexOf(section).unlock(); }
// Only the mutex is destroyed; the bytes belong to the caller's section. No thread may still hold
// it.
void DeleteCriticalSection(LPCRITICAL_SECTION section) { MutexOf(section).~recursive_mutex(); }
