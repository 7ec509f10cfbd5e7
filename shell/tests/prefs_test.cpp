// The user preferences of the desktop preferences: the first run's defaults, flags and numbers
// set by property id through the application, read back after a restart, undone, and what a
// registry that refuses the write does.
#include "testsupport/shell/app_fixture.h"

#include "shell/base/vrderror.h"
#include "shell/base/vrdprefobject.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrdfileprefs.h"
#include "shell/vrdmenus.h"
#include "shell/vrdprefstool.h"
#include "shell/vrdviewdata.h"
#include "shell/vrdzintlabel.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkregkey.h"
#include "framework/windows/tkwcollection.h"

#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Property ids, the numbers by which Get and Set reach a preference through the application.
constexpr uint32_t kZintMasterOn = 0x1740400;
constexpr uint32_t kVedoZevevo = 0x1740402;
constexpr uint32_t kVedoZevevoAlias = 0x174044B;
constexpr uint32_t kAutoExec = 0x174040B;
constexpr uint32_t kTextColor = 0x174041C;
// Registry records behind kAutoExec and kTextColor. Stored reads them directly, so a test can
// compare the registry with what the application answers.
constexpr uint16_t kAutoExecRecord = 22;
constexpr uint16_t kTextColorRecord = 42;

// Hears the preferences' notices.
class PrefListener : public TKcListenIface {
public:
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        if (code != kCENoticePrefsChanged) return 0;
        const auto* change = reinterpret_cast<const PREFChange*>(data);
        // The property and the value are copied as plain numbers, so the list does not depend on
        // the notice's data after the call.
        heard.push_back({change->property, uint32_t(change->value->payload)});
        return 0;
    }
    std::vector<VRDSettingChange> heard;
};

// Runs each test on a started application and reaches a preference from two sides: Get and Set go
// through the application by property id, Stored and StoredVersion read the registry. A test that
// compares both sees whether a change was really written.
class PrefsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
    }
    void TearDown() override
    {
        // The listener belongs to the fixture, so its link is taken off while the preferences
        // still exist. A test may already have stopped the application, and then there is nothing
        // to unlink.
        if (app) app->prefs->RemoveLinksTo(&listener, kTKAnyCode, 0);
        AppTest::TearDown();
    }
    void Listen() { app->prefs->AddLink(&listener, kCENoticePrefsChanged, 0); }
    // Reloads the registry between the two runs, so a value that comes back was kept outside the
    // old application. The preferences object is a new one afterwards: links and pointers to the
    // old one no longer hold.
    void Restart()
    {
        Stop();
        W32RegReload();
        Start();
    }
    uint32_t Get(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(app, 0, id, &v);
        // The number is taken before the value is cleared. This suits flags and numbers; texts go
        // through GetText.
        auto answer = uint32_t(v.payload);
        TKValueClear(&v);
        return answer;
    }
    std::string GetText(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(app, 0, id, &v);
        std::string text = v.type == kTKValText && v.payload ? TKValueText(&v) : "(no text)";
        TKValueClear(&v);
        return text;
    }
    TKCaught Set(uint32_t id, uint32_t value, uint16_t type)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, value, type);
        // An error is caught and handed back, so the value is cleared either way. ASSERT_FALSE on
        // the result means that the set raised no error.
        TKCaught caught = TKCatch([&] { TKSetById(app, 0, id, &v, 0); });
        TKValueClear(&v);
        return caught;
    }
    static int Stored(uint16_t record)
    {
        TKRegData data{};
        uint32_t size = sizeof(uint32_t);
        // A missing record gives -1, which differs from a stored 0.
        return TKRegReadIfPresent(record, &data, &size) ? int(data.number) : -1;
    }
    static std::string StoredVersion()
    {
        char text[32] = {};
        TKRegData data{};
        data.data = text;
        data.kind = 1;
        // One byte is held back, and as the buffer starts as zeros the text always ends.
        uint32_t size = sizeof text - 1;
        return TKRegReadIfPresent(kPREFRecordProductVersion, &data, &size) ? text : "(none)";
    }
    std::string UserFile() const
    {
        // Searches the whole configuration folder for the registry's file and gives an empty
        // string when none has been written yet.
        for (auto& e : fs::recursive_directory_iterator(config))
            if (e.path().filename() == "user.reg") return e.path();
        return {};
    }

    PrefListener listener;
};

