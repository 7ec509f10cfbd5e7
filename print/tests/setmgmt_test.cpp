// A document's settings manager: its working settings saved and loaded in the manager's lists,
// and stored settings that cannot be read reported while the defaults stay and what follows in
// the stream still loads; its named settings made, applied, refused, listed, kept in its file
// and retrieved from another file.
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32registry.h"
#include "print/prerror.h"
#include "print/prsetfile.h"
#include "print/prsetmgmt.h"
#include "print/prsetobj.h"
#include "print/prsetrecord.h"
#include "sheet/range/shrangeerror.h"
#include "shell/vrdlangchoice.h"
#include "shell/vrdspellfind.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The report hook gets no context argument, so what it records lives here, outside the fixture.
// SetUp empties it, and a test that expects quiet checks that it is still empty.
std::vector<uint32_t> gReported;

// Keeps the code alone: the tests check which error was reported, not its wording.
void Recorder(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { gReported.push_back(code); }
bool AppExists() { return true; }

// Saved writes it and Load looks for it. Reading it back shows that the manager's load stopped
// exactly where its save had ended.
constexpr uint16_t kTagAfter = 999;  // a record of the document after the manager

class SettingsManager : public ::testing::Test {
protected:
    // The configuration folder is set before the registry is reloaded, so that the reload works
    // from the scratch folder and not from the user's own settings.
    void SetUp() override
    {
        folder_.SetEnv("XDG_CONFIG_HOME", folder_.Path());
        W32RegReload();
        TKMMInit();
        // The hook replaced here is kept, for TearDown to put back.
        previous_ = TKSetErrorReportHook(Recorder);
        // Reports are shown (to the recorder) once there is a main module and an application.
        module_ = W32RegisterModule("PRTEST.DLL", nullptr, 0);
        TKSetMainModule(module_);
        services_.appExists = AppExists;
        TKSetReportServices(&services_);
        gReported.clear();
    }
    // The services go first because the framework holds a pointer to a member of this fixture. The
    // main module is set to 0 before its handle is unregistered, so the framework is not left with
    // a dead handle.
    void TearDown() override
    {
        TKSetReportServices(nullptr);
        TKSetMainModule(0);
        TKResourceTerm();
        W32UnregisterModule(module_);
        TKSetErrorReportHook(previous_);
        W32RegReload();
    }
    // The caller owns the result. The tests delete it themselves, except where the undo log is
    // left holding it.
    static PRcSetMgmt* New()
    {
        return new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetMgmt(nullptr, nullptr, 0);
    }

    // The manager's save followed by one more record of the document.
    std::vector<uint8_t> Saved(PRcSetMgmt* manager)
    {
        // Closing the archive before the size is taken means that the copy holds the finished
        // stream, the last record included.
        TKcMemoryStream stream(kTKModeNotNew);
        TKcStreamArchive archive(kTKModeNotNew);
        archive.Open(&stream, kTKArchiveWriting);
        TKObjectNumbers numbers;
        // The writing archive and its object numbers go in the fourth and fifth fields; Load fills
        // only the third, the reading archive.
        TKArchiveRecord record{0, TKPersistNewPass(), nullptr, &archive, &numbers, nullptr};
        manager->Save(&record);
        archive.BeginRecord(kTagAfter);
        TKArchivePutWord(&archive, 42);
        archive.EndRecord();
        archive.Close();
        std::vector<uint8_t> bytes(stream.Size());
        // Writing left the position at the end, so without this seek the read would get nothing.
        stream.Seek(0, kTKSeekStart);
        uint32_t got = 0;
        stream.Read(bytes.data(), uint32_t(bytes.size()), &got);
        return bytes;
    }
    // Loads the manager from the bytes; the word of the record after it, or 0 when the load failed.
    uint32_t Load(PRcSetMgmt* manager, const std::vector<uint8_t>& bytes)
    {
        TKcMemoryStream stream(kTKModeNotNew);
        stream.Write(bytes.data(), uint32_t(bytes.size()));
        stream.Seek(0, kTKSeekStart);
        TKcStreamArchive archive(kTKModeNotNew);
        archive.Open(&stream, kTKArchiveReading);
        TKArchiveRecord record{0, TKPersistNewPass(), &archive, nullptr, nullptr, nullptr};
        // Stays 0 when the manager's load or the start of the next record throws, so a result of
        // 42 means that both went through.
        uint32_t after = 0;
        // What is caught is dropped here on purpose: a test sees the failure as a result of 0, and
        // its code in gReported if it was reported.
        TKCatch([&] {
            manager->Load(&record);
            archive.BeginRecord(kTagAfter);
            after = TKArchiveGetWord(&archive);
            archive.EndRecord();
        });
        return after;
    }

    ScratchFolder folder_{"printmgmt"};
    TKErrorReportHook previous_ = nullptr;
    // The framework is given the address of this member, so it has to outlive the run between
    // SetUp and TearDown.
    TKReportServices services_;
    uint32_t module_ = 0;
};

// A round trip through the bytes: values changed from the defaults must come back in a second
// manager, as working settings and without a report.
TEST_F(SettingsManager, TheWorkingSettingsAreSavedWithTheManagerAndStayWorking)
{
    PRcSetMgmt* manager = New();
    EXPECT_EQ(manager->working->kind, kPRKindWorking);
    EXPECT_EQ(PRSettingsOf(manager), manager->working) << "the manager answers %PrintSet with them";
    manager->working->pages[kPRCopies] = 4;
    manager->working->SetText(3, "Draft", 0);
    PRcSetMgmt* back = New();
    EXPECT_EQ(Load(back, Saved(manager)), 42u);
    EXPECT_EQ(back->working->pages[kPRCopies], 4);
    EXPECT_STREQ(back->working->Text(3), "Draft");
    EXPECT_EQ(back->working->kind, kPRKindWorking);
    EXPECT_TRUE(gReported.empty());
    delete back;
    delete manager;
}

// Damages one byte of a good save. The record lengths stay true, so the loader can still step over
// the bad record to what follows it.
TEST_F(SettingsManager, StoredSettingsThatCannotBeReadAreReportedAndTheRestLoads)
{
    PRcSetMgmt* manager = New();
    manager->working->pages[kPRCopies] = 4;
    manager->working->SetText(0, "Left", 0);
    std::vector<uint8_t> bytes = Saved(manager);
    // The first text names a seventh text.
    for (size_t at = 0; at + 4 <= bytes.size();) {
        // Each record has a header of four bytes, tag and then length, both with the low byte
        // first: the bytes E7 03 are the tag 0x03E7, or 999.
        const uint16_t tag = uint16_t(bytes[at] | bytes[at + 1] << 8);
        const uint16_t length = uint16_t(bytes[at + 2] | bytes[at + 3] << 8);
        if (tag == kPRTagText) {
            // The first byte after the header, where a text record keeps the number of its text.
            bytes[at + 4] = 7;
            break;
        }
        // On past the header and the contents: a record at 0 with a length of 6 puts the next one
        // at 10.
        at += 4 + length;
    }
    PRcSetMgmt* back = New();
    EXPECT_EQ(Load(back, bytes), 42u) << "the document's next record is read";
    ASSERT_EQ(gReported.size(), 1u);
    EXPECT_EQ(gReported[0], uint32_t(kPRWarnSettingsRecord));
    // The 4 copies were saved undamaged and are still not taken: one bad text refuses the whole
    // set, so the settings are never left half loaded.
    EXPECT_EQ(back->working->pages[kPRCopies], 1) << "the defaults stay";
    EXPECT_EQ(back->working->Text(0), nullptr);
    delete back;
    delete manager;
}

// Takes over the collection and deletes it after copying the names, so the pointer passed in must
// not be used again.
std::vector<std::string> NamesOf(TKCollection* names)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < names->Count(); ++i) out.push_back(TKCollectionGetName(names, int32_t(i)));
    delete names;
    return out;
}

