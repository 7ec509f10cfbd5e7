// In-cell editing: the SHEET tool's editor laid over the cell pointer cell of a cell pane, the
// cell's own text hidden under it and its format bits back afterwards, the growth with the
// text, a protected cell refused before anything changes, the document's notice ending the
// edit, the text's vertical placement, and the tool's cached editor.
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwpaint.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32message.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/range/sheetrange.h"
#include "sheet/views/shcelleditor.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpaneedit.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/tests/cellpane_fixture.h"

#include <array>
#include <string>

namespace {

// Gives the pane the constructor that the fixture template calls. The base class takes two column
// and row pairs, and the home cell is passed for both.
class EditPane final : public SHcCellPane {
public:
    EditPane(SHPaneOwner* owner, uint32_t style, TKcWindow* parent, int32_t x, int32_t y, int32_t w,
             int32_t h, TKcViewData* data, uint32_t homeColumn, uint32_t homeRow, uint32_t columnLimit,
             uint32_t rowLimit, uint16_t zone)
        : SHcCellPane(owner, style, parent, x, y, w, h, data, homeColumn, homeRow, columnLimit, rowLimit,
                      homeColumn, homeRow, zone)
    {
    }
};

// Kept outside the fixture because the report hook is a plain function with no pointer to the
// test. It outlives each test, so SetUp empties it.
std::vector<uint32_t> reported;
void RecordReport(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { reported.push_back(code); }

// Fixture for a single cell pane with the SHEET tool as the only registered tool. Begin and end of
// an edit are called directly, and the tests then look at the editor, the pane's edit state and
// the cell's format bits. The module, the registry and the report hook are process-wide, so each
// is saved here and put back in TearDown.
class CellEdit : public CellPaneTestOf<EditPane> {
protected:
    void SetUp() override
    {
        CellPaneTestOf::SetUp();
        // The SHEET texts, which the editor field's entry controller reads its character sets from.
        texts_ = W32RegisterModule("SHEETEN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(texts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/sheettool.strings"));
        previousMain_ = TKGetMainModule();
        TKSetMainModule(texts_);
        // The entry and the registry are members of the fixture and the application gets only
        // their address, so TearDown must take the registry out again before the fixture is
        // destroyed.
        entry_ = {kSHToolId, kTKToolIdGiven, name_, name_, nullptr, sheetTool_};
        registry_.tools = &entry_;
        registry_.toolCount = registry_.toolCapacity = 1;
        previousRegistry_ = TKAppToolRegistry();
        TKSetAppToolRegistry(&registry_);
        reported.clear();
        services_.appExists = [] { return true; };
        TKSetReportServices(&services_);
        previousHook_ = TKSetErrorReportHook(RecordReport);
        // B2 is the cell edited unless a test calls Point() again before it begins the edit.
        Point(1, 1);
    }
    void TearDown() override
    {
        TKSetErrorReportHook(previousHook_);
        TKSetReportServices(nullptr);
        // Deleted while the tool registry and the texts are still installed. The pointer is then
        // cleared so that the base fixture can't touch the deleted pane.
        delete pane_;  // and the editor it edits in
        pane_ = nullptr;
        TKSetAppToolRegistry(previousRegistry_);
        TKSetMainModule(previousMain_);
        CellPaneTestOf::TearDown();
    }
    // Moves only the pane's own pointer. The worksheet's cell pointer follows when the edit
    // begins, which lets the tests see whether a refused edit has moved it.
    void Point(uint32_t column, uint32_t row)
    {
        pane_->pointerColumn = column;
        pane_->pointerRow = row;
    }
    // The mask chooses the format bits to change and the code gives their new values; bits outside
    // the mask stay. The range is one cell on sheet 0, given as both corners.
    void Format(uint16_t column, uint16_t row, uint32_t mask, uint32_t code)
    {
        SHFormatChange change{mask, code, 0, 0};
        cadb_->formatLayer->SetSheets(0, column, row, 0, column, row, &change, false, false, false, false);
    }
    SHcCadbFormatEntry* FormatCell(uint16_t column, uint16_t row)
    {
        return static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb_->formatLayer, 0, column, row));
    }
    // The protection flag is added to the options already set, because the whole option word is
    // replaced; the mask limits the change to that word.
    void ProtectSheet()
    {
        SHSheetInfoChange on;
        on.mask = kSHInfoDisplayOptions;
        on.displayOptions = cadb_->displayContext->displayOptions | kSHOptProtected;
        cadb_->displayContext->SetSheets(0, 0, on, false);
    }
    // Null when the tool holds no editor for the pane. Type() uses the result unchecked, so it
    // needs an edit that has begun.
    TDcCellEditor* Editor() { return SHToolFindHelperView(sheetTool_, pane_); }
    WGLBBOX Cell(uint32_t column, uint32_t row)
    {
        WGLBBOX box{};
        EXPECT_TRUE(SHPaneCellRect(pane_, column, row, &box));
        return box;
    }
    // The field's text set as typing would: its change notice fits the editor.
    void Type(const char* text) { TKEditSetText(Editor()->field, text, 1); }
    int32_t OuterWidth(TKcWindow* window)
    {
        int32_t w = 0, h = 0;
        TKWindowOuterSize(window, &w, &h);
        return w;
    }
    // The height is the call's return value, while OuterWidth() reads the width from the out
    // parameter.
    int32_t OuterHeight(TKcWindow* window)
    {
        int32_t w = 0, h = 0;
        return TKWindowOuterSize(window, &w, &h);
    }

    uint32_t texts_ = 0, previousMain_ = 0;
    char name_[8] = "SHEET";
    TKToolEntry entry_{};
    TKToolRegistry registry_{};
    TKToolRegistry* previousRegistry_ = nullptr;
    TKErrorReportHook previousHook_ = nullptr;
    TKReportServices services_{};
};