TEST_F(PrefsTest, AFirstRunWritesTheVersionAndTheDefaultsWithScriptsOfFilesOff)
{
    EXPECT_EQ(app->prefs->firstRun, 1u);
    EXPECT_EQ(StoredVersion(), kPREFProductVersion);
    EXPECT_EQ(Stored(kAutoExecRecord), 0) << "opened files run no start-up script until asked";
    EXPECT_EQ(Get(kAutoExec), 0u);
    EXPECT_EQ(Stored(kPREFRecordFirstFlag), 1);  // ZintMasterOn
    EXPECT_EQ(Get(kZintMasterOn), 1u);
    Restart();
    // The version written by the first run is what the second one finds, so it no longer counts as
    // a first run.
    EXPECT_EQ(app->prefs->firstRun, 0u);
    EXPECT_STREQ(app->prefs->productVersion, kPREFProductVersion);
}

TEST_F(PrefsTest, APreferenceSetIsWrittenToldReadBackAfterARestartAndUndone)
{
    // Follows two preferences through the object, the registry and the notices. Each set must show
    // in all three, in the order made.
    Listen();
    ASSERT_FALSE(Set(kAutoExec, 1, kTKValBool));
    EXPECT_EQ(Get(kAutoExec), 1u);
    EXPECT_EQ(Stored(kAutoExecRecord), 1);
    ASSERT_FALSE(Set(kTextColor, 3, kTKValShort));
    EXPECT_EQ(Stored(kTextColorRecord), 3);
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[0].property, kAutoExec);
    EXPECT_EQ(listener.heard[0].value, 1u);
    EXPECT_EQ(listener.heard[1].property, kTextColor);
    EXPECT_EQ(listener.heard[1].value, 3u);
    // The same value again: nothing written, nothing told.
    ASSERT_FALSE(Set(kAutoExec, 1, kTKValBool));
    EXPECT_EQ(listener.heard.size(), 2u);

    // The link goes before the restart, which ends the object that holds it.
    app->prefs->RemoveLinksTo(&listener, kTKAnyCode, 0);
    Restart();
    EXPECT_EQ(Get(kAutoExec), 1u);
    EXPECT_EQ(Get(kTextColor), 3u);

    // Undone: the old value comes back in the object and in the registry.
    ASSERT_FALSE(Set(kTextColor, 7, kTKValShort));
    ASSERT_EQ(Stored(kTextColorRecord), 7);
    // Takes back the last set alone: 7 becomes 3 again, the value from before the restart, and not
    // the first-run default.
    TKUndoPerform(nullptr);
    EXPECT_EQ(Get(kTextColor), 3u);
    EXPECT_EQ(Stored(kTextColorRecord), 3);
}

TEST_F(PrefsTest, PeriodicPaintWhileScriptsRunIsKeptAndSwitched)
{
    // This preference lives in three places that must agree: the property, its registry record,
    // and a bit in the application's own flags.
    constexpr uint32_t kPeriodicPaint = 0x1740441;
    constexpr uint16_t kRecord = 217;
    EXPECT_EQ(Get(kPeriodicPaint), 1u);
    ASSERT_FALSE(Set(kPeriodicPaint, 0, kTKValBool));
    EXPECT_EQ(Get(kPeriodicPaint), 0u);
    EXPECT_EQ(Stored(kRecord), 0);
    EXPECT_FALSE(app->flags & kTKApplPeriodicPaint);
    ASSERT_FALSE(Set(kPeriodicPaint, 1, kTKValBool));
    EXPECT_EQ(Stored(kRecord), 1);
    EXPECT_TRUE(app->flags & kTKApplPeriodicPaint);
}

TEST_F(PrefsTest, TwoPropertiesNameOneFlag)
{
    // Set by one id and read by the other, in both directions. The record is the first flag's plus
    // 2, just as kVedoZevevo's id is kZintMasterOn's plus 2.
    ASSERT_FALSE(Set(kVedoZevevoAlias, 0, kTKValBool));
    EXPECT_EQ(Get(kVedoZevevo), 0u);
    EXPECT_EQ(Stored(kPREFRecordFirstFlag + 2), 0);
    ASSERT_FALSE(Set(kVedoZevevo, 1, kTKValBool));
    EXPECT_EQ(Get(kVedoZevevoAlias), 1u);
}

