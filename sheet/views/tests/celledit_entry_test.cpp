// An entry typed into the in-cell editor of a worksheet view's main pane: Enter commits it, the
// editor closes over a cell that shows its text again, and the next scheduler pass stores it;
// keys typed into the view open the editor, a formula points with the arrows at a cell, and
// the entry's function keys and its refusal of a syntax error work there as in the field.
#include "cellengine/cecellvalue.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tksched.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwpaint.h"
#include "framework/windows/tkwstartup.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32registry.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrangestartup.h"
#include "sheet/views/shcelleditor.h"
#include "sheet/views/shcellpaneedit.h"
#include "sheet/views/shentryfield.h"
#include "testsupport/formula/english_texts.h"
#include "testsupport/png/views_png.h"
#include "testsupport/scratchfolder.h"
#include "testsupport/views/sheetview_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture for entries typed with real key input into an open worksheet view. SetUp puts in place
// what an entry needs: the formula texts as main module, a scheduler and the range layer, all
// before the view opens. An entry committed with Enter reaches its cell only in a scheduler pass,
// so tests call Drain() between the keys and the reading of a cell.
class CellEntry : public SheetView {
protected:
    void SetUp() override
    {
        SheetView::SetUp();
        texts_ = W32RegisterModule("SHEETEN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(texts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/sheettool.strings"));
        // The main module is shared by the whole process, so the previous one is kept and TearDown
        // puts it back.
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
        // The view goes first, while the scheduler, the ranges and the texts it was opened with
        // are still in place. The pointer is cleared before the base fixture's TearDown runs.
        if (sheetView_) TKWindowDestroy(sheetView_, 0);
        sheetView_ = nullptr;
        // Tasks still queued are deleted one by one before their scheduler. The next pointer is
        // read first because the task is gone after the delete. The null test covers a SetUp that
        // stopped before it made the scheduler.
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
    // Dispatches until the queue is empty, so the effects of an input are complete before the next
    // check. TranslateMessage posts the character of a key press to the same queue, and this loop
    // picks it up too.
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
        // Runs passes until one returns zero. The bound keeps a task that always asks for another
        // pass from hanging the test: the dispatch stands before the count in the condition, so it
        // is called at most 101 times.
        for (int passes = 0; TKSchedulerDispatch(scheduler_, 1, 0) && passes < 100; ++passes) {}
    }
    // Queues the press and the release together and then pumps once, so both are handled when this
    // returns.
    static void Stroke(int key)
    {
        W32InputKey(key, true);
        W32InputKey(key, false);
        Pump();
    }
    // Gives a cell its contents through the range layer, without the editor, so a test can start
    // from a filled cell. The extent names the same cell as its first and last corner. The value
    // is there at once, with no Drain().
    void Store(uint16_t column, uint16_t row, const char* text)
    {
        const uint16_t extent[6] = {column, row, 0, column, row, 0};
        SHcRange* range = SHRangeOver(ws_->doc, extent, 0);
        range->AddRef(0);
        ASSERT_EQ(SHRangeEnterData(range, text, 0), 0u) << text;
        range->Release(0);
    }
    std::string Text(TDcCellEditor* editor)
    {
        char text[600] = "";
        TKEditGetText(editor->field, text, sizeof text);
        return text;
    }
    // Opens the editor on a cell by setting the pane's pointer directly, with no selection
    // involved, and focuses the field so that the next keys go there. It returns a value, so it
    // can't use ASSERT; callers must check the result for null themselves.
    TDcCellEditor* Edit(uint32_t column, uint32_t row)
    {
        pane_->pointerColumn = column;
        pane_->pointerRow = row;
        EXPECT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
        TDcCellEditor* editor = SHToolFindHelperView(sheetTool_, pane_);
        if (editor) TKSetFocus(editor->field, 0);
        return editor;
    }
    // Returns the text an entry would start from, not the one painted in the cell: a label comes
    // back with its leading apostrophe.
    std::string Contents(uint16_t column, uint16_t row)
    {
        char shown[64] = "";
        const uint16_t cell[3] = {column, row, 0};
        const uint16_t extent[6] = {column, row, 0, column, row, 0};
        SHcRange* range = SHRangeOver(ws_->doc, extent, 0);
        range->AddRef(0);
        SHCellEntryText(range, cell, shown, sizeof shown);
        range->Release(0);
        return shown;
    }
    // The engine call takes the row before the column, the reverse of this helper's own order. The
    // record starts zeroed, and a cell with nothing stored reads as kind 0.
    CECellValue Cell(uint16_t column, uint16_t row)
    {
        CECellValue raw{};
        CEGetCellValueRecord(ws_->doc, row, column, 0, nullptr, &raw, kCEReadRecalc);
        return raw;
    }

    uint32_t texts_ = 0, previousMain_ = 0;
    TKcScheduler* scheduler_ = nullptr;
    SHcCellPane* pane_ = nullptr;
};

