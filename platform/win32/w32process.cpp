// Starting programs, their exit codes, ending the process and beeps.
#include "platform/win32/w32process.h"
#include "platform/win32/w32handles.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32process_internal.h"
#include "platform/win32/w32thread.h"

#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

extern char** environ;

namespace {

constexpr HANDLE kFirstProcess = 0x00800000;

// A started program; a reaper thread waits for its end, so no child is left a zombie.
struct Process {
    std::mutex mutex;
    std::condition_variable ended;
    bool running = false;
    DWORD exitCode = 0;
};

struct Programs {
    std::mutex mutex;
    std::vector<W32ProgramStart> starts;
    std::vector<UINT> beeps;
    std::atomic<bool> run{false};
    W32HandleTable<Process> handles{kFirstProcess, 1};
};

Programs& Progs()
{
    static Programs p;
    return p;
}

bool OwnsHandle(HANDLE h) { return h >= kFirstProcess && h < kFirstProcess + 0x00100000; }

BOOL CloseProcess(HANDLE h) { return Progs().handles.Remove(h) ? TRUE : FALSE; }

DWORD WaitProcess(HANDLE h, DWORD ms)
{
    auto p = Progs().handles.Get(h);
    if (!p) return WAIT_FAILED;
    std::unique_lock<std::mutex> lock(p->mutex);
    auto done = [&] { return !p->running; };
    if (ms == INFINITE)
        p->ended.wait(lock, done);
    else if (!p->ended.wait_for(lock, std::chrono::milliseconds(ms), done))
        return WAIT_TIMEOUT;
    return WAIT_OBJECT_0;
}

HANDLE DuplicateProcess(HANDLE h)
{
    auto p = Progs().handles.Get(h);
    return p ? Progs().handles.Add(p) : 0;
}

const W32HandleKind kProcessKind{
    .owns = OwnsHandle, .close = CloseProcess, .wait = WaitProcess, .duplicate = DuplicateProcess};

void RegisterKind()
{
    static std::once_flag once;
    std::call_once(once, [] { W32RegisterHandleKind(&kProcessKind); });
}

DWORD ErrorOfErrno(int err)
{
    switch (err) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENOEXEC:
        return ERROR_BAD_FORMAT;
    default:
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

// Splits a command line as the system's programs do: blanks separate arguments, quotes
// group, 2n backslashes before a quote give n and the quote acts, 2n+1 give n and a
// literal quote; other backslashes are kept. The program's name takes no escapes.
std::vector<std::string> SplitCommandLine(const char* line)
{
    std::vector<std::string> args;
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return args;
    std::string first;
    if (*p == '"') {
        for (++p; *p && *p != '"'; ++p) first += *p;
        if (*p) ++p;
    } else {
        for (; *p && *p != ' ' && *p != '\t'; ++p) first += *p;
    }
    args.push_back(first);
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        std::string arg;
        bool quoted = false;
        for (; *p && (quoted || (*p != ' ' && *p != '\t')); ++p) {
            size_t slashes = 0;
            while (p[slashes] == '\\') ++slashes;
            if (p[slashes] == '"') {
                arg.append(slashes / 2, '\\');
                p += slashes;
                if (slashes % 2)
                    arg += '"';
                else if (quoted && p[1] == '"')
                    arg += '"', ++p;
                else
                    quoted = !quoted;
            } else if (slashes) {
                arg.append(slashes, '\\');
                p += slashes - 1;
            } else {
                arg += *p;
            }
        }
        args.push_back(arg);
    }
    return args;
}

bool EndsWithExe(const std::string& name)
{
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0;
}

// The Linux file of a DOS or absolute Linux path, when it exists.
bool ExistingFile(const std::string& name, std::string& path)
{
    if (name[0] == '/')
        path = name;
    else if (!W32DosToLinux(name.c_str(), path))
        return false;
    return access(path.c_str(), F_OK) == 0;
}

// The Linux file of a program named by a DOS path or an absolute Linux path; "X.EXE"
// names the program "X" as well.
DWORD ProgramPath(const std::string& name, std::string& path)
{
    // Bare names would depend on a search path; programs are started by full path.
    if (name.empty() || (name[0] != '/' && name.find_first_of("\\:") == std::string::npos))
        return ERROR_FILE_NOT_FOUND;
    if (ExistingFile(name, path)) return ERROR_SUCCESS;
    DWORD error = name[0] == '/' ? ERROR_FILE_NOT_FOUND : GetLastError();
    std::string bare;
    if (EndsWithExe(name) && ExistingFile(name.substr(0, name.size() - 4), bare)) {
        path = bare;
        return ERROR_SUCCESS;
    }
    if (!path.empty()) return ERROR_SUCCESS;  // mapped but missing: the start reports it
    return error ? error : ERROR_FILE_NOT_FOUND;
}

std::vector<std::string> EnvironmentBlock(const char* block)
{
    std::vector<std::string> env;
    for (const char* p = block; *p; p += std::strlen(p) + 1) env.emplace_back(p);
    return env;
}

}  // namespace

