// DOS paths: drive mapping, names in any case, refusals and the current directory.
#include "platform/win32/w32path.h"

#include "platform/win32/w32file.h"
#include "testsupport/w32files/w32file_testdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

// The test drive makes D: stand for its scratch folder, and Z: stands for the Linux root. Only Sub
// exists, so the mapping does not need the last name to be there.
TEST(W32Path, MapsDosPathsToLinuxPaths)
{
    W32TestDrive d;
    d.Folder("Sub");
    const std::string r = d.Root();
    struct Case {
        const char* dos;
        std::string linux;
    } cases[] = {
        {"D:\\", r},
        {"D:\\Sub\\book.wk3", r + "/Sub/book.wk3"},
        {"d:/Sub/book.wk3", r + "/Sub/book.wk3"},
        {"D:\\Sub\\..\\..\\..\\x", r + "/x"},  // ".." stops at the drive's root
        {"D:\\.\\Sub\\.\\a", r + "/Sub/a"},
        {"Sub\\a", r + "/Sub/a"},  // relative to the current directory
        {"\\a", r + "/a"},
        {"Z:\\etc\\hosts", "/etc/hosts"},
        {"Z:\\", "/"},
    };
    for (auto& c : cases) {
        // A fresh string for each case, so no earlier result can pass for this one.
        std::string linux;
        ASSERT_TRUE(W32DosToLinux(c.dos, linux)) << c.dos;
        EXPECT_EQ(linux, c.linux) << c.dos;
    }
}

TEST(W32Path, TurnsLinuxPathsIntoDosForm)
{
    W32TestDrive d;
    // Nothing has been created here; the conversion works on the text of the path.
    EXPECT_EQ(W32LinuxToDos(d.Root() + "/Sub/a.wk3"), "D:\\Sub\\a.wk3");
    EXPECT_EQ(W32LinuxToDos("/etc/../etc/hosts"), "Z:\\etc\\hosts");
    // The folder can now be reached through C: and through Z:, and C: wins. The match must end at
    // a whole name: vyn-database starts with the same letters as vyn-data but stays on Z:.
    W32SetDrive('C', "/var/lib/vyn-data");
    EXPECT_EQ(W32LinuxToDos("/var/lib/vyn-data/x"), "C:\\x");
    EXPECT_EQ(W32LinuxToDos("/var/lib/vyn-database"), "Z:\\var\\lib\\vyn-database");
}

TEST(W32Path, FindsANameWhateverItsCase)
{
    W32TestDrive d;
    // Linux tells names apart by case, so the lookup has to find the stored spelling of both the
    // folder and the file.
    d.Folder("Sheets");
    d.File("Sheets/Report.WK3", "abc");
    std::string linux;
    ASSERT_TRUE(W32DosToLinux("D:\\SHEETS\\report.wk3", linux));
    EXPECT_EQ(linux, d.Root() + "/Sheets/Report.WK3");
    HANDLE h =
        CreateFileA("d:\\sheets\\REPORT.wk3", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Zeroed and one byte longer than the file, so the text read is terminated.
    char buffer[4] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(h, buffer, 3, &read, nullptr));
    EXPECT_STREQ(buffer, "abc");
    CloseHandle(h);
    // A missing name keeps the case it was given, so a new file is made as asked.
    ASSERT_TRUE(W32DosToLinux("D:\\sheets\\New.WK3", linux));
    EXPECT_EQ(linux, d.Root() + "/Sheets/New.WK3");
}

TEST(W32Path, RefusesOverLongAndBadNames)
{
    W32TestDrive d;
    // 303 characters with the drive, above the 259 that MAX_PATH leaves beside the terminating
    // null.
    std::string longPath = "D:\\" + std::string(300, 'a');
    std::string full;
    EXPECT_FALSE(W32FullDosPath(longPath.c_str(), full));
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    // 259 characters fit; the folded full path must fit too.
    std::string edge = "D:\\" + std::string(256, 'b');
    EXPECT_TRUE(W32FullDosPath(edge.c_str(), full));
    std::string over = "D:\\" + std::string(257, 'b');
    EXPECT_FALSE(W32FullDosPath(over.c_str(), full));
    ASSERT_TRUE(SetCurrentDirectoryA("D:\\"));
    d.Folder(std::string(200, 'c'));
    // The folder must exist to become current. It takes 203 characters, so a separator and the 70
    // of the name make 274, although 70 alone would fit.
    ASSERT_TRUE(SetCurrentDirectoryA(("D:\\" + std::string(200, 'c')).c_str()));
    EXPECT_FALSE(W32FullDosPath(std::string(70, 'e').c_str(), full));  // fits alone, not in full
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    // A colon is allowed only after the drive letter, so the last of these is refused as well.
    for (const char* bad : {"D:\\a<b", "D:\\a?", "D:\\x\\y|z", "D:\\a:b"}) {
        EXPECT_FALSE(W32FullDosPath(bad, full)) << bad;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME) << bad;
    }
    std::string linux;
    EXPECT_FALSE(W32DosToLinux("Q:\\x", linux));  // no such drive
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(W32Path, KeepsACurrentDirectoryAndFullNames)
{
    W32TestDrive d;
    d.Folder("Work");
    ASSERT_TRUE(SetCurrentDirectoryA("d:\\work"));
    char buffer[MAX_PATH];
    // The length leaves out the terminating null. The drive letter comes back in upper case and
    // the rest as it was typed, not as the folder is stored.
    EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), 7u);
    EXPECT_STREQ(buffer, "D:\\work");
    LPSTR part = nullptr;
    // The ".." leaves D:\work for the root, and Work is then added as typed. The part pointer
    // points into the buffer, at the last name.
    EXPECT_EQ(GetFullPathNameA("..\\Work\\a.txt", MAX_PATH, buffer, &part), 13u);
    EXPECT_STREQ(buffer, "D:\\Work\\a.txt");
    EXPECT_STREQ(part, "a.txt");
    // The full name D:\work\a.txt has 13 characters, and the size needed counts the null as well.
    EXPECT_EQ(GetFullPathNameA("a.txt", 5, buffer, nullptr), 14u);  // the size it needs
    EXPECT_FALSE(SetCurrentDirectoryA("D:\\missing"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(W32Path, MapsSystemErrorsToLastErrors)
{
    W32TestDrive d;
    d.Folder("there");
    // ENOENT alone does not say what is missing, so the path decides: with its folder there, the
    // file is not found; without it, the path is not found. The rows with an empty path depend on
    // the error number alone.
    struct Case {
        int err;
        std::string path;
        DWORD error;
    } cases[] = {
        {ENOENT, d.Root() + "/there/none", ERROR_FILE_NOT_FOUND},
        {ENOENT, d.Root() + "/missing/none", ERROR_PATH_NOT_FOUND},
        {ENOTDIR, d.Root() + "/a/b", ERROR_PATH_NOT_FOUND},
        {EMFILE, {}, ERROR_TOO_MANY_OPEN_FILES},
        {EACCES, {}, ERROR_ACCESS_DENIED},
        {EROFS, {}, ERROR_WRITE_PROTECT},
        {EWOULDBLOCK, {}, ERROR_SHARING_VIOLATION},
        {ENAMETOOLONG, {}, ERROR_FILENAME_EXCED_RANGE},
        {ENOSPC, {}, ERROR_DISK_FULL},
    };
    for (auto& c : cases) EXPECT_EQ(W32ErrorFromErrno(c.err, c.path), c.error) << c.err << " " << c.path;
}