TEST_F(CellEdit, TheEditorOpensOverThePointerCellOneUnitInside)
{
    Point(2, 3);
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    TDcCellEditor* editor = Editor();
    ASSERT_NE(editor, nullptr);
    const WGLBBOX box = Cell(2, 3);
    EXPECT_EQ(editor->id, kSHCellEditorId);
    // The editor stands one unit inside the cell on each side, hence x + 1 and width - 2. The
    // height has only a lower bound, so an editor taller than its cell passes too.
    EXPECT_EQ(editor->x, box.x + 1);
    EXPECT_EQ(editor->y, box.y + 1);
    EXPECT_EQ(OuterWidth(editor), box.width - 2);
    EXPECT_GE(OuterHeight(editor), box.height - 2);
    EXPECT_TRUE(editor->Visible());
    EXPECT_TRUE(editor->field->Visible());
    EXPECT_EQ(editor->shown, 1u);
    EXPECT_EQ(pane_->editing, 1u);
    EXPECT_EQ(pane_->editMode, 1u);
    EXPECT_EQ(ws_->cellPointer.firstColumn, 2u);
    EXPECT_EQ(ws_->cellPointer.firstRow, 3u);
    WSMHANDLE manager = WGLGetStyleMgr(pane_->context);
    EXPECT_EQ(WSMElemQuery(manager, pane_->editStyle, kWsmAlign), 1) << "the editor shows text left-aligned";
    EXPECT_EQ(editor->field->textStyle, pane_->editStyle);

    // The style id and its count are taken while the edit is open, since ending it must give up
    // exactly one subscription: one less would be a leak, one more would take a share that belongs
    // to someone else.
    const WSMID style = pane_->editStyle;
    const uint32_t subscriptions = WSMSubscriptions(manager, style);
    SHCellPaneEndEdit(pane_);
    EXPECT_EQ(WSMSubscriptions(manager, style), subscriptions - 1) << "the edit style let go";
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(pane_->editing, 0u);
    // The closed field returns length 0, so a later edit in the cached editor doesn't start with
    // the old text.
    char text[8] = "x";
    EXPECT_EQ(TKEditGetText(editor->field, text, 8), 0);
    EXPECT_EQ(SHToolFindHelperView(sheetTool_, pane_), editor) << "the editor stays cached for the pane";
}