TEST_F(PrefsTest, AFailedWriteIsReportedAndTheChangeRolledBack)
{
    const std::string file = UserFile();
    ASSERT_FALSE(file.empty());
    // Replaces the registry's file with bytes that are no registry. The stream is a temporary,
    // closed at the end of this statement, so the file is complete before the set below tries to
    // write.
    std::ofstream(file, std::ios::binary) << "not a registry \x01\x02 file";
    // The answer is queued beforehand because the message box comes up inside Set.
    W32QueueMessageBoxAnswer(IDOK, "The preferences cannot be saved.");
    TKCaught caught = Set(kAutoExec, 1, kTKValBool);
    EXPECT_TRUE(caught);
    EXPECT_EQ(caught.code, kTKErrPrefsWrite);
    EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u);
    // Bit 10 is the flag behind kAutoExec. It must be off again although the set had already
    // changed it.
    EXPECT_EQ(app->prefs->TKDeskPrefs::flags & (1u << 10), 0u) << "the command's step restores the flag";
    fs::remove(file);
}

// The superuser writes into read-only folders, so run as root the write is made by "nobody".
TEST_F(PrefsTest, ARefusedAccessKeepsTheChangeQuietly)
{
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const std::string folder = fs::path(UserFile()).parent_path();
    fs::permissions(folder, readOnly);
    // Counts what went wrong: an error raised, the new value not kept, a message shown. The sum, 0
    // to 3, can serve as a process's exit code, since a failed expectation in a child would not
    // reach the parent.
    auto deniedSet = [this] {
        TKCaught caught = Set(kAutoExec, 1, kTKValBool);
        return int(caught.raised) + int(Get(kAutoExec) != 1) + int(!W32TakeMessageBoxCalls().empty());
    };
    if (geteuid() != 0) {
        EXPECT_EQ(deniedSet(), 0);
    } else {
        // The other user must be able to pass through every folder down to the registry's. The
        // walk climbs from there and ends above root, so the registry's folder has to lie under
        // root.
        for (fs::path p = folder; p != fs::path(root).parent_path(); p = p.parent_path())
            fs::permissions(p, fs::perms::others_exec, fs::perm_options::add);
        fs::permissions(UserFile(), fs::perms::others_read, fs::perm_options::add);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The group is given up first, because after setuid the process may no longer change
            // it. Exit code 100 keeps a failed switch apart from deniedSet's 0 to 3.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
            // Leaves at once with no clean-up, so the child does not tear down the fixture and the
            // files it shares with the parent.
            _exit(deniedSet());
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // Write access comes back before the last check, so the folder can be cleaned up whatever the
    // outcome.
    fs::permissions(folder, fs::perms::owner_all);
    // After a fork the new value lived in the child's memory alone, so the registry is what both
    // branches can check.
    EXPECT_EQ(Stored(kAutoExecRecord), 0) << "the registry kept its value";
}

TEST_F(PrefsTest, DisplayValuesChangeWithUndoAndAreToldWithoutARegistryPlace)
{
    std::vector<VRDSettingChange> heard;
    struct Listener : public TKcListenIface {
        std::vector<VRDSettingChange>* heard;
        TKcObject* GetNamedObject() override { return nullptr; }
        uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
        {
            // This notice carries a VRDSettingChange itself, unlike the PREFChange that
            // PrefListener reads. It is copied into the test's list.
            if (code == kPREFNoticeDisplay)
                heard->push_back(*reinterpret_cast<const VRDSettingChange*>(data));
            return 0;
        }
    } display;
    display.heard = &heard;
    app->prefs->AddLink(&display, kPREFNoticeDisplay, 0);
    struct Default {
        uint32_t id;
        uint32_t value;
    };
    // The values every creation begins with. The restart at the end finds 76 again after 80 had
    // been set.
    for (const Default& d : {Default{0x1740806, 4}, Default{0x1740807, 76}, Default{0x1740808, 2},
                             Default{0x1740809, 2}, Default{0x174080A, 66}, Default{0x174080C, 0}})
        EXPECT_EQ(Get(d.id), d.value) << std::hex << d.id;
    ASSERT_FALSE(Set(0x1740807, 80, kTKValShort));
    EXPECT_EQ(Get(0x1740807), 80u);
    ASSERT_FALSE(Set(0x1740807, 80, kTKValShort));  // unchanged: not told
    ASSERT_FALSE(Set(0x174080C, 1, kTKValBool));
    // Property 0x174080C is kept as bit 4 of the status word, so setting it to 1 must show there
    // too.
    EXPECT_EQ(app->prefs->status & 4, 4u);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].property, 0x1740807u);
    EXPECT_EQ(heard[0].value, 80u);
    EXPECT_EQ(heard[1].property, 0x174080Cu);
    TKUndoPerform(nullptr);
    EXPECT_EQ(Get(0x174080C), 0u);
    // The listener and its list are locals, so the link must go while they and the preferences
    // both exist.
    app->prefs->RemoveLinksTo(&display, kTKAnyCode, 0);
    // Every creation starts from the defaults again.
    Restart();
    EXPECT_EQ(Get(0x1740807), 76u);
}

