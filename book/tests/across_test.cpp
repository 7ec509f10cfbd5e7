// Paging across workbooks: past its last (first) visible page a workbook's walk goes on in the
// next (previous) open document of the application's document list, whose first (last) visible
// page is selected as one step; it ends at the last document, where the page keys beep.
#include "book/bkdocument.h"
#include "book/tests/book_fixture.h"

#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "shell/vrddocumentlist.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmembers.h"
#include "testsupport/kernel/appl_fixture.h"

#include <algorithm>
#include <vector>

namespace {

// An application whose interface 0x01006000 keeps a document list of the test's documents.
class ListAppl final : public TestAppl {
public:
    class List final : public TKcMemberIface, public VRDcDocumentList {
    public:
        void Invoke(TKMemberCall&) override {}
        TKcObject* NextDocument(TKcObject* document) override { return Step(document, 1); }
        TKcObject* PrevDocument(TKcObject* document) override { return Step(document, -1); }
        TKcObject* Step(TKcObject* document, int by)
        {
            auto at = std::find(documents.begin(), documents.end(), document);
            if (at == documents.end()) return nullptr;
            const auto index = (at - documents.begin()) + by;
            return index >= 0 && index < int(documents.size()) ? documents[size_t(index)] : nullptr;
        }
        std::vector<TKcObject*> documents;
    };
    void* CastTo(TKClassId id) override
    {
        if (id == 0x01006000) return static_cast<TKcMemberIface*>(&list);
        return TestAppl::CastTo(id);
    }
    List list;
};

class AcrossTest : public BookTest {
public:
    void SetUp() override
    {
        BookTest::SetUp();
        VRDRegisterMemberTables();  // the document's Goto
        app_ = new (kTKAllocUnmanaged, kTKGeneralPool) ListAppl;
        first_ = Open(3);
        second_ = Open(2);
        EndUndoLog();
    }
    void TearDown() override
    {
        EndUndoLog();
        for (VRDcCNVardle* doc : documents_) {
            delete BKDocumentWorkbook(doc);
            static_cast<CLcFolder*>(doc->streamObject)->model = nullptr;
            delete doc;
        }
        delete app_;
        VRDWithdrawMemberTables();
        BookTest::TearDown();
    }
    // A document whose workbook has the pages, in the document list after the others.
    BKcMViewDSet* Open(uint16_t pages)
    {
        auto* doc = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0);
        documents_.push_back(doc);
        app_->list.documents.push_back(doc);
        auto* folder = static_cast<CLcFolder*>(engine_->CreateObject(kCLcFolderId, doc, nullptr, 0));
        EXPECT_EQ(folder->CreateFile(1), 0u);
        folder->displayDatabase = sheetTool_->CreateObject(kSHcCADBId, folder, nullptr, 0);
        auto* book = static_cast<BKcMViewDSet*>(
            TKToolCreateObject(bookTool_, kBKcMViewDSetId, folder, nullptr, nullptr, 0, false));
        doc->streamObject = folder;
        folder->model = book;
        Command([&] {
            book->InitNew();
            auto* view = static_cast<BKcViewDSet*>(TKDSetNewView(book, book, 0, true));
            view->InitNew();
            if (pages > 1) BKInsertPages(book, 0, kBKAtEnd, nullptr, view, pages - 1, false);
        });
        return book;
    }
    static std::string Current(BKcMViewDSet* book) { return NameOf(BookGetCurrentSheet(book->currentView)); }
    // The walk across from the workbook by its command.
    static void Across(BKcMViewDSet* book, uint32_t id, int32_t count)
    {
        TKArgList args(1);
        args.SetLong(0, count);
        TKExecuteCommand(book, nullptr, id, args.Records(), 1, 0, 0);
    }

    ListAppl* app_ = nullptr;
    std::vector<VRDcCNVardle*> documents_;
    BKcMViewDSet* first_ = nullptr;
    BKcMViewDSet* second_ = nullptr;
};

TEST_F(AcrossTest, TheWalkGoesOnInTheNextWorkbookAndBackAndEndsAtTheLastDocument)
{
    EXPECT_EQ(BKWorkbookDocument(first_), documents_[0]);
    EXPECT_EQ(BKAdjacentWorkbook(first_, 1), second_);
    EXPECT_EQ(BKAdjacentWorkbook(second_, 2), first_);
    EXPECT_EQ(BKAdjacentWorkbook(second_, 1), nullptr) << "the last document";
    EXPECT_EQ(BKAdjacentWorkbook(book_, 1), nullptr) << "a workbook in no document";

    // Two pages on from A, then past the end: B's first page is one step, its second another.
    BKcViewDSet* view = first_->currentView;
    EXPECT_EQ(Current(first_), "A");
    EXPECT_EQ(BKScrollPagesAcross(first_, view, 1, 4), 4u);
    EXPECT_EQ(Current(first_), "C");
    EXPECT_EQ(Current(second_), "B");
    // From B's first page back: A's last visible page; a hidden page is passed over.
    Command(
        [&] { BKSwitchPage(second_->currentView, BKGetPageEntry(second_, 0), kBKMsgSwitch, kTKUndoMode); });
    BKGetPageEntry(first_, 2)->flags |= kBKPageHidden;
    EXPECT_EQ(BKScrollPagesAcross(second_, second_->currentView, 2, 1), 1u);
    EXPECT_EQ(Current(first_), "B");
    BKGetPageEntry(first_, 2)->flags &= ~kBKPageHidden;
    // At the last document's last page the walk ends.
    Command(
        [&] { BKSwitchPage(second_->currentView, BKGetPageEntry(second_, 1), kBKMsgSwitch, kTKUndoMode); });
    EXPECT_EQ(BKScrollPagesAcross(second_, second_->currentView, 1, 3), 0u);
    EXPECT_EQ(Current(second_), "B");
}

TEST_F(AcrossTest, TheAcrossCommandsWalkIntoTheNextWorkbook)
{
    Command([&] { BKSwitchPage(first_->currentView, BKGetPageEntry(first_, 2), kBKMsgSwitch, kTKUndoMode); });
    Across(first_, kBKCmdNextPageAcross, 1);
    EXPECT_EQ(Current(second_), "A") << "one step past A's last page";
    Across(second_, kBKCmdPrevPageAcross, 2);
    EXPECT_EQ(Current(first_), "B");
}

}  // namespace