TEST_F(SettingsManager, TheDefaultNamedSettingsAreMadeOnceAndCannotBeDeletedOrRenamed)
{
    PRcSetMgmt* manager = New();
    const std::string name = manager->DefaultName();
    EXPECT_EQ(manager->Named(name.c_str()), nullptr) << "made on first use";
    // A value that the named settings must not take over as it is, so the check below can tell a
    // converted copy from a plain one.
    manager->working->printWhat = kPRPrintWhatCurrent;
    PRcSetObj* made = manager->EnsurePageSetup(0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, kPRKindNamed);
    EXPECT_EQ(made->printWhat, kPRPrintWhatSheet)
        << "the current selection's PrintWhat is read as the sheet's";
    EXPECT_EQ(manager->Current(), made);
    EXPECT_EQ(manager->EnsurePageSetup(0), made);
    // For the default name both calls do nothing and report nothing, unlike a delete of a name
    // that none has, which is refused with an error.
    manager->DeleteNamed(name.c_str(), 0);
    manager->RenameNamed(name.c_str(), "Other");
    EXPECT_EQ(manager->Named(name.c_str()), made);
    EXPECT_EQ(manager->Named("Other"), nullptr);
    EXPECT_TRUE(gReported.empty());
    delete manager;
}

TEST_F(SettingsManager, NamedSettingsAreMadeFromTheWorkingOnesAndAppliedToThem)
{
    PRcSetMgmt* manager = New();
    manager->working->SetText(1, "Wide", 0);
    manager->working->orientation = kPRLandscape;
    // With null for the source the new settings are a copy of the working ones, and they become
    // the current ones at once.
    PRcSetObj* wide = manager->NewNamed("Wide", false, nullptr, 0);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->kind, kPRKindNamed);
    EXPECT_EQ(wide->orientation, kPRLandscape);
    EXPECT_STREQ(wide->Text(1), "Wide");
    EXPECT_EQ(manager->Current(), wide);
    // Made with other settings as the source, then given an orientation and a text of its own so
    // that the two sets can be told apart.
    PRcSetObj* tall = manager->NewNamed("Tall", false, wide, 0);
    tall->orientation = kPRPortrait;
    tall->SetText(1, "Tall", 0);
    // The settings were changed after they were made, so the working ones can have portrait and
    // the text "Tall" only from this call.
    manager->UseNamed("tall", 0);
    EXPECT_EQ(manager->Current(), tall) << "found in any case";
    EXPECT_EQ(manager->working->orientation, kPRPortrait);
    EXPECT_STREQ(manager->working->Text(1), "Tall");
    manager->working->pages[kPRCopies] = 3;
    // The copy goes the other way here: the working settings overwrite the named ones, and the
    // object stays the same, so wide is still valid.
    manager->RedefineNamed("Wide", false);
    EXPECT_EQ(wide->pages[kPRCopies], 3);
    EXPECT_EQ(wide->kind, kPRKindNamed) << "a copy keeps the kind";
    manager->RenameNamed("Wide", "Broad");
    EXPECT_EQ(manager->Named("Broad"), wide);
    manager->DeleteNamed("Broad", 0);
    EXPECT_EQ(manager->Named("Broad"), nullptr);
    // Names(true) ends with the default name although this test has not called EnsurePageSetup.
    EXPECT_EQ(NamesOf(manager->Names(true)), (std::vector<std::string>{"Tall", manager->DefaultName()}));
    delete manager;
}

