// The "Auto-Save" task: switched on and re-timed by the preferences, run at its period as the
// test clock is stepped, the backup copy before the first save, and a save that fails part-way
// leaving the previous file whole, with auto-save switched off.
#include "testsupport/shell/app_fixture.h"
#include "testsupport/shell/page_fixture.h"

#include "shell/base/vrdappmode.h"
#include "shell/vrdautosave.h"
#include "shell/vrdcontainerops.h"
#include "shell/vrddocprops.h"
#include "shell/vrdopendoc.h"
#include "shell/vrdviewdata.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/windows/tkwframestate.h"
#include "platform/win32/w32clock.h"
#include "platform/win32/w32path.h"

#include <filesystem>
#include <vector>

namespace {

// The report hook is a plain function with no context argument, so the codes it hears are
// collected in a global that SetUp empties for each test.
std::vector<uint32_t> gReported;
void Record(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { gReported.push_back(code); }

// A page whose save fails after writing some of its records.
class FailingPage : public Page {
public:
    explicit FailingPage(TKcNRoot* owner) : Page(owner) {}
    void Save(TKArchiveRecord* r) override
    {
        for (uint32_t i = 0; i < 5000; ++i) {
            // Records 0 to 3999 are complete by now and none is open, so the save breaks off
            // between two records with much of its data already handed over.
            if (i == 4000) TKThrow(kTKErrWriteFailed);
            r->saving->BeginRecord(kPageTag);
            TKArchivePutWord(r->saving, i);
            r->saving->EndRecord();
        }
    }
};

class AutoSaveTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The clock is fixed before the application starts, so its tasks are timed from this value
        // and move only when a test steps it.
        W32ClockSetTest(1000000);
        W32SetDrive('D', root);
        Start();
        // Emptied just before the hook goes in, so the list holds only codes reported during this
        // test.
        gReported.clear();
        previous = TKSetErrorReportHook(Record);
    }
    // Undoes SetUp in reverse: the hook first, then the books and documents while the application
    // still exists, and the drive and clock once it is gone.
    void TearDown() override
    {
        TKSetErrorReportHook(previous);
        for (Book* b : opened) delete b;
        for (VRDcCNVardle* d : documents) {
            // Out of the index before the delete, or the index would keep a pointer to a freed
            // document.
            VRDRemoveFromFileIndex(app, d);
            delete d;
        }
        AppTest::TearDown();
        W32SetDrive('D', {});
        W32ClockUseSystem();
    }
    // Sets the preference by its id on the application object, the way that also switches or
    // re-times the auto-save task; the tests read the task's new period straight after.
    void SetPref(uint32_t id, uint32_t value, uint16_t type)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, value, type);
        TKSetById(app, 0, id, &v, 0);
        TKValueClear(&v);
    }
    uint32_t Pref(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(app, 0, id, &v);
        // Copied out before the value is cleared.
        const auto answer = uint32_t(v.payload);
        TKValueClear(&v);
        return answer;
    }
    // A document of pages with its window open, saved as D:\name, then changed.
    VRDcCNVardle* Document(const char* file, std::vector<uint32_t> values)
    {
        auto* doc = static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
        // Noted at once, so TearDown frees the document even when a later step fails.
        documents.push_back(doc);
        auto* view = static_cast<VRDcCNVDS*>(
            static_cast<TKcObject*>(TKDSetNewView(doc, doc, 0, true)->CastTo(kVRDcCNVDSId)));
        app->OpenViewWindow(view);
        VRDAddToFileIndex(app, doc, nullptr, true);
        auto* page = new (kTKAllocUnmanaged, kTKGeneralPool) Page(doc);
        page->values = std::move(values);
        doc->streamObject = page;
        VRDFileRequest request{};
        std::snprintf(request.path, sizeof request.path, "D:\\%s", file);
        request.typeCode = 3;
        request.flags = kVRDRequestNoDialog;
        request.subject.sheets = 1;
        EXPECT_EQ(VRDContainerSaveFile(doc, &request, false, false), 1u);
        doc->state &= ~kVRDStateSaved;  // as a document opened from its file this run
        // The tests alter the page's values directly, which marks nothing, so the changed flag is
        // set by hand here and after later edits.
        doc->flags |= kVRDDocFlagChanged;
        return doc;
    }
    // The values read back from the file.
    std::vector<uint32_t> Read(const char* file)
    {
        // The file is read into a new book and not into the open document, so the values show what
        // is on disk and not what is in memory.
        auto* b = new (kTKAllocUnmanaged, kTKGeneralPool) Book;
        opened.push_back(b);
        const std::string path = std::string("D:\\") + file;
        // An error thrown while opening is caught and gives an empty list, as does a file without
        // a page; the tests therefore save at least one value.
        TKCaught caught = TKCatch([&] { VRDContainerOpenFromFile(b, path.c_str(), 3, nullptr); });
        auto* page = dynamic_cast<Page*>(b->streamObject);
        return caught || !page ? std::vector<uint32_t>{} : page->values;
    }
    // Steps the test clock and runs what fell due.
    void Pass(uint32_t ms)
    {
        // Stepping the clock runs nothing by itself; the tasks that have become due run in the
        // call after it.
        W32ClockStep(ms);
        RunTasks();
    }
    bool Changed(VRDcCNVardle* doc) { return doc->flags & kVRDDocFlagChanged; }

    TKErrorReportHook previous = nullptr;
    std::vector<Book*> opened;
    std::vector<VRDcCNVardle*> documents;
};

