// Help: the file and window of each context id, the calls into a help library that records
// them, the search for a help file, the help commands without a help library (as on this
// system) and the tour's failures.
#include "testsupport/shell/app_fixture.h"

#include "shell/vrddeskprefs.h"
#include "shell/vrdhelp.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwplatform.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32input.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gCalls;
std::vector<uint32_t> gReported;

uint32_t WinHelpX(HWND window, const char* file, uint32_t command, uintptr_t data)
{
    std::string call =
        "WinHelpX " + std::to_string(uintptr_t(window)) + " " + file + " " + std::to_string(command);
    call += command == kVRDHelpForceFile ? std::string(" ") + reinterpret_cast<const char*>(data)
                                         : " " + std::to_string(data);
    gCalls.push_back(call);
    return 1;
}

uintptr_t RegisterOwningFile(const char* owner, HWND window)
{
    gCalls.push_back("RegisterOwningFile " + std::string(owner) + " " + std::to_string(uintptr_t(window)));
    return 7;
}

uint32_t MoveDlgForHelp(RECT* rect)
{
    rect->top += 100;
    return 1;
}

template <typename F>
FARPROC Entry(F f)
{
    return reinterpret_cast<FARPROC>(f);
}

const W32ModuleEntry kHelpLibrary[] = {{"WinHelpX", 0, Entry(&WinHelpX)},
                                       {"RegisterOwningFile", 0, Entry(&RegisterOwningFile)},
                                       {"MoveDlgForHelp", 0, Entry(&MoveDlgForHelp)}};
constexpr const char* kHelpLibraryFile = "NOSKEV29.DLL";
bool gLibraryRegistered = false;

void Record(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { gReported.push_back(code); }

class HelpTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        gCalls.clear();
        gReported.clear();
        previous = TKSetErrorReportHook(Record);
    }
    void TearDown() override
    {
        TKSetErrorReportHook(previous);
        AppTest::TearDown();
    }
    // The help library as a built-in module that records its calls; "absent" leaves it
    // without entries when an earlier test of this process registered it.
    static void HelpLibrary(bool present)
    {
        if (present || gLibraryRegistered)
            W32RegisterModule(kHelpLibraryFile, kHelpLibrary, present ? std::size(kHelpLibrary) : 0);
        gLibraryRegistered = gLibraryRegistered || present;
    }
    static std::string Window() { return std::to_string(uintptr_t(ActiveHandle())); }
    static HWND ActiveHandle()
    {
        TKcWindow* child = TKGetActiveChild();
        return child ? child->nativeWindow : 0;
    }
    uint32_t Run(uint32_t id)
    {
        TKValue result;
        TKValueInitRecord(&result);
        TKCaught caught = TKCatch([&] { TKExecuteCommand(app, &result, id, nullptr, 0, 0, 0); });
        TKValueClear(&result);
        return caught.code;
    }
    static void Touch(const std::string& linuxPath) { std::ofstream(linuxPath) << "help"; }
    static std::string Dos(const std::string& linuxPath) { return W32LinuxToDos(linuxPath); }

    TKErrorReportHook previous = nullptr;
};

