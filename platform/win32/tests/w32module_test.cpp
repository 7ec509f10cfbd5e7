// Modules: registered ones, libraries from the search folders and the running program.
#include "platform/win32/w32module.h"

#include "testsupport/w32files/w32file_testdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// The two functions return different numbers, so an entry looked up wrongly shows in the result.
int Seven() { return 7; }
int Eight() { return 8; }

// Each entry gives a name, an ordinal and the function. The second has a null name, so a search by
// name has to pass over it.
const W32ModuleEntry kEntries[] = {
    {"SevenEntry", 0, reinterpret_cast<FARPROC>(&Seven)},
    {nullptr, 334, reinterpret_cast<FARPROC>(&Eight)},  // by ordinal only
};

}  // namespace

TEST(W32Module, RegisteredModulesGiveEntriesByNameAndOrdinal)
{
    HMODULE m = W32RegisterModule("TESTMOD.DLL", kEntries, std::size(kEntries));
    ASSERT_NE(m, 0u);
    // Module handles fit in 16 bits, for registered modules and for loaded libraries alike.
    EXPECT_LT(m, 0x10000u);
    // Registering a known name again, in any case, gives back the handle it has.
    EXPECT_EQ(W32RegisterModule("testmod.dll", kEntries, std::size(kEntries)), m);
    EXPECT_EQ(LoadLibraryA("TestMod"), m);
    EXPECT_EQ(LoadLibraryA("Z:\\anywhere\\TESTMOD.DLL"), m);  // built-ins stand for their file
    EXPECT_EQ(GetModuleHandleA("testmod.DLL"), m);
    auto seven = reinterpret_cast<int (*)()>(GetProcAddress(m, "SevenEntry"));
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven(), 7);
    // MAKEINTRESOURCEA carries the ordinal 334 in the pointer's value; it points to no text and
    // must not be read as a string.
    auto eight = reinterpret_cast<int (*)()>(GetProcAddress(m, MAKEINTRESOURCEA(334)));
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight(), 8);
    EXPECT_EQ(GetProcAddress(m, "Missing"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCEA(335)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(GetProcAddress(0xFFFF, "SevenEntry"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(FreeLibrary(m));
    EXPECT_EQ(GetModuleHandleA("TESTMOD.DLL"), m);  // built-ins stay
}

TEST(W32Module, ARegisteredModuleTakenBackIsGone)
{
    HMODULE m = W32RegisterModule("GONE.DLL", kEntries, std::size(kEntries));
    ASSERT_NE(m, 0u);
    EXPECT_TRUE(W32UnregisterModule(m));
    EXPECT_EQ(GetModuleHandleA("GONE.DLL"), 0u);
    // The old handle must not lead to the entries any more, although the table itself still
    // exists.
    EXPECT_EQ(GetProcAddress(m, "SevenEntry"), nullptr);
    EXPECT_FALSE(W32UnregisterModule(m));
    EXPECT_FALSE(W32UnregisterModule(0));
    EXPECT_FALSE(W32UnregisterModule(GetModuleHandleA(nullptr)));  // the running program stays
}

TEST(W32Module, LoadsLibrariesFromTheSearchFoldersOnly)
{
    W32TestDrive d;
    W32SetLibraryFolders({"/lib/x86_64-linux-gnu"});
    HMODULE m = LoadLibraryA("LIBM.SO.6");
    ASSERT_NE(m, 0u) << GetLastError();
    EXPECT_LT(m, 0x10000u);
    // The second load raises the count to two, so two FreeLibrary calls succeed below and the
    // third fails.
    EXPECT_EQ(LoadLibraryA("libm.so.6"), m);  // counted again, same handle
    EXPECT_FALSE(W32UnregisterModule(m));  // a loaded library goes by FreeLibrary
    auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(m, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    char name[MAX_PATH];
    DWORD n = GetModuleFileNameA(m, name, MAX_PATH);
    ASSERT_GT(n, 0u);
    // A host path outside the mapped folders is shown under drive Z.
    EXPECT_EQ(std::string(name).substr(0, 3), "Z:\\");
    std::string whole = name;
    // A buffer of 5 takes 4 characters and the terminator. The result is the buffer size, so the
    // error code is what tells a cut name from a whole one.
    EXPECT_EQ(GetModuleFileNameA(m, name, 5), 5u);  // cut, terminated, told
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(name, whole.substr(0, 4));
    EXPECT_TRUE(FreeLibrary(m));
    EXPECT_TRUE(FreeLibrary(m));
    EXPECT_EQ(GetModuleHandleA("libm.so.6"), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_FALSE(FreeLibrary(m));

    EXPECT_EQ(LoadLibraryA("NOSUCH.DLL"), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    // Not from the working directory, nor from a folder outside the search list.
    d.File("libm.so.6", "not a library");
    EXPECT_EQ(LoadLibraryA(".\\libm.so.6"), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(LoadLibraryA("D:\\libm.so.6"), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    W32SetLibraryFolders({d.Root()});
    EXPECT_EQ(LoadLibraryA("D:\\libm.so.6"), 0u);  // allowed now, but no library
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
    // The list outlives the test, so it is cleared for the next one.
    W32SetLibraryFolders({});
}

TEST(W32Module, NamesTheRunningProgram)
{
    HMODULE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, 0u);
    char a[MAX_PATH], b[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(0, a, MAX_PATH), 0u);
    ASSERT_GT(GetModuleFileNameA(program, b, MAX_PATH), 0u);
    // For a file name, a null module and the program's own handle mean the same module.
    EXPECT_STREQ(a, b);
    EXPECT_NE(std::strstr(a, "vyn_win32_tests"), nullptr);
}