// Keys typed into the view with a user registry of the test's own, where Enter moves the cell
// pointer down (TabReturnKeyMovement 256, as a user's setting would).
class CellEntryByKeys : public CellEntry {
protected:
    // The order matters: the folder must be in the environment before the reload, and the reload
    // must come before the write, or the setting would go into the registry that was loaded
    // earlier instead of the test's own.
    void SetUp() override
    {
        CellEntry::SetUp();
        folder_ = std::make_unique<ScratchFolder>("vyn-celledit");
        folder_->SetEnv("XDG_CONFIG_HOME", folder_->Path());
        W32RegReload();
        TKRegData data{};
        data.number = 256;
        ASSERT_EQ(TKRegWrite(50, &data, sizeof(uint32_t), true), 1);
        const uint16_t extent[6] = {0, 0, 0, 0, 0, 0};
        selection_ = SHRangeOver(ws_->doc, extent, 0);
        selection_->AddRef(0);
        TKSetActiveView(selection_);  // a selection on the sheet, as activating the view makes one
        TKSetFocus(sheetView_, 0);
    }
    void TearDown() override
    {
        // The active view is cleared before its range is released, so it can't be left pointing at
        // a range that is gone.
        TKSetActiveView(nullptr);
        if (selection_) selection_->Release(0);
        folder_.reset();
        // The reload comes after the scratch folder has gone; done earlier, it would read this
        // test's setting again and carry it into later tests.
        W32RegReload();
        CellEntry::TearDown();
    }
    // Sends one character at a time and pumps after each. The first one may open the editor and
    // move the focus, and that must be done before the second is sent, or it would go to the wrong
    // window.
    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            const char one[2] = {*c, 0};
            W32InputText(one);
            Pump();
        }
    }
    // Text typed key by key, or a virtual key.
    struct Step {
        const char* text;
        int key;
    };
    // A step with a text ignores its key, so text steps carry 0 there; a null text means the key
    // is pressed.
    void Keys(const std::vector<Step>& steps)
    {
        for (const Step& step : steps)
            if (step.text)
                Type(step.text);
            else
                Stroke(step.key);
    }
    // A missing or hidden editor gives the same empty string as an open one without text, so this
    // can confirm a text but can't tell a closed editor from an empty one.
    std::string Typed()
    {
        TDcCellEditor* editor = SHToolFindHelperView(sheetTool_, pane_);
        return editor && editor->Visible() ? Text(editor) : std::string();
    }

    std::unique_ptr<ScratchFolder> folder_;
    SHcRange* selection_ = nullptr;
};

TEST_F(CellEntry, EnterCommitsTheEntryClosesTheEditorAndTheNextPassStoresIt)
{
    TDcCellEditor* editor = Edit(1, 2);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->field->view, sheetView_) << "the field's target is the pane's view";
    EXPECT_EQ(editor->field->editCell.column, 1u);
    EXPECT_EQ(editor->field->editCell.row, 2u);
    W32InputText("42");
    Pump();
    EXPECT_EQ(Text(editor), "42");
    Stroke(VK_RETURN);
    EXPECT_EQ(pane_->editing, 0u) << "the end of the entry closes the editor";
    EXPECT_FALSE(editor->Visible());
    // Read before Drain() on purpose: the editor is already closed but the cell is still empty,
    // which shows that storing is left to the scheduler.
    EXPECT_EQ(Cell(1, 2).kind, 0);
    Drain();
    EXPECT_EQ(Cell(1, 2).kind, kCEValueNumber);
    EXPECT_EQ(Cell(1, 2).payload.number, 42.0);
}

