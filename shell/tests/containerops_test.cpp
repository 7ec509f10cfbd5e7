// The container's file operations: Save As through the save dialog's queued answers and
// saving to the own file, opening from a named file, a protected file opened with its
// password only and kept protected, copies under a name, and the refusals and questions of
// a save.
#include "testsupport/shell/page_fixture.h"
#include "testsupport/shell/shell_fixture.h"

#include "shell/vrdcontainerops.h"
#include "shell/vrddocprops.h"
#include "shell/vrdpropset.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32path.h"
#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// An empty list of files stands for a dialog the user cancelled.
W32DialogAnswer SaveAnswer(std::vector<std::string> files)
{
    W32DialogAnswer answer;
    answer.kind = W32DialogKind::Save;
    answer.files = std::move(files);
    return answer;
}

// The tests save from book, which holds a page with 1, 2, 3, and read into further books. NewBook
// enters each one in the list, and TearDown deletes them, so a test may drop or overwrite its
// pointers freely.
class ContainerOpsTest : public ShellLanguageTest {
protected:
    void SetUp() override
    {
        ShellLanguageTest::SetUp();
        book = NewBook({1, 2, 3});
    }
    void TearDown() override
    {
        for (Book* b : books) delete b;
        // A prompt that no test expected fails the test here, even when its own checks have
        // passed.
        EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
        ShellLanguageTest::TearDown();
    }
    Book* NewBook(std::vector<uint32_t> values = {})
    {
        auto* b = new (kTKAllocUnmanaged, kTKGeneralPool) Book;
        books.push_back(b);
        // Without values the book gets no document. Books meant for opening start this way, so a
        // document found later must come from the read.
        if (!values.empty()) {
            auto* page = new (kTKAllocUnmanaged, kTKGeneralPool) Page(b);
            page->values = values;
            b->streamObject = page;
        }
        return b;
    }
    // Unless told otherwise a request names type 3 and shows no dialog. Type 255 leaves the type
    // open, to be settled by the format name or the native format. The path is cut to fit its
    // field, while the password is only pointed to and must outlive the request.
    VRDFileRequest Request(const char* path, int32_t type = 3, uint32_t flags = kVRDRequestNoDialog,
                           const char* password = nullptr)
    {
        VRDFileRequest r{};
        std::snprintf(r.path, sizeof r.path, "%s", path);
        r.typeCode = type;
        r.flags = flags;
        r.password = password;
        r.subject.sheets = 1;
        return r;
    }
    // Answers 1 for saved, 0 for cancelled, or the code raised. The request is taken by value, so
    // result flags set during the save do not reach the caller; a test that needs them calls
    // VRDContainerSaveFile itself.
    uint32_t SaveAs(VRDFileRequest request, bool copy = false)
    {
        uint32_t saved = 0;
        const uint32_t raised = Raised([&] { saved = VRDContainerSaveFile(book, &request, copy, false); });
        return raised ? raised : saved;
    }
    // Opens the file into a new book: the code answered or raised.
    uint32_t Open(const char* path, const char* password = nullptr, Book** opened = nullptr)
    {
        Book* b = NewBook();
        // The book is handed out before the read, so that a caller can inspect it after a refusal
        // too.
        if (opened) *opened = b;
        uint32_t answer = 0;
        const uint32_t raised = Raised([&] { answer = VRDContainerOpenFromFile(b, path, 3, password); });
        return raised ? raised : answer;
    }
    std::vector<uint32_t> Values(Book* b)
    {
        // The cast gives null both for a missing document and for one of another class; either way
        // the list is empty.
        auto* page = dynamic_cast<Page*>(b->streamObject);
        return page ? page->values : std::vector<uint32_t>{};
    }
    std::string Contents(const char* file)
    {
        std::ifstream in(root + "/" + file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const char* file) { return std::filesystem::exists(root + "/" + file); }
    template <typename Body>
    uint32_t Raised(Body&& body)
    {
        const TKCaught caught = TKCatch(body);
        return caught ? caught.code : 0;
    }

    Book* book = nullptr;
    std::vector<Book*> books;
};

TEST_F(ContainerOpsTest, SaveAsThroughTheDialogThenSaveAndOpen)
{
    // The answer has to be queued before the save, which asks for it while it runs. The name
    // chosen there, budget, wins over the proposed draft.
    W32QueueDialogAnswer(SaveAnswer({"D:\\budget.vyn"}));
    ASSERT_EQ(SaveAs(Request("D:\\draft", 255, 0)), 1u);
    const std::vector<W32DialogCall> calls = W32TakeDialogCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, W32DialogKind::Save);
    EXPECT_EQ(calls[0].defaultExtension, "VYN");
    ASSERT_TRUE(Exists("budget.vyn"));
    ASSERT_NE(book->fileName, nullptr);
    // The request left the type open with 255; the book records the type it was settled to.
    EXPECT_EQ(book->fileType, 3);
    EXPECT_EQ(book->info.revision, 1);  // restarted by Save As, counted by the write
    EXPECT_NE(book->state & kVRDStateSaved, 0u);
    // Both bits are masked and compared with one, which checks that idle is set and writing is
    // cleared again.
    EXPECT_EQ(book->state & (kVRDStateIdle | kVRDStateWriting), kVRDStateIdle);

