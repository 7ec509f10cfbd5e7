// Starting programs, opening documents and ending the process.
#include "platform/win32/w32process.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32shell.h"
#include "platform/win32/w32thread.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <string>

namespace {

// Checks that program starts, document opens, beeps and process end behave as Windows callers
// expect. The fixture maps drive P: to a scratch folder holding a runnable script and a plain text
// file. Starts are normally recorded instead of run, and a test reads them back with
// W32TakeProgramStarts, which also empties the record. One test switches real running on, and
// TearDown switches it off again and unmaps the drive, since both settings outlive a test.
class W32Process : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = folder_.Path();
        ASSERT_FALSE(root_.empty());
        W32SetDrive('P', root_);
        // The exit code 3 is what RunsAProgramWhenNotHeadless looks for, to prove that the script
        // really ran.
        std::ofstream(root_ + "/tour") << "#!/bin/sh\nexit 3\n";
        ASSERT_EQ(chmod((root_ + "/tour").c_str(), 0755), 0);
        std::ofstream(root_ + "/notes.txt") << "x";
        // Drops starts recorded before this test, so that the counts below begin at zero.
        W32TakeProgramStarts();
    }
    void TearDown() override
    {
        W32SetRunPrograms(false);
        W32SetDrive('P', "");
    }
    ScratchFolder folder_{"process"};
    std::string root_;
};

TEST_F(W32Process, CreateProcessIsRecordedWithItsArguments)
{
    // The parser sees a\\"b c" here: two backslashes before a quote give one backslash, and the
    // quote then groups, so the argument is a\b c. In \x no quote follows, so the backslash stays.
    char line[] = "P:\\TOUR.EXE /s \"two words\" a\\\\\"b c\" \\x";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // wShowWindow counts only when this flag is set.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(
        CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0x4000200, nullptr, "P:\\", &startup, &info));
    auto starts = W32TakeProgramStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].verb, "create");
    // P:\TOUR.EXE finds the file "tour": case is ignored and .EXE may be absent on disk, while
    // argv[0] keeps the caller's spelling.
    EXPECT_EQ(starts[0].program, root_ + "/tour");
    EXPECT_EQ(starts[0].argv, (std::vector<std::string>{"P:\\TOUR.EXE", "/s", "two words", "a\\b c", "\\x"}));
    EXPECT_EQ(starts[0].directory, root_);
    EXPECT_EQ(starts[0].show, SW_SHOW);
    // A recorded program counts as ended at once.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_TRUE(CloseHandle(info.hThread));
}

TEST_F(W32Process, MissingProgramsFailAsTheCallersExpect)
{
    struct {
        const char* line;
        DWORD error;
    } cases[] = {
        {"P:\\MISSING.EXE", ERROR_FILE_NOT_FOUND},
        {"P:\\NOTES.TXT", ERROR_ACCESS_DENIED},  // not executable
        {"tour", ERROR_FILE_NOT_FOUND},  // bare names are not searched for
        {"", ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // CreateProcessA takes a writable command line, so the literal is copied first.
        std::string line = c.line;
        PROCESS_INFORMATION info{};
        EXPECT_FALSE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                    nullptr, &info))
            << c.line;
        EXPECT_EQ(GetLastError(), c.error) << c.line;
    }
    EXPECT_TRUE(W32TakeProgramStarts().empty());
}

TEST_F(W32Process, RunsAProgramWhenNotHeadless)
{
    W32SetRunPrograms(true);
    char line[] = "P:\\tour";
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr,
                               nullptr, nullptr, &info));
    EXPECT_NE(info.dwProcessId, 0u);
    ASSERT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 3u);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    // A program that was really run leaves no record.
    EXPECT_TRUE(W32TakeProgramStarts().empty());
}

TEST_F(W32Process, ShellOpensFilesAndAllowedAddressesOnly)
{
    struct {
        const char* verb;
        const char* file;
        UINT result;  // 0: success (above 32)
        const char* target;
    } cases[] = {
        {"open", "P:\\NOTES.TXT", 0, "/notes.txt"},
        {nullptr, "https://example.org/a b", 0, "https://example.org/a b"},
        {"open", "mailto:someone@example.org", 0, "mailto:someone@example.org"},
        {"open", "P:\\GONE.TXT", SE_ERR_FNF, nullptr},
        {"open", "javascript:alert(1)", SE_ERR_NOASSOC, nullptr},
        {"print", "P:\\NOTES.TXT", SE_ERR_NOASSOC, nullptr},
    };
    for (const auto& c : cases) {
        HINSTANCE r = ShellExecuteA(0, c.verb, c.file, nullptr, nullptr, SW_SHOWNORMAL);
        // Taken on each pass, so one case's start can't be counted in the next.
        auto starts = W32TakeProgramStarts();
        if (c.result == 0) {
            EXPECT_GT(r, 32u) << c.file;
            ASSERT_EQ(starts.size(), 1u) << c.file;
            EXPECT_EQ(starts[0].verb, "open");
            ASSERT_EQ(starts[0].argv.size(), 2u);
            // A target beginning with a slash is a file in the scratch folder: /notes.txt is
            // expected as root_ + "/notes.txt". Addresses are expected unchanged, blanks included.
            std::string target = c.target[0] == '/' ? root_ + c.target : c.target;
            EXPECT_EQ(starts[0].argv[1], target);
        } else {
            EXPECT_EQ(r, c.result) << c.file;
            EXPECT_TRUE(starts.empty()) << c.file;
        }
    }
}

TEST(W32ProcessEnd, ExitProcessEndsWithTheCodeAndBeepsAreRecorded)
{
    W32TakeBeeps();
    EXPECT_TRUE(MessageBeep(48));
    EXPECT_EQ(W32TakeBeeps(), std::vector<UINT>{48});
    // The exit happens in a child process, so the test run itself goes on.
    EXPECT_EXIT(ExitProcess(3), ::testing::ExitedWithCode(3), "");
}

}  // namespace
