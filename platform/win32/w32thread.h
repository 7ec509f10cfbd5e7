// Threads, waiting on them, handle closing and duplication, and critical sections.
#pragma once

#include "platform/win32/w32types.h"

#include <cstddef>
#include <mutex>

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);

inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr DWORD CREATE_SUSPENDED = 0x00000004;
inline constexpr DWORD DUPLICATE_CLOSE_SOURCE = 0x00000001;
inline constexpr DWORD DUPLICATE_SAME_ACCESS = 0x00000002;

inline constexpr INT THREAD_PRIORITY_IDLE = -15;
inline constexpr INT THREAD_PRIORITY_LOWEST = -2;
inline constexpr INT THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr INT THREAD_PRIORITY_NORMAL = 0;
inline constexpr INT THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr INT THREAD_PRIORITY_HIGHEST = 2;
inline constexpr INT THREAD_PRIORITY_TIME_CRITICAL = 15;

// Starts start(param) on a new thread; answers its handle (the caller closes it) and
// its id. The security record is not used. 0 when the thread cannot be made, or for
// CREATE_SUSPENDED, which the layer does not offer.
HANDLE CreateThread(LPVOID security, size_t stackSize, LPTHREAD_START_ROUTINE start, LPVOID param,
                    DWORD flags, DWORD* threadId);
// A handle that stands for the calling thread (not to be closed).
HANDLE GetCurrentThread();
// A handle that stands for this process (not to be closed).
HANDLE GetCurrentProcess();
// Waits until the thread has ended or the time-out (INFINITE: none) passes:
// WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED for an unknown handle.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// The thread's result, or STILL_ACTIVE while it runs.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
// Records the thread's priority (THREAD_PRIORITY_*); the Linux scheduler is not asked,
// since raising a priority needs rights a user does not have.
BOOL SetThreadPriority(HANDLE thread, INT priority);
INT GetThreadPriority(HANDLE thread);  // the recorded priority
void Sleep(DWORD milliseconds);
// Closes a handle of any kind that joined through W32RegisterHandleKind, or a thread's.
BOOL CloseHandle(HANDLE handle);
// A second handle to the same object, from and into this process only.
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, HANDLE* target, DWORD access,
                     BOOL inherit, DWORD options);

// Other kinds of handles (files, processes) take part in CloseHandle, WaitForSingleObject
// and DuplicateHandle by registering once. Kinds keep disjoint handle ranges; threads
// use 0x00600000 and up. Null entries mean the kind cannot do that.
struct W32HandleKind {
    bool (*owns)(HANDLE) = nullptr;
    BOOL (*close)(HANDLE) = nullptr;
    DWORD (*wait)(HANDLE, DWORD milliseconds) = nullptr;
    HANDLE (*duplicate)(HANDLE) = nullptr;
};
void W32RegisterHandleKind(const W32HandleKind* kind);

// A recursive lock: the owning thread may enter again, and leaves as often.
struct CRITICAL_SECTION {
    alignas(std::recursive_mutex) unsigned char storage[sizeof(std::recursive_mutex)];
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
void InitializeCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);  // FALSE while another thread holds it
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
