// Documents through the file command: a workbook of two sheets saved as a container file
// through the save dialog, closed, opened again through the open dialog into the file index;
// a save that fails part-way leaves the previous file whole; quitting asks for each changed
// document and saves, drops or cancels as answered; the dialog's texts and refusals.
#include "testsupport/shell/app_fixture.h"

#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdcontainerops.h"
#include "shell/vrddocclose.h"
#include "shell/vrddocprops.h"
#include "shell/vrdfilecommand.h"
#include "shell/vrdfiledialog.h"
#include "shell/vrdintl.h"
#include "shell/vrdmenus.h"
#include "shell/vrdopendoc.h"
#include "shell/vrdprotection.h"
#include "shell/vrdrecentfiles.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cefolder.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwcollection.h"
#include "platform/services/svcmemory.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32path.h"

#include <sys/stat.h>
#include <utime.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint32_t> reported;
void Record(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { reported.push_back(code); }

W32DialogAnswer Answer(W32DialogKind kind, std::vector<std::string> files)
{
    W32DialogAnswer a;
    a.kind = kind;
    a.files = std::move(files);
    return a;
}

class FileCommandTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        W32SetDrive('D', root);
        previous = TKSetErrorReportHook(Record);
        reported.clear();
        W32TakeDialogCalls();
        W32TakeMessageBoxCalls();
    }
    void TearDown() override
    {
        SvcFailAllocation(0);
        for (VRDcCNVardle* d : Documents()) {
            VRDRemoveFromFileIndex(app, d);
            delete d;
        }
        TKSetErrorReportHook(previous);
        EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
        W32SetDrive('D', {});
        AppTest::TearDown();
    }
    // A new document whose workbook holds two sheets with a number on each.
    VRDcCNVardle* NewBook(double first, double second)
    {
        auto* doc = static_cast<VRDcCNVardle*>(TKCreateByClassId(kVRDcCNVardleId, app, 0, nullptr, false));
        EXPECT_NE(doc, nullptr);
        auto* folder = static_cast<CLcFolder*>(TKCreateByClassId(kCLcFolderId, doc, 0, nullptr, false));
        EXPECT_NE(folder, nullptr);
        EXPECT_EQ(folder->CreateFile(2), 0u);
        doc->streamObject = folder;
        Put(doc, 0, first);
        Put(doc, 1, second);
        return doc;
    }
    static CLcFolder* Folder(VRDcCNVardle* doc) { return dynamic_cast<CLcFolder*>(doc->streamObject); }
    static void Put(VRDcCNVardle* doc, uint16_t sheet, double x)
    {
        CECellValue v{};
        v.kind = kCEValueNumber;
        v.payload.number = x;
        CESetCellValue(Folder(doc)->record, &v, 1, 1, sheet);
    }
    // Labels down the first column of the first sheet from the first row, each the prefix and
    // its row; with a null prefix those cells are erased.
    static void PutLabels(VRDcCNVardle* doc, const char* prefix, uint16_t rows)
    {
        for (uint16_t row = 0; row < rows; ++row) {
            const std::string text = (prefix ? prefix : "") + std::to_string(row);
            CECellValue v{};
            v.kind = prefix ? kCEValueString : kCEValueBlank;
            v.payload.text = text.c_str();
            CESetCellValue(Folder(doc)->record, &v, 0, row, 0);
        }
    }
    static double Get(VRDcCNVardle* doc, uint16_t sheet)
    {
        CECellValue v{};
        CEGetCellValueRecord(Folder(doc)->record, 1, 1, sheet, nullptr, &v, 0);
        return v.payload.number;
    }
    // The file command of the kind on the target; the run's result.
    uint32_t Command(int16_t kind, TKcObject* target = nullptr)
    {
        TKValue args[6];
        for (TKValue& a : args) TKValueInitRecord(&a);
        TKValueSet(&args[0], uint16_t(kind), kTKValShort);
        if (target) TKValueSet(&args[5], reinterpret_cast<uintptr_t>(target), kTKValObject);
        TKValue result;
        TKValueInitRecord(&result);
        uint32_t run = 0;
        const TKCaught caught = TKCatch([&] { run = VRDFileCommand(app, args, 6, &result); });
        EXPECT_EQ(caught.code, 0u) << std::hex << caught.code;
        for (TKValue& a : args) TKValueClear(&a);
        return run;
    }
    std::vector<VRDcCNVardle*> Documents()
    {
        std::vector<VRDcCNVardle*> docs;
        for (TKListLink* l = app->objects.First(); l && l->object; l = l->next)
            if (auto* d =
                    static_cast<VRDcCNVardle*>(static_cast<TKcObject*>(l->object->CastTo(kVRDcCNVardleId))))
                docs.push_back(d);
        return docs;
    }
    std::string Contents(const char* file)
    {
        std::ifstream in(root + "/" + file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The files that saves write beside the ones they replace, left in the folder.
    std::vector<std::string> NewFiles()
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(root))
            if (entry.path().extension() == ".TMP") found.push_back(entry.path().filename().string());
        return found;
    }
    void SaveAs(VRDcCNVardle* doc, const char* path)
    {
        W32QueueDialogAnswer(Answer(W32DialogKind::Save, {path}));
        ASSERT_EQ(Command(6, doc), 0u);
    }
    void Close(VRDcCNVardle* doc)
    {
        TKValue no;
        TKValueInitRecord(&no);
        TKValueSet(&no, 0, kTKValBool);
        VRDDocClose(doc, &no);
        RunTasks();
    }

    TKErrorReportHook previous = nullptr;
};

