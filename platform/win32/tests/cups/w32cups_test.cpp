// Printing through a real CUPS scheduler: a private cupsd on a socket of the test's own
// folder, with raw queues whose jobs stay in its spool folder to be read back.
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32global.h"
#include "platform/win32/w32print.h"
#include "platform/win32/w32profile.h"
#include "testsupport/w32files/private_cupsd.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kQueue = PrivateCupsd::kQueue;
constexpr const char* kLongQueue = PrivateCupsd::kLongQueue;

// Runs a command through the shell and returns all it printed. Errors are folded in, so a tool
// that cannot be run leaves the shell's message in the text; if the pipe cannot be opened the text
// is empty.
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

// Each test gets a fixture object of its own and so a scheduler of its own, which is why the tests
// can count jobs from zero.
class CupsPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without cupsd the tests are skipped; a cupsd that is there but does not start is a
        // failure.
        if (!PrivateCupsd::Installed()) GTEST_SKIP() << "cupsd is not installed";
        ASSERT_TRUE(cupsd_.Start()) << "cupsd did not start";
    }

    std::vector<std::string> Received() const { return cupsd_.Received(); }

    // Declared before the scheduler, which is built from it; members go in reverse order, so the
    // folder outlasts the scheduler.
    ScratchFolder folder_{"vyn-cups"};
    PrivateCupsd cupsd_{folder_};
};

TEST_F(CupsPrintTest, TheServersQueuesComeFirstAndItsDefaultIsTheDefault)
{
    DWORD needed = 0, count = 0;
    // The first call has no buffer and only learns the size needed; the second fills a buffer of
    // that size.
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count));
    // The two queues of the server and the PDF printer, which comes last.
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
    // The answer has the form name, driver, port; the fallback of bare commas would show that no
    // default was found.
    GetProfileStringA("windows", "device", ",,,", device, sizeof device);
    EXPECT_STREQ(device, "VynTest,CUPS,file:///dev/null");
    // The queue makes copies, so its device mode offers them.
    EXPECT_GT(DeviceCapabilitiesA(kQueue, nullptr, DC_COPIES, nullptr, nullptr), 1);
    EXPECT_TRUE(DeviceCapabilitiesA(kQueue, nullptr, DC_FIELDS, nullptr, nullptr) & DM_COPIES);
}

TEST_F(CupsPrintTest, ALongNameIsCutInTheDeviceModeAndKeptWholeBesideIt)
{
    // With no output buffer and mode 0 the call returns the size of the whole device mode, which
    // may be larger than DEVMODEA itself.
    LONG size = DocumentPropertiesA(0, 0, kLongQueue, nullptr, nullptr, 0);
    ASSERT_GT(size, 0);
    HGLOBAL block = GlobalAlloc(GHND, size);
    auto* dm = static_cast<DEVMODEA*>(GlobalLock(block));
    ASSERT_EQ(DocumentPropertiesA(0, 0, kLongQueue, dm, nullptr, DM_OUT_BUFFER), 1);
    // The name field has 32 bytes with its ending zero, so 31 characters of the long name are
    // left.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dm->dmDeviceName)), std::string(kLongQueue, 31));
    GlobalUnlock(block);
    // The print dialog finds the printer of that device mode by its whole name.
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hDevMode = block;
    W32DialogAnswer answer;
    answer.kind = W32DialogKind::Print;
    answer.accept = true;
    // Queued before the dialog is opened, so that PrintDlgA finds its answer waiting.
    W32QueueDialogAnswer(answer);
    ASSERT_TRUE(PrintDlgA(&pd));
    auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
    // DEVNAMES holds offsets from its own start, counted in characters, here one byte each.
    EXPECT_STREQ(reinterpret_cast<const char*>(names) + names->wDeviceOffset, kLongQueue);
    GlobalUnlock(pd.hDevNames);
    W32TakeDialogCalls();
    // Freed through pd and not through block, since the dialog may put another handle there.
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
    // Asks for the jobs of all users in any state, so it does not matter whether the job has
    // already been finished.
    int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
    ASSERT_EQ(n, 1);
    EXPECT_STREQ(jobs[0].title, "Quarterly");
    EXPECT_STREQ(jobs[0].format, "application/pdf");
    // The title and format belong to this array, so it is freed only after they are checked.
    cupsFreeJobs(n, jobs);
    auto received = Received();
    ASSERT_EQ(received.size(), 1u);
    std::string info = Output("pdfinfo " + received[0]);
    size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // Skips the six characters of "Pages:"; stoi passes over the blanks before the number.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 2);
    // Only page 2 is turned into text, so this also proves that the pages kept their order.
    EXPECT_NE(Output("pdftotext -f 2 -l 2 " + received[0] + " -").find("South region"), std::string::npos);
}

TEST_F(CupsPrintTest, AnAbortedJobNeverReachesTheQueue)
{
    HDC dc = CreateDCA(nullptr, kQueue, nullptr, nullptr);
    DOCINFOA doc{sizeof(DOCINFOA), "Dropped", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    // A page has been finished by now, so the abort has real output to throw away.
    EXPECT_GT(AbortDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_TRUE(fs::is_empty(folder_.Path() + "/jobtmp"));
    EXPECT_TRUE(Received().empty());
}

}  // namespace
