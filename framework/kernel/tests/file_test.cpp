// The kernel's file services: lines, bytes, truncation and profile locations.
#include "framework/kernel/tkfile.h"

#include "framework/kernel/tests/report_fixture.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32profile.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A file stream as the file services see it: a handle and the count of completions.
class TestStream : public TKFileHandleStream {
public:
    // The stream owns the handle from here on and closes it when destroyed.
    explicit TestStream(HANDLE h) : handle(h) {}
    ~TestStream() override { CloseHandle(handle); }
    HANDLE FileHandle() override { return handle; }
    void CompleteOutput() override { ++completions; }
    HANDLE handle;
    int completions = 0;
};

// Gives the raised code, or 0 if the body ends normally. An exception that is not a kernel error
// passes through TKCatch to the test.
uint32_t Raised(auto&& body)
{
    TKCaught caught = TKCatch(body);
    return caught ? caught.code : 0;
}

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        root = folder.Path();
        // Drive D is the scratch folder, so the kernel's D:\f.txt and the f.txt that the standard
        // streams open under root are the same file.
        W32SetDrive('D', root);
        setenv("XDG_CONFIG_HOME", root.c_str(), 1);  // the user profile lives here
    }
    void TearDown() override
    {
        W32SetDrive('D', {});
        unsetenv("XDG_CONFIG_HOME");
    }
    TestStream* Open(const std::string& bytes, DWORD access = GENERIC_READ | GENERIC_WRITE)
    {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before it is opened below. The stream returned belongs to streams and dies when that is
        // cleared.
        std::ofstream(root + "/f.txt", std::ios::binary) << bytes;
        HANDLE h = CreateFileA("D:\\f.txt", access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, 0);
        EXPECT_NE(h, INVALID_HANDLE_VALUE);
        streams.emplace_back(new TestStream(h));
        return streams.back().get();
    }
    std::string Contents()
    {
        std::ifstream in(root + "/f.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Reads lines up to the end of the file with buffers of exactly size bytes, so that
    // any overrun shows; every read must make progress.
    std::vector<std::string> Lines(TestStream* s, uint32_t size)
    {
        std::vector<std::string> lines;
        DWORD high = 0;
        const DWORD end = GetFileSize(s->handle, &high);
        // The file position decides the end, because an empty line also returns length 0. This
        // relies on a read leaving the position just behind what it used. The limit of 16 lines
        // stops a reader that makes no progress.
        while (lines.size() < 16 && SetFilePointer(s->handle, 0, nullptr, FILE_CURRENT) < end) {
            std::vector<char> buffer(size);
            uint32_t n = TKFileReadLine(s, buffer.data(), size);
            EXPECT_EQ(buffer[n], '\0');
            lines.emplace_back(buffer.data(), n);
        }
        return lines;
    }
    ScratchFolder folder{"tkfile"};
    std::string root;
    std::vector<std::unique_ptr<TestStream>> streams;
    ReportCapture capture;
};

}  // namespace

TEST_F(FileTest, ReadsLinesAsTheFileServicesShapeThem)
{
    // At most size - 1 characters fit, and tab stops lie 8 columns apart. In "a\tb" the tab at
    // column 1 becomes 7 spaces. With size 8, "abc\tx" has room for 7: after 3 characters the tab
    // needs 5 spaces, so it waits for the next read, where it needs 8 and is cut to 7. With size
    // 4, "abc" fills the buffer and the CR LF behind it is used up as well, so no empty line
    // follows.
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t size;
        std::vector<std::string> lines;
    } cases[] = {
        {"tab to the next stop", "a\tb\r\nnext", 80, {"a       b", "next"}},
        {"lone LF is kept", "ab\ncd\r\nz", 80, {"ab\ncd", "z"}},
        {"CR alone ends a line", "ab\rcd", 80, {"ab", "cd"}},
        {"zero bytes skipped", std::string("a\0b\r\n", 5), 80, {"ab"}},
        {"size - 1 characters at most", "abcdef\r\n", 4, {"abc", "def"}},
        {"a tab that does not fit waits", "abc\tx\r\n", 8, {"abc", "       ", "x"}},
        {"a tab wider than the buffer", "\tx", 4, {"   ", "x"}},
        {"CR LF across the read", "abc\r\nz", 4, {"abc", "z"}},
        {"empty lines", "\r\n\r\nx", 80, {"", "", "x"}},
    };
    for (auto& c : cases) {
        streams.clear();
        TestStream* s = Open(c.bytes);
        EXPECT_EQ(Lines(s, c.size), c.lines) << c.what;
    }
}

