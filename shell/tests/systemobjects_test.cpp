// The SYSTEM tool's objects by id: the application options and their reset, the system's
// read-only facts, program starts from an argument list and only after the user agrees, the
// default browser's task and the addresses it refuses, and the debugging reports.
#include "testsupport/shell/app_fixture.h"
#include "testsupport/shell/archive_fixture.h"

#include "shell/vrdhyperlink.h"
#include "shell/vrdsystemtool.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmember.h"
#include "framework/windows/tkwplatform.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32process.h"
#include "platform/win32/w32registry.h"

#include <regex>
#include <string>
#include <vector>

namespace {

// Codes of the reports raised during one test, in the order they came. Record keeps only the code,
// and SetUp empties the list, so a test compares it with exactly what it caused.
std::vector<uint32_t> gReported;
void Record(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { gReported.push_back(code); }

class SystemObjectsTest : public AppTest {
protected:
    // The order matters: the base fixture comes first, D: is mapped before Start, and the tool is
    // made after it. The recorded program starts and reports are emptied last, so nothing from the
    // start-up counts in a test.
    void SetUp() override
    {
        AppTest::SetUp();
        W32SetDrive('D', root);
        Start();
        system = SYSTEMToolCt(0);
        W32TakeProgramStarts();
        gReported.clear();
        previous = TKSetErrorReportHook(Record);
    }
    void TearDown() override
    {
        // The earlier hook goes back first, so reports made while the tool and the application are
        // taken down no longer land in gReported. The D: mapping is removed last, once nothing of
        // the fixture runs any more.
        TKSetErrorReportHook(previous);
        delete system;
        AppTest::TearDown();
        W32SetDrive('D', {});
    }
    // Objects are made without an owner, so the caller must delete them. The tests hold them in
    // locals, which are gone before TearDown deletes the tool that made them.
    TKcObject* Make(TKClassId id) { return system->CreateObject(id, nullptr, nullptr, kTKAllocUnmanaged); }
    static std::string Text(TKcObject* object, uint32_t id)
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKGetById(object, 0, id, &value);
        // A value of another type, or a text value with a null pointer, reads as "?", so a wrong
        // type shows up as a failed comparison. The text is copied before the clear, since the
        // value may own the characters.
        std::string text = value.type == kTKValText && TKValueText(&value) ? TKValueText(&value) : "?";
        TKValueClear(&value);
        return text;
    }
    static uint32_t Number(TKcObject* object, uint32_t id)
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKGetById(object, 0, id, &value);
        return uint32_t(value.payload);
    }
    // Runs the command with text arguments; the result's payload.
    static uintptr_t Command(TKcObject* object, uint32_t id, std::vector<const char*> texts = {})
    {
        TKArgList args(uint32_t(texts.size()));
        // Each text lands at its own position: {"", line} puts the empty text at 0 and the line at
        // 1. Without texts the command runs with a count of zero.
        for (size_t i = 0; i < texts.size(); ++i) args.SetText(uint32_t(i), texts[i]);
        TKValue result;
        TKValueInitRecord(&result);
        TKExecuteCommand(object, &result, id, args.Records(), uint32_t(texts.size()), 0, 0);
        const uintptr_t payload = result.payload;
        TKValueClear(&result);
        return payload;
    }

    TKcTool* system = nullptr;
    // The hook that was in place before SetUp, kept so that TearDown can put it back.
    TKErrorReportHook previous = nullptr;
};