TEST_F(CellEdit, TheEditorGrowsWithItsTextToTheColumnsTheTextReaches)
{
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    TDcCellEditor* editor = Editor();
    const WGLBBOX b2 = Cell(1, 1);
    const int32_t height = OuterHeight(editor);
    Type("ab");
    EXPECT_EQ(OuterWidth(editor), b2.width - 2) << "a short text stays in its cell";
    Type("a text longer than one column");
    int32_t grown = OuterWidth(editor);
    EXPECT_GT(grown, b2.width - 2);
    // The cell's x cancels out, leaving the grown width plus 2. Columns are 50 wide, so an editor
    // over two columns is 98 wide and 98 + 2 = 100 divides evenly; a width fitted to the text
    // alone would in general not.
    EXPECT_EQ((b2.x + 1 + grown + 1 - b2.x) % 50, 0) << "the edge meets a column's edge one unit inside";
    EXPECT_EQ(editor->x, b2.x + 1) << "left-aligned text grows to the right";
    EXPECT_EQ(OuterHeight(editor), height);
    Type("a text long enough to reach past the right edge of the pane and wrap onto further lines");
    // Growth stops at the pane's right edge, measured from the editor's left edge, which stays
    // put. From there on the height has to grow.
    EXPECT_EQ(OuterWidth(editor), pane_->cellArea.x2 - (b2.x + 1));
    EXPECT_GT(OuterHeight(editor), height) << "past the pane's edge the text takes more lines";
    SHCellPaneEndEdit(pane_);
}

TEST_F(CellEdit, StartingToEditAFilledFieldFitsTheEditorAndPutsTheCaretAtTheEnd)
{
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    TDcCellEditor* editor = Editor();
    EXPECT_EQ(SHCellEditorOf(editor->field), editor);
    EXPECT_EQ(SHCellEditorOf(pane_), nullptr);
    // The last argument 0 sets the text without the change notice that Type() sends, so nothing
    // has fitted the editor yet. The fit checked below must therefore come from starting to edit.
    TKEditSetText(editor->field, "the cell's contents, longer than the cell", 0);
    const int32_t width = Cell(1, 1).width - 2;
    editor->Resize(width, OuterHeight(editor), 0);  // as prepared, before editing starts
    SHCellEditorStartEditing(editor);
    EXPECT_GT(OuterWidth(editor), width);
    DWORD first = 0, last = 0;
    // EM_GETSEL writes both ends through the pointers passed to it. The text has 41 characters, so
    // 41 for both is a caret behind the last one with nothing selected.
    SendMessageA(editor->field->nativeWindow, EM_GETSEL, WPARAM(&first), LPARAM(&last));
    EXPECT_EQ(first, 41u);
    EXPECT_EQ(last, 41u);
    EXPECT_EQ(TKGetWindowApp()->focus, editor->field);
    SHCellPaneEndEdit(pane_);
}

// Uses real key input where the other tests set the whole text at once. The check after each
// character catches an editor that lags one character behind its text, which a check at the end
// could miss.
TEST_F(CellEdit, EveryTypedCharacterLeavesTheTextInsideTheEditor)
{
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    TDcCellEditor* editor = Editor();
    TKSetFocus(editor->field, 0);
    const std::string typed = "typed key by key past two columns";
    for (size_t n = 1; n <= typed.size(); ++n) {
        W32InputText(typed.substr(n - 1, 1).c_str());
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        char text[64] = "";
        TKEditGetText(editor->field, text, sizeof text);
        // Stops at the first wrong text, since the width comparison below means nothing for a text
        // that was not typed correctly.
        ASSERT_EQ(typed.substr(0, n), text);
        int32_t w = 0, h = 0;
        // Measured in the edit style, the one the field draws with; another style could give a
        // different width.
        WGLGetTextExtentPoint(pane_->context, text, -1, pane_->editStyle, &w, &h);
        EXPECT_GE(OuterWidth(editor), w) << "after " << n << " characters";
    }
    SHCellPaneEndEdit(pane_);
}