TEST_F(AutoSaveTest, ChangedDocumentsAreSavedAtThePeriodAfterABackupOfTheFile)
{
    EXPECT_EQ(app->autoSaveTask, nullptr) << "off on a first run";
    VRDcCNVardle* doc = Document("book.vyn", {1, 2});
    SetPref(kVRDPrefAutoSaveInterval, 2, kTKValShort);
    SetPref(kVRDPrefAutoSave, 1, kTKValBool);
    ASSERT_NE(app->autoSaveTask, nullptr);
    // The interval is in minutes and the period in milliseconds: 2 * 60000 = 120000.
    EXPECT_EQ(app->autoSaveTask->period, 120000u);
    static_cast<Page*>(doc->streamObject)->values.push_back(3);

    // One second short of the period; the next step brings the total to 121000 and makes the task
    // due.
    Pass(119000);
    EXPECT_TRUE(Changed(doc)) << "not yet due";
    EXPECT_EQ(Read("book.vyn"), (std::vector<uint32_t>{1, 2}));
    Pass(2000);
    EXPECT_FALSE(Changed(doc));
    EXPECT_EQ(Read("book.vyn"), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_TRUE(std::filesystem::exists(root + "/book.BAK")) << "the file as it was, kept first";

    // The next period saves only what changed since; a new interval takes effect at once.
    static_cast<Page*>(doc->streamObject)->values.push_back(4);
    doc->flags |= kVRDDocFlagChanged;
    SetPref(kVRDPrefAutoSaveInterval, 1, kTKValShort);
    EXPECT_EQ(app->autoSaveTask->period, 60000u);
    Pass(61000);
    EXPECT_EQ(Read("book.vyn"), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(gReported.empty());

    // Switched off: the task stays, idle; nothing more is saved.
    SetPref(kVRDPrefAutoSave, 0, kTKValBool);
    ASSERT_NE(app->autoSaveTask, nullptr);
    EXPECT_EQ(app->autoSaveTask->state & kTKTaskReadyBits, kTKTaskIdle);
    static_cast<Page*>(doc->streamObject)->values.push_back(5);
    doc->flags |= kVRDDocFlagChanged;
    // Twice the 60000 period, so a task that was still running would have saved.
    Pass(120000);
    EXPECT_TRUE(Changed(doc));
    SetPref(kVRDPrefAutoSave, 1, kTKValBool);
    Pass(61000);
    EXPECT_FALSE(Changed(doc)) << "switched on again";
}

TEST_F(AutoSaveTest, ASaveThatFailsPartWayLeavesThePreviousFileWholeAndSwitchesAutoSaveOff)
{
    VRDcCNVardle* doc = Document("sheet.vyn", {7, 8, 9});
    SetPref(kVRDPrefAutoSaveInterval, 1, kTKValShort);
    SetPref(kVRDPrefAutoSave, 1, kTKValBool);
    // The file was already saved from an ordinary page with 7, 8, 9. Only now is the page
    // exchanged, so the next save is the first to fail and there is a good file to lose.
    delete doc->streamObject;
    doc->streamObject = new (kTKAllocUnmanaged, kTKGeneralPool) FailingPage(doc);

    Pass(61000);
    EXPECT_EQ(gReported, std::vector<uint32_t>{kVRDErrAutoSaveFailed});
    EXPECT_EQ(Read("sheet.vyn"), (std::vector<uint32_t>{7, 8, 9})) << "the previous file, whole";
    EXPECT_EQ(Pref(kVRDPrefAutoSave), 0u);
    EXPECT_EQ(app->autoSaveTask->state & kTKTaskReadyBits, kTKTaskIdle);
    // The document still counts as changed, so the failed save is not taken for a finished one.
    EXPECT_TRUE(Changed(doc));
}

TEST_F(AutoSaveTest, WhileTheFrameShowsAModeTheTaskRetriesEverySecondAndSavesNothing)
{
    // A tool's loading holds the pointer mode for its length only: the frames are ready after.
    {
        TKModeScope loading(0);
    }
    // Checked first because a frame left in some mode would also keep the task from saving, and
    // the test would then prove nothing about the message box.
    ASSERT_TRUE(TKStateIsReady(TKActiveFrameStateRecord()));
    VRDcCNVardle* doc = Document("modal.vyn", {1});
    SetPref(kVRDPrefAutoSaveInterval, 1, kTKValShort);
    SetPref(kVRDPrefAutoSave, 1, kTKValBool);
    TKAppSetMode(kTKModeMessageBox, true);
    // The task falls due while the mode is on: it saves nothing and shortens its own period to the
    // retry time.
    Pass(61000);
    EXPECT_EQ(app->autoSaveTask->period, kVRDAutoSaveRetry);
    // Long enough for a retry, which finds the mode still on and leaves the document changed.
    Pass(1500);
    EXPECT_TRUE(Changed(doc));
    TKAppSetMode(kTKModeMessageBox, false);
    // The first retry after the mode ends does the save and puts the period back to one minute,
    // without waiting out a whole interval.
    Pass(1500);
    EXPECT_FALSE(Changed(doc));
    EXPECT_EQ(app->autoSaveTask->period, 60000u) << "back to the interval";
}

}  // namespace