TEST_F(FileTest, WritesBytesLineEndsAndCutsTheFile)
{
    // The old text has 12 bytes, the new one 5 with its line end. The 7 left over go only when
    // TKFileSetEnd cuts the file at the current position.
    TestStream* s = Open("old contents");
    EXPECT_EQ(TKFileWriteBytes(s, "new", 3), 3u);
    TKFileWriteLineEnd(s);
    EXPECT_EQ(s->completions, 1);
    TKFileSetEnd(s);
    EXPECT_EQ(s->completions, 2);
    EXPECT_EQ(TKFileWriteBytes(s, nullptr, 0), 0u);
    EXPECT_EQ(Contents(), "new\r\n");

    TestStream* reader = Open("ro", GENERIC_READ);
    EXPECT_EQ(Raised([&] { TKFileWriteBytes(reader, "x", 1); }), kTKErrWriteFailed);
    EXPECT_EQ(Raised([&] { TKFileSetEnd(reader); }), kTKErrTruncateFailed);
    TestStream closed(0xDEAD);
    char buffer[8];
    EXPECT_EQ(Raised([&] { TKFileReadLine(&closed, buffer, sizeof buffer); }), kTKErrReadFailed);
    // The destructor would otherwise try to close the made-up handle number.
    closed.handle = 0;
}

TEST_F(FileTest, BuildsLocationPathsWithoutCutting)
{
    char out[64];
    EXPECT_EQ(TKBuildLocationPath(kTKLocationNone, nullptr, "Rida4.ini", out, sizeof out), 9u);
    EXPECT_STREQ(out, "Rida4.ini");
    char given[260] = "D:\\conf";
    // The result is the length of the path: 7 for the directory, 1 for the added backslash and 5
    // for the name.
    EXPECT_EQ(TKBuildLocationPath(kTKLocationLibrary, given, "a.ini", out, sizeof out), 13u);
    EXPECT_STREQ(out, "D:\\conf\\a.ini");

    // An empty buffer asks for the library's directory, which is written back into it, so the
    // array must be writable.
    char found[260] = "";
    char big[512];
    uint32_t n = TKBuildLocationPath(kTKLocationLibrary, found, "a.ini", big, sizeof big);
    ASSERT_GT(n, 0u);
    std::string dir = found;
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '\\');  // the library's directory, ending with a backslash
    EXPECT_EQ(std::string(big), dir + "a.ini");

    EXPECT_EQ(TKBuildLocationPath(kTKLocationNetwork, nullptr, "a.ini", out, sizeof out), 0u);  // no net path
    ASSERT_TRUE(WriteProfileStringA("TARVO", "VYNNETPATH", "D:\\net"));
    EXPECT_EQ(TKBuildLocationPath(kTKLocationNetwork, nullptr, "a.ini", out, sizeof out), 12u);
    EXPECT_STREQ(out, "D:\\net\\a.ini");
    EXPECT_TRUE(capture.shown().empty());

    std::strcpy(out, "untouched");
    // The full path would take 30 characters, more than the 16 given. The call returns 0, leaves
    // the buffer alone and reports the error, whereas the missing network path above gave 0
    // without a report.
    EXPECT_EQ(TKBuildLocationPath(kTKLocationNetwork, nullptr, "a-long-profile-name.ini", out, 16), 0u);
    EXPECT_STREQ(out, "untouched");
    EXPECT_EQ(TKBuildLocationPath(3, nullptr, "a.ini", out, sizeof out), 0u);
    ASSERT_EQ(capture.shown().size(), 2u);
    EXPECT_EQ(capture.shown()[0].text, "TKINIT: Insufficient buffer");
    EXPECT_EQ(capture.shown()[1].text, "TKINIT: Bad location code");
}

TEST_F(FileTest, ReadsProfileNumbersAtALocation)
{
    char dir[260] = "D:\\";
    ASSERT_TRUE(WritePrivateProfileStringA("Options", "Width", "42", "D:\\p.ini"));
    EXPECT_EQ(TKReadProfileIntAt(kTKLocationNone, dir, "p.ini", "Options", "Width", 7), 42);
    EXPECT_EQ(TKReadProfileIntAt(kTKLocationNone, dir, "p.ini", "Options", "Height", 7), 7);
    // The default 7 comes back although p.ini holds 42. This needs a user profile without a
    // VYNNETPATH entry.
    EXPECT_EQ(TKReadProfileIntAt(kTKLocationNetwork, nullptr, "p.ini", "Options", "Width", 7), 7);  // no path
    EXPECT_EQ(TKKernelFlag(), 0u);
    TKSetKernelFlag();
    EXPECT_EQ(TKKernelFlag(), 1u);
}
