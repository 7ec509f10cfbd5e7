// An entry typed into the in-cell editor of a worksheet view's main pane: Enter commits it, the
// editor closes over a cell that shows its text again, and the next scheduler pass stores it.
#include "cellengine/cecellvalue.h"
#include "core/formula/tests/english_texts.h"
#include "framework/kernel/tksched.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwstartup.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32message.h"
#include "sheet/range/shrangestartup.h"
#include "sheet/views/shcelleditor.h"
#include "sheet/views/shcellpaneedit.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/tests/sheetview_fixture.h"

#include <string>

namespace {

class CellEntry : public SheetView {
protected:
    void SetUp() override
    {
        SheetView::SetUp();
        texts_ = W32RegisterModule("SHEETEN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(texts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/sheettool.strings"));
        previousMain_ = TKGetMainModule();
        TKSetMainModule(texts_);
        scheduler_ = new (kTKAllocUnmanaged, kTKGeneralPool) TKcScheduler(nullptr, 200, 0);
        TKSetScheduler(scheduler_);
        SHRangeStartup();
        ASSERT_NE(Open(), nullptr);
        pane_ = dynamic_cast<SHcCellPane*>(sheetView_->FindPane(kSHPaneMain));
        ASSERT_NE(pane_, nullptr);
    }
    void TearDown() override
    {
        if (sheetView_) TKWindowDestroy(sheetView_, 0);
        sheetView_ = nullptr;
        for (TKcTask* t = scheduler_ ? scheduler_->head : nullptr; t;) {
            TKcTask* next = t->next;
            delete t;
            t = next;
        }
        TKSetScheduler(nullptr);
        delete scheduler_;
        SHRangeShutdown();
        TKSetMainModule(previousMain_);
        SheetView::TearDown();
    }
    static void Pump()
    {
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    void Drain()
    {
        for (int passes = 0; TKSchedulerDispatch(scheduler_, 1, 0) && passes < 100; ++passes) {}
    }
    CECellValue Cell(uint16_t column, uint16_t row)
    {
        CECellValue raw{};
        CEGetCellValueRecord(ws_->doc, column, row, 0, nullptr, &raw, kCEReadRecalc);
        return raw;
    }

    uint32_t texts_ = 0, previousMain_ = 0;
    TKcScheduler* scheduler_ = nullptr;
    SHcCellPane* pane_ = nullptr;
};

TEST_F(CellEntry, EnterCommitsTheEntryClosesTheEditorAndTheNextPassStoresIt)
{
    pane_->pointerColumn = 1;
    pane_->pointerRow = 2;
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    TDcCellEditor* editor = SHToolFindHelperView(sheetTool_, pane_);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->field->view, sheetView_) << "the field's target is the pane's view";
    EXPECT_EQ(editor->field->editCell.column, 1u);
    EXPECT_EQ(editor->field->editCell.row, 2u);
    TKSetFocus(editor->field, 0);
    W32InputText("42");
    Pump();
    char text[8] = "";
    TKEditGetText(editor->field, text, sizeof text);
    EXPECT_STREQ(text, "42");
    W32InputKey(VK_RETURN, true);
    W32InputKey(VK_RETURN, false);
    Pump();
    EXPECT_EQ(pane_->editing, 0u) << "the end of the entry closes the editor";
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(Cell(1, 2).kind, 0);
    Drain();
    EXPECT_EQ(Cell(1, 2).kind, kCEValueNumber);
    EXPECT_EQ(Cell(1, 2).payload.number, 42.0);
}

}  // namespace
