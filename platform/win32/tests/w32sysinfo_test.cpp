// The machine's memory figures and the Windows directory.
#include "platform/win32/w32sysinfo.h"

#include <gtest/gtest.h>

#include <string>

// Checks that the memory figures agree with each other, that a null status is tolerated, and what
// the directory call returns for a large and a small buffer.
TEST(W32SysInfo, MemoryFiguresAreConsistent)
{
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, sizeof status);
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_GT(status.dwAvailPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    GlobalMemoryStatus(nullptr);
}

TEST(W32SysInfo, TheWindowsDirectoryIsDriveCAndAShortBufferAsksForMore)
{
    char buffer[8] = {};
    EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), 3u);
    EXPECT_EQ(std::string(buffer), "C:\\");
    char tiny[3] = {'x', 'x', 'x'};
    // Three characters and the terminator need 4 bytes; the answer counts both and the buffer
    // stays untouched.
    EXPECT_EQ(GetWindowsDirectoryA(tiny, sizeof tiny), 4u);
    EXPECT_EQ(tiny[0], 'x');
}