// Each case runs on a manager of its own with the same two names, so a case cannot hide or cause
// the failure of another.
TEST_F(SettingsManager, WhatNamesNoSettingsOrATakenNameIsRefusedAndChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void(PRcSetMgmt*)> call;
        uint32_t code;  // 0: nothing reported
    };
    // Names are compared without regard to case, so "WIDE" and "tall" count as taken. An empty
    // name is refused with the same code as a taken one. Renaming what does not exist is passed
    // over quietly, while deleting, redefining or using it throws.
    const Case cases[] = {
        {"a new name taken in another case", [](PRcSetMgmt* m) { m->NewNamed("WIDE", false, nullptr, 0); },
         kSHErrStyleExists},
        {"a new empty name", [](PRcSetMgmt* m) { m->NewNamed("", false, nullptr, 0); }, kSHErrStyleExists},
        {"a delete of a name none has", [](PRcSetMgmt* m) { m->DeleteNamed("Narrow", 0); }, kTKErrNameTaken},
        {"a redefine of a name none has", [](PRcSetMgmt* m) { m->RedefineNamed("Narrow", true); },
         kTKErrNameTaken},
        {"a use of a name none has", [](PRcSetMgmt* m) { m->UseNamed("Narrow", 0); }, kTKErrNameInvalid},
        {"a rename of a name none has", [](PRcSetMgmt* m) { m->RenameNamed("Narrow", "Slim"); }, 0},
        {"a rename onto a taken name", [](PRcSetMgmt* m) { m->RenameNamed("Wide", "tall"); },
         kTKErrNameTaken},
    };
    for (const Case& c : cases) {
        PRcSetMgmt* manager = New();
        manager->NewNamed("Tall", false, nullptr, 0);
        manager->NewNamed("Wide", false, nullptr, 0);
        gReported.clear();
        const TKCaught caught = TKCatch([&] { c.call(manager); });
        // The code is 0 when nothing was thrown, which is what the case of the quiet rename
        // expects.
        EXPECT_EQ(caught.code, c.code) << c.what;
        EXPECT_EQ(NamesOf(manager->Names(false)), (std::vector<std::string>{"Tall", "Wide"})) << c.what;
        delete manager;
    }
}