    // The page changes between the saves, so the 4 read back below proves that the second save
    // rewrote the file.
    static_cast<Page*>(book->streamObject)->values.push_back(4);
    // The path stays empty because this save takes the name that Save As gave the book.
    VRDFileRequest own = Request("");
    ASSERT_EQ(VRDContainerSaveToOwnFile(book, &own), 1u);
    // Only Save As restarts the count: this save goes on from 1 to 2.
    EXPECT_EQ(book->info.revision, 2);

    Book* opened = nullptr;
    ASSERT_EQ(Open("D:\\budget.vyn", nullptr, &opened), 0u);
    EXPECT_EQ(Values(opened), (std::vector<uint32_t>{1, 2, 3, 4}));
    // The file holds 2, the number after this write was counted, and reading it adds nothing.
    EXPECT_EQ(opened->info.revision, 2);
    EXPECT_EQ(opened->fileType, 3);
    EXPECT_EQ(opened->state & (kVRDStateIdle | kVRDStateLoading), kVRDStateIdle);
}

TEST_F(ContainerOpsTest, CancelledDialogWritesNothing)
{
    W32QueueDialogAnswer(SaveAnswer({}));
    // Cancelling is an answer of 0, not an error, and leaves the book without a name.
    EXPECT_EQ(SaveAs(Request("D:\\draft.vyn", 3, 0)), 0u);
    EXPECT_FALSE(Exists("draft.vyn"));
    EXPECT_EQ(book->fileName, nullptr);
}

