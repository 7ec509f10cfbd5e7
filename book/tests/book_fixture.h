// A workbook over an engine document of its own: the started engine with the UDF tool, the
// SHEET and BOOK tools in the application's registry (the BOOK tool's texts its module), a document with one sheet and its
// display database, a new workbook of three pages (the first named "Sales", the numbers 1, 2
// and 3 in their first cells) with a view that shows its first page, the undo log with the
// store's journal on, and the workbook's start-up. State() writes down everything a page
// operation may change.
#pragma once

#include "book/bkcontent.h"
#include "book/book.h"
#include "cellengine/cecellvalue.h"
#include "cellengine/cedocops.h"
#include "cellengine/cefolder.h"
#include "cellengine/cetool.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfx.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/views/shtool.h"
#include "testsupport/kernel/undo_command.h"
#include "testsupport/udf/udf_engine_fixture.h"

#include <string>
#include <vector>

// Public: the cases of the table tests run on it.
class BookTest : public UdfEngineTest {
public:
    void SetUp() override
    {
        UdfEngineTest::SetUp();
        W32SetTextBackend(W32TextBackend::FixedMetric);
        TKUndoCreate();
        undo_ = CMSetUndoEnabled(1);
        engine_ = CEToolCt(0);
        ASSERT_NE(engine_, nullptr);
        sheetTool_ = SHEETToolCt(0);
        bookTool_ = static_cast<BookTool*>(BOOKToolCt(0));
        ASSERT_TRUE(sheetTool_ && bookTool_);
        // The UDF tool stays where its fixture put it; the two tools join it.
        original_ = TKAppToolRegistry();
        entries_[0] = original_->tools[0];
        entries_[1] = {kSHToolId, kTKToolIdGiven, nullptr, nullptr, nullptr, sheetTool_};
        entries_[2] = {kBKToolId, kTKToolIdGiven, nullptr, nullptr, nullptr, bookTool_};
        bookTexts_ = W32RegisterModule("BOOKEN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(bookTexts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/book.strings"));
        bookTool_->resourceModule = bookTexts_;
        registry_.tools = entries_;
        registry_.toolCount = registry_.toolCapacity = 3;
        TKSetAppToolRegistry(&registry_);
        BKStartup();

        folder_ = static_cast<CLcFolder*>(engine_->CreateObject(kCLcFolderId, nullptr, nullptr, 0));
        ASSERT_EQ(folder_->CreateFile(1), 0u);
        folder_->displayDatabase = sheetTool_->CreateObject(kSHcCADBId, folder_, nullptr, 0);
        ASSERT_NE(SHCadbOf(folder_->displayDatabase), nullptr);
        book_ = static_cast<BKcMViewDSet*>(
            TKToolCreateObject(bookTool_, kBKcMViewDSetId, folder_, nullptr, nullptr, 0, false));
        ASSERT_NE(book_, nullptr);
        Command([&] {
            book_->InitNew();
            view_ = static_cast<BKcViewDSet*>(TKDSetNewView(book_, book_, 0, true));
            view_->InitNew();
            BKInsertPages(book_, 0, kBKAtEnd, nullptr, view_, 2, false);
            BKPageRename(Page(0), "Sales");
            for (uint16_t s = 0; s < 3; ++s) SetNumber(s, s + 1);
        });
        ASSERT_NE(view_, nullptr);
        EndUndoLog();
    }
    void TearDown() override
    {
        EndUndoLog();
        delete book_;  // its views and pages first
        delete folder_;  // and its display database, before the tool that made it
        BKShutdown();
        TKSetAppToolRegistry(original_);
        delete bookTool_;
        W32UnregisterModule(bookTexts_);
        delete sheetTool_;
        delete engine_;
        CMSetUndoEnabled(undo_);
        TKUndoTerminate();
        W32SetTextBackend(W32TextBackend::Pango);
        UdfEngineTest::TearDown();
    }
    static void EndUndoLog()
    {
        TKUndoTerminate();
        TKUndoCreate();
    }
    static void Undo() { TKUndoPerform(nullptr); }

    BKcPage* Page(uint16_t index) { return BKGetPageEntry(book_, index); }
    CEDocument* Doc() { return folder_->record; }
    void SetNumber(uint16_t sheet, double number)
    {
        const uint16_t triple[3] = {0, 0, sheet};
        CECellStoreNumber(Doc(), triple, &number);
    }
    // The number in the first cell of a sheet, or "-" when it holds none.
    std::string Number(uint32_t sheet)
    {
        CECellValue v{};
        CEGetCellValue(Doc(), 0, 0, uint16_t(sheet), &v);
        return v.kind == kCEValueNumber ? std::to_string(int(v.payload.number)) : "-";
    }
    static std::string NameOf(BKcPage* page)
    {
        char name[16] = {};
        if (page) page->GetName(name, sizeof name);
        return name;
    }
    // Each page as name:number (with "(h)" when hidden), checked against its sheet and its
    // content's name; then what the view's current pane shows and the pages its list holds.
    std::string Pages()
    {
        std::string out;
        for (uint16_t i = 0; i < book_->pageCount; ++i) {
            BKcPage* page = Page(i);
            if (!out.empty()) out += ' ';
            out += NameOf(page) + ":" + Number(i);
            if (page->flags & kBKPageHidden) out += "(h)";
            if (BKContentSheet(page->content) != int32_t(i))
                out += "(sheet " + std::to_string(BKContentSheet(page->content)) + ")";
            char own[16] = {};
            BKPageContentName(page, own, sizeof own);
            if (NameOf(page) != own) out += "(content " + std::string(own) + ")";
        }
        return out;
    }
    std::string Panes()
    {
        std::string out = "shows " + NameOf(BookGetCurrentSheet(view_)) + " of";
        TKcObjList* list = view_->paneSlots[0];
        for (TKListLink* l = list ? list->First() : nullptr; l && l != &list->sentinel; l = l->next)
            out += " " + NameOf(static_cast<BKcPageViewData*>(l->object)->Page());
        return out;
    }
    std::vector<std::string> State()
    {
        return {Pages(), Panes(), "sheets " + std::to_string(CEDocSheetCount(Doc())),
                "indexed " + std::to_string(TKNameIndexCount(book_->NameIndex()))};
    }

    uint32_t undo_ = 0;
    CEcTool* engine_ = nullptr;
    TKcTool* sheetTool_ = nullptr;
    BookTool* bookTool_ = nullptr;
    uint32_t bookTexts_ = 0;  // BOOKEN.DLL
    TKToolRegistry* original_ = nullptr;
    TKToolEntry entries_[3] = {};
    TKToolRegistry registry_;
    CLcFolder* folder_ = nullptr;
    BKcMViewDSet* book_ = nullptr;
    BKcViewDSet* view_ = nullptr;
};
