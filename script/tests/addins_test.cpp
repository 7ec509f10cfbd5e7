// The application's add-in manager through the trait Addin, as scripts and menus reach it by id:
// the list's entries and their marks, the uniqueness of a name, the files OpenAddin refuses, and
// the list stored in the application's settings across a restart.
#include "testsupport/shell/app_fixture.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32msgbox.h"
#include "script/amaddinmgr.h"
#include "script/scerror.h"
#include "script/scstartup.h"
#include "script/wkvitool.h"
#include "shell/vrdaddinlist.h"
#include "shell/vrdfiledialog.h"
#include "testsupport/script/recording_engine.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The list is one static for the whole process, so codes outlive a test. StartApp empties it, and
// the tests that loop over cases empty it again per case to tell one case's reports from the last
// one's.
std::vector<uint32_t>& Reported()
{
    static std::vector<uint32_t> codes;
    return codes;
}
// Keeps the code alone, in order and with repeats, so comparing Reported() with a one-element
// vector also proves that the code was reported exactly once.
void Capture(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { Reported().push_back(code); }
// A code as a report with error severity raises it.
constexpr uint32_t AsError(uint32_t code) { return (code & 0x3FFFFFFF) | 0x80000000; }

// One entry of a collection as a test expects it. The defaulted equality lets whole vectors be
// compared, so the order of the entries and their number count too.
struct Item {
    std::string name;
    bool marked;
    bool operator==(const Item&) const = default;
};

// The fixture leaves starting the application to each test, because several must put files in
// place first and others start it more than once.
class AddinTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RecordingEngineInstall();
        // Drive D: stands for root, so Touch("addins/TOOLS.VYA") makes the file that a command
        // names as D:\addins\TOOLS.VYA.
        W32SetDrive('D', root);
        std::filesystem::create_directory(root + "/addins");
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body early, so an application that is still running is
        // stopped here. The report hook goes after that, which keeps Capture in place during the
        // stop.
        if (app) StopApp();
        TKSetErrorReportHook(nullptr);
        AppTest::TearDown();
    }
    void StartApp()
    {
        Start();
        SCStartup();
        // Hooked after both startups and emptied right after, so a test does not count what
        // starting reports. The emptying matters on a second start within one test, where the hook
        // of the first is still installed.
        TKSetErrorReportHook(Capture);
        Reported().clear();
        // The folder in which a bare name is looked up: with it, TOOLS given to the load command
        // means D:\addins\TOOLS.VYA. It is set after the emptying, so a report raised by setting
        // it would still show.
        SetText(kPREFPropDefaultAddinPath, "D:\\addins\\");
    }
    // The stored list a case before this one left.
    static void ForgetStoredList()
    {
        // Value 59 holds the numbers of the stored list and value 60 its names; the two are read
        // as pairs, so they are deleted together.
        TKRegDelete(59);
        TKRegDelete(60);
    }
    void StopApp()
    {
        // Undoes StartApp in reverse: scripting is shut down while the application still exists.
        // The report hook stays installed until TearDown.
        SCShutdown();
        Stop();
    }
    AMcAddinMgrDset* Manager()
    {
        // The cast is unchecked, so the interface id and AddinPart must stay a matching pair. An
        // application that answers no part gives null, which the tests assert against before using
        // the manager.
        auto* part = static_cast<AMcAddinMgrDset::AddinPart*>(app->QueryIface(kSBIfaceMacroCommands));
        return part ? part->manager : nullptr;
    }
    void SetText(uint32_t id, const char* text)
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKValueSetString(&value, text, 0);
        TKSetById(app, 0, id, &value, 0);
        TKValueClear(&value);
    }
    // A command of the trait on the application: the code it raised, the result in *out.
    uint32_t Run(uint32_t id, std::vector<std::string> texts, TKValue* out = nullptr, int32_t number = -1)
    {
        // Room for three arguments: the texts plus the optional number must not exceed that, as
        // nothing here checks it.
        TKValue args[3];
        uint32_t count = 0;
        for (const std::string& text : texts) {
            TKValueInitRecord(&args[count]);
            TKValueSetString(&args[count++], text.c_str(), 0);
        }
        // The default of -1 means no number is passed, while 0 is a real argument: {"A.VYA"} alone
        // gives one argument, and {"A.VYA"} with state 0 gives two.
        if (number >= 0) {
            TKValueInitRecord(&args[count]);
            TKValueSet(&args[count++], uint32_t(number), kTKValShort);
        }
        TKValue result;
        TKValueInitRecord(&result);
        // The raised error is caught here and turned into its code, 0 when none was raised, so the
        // arguments below are cleared on either path.
        const uint32_t raised = TKCatch([&] { TKExecuteCommand(app, &result, id, args, count, 0, 0); }).code;
        for (uint32_t i = 0; i < count; ++i) TKValueClear(&args[i]);
        // With out, the record is copied as it is and the caller must clear it; without it, the
        // result is cleared here. Whatever out held before is overwritten without being cleared,
        // so pass a fresh value.
        if (out)
            *out = result;
        else
            TKValueClear(&result);
        return raised;
    }
    int32_t Answer(uint32_t id, const std::string& name)
    {
        // Left without TKValueInitRecord because Run overwrites the whole record, even when the
        // command raises.
        TKValue result;
        EXPECT_EQ(Run(id, {name}, &result), 0u);
        const int32_t answer = int32_t(result.payload);
        TKValueClear(&result);
        return answer;
    }
    // A collection property of the application read by id.
    std::vector<Item> Listed(uint32_t id)
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKGetById(app, 0, id, &value);
        std::vector<Item> items;
        EXPECT_EQ(value.type, kTKValCollection);
        // A value of another type is recorded as a failure above and then read as an empty list,
        // so its payload is never taken for a pointer.
        if (auto* list =
                value.type == kTKValCollection ? reinterpret_cast<TKCollection*>(value.payload) : nullptr)
            for (uint32_t i = 0; i < list->Count(); ++i)
                items.push_back(
                    {TKCollectionGetName(list, int32_t(i)), TKCollectionIsMarked(list, int32_t(i))});
        // The names were copied into strings in the loop, so the items stay valid after the value
        // that carries the collection is cleared.
        TKValueClear(&value);
        return items;
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next command runs. The folder must exist already; SetUp makes addins.
    void Touch(const std::string& file) { std::ofstream(root + "/" + file) << "not a workbook"; }
};