TEST_F(ContainerOpsTest, ProtectedFileOpensWithItsPasswordOnlyAndStaysProtected)
{
    ASSERT_EQ(SaveAs(Request("D:\\locked.vyn", 3, kVRDRequestNoDialog, "Sesame42")), 1u);
    EXPECT_EQ(Contents("locked.vyn").find("Sesame42"), std::string::npos);

    Book* opened = nullptr;
    // The password differs from the right one in the case of one letter only, so case must count.
    EXPECT_EQ(Open("D:\\locked.vyn", "sesame42", &opened), uint32_t(kVRDWarnWrongPassword));
    EXPECT_EQ(opened->streamObject, nullptr);
    EXPECT_EQ(opened->fileName, nullptr);
    EXPECT_EQ(Open("D:\\locked.vyn", nullptr), uint32_t(kVRDWarnWrongPassword));
    // The pointer moves on to a new book; the refused one stays in the list and is deleted in
    // TearDown.
    ASSERT_EQ(Open("D:\\locked.vyn", "Sesame42", &opened), 0u);
    EXPECT_EQ(Values(opened), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_NE(opened->flags & kVRDDocFlagHasPassword, 0u);

    // Saved to its own file, it keeps its password.
    VRDFileRequest own = Request("");
    // The request carries no password, so the one the file was opened with has to come from the
    // book.
    ASSERT_EQ(VRDContainerSaveToOwnFile(opened, &own), 1u);
    EXPECT_EQ(Contents("locked.vyn").find("Sesame42"), std::string::npos);
    EXPECT_EQ(Open("D:\\locked.vyn", nullptr), uint32_t(kVRDWarnWrongPassword));
    EXPECT_EQ(Open("D:\\locked.vyn", "Sesame42"), 0u);

    // A protected file of type 7 takes the key of its own type.
    ASSERT_EQ(SaveAs(Request("D:\\locked.wk4", 7, kVRDRequestNoDialog, "Sesame42")), 1u);
    // Open is tied to type 3, so a file of type 7 is opened by a direct call.
    Book* wk4 = NewBook();
    EXPECT_EQ(Raised([&] { VRDContainerOpenFromFile(wk4, "D:\\locked.wk4", 7, "Sesame42"); }), 0u);
    EXPECT_EQ(Values(wk4), (std::vector<uint32_t>{1, 2, 3}));
    uint32_t answer = 0;
    // A wrong password is answered, not raised. Open folds both into one code; here they are
    // checked apart.
    EXPECT_EQ(Raised([&] { answer = VRDContainerOpenFromFile(NewBook(), "D:\\locked.wk4", 7, "wrong"); }),
              0u);
    EXPECT_EQ(answer, uint32_t(kVRDWarnWrongPassword));
}

TEST_F(ContainerOpsTest, CopyUnderANameKeepsTheContainersFile)
{
    ASSERT_EQ(SaveAs(Request("D:\\main.vyn")), 1u);
    book->info.texts[0] = "The main book";
    VRDFileRequest copy = Request("D:\\copy.vyn");
    // The text becomes the description of the copy alone; the book's own is back in place after
    // the save.
    copy.text = "A copy for review";
    ASSERT_EQ(SaveAs(copy, true), 1u);
    EXPECT_EQ(book->info.texts[0], "The main book");
    EXPECT_EQ(book->info.revision, 2);  // every write counts
    // The copy does not become the book's file, so a later save to the own file still goes to
    // main.vyn.
    EXPECT_STREQ(VRDFileNameGetText(book->fileName), "D:\\main.vyn");

    TKPathRecord name;
    name.SetPath("D:\\copy.vyn");
    char description[300];
    // The last argument picks the text: 0 is the description and 1, used in the next test, the
    // title. The result is 1 when a text was read and 0 when there is none.
    ASSERT_EQ(VRDReadDocProperty(&name, 3, description, sizeof description, 0), 1u);
    EXPECT_STREQ(description, "A copy for review");
    Book* opened = nullptr;
    ASSERT_EQ(Open("D:\\copy.vyn", nullptr, &opened), 0u);
    EXPECT_EQ(Values(opened), (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(ContainerOpsTest, CopyToAFileHoldsTheStreamOnly)
{
    book->info.texts[1] = "Title of the book";
    book->info.revision = 4;
    VRDFileRequest copy = Request("D:\\copy.vyn", 3, kVRDRequestNoDialog, "Copy1");
    ASSERT_EQ(VRDContainerSaveCopyToFile(book, &copy), 1u);
    // Unlike a copy made by VRDContainerSaveFile, this one leaves the revision at 4 and shows only
    // in writeCount.
    EXPECT_EQ(book->info.revision, 4);
    EXPECT_EQ(book->writeCount, 1u);
    EXPECT_EQ(book->fileName, nullptr);
    EXPECT_EQ(book->state & (kVRDStateIdle | kVRDStateWritingCopy), kVRDStateIdle);
    TKPathRecord name;
    name.SetPath("D:\\copy.vyn");
    char title[64];
    EXPECT_EQ(VRDReadDocProperty(&name, 3, title, sizeof title, 1), 0u);  // no document information
    EXPECT_EQ(Open("D:\\copy.vyn", nullptr), uint32_t(kVRDWarnWrongPassword));
    Book* opened = nullptr;
    ASSERT_EQ(Open("D:\\copy.vyn", "Copy1", &opened), 0u);
    EXPECT_EQ(Values(opened), (std::vector<uint32_t>{1, 2, 3}));
    // With no document information in the file, the revision must have travelled in the stream.
    EXPECT_EQ(opened->info.revision, 4);
}

TEST_F(ContainerOpsTest, RefusalsWriteNothing)
{
    // Type 255 leaves the choice to the format name, so an unknown name leaves no format at all;
    // it does not fall back to the native one.
    VRDFileRequest unknown = Request("D:\\strange", 255);
    unknown.formatName = "No Such Format";
    EXPECT_EQ(SaveAs(unknown), uint32_t(kVRDErrUnknownFormat));
    // This password has 16 characters; the eight of "Sesame42" are accepted elsewhere.
    EXPECT_EQ(SaveAs(Request("D:\\long.vyn", 3, kVRDRequestNoDialog, "0123456789abcdef")),
              uint32_t(kVRDErrPasswordTooLong));
    EXPECT_EQ(SaveAs(Request("D:\\classic.wk1", 10)), uint32_t(kVRDErrUnknownFormat));
    VRDFileRequest rows = Request("D:\\rows.wk4", 7);
    rows.subject.lastRow = 9000;
    // Called directly, because the failure bit is set in the request itself and SaveAs would pass
    // on a copy.
    EXPECT_EQ(Raised([&] { VRDContainerSaveFile(book, &rows, false, false); }), uint32_t(kVRDErrTooManyRows));
    EXPECT_EQ(rows.result & kVRDRequestFailed, uint32_t(kVRDRequestFailed));
    // The name without an extension is looked for both as given and with the native extension,
    // which a save adds.
    for (const char* file : {"strange", "strange.VYN", "long.vyn", "classic.wk1", "rows.wk4"})
        EXPECT_FALSE(Exists(file)) << file;
    EXPECT_EQ(book->fileName, nullptr);
}

TEST_F(ContainerOpsTest, FormatByNameGivesTypeAndExtension)
{
    VRDFileRequest named = Request("D:\\named", 255);
    named.formatName = "WK4 Workbook";
    // The path has no extension, so the format found by name supplies both type 7 and the ending
    // WK4.
    ASSERT_EQ(SaveAs(named), 1u);
    EXPECT_EQ(book->fileType, 7);
    EXPECT_TRUE(Exists("named.WK4"));
    Book* opened = NewBook();
    ASSERT_EQ(Raised([&] { VRDContainerOpenFromFile(opened, "D:\\named.WK4", 7, nullptr); }), 0u);
    EXPECT_EQ(Values(opened), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(opened->fileType, 7);
    // Without a type and a format name the native format is taken.
    ASSERT_EQ(SaveAs(Request("D:\\plain", 255)), 1u);
    // The book was of type 7 after the save before, so an open type means the native format and
    // not the type the book already has.
    EXPECT_EQ(book->fileType, 3);
    EXPECT_TRUE(Exists("plain.VYN"));
}

TEST_F(ContainerOpsTest, DataLossQuestionCanCancel)
{
    // The second argument is text the question must contain; the answer is meant for that message
    // only.
    W32QueueMessageBoxAnswer(IDCANCEL, "cannot keep everything");
    // A refused question counts as a cancelled save, 0, and the file is not created.
    EXPECT_EQ(SaveAs(Request("D:\\lossy.wk4", 7, kVRDRequestNoDialog | kVRDRequestAskDataLoss)), 0u);
    EXPECT_FALSE(Exists("lossy.wk4"));
    W32QueueMessageBoxAnswer(IDOK, "cannot keep everything");
    EXPECT_EQ(SaveAs(Request("D:\\lossy.wk4", 7, kVRDRequestNoDialog | kVRDRequestAskDataLoss)), 1u);
    EXPECT_TRUE(Exists("lossy.wk4"));
    // The native format loses nothing and asks nothing.
    EXPECT_EQ(SaveAs(Request("D:\\whole.vyn", 3, kVRDRequestNoDialog | kVRDRequestAskDataLoss)), 1u);
    // Takes out the recorded boxes so that none are left over for a later test.
    W32TakeMessageBoxCalls();
}

TEST_F(ContainerOpsTest, ReplaceKeepsABackupAndRefusesAReadOnlyFile)
{
    ASSERT_EQ(SaveAs(Request("D:\\kept.vyn")), 1u);
    const std::string first = Contents("kept.vyn");
    ASSERT_EQ(SaveAs(Request("D:\\kept.vyn", 3, kVRDRequestNoDialog | kVRDRequestReplace)), 1u);
    // The backup holds the earlier file byte for byte, and BAK replaces the extension instead of
    // following it.
    EXPECT_EQ(Contents("kept.BAK"), first);
    std::filesystem::permissions(root + "/kept.vyn", std::filesystem::perms::owner_read);
    // Replacing starts with the backup, so a read-only file is refused with the backup's error.
    EXPECT_EQ(SaveAs(Request("D:\\kept.vyn", 3, kVRDRequestNoDialog | kVRDRequestReplace)),
              uint32_t(kVRDErrBackupRefused));
}

TEST_F(ContainerOpsTest, DamagedFilesAreRefusedAndNothingStaysOpen)
{
    ASSERT_EQ(SaveAs(Request("D:\\good.vyn")), 1u);
    // Containers whose workbook value is cut short or damaged, and a file that is no container.
    std::string value;
    {
        TKPathRecord name;
        name.SetPath("D:\\good.vyn");
        auto* storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0);
        TKcStorageRoot* r = storage->Attach(&name, kTKAccessRead);
        storage->Open(false, true);
        TKcStream* stream = r->OpenStream("Vyn Property", "Vyn");
        // The string gets its full size first, because Read fills memory that must already be
        // there.
        value.assign(size_t(stream->Size()), '\0');
        uint32_t got = 0;
        stream->Read(value.data(), uint32_t(value.size()), &got);
        delete storage;
    }
    // Puts the given bytes into a sound container, so that a refusal below comes from reading the
    // workbook stream and not from opening the container.
    const auto write = [&](const char* file, const std::string& bytes) {
        TKPathRecord name;
        name.SetPath(file);
        auto* storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0);
        TKcStorageRoot* r = storage->AttachNew(&name);
        storage->Open(true, false);
        TKcStream* stream = r->CreateStream("Vyn Property", "Vyn");
        stream->Write(bytes.data(), uint32_t(bytes.size()));
        storage->Close();
        delete storage;
    };
    std::string corrupt = value;
    // The header takes 30 bytes, and the flipped bit lies 6 bytes behind it. Flipping, unlike
    // storing a fixed value, changes the byte whatever it held.
    corrupt[30 + 6] ^= 0x40;  // the class id of the root object's group
    write("D:\\cut.vyn", value.substr(0, value.size() - 6));
    write("D:\\corrupt.vyn", corrupt);
    // Only the header is kept. Expecting the version's own error, not a failed read, shows that
    // the version is judged before anything after the header is needed.
    std::string newer = value.substr(0, 30);
    newer[4] = 0x00;
    // The low byte comes first: 0x00 then 0x20 reads as 0x2000, as 0x05 then 0x04 below reads as
    // 0x0405.
    newer[5] = 0x20;  // header version 0x2000
    write("D:\\newer.vyn", newer);
    std::string older = value.substr(0, 30);
    older[4] = 0x05;
    older[5] = 0x04;  // header version 0x0405
    write("D:\\older.vyn", older);
    std::ofstream(root + "/plain.vyn") << "just some text";
    const struct {
        const char* path;
        uint32_t code;  // 0: any refusal
    } cases[] = {{"D:\\cut.vyn", kTKErrReadFailed},
                 {"D:\\corrupt.vyn", kTKErrTruncateFailed},
                 {"D:\\newer.vyn", kVRDErrNewerFormat},
                 {"D:\\older.vyn", kVRDErrContainerTooOld},
                 {"D:\\missing.vyn", 0},
                 {"D:\\plain.vyn", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Book* opened = nullptr;
        const uint32_t code = Open(c.path, nullptr, &opened);
        EXPECT_NE(code, 0u);
        if (c.code) {
            EXPECT_EQ(code, c.code);
        }
        // A refused read must leave the book as it was: no document, no file name, idle, and with
        // the loading mark taken off, even when it failed half-way through the stream.
        EXPECT_EQ(opened->streamObject, nullptr);
        EXPECT_EQ(opened->fileName, nullptr);
        EXPECT_EQ(opened->state & (kVRDStateIdle | kVRDStateLoading), kVRDStateIdle);
        EXPECT_EQ(opened->flags & kVRDDocFlagLoading, 0u);
    }
}

// Hears the end of a document's read, with the document's state at that moment.
class ReadEnds final : public TKcListenIface {
public:
    // The listener links itself to the book, so the book must exist before it and be there for as
    // long as it listens; the books live until TearDown.
    explicit ReadEnds(Book* book) : book(book) { book->AddLink(this, kVRDNoticeDocMergeLoaded, 0); }
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t) override
    {
        // The state is noted during the notice. Looking after the call returned could not tell
        // whether the document was already idle when its listeners heard.
        if (code == kVRDNoticeDocMergeLoaded)
            states.push_back(book->state & (kVRDStateIdle | kVRDStateLoading));
        return 0;
    }
    Book* book;
    std::vector<uint32_t> states;
};

TEST_F(ContainerOpsTest, EveryReadEndsWithItsNoticeOnceTheDocumentIsIdle)
{
    ASSERT_EQ(SaveAs(Request("D:\\good.vyn")), 1u);
    std::ofstream(root + "/plain.vyn") << "just some text";
    const struct {
        const char* path;
        bool read;
    } cases[] = {{"D:\\good.vyn", true}, {"D:\\plain.vyn", false}, {"D:\\missing.vyn", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Book* b = NewBook();
        ReadEnds heard(b);
        uint32_t answer = 0;
        // Open would make its own book, too late for a listener to be linked before the read
        // begins.
        const uint32_t raised = Raised([&] { answer = VRDContainerOpenFromFile(b, c.path, 3, nullptr); });
        // A read succeeded only if nothing was raised and the answer is 0; a refusal may come
        // either way.
        EXPECT_EQ(raised == 0 && answer == 0, c.read);
        // The list has exactly one entry, so a failed read gives its notice once, just as a good
        // one does, with idle set and loading cleared.
        EXPECT_EQ(heard.states, std::vector<uint32_t>{kVRDStateIdle});
    }
}

}  // namespace