TEST_F(SettingsManager, NamesAreListedInNameOrderWithTheDefaultLast)
{
    PRcSetMgmt* manager = New();
    // Made out of order on purpose: the list must follow the names and not the order in which they
    // were made.
    for (const char* name : {"beta", "Alpha", "gamma"}) manager->NewNamed(name, false, nullptr, 0);
    EXPECT_EQ(NamesOf(manager->Names(false)), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(NamesOf(manager->Names(true)),
              (std::vector<std::string>{"Alpha", "beta", "gamma", manager->DefaultName()}));
    delete manager;
}

TEST_F(SettingsManager, NamedSettingsAndTheCurrentOneAreSavedWithTheManager)
{
    PRcSetMgmt* manager = New();
    // The text is set on the named settings alone; the working ones get it only when the name is
    // used below.
    manager->NewNamed("Draft", false, nullptr, 0)->SetText(0, "Draft copy", 0);
    manager->NewNamed("Final", false, nullptr, 0);
    // Making "Final" made it the current one, so "Draft" has to be used again before the save.
    manager->UseNamed("Draft", 0);
    PRcSetMgmt* back = New();
    EXPECT_EQ(Load(back, Saved(manager)), 42u);
    EXPECT_TRUE(gReported.empty());
    EXPECT_EQ(NamesOf(back->Names(true)), (std::vector<std::string>{"Draft", "Final", back->DefaultName()}));
    PRcSetObj* draft = back->Named("Draft");
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->kind, kPRKindNamed);
    EXPECT_STREQ(draft->Text(0), "Draft copy");
    EXPECT_EQ(back->Current(), draft) << "found again by the name the working settings carry";
    EXPECT_EQ(back->working->kind, kPRKindWorking);
    char name[kPRNameBytes];
    back->working->GetName(name, sizeof name);
    // They do carry the name "Draft", by which Current finds its settings, but GetName does not
    // give it out.
    EXPECT_STREQ(name, "") << "working settings give no name";
    EXPECT_EQ(back->EnsurePageSetup(0), back->Named(back->DefaultName().c_str())) << "not made again";
    delete back;
    delete manager;
}

// The language and code pages that file names are read in, and drive D: on the folder.
class FileNames {
public:
    explicit FileNames(const std::string& folder)
    {
        EXPECT_EQ(TKInitLanguage(nullptr), 0u);
        W32SetDrive('D', folder);
    }
    // A test keeps this object as a local, so it is undone even when an ASSERT leaves the test
    // early, and while the scratch folder still exists. The order is the reverse of the
    // constructor's.
    ~FileNames()
    {
        W32SetDrive('D', {});
        TKTermLanguage();
    }
};