TEST_F(CellEntry, KeysTypedIntoTheViewOpenTheEditorAndTheEntryKeepsTheFocusUntilEnter)
{
    // The pointer is taken from where the opened sheet has put it, since this test never sets it
    // and Edit() is not called.
    const uint16_t column = uint16_t(pane_->pointerColumn), row = uint16_t(pane_->pointerRow);
    const uint16_t extent[6] = {column, row, 0, column, row, 0};
    SHcRange* selection = SHRangeOver(ws_->doc, extent, 0);
    selection->AddRef(0);
    TKSetActiveView(selection);  // a selection on the sheet, as activating the view makes one
    TKSetFocus(sheetView_, 0);
    W32InputText("4");
    Pump();
    W32InputText("2");
    Pump();
    TDcCellEditor* editor = SHToolFindHelperView(sheetTool_, pane_);
    ASSERT_NE(editor, nullptr) << "the first character opens the in-cell editor";
    EXPECT_EQ(TKGetFocus(), editor->field) << "the second character reaches the entry";
    EXPECT_EQ(Text(editor), "42");
    Stroke(VK_RETURN);
    EXPECT_EQ(pane_->editing, 0u);
    Drain();
    EXPECT_EQ(Cell(column, row).kind, kCEValueNumber);
    EXPECT_EQ(Cell(column, row).payload.number, 42.0);
    TKSetActiveView(nullptr);
    selection->Release(0);
}

TEST_F(CellEntry, F2EditsTheContentsInAnEditorFittedToThemAndEscapeLeavesTheCell)
{
    Store(1, 1, "contents wider than their cell");
    TDcCellEditor* editor = Edit(1, 1);
    ASSERT_NE(editor, nullptr);
    // The full cell rectangle. An editor that only covers its cell is two units narrower, so any
    // greater width shows that F2 fitted it to the text.
    WGLBBOX box{};
    ASSERT_TRUE(SHPaneCellRect(pane_, 1, 1, &box));
    Stroke(VK_F2);
    EXPECT_EQ(Text(editor), "'contents wider than their cell");
    int32_t w = 0, h = 0;
    TKWindowOuterSize(editor, &w, &h);
    EXPECT_GT(w, box.width - 2) << "the editor fits the contents it starts with";
    W32InputText("!");
    Pump();
    // The first Escape empties the text being edited and the second ends the entry.
    Stroke(VK_ESCAPE);
    Stroke(VK_ESCAPE);
    EXPECT_EQ(pane_->editing, 0u);
    // A wrongly committed entry would show up only after a pass, so without this the next check
    // would prove nothing.
    Drain();
    EXPECT_EQ(Contents(1, 1), "'contents wider than their cell") << "nothing was committed";
}

