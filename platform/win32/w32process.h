// Starting programs and ending this process in the Win32 layer. Programs are started
// with posix_spawn from an argument list, never through a shell. While the layer runs
// headless (the default, and always in tests) a start is checked as for real (the program
// must exist and be executable) and then recorded instead of run.
#pragma once

#include "platform/win32/w32types.h"
#include "platform/win32/w32window.h"  // SW_ show commands

#include <string>
#include <vector>

inline constexpr DWORD CREATE_NEW_PROCESS_GROUP = 0x00000200;
inline constexpr DWORD CREATE_DEFAULT_ERROR_MODE = 0x04000000;
inline constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;

struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput, hStdOutput, hStdError;
};

struct PROCESS_INFORMATION {
    HANDLE hProcess;  // both handles are closed with CloseHandle
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};

// Starts a program: applicationName, or else the first word of commandLine, is a DOS path
// or an absolute Linux path ("X.EXE" is also found as "X"); the command line is split
// into arguments as the system's programs do (quotes, backslashes before quotes). The
// folder is a DOS path; environment is a block of "NAME=value" texts ended by an empty one
// (null: this process's). Only CREATE_NEW_PROCESS_GROUP of the flags acts. FALSE with 2,
// 3, 5 or 11 when the program cannot be started. Headless handles end at once with code 0.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPVOID processSecurity, LPVOID threadSecurity,
                    BOOL inheritHandles, DWORD flags, LPVOID environment, LPCSTR currentDirectory,
                    STARTUPINFOA* startup, PROCESS_INFORMATION* info);

// The exit code of a started program, or STILL_ACTIVE (259) while it runs.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);

// Ends the process at once with the code; stdio is flushed, nothing else is run.
[[noreturn]] void ExitProcess(UINT exitCode);

// Sounds the warning beep of the type (48: exclamation): the terminal's bell when one is
// attached and the layer is not headless. Always recorded for tests.
BOOL MessageBeep(UINT type);

// Whether programs are run (false: headless, only recorded).
void W32SetRunPrograms(bool run);
bool W32RunPrograms();

// One program start, as it was run or recorded.
struct W32ProgramStart {
    std::string verb;  // "create" for CreateProcessA, else ShellExecuteA's verb
    std::string program;  // the Linux path run (xdg-open for ShellExecuteA)
    std::vector<std::string> argv;  // arguments, argv[0] first
    std::string directory;  // the Linux folder it starts in, or ""
    INT show;
};

// Test API: the starts since the last call, oldest first (and forgets them); the same
// for the beeps' types.
std::vector<W32ProgramStart> W32TakeProgramStarts();
std::vector<UINT> W32TakeBeeps();
