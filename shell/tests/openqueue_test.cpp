// The document open queue: requests processed one a run in priority order, a failing add-in or
// start-up folder file reported once by name without holding up the rest, the untitled
// document of a bare start, and names made into the names stored on disk.
#include "testsupport/shell/app_fixture.h"

#include "shell/base/vrdfilename.h"
#include "shell/base/vrdprefobject.h"
#include "shell/vrddocfile.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdopendoc.h"
#include "shell/vrdopenqueue.h"

#include "framework/kernel/tklistener.h"
#include "framework/kernel/tknameindex.h"

#include "platform/services/svcmemory.h"
#include "platform/win32/w32path.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
Log* gLog = nullptr;

// The messages shown, by code and text.
void Record(uint8_t, uint32_t code, const char* text, uint16_t, uint8_t)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", code);
    if (gLog) gLog->push_back(std::string("shown ") + hex + " " + text);
}

class OpenQueueTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        gLog = &log;
        previous = TKSetErrorReportHook(Record);
    }
    void TearDown() override
    {
        for (TKcObject* doc : Documents()) {
            VRDRemoveFromFileIndex(app, static_cast<VRDcCNVardle*>(doc));
            delete doc;
        }
        TKSetErrorReportHook(previous);
        gLog = nullptr;
        AppTest::TearDown();
    }
    // Runs the "Open Doc" task until it is gone.
    void Drain()
    {
        for (int turn = 0; turn < 20 && app->openDocTask; ++turn) RunTasks();
        EXPECT_EQ(app->openDocTask, nullptr);
    }
    std::vector<TKcObject*> Documents()
    {
        std::vector<TKcObject*> docs;
        if (!app) return docs;
        VRDcFileIndexIter* iter = VRDFileIndexIter(VRDAppGetFileIndex(app), kVRDFileIterAll);
        for (TKcObject* at = iter ? iter->First() : nullptr; at; at = iter->Next()) docs.push_back(at);
        delete iter;
        return docs;
    }
    std::vector<std::string> Queued()
    {
        std::vector<std::string> names;
        TKcObjList& queue = app->openDocTask->queue;
        for (TKListLink* l = queue.First(); l != &queue.sentinel; l = l->next)
            names.push_back(static_cast<VRDcOpenDocRequest*>(l->object)->name);
        return names;
    }
    Log log;
    TKErrorReportHook previous = nullptr;
};

TEST_F(OpenQueueTest, AddInsRunFirstThenTheStartupFolderThenTheRestInTheOrderQueued)
{
    Start();
    VRDQueueOpenDoc(app, "D:\\A.WK4", kVRDOpenFile, false, nullptr);
    VRDQueueOpenDoc(app, "D:\\B.WK4", kVRDOpenFile, false, nullptr);
    VRDQueueOpenDoc(app, "D:\\C.WK4", kVRDOpenFile, false, nullptr);
    VRDQueueOpenDoc(app, "D:\\TOOLS.ADN", kVRDOpenAddIn, false, nullptr);
    VRDQueueOpenDoc(app, "D:\\START.WK4", kVRDOpenAutoFolder, false, nullptr);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"D:\\TOOLS.ADN", "D:\\START.WK4", "D:\\A.WK4", "D:\\B.WK4",
                                                  "D:\\C.WK4"}));
    Drain();
    // No script tool loads the add-in, and no D: drive holds the files: the add-in and the
    // start-up folder file each give one message with their name, the messages of their own
    // opens held back; each command-line file's open reports as it is, and a failure holds
    // up none of the requests after it.
    const std::string missing = "shown 803FC112 The folder of the file cannot be found.";
    EXPECT_EQ(log,
              (Log{"shown 8000C154 The file D:\\TOOLS.ADN could not be opened.",
                   "shown 8000C154 The file D:\\START.WK4 could not be opened.", missing, missing, missing}));
}

TEST_F(OpenQueueTest, TheStartupFolderIsQueuedAtStartAndCountsAsAnOpenedDocument)
{
    std::filesystem::create_directories(root + "/auto/SUB");
    std::ofstream(root + "/auto/START.WK4") << "not a workbook";
    const char folder[] = "D:\\auto";
    W32RegSeed(HKEY_CURRENT_USER, "Software\\Tarvo\\Vyn\\98.0\\Paths\\AutoOpen", "", REG_SZ, folder,
               sizeof folder);
    W32SetDrive('D', root);
    Start("", true);
    // The folder's file, not its subfolder, and no untitled workbook besides.
    EXPECT_EQ(Queued(), std::vector<std::string>{"D:\\auto\\START.WK4"});
    W32SetDrive('D', {});
}

TEST_F(OpenQueueTest, OutOfMemoryGivesUpTheQueueAndANewRequestMakesAFreshTask)
{
    Start();
    for (int i = 0; i < 60; ++i) VRDQueueOpenDoc(app, "D:\\A.WK4", kVRDOpenFile, false, nullptr);
    RunTasks();  // the first request is processed
    // Each later run fails an allocation further on, until one fails while a request is
    // processed: out of memory then discards what is left with the task.
    bool gaveUp = false;
    for (uint32_t nth = 1; nth < 60 && app->openDocTask; ++nth) {
        const size_t waiting = Queued().size();
        SvcFailAllocation(nth);
        RunTasks();
        const bool injected = SvcFailuresInjected() > 0;
        SvcFailAllocation(0);
        gaveUp = !app->openDocTask;
        if (gaveUp) {
            EXPECT_TRUE(injected);
            EXPECT_GT(waiting, 1u);  // the requests behind the failing one went too
        }
    }
    ASSERT_TRUE(gaveUp);
    EXPECT_EQ(VRDQueueOpenDoc(app, "D:\\B.WK4", kVRDOpenFile, false, nullptr), 1u);
    ASSERT_NE(app->openDocTask, nullptr);
    EXPECT_EQ(Queued(), std::vector<std::string>{"D:\\B.WK4"});
}

