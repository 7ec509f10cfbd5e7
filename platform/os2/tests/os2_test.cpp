// The OS/2 calls: error modes, the library path, entries and memory.
#include "platform/os2/os2.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32resourcepack.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <string>

namespace {

// Exercises the OS/2 calls against the real process and the Win32 layer, without mocks. The pop-up
// mode, the library path, drive Q and the open-file limit belong to the whole process, so the
// tests that change them set them back at their end.
TEST(Os2, ErrorModesAndVersion)
{
    // Holds only while nothing earlier in the process has left another mode.
    EXPECT_EQ(Os2ErrorMode(), FERR_ENABLEHARDERR);
    EXPECT_EQ(DosError(FERR_DISABLEHARDERR | FERR_DISABLEEXCEPTION), NO_ERROR);
    EXPECT_EQ(Os2ErrorMode(), 2u);
    // 8 lies outside the two known bits; the refused call must leave the mode at 2, as the next
    // line checks.
    EXPECT_EQ(DosError(8), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Os2ErrorMode(), 2u);
    EXPECT_EQ(DosError(FERR_ENABLEHARDERR), NO_ERROR);

    ULONG v[3] = {};
    ASSERT_EQ(DosQuerySysInfo(QSV_VERSION_MAJOR, QSV_VERSION_MINOR, v, sizeof v), NO_ERROR);
    EXPECT_EQ(v[0], 20u);
    EXPECT_EQ(v[1], 45u);
    EXPECT_EQ(DosQuerySysInfo(QSV_VERSION_MINOR, QSV_VERSION_MINOR, v, sizeof v), NO_ERROR);
    EXPECT_EQ(v[0], 45u);
    // Three items need 12 bytes.
    EXPECT_EQ(DosQuerySysInfo(QSV_VERSION_MAJOR, QSV_VERSION_REVISION, v, 8), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosQuerySysInfo(1, 1, v, sizeof v), ERROR_INVALID_PARAMETER);
}

TEST(Os2, ExtendedLibraryPathIsSearchedForModules)
{
    ScratchFolder folder("os2");
    const std::string root = folder.Path();
    ASSERT_FALSE(root.empty());
    ASSERT_EQ(mkdir((root + "/lib").c_str(), 0700), 0);
    // Lower case on disk but asked for as QDRV.DLL, so the search has to find it regardless of
    // case.
    ASSERT_TRUE(W32WriteResourceFile({{10, 1, {1, 2, 3}}}, root + "/lib/qdrv.dll"));
    W32SetDrive('Q', root);

    char buf[OS2_LIBPATH_SIZE];
    ASSERT_EQ(DosQueryExtLIBPATH(buf, BEGIN_LIBPATH), NO_ERROR);
    EXPECT_STREQ(buf, "");
    // Room for seven characters and the zero, which cuts the eight-character name to "QDRV.DL".
    char failName[8] = "x";
    HMODULE module = 0;
    EXPECT_EQ(DosLoadModule(failName, sizeof failName, "QDRV.DLL", &module), ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(failName, "QDRV.DL");

    // The missing folder in front and the empty piece after the last ';' must not keep the search
    // from reaching LIB.
    ASSERT_EQ(DosSetExtLIBPATH("Q:\\MISSING;Q:\\LIB;", BEGIN_LIBPATH), NO_ERROR);
    ASSERT_EQ(DosQueryExtLIBPATH(buf, BEGIN_LIBPATH), NO_ERROR);
    EXPECT_STREQ(buf, "Q:\\MISSING;Q:\\LIB;");
    ASSERT_EQ(DosLoadModule(nullptr, 0, "QDRV.DLL", &module), NO_ERROR);
    HMODULE again = 0;
    EXPECT_EQ(DosQueryModuleHandle("QDRV.DLL", &again), NO_ERROR);
    EXPECT_EQ(again, module);
    // Released before the path is cleared, so that the last load has to search the folders again.
    EXPECT_EQ(DosFreeModule(module), NO_ERROR);

    // Set back, the folder is no longer searched.
    ASSERT_EQ(DosSetExtLIBPATH("", BEGIN_LIBPATH), NO_ERROR);
    EXPECT_EQ(DosLoadModule(nullptr, 0, "QDRV.DLL", &module), ERROR_FILE_NOT_FOUND);
    // 1024 characters are one too many, as the zero needs a place as well.
    EXPECT_EQ(DosSetExtLIBPATH(std::string(OS2_LIBPATH_SIZE, 'a').c_str(), END_LIBPATH),
              ERROR_INVALID_PARAMETER);
    // 3 combines both flags, but a query reads one part at a time.
    EXPECT_EQ(DosQueryExtLIBPATH(buf, 3), ERROR_INVALID_PARAMETER);
    W32SetDrive('Q', "");
}

// Returns its own ordinal, so calling the pointer found proves that it is the right entry.
int Answer() { return 729; }

TEST(Os2, EntriesByOrdinalAndName)
{
    static const W32ModuleEntry entries[] = {
        {"Answer", 729, reinterpret_cast<FARPROC>(&Answer)},
    };
    HMODULE module = W32RegisterModule("OS2TEST.DLL", entries, 1);
    ASSERT_NE(module, 0u);
    FARPROC entry = nullptr;
    ASSERT_EQ(DosQueryProcAddr(module, 729, nullptr, &entry), NO_ERROR);
    EXPECT_EQ(reinterpret_cast<int (*)()>(entry)(), 729);
    EXPECT_EQ(DosQueryProcAddr(module, 0, "Answer", &entry), NO_ERROR);
    EXPECT_EQ(DosQueryProcAddr(module, 730, nullptr, &entry), ERROR_PROC_NOT_FOUND);
    // Without a name, ordinal 0 identifies nothing and is refused before the module is looked at.
    EXPECT_EQ(DosQueryProcAddr(module, 0, nullptr, &entry), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosQueryProcAddr(0xFFFF, 729, nullptr, &entry), ERROR_INVALID_HANDLE);
}

TEST(Os2, MemoryObjectsAndFileHandles)
{
    LPVOID block = nullptr;
    ASSERT_EQ(DosAllocMem(&block, 2800, PAG_COMMIT | PAG_READ | PAG_WRITE), NO_ERROR);
    // The last byte shows that the zero fill covers the full size.
    EXPECT_EQ(static_cast<unsigned char*>(block)[2799], 0);
    // *base is written only on success, so block still holds the first object, which the next line
    // frees.
    EXPECT_EQ(DosAllocMem(&block, 16, PAG_READ), ERROR_INVALID_PARAMETER);  // not committed
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    // The address has left the set, so it is merely looked up and never reaches free a second
    // time.
    EXPECT_EQ(DosFreeMem(block), ERROR_INVALID_ADDRESS);

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    LONG change = 15;
    ULONG current = 0;
    EXPECT_EQ(DosSetRelMaxFH(&change, &current), NO_ERROR);
    rlim_t expected = before.rlim_cur + 15;
    // The same cap as in the call: with a soft limit of 1024 and a hard one of 1030, the answer is
    // 1030, not 1039.
    if (before.rlim_max != RLIM_INFINITY && expected > before.rlim_max) expected = before.rlim_max;
    EXPECT_EQ(current, expected);
    setrlimit(RLIMIT_NOFILE, &before);
}

}  // namespace
