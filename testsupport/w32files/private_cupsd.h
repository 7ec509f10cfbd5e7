// A CUPS scheduler of a test's own: cupsd on a socket in the test's scratch folder, with a raw
// default queue and a queue whose name is longer than a device mode's name field, their jobs
// kept in the spool folder to be read back. CUPS_SERVER, TMPDIR and XDG_CONFIG_HOME point into
// the folder while it runs.
#pragma once

#include "testsupport/scratchfolder.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class PrivateCupsd {
public:
    static constexpr char kCupsd[] = "/usr/sbin/cupsd";
    static constexpr char kQueue[] = "VynTest";
    static constexpr char kLongQueue[] =
        "VynWing_Queue_Of_The_Second_Floor_East";  // longer than dmDeviceName

    static bool Installed() { return access(kCupsd, X_OK) == 0; }

    explicit PrivateCupsd(ScratchFolder& folder) : folder_(folder) {}
    ~PrivateCupsd() { Stop(); }
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // The scheduler started and answering on its socket; false when it could not start.
    bool Start()
    {
        namespace fs = std::filesystem;
        const std::string root = folder_.Path();
        if (root.empty()) return false;
        for (const char* sub : {"conf", "spool", "cache", "state", "tmp", "log", "jobtmp"})
            fs::create_directories(root + "/" + sub);
        // The scheduler and its helpers run as another user: let them into the folder.
        fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        socket_ = root + "/cups.sock";
        std::ofstream(root + "/conf/cupsd.conf")
            << "Listen " << socket_ << "\nLogLevel warn\nWebInterface No\n"
            << "Browsing Off\nPreserveJobFiles Yes\n"
            << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n";
        std::ofstream(root + "/conf/cups-files.conf")
            << "ServerRoot " << root << "/conf\nRequestRoot " << root << "/spool\nCacheDir " << root
            << "/cache\nStateDir " << root << "/state\nTempDir " << root << "/tmp\nErrorLog " << root
            << "/log/error_log\nAccessLog " << root << "/log/access_log\nPageLog " << root
            << "/log/page_log\nFileDevice Yes\n";
        std::ofstream(root + "/conf/printers.conf")
            << "<DefaultPrinter " << kQueue << ">\nInfo Test queue\n"
            << "DeviceURI file:///dev/null\nState Idle\nAccepting Yes\n"
            << "</DefaultPrinter>\n<Printer " << kLongQueue << ">\nDeviceURI file:///dev/null\nState Idle\n"
            << "Accepting Yes\n</Printer>\n";
        std::string conf = root + "/conf/cupsd.conf", files = root + "/conf/cups-files.conf";
        char* argv[] = {const_cast<char*>(kCupsd),
                        const_cast<char*>("-f"),
                        const_cast<char*>("-c"),
                        conf.data(),
                        const_cast<char*>("-s"),
                        files.data(),
                        nullptr};
        if (posix_spawn(&pid_, kCupsd, nullptr, nullptr, argv, environ) != 0) return false;
        for (int i = 0; i < 100 && !Answers(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!Answers()) return false;
        folder_.SetEnv("CUPS_SERVER", socket_);
        folder_.SetEnv("TMPDIR", root + "/jobtmp");
        folder_.SetEnv("XDG_CONFIG_HOME", root + "/conf");
        return true;
    }
    void Stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }

    // The documents the queues received, oldest first.
    std::vector<std::string> Received() const
    {
        std::vector<std::string> files;
        for (auto& e : std::filesystem::directory_iterator(folder_.Path() + "/spool"))
            if (e.path().filename().string().starts_with("d")) files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    // The folder the jobs are spooled in before they go (empty once every job went).
    std::string JobFolder() const { return folder_.Path() + "/jobtmp"; }

private:
    bool Answers() const
    {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket_.c_str());
        bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(fd);
        return ok;
    }

    ScratchFolder& folder_;
    std::string socket_;
    pid_t pid_ = 0;
};