TEST_F(SystemObjectsTest, TheOptionsResetWhenMadeAndTheirFoldersAreSetAndBounded)
{
    Owned<TKcObject> options(Make(kVRDcApplOptionsId));
    char current[MAX_PATH] = {};
    // The expected folder is read from the process itself. The work folder and the current folder
    // must both match it with no set made before, so the values come from making the object.
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_EQ(Text(options.get(), kVRDOptWorkDir), current);
    EXPECT_EQ(Text(options.get(), kVRDOptWorkDir + 4), current) << "CurrentDir";
    const std::string product = Text(options.get(), kVRDOptProductDir);
    ASSERT_FALSE(product.empty());
    EXPECT_EQ(product.back(), '\\');
    // The product folder ends in a backslash, as checked just above, so the subfolder names are
    // joined without a separator.
    EXPECT_EQ(Text(options.get(), kVRDOptWorkDir + 2), product + "ADDINS");
    EXPECT_EQ(Text(options.get(), kVRDOptWorkDir + 3), product + "ICONS");
    EXPECT_EQ(Number(options.get(), kVRDOptUndoOption), 0u);
    EXPECT_EQ(Number(options.get(), kVRDOptUndoLevel), 1u);
    EXPECT_EQ(Number(options.get(), kVRDOptLearnOption), 1u);
    EXPECT_EQ(Text(options.get(), kVRDOptProductName), "Tarvo Vyn");
    EXPECT_EQ(Text(options.get(), kVRDOptProductVersion), "98.0");

    TKValue value;
    TKValueInitRecord(&value);
    TKValueSetString(&value, "D:\\WORK", 0);
    TKSetById(options.get(), 0, kVRDOptWorkDir, &value, 0);
    TKValueSet(&value, 7, kTKValShort);
    TKSetById(options.get(), 0, kVRDOptUndoLevel, &value, 0);
    EXPECT_EQ(Text(options.get(), kVRDOptWorkDir), "D:\\WORK");
    EXPECT_EQ(Number(options.get(), kVRDOptUndoLevel), 7u);
    // 260 characters need 261 bytes with the terminator, one more than MAX_PATH. The set must
    // raise, and the folder held before must survive the refusal.
    const std::string tooLong(260, 'x');
    TKValueSetString(&value, tooLong.c_str(), 0);
    EXPECT_EQ(Raised([&] { TKSetById(options.get(), 0, kVRDOptWorkDir, &value, 0); }), kTKErrTextTooLong);
    EXPECT_EQ(Text(options.get(), kVRDOptWorkDir), "D:\\WORK");
    TKValueClear(&value);

    // Both options changed above go back: the work folder from D:\WORK to the current folder, the
    // undo level from 7 to 1.
    Command(options.get(), kVRDOptCmdResetAllOptions);
    EXPECT_EQ(Text(options.get(), kVRDOptWorkDir), current);
    EXPECT_EQ(Number(options.get(), kVRDOptUndoLevel), 1u);
}

TEST_F(SystemObjectsTest, TheSystemsFactsAreReadOnlyAndASetHandsBackTheValue)
{
    Owned<TKcObject> facts(Make(kVRDcSystemId));
    EXPECT_EQ(Text(facts.get(), kVRDSysMachineType), "UNKNOWN");
    // The minor part needs at least two digits, so "Linux 6.01" matches and "Linux 6.1" does not.
    EXPECT_TRUE(std::regex_match(Text(facts.get(), kVRDSysOSType), std::regex("Linux [0-9]+\\.[0-9]{2,}")));
    EXPECT_EQ(Text(facts.get(), kVRDSysWindowsDirectory), "C:\\");
    EXPECT_EQ(Text(facts.get(), kVRDSysRelease), "98.0");
    EXPECT_GT(Number(facts.get(), kVRDSysTotalMemory), 0u);
    EXPECT_LE(Number(facts.get(), kVRDSysPercentMemory), 100u);
    EXPECT_GT(Number(facts.get(), kVRDSysScreenWidth), 0u);

    TKValue value;
    TKValueInitRecord(&value);
    // The set is not refused with a raise. It overwrites the caller's own value with the fact that
    // is held, so both the value passed in and a fresh read give "UNKNOWN".
    TKValueSetString(&value, "PDP-11", 0);
    TKSetById(facts.get(), 0, kVRDSysMachineType, &value, 0);
    EXPECT_STREQ(TKValueText(&value), "UNKNOWN");
    EXPECT_EQ(Text(facts.get(), kVRDSysMachineType), "UNKNOWN");
    TKValueClear(&value);
}