// A record of another file: margins of half an inch, a header with one bar, scale 5.
std::vector<uint8_t> ForeignRecord()
{
    std::vector<uint8_t> r(kPRSettingsFileBytes, 0);
    // Stores a word with the low byte first, at odd offsets too: put(3, 850) writes 0x52 at 3 and
    // 0x03 at 4.
    const auto put = [&](size_t at, uint16_t v) { r[at] = uint8_t(v), r[at + 1] = uint8_t(v >> 8); };
    put(3, 850), put(5, 1100);
    for (size_t at : {8, 10, 12, 14}) put(at, 50);
    for (size_t at : {20, 24, 28, 32}) put(at, 0xFFFF);
    put(40, 0x200);
    // Twelve bytes are the eleven characters and the terminator, so the header fills 42 to 53 and
    // the footer starts at 54.
    std::memcpy(&r[42], "Left|Centre", 12);
    std::memcpy(&r[54], "Foot", 5);
    // The footer with its terminator ends at 58, and the fields after it are placed from 59. A
    // header or footer of another length would move all of them.
    put(59 + 4, 5);
    put(59 + 13 + 2, 0xFFFF);
    return r;
}

TEST_F(SettingsManager, AnotherFilesSettingsAreRetrievedAsNamedSettingsOfItsName)
{
    const std::vector<uint8_t> record = ForeignRecord();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Retrieve opens it.
    std::ofstream(folder_.Path() + "/ledger.prs", std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
    FileNames names(folder_.Path());
    PRcSetMgmt* manager = New();
    // The new settings are named after the file without its drive and extension: "ledger".
    manager->Retrieve("D:\\ledger.prs", 0);
    PRcSetObj* got = manager->Named("ledger");
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(manager->Current(), got);
    // The record holds 50 for half an inch, in hundredths; 720 is the same margin at 1440 to the
    // inch.
    EXPECT_EQ(got->measures[kPRLeftMargin], 720);
    EXPECT_EQ(got->pages[kPRScale], 15) << "5 percent is raised to 15";
    EXPECT_EQ(got->printWhat, kPRPrintWhatDocument);
    // The bar divides the header into texts 0 and 1. There is no second bar, so text 2 stays null,
    // and the footer begins at text 3.
    EXPECT_STREQ(got->Text(0), "Left");
    EXPECT_STREQ(got->Text(1), "Centre");
    EXPECT_EQ(got->Text(2), nullptr);
    EXPECT_STREQ(got->Text(3), "Foot");
    EXPECT_TRUE(got->Option(kPRPropSheetDataPrint));
    EXPECT_FALSE(got->Option(kPRPropFormulasPrint));
    EXPECT_STREQ(manager->working->Text(1), "Centre") << "copied into the working settings";
    delete manager;
}

TEST_F(SettingsManager, AMissingFileOrADamagedRecordIsRefusedQuietly)
{
    std::vector<uint8_t> unterminated = ForeignRecord();
    // Overwrites everything from the header on, so no terminator is left anywhere up to the end of
    // the record.
    std::fill(unterminated.begin() + 42, unterminated.end(), 'x');
    std::ofstream(folder_.Path() + "/damaged.prs", std::ios::binary)
        .write(reinterpret_cast<const char*>(unterminated.data()), std::streamsize(unterminated.size()));
    std::ofstream(folder_.Path() + "/short.prs", std::ios::binary).write("abc", 3);
    FileNames names(folder_.Path());
    for (const char* file : {"D:\\damaged.prs", "D:\\short.prs", "D:\\missing.prs"}) {
        PRcSetMgmt* manager = New();
        manager->working->SetText(0, "Mine", 0);
        // Retrieve neither throws nor reports for these files. The caller can tell only from the
        // names and the working settings, which stay as they were.
        const TKCaught caught = TKCatch([&] { manager->Retrieve(file, 0); });
        EXPECT_FALSE(caught) << file;
        EXPECT_TRUE(gReported.empty()) << file;
        EXPECT_TRUE(NamesOf(manager->Names(false)).empty()) << file;
        EXPECT_STREQ(manager->working->Text(0), "Mine") << file;
        delete manager;
    }
}

// A property of the manager read or set as the dispatcher calls its part.
void Call(PRcSetMgmt* manager, TKCallReason reason, uint32_t id, TKValue* value, uint32_t flags = 0)
{
    // The call has no arguments; the one value carries the result of a get and the input of a set.
    TKMemberCall call{reason, 0, id, nullptr, 0, value, flags, 0, 0};
    manager->managerPart.Invoke(call);
}

TEST_F(SettingsManager, TheCurrentSettingsAndTheirNamesByIdApplyNamedSettings)
{
    PRcSetMgmt* manager = New();
    // Each set is made while text 0 holds its own name, so that text shows later which set was
    // applied.
    manager->working->SetText(0, "Wide", 0);
    manager->NewNamed("Wide", false, nullptr, 0);
    manager->working->SetText(0, "Tall", 0);
    PRcSetObj* tall = manager->NewNamed("Tall", false, nullptr, 0);
    TKValue v;
    TKValueInitRecord(&v);
    Call(manager, kTKCallGet, kPRPropCurrentSettingsName, &v);
    EXPECT_STREQ(TKValueText(&v), "Tall");
    TKValueClear(&v);
    TKValueSetString(&v, "wide", 0);
    Call(manager, kTKCallSet, kPRPropCurrentSettingsName, &v);
    EXPECT_STREQ(manager->working->Text(0), "Wide") << "set by name: applied";
    TKValueClear(&v);
    // With the choices flag the same property gives a list in place of the current name: two named
    // settings at 0 and 1, then the default at 2.
    Call(manager, kTKCallGet, kPRPropCurrentSettingsName, &v, kTKCallChoices);
    ASSERT_EQ(v.type, kTKValCollection);
    EXPECT_EQ(TKCollectionGetName(reinterpret_cast<TKCollection*>(v.payload), 2), manager->DefaultName())
        << "the list with the default";
    TKValueClear(&v);
    Call(manager, kTKCallGet, kPRPropNamedSettingsNames, &v);
    ASSERT_EQ(v.type, kTKValCollection);
    EXPECT_EQ(reinterpret_cast<TKCollection*>(v.payload)->Count(), 2u) << "the names but the default";
    TKValueClear(&v);
    Call(manager, kTKCallGet, kPRPropDefaultSettingsName, &v);
    EXPECT_EQ(TKValueText(&v), manager->DefaultName());
    TKValueClear(&v);
    Call(manager, kTKCallGet, kPRPropCurrentPrintSettings, &v);
    // The object handed out is asked for its settings, and those are compared, not the object
    // itself.
    EXPECT_EQ(PRSettingsOf(reinterpret_cast<TKcObject*>(v.payload)), manager->working);
    TKValueClear(&v);
    // The cast to the base class comes before the cast to a number: the value is read back as a
    // TKcObject pointer, and the base may lie at another address than the whole object.
    TKValueSet(&v, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(tall)), kTKValObject);
    Call(manager, kTKCallSet, kPRPropCurrentPrintSettings, &v);
    EXPECT_STREQ(manager->working->Text(0), "Tall") << "set to an object: applied";
    EXPECT_EQ(manager->Current(), tall);
    TKValueClear(&v);
    TKValueSetString(&v, "Narrow", 0);
    // Setting the name is refused with the same code as UseNamed gives for a name that none has.
    EXPECT_EQ(TKCatch([&] { Call(manager, kTKCallSet, kPRPropCurrentSettingsName, &v); }).code,
              uint32_t(kTKErrNameInvalid));
    TKValueClear(&v);
    delete manager;
}