TEST_F(CellEdit, ARightAlignedCellsEditorGrowsToTheLeft)
{
    // Column 5 has other columns to its left for the editor to grow over.
    Point(5, 1);
    Enter(5, 1, "r");
    Align(5, 1, 2);
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    TDcCellEditor* editor = Editor();
    const WGLBBOX f2 = Cell(5, 1);
    Type("a text longer than one column");
    const int32_t w = OuterWidth(editor);
    EXPECT_GT(w, f2.width - 2);
    // For a cell 50 wide, the edge stays at 49 from the cell's left side however wide the editor
    // gets; only x moves.
    EXPECT_EQ(editor->x + w, f2.x + f2.width - 1) << "the right edge stays one unit inside the cell";
    SHCellPaneEndEdit(pane_);
}

TEST_F(CellEdit, ACentredCellsEditorGrowsBothWays)
{
    Point(3, 1);
    Enter(3, 1, "c");
    Align(3, 1, 3);
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    TDcCellEditor* editor = Editor();
    const WGLBBOX d2 = Cell(3, 1);
    Type("a text longer than one column");
    const int32_t w = OuterWidth(editor);
    EXPECT_GT(w, d2.width - 2);
    EXPECT_LT(editor->x, d2.x);
    EXPECT_GT(editor->x + w, d2.x + d2.width);
    // Both halves are whole-number divisions. With a cell 50 wide the centre is at 25, and an
    // editor 98 wide has to start 24 units left of the cell, as -24 + 49 = 25.
    EXPECT_EQ(editor->x + w / 2, d2.x + d2.width / 2) << "centred on the cell";
    SHCellPaneEndEdit(pane_);
}

TEST_F(CellEdit, TheEditorFollowsItsCellWhenThePaneScrolls)
{
    Point(2, 1);
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    TDcCellEditor* editor = Editor();
    const int32_t x = editor->x;
    // Scrolling by one column moves the editor 50 units to the left along with its cell. With
    // column 3 as origin, cell column 2 is out of sight and the editor is only hidden: the edit
    // stays open, and scrolling back shows it at its old place.
    SHPaneSetOrigin(pane_, 1, 0);
    EXPECT_EQ(editor->x, x - 50);
    EXPECT_TRUE(editor->Visible());
    SHPaneSetOrigin(pane_, 3, 0);
    EXPECT_FALSE(editor->Visible()) << "the cell scrolled out of the pane";
    SHPaneSetOrigin(pane_, 0, 0);
    EXPECT_TRUE(editor->Visible());
    EXPECT_EQ(editor->x, x);
    SHCellPaneEndEdit(pane_);
    // Scrolling places and shows the editor of an open edit, so this checks that one already ended
    // isn't brought back by the same path.
    SHPaneSetOrigin(pane_, 1, 0);
    EXPECT_FALSE(editor->Visible()) << "a closed editor stays closed";
}

TEST_F(CellEdit, TheCellsTextIsNotPaintedUnderTheEditorAndComesBack)
{
    SHPaneSetGridMode(pane_, kSHGridBoth);
    Enter(1, 1, "under the editor");
    // A second text outside the edited cell, so the reference picture also shows that only the
    // pointer cell loses its text.
    Enter(0, 3, "a neighbour");
    // Painted before the edit begins. The last check compares every pixel with it, so the editor
    // may leave nothing behind and the cell's text must return exactly.
    const ViewsPicture before = Paint();
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    Type("new");
    EXPECT_EQ(ViewsCompareReference(Capture(), "celledit_open"), "");
    SHCellPaneEndEdit(pane_);
    EXPECT_TRUE(Capture().pixels == before.pixels) << "the cell shows its text again";
}