TEST_F(FileCommandTest, SaveAsCloseAndOpenAgainThroughTheFileCommand)
{
    VRDcCNVardle* doc = NewBook(1.5, 2.5);
    SaveAs(doc, "D:\\book.vyn");
    const std::vector<W32DialogCall> calls = W32TakeDialogCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, W32DialogKind::Save);
    EXPECT_EQ(calls[0].flags, 0x878u | OFN_HIDEREADONLY);  // no OFN_FILEMUSTEXIST
    ASSERT_TRUE(std::filesystem::exists(root + "/book.vyn"));
    ASSERT_NE(doc->fileName, nullptr);
    EXPECT_STREQ(doc->fileName->GetPath(), "D:\\book.vyn");

    Close(doc);
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(app->closing, 0u);

    W32QueueDialogAnswer(Answer(W32DialogKind::Open, {"D:\\book.vyn"}));
    ASSERT_EQ(Command(0), 0u);
    EXPECT_EQ(reported, std::vector<uint32_t>{});
    const std::vector<VRDcCNVardle*> docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    VRDcCNVardle* opened = docs[0];
    ASSERT_NE(Folder(opened), nullptr);
    EXPECT_EQ(Folder(opened)->SheetCount(), 2);
    EXPECT_EQ(Get(opened, 0), 1.5);
    EXPECT_EQ(Get(opened, 1), 2.5);
    EXPECT_EQ(TKNameIndexCount(VRDAppGetFileIndex(app)), 1u);
    EXPECT_EQ(VRDFindOpenFile(app, opened->fileName), opened);

    // Chosen again, the open file is not opened a second time.
    W32QueueDialogAnswer(Answer(W32DialogKind::Open, {"D:\\book.vyn"}));
    ASSERT_EQ(Command(0), 0u);
    EXPECT_EQ(Documents().size(), 1u);
    Close(opened);
    EXPECT_EQ(TKNameIndexCount(VRDAppGetFileIndex(app)), 0u);
}

// The recent files, newest first.
std::vector<std::string> Recent(VRDcAppl* app)
{
    std::vector<std::string> names;
    VRDRecentFiles* list = VRDObjectRecentFiles(app);
    for (int32_t i = 0; list && i < int32_t(list->names->Count()); ++i)
        names.push_back(TKCollectionGetName(list->names, i));
    return names;
}