TEST_F(SystemObjectsTest, TheSystemAndPreferenceToolsServeEachMemberAtItsRegistryId)
{
    // Rows from either end of each table, the members named twice, and a fill-list command that
    // shares its id with a flag.
    const struct {
        uint32_t id;
        const char* name;
        // Picks the lookup. Commands and members are named by separate functions, so a number that
        // serves as both can be checked as either one.
        bool command;
    } cases[] = {
        {kVRDOptCmdResetSystemMenu, "ResetSystemMenu", true},
        {kVRDOptCmdApplOptions, "ApplOptions", true},
        {kVRDOptProductVersion, "ProductVersion", false},
        {kVRDSysCmdLaunchDefaultBrowser, "LaunchDefaultBrowser", true},
        {kVRDSysRecentHyperObjects, "RecentHyperObjects", false},
        {kVRDDbgCmdShowUndoBufferInfo, "ShowUndoBufferInfo", true},
        {kVRDCmdFillListNames, "ZintMasterOn", false},
        {kVRDCmdSetFillList, "SetZintFillList", true},
        {kPREFPropDateTo21stCentury, "UseSlidingYear", false},
        {kPREFPropUseSlidingYear, "UseSlidingYear", false},
        {kPREFPropKestraFormatOrder, "KestraFormatOrder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.command ? TKCommandName(c.id) : TKMemberName(c.id), c.name);
    }
    // A reserved id has no name and answers null, so it can't stand in the table above, where
    // names are compared as strings.
    EXPECT_EQ(TKMemberName(kVRDOptReserved1), nullptr);
    EXPECT_EQ(TKMemberTypeWord(kVRDOptReserved3), TKTypeWord(1, 3)) << "the reserved members keep their type";
    EXPECT_EQ(TKMemberTypeWord(kPREFViewShowManualPageBreaks), TKTypeWord(1, 5));
    EXPECT_NE(TKGetMemberDesc(kPREFIntlMorningString)->flags & kTKMemberReadOnly, 0u);
    EXPECT_EQ(TKGetMemberDesc(kVRDPrefMatchAccent)->flags & kTKMemberReadOnly, 0u);
}

TEST(OSTypeText, TheKernelReleaseGivesMajorAndTwoDigitMinor)
{
    // Only the first two numbers count: "6.1.0-13-amd64" gives 6.01, the minor being padded to two
    // digits, while "5.15" stays as it is. A missing minor or a part that doesn't start with a
    // digit gives "UNKNOWN" without the prefix.
    const struct {
        const char* release;
        const char* text;
    } cases[] = {
        {"6.1.0-13-amd64", "Linux 6.01"},
        {"5.15", "Linux 5.15"},
        {"4.5", "Linux 4.05"},
        {"6", "UNKNOWN"},
        {"x.1", "UNKNOWN"},
        {"6.x", "UNKNOWN"},
    };
    for (const auto& c : cases) EXPECT_EQ(VRDOSTypeText("Linux ", c.release), c.text) << c.release;
}

TEST_F(SystemObjectsTest, AScriptsLaunchIsAskedAndStartsTheSplitArgumentsWithoutAShell)
{
    Owned<TKcObject> facts(Make(kVRDcSystemId));
    // The quotes keep "a b" together as one argument and are dropped. The semicolon has no meaning
    // without a shell, so it stays attached as "c;" and the words after it are plain arguments to
    // echo.
    const char* line = "/bin/echo \"a b\" c; rm -rf x";
    // The answer has to be queued before the command, because the question is asked while the
    // command runs. A No gives 0 and starts nothing.
    W32QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(Command(facts.get(), kVRDSysCmdLaunch, {"", line}), 0u);
    EXPECT_TRUE(W32TakeProgramStarts().empty());

    W32QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(Command(facts.get(), kVRDSysCmdLaunch, {"", line}), 1u);
    const std::vector<W32ProgramStart> starts = W32TakeProgramStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, "/bin/echo");
    EXPECT_EQ(starts[0].argv, (std::vector<std::string>{"/bin/echo", "a b", "c;", "rm", "-rf", "x"}));
    EXPECT_EQ(starts[0].show, SW_SHOWNORMAL);

    // The application's own callers are not asked; a program that is not there fails.
    auto* part =
        static_cast<VRDSystemIface*>(static_cast<TKcMemberIface*>(facts->QueryIface(kVRDTraitSystem)));
    // The interface is called directly here and no answer is queued, so a question would turn up
    // among the unexpected prompts checked at the end.
    EXPECT_TRUE(part->Launch(nullptr, "/bin/echo x"));
    EXPECT_FALSE(part->Launch(nullptr, "/no/such/program x"));
    EXPECT_FALSE(part->Launch(nullptr, nullptr));
    // Three launches leave one record: the missing program and the null line fail without being
    // recorded as starts.
    EXPECT_EQ(W32TakeProgramStarts().size(), 1u);
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

TEST_F(SystemObjectsTest, SystemIsAskedAndStartsWithShowModeFiveAndExitSystemDoesNothing)
{
    Owned<TKcObject> facts(Make(kVRDcSystemId));
    W32QueueMessageBoxAnswer(IDYES);
    // The command line is the first argument here, while Launch above takes it as the second.
    Command(facts.get(), kVRDSysCmdSystem, {"/bin/echo hello"});
    std::vector<W32ProgramStart> starts = W32TakeProgramStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].argv, (std::vector<std::string>{"/bin/echo", "hello"}));
    EXPECT_EQ(starts[0].show, 5);

    // The list of starts was emptied by the take above, so it would show a start made by this
    // command. No quit may be pending either, and no question may have been asked.
    Command(facts.get(), kVRDSysCmdExitSystem);
    EXPECT_TRUE(W32TakeProgramStarts().empty());
    EXPECT_EQ(TKQuitPending(), 0u);
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