TEST_F(CellEntryByKeys, ANumberThenAFormulaPointingAtItWithTheArrowsStoreBothAndThePictureShowsThem)
{
    pane_->pointerColumn = 0;
    pane_->pointerRow = 0;
    Type("2");
    Stroke(VK_RETURN);
    Drain();
    EXPECT_EQ(Cell(0, 0).kind, kCEValueNumber);
    EXPECT_EQ(Cell(0, 0).payload.number, 2.0);
    EXPECT_EQ(ws_->cellPointer.firstRow, 1u) << "Enter moves the cell pointer down";

    // The entry is in A2, so Up gives A1 and Down leads back to A2 itself. While pointing, the
    // sheet's cell pointer travels with the reference; the operator brings it back to row 1, where
    // the entry will be stored.
    Type("+");
    Stroke(VK_UP);
    EXPECT_EQ(Typed(), "+A1") << "the arrow points at the cell above";
    EXPECT_EQ(ws_->cellPointer.firstRow, 0u);
    Stroke(VK_DOWN);
    EXPECT_EQ(Typed(), "+A2") << "while pointing the view's keys move the reference";
    Stroke(VK_UP);
    EXPECT_EQ(Typed(), "+A1");
    Type("*3");
    EXPECT_EQ(Typed(), "+A1*3") << "the operator ends pointing and goes on in the entry";
    EXPECT_EQ(ws_->cellPointer.firstRow, 1u) << "the cell pointer is back at the entry's cell";
    Stroke(VK_RETURN);
    Drain();
    EXPECT_EQ(pane_->editing, 0u);
    // The kind combines two flags, a number and its origin in a formula. The value is 2 from A1
    // times 3.
    EXPECT_EQ(Cell(0, 1).kind, kCEValueNumber | kCEValueFromFormula);
    EXPECT_EQ(Cell(0, 1).payload.number, 6.0);
    EXPECT_EQ(Cell(0, 0).payload.number, 2.0);
    EXPECT_EQ(ws_->cellPointer.firstRow, 2u);
    frame_->InvalidateRect(nullptr, 0);
    EXPECT_EQ(ViewsCompareReference(Capture(), "celledit_typed_formula"), "");
}

// Each entry is left with Escape: nothing is committed and the cell pointer stays.
TEST_F(CellEntryByKeys, TheEntryKeysWorkInAnEntryTypedIntoTheView)
{
    // The 5 serves twice: the formulas read it, so +A1*2 computes to 10, and each case checks at
    // its end that it is unchanged.
    Store(0, 0, "5");
    pane_->pointerColumn = 0;
    pane_->pointerRow = 0;
    constexpr int kNoCaret = -1;
    struct Case {
        const char* name;
        std::vector<Step> keys;
        const char* text;  // in the open editor
        int caret;
    } cases[] = {
        {"F4 gives the reference its absolute form", {{"+A1", 0}, {nullptr, VK_F4}}, "+$A$1", kNoCaret},
        {"F9 computes the entry", {{"+A1*2", 0}, {nullptr, 0x78 /* F9 */}}, "10", kNoCaret},
        {"a syntax error keeps the text, the caret at the error",
         {{"+1+", 0}, {nullptr, VK_RETURN}},
         "+1+",
         3},
        {"F2 edits the contents", {{nullptr, VK_F2}}, "5", kNoCaret},
        {"Escape in EDIT empties the text first", {{nullptr, VK_F2}, {nullptr, VK_ESCAPE}}, "", kNoCaret},
    };
    // The cases share one sheet and one pointer, so each must leave the entry closed and the
    // pointer on row 0 for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Throws away beeps left from before, so the count further down belongs to this case's
        // keys alone.
        W32TakeBeeps();
        Keys(c.keys);
        ASSERT_EQ(pane_->editing, 1u) << "the entry is still open";
        EXPECT_EQ(Text(SHToolFindHelperView(sheetTool_, pane_)), c.text);
        if (c.caret != kNoCaret) {
            // Equal start and end mean a caret with nothing selected. For +1+ it stands at 3,
            // behind the last operator, where an operand is missing.
            int32_t start = 0, end = 0;
            SHToolFindHelperView(sheetTool_, pane_)->field->GetSelection(&start, &end);
            EXPECT_EQ(start, c.caret);
            EXPECT_EQ(end, c.caret);
            EXPECT_EQ(W32TakeBeeps().size(), 1u);
        }
        // How many Escapes are needed depends on the mode: an entry in EDIT with text needs one to
        // empty it and one to end it. The loop stops as soon as the editor closes, so no spare
        // Escape reaches the view.
        for (int i = 0; i < 3 && pane_->editing; ++i) Stroke(VK_ESCAPE);
        EXPECT_EQ(pane_->editing, 0u) << "Escape ends the entry";
        Drain();
        EXPECT_EQ(Cell(0, 0).payload.number, 5.0) << "nothing was committed";
        EXPECT_EQ(ws_->cellPointer.firstRow, 0u);
    }
}

}  // namespace