TEST_F(CellEdit, TheCellsOwnFormatBitsComeBackOutsideUndo)
{
    Enter(1, 1, "7");
    // Sets two of the three bits covered by 0xE000. While the edit is open these three read
    // 0x2000, so the cell's own 0xC000 is out of the way and must be kept somewhere until the end
    // restores the full code.
    Format(1, 1, 0xC000, 0xC000);
    const uint32_t code = FormatCell(1, 1)->FormatCode();
    Command([&] { ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u); });
    EXPECT_EQ(FormatCell(1, 1)->FormatCode() & 0xE000, 0x2000u);
    // Begin and end run as separate commands, which gives an undo step for the end alone. Had the
    // restoring of the bits been recorded in it, undoing it would put 0x2000 back and hide the
    // cell's text with no editor over it.
    TKUndoStep* end = Command([&] { SHCellPaneEndEdit(pane_); });
    EXPECT_EQ(FormatCell(1, 1)->FormatCode(), code);
    TKUndoPerform(end);
    EXPECT_EQ(FormatCell(1, 1)->FormatCode(), code) << "undo does not bring the mark back";

    // The second half takes a cell with no format of its own. Hiding its text must not leave an
    // explicit format behind once the edit ends.
    Point(3, 4);
    ASSERT_TRUE(FormatCell(3, 4)->IsDefault());
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    SHCellPaneEndEdit(pane_);
    EXPECT_TRUE(FormatCell(3, 4)->IsDefault()) << "a default cell is left default";
}

// The refusal has to come before the first change, as there is nothing that would take changes
// back. The test therefore looks at everything a begun edit touches: the tool's editor, the
// subscription, the edit flag, the worksheet's pointer and the cell's format.
TEST_F(CellEdit, AProtectedCellIsRefusedWithNothingChanged)
{
    Enter(1, 1, "7");
    Format(1, 1, 0x80, 0x80);
    ProtectSheet();
    const uint32_t code = FormatCell(1, 1)->FormatCode();
    // Copies of the code and the pointer from before the attempt, to compare with afterwards.
    SHCellRange pointer = ws_->cellPointer;
    EXPECT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), kTKErrNotSupported);
    // Comparing the whole list checks the code and also that it was reported only once.
    EXPECT_EQ(reported, std::vector<uint32_t>{kSHErrCellProtected});
    EXPECT_EQ(sheetTool_->helperView, nullptr) << "no editor opened";
    EXPECT_EQ(pane_->editLink, nullptr) << "nothing subscribed";
    EXPECT_EQ(pane_->editing, 0u);
    EXPECT_EQ(ws_->cellPointer.firstColumn, pointer.firstColumn);
    EXPECT_EQ(ws_->cellPointer.firstRow, pointer.firstRow);
    EXPECT_EQ(FormatCell(1, 1)->FormatCode(), code);
    folder_->PostNotice(kTKNoticeHostHide, 0);  // reaches no listener of the pane
    EXPECT_EQ(pane_->editing, 0u);
}

TEST_F(CellEdit, TheDocumentsNoticeEndsTheEdit)
{
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    // Makes sure that the pane listens before the notice is posted. Afterwards the link is null,
    // so the pane drops its subscription while it handles that very notice.
    ASSERT_NE(pane_->editLink, nullptr);
    folder_->PostNotice(kTKNoticeHostHide, 0);
    EXPECT_EQ(pane_->editing, 0u);
    EXPECT_EQ(pane_->editLink, nullptr);
    EXPECT_FALSE(Editor()->Visible());
}