DWORD W32StartProgram(const W32ProgramStart& start, const std::vector<std::string>* env, bool newGroup,
                      bool checkProgram, HANDLE* handle, DWORD* pid)
{
    RegisterKind();
    struct stat st {};
    if (checkProgram || Progs().run) {
        if (stat(start.program.c_str(), &st) != 0) return ErrorOfErrno(errno);
        if (!S_ISREG(st.st_mode) || access(start.program.c_str(), X_OK) != 0) return ERROR_ACCESS_DENIED;
    }
    if (!start.directory.empty() && access(start.directory.c_str(), X_OK) != 0) return ERROR_PATH_NOT_FOUND;
    auto process = std::make_shared<Process>();
    pid_t child = 0;
    if (Progs().run) {
        std::vector<char*> argv, envp;
        for (const std::string& a : start.argv) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (env) {
            for (const std::string& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
            envp.push_back(nullptr);
        }
        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attr;
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
        if (!start.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, start.directory.c_str());
        if (newGroup) {
            posix_spawnattr_setpgroup(&attr, 0);
            posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        }
        int err = posix_spawn(&child, start.program.c_str(), &actions, &attr, argv.data(),
                              env ? envp.data() : environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        if (err != 0) return ErrorOfErrno(err);
        process->running = true;
        std::thread([process, child] {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
            std::lock_guard<std::mutex> lock(process->mutex);
            process->exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 1;
            process->running = false;
            process->ended.notify_all();
        }).detach();
    } else {
        std::lock_guard<std::mutex> lock(Progs().mutex);
        Progs().starts.push_back(start);
    }
    if (handle) *handle = Progs().handles.Add(process);
    if (pid) *pid = static_cast<DWORD>(child);
    return ERROR_SUCCESS;
}

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPVOID, LPVOID, BOOL, DWORD flags,
                    LPVOID environment, LPCSTR currentDirectory, STARTUPINFOA* startup,
                    PROCESS_INFORMATION* info)
{
    W32ProgramStart start;
    start.verb = "create";
    start.argv = SplitCommandLine(commandLine ? commandLine : "");
    std::string name = applicationName ? applicationName : start.argv.empty() ? "" : start.argv[0];
    if (start.argv.empty()) start.argv.push_back(name);
    DWORD error = ProgramPath(name, start.program);
    if (error == ERROR_SUCCESS && currentDirectory && *currentDirectory &&
        !W32DosToLinux(currentDirectory, start.directory))
        error = ERROR_PATH_NOT_FOUND;
    start.show = startup && (startup->dwFlags & STARTF_USESHOWWINDOW) ? startup->wShowWindow : SW_SHOWNORMAL;
    std::vector<std::string> env;
    if (environment) env = EnvironmentBlock(static_cast<const char*>(environment));
    HANDLE process = 0;
    DWORD pid = 0;
    if (error == ERROR_SUCCESS)
        error = W32StartProgram(start, environment ? &env : nullptr, (flags & CREATE_NEW_PROCESS_GROUP) != 0,
                                true, &process, &pid);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    if (info) {
        info->hProcess = process;
        info->hThread = DuplicateProcess(process);
        info->dwProcessId = pid;
        info->dwThreadId = pid;
    } else {
        CloseProcess(process);
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE handle, DWORD* exitCode)
{
    auto p = Progs().handles.Get(handle);
    if (!p || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(p->mutex);
    *exitCode = p->running ? STILL_ACTIVE : p->exitCode;
    return TRUE;
}

void ExitProcess(UINT exitCode)
{
    std::fflush(nullptr);
    _exit(static_cast<int>(exitCode));
}

BOOL MessageBeep(UINT type)
{
    {
        std::lock_guard<std::mutex> lock(Progs().mutex);
        Progs().beeps.push_back(type);
    }
    if (Progs().run && isatty(STDERR_FILENO)) {
        ssize_t written = write(STDERR_FILENO, "\a", 1);
        (void)written;
    }
    return TRUE;
}

void W32SetRunPrograms(bool run) { Progs().run = run; }

bool W32RunPrograms() { return Progs().run; }

std::vector<W32ProgramStart> W32TakeProgramStarts()
{
    std::lock_guard<std::mutex> lock(Progs().mutex);
    return std::exchange(Progs().starts, {});
}

std::vector<UINT> W32TakeBeeps()
{
    std::lock_guard<std::mutex> lock(Progs().mutex);
    return std::exchange(Progs().beeps, {});
}
