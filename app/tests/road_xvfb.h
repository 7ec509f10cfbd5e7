// An Xvfb server for the road tests that show the application in a real window.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

// An Xvfb server on a free display while it lives, the DISPLAY the application sees; empty
// when it could not start.
class XvfbServer {
public:
    XvfbServer()
    {
        // An unset DISPLAY and an empty one are both kept as "", and the destructor unsets the
        // variable for either.
        saved_ = getenv("DISPLAY") ? getenv("DISPLAY") : "";
        const char* path = "/usr/bin/Xvfb";
        int fds[2];
        // On this return server_ stays -1 and display_ empty, so the destructor has no process to
        // end.
        if (access(path, X_OK) != 0 || pipe(fds) != 0) return;
        server_ = fork();
        if (server_ == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            // The pipe's write end stays open across the exec; Xvfb picks a free display and
            // writes its number there once it is ready.
            const std::string fd = std::to_string(fds[1]);
            execl(path, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                  "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        // With this copy closed the child holds the last write end, so if it exits early the read
        // gives 0 and the loop ends before the ten seconds are up.
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server_ > 0 && number.find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[16];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, size_t(n));
        }
        close(fds[0]);
        // A server that was started but gave no complete number is still ended by the destructor.
        if (number.find('\n') == std::string::npos) return;
        // The newline goes: "99\n" becomes the display ":99".
        number.pop_back();
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
    }
    ~XvfbServer()
    {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            // Waiting reaps the child, so the server has ended before DISPLAY is restored.
            waitpid(server_, nullptr, 0);
        }
        if (saved_.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", saved_.c_str(), 1);
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    const std::string& Display() const { return display_; }

private:
    pid_t server_ = -1;
    std::string saved_, display_;
};