TEST_F(HelpTest, AContextIdChoosesItsFileAndWindow)
{
    struct Case {
        uint32_t id;
        uint32_t kind;
        const char* file;
        uint32_t window;
        const char* suffix;
    };
    const Case cases[] = {
        {kVRDHelpDefaultContext, 0, "VYNEN.HLP", kVRDHelpDefaultWindow, ">second"},  // high byte 0x20
        {0x0205, 2, "VYNMACEN.HLP", kVRDHelpDefaultWindow, ">second"},
        {0x0C10, 1, "VYNFNEN.HLP", kVRDHelpDefaultWindow, ">second"},
        {0x1800, 0, "VYNEN.HLP", kVRDHelpWindowProcedure, ">procedure"},
        {0x1400, 3, "VYNDLGEN.HLP", kVRDHelpWindowMain, ">main"},
        {0x2201, 3, "VYNDLGEN.HLP", kVRDHelpWindowDialog, ">dialog"},
        {0x2C00, 3, "VYNDLGEN.HLP", kVRDHelpWindowReference, ">reference"},
        {0x2E00, 3, "VYNDLGEN.HLP", kVRDHelpDefaultWindow, ">second"},
        {12031, 3, "VYNDLGEN.HLP", kVRDHelpDefaultWindow, ">second"},  // 0x2EFF, the last in the table
        {12032, 0, "VYNEN.HLP", kVRDHelpWindowMain, ">main"},
        {0x0205 + 0x10000, 0, "VYNEN.HLP", kVRDHelpWindowMain, ">main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        char file[kVRDHelpTextBytes] = {};
        char suffix[kVRDHelpTextBytes] = {};
        EXPECT_EQ(VRDHelpKindForContext(c.id, file), c.kind);
        EXPECT_STREQ(file, c.file);
        EXPECT_EQ(VRDHelpWindowForContext(c.id, suffix), c.window);
        EXPECT_STREQ(suffix, c.suffix);
    }
    char file[kVRDHelpTextBytes] = "x";
    VRDHelpFileName(kVRDHelpOwner, file);
    EXPECT_STREQ(file, "VYNALLEN.HLP");
    VRDHelpFileName(16, file);
    EXPECT_STREQ(file, "");
}

TEST_F(HelpTest, WithoutAHelpLibraryEveryCommandSaysHelpIsMissingAndRaisesNothing)
{
    HelpLibrary(false);
    // No help file is installed either: the commands that look for it first end there.
    for (uint32_t id :
         {kVRDCmdHelpContents, kVRDCmdAskTheExpert, kVRDCmdQuickDemos, kVRDCmdYear2000, kVRDCmdF1Pressed}) {
        SCOPED_TRACE(id);
        gReported.clear();
        EXPECT_EQ(Run(id), 0u);
        EXPECT_EQ(gReported, std::vector<uint32_t>{kVRDErrNoHelp});
    }
    // With the main file there, the viewer's absence is told.
    SetCurrentDirectoryA(Dos(root).c_str());
    Touch(root + "/VYNEN.HLP");
    for (uint32_t id : {kVRDCmdQuickDemos, kVRDCmdYear2000, kVRDCmdF1Pressed}) {
        SCOPED_TRACE(id);
        gReported.clear();
        EXPECT_EQ(Run(id), 0u);
        EXPECT_EQ(gReported, std::vector<uint32_t>{kVRDErrNoHelp});
    }
    // The window layer's help (a dialog's Help button, F1 in a menu) goes the same way.
    gReported.clear();
    TKGetWindowApp()->showHelp(0x2201, 0);
    EXPECT_EQ(gReported, std::vector<uint32_t>{kVRDErrNoHelp});
    RECT box{10, 10, 110, 60};
    TKGetWindowApp()->moveForHelp(&box);
    EXPECT_EQ(box.top, 10);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(HelpTest, TheHelpKeyAndTheHelpMenuRunTheHelpCommands)
{
    HelpLibrary(false);
    HWND frame = MainFrame()->nativeWindow;
    SetActiveWindow(frame);
    SetFocus(frame);
    W32InputKey(VK_F1, true);
    W32InputKey(VK_F1, false);
    Pump();
    EXPECT_EQ(gReported, std::vector<uint32_t>{kVRDErrNoHelp});
    gReported.clear();
    SendMessageA(frame, WM_COMMAND, 0x8035, 0);  // Help > Contents
    Pump();
    EXPECT_EQ(gReported, std::vector<uint32_t>{kVRDErrNoHelp});
}

TEST_F(HelpTest, AContextIsShownInItsFileAndWindowAfterTheOwnerIsRegistered)
{
    HelpLibrary(true);
    const std::string w = Window();
    VRDAppHelpContext(app, 0);
    EXPECT_EQ(gCalls, (std::vector<std::string>{
                          "WinHelpX " + w + " VYNALLEN.HLP 9 main",
                          "RegisterOwningFile VYNEN.HLP " + w,
                          "WinHelpX " + w + " VYNEN.HLP>second 1 8197",
                      }));
    // Later registrations refresh the forced file first.
    gCalls.clear();
    VRDAppHelpContext(app, 0x2201);
    EXPECT_EQ(gCalls, (std::vector<std::string>{
                          "WinHelpX " + w + " VYNALLEN.HLP 259 0",
                          "WinHelpX " + w + " VYNALLEN.HLP 9 main",
                          "RegisterOwningFile VYNEN.HLP " + w,
                          "WinHelpX " + w + " VYNDLGEN.HLP>dialog 1 8705",
                      }));
    // A file text with its window is shown as it is; one without gets the default window.
    gCalls.clear();
    VRDHelpContextInFile(app, 5, "OTHER.HLP>dialog");
    VRDHelpContextInFile(app, 6, "OTHER.HLP");
    ASSERT_EQ(gCalls.size(), 8u);
    EXPECT_EQ(gCalls[3], "WinHelpX " + w + " OTHER.HLP>dialog 1 5");
    EXPECT_EQ(gCalls[7], "WinHelpX " + w + " OTHER.HLP>second 1 6");
    // The contents and the end of help, in the main file.
    gCalls.clear();
    EXPECT_EQ(Run(kVRDCmdHelpContents), 0u);
    VRDHelpQuit(TKGetActiveChild());
    ASSERT_EQ(gCalls.size(), 5u);
    EXPECT_EQ(gCalls[3], "WinHelpX " + w + " VYNEN.HLP 3 0");
    EXPECT_EQ(gCalls[4], "WinHelpX " + w + " VYNEN.HLP 2 0");
    EXPECT_TRUE(gReported.empty());
    // A box is moved out of the way of the help window by the loaded library.
    RECT box{10, 10, 110, 60};
    TKGetWindowApp()->moveForHelp(&box);
    EXPECT_EQ(box.top, 110);
}

TEST_F(HelpTest, TheYear2000TopicAndF1UseTheMainFileOnceItIsFound)
{
    HelpLibrary(true);
    SetCurrentDirectoryA(Dos(root).c_str());
    Touch(root + "/VYNEN.HLP");
    const std::string w = Window();
    EXPECT_EQ(Run(kVRDCmdYear2000), 0u);
    ASSERT_EQ(gCalls.size(), 3u);
    EXPECT_EQ(gCalls[2], "WinHelpX " + w + " VYNY2KEN.HLP>second 1 2000");
    gCalls.clear();
    EXPECT_EQ(Run(kVRDCmdQuickDemos), 0u);
    ASSERT_FALSE(gCalls.empty());
    EXPECT_EQ(gCalls.back(), "WinHelpX " + w + " VYNEN.HLP>second 1 8276");
    // F1 registers the owner, then shows the focus window's context (none here: 0).
    gCalls.clear();
    EXPECT_EQ(Run(kVRDCmdF1Pressed), 0u);
    ASSERT_EQ(gCalls.size(), 7u);
    EXPECT_EQ(gCalls[2], "RegisterOwningFile VYNEN.HLP " + w);
    EXPECT_EQ(gCalls[6], "WinHelpX " + w + " VYNEN.HLP 1 " + std::to_string(VRDHelpFocusContext()));
    EXPECT_TRUE(gReported.empty());
}

TEST_F(HelpTest, AHelpFileIsLookedForWhereTheHelpKeySaysElseHereElseInTheProgramFolder)
{
    // Kind 14's file is looked for by this test alone, so that the program folder may hold it.
    char name[kVRDHelpTextBytes] = {};
    VRDHelpFileName(14, name);
    char program[kTKPathBuffer] = {};
    TKGetProgramDir(program);
    std::string inProgram;
    ASSERT_TRUE(W32DosToLinux((std::string(program) + name).c_str(), inProgram));
    const std::string elsewhere = root + "/help";
    std::filesystem::create_directory(elsewhere);
    SetCurrentDirectoryA(Dos(root).c_str());

    EXPECT_FALSE(VRDHelpFileExists(14));
    Touch(inProgram);
    EXPECT_TRUE(VRDHelpFileExists(14));  // no help key: the program folder
    // With the key, a wrong folder does not lead to the program folder.
    const std::string folder = Dos(root + "/nowhere");
    W32RegSeed(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\Help", name, REG_SZ, folder.c_str(),
               DWORD(folder.size() + 1));
    EXPECT_FALSE(VRDHelpFileExists(14));
    std::filesystem::remove(inProgram);
    // The current folder, then the key's own folder (with or without its backslash).
    Touch(root + "/" + name);
    EXPECT_TRUE(VRDHelpFileExists(14));
    std::filesystem::remove(root + "/" + name);
    Touch(elsewhere + "/" + name);
    for (std::string at : {Dos(elsewhere), Dos(elsewhere) + "\\"}) {
        W32RegSeed(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\Help", name, REG_SZ, at.c_str(),
                   DWORD(at.size() + 1));
        EXPECT_TRUE(VRDHelpFileExists(14)) << at;
    }
}

TEST_F(HelpTest, TheTourNeedsItsFileAndItsPlayer)
{
    // No tour file in the program folder.
    EXPECT_EQ(Run(kVRDCmdTour), kVRDErrNoTourFile);
    // A tour folder holding the file, but no player program.
    std::filesystem::create_directories(root + "/tour folder/TOUR");
    Touch(root + "/tour folder/TOUR/VYNTOUREN.TOR");
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, Dos(root + "/tour folder").c_str(), 0);
    EXPECT_FALSE(TKCatch([&] { TKSetById(app, 0, 0x1740424, &v, 0); }));
    TKValueClear(&v);
    ASSERT_NE(app->prefs->tourFolder, nullptr);
    gReported.clear();
    EXPECT_EQ(Run(kVRDCmdTour), kVRDErrTourNotStarted);
    EXPECT_EQ(gReported, std::vector<uint32_t>{kVRDErrTourNotStarted});
}

TEST_F(HelpTest, AToolNameFindsItsObjectInAnyCaseAndAnUnknownOneIsRefused)
{
    const VRDToolRegistry& r = app->registry;
    ASSERT_GT(r.viewKindCount, 0);
    const VRDViewKindRecord& kind = r.viewKinds[0];
    ASSERT_NE(kind.name, nullptr);
    std::string other = kind.name;
    for (char& c : other)
        c = char(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
    uint32_t id = 0;
    EXPECT_FALSE(TKCatch([&] { id = VRDObjectCtForToolName(other.c_str(), kind.kind); }));
    EXPECT_EQ(id, r.tools.classMap[kind.objectIndex].id);
    EXPECT_EQ(TKCatch([&] { VRDObjectCtForToolName("NoSuchTool", ~0u); }).code, kTKErrNotSupported);
}

}  // namespace
