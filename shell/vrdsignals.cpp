// The quit signals: a self-pipe written by the handler and the thread that turns each byte
// into the server window's quit request.
#include "shell/vrdsignals.h"

#include "shell/vrdserver.h"

#include "platform/win32/w32message.h"

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

namespace {

constexpr char kQuit = 'q';
constexpr char kStop = 's';

int gPipe[2] = {-1, -1};
std::atomic<HWND> gServer{0};
std::thread gWatcher;
struct sigaction gPreviousInt {};
struct sigaction gPreviousTerm {};

void OnSignal(int)
{
    int saved = errno;
    if (gPipe[1] >= 0) {
        ssize_t written = write(gPipe[1], &kQuit, 1);
        (void)written;
    }
    errno = saved;
}

void Watch()
{
    char byte = 0;
    for (;;) {
        ssize_t n = read(gPipe[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || byte == kStop) return;
        if (HWND server = gServer.load()) PostMessageA(server, VRDQuitRequestMessage(), 0, 0);
    }
}

}  // namespace

void VRDWatchQuitSignals(HWND server)
{
    gServer.store(server);
    if (gWatcher.joinable()) return;
    if (pipe2(gPipe, O_CLOEXEC) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return;
    }
    gWatcher = std::thread(Watch);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &gPreviousInt);
    sigaction(SIGTERM, &action, &gPreviousTerm);
}

void VRDStopQuitSignals()
{
    if (!gWatcher.joinable()) return;
    sigaction(SIGINT, &gPreviousInt, nullptr);
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
    ssize_t written = write(gPipe[1], &kStop, 1);
    (void)written;
    gWatcher.join();
    close(gPipe[0]);
    close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
    gServer.store(0);
}