// A menu bar on the fixture's frame with an item for each id.
class CellEditMenus : public CellEdit {
protected:
    void SetUp() override
    {
        CellEdit::SetUp();
        // The framework's popups for the cell menu's commands, the SHEET tool's for the
        // context menu's items.
        root_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcMenuBar(nullptr, 16 * 8, kTKBareToolId, kTKAllocUnmanaged);
        // The fixture holds a reference to the root bar only. The second bar is made as its child
        // and gets none here, which is why TearDown releases just the root.
        root_->AddRef(0);
        menus_ =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(root_, 16 * 9, kSHToolId, kTKAllocUnmanaged);
        frame_->menuPart.SetBar(menus_);
        // The commands 32890 to 32893 start with texts that differ from those of the edit items,
        // so a test can see when the edit items' texts have taken their place.
        const std::pair<uint32_t, const char*> items[] = {
            {32890, "Cut cells"},         {32891, "Copy cells"},        {32892, "Paste cells"},
            {32893, "Clear cells"},       {kSHEditItemCut, "Cu&t"},     {kSHEditItemCopy, "&Copy"},
            {kSHEditItemPaste, "&Paste"}, {kSHEditItemClear, "Cl&ear"}, {0x807C, "Paste"}};
        for (const auto& [id, text] : items) {
            auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
            // A reference held while the item is filled and handed to the bar. After the release
            // the bar's hold on the item is what keeps it.
            item->AddRef(0);
            TKItemSetText(item, text, 0);
            TKMenuSetItem(menus_, item, id);
            item->Release(0);
        }
    }
    void TearDown() override
    {
        // The frame lets go of the bar before the bar is released, and both happen before the base
        // TearDown deletes the pane.
        frame_->menuPart.SetBar(nullptr);
        root_->Release(0);
        CellEdit::TearDown();
    }
    // Finds the item through the pane's frame, as the views do, and uses it unchecked: ask only
    // for ids from the list in SetUp. The same holds for Disabled().
    std::string Text(uint32_t id)
    {
        char text[64] = "";
        TKItemGetText(TKFrameFindMenuItem(pane_, id), text, sizeof text);
        return text;
    }
    bool Disabled(uint32_t id) { return TKFrameFindMenuItem(pane_, id)->itemFlags & kTKItemDisabled; }
    TKcMenuBar* root_ = nullptr;
    TKcMenuBar* menus_ = nullptr;
};

// The command 32890 was given the text Cut cells, and during the edit it reads Cu&t, the text of
// kSHEditItemCut; the other three commands change in the same way.
TEST_F(CellEditMenus, TheEditCommandsShowTheirEditTimeTextsWhileAnEditIsOpen)
{
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    EXPECT_EQ(Text(32890), "Cu&t");
    EXPECT_EQ(Text(32891), "&Copy");
    EXPECT_EQ(Text(32892), "&Paste");
    EXPECT_EQ(Text(32893), "Cl&ear");
    SHCellPaneEndEdit(pane_);
}

TEST_F(CellEditMenus, TheContextMenuGivesBackTheItemsItDisabled)
{
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    // Two items are disabled before the menu opens. Copy must keep that state, so the menu may
    // enable again only what it disabled itself. 0x807C is the frame's paste command, from which
    // the menu's own paste item takes its state.
    TKItemSetFlags(TKFrameFindMenuItem(pane_, kSHEditItemCopy), kTKItemDisabled, true, 0);
    TKItemSetFlags(TKFrameFindMenuItem(pane_, 0x807C), kTKItemDisabled, true, 0);
    TKEventRecord press(kTKEventMouseDown);
    press.mouse.buttons = kTKButtonPress | kTKButtonRight;
    // The event goes straight to the editor's handler, not through the message queue. The result 1
    // says that the press was handled.
    EXPECT_EQ(Editor()->OnMouseDown(&press), 1u);
    EXPECT_FALSE(Disabled(kSHEditItemCut));
    EXPECT_TRUE(Disabled(kSHEditItemCopy)) << "an item disabled before stays so";
    EXPECT_FALSE(Disabled(kSHEditItemClear));
    EXPECT_TRUE(Disabled(kSHEditItemPaste)) << "paste follows the frame's paste command";
    SHCellPaneEndEdit(pane_);
}