TEST_F(FileCommandTest, AFileSavedAsSavedOrOpenedGoesToTheFrontOfTheRecentFiles)
{
    using Names = std::vector<std::string>;
    VRDcCNVardle* first = NewBook(1, 2);
    SaveAs(first, "D:\\first.vyn");
    VRDcCNVardle* second = NewBook(3, 4);
    SaveAs(second, "D:\\second.vyn");
    EXPECT_EQ(Recent(app), (Names{"D:\\second.vyn", "D:\\first.vyn"}));
    EXPECT_EQ(VRDDocSave(first, 1), 1u);  // to its own file
    EXPECT_EQ(Recent(app), (Names{"D:\\first.vyn", "D:\\second.vyn"}));
    Close(second);
    W32QueueDialogAnswer(Answer(W32DialogKind::Open, {"D:\\second.vyn"}));
    ASSERT_EQ(Command(0), 0u);
    EXPECT_EQ(Recent(app), (Names{"D:\\second.vyn", "D:\\first.vyn"}));
    // A copy saved under another name leaves the list as it is.
    W32QueueDialogAnswer(Answer(W32DialogKind::Save, {"D:\\copy.vyn"}));
    ASSERT_EQ(Command(7, first), 0u);
    EXPECT_TRUE(std::filesystem::exists(root + "/copy.vyn"));
    EXPECT_EQ(Recent(app), (Names{"D:\\second.vyn", "D:\\first.vyn"}));
    for (VRDcCNVardle* doc : Documents()) Close(doc);
}

TEST_F(FileCommandTest, AFailedSaveLeavesThePreviousFileWhole)
{
    VRDcCNVardle* doc = NewBook(10, 20);
    SaveAs(doc, "D:\\kept.vyn");
    const std::string before = Contents("kept.vyn");
    Put(doc, 1, 99);
    // Every allocation of the save fails in turn until one save goes through: each failed save
    // leaves the previous file as it was.
    uint32_t failures = 0;
    for (uint32_t nth = 1; nth < 4000; ++nth) {
        SvcFailAllocation(nth);
        const uint32_t saved = VRDDocSave(doc, 1);
        const bool injected = SvcFailuresInjected() > 0;
        SvcFailAllocation(0);
        if (!saved) {
            ++failures;
            ASSERT_TRUE(Contents("kept.vyn") == before) << "allocation " << nth;
            ASSERT_EQ(NewFiles(), std::vector<std::string>{}) << "allocation " << nth;
        } else if (injected) {
            // A failure the save got past: the file was written whole; the old one comes back
            // for the next round.
            ASSERT_FALSE(Contents("kept.vyn") == before) << "allocation " << nth;
            std::ofstream(root + "/kept.vyn", std::ios::binary) << before;
        }
        if (!injected) break;
    }
    EXPECT_GT(failures, 0u);
    EXPECT_FALSE(Contents("kept.vyn") == before);
    Close(doc);
    W32QueueDialogAnswer(Answer(W32DialogKind::Open, {"D:\\kept.vyn"}));
    ASSERT_EQ(Command(0), 0u);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Get(Documents()[0], 1), 99);
    reported.clear();
}

class QuitTest : public FileCommandTest {
protected:
    void SetUp() override
    {
        FileCommandTest::SetUp();
        a = NewBook(1, 2);
        SaveAs(a, "D:\\a.vyn");
        b = NewBook(3, 4);
        SaveAs(b, "D:\\b.vyn");
        W32TakeDialogCalls();
        savedA = Contents("a.vyn");
        savedB = Contents("b.vyn");
        Put(a, 0, 100);
        Put(b, 0, 300);
        a->flags |= kVRDDocFlagChanged;
        b->flags |= kVRDDocFlagChanged;
    }
    void Quit()
    {
        VRDRequestQuit(app);
        RunTasks();
        RunTasks();
    }
    VRDcCNVardle* a = nullptr;
    VRDcCNVardle* b = nullptr;
    std::string savedA, savedB;
};

