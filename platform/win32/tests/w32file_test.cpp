// Files and drives: sharing, locks, large positions, errors, names and times.
#include "platform/win32/w32file.h"

#include "platform/win32/w32drive.h"
#include "platform/win32/w32filefind.h"
#include "platform/win32/w32global.h"
#include "testsupport/w32files/w32file_testdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// Checks the Win32 file, search and drive calls against a host directory that a test's
// W32TestDrive presents as drive D:. A test seeds files through the drive object, works on them by
// Windows paths, then looks at contents or permissions from the host side to see what really
// changed. Sharing and locking are checked between two handles open at once, so the order of
// opening and closing matters. A failing call is judged by its return value and then by
// GetLastError, which is read before another call can change it.
HANDLE Open(const char* name, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING)
{
    return CreateFileA(name, access, share, nullptr, disposition, 0, 0);
}

// Asking for both accesses means that the open is measured against the other handle's sharing for
// reading and for writing at once.
constexpr DWORD RW = GENERIC_READ | GENERIC_WRITE;

}  // namespace

TEST(W32File, SharesAsTheModesAllow)
{
    W32TestDrive d;
    d.File("a.wk3", "data");
    // Sharing is checked both ways: the second open's access must fit the first's share, and the
    // first's access must fit the second's share. Row 0 passes because the first shares writing
    // and its own reading fits the second's FILE_SHARE_READ. Row 6 fails although the first shares
    // everything the second asks for, because the second does not share the writing that the first
    // already holds.
    struct Case {
        DWORD access1, share1, access2, share2;
        bool second;
    } cases[] = {
        {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, RW, FILE_SHARE_READ, true},  // stream modes 1, 2
        {RW, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {RW, FILE_SHARE_READ, RW, FILE_SHARE_READ, false},  // a second writer is refused
        {GENERIC_READ, FILE_SHARE_READ, RW, FILE_SHARE_READ, false},  // the reader does not share writing
        {RW, 0, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {RW, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_READ, FILE_SHARE_READ,
         false},  // 2nd denies the writer
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The two opens spell the name differently, so sharing has to be tracked by the file and
        // not by the text of its name.
        HANDLE first = Open("D:\\A.WK3", c.access1, c.share1);
        ASSERT_NE(first, INVALID_HANDLE_VALUE) << i;
        HANDLE second = Open("D:\\a.wk3", c.access2, c.share2);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.second) << "case " << i;
        if (second == INVALID_HANDLE_VALUE)
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << i;
        else
            CloseHandle(second);
        // Both handles must be gone before the next row, since one left open would take part in
        // that row's sharing check.
        CloseHandle(first);
    }
    // CREATE_ALWAYS does not cut a file that another handle keeps from writers.
    HANDLE reader = Open("D:\\a.wk3", GENERIC_READ, FILE_SHARE_READ);
    EXPECT_EQ(Open("D:\\a.wk3", RW, FILE_SHARE_READ, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    // Reading from the host side shows that the refusal came before the cut; cutting first and
    // refusing afterwards would leave the file empty.
    EXPECT_EQ(d.Read("a.wk3"), "data");
    EXPECT_FALSE(DeleteFileA("D:\\a.wk3"));  // open without FILE_SHARE_DELETE
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(reader);
    // The same call succeeds once the reader is closed, so the open handle was the only obstacle.
    EXPECT_TRUE(DeleteFileA("D:\\a.wk3"));
}

TEST(W32File, LocksRangesAgainstOtherHandles)
{
    W32TestDrive d;
    d.File("l.wk3", "0123456789");
    // Both handles share reading and writing, so the refusals below can come only from locks.
    HANDLE a = Open("D:\\l.wk3", RW, FILE_SHARE_READ | FILE_SHARE_WRITE);
    HANDLE b = Open("D:\\l.wk3", RW, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(b, INVALID_HANDLE_VALUE);
    // A low length of 0xFFFFFFFF with a high word of 0 covers offsets 0 to 4294967294, so a lock
    // may reach far beyond the ten bytes that exist.
    ASSERT_TRUE(LockFile(a, 0, 0, 0xFFFFFFFF, 0));  // the whole file, as streams lock it
    char buffer[4];
    DWORD n = 0;
    EXPECT_FALSE(ReadFile(b, buffer, 4, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
    EXPECT_FALSE(WriteFile(b, "x", 1, &n, nullptr));
    // Byte 5 lies inside the range that a holds, and any overlap is enough to refuse a second
    // lock.
    EXPECT_FALSE(LockFile(b, 5, 0, 1, 0));
    EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
    EXPECT_TRUE(ReadFile(a, buffer, 4, &n, nullptr));  // the holder goes on
    EXPECT_FALSE(UnlockFile(a, 0, 0, 10, 0));  // not the range that was locked
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    EXPECT_TRUE(UnlockFile(a, 0, 0, 0xFFFFFFFF, 0));
    EXPECT_TRUE(LockFile(b, 5, 0, 1, 0));
    // The earlier read moved a on to offset 4. Back at 0, four bytes cover offsets 0 to 3 and stop
    // short of the lock on byte 5.
    SetFilePointer(a, 0, nullptr, FILE_BEGIN);
    EXPECT_TRUE(ReadFile(a, buffer, 4, &n, nullptr));  // before the locked byte
    // Four bytes from here cover offsets 4 to 7, so a single locked byte inside the range refuses
    // the whole read.
    SetFilePointer(a, 4, nullptr, FILE_BEGIN);
    EXPECT_FALSE(ReadFile(a, buffer, 4, &n, nullptr));
    CloseHandle(b);  // closing drops its locks
    EXPECT_TRUE(ReadFile(a, buffer, 4, &n, nullptr));
    CloseHandle(a);
}

TEST(W32File, SeeksReadsAndWritesPastFourGigabytes)
{
    W32TestDrive d;
    HANDLE h = Open("D:\\big.dat", RW, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The upper 32 bits of the distance go in through this variable, and the upper bits of the new
    // position come back in it.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(h, 0x10, &high, FILE_BEGIN), 0x10u);  // 4 GB + 16, sparse
    // With a high word in use, 0xFFFFFFFF can be a genuine low half of a position, so callers tell
    // success from failure by the last error. A good seek therefore has to leave ERROR_SUCCESS
    // behind.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "far", 3, &n, nullptr));
    DWORD sizeHigh = 0;
    // Three bytes written at 0x10 end at 0x13, with the 4 GB carried in the high word.
    EXPECT_EQ(GetFileSize(h, &sizeHigh), 0x13u);
    EXPECT_EQ(sizeHigh, 1u);
    // High -1 and low -3 together form the 64-bit distance -3, which leads from 4 GB + 0x13 back
    // to 4 GB + 0x10, where "far" begins. A high word of 0 would turn the same low half into a
    // large forward step.
    high = -1;
    EXPECT_EQ(SetFilePointer(h, -3, &high, FILE_CURRENT), 0x10u);
    EXPECT_EQ(high, 1);
    // The fourth byte stays zero and ends the three bytes read, as the string comparison needs.
    char buffer[4] = {};
    ASSERT_TRUE(ReadFile(h, buffer, 3, &n, nullptr));
    EXPECT_STREQ(buffer, "far");
    // Without the high word a position past 32 bits is refused, not cut.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // With no high word the distance is a signed 32-bit number, so -1 aims one byte before the
    // start.
    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    ASSERT_TRUE(LockFile(h, 0, 1, 0x100, 0));  // ranges past 4 GB lock too
    EXPECT_TRUE(UnlockFile(h, 0, 1, 0x100, 0));
    // SetEndOfFile cuts at the current position, so this seek decides the new size. Both halves of
    // the size must follow: the low word becomes 2 and the high word drops from 1 to 0.
    EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_BEGIN), 2u);
    EXPECT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(GetFileSize(h, &sizeHigh), 2u);
    EXPECT_EQ(sizeHigh, 0u);
    CloseHandle(h);
}

TEST(W32File, FailingCallsLeaveTheExpectedLastError)
{
    W32TestDrive d;
    d.Folder("dir");
    d.File("ro.txt", "r");
    // This handle stays open through the table. It shares reading and writing, so the row that
    // makes ro.txt new fails because the name exists and not because of sharing.
    HANDLE reader = Open("D:\\ro.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    // With the drive prefix this is 283 characters, above the 260 of MAX_PATH.
    std::string longName = "D:\\" + std::string(280, 'n');
    // A missing last part gives ERROR_FILE_NOT_FOUND, while a missing folder before it gives
    // ERROR_PATH_NOT_FOUND, both on opening and on creating. An unmapped drive counts as a missing
    // path.
    struct Case {
        const char* what;
        std::string name;
        DWORD access, disposition, error;
    } cases[] = {
        {"missing file", "D:\\none.txt", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {"missing folder", "D:\\nodir\\a.txt", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {"missing folder on create", "D:\\nodir\\a.txt", RW, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {"folder opened as a file", "D:\\dir", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"bad name", "D:\\a*b.txt", GENERIC_READ, OPEN_EXISTING, ERROR_INVALID_NAME},
        {"over-long name", longName, RW, CREATE_ALWAYS, ERROR_FILENAME_EXCED_RANGE},
        {"unmapped drive", "Q:\\a.txt", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {"existing file made new", "D:\\ro.txt", RW, CREATE_NEW, ERROR_FILE_EXISTS},
    };
    for (auto& c : cases) {
        // Without this reset, a code left by one row could satisfy the next; two neighbouring rows
        // expect the same ERROR_PATH_NOT_FOUND.
        SetLastError(0);
        EXPECT_EQ(Open(c.name.c_str(), c.access, FILE_SHARE_READ | FILE_SHARE_WRITE, c.disposition),
                  INVALID_HANDLE_VALUE)
            << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    DWORD n = 0;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &n, nullptr));  // opened for reading only
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Changing the size needs write access just as writing does.
    EXPECT_FALSE(SetEndOfFile(reader));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(reader);
    // The variable still holds the old value after the first close, and a closed handle's value
    // has to be refused.
    EXPECT_FALSE(CloseHandle(reader));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The refused creation, write and resize must all have left the contents alone.
    EXPECT_EQ(d.Read("ro.txt"), "r");
}

TEST(W32File, CopiesMovesAndDeletesByName)
{
    W32TestDrive d;
    d.File("a.txt", "alpha");
    // TRUE asks the copy to fail if the target exists, so this call makes b.txt and the next one,
    // with the same target, is refused.
    EXPECT_TRUE(CopyFileA("D:\\A.TXT", "D:\\b.txt", TRUE));
    EXPECT_EQ(d.Read("b.txt"), "alpha");
    EXPECT_FALSE(CopyFileA("D:\\a.txt", "D:\\b.txt", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    // An existing target is ERROR_ALREADY_EXISTS for a move but ERROR_FILE_EXISTS for a copy, so
    // the two codes must not be merged.
    EXPECT_FALSE(MoveFileA("D:\\a.txt", "D:\\b.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileA("D:\\a.txt", "D:\\c.txt"));
    EXPECT_EQ(GetFileAttributesA("D:\\a.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(SetFileAttributesA("D:\\c.txt", FILE_ATTRIBUTE_READONLY));
    // Only the read-only attribute was set, yet the archive attribute is reported beside it for a
    // file.
    EXPECT_EQ(GetFileAttributesA("D:\\c.txt"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_FALSE(DeleteFileA("D:\\c.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // A read-only file cannot be deleted, so the attribute has to be cleared before the delete
    // below can work.
    EXPECT_TRUE(SetFileAttributesA("D:\\c.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileA("D:\\c.txt"));
    EXPECT_FALSE(DeleteFileA("D:\\c.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    EXPECT_TRUE(CreateDirectoryA("D:\\New", nullptr));
    EXPECT_FALSE(CreateDirectoryA("D:\\new", nullptr));  // found whatever the case
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // A trailing backslash and another case still find the folder, and a folder reports no archive
    // attribute.
    EXPECT_EQ(GetFileAttributesA("D:\\NEW\\"), FILE_ATTRIBUTE_DIRECTORY);
    d.File("New/x", "");
    EXPECT_FALSE(RemoveDirectoryA("D:\\New"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(DeleteFileA("D:\\New\\x"));
    EXPECT_TRUE(RemoveDirectoryA("D:\\New"));
}

// A file replaced whole by another in one step takes the replaced file's permissions; an open
// that keeps the replaced file from being deleted keeps it from being replaced.
TEST(W32File, ReplacesAFileWholeKeepingItsPermissions)
{
    W32TestDrive d;
    d.File("book.vyn", "old");
    d.File("new.tmp", "new");
    // Under a umask of 022 a new file would get 0644, so there the 0640 found after the
    // replacement can only come from the replaced file.
    ASSERT_EQ(chmod((d.Root() + "/book.vyn").c_str(), 0640), 0);
    // Reading and writing are shared but deleting is not, and that alone blocks the replacement.
    HANDLE reader = Open("D:\\book.vyn", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_FALSE(
        ReplaceFileA("D:\\book.vyn", "D:\\new.tmp", nullptr, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(d.Read("book.vyn"), "old");
    CloseHandle(reader);
    EXPECT_TRUE(
        ReplaceFileA("D:\\book.vyn", "D:\\new.tmp", nullptr, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr));
    EXPECT_EQ(d.Read("book.vyn"), "new");
    // The replacement file is used up: its name is gone once its contents stand under the target's
    // name.
    EXPECT_EQ(GetFileAttributesA("D:\\new.tmp"), INVALID_FILE_ATTRIBUTES);
    struct stat st {};
    ASSERT_EQ(stat((d.Root() + "/book.vyn").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A file that is not there yet is made, with the permissions of any new file.
    d.File("second.tmp", "second");
    // With 0600 here and a umask of 022, the result must be 0644. Finding 0600 would mean that the
    // temporary file's own permissions had been carried over.
    ASSERT_EQ(chmod((d.Root() + "/second.tmp").c_str(), 0600), 0);
    EXPECT_TRUE(ReplaceFileA("D:\\fresh.vyn", "D:\\second.tmp", nullptr, 0, nullptr, nullptr));
    // umask hands back the old mask only while setting a new one, so the mask is read by setting
    // it and then put back at once. It belongs to the whole process.
    const mode_t mask = umask(022);
    umask(mask);
    ASSERT_EQ(stat((d.Root() + "/fresh.vyn").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);

    d.Folder("folder");
    d.File("third.tmp", "third");
    EXPECT_FALSE(ReplaceFileA("D:\\folder", "D:\\third.tmp", nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The backup name is what sets this call apart from the successful ones, and it is refused as
    // a parameter.
    EXPECT_FALSE(ReplaceFileA("D:\\book.vyn", "D:\\third.tmp", "D:\\book.bak", 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(ReplaceFileA("D:\\book.vyn", "D:\\missing.tmp", nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(d.Read("book.vyn"), "new");
}

TEST(W32File, NamesTheFileAnOpenHandleHoldsWithLinksResolved)
{
    W32TestDrive d;
    d.Folder("real");
    d.File("real/book.vyn", "x");
    // The link holds an absolute host path, so the answer expected below has to be turned back
    // into a path on D:.
    ASSERT_EQ(symlink((d.Root() + "/real/book.vyn").c_str(), (d.Root() + "/link.vyn").c_str()), 0);
    HANDLE h = Open("D:\\link.vyn", GENERIC_READ, FILE_SHARE_READ);
    char path[MAX_PATH];
    const DWORD length = GetFinalPathNameByHandleA(h, path, sizeof path, 0);
    EXPECT_EQ(std::string(path, length), "D:\\real\\book.vyn");
    // A buffer that is too small gets the size needed, counting the terminator. The path has 16
    // characters, so a fitting call returns 16 and this one 17.
    EXPECT_EQ(GetFinalPathNameByHandleA(h, path, 4, 0), length + 1);
    EXPECT_EQ(GetFinalPathNameByHandleA(h, path, sizeof path, 1), 0u);
    CloseHandle(h);
    EXPECT_EQ(GetFinalPathNameByHandleA(h, path, sizeof path, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(W32File, MakesTemporaryNamesAndFindsEntries)
{
    W32TestDrive d;
    char name[MAX_PATH];
    // A number of 0 lets the call pick one itself and make the file, so that the name is taken at
    // once.
    UINT unique = GetTempFileNameA("D:\\", "Tmp", 0, name);
    ASSERT_NE(unique, 0u);
    EXPECT_EQ(std::string(name).substr(0, 6), "D:\\Tmp");
    EXPECT_NE(GetFileAttributesA(name), INVALID_FILE_ATTRIBUTES);  // made, empty
    // Only three characters of the prefix are used and the number is written in hexadecimal, so
    // "Tmpxyz" with 0x1AB becomes Tmp1AB.TMP.
    EXPECT_EQ(GetTempFileNameA("D:\\", "Tmpxyz", 0x1AB, name), 0x1ABu);
    EXPECT_STREQ(name, "D:\\Tmp1AB.TMP");
    char temp[MAX_PATH];
    DWORD n = GetTempPathA(MAX_PATH, temp);
    ASSERT_GT(n, 0u);
    // The length leaves out the terminator, so n - 1 is the last character. Callers can append a
    // file name directly to the closing backslash.
    EXPECT_EQ(temp[n - 1], '\\');

    d.Folder("f");
    d.File("f/Beta.WK3");
    d.File("f/alpha.wk3");
    d.File("f/.hidden.wk3");
    d.File("f/readme");
    d.Folder("f/sub");
    WIN32_FIND_DATAA data{};
    HANDLE s = FindFirstFileA("D:\\F\\*.WK3", &data);
    ASSERT_NE(s, INVALID_HANDLE_VALUE);
    // FindFirstFileA has already delivered the first match, so it must be stored before the loop
    // asks for more.
    std::vector<std::string> names{data.cFileName};
    while (FindNextFileA(s, &data)) names.push_back(data.cFileName);
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(s));
    // The order is by character code: '.' comes before 'B', and capitals come before small
    // letters. Matching ignores case, and a name with a leading dot is listed too.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden.wk3", "Beta.WK3", "alpha.wk3"}));
    s = FindFirstFileA("D:\\f\\*.*", &data);
    ASSERT_NE(s, INVALID_HANDLE_VALUE);
    // The count starts at 1 for the entry that the first call already returned.
    int count = 1, dirs = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
    while (FindNextFileA(s, &data)) {
        ++count;
        dirs += (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
    }
    FindClose(s);
    // "*.*" also takes names without a dot, such as "readme" and "sub".
    EXPECT_EQ(count, 7);  // ".", "..", four files, "sub"
    EXPECT_EQ(dirs, 3);
    // An existing folder without a match and a missing folder give different codes, as they do
    // when opening a file.
    EXPECT_EQ(FindFirstFileA("D:\\f\\*.xyz", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileA("D:\\none\\*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(W32MatchPattern("READ*.*", "readme"));
    EXPECT_FALSE(W32MatchPattern("?.wk3", "ab.wk3"));
    // The first star takes "aa", x matches, the second star takes "bb", Y matches y whatever the
    // case, and the question mark takes c.
    EXPECT_TRUE(W32MatchPattern("*x*Y?", "aaxbbyc"));
    // The text has no b, so the match must fail. A matcher that tried every way of sharing 250
    // letters among the stars would practically never finish.
    EXPECT_FALSE(W32MatchPattern("*a*a*a*a*a*a*a*a*a*a*b", std::string(250, 'a').c_str()));  // no blow-up
}

TEST(W32File, KeepsTheWriteTimeItIsGiven)
{
    W32TestDrive d;
    HANDLE h = Open("D:\\t.txt", RW, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // 1 January 2000, 00:00:00 UTC, in 100 ns steps since 1601.
    const uint64_t y2k = 125911584000000000ull;
    // FILETIME holds the 64-bit count as two 32-bit halves, low half first.
    FILETIME set{static_cast<DWORD>(y2k), static_cast<DWORD>(y2k >> 32)};
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &set));
    FILETIME got{};
    ASSERT_TRUE(GetFileTime(h, nullptr, nullptr, &got));
    // The time is a whole 12591158400 seconds, so it comes back exactly even where the host stores
    // coarser steps than 100 ns.
    EXPECT_EQ(got.dwLowDateTime, set.dwLowDateTime);
    EXPECT_EQ(got.dwHighDateTime, set.dwHighDateTime);
    CloseHandle(h);
    WIN32_FIND_DATAA data{};
    HANDLE s = FindFirstFileA("D:\\T.TXT", &data);
    ASSERT_NE(s, INVALID_HANDLE_VALUE);
    // One step of the high half is about 429 seconds, so this comparison is only that precise.
    EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, set.dwHighDateTime);
    FindClose(s);
}

TEST(W32Drive, AnswersTypeAndFreeSpaceOfMappedDrives)
{
    W32TestDrive d;
    EXPECT_EQ(GetDriveTypeA("D:\\"), DRIVE_FIXED);
    // The root is accepted without its backslash too.
    EXPECT_EQ(GetDriveTypeA("Z:"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveTypeA("Q:\\"), DRIVE_NO_ROOT_DIR);
    // A path beyond the root is not a drive, even on a mapped letter.
    EXPECT_EQ(GetDriveTypeA("D:\\sub"), DRIVE_NO_ROOT_DIR);
    uint64_t free = 0, total = 0;
    ASSERT_TRUE(GetDiskFreeSpaceExA("D:\\", &free, &total, nullptr));
    EXPECT_GT(total, 0u);
    // The real figures depend on the host's disk, so only their relation can be checked.
    EXPECT_LE(free, total);
    EXPECT_FALSE(GetDiskFreeSpaceExA("Q:\\", &free, nullptr, nullptr));
}