TEST_F(CellEdit, TheTextStandsInTheCellByItsVerticalAlignment)
{
    // The rows from height 17 down to 13 take alignment 2 with text about as tall as the cell or
    // taller. The results 0, -1, 0, -2, -1 don't fall steadily, so each height has its own row. At
    // height 40 there is room: 3 and 4 give 24, which is 40 - 16, 0 and 1 give -1, and 2 lies
    // between with 13.
    const struct {
        int32_t height, m1, m2;
        intptr_t valign;
        int32_t offset;
    } cases[] = {{17, 16, 16, 2, 0},  {16, 16, 16, 2, -1}, {15, 16, 16, 2, 0},  {14, 16, 16, 2, -2},
                 {13, 16, 16, 2, -1}, {40, 16, 12, 2, 13}, {40, 16, 12, 0, -1}, {40, 16, 12, 1, -1},
                 {40, 16, 12, 3, 24}, {40, 16, 12, 4, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(SHCellEditorTextOffset(c.height, c.m1, c.m2, c.valign), c.offset)
            << c.height << " " << c.valign;
}

TEST_F(CellEdit, AnEditorGivenToAnotherWindowEndsTheEditItHeld)
{
    Enter(1, 1, "kept");
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    // Asking for the editor on behalf of another window takes it from the pane. The pane's edit
    // must be ended first, or its subscription would stay and the cell's text would remain hidden
    // with no editor over it.
    SHToolGetHelperView(sheetTool_, frame_);
    EXPECT_EQ(pane_->editing, 0u);
    EXPECT_EQ(pane_->editLink, nullptr);
    EXPECT_EQ(FormatCell(1, 1)->FormatCode() & 0x2000, 0u) << "the cell shows its text again";
}

// The Get call makes an editor or takes it over for the window, while the Find call only looks and
// returns null for a window that doesn't hold it. After the editor goes to the frame, the pointer
// from the first call must not be used, so the test doesn't compare with it.
TEST_F(CellEdit, TheToolKeepsOneEditorForOneWindowAtATime)
{
    TDcCellEditor* first = SHToolGetHelperView(sheetTool_, pane_);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SHToolGetHelperView(sheetTool_, pane_), first);
    EXPECT_EQ(SHToolFindHelperView(sheetTool_, frame_), nullptr);
    TDcCellEditor* other = SHToolGetHelperView(sheetTool_, frame_);
    EXPECT_EQ(other->owner, frame_);
    EXPECT_EQ(SHToolFindHelperView(sheetTool_, pane_), nullptr);
    EXPECT_NE(SHToolGetHelperView(sheetTool_, pane_), nullptr);
    EXPECT_EQ(SHToolFindHelperView(sheetTool_, frame_), nullptr);
}

}  // namespace

namespace {

// The Range trait's in-cell methods reach the editor the views lend while an entry runs.
TEST_F(CellEdit, TheRangesInCellMethodsActOnTheOpenEditor)
{
    // Startup and shutdown enclose the whole test, as the range methods get at the editor only
    // through what the views provide.
    SHViewsStartup();
    ASSERT_EQ(SHCellPaneBeginEdit(pane_, nullptr, 1), 0u);
    Type("north");
    TKcEdit* field = Editor()->field;
    // Puts the caret at the end of the five letters. An ignored select-all leaves 5 and 5, a
    // working one gives 0 and 5, so the start tells them apart.
    TKEditSelect(field, 5, 5, 0);
    SHRangeCellEditMethod(pane_->range, kSHMethodEditSelectAll);
    int32_t start = -1, end = -1;
    TKEditGetSelection(field, &start, &end);
    EXPECT_EQ(end, 5) << "no entry runs: nothing selected";
    EXPECT_EQ(start, 5);

    // The methods need two things at once: the application's entry state and an open edit. Until
    // now only the edit was there; from here both are.
    TKAppBeginState(kSHAppEntryFlag);
    EXPECT_EQ(SHActiveCellEditor(pane_->range), field);
    SHRangeCellEditMethod(pane_->range, kSHMethodEditSelectAll);
    TKEditGetSelection(field, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    SHRangeCellEditMethod(pane_->range, kSHMethodCellEditClear);
    char text[8] = "x";
    EXPECT_EQ(TKEditGetText(field, text, sizeof text), 0);
    TKAppEndState(kSHAppEntryFlag);

    SHCellPaneEndEdit(pane_);
    // The opposite case: the entry state is on but the edit has ended. The editor is still cached
    // in the tool, yet it must not be handed out.
    TKAppBeginState(kSHAppEntryFlag);
    EXPECT_EQ(SHActiveCellEditor(pane_->range), nullptr) << "no edit open";
    TKAppEndState(kSHAppEntryFlag);
    SHViewsShutdown();
}

}  // namespace