TEST_F(PrefsTest, TheGroupwareFolderIsTheFirstPlaceWithPathAndName)
{
    // Writes straight to the registry, with the closing zero counted in the size. The running
    // preferences are not told, hence the restart before the result is read.
    auto write = [](uint16_t record, const char* text) {
        TKRegData data{};
        data.data = const_cast<char*>(text);
        data.kind = 1;
        ASSERT_TRUE(TKRegWrite(record, &data, uint32_t(std::strlen(text)) + 1, false));
    };
    EXPECT_EQ(GetText(0x1740428), "");
    write(103, "C:\\FIRST");  // a Path without its Name does not count
    write(99, "C:\\SECOND");
    write(100, "Client");
    write(101, "C:\\THIRD");
    write(102, "Other");
    Restart();
    // Records 99 and 101 each have a name beside them, in 100 and 102. Both would do, and the one
    // at 99 comes first.
    EXPECT_EQ(GetText(0x1740428), "C:\\SECOND");
    EXPECT_TRUE(Set(0x1740428, 0, kTKValShort));  // read only
}

TEST_F(PrefsTest, TheDesktopDatabaseCountsFromVersion97)
{
    EXPECT_EQ(app->prefs->status & kPREFStatusDesktopDatabase, 0u);
    const DWORD one = 1;
    // Both keys are marked installed, so only their names can rule them out: 96.0 is below 97 and
    // Tools is not a version number. Further down, 97.5 counts.
    for (const char* version : {"Software\\Tarvo\\Velmar\\96.0", "Software\\Tarvo\\Velmar\\Tools"})
        W32RegSeed(HKEY_LOCAL_MACHINE, version, "Installed", REG_DWORD, &one, sizeof one);
    Restart();
    EXPECT_EQ(app->prefs->status & kPREFStatusDesktopDatabase, 0u);
    W32RegSeed(HKEY_LOCAL_MACHINE, "Software\\Tarvo\\Velmar\\97.5", "Installed", REG_DWORD, &one, sizeof one);
    Restart();
    EXPECT_EQ(app->prefs->status & kPREFStatusDesktopDatabase, kPREFStatusDesktopDatabase);
}

TEST_F(PrefsTest, TheToolsReadTheLivePreferences)
{
    // The values follow the application's preferences without a restart: 3 shows right after the
    // set, and 245 is back right after the undo.
    EXPECT_STREQ(VRDPreferences()->fontName, "Arial");
    EXPECT_EQ(VRDPreferences()->fontSize, 12);
    EXPECT_STREQ(VRDPreferences()->defaultExtension, "VYN");
    EXPECT_EQ(VRDPreferences()->optionByte & kVRDPrefSystemColors, kVRDPrefSystemColors);
    ASSERT_FALSE(Set(kTextColor, 3, kTKValShort));
    EXPECT_EQ(VRDPreferences()->textColor, 3u);
    TKUndoPerform(nullptr);
    EXPECT_EQ(VRDPreferences()->textColor, 245u);
    ASSERT_FALSE(Set(0x1740417, 0, kTKValBool));  // UseOSDefaultColors
    EXPECT_EQ(VRDPreferences()->optionByte & kVRDPrefSystemColors, 0);
    // Once the application has gone, the first-run defaults answer again.
    Stop();
    EXPECT_EQ(VRDPreferences()->textColor, 245u);
    EXPECT_EQ(VRDPreferences()->optionByte & kVRDPrefSystemColors, kVRDPrefSystemColors);
}