TEST_F(SystemObjectsTest, FreeDiskSpaceIsAnsweredAndAMissingDriveGivesZero)
{
    Owned<TKcObject> facts(Make(kVRDcSystemId));
    // D: exists because SetUp mapped it, and Q: is not mapped by this fixture. A missing drive
    // gives 0 and no failure, so a caller can't tell it from a full one by the number.
    EXPECT_GT(Command(facts.get(), kVRDSysCmdAvailDiskSpace, {"D:\\"}), 0u);
    EXPECT_EQ(Command(facts.get(), kVRDSysCmdAvailDiskSpace, {"Q:\\"}), 0u);
}

class BrowserTest : public SystemObjectsTest {
protected:
    // What the opener or the browser was given for each start: its argument after the program.
    static std::vector<std::string> Opened()
    {
        // Taking the starts empties the record, so a second call gives only what was started since
        // the first.
        std::vector<std::string> out;
        for (const W32ProgramStart& s : W32TakeProgramStarts())
            out.push_back(s.program + " " + (s.argv.size() > 1 ? s.argv[1] : ""));
        return out;
    }
    // The command only leaves a task behind, and the program starts when the tasks run. Without
    // RunTasks the tests would see no start and no report.
    void Browse(const char* address)
    {
        Owned<TKcObject> facts(Make(kVRDcSystemId));
        Command(facts.get(), kVRDSysCmdLaunchDefaultBrowser, {address});
        RunTasks();
    }
};

