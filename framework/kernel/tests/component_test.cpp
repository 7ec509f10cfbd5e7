// Components: the table by number and loading their libraries.
#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"

#include "platform/win32/w32module.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32registry.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A loadable file: the English resource module that the build makes.
std::string ResourceArchive()
{
    char buffer[PATH_MAX];
    // readlink writes no closing null and returns the length, or -1 on failure, so the string
    // below is built from n and a failure gives an empty path.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path(buffer, n > 0 ? size_t(n) : 0);
    // Drops the program's name and climbs two folders: /b/x/y/test gives
    // /b/x/y/../../resources/en/tken.dll, which is /b/resources/en/tken.dll.
    return path.substr(0, path.rfind('/')) + "/../../resources/en/tken.dll";
}

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        root_ = folder_.Path();
        fs::create_directories(root_ + "/machine");
        fs::create_directories(root_ + "/net");
        fs::create_directories(root_ + "/elsewhere");
        W32RegSetMachineDir(root_ + "/machine");
        // Of the three folders, just net is a library folder; elsewhere exists but stays off the
        // list, which the refusal test relies on.
        W32SetLibraryFolders({root_ + "/net"});
    }
    void TearDown() override
    {
        // Both settings are global to the process, so they go back to their defaults before the
        // scratch folder disappears.
        W32SetLibraryFolders({});
        W32RegSetMachineDir(
            std::string(std::getenv("XDG_CONFIG_DIRS") ? std::getenv("XDG_CONFIG_DIRS") : "/etc/xdg") +
            "/vyn");
        TKMMTerm();
    }
    void Seed(const char* key, const char* name, const std::string& text)
    {
        // The length counts the closing null, as REG_SZ data includes it.
        W32RegSeed(HKEY_LOCAL_MACHINE, key, name, REG_SZ, text.c_str(), DWORD(text.size() + 1));
    }
    void SeedInstallType(DWORD type)
    {
        W32RegSeed(HKEY_LOCAL_MACHINE, "Software\\Tarvo\\Vyn\\98.0", "InstallType", REG_DWORD, &type, 4);
    }
    // Loads with flags 0, under which a failure raises, and returns the error code that was
    // caught.
    uint32_t LoadCode(uint16_t number)
    {
        return TKCatch([&] { TKLoadComponentLibrary(nullptr, number, 0); }).code;
    }

    TKQuietSection quiet_;
    ScratchFolder folder_{"component"};
    std::string root_;
};

TEST(ComponentTable, NamesByNumber)
{
    EXPECT_STREQ(VKMGetComponentLibraryName(0), "DEKRA84.DLL");
    EXPECT_STREQ(VKMGetComponentLibraryName(15), "QEVK4.DLL");
    EXPECT_STREQ(VKMGetComponentLibraryName(500), "SPELL\\CUMRAV81.DLL");
    EXPECT_STREQ(VKMComponentLibraryName(nullptr, 1102), "SPECIAL\\DUGVEK83.DLL");
    // The numbers have gaps: one without a library gives null, both inside the table's range (19)
    // and past it (2001).
    EXPECT_EQ(VKMGetComponentLibraryName(19), nullptr);
    EXPECT_EQ(VKMGetComponentLibraryName(2001), nullptr);
}

TEST_F(ComponentTest, FoundInTheInstallTypesFolderWithOrWithoutBackslash)
{
    // The resource module is copied under the file name of component 14, so the load meets a real
    // library.
    fs::copy_file(ResourceArchive(), root_ + "/net/KAVNUS4.DLL");
    SeedInstallType(1);
    for (const char* tail : {"", "\\"}) {
        Seed("Software\\Tarvo\\Components", "NetworkPath", W32LinuxToDos(root_ + "/net") + tail);
        uint32_t module = TKLoadComponentLibrary(nullptr, 14, 0);
        EXPECT_NE(module, 0u) << tail;
        // The result has two meanings: 1 for success, otherwise the address of a message text,
        // which is why the check after the loop casts it to a string.
        EXPECT_EQ(VKMFreeComponentLibrary(nullptr, module), 1u);
    }
    EXPECT_STREQ(reinterpret_cast<const char*>(VKMFreeComponentLibrary(nullptr, 0xFFF0)),
                 "VKMFreeComponentLibrary(): Free Library failed.");
}

TEST_F(ComponentTest, FolderOutsideTheLibraryFoldersIsRefused)
{
    // The file is really there and both settings lead to it, so the error comes from the folder
    // and not from an absent file.
    fs::copy_file(ResourceArchive(), root_ + "/elsewhere/KAVNUS4.DLL");
    Seed("Software\\Tarvo\\Vyn\\98.0", "AltComponents", W32LinuxToDos(root_ + "/elsewhere"));
    Seed("Software\\Tarvo\\Components", "LocalPath", W32LinuxToDos(root_ + "/elsewhere"));
    EXPECT_EQ(LoadCode(14), kTKErrLibraryLoad);
}

TEST_F(ComponentTest, MissingLibraryRaisesOrAnswersNullByFlags)
{
    // Number 15 has a file name, but no such file was put into the library folder.
    EXPECT_EQ(LoadCode(15), kTKErrLibraryLoad);
    EXPECT_EQ(LoadCode(19), kTKErrLibraryLoad);  // no file name: the placeholder stays empty
    EXPECT_EQ(LoadCode(2001), kTKErrLibraryLoad);
    // With flags 1 the same failure answers 0 and raises nothing.
    TKCaught caught = TKCatch([] { EXPECT_EQ(TKLoadComponentLibrary(nullptr, 15, 1), 0u); });
    EXPECT_FALSE(caught.raised);
}

}  // namespace

// An entry that a library exports by number only is found by its number.
TEST(ComponentEntries, AnEntryIsFoundByItsOrdinal)
{
    // Static, because a lambda can become a plain function pointer only if it captures nothing.
    static int called = 0;
    static const W32ModuleEntry kEntries[] = {
        {nullptr, 212, reinterpret_cast<FARPROC>(+[] { ++called; })},
        {"Named", 0, reinterpret_cast<FARPROC>(+[] {})},
    };
    uint32_t module = W32RegisterModule("ORDINALS.DLL", kEntries, std::size(kEntries));
    auto entry = reinterpret_cast<void (*)()>(TKGetProcByOrdinal(nullptr, module, 212));
    ASSERT_NE(entry, nullptr);
    entry();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(TKGetProcByOrdinal(nullptr, module, 211), nullptr);
}