TEST_F(PrefsTest, TheFactoryMakesItsThreeClassesOnly)
{
    for (TKClassId id : {kPREFcDeskPrefsId, kPREFcFilePrefsId, kPREFcZintLabelId}) {
        // Made unmanaged, so the test deletes each object itself.
        TKcObject* made = PREFSToolCreateObject(id, nullptr, nullptr, kTKAllocUnmanaged);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetClassId(), id);
        delete made;
    }
    // An id that is none of the three gives null instead of an object.
    EXPECT_EQ(PREFSToolCreateObject(0x1760800, nullptr, nullptr, kTKAllocUnmanaged), nullptr);
}

}  // namespace

namespace {

std::string Bytes(uint16_t record)
{
    char buffer[256] = {};
    TKRegData data{};
    data.data = buffer;
    data.kind = 1;
    uint32_t size = sizeof buffer;
    if (!TKRegReadIfPresent(record, &data, &size)) return "(none)";
    // Built from the size read, so zeros inside the data and at its end count in the comparison.
    return std::string(buffer, size);
}

TEST_F(PrefsTest, TextListsAreWrittenAsMultiStringsConvertedToTheSystemsSet)
{
    constexpr uint16_t kAddIns = 60;
    TKCollection list(0, 0);
    TKCollectionAdd(&list, "A", 0, kTKItemOwnsName, 0);
    TKCollectionAdd(&list, nullptr, 0, 0, 0);  // skipped
    TKCollectionAdd(&list, "B", 0, kTKItemOwnsName, 0);
    PREFSaveTextList(&list, kAddIns);
    // Each name ends in a zero and one more ends the list: A, zero, B, zero, zero make 5 bytes.
    // The length is given because the literal would otherwise stop at its first zero.
    EXPECT_EQ(Bytes(kAddIns), std::string("A\0B\0\0", 5));
    TKCollection empty(0, 0);
    PREFSaveTextList(&empty, kAddIns);
    // An empty list still writes its closing zero, so the record exists and holds one byte.
    EXPECT_EQ(Bytes(kAddIns), std::string(1, '\0'));
}

TEST_F(PrefsTest, FavouritesAreKeptFromOneRunToTheNext)
{
    // A first run's list holds built-in functions only: no user function names.
    Restart();
    ASSERT_NE(app->prefs->favourites, nullptr);
    // The seven values in their order. They take places 0 to 6, so the two entries added below
    // land at 7 and 8.
    const std::vector<int32_t> first = {80, 81, 63, 0x40000000, 59, 131, 86};
    ASSERT_EQ(app->prefs->favourites->Count(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(TKCollectionGetValue(app->prefs->favourites, int32_t(i)), first[i]);
    // No entry has a name yet, so the record of names holds just the closing zero.
    EXPECT_EQ(Bytes(58), std::string(1, '\0'));

    // One entry with a name and one without. Both must come back with their values, but only MYFN
    // goes into the record of names: four letters and two zeros, 6 bytes.
    TKCollectionAdd(app->prefs->favourites, "MYFN", int32_t(0x80000001u), kTKItemOwnsName, 0);
    TKCollectionAdd(app->prefs->favourites, nullptr, 12, 0, 0);
    Restart();
    // The restart made a new list, so the pointer is fetched again.
    TKCollection* kept = app->prefs->favourites;
    ASSERT_EQ(kept->Count(), first.size() + 2);
    EXPECT_EQ(TKCollectionGetValue(kept, 7), int32_t(0x80000001u));
    EXPECT_STREQ(TKCollectionGetName(kept, 7), "MYFN");
    EXPECT_EQ(TKCollectionGetValue(kept, 8), 12);
    EXPECT_EQ(Bytes(58), std::string("MYFN\0\0", 6));
}

}  // namespace

namespace {

TEST_F(PrefsTest, TextsAndFoldersAreKeptAcrossARestart)
{
    constexpr uint32_t kFontName = 0x174041A;
    constexpr uint32_t kAutoOpen = 0x1740426;
    constexpr uint32_t kWorkingFolder = 0x1740420;
    // Drive D stands for the test's root folder, so D:\start is the folder created on the next
    // line.
    W32SetDrive('D', root);
    fs::create_directories(root + "/start");
    // Set passes numbers, so texts need their own way in, with errors caught in the same manner.
    auto setText = [this](uint32_t id, const char* text) {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, text, 0);
        TKCaught caught = TKCatch([&] { TKSetById(app, 0, id, &v, 0); });
        TKValueClear(&v);
        return caught;
    };
    auto getText = [this](uint32_t id) {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(app, 0, id, &v);
        std::string text = TKValueText(&v) ? TKValueText(&v) : "";
        TKValueClear(&v);
        return text;
    };
    ASSERT_FALSE(setText(kFontName, "Courier"));
    ASSERT_FALSE(setText(kAutoOpen, "D:\\start"));
    // The folder comes back with a closing backslash that was not in the text given.
    EXPECT_EQ(getText(kAutoOpen), "D:\\start\\");
    // A folder that does not exist is refused and the old one kept; so is an empty working folder.
    W32QueueMessageBoxAnswer(IDOK, "D:\\nowhere");
    EXPECT_EQ(setText(kAutoOpen, "D:\\nowhere").code, kVRDErrNoSuchFolder);
    W32QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(setText(kWorkingFolder, "").code, kVRDErrNoSuchFolder);
    // Each refusal showed one message, and the check below finds the earlier folder still in
    // place.
    EXPECT_EQ(W32TakeMessageBoxCalls().size(), 2u);
    EXPECT_EQ(getText(kAutoOpen), "D:\\start\\");
    Restart();
    EXPECT_EQ(getText(kFontName), "Courier");
    EXPECT_EQ(getText(kAutoOpen), "D:\\start\\");
    W32SetDrive('D', {});
}

}  // namespace

namespace {

// Adds documents with real windows to the preferences' tests. The fixture owns them: taking one
// out of the file index does not delete it, so a test can put it back in.
class PrefsWindowTest : public PrefsTest {
protected:
    VRDcCNVardle* OpenDocument()
    {
        auto* doc = static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
        auto* view = static_cast<VRDcCNVDS*>(
            static_cast<TKcObject*>(TKDSetNewView(doc, doc, 0, true)->CastTo(kVRDcCNVDSId)));
        app->OpenViewWindow(view);
        // Entered after its window is open, so the document already has a view when the index
        // learns of it.
        VRDAppGetFileIndex(app)->GetEntry(doc, kTKEntryAdd, 0);
        documents.push_back(doc);
        return doc;
    }
    void TearDown() override
    {
        // The documents go before the application that they were made in is stopped.
        for (VRDcCNVardle* d : documents) delete d;
        PrefsTest::TearDown();
    }
    std::vector<VRDcCNVardle*> documents;
};

TEST_F(PrefsWindowTest, TheLastButOneDocumentLeavingTellsWhetherItsWindowWasMaximised)
{
    // Bit 0 tells whether the window was maximised. It starts set, is cleared when a document with
    // a normal window leaves just one behind, and is set again when a maximised one does, so the
    // word goes from 3 to 2 and back to 3.
    EXPECT_EQ(app->prefs->windowBits, 3u);
    VRDcCNVardle* first = OpenDocument();
    VRDcCNVardle* second = OpenDocument();
    VRDcCNVardle* third = OpenDocument();
    // Two documents stay: nothing changes.
    VRDAppGetFileIndex(app)->GetEntry(third, kTKEntryRemove, 0);
    EXPECT_EQ(app->prefs->windowBits, 3u);
    // One stays: the leaving one's window was not maximised.
    VRDAppGetFileIndex(app)->GetEntry(second, kTKEntryRemove, 0);
    EXPECT_EQ(app->prefs->windowBits, 2u);
    // Back in and maximised, it leaves again.
    VRDAppGetFileIndex(app)->GetEntry(second, kTKEntryAdd, 0);
    auto* view =
        static_cast<VRDcCNVDS*>(static_cast<TKcObject*>(second->views.First()->object->CastTo(kVRDcCNVDSId)));
    ShowWindow(view->frame->nativeWindow, SW_MAXIMIZE);
    VRDAppGetFileIndex(app)->GetEntry(second, kTKEntryRemove, 0);
    EXPECT_EQ(app->prefs->windowBits, 3u);
    // The last one leaving leaves them.
    ShowWindow(view->frame->nativeWindow, SW_RESTORE);
    VRDAppGetFileIndex(app)->GetEntry(first, kTKEntryRemove, 0);
    // The window is no longer maximised, yet the bits stay at 3: they change when one document
    // remains, not when none does.
    EXPECT_EQ(app->prefs->windowBits, 3u);
}

}  // namespace