TEST_F(BrowserTest, WebAddressesGoToTheOpenerAndAFileAddressBeforeADriveLosesASlashAfterAsking)
{
    // Four calls give three starts. The web address and the empty one, which opens a default page,
    // go without a question. The two file addresses use up the queued answers in order, so the
    // last is dropped by the No.
    Browse("https://www.example.com/a?b=1");
    Browse("");
    W32QueueMessageBoxAnswer(IDYES);
    Browse("\\\\file://D:/page.htm");
    W32QueueMessageBoxAnswer(IDNO);
    Browse("file:///tmp/page.htm");
    const std::vector<std::string> opened = Opened();
    ASSERT_EQ(opened.size(), 3u);
    // The text is searched for, not compared whole, so the opener may be recorded with a folder in
    // front of its name.
    EXPECT_NE(opened[0].find("xdg-open https://www.example.com/a?b=1"), std::string::npos) << opened[0];
    EXPECT_NE(opened[1].find("xdg-open https://www.tarvo.example/vyn/"), std::string::npos) << opened[1];
    EXPECT_NE(opened[2].find("xdg-open file:/D:/page.htm"), std::string::npos) << opened[2];
    EXPECT_TRUE(gReported.empty());
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

TEST_F(BrowserTest, OtherSchemesAreRefusedWithTheBrowserError)
{
    Browse("javascript:alert(1)");
    Browse("smb://host/share");
    EXPECT_TRUE(Opened().empty());
    // One report for each refused address, in order, and no program started for either.
    EXPECT_EQ(gReported, (std::vector<uint32_t>{kVRDErrNoBrowser, kVRDErrNoBrowser}));
}

TEST_F(BrowserTest, ARegisteredBrowserGetsTheAddressAsOneArgument)
{
    // The size passed below is that of the array, so it counts the terminator, as registry text
    // data should.
    const char command[] = "\"/bin/echo.exe\" -url \"%1\"";
    ASSERT_EQ(
        W32RegSeed(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", "", REG_SZ, command, sizeof command),
        ERROR_SUCCESS);
    // Holds a quote, a semicolon, spaces and a backslash before a quote, all of which would split
    // or end an argument if the address were pasted into a command line and parsed again.
    const char* address = "https://a.example/\"; rm -rf ~ \\\"";
    Browse(address);
    const std::vector<W32ProgramStart> starts = W32TakeProgramStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, "/bin/echo");
    // The registered command supplies only its program: its other words do not reach the argument
    // list. The recorded program has lost ".exe", while the first argument keeps it.
    EXPECT_EQ(starts[0].argv, (std::vector<std::string>{"/bin/echo.exe", address}));
}

TEST_F(BrowserTest, AnAddressTooLongForTheTaskIsRefused)
{
    Owned<TKcObject> facts(Make(kVRDcSystemId));
    // 18 characters and 1100 more make 1118. The raise comes from the command itself, before any
    // task runs, so Browse is not needed here.
    const std::string address = "https://a.example/" + std::string(1100, 'x');
    EXPECT_EQ(Raised([&] { Command(facts.get(), kVRDSysCmdLaunchDefaultBrowser, {address.c_str()}); }),
              kTKErrTextTooLong);
}

// The debugging object's reports, caught where the tool discards them.
class CapturingDebug : public VRDcDebug {
public:
    explicit CapturingDebug(TKcTool* tool) : VRDcDebug(tool, nullptr, kTKAllocUnmanaged) {}
    // Pieces are joined in the order they arrive, so a test can compare one whole text however the
    // report was cut up.
    void Report(const char* text) override { reports += text; }
    std::string reports;
};

TEST_F(SystemObjectsTest, DebugReportsTheMembersOfATraitByName)
{
    CapturingDebug debug(system);
    Command(&debug, kVRDDbgCmdDTrait, {"%Debug"});
    const std::string id = std::to_string(int(kVRDTraitDebug));
    // Only the start is compared, up to the DIndex line, which fixes DCh as the first command. The
    // next check fixes ShowUndoBufferInfo as the last, with no properties or events after it.
    // Commands in between can change without touching this test.
    EXPECT_EQ(debug.reports.substr(0, debug.reports.find("        DIndex")),
              "Trait %Debug  ID = " + id + "\n   Commands:\n        DCh\n");
    EXPECT_NE(debug.reports.find("        ShowUndoBufferInfo\n   Properties:\n   Events:\n"),
              std::string::npos);
    debug.reports.clear();
    // An unknown trait name is answered with a line of the report and not with a raise, so the
    // calls that follow still run and add their own lines.
    Command(&debug, kVRDDbgCmdDTrait, {"%Nothing"});
    Command(&debug, kVRDDbgCmdDCh);
    Command(&debug, kVRDDbgCmdDIndex);
    Command(&debug, kVRDDbgCmdDTool);
    EXPECT_EQ(debug.reports,
              "Invalid Trait Name %Nothing\nDCh is not implemented yet\nDCh is not implemented yet\n"
              "Not Implemented.\n");
}

}  // namespace
