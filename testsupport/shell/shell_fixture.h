// What the shell's start-up tests share: runtime and configuration folders of their own
// (0700), so that tests run side by side never meet, the language resources of the build,
// and the core layer of the program's layers.
#pragma once

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"
#include "shell/base/vrdlanguage.h"
#include "shell/vrdlangchoice.h"
#include "shell/vrdservices.h"
#include "testsupport/shell/main_module.h"

#include "platform/win32/w32module.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32registry.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// The build's language resources: beside the test program's folder.
inline std::string BuildResources()
{
    char path[4096] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? size_t(n) : 0);
    return exe.substr(0, exe.rfind('/')) + "/../resources";
}

class ShellFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.emplace("shell");
        root = folder->Path();
        runtime = root + "/run";
        config = root + "/config";
        mkdir(runtime.c_str(), 0700);
        mkdir((runtime + "/vyn").c_str(), 0700);
        mkdir(config.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        W32RegSetMachineDir(root + "/machine");
        VRDSetLanguageFolder(BuildResources());
        // A fixture of the formula engine that ran before in the program leaves the kernel's
        // English module registered without texts, which the start-up would take as loaded.
        if (HMODULE kernelTexts = GetModuleHandleA("TKEN.DLL"))
            W32AttachModuleResources(kernelTexts, BuildResources() + "/en/tken.dll");
        VRDSetCoreLayer(TestCoreLayer());
        W32TakeMessageBoxCalls();
        W32TakeUnexpectedPrompts();
        GetCurrentDirectoryA(sizeof currentDirectory, currentDirectory);
        // The desktop as the tests expect it: no welcome screen, frames in their normal size.
        SeedUserPreference("ShowWelcomeScreen", 0);
        SeedUserPreference("ShowMaximized", 0);
        SeedUserPreference("PreviouslyMaximized", 0);
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(currentDirectory);  // a test that moved it leaves no folder behind
        VRDSetCoreLayer(nullptr);
        VRDSetLanguageFolder("");
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("XDG_CONFIG_HOME");
        W32RegSetMachineDir("");
        folder.reset();
    }
    static void SeedUserPreference(const char* name, DWORD value)
    {
        W32RegSeed(HKEY_CURRENT_USER, "Software\\Tarvo\\Vyn\\98.0\\User Preferences", name, REG_DWORD, &value,
                   sizeof value);
    }
    // The lock file of a name in the runtime folder.
    std::string LockFile(const char* name) const { return runtime + "/vyn/" + name + ".lock"; }

    std::optional<ScratchFolder> folder;
    std::string root, runtime, config;
    char currentDirectory[4096] = {};
};

// The folders with the language module started and error reports kept quiet; with drive D at
// the test's own folder when asked.
class ShellLanguageTest : public ShellFolders {
protected:
    explicit ShellLanguageTest(bool driveD = true) : driveD_(driveD) {}
    void SetUp() override
    {
        ShellFolders::SetUp();
        TKMMInit();
        ASSERT_EQ(TKInitLanguage(nullptr), 0u);
        quiet = TKSetErrorReportHook(TKQuietReportHook);
        if (driveD_) W32SetDrive('D', root);
    }
    void TearDown() override
    {
        if (driveD_) W32SetDrive('D', {});
        TKSetErrorReportHook(quiet);
        TKTermLanguage();
        TKResourceTerm();
        TKSetMainModule(0);
        TKReleaseCodePages();
        TKStringServicesTerm();
        ShellFolders::TearDown();
    }

    TKErrorReportHook quiet = nullptr;

private:
    bool driveD_;
};