TEST_F(QuitTest, SaveOneDropTheOtherAndTheApplicationEnds)
{
    W32QueueMessageBoxAnswer(IDYES, "a?");
    W32QueueMessageBoxAnswer(IDNO, "b?");
    Quit();
    EXPECT_EQ(W32TakeMessageBoxCalls().size(), 2u);
    EXPECT_TRUE(Documents().empty());
    EXPECT_FALSE(Contents("a.vyn") == savedA);
    EXPECT_TRUE(Contents("b.vyn") == savedB);
    EXPECT_NE(app->runState & kVRDRunQuitting, 0);
    MSG m;
    EXPECT_TRUE(PeekMessageA(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(QuitTest, CancelKeepsEverythingOpen)
{
    W32QueueMessageBoxAnswer(IDCANCEL, "a?");
    Quit();
    EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u);
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_TRUE(Contents("a.vyn") == savedA);
    EXPECT_TRUE(Contents("b.vyn") == savedB);
    EXPECT_EQ(app->quitPending, 0);
    EXPECT_EQ(app->runState & kVRDRunQuitting, 0);
    EXPECT_EQ(app->flags & kTKApplShuttingDown, 0u);
}

TEST_F(QuitTest, DiscardingBothClosesWithoutSaving)
{
    W32QueueMessageBoxAnswer(IDNO, "a?");
    W32QueueMessageBoxAnswer(IDNO, "b?");
    Quit();
    EXPECT_TRUE(Documents().empty());
    EXPECT_TRUE(Contents("a.vyn") == savedA);
    EXPECT_TRUE(Contents("b.vyn") == savedB);
    W32TakeMessageBoxCalls();
}

TEST_F(FileCommandTest, RefusedNamesKeepTheDialogOpen)
{
    std::ofstream(root + "/notes.wks") << "x";
    // A format this build does not open, then a missing file, then Cancel.
    W32QueueDialogAnswer(Answer(W32DialogKind::Open, {"D:\\notes.wks"}));
    W32QueueDialogAnswer(Answer(W32DialogKind::Open, {"D:\\missing.vyn"}));
    W32QueueDialogAnswer(Answer(W32DialogKind::Open, {}));
    EXPECT_EQ(Command(0), 100u);
    EXPECT_EQ(reported, (std::vector<uint32_t>{kVRDWarnOpenRefused}));
    EXPECT_TRUE(Documents().empty());
    W32TakeDialogCalls();
}

TEST_F(FileCommandTest, SavingOverAnExistingFileAsksFirst)
{
    VRDcCNVardle* first = NewBook(1, 2);
    SaveAs(first, "D:\\taken.vyn");
    const std::string kept = Contents("taken.vyn");
    VRDcCNVardle* second = NewBook(7, 8);
    // Cancelled: the dialog stays up and the next name is saved instead.
    W32QueueMessageBoxAnswer(IDCANCEL, "taken exists already. Replace it?");
    W32QueueDialogAnswer(Answer(W32DialogKind::Save, {"D:\\taken.vyn"}));
    SaveAs(second, "D:\\other.vyn");
    EXPECT_TRUE(Contents("taken.vyn") == kept);
    EXPECT_STREQ(second->fileName->GetPath(), "D:\\other.vyn");
    // Agreed: the file is replaced; a new name asks nothing.
    W32QueueMessageBoxAnswer(IDOK, "taken exists already");
    SaveAs(second, "D:\\taken.vyn");
    EXPECT_FALSE(Contents("taken.vyn") == kept);
    SaveAs(first, "D:\\fresh.vyn");
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    W32TakeDialogCalls();
    EXPECT_EQ(reported, std::vector<uint32_t>{});
}

TEST_F(FileCommandTest, DateAndTimeInTheInternationalFormat)
{
    VRDIntlSettings s{};
    std::snprintf(s.dateSeparator, sizeof s.dateSeparator, ".");
    std::snprintf(s.timeSeparator, sizeof s.timeSeparator, ":");
    std::snprintf(s.morning, sizeof s.morning, "AM");
    std::snprintf(s.afternoon, sizeof s.afternoon, "PM");
    s.dateOrder = 257;
    s.timeFormat = 256;
    const VRDFileDate date{1999, 3, 2};
    const struct {
        uint16_t hour;
        const char* expected;
    } cases[] = {{0, "02.03.99 12:05 AM"}, {12, "02.03.99 12:05 PM"}, {13, "02.03.99 01:05 PM"}};
    for (const auto& c : cases) {
        const VRDFileClock time{c.hour, 5, 0};
        char out[kVRDDialogText] = {};
        VRDFormatDateTimeWith(s, &time, &date, out);
        EXPECT_STREQ(out, c.expected) << c.hour;
    }
    s.century = 1;
    s.dateOrder = 258;
    s.timeFormat = 257;
    const VRDFileClock late{13, 5, 0};
    char out[kVRDDialogText] = {};
    VRDFormatDateTimeWith(s, &late, &date, out);
    EXPECT_STREQ(out, "1999.03.02 13:05 PM");
}

TEST(FileDialogTables, ExtensionsAndKinds)
{
    const VRDFileTables* t = VRDFileDialogInit();
    ASSERT_NE(t, nullptr);
    for (uint32_t i = 0; i < kVRDFormatCount; ++i) EXPECT_EQ(t->formats[i].code, i);
    EXPECT_STREQ(t->extensions[9].text, "FM3");
    EXPECT_STREQ(t->extensions[11].text, "FMT");
    EXPECT_STREQ(t->extensions[55].text, "FJ3");
    EXPECT_EQ(t->familySizes[0], 20u);
    EXPECT_EQ(t->familySizes[1], 30u);
    EXPECT_EQ(t->familySizes[2], 13u);
    ASSERT_NE(VRDFormatName(t, 3, 1, true), nullptr);
    EXPECT_EQ(VRDFormatName(t, 8, 1, true), nullptr);  // no writer of WK3 files here
}

// --- Protection: the seal, the file password and the reservation ---

uint32_t Raised(const std::function<void()>& body)
{
    const TKCaught caught = TKCatch(body);
    return caught ? caught.code : 0;
}

// The password dialog answered: the text typed into its field, then OK.
void TypePassword(const char* text)
{
    W32QueueModalAction([text](HWND dialog) {
        SetDlgItemTextA(dialog, 101, text);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
}

TEST_F(FileCommandTest, SealCheckValueIsTheDigestOfThePaddedPassword)
{
    const struct {
        const char* password;
        uint8_t first[4];
    } cases[] = {{"", {0x37, 0x47, 0x08, 0xFF}},
                 {"Key1", {0xE9, 0x83, 0x72, 0xD0}},
                 {"Key1\0ignored", {0xE9, 0x83, 0x72, 0xD0}}};
    for (const auto& c : cases) {
        uint8_t check[kVRDSealCheckSize] = {};
        VRDSealCheckOf(c.password, check);
        EXPECT_EQ(std::vector<uint8_t>(check, check + 4), std::vector<uint8_t>(c.first, c.first + 4))
            << c.password;
    }
}

TEST_F(FileCommandTest, SealIsRefusedAndLiftedOnlyWithItsPassword)
{
    VRDcCNVardle* doc = NewBook(1, 2);
    const auto seal = [doc](uint32_t on, const char* password) {
        return Raised([&] { VRDContainerFileSeal(doc, VRDSealRequest{on, 0, false, password}); });
    };
    EXPECT_EQ(seal(1, "sixteen-letters!"), uint32_t(kVRDErrPasswordTooLong));
    EXPECT_FALSE(VRDDocSealed(doc));
    EXPECT_EQ(seal(0, "Key1"), 0x8000C13Cu);
    EXPECT_EQ(Raised([&] { VRDContainerFileSeal(doc, VRDSealRequest{1, 0x4, false, "Key1"}); }), 0x4000C111u);

    TKUndoBeginStep(0, kTKStepUndoable, true);
    EXPECT_EQ(seal(1, "Key1"), 0u);
    TKUndoEndStep();
    EXPECT_TRUE(VRDDocSealed(doc));
    EXPECT_EQ(seal(1, "Key1"), 0x8000C13Bu);
    EXPECT_EQ(seal(0, "key1"), 0x4000C10Au);
    EXPECT_TRUE(VRDDocSealed(doc));
    // Undoing the seal lifts it.
    TKUndoPerform(nullptr);
    EXPECT_FALSE(VRDDocSealed(doc));

    // Asked of the user: a cancelled dialog seals nothing, a typed password seals.
    W32QueueDialogPress(IDCANCEL);
    EXPECT_EQ(VRDContainerFileSeal(doc, VRDSealRequest{1, 0, true, nullptr}), 0u);
    EXPECT_FALSE(VRDDocSealed(doc));
    TypePassword("Typed");
    EXPECT_EQ(VRDContainerFileSeal(doc, VRDSealRequest{1, 0, true, nullptr}), 1u);
    EXPECT_TRUE(VRDDocSealed(doc));
    EXPECT_EQ(seal(0, "Typed"), 0u);
    EXPECT_FALSE(VRDDocSealed(doc));
}

TEST_F(FileCommandTest, FilePasswordEnciphersTheSaveAndIsAskedForOnOpen)
{
    VRDcCNVardle* doc = NewBook(1.5, 2.5);
    SaveAs(doc, "D:\\secret.vyn");
    const std::string plain = Contents("secret.vyn");
    VRDContainerSetPassword(doc, "Sesame42");
    EXPECT_NE(doc->flags & kVRDDocFlagHasPassword, 0u);
    EXPECT_EQ(VRDDocSave(doc, 1), 1u);
    const std::string enciphered = Contents("secret.vyn");
    EXPECT_NE(enciphered, plain);
    EXPECT_EQ(enciphered.find("Sesame42"), std::string::npos);
    Close(doc);

    // Opened through the open dialog: the password is asked for, a wrong one reported and asked
    // again.
    W32QueueDialogAnswer(Answer(W32DialogKind::Open, {"D:\\secret.vyn"}));
    TypePassword("sesame42");
    TypePassword("Sesame42");
    ASSERT_EQ(Command(0), 0u);
    EXPECT_EQ(reported, std::vector<uint32_t>{kVRDWarnWrongPassword});
    ASSERT_EQ(Documents().size(), 1u);
    VRDcCNVardle* opened = Documents()[0];
    EXPECT_EQ(Get(opened, 0), 1.5);
    EXPECT_EQ(Get(opened, 1), 2.5);

    // An empty password drops it: the next save opens without a question.
    VRDContainerSetPassword(opened, "");
    EXPECT_EQ(opened->flags & kVRDDocFlagHasPassword, 0u);
    EXPECT_EQ(VRDDocSave(opened, 1), 1u);
    Close(opened);
    W32QueueDialogAnswer(Answer(W32DialogKind::Open, {"D:\\secret.vyn"}));
    ASSERT_EQ(Command(0), 0u);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Get(Documents()[0], 0), 1.5);
}

TEST_F(FileCommandTest, OnlyTheHolderOfTheReservationSaves)
{
    VRDcCNVardle* a = NewBook(1, 2);
    SaveAs(a, "D:\\shared.vyn");
    EXPECT_EQ(Raised([&] { VRDContainerReservationGet(NewBook(3, 4)); }), 0x8000C133u);  // no file
    // A second document reads the same file.
    auto* b = static_cast<VRDcCNVardle*>(TKCreateByClassId(kVRDcCNVardleId, app, 0, nullptr, false));
    ASSERT_EQ(Raised([&] { VRDContainerOpenFromFile(b, "D:\\shared.vyn", 3, nullptr); }), 0u);

    ASSERT_EQ(Raised([&] { VRDContainerReservationGet(a); }), 0u);
    EXPECT_EQ(Raised([&] { VRDContainerReservationGet(a); }), 0x8000C131u);
    Put(b, 0, 9);
    EXPECT_EQ(Raised([&] { VRDContainerReservationGet(b); }), 0x8000C134u);
    EXPECT_EQ(VRDDocSave(b, 1), 0u);  // refused: a holds it
    Put(a, 0, 5);
    EXPECT_EQ(VRDDocSave(a, 1), 1u);

    // Let go, a reads its file shared and may not save it; b read it before a's save.
    ASSERT_EQ(Raised([&] { VRDContainerReservationRelease(a); }), 0u);
    EXPECT_EQ(Raised([&] { VRDContainerReservationRelease(a); }), 0x8000C130u);
    EXPECT_EQ(VRDDocSave(a, 1), 0u);
    struct stat s {};
    ASSERT_EQ(stat((root + "/shared.vyn").c_str(), &s), 0);
    const utimbuf later{s.st_atime, s.st_mtime + 10};
    ASSERT_EQ(utime((root + "/shared.vyn").c_str(), &later), 0);
    EXPECT_EQ(Raised([&] { VRDContainerReservationGet(b); }), 0x8000C13Eu);

    // Read again, the file is reserved and saved by its new holder; a cannot take it from it.
    auto* c = static_cast<VRDcCNVardle*>(TKCreateByClassId(kVRDcCNVardleId, app, 0, nullptr, false));
    ASSERT_EQ(Raised([&] { VRDContainerOpenFromFile(c, "D:\\shared.vyn", 3, nullptr); }), 0u);
    ASSERT_EQ(Raised([&] { VRDContainerReservationGet(c); }), 0u);
    Put(c, 0, 7);
    EXPECT_EQ(VRDDocSave(c, 1), 1u);
    // Refused as held by c, or as changed since a saved it when c's save fell in a later second.
    const uint32_t refused = Raised([&] { VRDContainerReservationGet(a); });
    EXPECT_TRUE(refused == 0x8000C134u || refused == 0x8000C13Eu) << std::hex << refused;
    EXPECT_EQ(VRDDocSave(a, 1), 0u);
    delete b;
    delete c;
}

// The container file's header: its size is the pages it counts, none of them free.
void ExpectOnlyPagesInUse(const std::string& file)
{
    ASSERT_GT(file.size(), 100u);
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(file[at])) << 24 | uint32_t(uint8_t(file[at + 1])) << 16 |
               uint32_t(uint8_t(file[at + 2])) << 8 | uint8_t(file[at + 3]);
    };
    const uint32_t pageSize = uint32_t(uint8_t(file[16])) << 8 | uint8_t(file[17]);
    EXPECT_EQ(file.size(), size_t(be32(28)) * pageSize);
    EXPECT_EQ(be32(36), 0u);
}

// A save writes a file of exactly the workbook saved: a smaller workbook over a larger one leaves
// no erased label behind, and a workbook protected with a password none of its plain labels.
TEST_F(FileCommandTest, ASavedFileHoldsNothingOfTheFileBefore)
{
    VRDcCNVardle* doc = NewBook(1, 2);
    PutLabels(doc, "Plain label ", 3000);
    SaveAs(doc, "D:\\smaller.vyn");
    const size_t larger = Contents("smaller.vyn").size();
    ASSERT_NE(Contents("smaller.vyn").find("Plain label 2998"), std::string::npos);
    PutLabels(doc, nullptr, 2999);
    EXPECT_EQ(VRDDocSave(doc, 1), 1u);
    std::string file = Contents("smaller.vyn");
    EXPECT_LT(file.size() * 2, larger);
    ExpectOnlyPagesInUse(file);
    for (const char* erased : {"Plain label 0", "Plain label 1234", "Plain label 2998"})
        EXPECT_EQ(file.find(erased), std::string::npos) << erased;
    EXPECT_NE(file.find("Plain label 2999"), std::string::npos);
    Close(doc);

    doc = NewBook(3, 4);
    PutLabels(doc, "Plain label ", 3000);
    SaveAs(doc, "D:\\protected.vyn");
    VRDContainerSetPassword(doc, "Sesame42");
    EXPECT_EQ(VRDDocSave(doc, 1), 1u);
    file = Contents("protected.vyn");
    ExpectOnlyPagesInUse(file);
    EXPECT_EQ(file.find("Plain label"), std::string::npos);
    EXPECT_EQ(NewFiles(), std::vector<std::string>{});
    Close(doc);
}

// The holder's save puts a new file in the place of the old: the reservation holds on it.
TEST_F(FileCommandTest, TheReservationHoldsThroughTheHoldersSave)
{
    VRDcCNVardle* a = NewBook(1, 2);
    SaveAs(a, "D:\\held.vyn");
    ASSERT_EQ(Raised([&] { VRDContainerReservationGet(a); }), 0u);
    Put(a, 0, 5);
    ASSERT_EQ(VRDDocSave(a, 1), 1u);
    auto* b = static_cast<VRDcCNVardle*>(TKCreateByClassId(kVRDcCNVardleId, app, 0, nullptr, false));
    ASSERT_EQ(Raised([&] { VRDContainerOpenFromFile(b, "D:\\held.vyn", 3, nullptr); }), 0u);
    EXPECT_EQ(Get(b, 0), 5);
    EXPECT_EQ(Raised([&] { VRDContainerReservationGet(b); }), 0x8000C134u);
    Put(b, 0, 9);
    EXPECT_EQ(VRDDocSave(b, 1), 0u);
    delete b;
    reported.clear();
}

}  // namespace