TEST_F(OpenQueueTest, AFormattingCompanionOfTheStartupFolderIsRefused)
{
    Start();
    EXPECT_EQ(VRDQueueOpenDoc(app, "D:\\BOOK.FM3", kVRDOpenAutoFolder, false, nullptr), 0u);
    const std::string tooLong = "D:\\" + std::string(300, 'x') + ".WK4";
    EXPECT_EQ(VRDQueueOpenDoc(app, tooLong.c_str(), kVRDOpenAutoFolder, false, nullptr), 0u);
    EXPECT_EQ(app->openDocTask, nullptr);
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(VRDQueueOpenDoc(app, "D:\\BOOK.WK3", kVRDOpenAutoFolder, false, nullptr), 1u);
    ASSERT_NE(app->openDocTask, nullptr);
    auto* request = static_cast<VRDcOpenDocRequest*>(app->openDocTask->queue.First()->object);
    EXPECT_STREQ(request->name, "D:\\BOOK.WK3");
}

TEST_F(OpenQueueTest, TheSecondNameSetsTheTemplateAndPrinterFlags)
{
    Start();
    VRDQueueOpenDoc(app, "D:\\T.WK4", kVRDOpenTemplate, false, "NEW.WK4");
    VRDQueueOpenDoc(app, "D:\\U.WK4", kVRDOpenTemplate, false, nullptr);
    VRDQueueOpenDoc(app, "D:\\P.WK4", kVRDOpenPrintClose, false, "PRINTER1");
    std::vector<uint32_t> flags;
    for (TKListLink* l = app->openDocTask->queue.First(); l != &app->openDocTask->queue.sentinel;
         l = l->next) {
        auto* request = static_cast<VRDcOpenDocRequest*>(l->object);
        flags.push_back(request->templateFlag * 10 + request->printerFlag);
    }
    EXPECT_EQ(flags, (std::vector<uint32_t>{10, 0, 1}));
}

TEST_F(OpenQueueTest, ABareStartMakesExactlyOneUntitledDocument)
{
    Start("", true);
    Drain();
    TKcNameIndexObj* index = VRDAppGetFileIndex(app);
    ASSERT_EQ(VRDFileIndexCount(index, kVRDFileIterAll), 1u);
    VRDcFileIndexIter* iter = VRDFileIndexIter(index, kVRDFileIterAll);
    TKcObject* doc = iter->First();
    delete iter;
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(VRDDocGetFileName(doc), nullptr);
    EXPECT_TRUE(VRDDocGetFileName(doc)->IsPlaceholder());
    EXPECT_NE(VRDDocFirstWindow(doc), nullptr);
    EXPECT_EQ(log, Log{});
}

class NormalizePathTest : public ShellFolders {
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        std::filesystem::create_directories(root + "/Work/Sub");
        std::ofstream(root + "/Work/Budget.wk4") << "x";
        std::ofstream(root + "/Work/Sub/Plan.wk4") << "x";
        W32SetDrive('D', root);
        prefs = *VRDPreferences();
        std::snprintf(prefs.currentWorkingFolder, sizeof prefs.currentWorkingFolder, "D:\\Work\\Sub");
        VRDSetPreferences(&prefs);
    }
    void TearDown() override
    {
        VRDSetPreferences(nullptr);
        W32SetDrive('D', {});
        ShellFolders::TearDown();
    }
    VRDPreferenceObject prefs{};
};

TEST_F(NormalizePathTest, StepsUpAreResolvedAndComponentsTakeTheirStoredNames)
{
    struct Case {
        const char* given;
        const char* normalised;
    };
    const std::string longName(250, 'x');
    const Case cases[] = {
        {"..\\budget.wk4", "D:\\Work\\Budget.wk4"},  // against the working folder
        {"D:\\WORK\\SUB\\PLAN.WK4", "D:\\Work\\Sub\\Plan.wk4"},
        {"D:\\Work\\Sub\\..\\Budget.wk4", "D:\\Work\\Budget.wk4"},
        {"D:\\Work\\..\\..\\..\\Work\\Budget.wk4", "D:\\Work\\Budget.wk4"},  // stays at the root
        {"D:\\Work\\Sub..\\Plan.wk4", "D:\\Work\\Sub..\\Plan.wk4"},  // "Sub..\" is a name
        {"D:\\Work\\Missing\\Plan.wk4", "D:\\Work\\Missing\\Plan.wk4"},
    };
    for (const Case& c : cases) {
        char path[260];
        std::snprintf(path, sizeof path, "%s", c.given);
        VRDNormalizePath(path);
        EXPECT_STREQ(path, c.normalised) << c.given;
    }
    // Put in front of the working folder the name would pass 259 characters: it stays.
    char path[260];
    std::snprintf(path, sizeof path, "..\\%s", longName.c_str());
    VRDNormalizePath(path);
    EXPECT_EQ(std::string(path), "..\\" + longName);
}

}  // namespace
