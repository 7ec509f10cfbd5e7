// Printing through a real CUPS scheduler: a private cupsd on a socket of the test's own
// folder, with one raw queue whose jobs stay in its spool folder to be read back.
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32global.h"
#include "platform/win32/w32print.h"
#include "platform/win32/w32profile.h"
#include "testsupport/scratchfolder.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr char kCupsd[] = "/usr/sbin/cupsd";
constexpr char kQueue[] = "VynTest";
constexpr char kLongQueue[] = "VynWing_Queue_Of_The_Second_Floor_East";  // longer than dmDeviceName

std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> chunk;
        while (size_t n = fread(chunk.data(), 1, chunk.size(), p)) out.append(chunk.data(), n);
        pclose(p);
    }
    return out;
}

bool Answers(const std::string& socketPath)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketPath.c_str());
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

class CupsPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (access(kCupsd, X_OK) != 0) GTEST_SKIP() << "cupsd is not installed";
        const std::string root = folder_.Path();
        ASSERT_FALSE(root.empty());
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
        ASSERT_EQ(posix_spawn(&cupsd_, kCupsd, nullptr, nullptr, argv, environ), 0);
        for (int i = 0; i < 100 && !Answers(socket_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(Answers(socket_)) << "cupsd did not start";
        folder_.SetEnv("CUPS_SERVER", socket_);
        folder_.SetEnv("TMPDIR", root + "/jobtmp");
        folder_.SetEnv("XDG_CONFIG_HOME", root + "/conf");
    }
    void TearDown() override
    {
        if (cupsd_ > 0) {
            kill(cupsd_, SIGTERM);
            waitpid(cupsd_, nullptr, 0);
        }
    }

    // The documents the queue received, oldest first.
    std::vector<std::string> Received() const
    {
        std::vector<std::string> files;
        for (auto& e : fs::directory_iterator(folder_.Path() + "/spool"))
            if (e.path().filename().string().starts_with("d")) files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }

    ScratchFolder folder_{"vyn-cups"};
    std::string socket_;
    pid_t cupsd_ = 0;
};

TEST_F(CupsPrintTest, TheServersQueuesComeFirstAndItsDefaultIsTheDefault)
{
    DWORD needed = 0, count = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count));
    ASSERT_EQ(count, 3u);
    auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    EXPECT_STREQ(printers[0].pPrinterName, kQueue);
    EXPECT_STREQ(printers[1].pPrinterName, kLongQueue);
    EXPECT_STREQ(printers[0].pPortName, "file:///dev/null");
    EXPECT_STREQ(printers[0].pComment, "Test queue");
    EXPECT_TRUE(printers[0].Attributes & PRINTER_ATTRIBUTE_DEFAULT);
    EXPECT_STREQ(printers[2].pPrinterName, W32_PDF_PRINTER);
    EXPECT_FALSE(printers[2].Attributes & PRINTER_ATTRIBUTE_DEFAULT);
    char device[256];
    GetProfileStringA("windows", "device", ",,,", device, sizeof device);
    EXPECT_STREQ(device, "VynTest,CUPS,file:///dev/null");
    // The queue makes copies, so its device mode offers them.
    EXPECT_GT(DeviceCapabilitiesA(kQueue, nullptr, DC_COPIES, nullptr, nullptr), 1);
    EXPECT_TRUE(DeviceCapabilitiesA(kQueue, nullptr, DC_FIELDS, nullptr, nullptr) & DM_COPIES);
}

TEST_F(CupsPrintTest, ALongNameIsCutInTheDeviceModeAndKeptWholeBesideIt)
{
    LONG size = DocumentPropertiesA(0, 0, kLongQueue, nullptr, nullptr, 0);
    ASSERT_GT(size, 0);
    HGLOBAL block = GlobalAlloc(GHND, size);
    auto* dm = static_cast<DEVMODEA*>(GlobalLock(block));
    ASSERT_EQ(DocumentPropertiesA(0, 0, kLongQueue, dm, nullptr, DM_OUT_BUFFER), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dm->dmDeviceName)), std::string(kLongQueue, 31));
    GlobalUnlock(block);
    // The print dialog finds the printer of that device mode by its whole name.
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hDevMode = block;
    W32DialogAnswer answer;
    answer.kind = W32DialogKind::Print;
    answer.accept = true;
    W32QueueDialogAnswer(answer);
    ASSERT_TRUE(PrintDlgA(&pd));
    auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
    EXPECT_STREQ(reinterpret_cast<const char*>(names) + names->wDeviceOffset, kLongQueue);
    GlobalUnlock(pd.hDevNames);
    W32TakeDialogCalls();
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

TEST_F(CupsPrintTest, AJobReachesTheQueueAsPdf)
{
    HDC dc = CreateDCA(nullptr, kQueue, nullptr, nullptr);
    ASSERT_NE(dc, 0u);
    DOCINFOA doc{sizeof(DOCINFOA), "Quarterly", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    for (const char* text : {"North region", "South region"}) {
        ASSERT_GT(StartPage(dc), 0);
        EXPECT_TRUE(TextOutA(dc, 600, 600, text, static_cast<INT>(std::strlen(text))));
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_TRUE(fs::is_empty(folder_.Path() + "/jobtmp"));  // the spool file is gone

    cups_job_t* jobs = nullptr;
    int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
    ASSERT_EQ(n, 1);
    EXPECT_STREQ(jobs[0].title, "Quarterly");
    EXPECT_STREQ(jobs[0].format, "application/pdf");
    cupsFreeJobs(n, jobs);
    auto received = Received();
    ASSERT_EQ(received.size(), 1u);
    std::string info = Output("pdfinfo " + received[0]);
    size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 2);
    EXPECT_NE(Output("pdftotext -f 2 -l 2 " + received[0] + " -").find("South region"), std::string::npos);
}

TEST_F(CupsPrintTest, AnAbortedJobNeverReachesTheQueue)
{
    HDC dc = CreateDCA(nullptr, kQueue, nullptr, nullptr);
    DOCINFOA doc{sizeof(DOCINFOA), "Dropped", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_GT(AbortDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_TRUE(fs::is_empty(folder_.Path() + "/jobtmp"));
    EXPECT_TRUE(Received().empty());
}

}  // namespace