TEST_F(AddinTest, TheApplicationAnswersTheTraitWithOneManagerItsToolMakes)
{
    StartApp();
    AMcAddinMgrDset* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetClassId(), kAMcAddinMgrDsetId);
    EXPECT_EQ(Manager(), manager) << "made once, then found among the application's items";
    // The static_cast yields the address of the interface's own base within the listener, which
    // may differ from the listener's address, so CastTo has to answer exactly that one.
    EXPECT_EQ(manager->CastTo(kTKTraitListenIface), static_cast<TKcListenIface*>(&manager->listener));
    EXPECT_TRUE(Listed(kAMPropAddins).empty());
    EXPECT_TRUE(Listed(kAMPropLoadedAddinList).empty()) << "answered by id through the dispatch";
}

// The list's requests, each case a sequence of commands, and the list Addins and AddinList then
// show: every entry not marked deleted, marked with the wanted state while it is pending.
TEST_F(AddinTest, ListRequestsShowInTheCollections)
{
    // A null name runs the command without arguments, and a state of -1 leaves the second argument
    // out.
    struct Step {
        uint32_t command;
        const char* name;
        int32_t state = -1;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<Item> listed;
    };
    // The third case would end with an empty list if adding A.VYA again left its delete pending,
    // as the processing would then remove it. The fourth has no processing step, so its mark comes
    // from the wanted state alone, with nothing loaded.
    const Case cases[] = {
        {"an entry added twice is one",
         {{kVRDCmdRunCheck, "A.VYA"}, {kVRDCmdRunCheck, "A.VYA"}},
         {{"A.VYA", false}}},
        {"a deleted entry is not shown and goes at the processing",
         {{kVRDCmdRunCheck, "A.VYA"}, {kVRDCmdRunCheck, "B.VYA"}, {kAMCmdDeleteListEntry, "A.VYA"}},
         {{"B.VYA", false}}},
        {"added again, a pending delete is dropped",
         {{kVRDCmdRunCheck, "A.VYA"},
          {kAMCmdDeleteListEntry, "A.VYA"},
          {kVRDCmdRunCheck, "A.VYA"},
          {kAMCmdProcessAddinList, nullptr}},
         {{"A.VYA", false}}},
        {"a wanted state shows until it is processed",
         {{kVRDCmdRunCheck, "A.VYA"}, {kAMCmdSetAddinState, "A.VYA", 1}},
         {{"A.VYA", true}}},
        {"an unwanted state on an unloaded add-in processes to nothing",
         {{kVRDCmdRunCheck, "A.VYA"}, {kAMCmdSetAddinState, "A.VYA", 0}, {kAMCmdProcessAddinList, nullptr}},
         {{"A.VYA", false}}},
        {"names not in the list are ignored",
         {{kVRDCmdRunCheck, "A.VYA"},
          {kAMCmdDeleteListEntry, "B.VYA"},
          {kAMCmdSetAddinState, "B.VYA", 1},
          {kVRDCmdLoadAddinAtStartUp, "B.VYA"}},
         {{"A.VYA", false}}},
        {"names compare as file names, case ignored",
         {{kVRDCmdRunCheck, "A.VYA"}, {kVRDCmdRunCheck, "a.vya"}},
         {{"A.VYA", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartApp();
        // The cases rely on this: the second leaves B.VYA in its list as it stops, and the third
        // expects A.VYA alone.
        ForgetStoredList();
        for (const Step& step : c.steps)
            EXPECT_EQ(Run(step.command,
                          step.name ? std::vector<std::string>{step.name} : std::vector<std::string>{},
                          nullptr, step.state),
                      0u);
        EXPECT_EQ(Listed(kAMPropAddins), c.listed);
        EXPECT_EQ(Listed(kAMPropAddinList), c.listed);
        // Also covers the case that processes state 0 for an add-in that is not loaded: it must
        // not end in the report that UnloadAddin gives for such an entry.
        EXPECT_TRUE(Reported().empty());
        StopApp();
    }
}

TEST_F(AddinTest, ProcessingFreesADeletedEntryThatIsNotLoaded)
{
    StartApp();
    Run(kVRDCmdRunCheck, {"A.VYA"});
    Run(kAMCmdDeleteListEntry, {"A.VYA"});
    // The record is looked up directly because the collections already hide an entry marked
    // deleted and could not tell it from one that is gone.
    ASSERT_NE(AMFindRecord(Manager(), "A.VYA"), nullptr) << "kept until the processing";
    Run(kAMCmdProcessAddinList, {});
    EXPECT_EQ(AMFindRecord(Manager(), "A.VYA"), nullptr);
}

TEST_F(AddinTest, ANameIsUniqueUnlessAnEntryNotDeletedHasItsNamePart)
{
    StartApp();
    Run(kVRDCmdRunCheck, {"D:\\one\\TOOLS.VYA"});
    Run(kVRDCmdRunCheck, {"D:\\two\\OLD.VYA"});
    // Marked only, with no processing after it, so the record of OLD.VYA still exists while the
    // names are checked and must not count as taken.
    Run(kAMCmdDeleteListEntry, {"D:\\two\\OLD.VYA"});
    const struct {
        const char* name;
        int32_t unique;
    } cases[] = {
        {"TOOLS", 0}, {"C:\\elsewhere\\TOOLS.VYA", 0}, {"OLD", 1}, {"D:\\two\\OLD.VYA", 1}, {"NEW.VYA", 1},
    };
    // TOOLS and C:\elsewhere\TOOLS.VYA share the name part of the listed D:\one\TOOLS.VYA, so the
    // folder does not make them unique and both answer 0.
    for (const auto& c : cases) EXPECT_EQ(Answer(kVRDCheckCommand, c.name), c.unique) << c.name;
}

// OpenAddin's refusals, each reported once with error severity, and no entry left behind.
TEST_F(AddinTest, LoadAddinRefusesWhatIsNoAddinOfTheList)
{
    Touch("addins/TOOLS.VYA");
    Touch("addins/SHEET.VYN");
    StartApp();
    // The entry names another folder, and the file in D:\addins exists, so loading TOOLS passes
    // the search for the file and is refused for the name part alone.
    Run(kVRDCmdRunCheck, {"D:\\elsewhere\\TOOLS.VYA"});
    // A path the file names take (259 characters) that an entry does not (255).
    const std::string longName = std::string(245, 'x') + ".VYA";
    // The folder's 10 characters, 245 of x and 4 of extension make 259. The file name by itself is
    // 249 characters, which common file systems accept as one name.
    const std::string tooLong = "D:\\addins\\" + longName;
    // The file has to exist, or the refusal would be the one for a missing file instead of the one
    // for the length.
    Touch("addins/" + longName);
    const struct {
        const char* what;
        std::string name;
        uint32_t code;
    } cases[] = {
        {"another extension", "SHEET.VYN", kAMErrExtension},
        {"a missing file", "MISSING", kVRDWarnNoSuchFile},
        {"a missing file by its whole name", "D:\\addins\\MISSING.VYA", kVRDWarnNoSuchFile},
        {"a name part already listed for another file", "TOOLS", kVRDWarnCheckRefused},
        {"a full name longer than an entry holds", tooLong, kAMErrNameTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reported().clear();
        EXPECT_EQ(Run(kAMCmdLoadAddin, {c.name}), AsError(c.code));
        EXPECT_EQ(Reported(), std::vector<uint32_t>{AsError(c.code)});
        // Checked after each refusal: the list still holds just the entry made at the start, so a
        // refused name was not added even in part.
        EXPECT_EQ(Listed(kAMPropAddins), (std::vector<Item>{{"D:\\elsewhere\\TOOLS.VYA", false}}));
    }
}

TEST_F(AddinTest, UnloadingAnAddinThatIsNotLoadedIsReported)
{
    StartApp();
    Run(kVRDCmdRunCheck, {"D:\\addins\\TOOLS.VYA"});
    // TOOLS is listed but not loaded and OTHER is not listed at all; both must give the same code.
    // It is compared without AsError, since this command raises it without the error severity
    // bits.
    for (const char* name : {"TOOLS", "OTHER"}) {
        Reported().clear();
        EXPECT_EQ(Run(kAMCmdUnloadAddin, {name}), uint32_t(kAMErrNotLoaded)) << name;
        EXPECT_EQ(Reported(), std::vector<uint32_t>{kAMErrNotLoaded}) << name;
        EXPECT_EQ(Answer(kAMCmdIsAddinLoaded, name), 0) << name;
    }
}

// A description is the loaded add-in's, else the file's; none for a name not listed or a file
// that holds none.
TEST_F(AddinTest, TheDescriptionOfAnAddinThatIsNotLoadedIsReadFromItsFile)
{
    Touch("addins/PLAIN.VYA");
    StartApp();
    Run(kVRDCmdRunCheck, {"D:\\addins\\PLAIN.VYA"});
    Run(kVRDCmdRunCheck, {"D:\\addins\\MISSING.VYA"});
    // The three names are a file that holds no description, a listed entry without a file, and a
    // name not in the list. Each must answer an empty text, not an empty value, and report
    // nothing.
    for (const char* name : {"D:\\addins\\PLAIN.VYA", "D:\\addins\\MISSING.VYA", "UNLISTED.VYA"}) {
        TKValue result;
        EXPECT_EQ(Run(kAMCmdAddinDescription, {name}, &result), 0u) << name;
        EXPECT_EQ(result.type, kTKValText) << name;
        // A value of another type is not read as text; the "?" in its place makes the comparison
        // fail.
        EXPECT_STREQ(result.type == kTKValText ? TKValueText(&result) : "?", "") << name;
        TKValueClear(&result);
    }
    EXPECT_TRUE(Reported().empty());
}

TEST_F(AddinTest, ANameLongerThanAnEntryIsRefusedNeverCut)
{
    StartApp();
    const std::string fits(255, 'a'), over(256, 'b');
    EXPECT_EQ(Run(kVRDCmdRunCheck, {fits}), 0u);
    EXPECT_TRUE(Reported().empty());
    // Adding to the list reports the refusal but raises nothing, so Run answers 0 here, whereas
    // LoadAddin raises its code for a name that is too long.
    EXPECT_EQ(Run(kVRDCmdRunCheck, {over}), 0u);
    EXPECT_EQ(Reported(), std::vector<uint32_t>{kAMErrNameTooLong});
    // A name cut to 255 characters would show up here as a second entry.
    EXPECT_EQ(Listed(kAMPropAddins), (std::vector<Item>{{fits, false}}));
}

TEST_F(AddinTest, TheAddinDirectoryIsTheProgramsFolderWithItsAddinFolder)
{
    StartApp();
    TKValue value;
    TKValueInitRecord(&value);
    TKGetById(app, 0, kAMPropAddinDirectory, &value);
    ASSERT_EQ(value.type, kTKValText);
    const std::string text = TKValueText(&value);
    TKValueClear(&value);
    EXPECT_EQ(text, AMAddinDirectory());
    // "ADDINS\" has 7 characters. The guard keeps a shorter text from wrapping size() - 7 to a
    // huge position, for which substr would throw.
    EXPECT_EQ(text.substr(text.size() > 7 ? text.size() - 7 : 0), "ADDINS\\");
}

// The list goes into the stored settings as the application ends and comes back as it starts:
// the names in order, each stored as not to be opened while it is not loaded.
TEST_F(AddinTest, TheStoredListSurvivesARestart)
{
    StartApp();
    Run(kVRDCmdRunCheck, {"D:\\addins\\FIRST.VYA"});
    Run(kVRDCmdRunCheck, {"D:\\addins\\SECOND.VYA"});
    Run(kVRDCmdRunCheck, {"D:\\addins\\GONE.VYA"});
    // This entry is deleted and processed before the stop, so the restart also shows that a
    // removed name does not come back.
    Run(kAMCmdDeleteListEntry, {"D:\\addins\\GONE.VYA"});
    Run(kAMCmdProcessAddinList, {});
    StopApp();
    StartApp();
    {
        TKCollection stored(0, 0);
        TKReadAddinList(nullptr, &stored);
        // An ASSERT, because the lines below read entries 0 and 1. This block reads the settings
        // themselves; the check after it reads the list the restarted application built from them.
        ASSERT_EQ(stored.Count(), 2u);
        EXPECT_STREQ(TKCollectionGetName(&stored, 0), "D:\\addins\\FIRST.VYA");
        EXPECT_EQ(TKCollectionGetValue(&stored, 0), 0);
        EXPECT_STREQ(TKCollectionGetName(&stored, 1), "D:\\addins\\SECOND.VYA");
        EXPECT_EQ(TKCollectionGetValue(&stored, 1), 0);
    }
    EXPECT_EQ(Listed(kAMPropAddins),
              (std::vector<Item>{{"D:\\addins\\FIRST.VYA", false}, {"D:\\addins\\SECOND.VYA", false}}));
}

// The stored values are outside input: the names end at their 0 bytes or at the value's end,
// and the list ends with the numbers or at an empty name.
TEST_F(AddinTest, TheStoredListReadsOnlyWhatItsValuesHold)
{
    // The names are built with explicit lengths, since a plain literal would end at its first 0
    // byte: two names of 5 characters with their ends make 12 bytes. With numbers {7}, only A.VYA
    // is read, paired with 7, and B.VYA is dropped.
    const struct {
        const char* what;
        std::vector<int32_t> numbers;
        std::string names;
        std::vector<std::pair<std::string, int32_t>> read;
    } cases[] = {
        {"one number per name", {1, 0}, std::string("A.VYA\0B.VYA\0", 12), {{"A.VYA", 1}, {"B.VYA", 0}}},
        {"fewer numbers than names", {7}, std::string("A.VYA\0B.VYA\0", 12), {{"A.VYA", 7}}},
        {"fewer names than numbers", {1, 1, 1}, std::string("A.VYA\0", 6), {{"A.VYA", 1}}},
        {"an empty name ends the list", {1, 1}, std::string("\0B.VYA\0", 7), {}},
        {"the last name without its end", {2}, std::string("A.VYA", 5), {{"A.VYA", 2}}},
        {"no numbers", {}, std::string("A.VYA\0", 6), {}},
    };
    StartApp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TKRegData data{};
        data.kind = 1;
        std::vector<int32_t> numbers = c.numbers;
        data.data = numbers.data();
        ASSERT_EQ(TKRegWrite(59, &data, uint32_t(numbers.size() * sizeof(int32_t)), false), 1);
        std::string names = c.names;
        data.data = names.data();
        // The size leaves out the terminator std::string keeps after its text, so the 5-byte case
        // really reaches the reader without a final 0.
        ASSERT_EQ(TKRegWrite(60, &data, uint32_t(names.size()), false), 1);
        TKCollection read(0, 0);
        TKReadAddinList(nullptr, &read);
        std::vector<std::pair<std::string, int32_t>> items;
        for (uint32_t i = 0; i < read.Count(); ++i)
            items.emplace_back(TKCollectionGetName(&read, int32_t(i)),
                               TKCollectionGetValue(&read, int32_t(i)));
        EXPECT_EQ(items, c.read);
    }
}

// At start the application queues every stored add-in whose number is not 0 to be opened
// through LoadAddinAtStartUp.
TEST_F(AddinTest, TheStartQueuesTheAddinsStoredAsOpened)
{
    StartApp();
    {
        TKCollection stored(0, 0);
        // The two entries differ in their number alone, 1 and 0, so the expected queue shows that
        // the number decides. The test relies on this list still being stored after the stop
        // below.
        TKCollectionAdd(&stored, "D:\\addins\\OPEN.VYA", 1, kTKItemOwnsName, 0);
        TKCollectionAdd(&stored, "D:\\addins\\SHUT.VYA", 0, kTKItemOwnsName, 0);
        TKWriteAddinList(nullptr, &stored);
    }
    StopApp();
    // Start alone, without SCStartup, because the queue is examined as the application's own start
    // leaves it. For the same reason the test ends with Stop and not StopApp.
    Start();
    std::vector<std::string> queued;
    // The queue is a ring closed by its sentinel, so the walk ends there and not at null. Requests
    // of other kinds are skipped; without a task, queued stays empty and the comparison fails.
    if (app->openDocTask)
        for (TKListLink* l = app->openDocTask->queue.First(); l != &app->openDocTask->queue.sentinel;
             l = l->next) {
            auto* request = static_cast<VRDcOpenDocRequest*>(l->object);
            if (request->kind == kVRDOpenAddIn) queued.push_back(request->name);
        }
    EXPECT_EQ(queued, std::vector<std::string>{"D:\\addins\\OPEN.VYA"});
    Stop();
}

}  // namespace

// RunKVSFile: the runtime loads the file (mode 18) and runs its entry (mode 16); an entry that
// is no text, as the icon bar's frame, is none. A file the runtime refuses is reported with its
// path and runs nothing; a script error of the run is reported with the runtime's text.
TEST_F(AddinTest, AScriptFileIsLoadedThenItsEntryRunAndEachRefusalIsReported)
{
    // A load answer other than 0 (53) must stop before the run and is both reported and raised. A
    // run answer of 13 makes the product ask for the text of error 13 and report it, but the
    // command itself raises nothing.
    const struct {
        const char* name;
        uint16_t loadAnswer, runAnswer;
        bool objectEntry;
        std::vector<std::string> calls;
        std::vector<uint32_t> reported;
        uint32_t raised;
    } cases[] = {
        {"runs", 0, 0, false, {"load file D:\\a.vys 0 18", "run file D:\\a.vys [Go] 0 0 16"}, {}, 0},
        {"frame", 0, 0, true, {"load file D:\\a.vys 0 18", "run file D:\\a.vys [] 0 0 16"}, {}, 0},
        {"refused",
         53,
         0,
         false,
         {"load file D:\\a.vys 0 18"},
         {kAMErrScriptFile},
         AsError(kAMErrScriptFile)},
        {"fails",
         0,
         13,
         false,
         {"load file D:\\a.vys 0 18", "run file D:\\a.vys [Go] 0 0 16", "error text 13"},
         {kSCErrScriptText},
         0},
    };
    StartApp();
    ASSERT_NE(Manager(), nullptr);
    // The runtime is opened first so that RecordingRuntimeLast has one to give; the calls made
    // while opening are dropped when calls is cleared.
    WKVITool()->OpenRuntime();
    RecordingRuntime* runtime = RecordingRuntimeLast();
    ASSERT_NE(runtime, nullptr);
    for (const auto& c : cases) {
        runtime->loadFileAnswer = c.loadAnswer;
        runtime->runFileAnswer = c.runAnswer;
        runtime->calls.clear();
        TKValue args[2];
        for (TKValue& arg : args) TKValueInitRecord(&arg);
        TKValueSetString(&args[0], "D:\\a.vys", 0);
        if (c.objectEntry)
            TKValueSet(&args[1], reinterpret_cast<uintptr_t>(app), kTKValObject);
        else
            TKValueSetString(&args[1], "Go", 0);
        const uint32_t raised =
            TKCatch([&] { TKExecuteCommand(app, nullptr, kSBCmdRunMacro, args, 2, 0, 0); }).code;
        for (TKValue& arg : args) TKValueClear(&arg);
        EXPECT_EQ(runtime->calls, c.calls) << c.name;
        EXPECT_EQ(Reported(), c.reported) << c.name;
        EXPECT_EQ(raised, c.raised) << c.name;
        // Emptied for the next case; the first one relies on StartApp having done it.
        Reported().clear();
    }
}

// RunKVSFileFromChoice: the path is the application property's text followed by the file text
// of the tool, and it runs with the entry text (text 0: none, the file's main code).
TEST_F(AddinTest, AScriptFileOfAChoiceIsTheFolderPropertyAndTheFileText)
{
    StartApp();
    ASSERT_NE(Manager(), nullptr);
    WKVITool()->OpenRuntime();
    RecordingRuntime* runtime = RecordingRuntimeLast();
    ASSERT_NE(runtime, nullptr);
    runtime->calls.clear();
    TKValue args[3];
    const uint32_t words[] = {kPREFPropDefaultAddinPath, kAMAddinFolderText, 0};
    for (int i = 0; i < 3; ++i) {
        TKValueInitRecord(&args[i]);
        TKValueSet(&args[i], words[i], kTKValLong);
    }
    EXPECT_EQ(
        TKCatch([&] { TKExecuteCommand(app, nullptr, kAMCmdRunKVSFileFromChoice, args, 3, 0, 0); }).code, 0u);
    const std::vector<std::string> calls = {"load file D:\\addins\\ADDINS 0 18",
                                            "run file D:\\addins\\ADDINS [] 0 0 16"};
    EXPECT_EQ(runtime->calls, calls);
}