// The manager's find-and-replace part walks the working settings' texts that are not empty,
// as labels, and a replacement goes through the text's member.
TEST_F(SettingsManager, ASearchThroughTheManagerCoversTheWorkingHeaderAndFooterTexts)
{
    PRcSetMgmt* manager = New();
    // CastTo answers for the trait, so its result is taken as the trait's type first. The checked
    // cast then shows that the part is the text searcher, and gives null if another class
    // answered.
    auto* part = dynamic_cast<SPcTextFindable*>(
        static_cast<TKcSpellFindTarget*>(manager->CastTo(kTKTraitSpellTarget)));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetNamedObject(), manager->GetNamedObject());
    // Clears whatever the defaults hold, so that the counts below depend only on the texts this
    // test sets.
    for (int i = 0; i < kPRTexts; ++i) manager->working->SetText(i, nullptr, 0);
    EXPECT_EQ(part->TKSpellTargetPrepare(kSPKindLabels), 0u) << "no texts: nothing to search";
    manager->working->SetText(1, "Page #", 0);
    manager->working->SetText(5, "Total &", 0);
    EXPECT_EQ(part->TKSpellTargetPrepare(kSPKindValues | kSPKindFormulas), 0u) << "the texts are labels only";
    ASSERT_EQ(part->TKSpellTargetPrepare(kSPKindLabels), 1u);
    EXPECT_EQ(part->TKSpellTargetIsReady(), 1u);
    std::vector<std::string> walked;
    // Prepare already stands on the first text, so each text is read before the step to the next.
    // The step gives false after the last one.
    do {
        uint32_t length = 0;
        EXPECT_FALSE(part->FindReadText(nullptr, 0, kSPKindValues, &length, true));
        EXPECT_EQ(length, 0u);
        // Asked without a buffer, the call gives the length alone; the buffer then has one byte
        // more for the terminator, 7 for a length of 6.
        part->FindReadText(nullptr, 0, kSPKindLabels, &length, true);
        std::string text(length + 1, '\0');
        EXPECT_TRUE(part->FindReadText(text.data(), length + 1, kSPKindLabels, &length, true));
        // Taken through c_str so that the copy ends at the terminator and compares equal to a
        // plain literal.
        walked.push_back(text.c_str());
    } while (part->FindNextItem(kSPKindLabels));
    EXPECT_EQ(walked, (std::vector<std::string>{"Page #", "Total &"}));
    // The walk has run to its end; preparing again puts it back on text 1, which the replacements
    // below change.
    ASSERT_EQ(part->TKSpellTargetPrepare(kSPKindLabels), 1u);
    ASSERT_TRUE(part->FindReplaceText(std::string(300, 'x').c_str()));
    EXPECT_EQ(std::strlen(manager->working->Text(1)), size_t(kPRTextMost)) << "cut as the member cuts";
    ASSERT_TRUE(part->FindReplaceText(""));
    // Replacing with nothing leaves the text null, not an empty string, just as if it had never
    // been set.
    EXPECT_EQ(manager->working->Text(1), nullptr);
    EXPECT_TRUE(part->FindNextItem(kSPKindLabels)) << "the walk goes on past an emptied text";
    delete manager;
}

// An undoable delete takes the working settings with the manager; undo gives the same ones
// back; after a delete that stays new ones are made on first use, and the log frees them all.
TEST_F(SettingsManager, AnUndoableDeleteTakesTheWorkingSettingsAndUndoGivesThemBack)
{
    // The same delete is run twice, once undone and once left to stand, because the two endings
    // leave the manager with different owners.
    for (bool undo : {true, false}) {
        TKUndoCreate();
        PRcSetMgmt* manager = New();
        PRcSetObj* settings = manager->working;
        settings->SetText(0, "Kept", 0);
        TKUndoBeginStep(0, kTKStepUndoable, true);
        manager->UndoableDelete();
        TKUndoEndStep();
        // The manager can still be read after the delete because the undo log holds it and has not
        // freed it.
        EXPECT_EQ(manager->working, nullptr);
        EXPECT_EQ(manager->CastTo(kVRDIfacePrint), nullptr) << "no settings answer for a deleted manager";
        EXPECT_EQ(manager->findPart.TKSpellTargetPrepare(kSPKindLabels), 0u);
        if (!undo) {
            EXPECT_NE(manager->Working(0), nullptr) << "made again on first use";
            // Deleting the manager here as well would free it twice.
            TKUndoTerminate();  // the log frees the manager and what it held
            continue;
        }
        TKUndoPerform(nullptr);
        // The same object and not a copy, so pointers taken before the delete are valid again.
        ASSERT_EQ(manager->working, settings);
        EXPECT_STREQ(settings->Text(0), "Kept");
        EXPECT_NE(manager->CastTo(kVRDIfacePrint), nullptr);
        // After the undo the manager belongs to the test again: the log is ended first and does
        // not free it, and the delete below does.
        TKUndoTerminate();
        delete manager;
    }
}

}  // namespace
