// The edit console of a frame: made by the SHEET tool's factory when the frame builds its bars,
// its children and layout, its fit to the frame, following the active worksheet view with the
// address and contents of the current cell, the buttons by frame mode, the suspension, and the
// editor fitted to its text on every change.
#include "cellengine/cefmtword.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwedit.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwornament.h"
#include "framework/windows/tkwpointing.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwview.h"
#include "platform/display/display.h"
#include "platform/win32/w32window.h"
#include "sheet/model/shmovement.h"
#include "sheet/range/shdataentry.h"
#include "sheet/views/sheditconsole.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shmoves.h"
#include "sheet/views/shsheetview.h"
#include "testsupport/kernel/appl_fixture.h"
#include "testsupport/views/views_fixture.h"

#include <memory>
#include <string>

namespace {

// Puts a console into a frame without a visible display and checks what its boxes and buttons show
// as cells, selections and frame modes change. SetUp registers the sheet tool in a tool registry
// of its own and makes the frame the main and active one, since the console is built by that
// tool's factory for that frame. Most tests call MakeConsole, fill cells with Enter, then use
// Activate or Select to move the current cell and read the boxes with Text. Ranges, views and view
// data stay in lists until TearDown, which first clears the active view and the active sheet view
// that refer to them.
class Console : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        // The headless display has to be running before the frame and its windows are made.
        ASSERT_EQ(DisplayStartKind(DisplayKind::Headless), DisplayKind::Headless);
        texts_ = W32RegisterModule("SHEETEN.DLL", nullptr, 0);
        // The tool takes its texts from this module, so they are attached before any console is
        // created.
        ASSERT_TRUE(
            AttachFormulaTexts(texts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/sheettool.strings"));
        sheetTool_->resourceModule = texts_;
        entry_ = {kSHToolId, kTKToolIdGiven, library_, library_, nullptr, sheetTool_};
        registry_.tools = &entry_;
        registry_.toolCount = registry_.toolCapacity = 1;
        // The registry and the two frame pointers are shared beyond this fixture, so the earlier
        // values are kept and TearDown puts them back.
        previousRegistry_ = TKAppToolRegistry();
        TKSetAppToolRegistry(&registry_);
        frame_ = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Vyn", kTKAllocUnmanaged);
        frame_->Resize(600, 300, 0);
        TKWindowApp* layer = TKGetWindowApp();
        previousFrames_[0] = layer->mainFrame;
        previousFrames_[1] = layer->activeFrame;
        layer->mainFrame = layer->activeFrame = frame_;
        state_ = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(frame_, nullptr, kTKAllocUnmanaged);
    }
    void TearDown() override
    {
        // Nothing may still refer to the ranges or views when they go, so both active pointers are
        // cleared first. Views go before the view data they show, and the frame goes after the
        // console and the views that were created in it.
        TKSetActiveView(nullptr);
        sheetTool_->SetActiveSheetView(nullptr);
        for (SHcRange* r : ranges_) r->Release(0);
        delete state_;  // and the console among its bars
        for (SHWorksheetViewBase* v : views_) TKWindowDestroy(v, 0);
        for (SHcViewData* d : viewData_) delete d;
        TKWindowApp* layer = TKGetWindowApp();
        layer->mainFrame = previousFrames_[0];
        layer->activeFrame = previousFrames_[1];
        TKWindowDestroy(frame_, 0);
        TKSetAppToolRegistry(previousRegistry_);
        DisplayStop();
        ViewsTest::TearDown();
    }
    // Asks the tool's factory directly, without the frame's own route. The creation record travels
    // through the object parameter by a cast, so the factory must be given the console's id for it
    // to be read correctly. The result is null if the factory made nothing or another type, which
    // the tests assert on. The console ends up among the bars of state_, so the caller does not
    // delete it.
    SHcEditConsole* MakeConsole()
    {
        TKBarCreation record{state_, frame_, frame_, 0};
        TKcObject* made =
            sheetTool_->CreateObject(kTDcEditConsoleId, nullptr, reinterpret_cast<TKcObject*>(&record), 0);
        return dynamic_cast<SHcEditConsole*>(made);
    }
    // A child window of the frame that the console has seen gain the focus.
    TKcSysWindow* FocusedElsewhere(SHcEditConsole* console)
    {
        auto* other = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcSysWindow(kTKStyleVisible, frame_, nullptr, nullptr, 0, 0, 40, 300, 200, kTKAllocUnmanaged);
        other->nativeStyle |= WS_CHILD;
        other->CreateContext();
        // Only the event is delivered to the console; the focus itself is not moved here.
        TKEventRecord gained(kTKEventFocus);
        gained.focus = {other, kTKFocusGained};
        EXPECT_EQ(console->OnFocus(&gained), 0u);
        return other;
    }
    // A worksheet view of a sheet with its cell pointer at the cell, made the active sheet view
    // with a selection of that cell.
    SHWorksheetViewBase* Activate(SHcMVDS* ws, uint16_t column, uint16_t row)
    {
        SHcViewData* data = NewViewData(ws);
        viewData_.push_back(data);
        ws->views.Insert(&data->viewLink, ws->views.Last(), 0);
        SHWorksheetViewBase* view = SHWorksheetViewOf(TKCreateView(0, data, frame_, 0, 30, 500, 250));
        EXPECT_NE(view, nullptr);
        views_.push_back(view);
        // The cell pointer and the selection are set before the view becomes the active one, so
        // the console finds the new cell as soon as it hears of the view, and the tests need no
        // refresh after this call.
        SHSetCursorCell(ws, column, row);
        Select(ws, column, row);
        SHSetActiveSheetView(ws, view, true);
        return view;
    }
    // Makes a one-cell range the active view. The earlier range is not released when a new one
    // replaces it; all of them live until TearDown.
    void Select(SHcMVDS* ws, uint16_t column, uint16_t row)
    {
        const uint16_t s = uint16_t(ws->CurrentSheet());
        const uint16_t extent[6] = {column, row, s, column, row, s};
        SHcRange* range = SHRangeOver(ws->doc, extent, 0);
        range->AddRef(0);
        SHItemSetPointingMark(range, false);
        ranges_.push_back(range);
        TKSetActiveView(range);
    }
    // Stores a text through a temporary range that never becomes the active view, so the selection
    // stays where it was. The sheet is the worksheet's current one, as in Select.
    void Enter(SHcMVDS* ws, uint16_t column, uint16_t row, const char* text)
    {
        const uint16_t s = uint16_t(ws->CurrentSheet());
        const uint16_t extent[6] = {column, row, s, column, row, s};
        SHcRange* range = SHRangeOver(ws->doc, extent, 0);
        range->AddRef(0);
        ASSERT_EQ(SHRangeEnterData(range, text, 0), 0u) << text;
        range->Release(0);
    }
    static std::string Text(TKcEdit* edit)
    {
        char text[600] = {};
        TKEditGetText(edit, text, sizeof text);
        return text;
    }

    uint32_t texts_ = 0;
    // The registry entry points at this buffer twice, so it must live as long as the entry.
    char library_[8] = "SHEET";
    TKToolEntry entry_{};
    TKToolRegistry registry_;
    TKToolRegistry* previousRegistry_ = nullptr;
    TKcWindow* previousFrames_[2] = {};
    TKcAppMDIView* frame_ = nullptr;
    TKcFrameState* state_ = nullptr;
    std::vector<SHcRange*> ranges_;
    std::vector<SHcViewData*> viewData_;
    std::vector<SHWorksheetViewBase*> views_;
};

TEST_F(Console, TheFramesBarsGetTheConsoleFromTheToolsFactory)
{
    // Goes by the frame's own route, which has to find the tool in the registry set in SetUp,
    // unlike MakeConsole.
    TDcEditConsole* made = TKFrameCreateEditConsole(state_);
    auto* console = dynamic_cast<SHcEditConsole*>(made);
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->tool, sheetTool_);
    EXPECT_EQ(console->id, kTKEditConsoleId);
    EXPECT_EQ(console->parent, frame_);
    // The bar is an object inside the console, and the frame's list holds the bar, not the
    // console. Code that walks the bars must not take an entry for the console itself; SHConsoleOf
    // gives the console.
    EXPECT_EQ(static_cast<TKcObject*>(console->CastTo(kTKTraitBar)), static_cast<TKcObject*>(&console->bar));
    EXPECT_EQ(state_->bars.First()->object, &console->bar);
    EXPECT_EQ(SHConsoleOf(frame_), console);
    EXPECT_TRUE(console->Visible());  // the bar's preference cannot be read: shown

    // The children by id; the address box is read-only, the editor a hidden top-level window
    // with the contents box's id, cancel and confirm hidden until an edit.
    EXPECT_EQ(console->addressBox->id, kSHConsoleAddressId);
    EXPECT_TRUE(console->addressBox->editStyle & kTKEditReadOnly);
    // The buttons' ids run on from the names button's, so the order of the array and the order of
    // the ids have to stay the same.
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(console->buttons[i]->id, kSHConsoleNamesId + i);
    EXPECT_TRUE(console->buttons[kSHButtonNames]->Visible());
    EXPECT_FALSE(console->buttons[kSHButtonCancel]->Visible());
    EXPECT_FALSE(console->buttons[kSHButtonConfirm]->Visible());
    EXPECT_EQ(console->contentsBox->id, kSHConsoleContentsId);
    EXPECT_EQ(console->contentsBox->parent, console);
    EXPECT_EQ(console->contentsEditor->parent, nullptr);
    EXPECT_FALSE(console->contentsEditor->Visible());
    EXPECT_EQ(GetWindowLongA(console->contentsEditor->nativeWindow, GWL_ID), kSHConsoleContentsId);
    EXPECT_EQ(GetWindow(console->contentsEditor->nativeWindow, GW_OWNER), frame_->nativeWindow);
    // The in-bar box and the floating editor are separate windows that share one id, so the
    // console keeps a pointer to each and the id alone does not tell them apart.
    EXPECT_EQ(console->inBarEdit, console->contentsBox);
    EXPECT_EQ(console->floatingEdit, console->contentsEditor);
}

TEST_F(Console, TheLayoutFollowsTheFontAndTheFrameWidth)
{
    SHcEditConsole* console = MakeConsole();
    ASSERT_NE(console, nullptr);
    const int32_t cw = console->cellWidth, ch = console->cellHeight;
    ASSERT_GT(cw, 0);
    EXPECT_EQ(console->leftRect.x, 4);
    EXPECT_EQ(console->leftRect.width, 26 * cw);
    EXPECT_EQ(console->leftRect.height, ch);
    // A margin of 4, an address box of 26 characters and a gap of 4. With characters 8 wide the
    // buttons start at 4 + 208 + 4 = 216 and follow at 234, 252 and so on.
    int32_t x = 4 + 26 * cw + 4;
    for (const TKLayoutRect& r : console->buttonRects) {
        EXPECT_EQ(r.x, x);
        EXPECT_EQ(r.y, 2);
        EXPECT_EQ(r.width, 18);
        x += 18;
    }
    EXPECT_EQ(console->inBarRect.x, x + 4);
    EXPECT_EQ(console->inBarRect.width, 50);
    // The bar is 7 taller than the font but at least 23, so a font height up to 16 gives 23 and a
    // height of 20 gives 27.
    EXPECT_EQ(console->barHeight, std::max(ch + 7, 23));

    // A bigger font makes a taller bar.
    SHConsoleLayout(console, cw, 20);
    EXPECT_EQ(console->barHeight, 27);
    SHConsoleLayout(console, cw, ch);

    // Until now the contents box had its provisional width of 50; showing the console fits it to
    // the frame.
    console->Show(1);
    int32_t w = 0, h = 0;
    TKFrameClientSize(frame_, &w, &h);
    // The 4 added here is the margin kept free at the right of the contents box.
    const int32_t left = console->inBarRect.x + 4;
    EXPECT_EQ(console->inBarRect.width, w - left);
    EXPECT_EQ(console->contentsBox->width, w - left);
    EXPECT_EQ(console->width, w);
    EXPECT_EQ(console->height, console->barHeight);
    // The sides start at -1 so that a side left unwritten shows: the other three add up to 0 only
    // if they were set.
    int32_t sides[4] = {-1, -1, -1, -1};
    console->bar.SpaceUsed(&sides[0], &sides[1], &sides[2], &sides[3]);
    EXPECT_EQ(sides[1], console->barHeight);
    EXPECT_EQ(sides[0] + sides[2] + sides[3], 0);

    // A frame narrower than the boxes: the contents box keeps its width, the console the frame's.
    const int32_t kept = console->inBarRect.width;
    // The frame is now narrower than the start of the contents box, so w - left would be negative.
    // The box keeps its last width instead.
    frame_->Resize(left - 10, 300, 0);
    TKFrameClientSize(frame_, &w, &h);
    console->LayOut();
    EXPECT_EQ(console->inBarRect.width, kept);
    EXPECT_EQ(console->width, w);

    // A hidden console must give its space back, so both the height it reports and the side it
    // uses drop to 0.
    console->Command(2);
    EXPECT_FALSE(console->Visible());
    EXPECT_EQ(console->BarHeight(), 0);
    console->bar.SpaceUsed(&sides[0], &sides[1], &sides[2], &sides[3]);
    EXPECT_EQ(sides[1], 0);
}

TEST_F(Console, ItFollowsTheActiveWorksheetViewWithTheCurrentCell)
{
    Enter(sheets_[0], 0, 0, "2");
    // The formula on the second sheet refers to A1 of the first, which holds 2. The box must show
    // the formula's text and not its result, 6.
    Enter(sheets_[1], 1, 1, "+A:A1*3");
    Enter(sheets_[1], 2, 3, "quarter");
    SHcEditConsole* console = MakeConsole();
    ASSERT_NE(console, nullptr);

    Activate(sheets_[0], 0, 0);
    EXPECT_EQ(Text(console->contentsBox), "2");
    const std::string first = Text(console->addressBox);
    EXPECT_NE(first.find("A1"), std::string::npos) << first;
    EXPECT_FALSE(console->contentsBox->Disabled());
    EXPECT_FALSE(console->buttons[kSHButtonNames]->Disabled());

    SHWorksheetViewBase* second = Activate(sheets_[1], 1, 1);
    EXPECT_EQ(Text(console->contentsBox), "+A:A1*3");
    const std::string address = Text(console->addressBox);
    EXPECT_NE(address.find("B2"), std::string::npos) << address;

    // A move of the selection in the same view shows the new cell on the next refresh.
    SHSetCursorCell(sheets_[1], 2, 3);
    Select(sheets_[1], 2, 3);
    console->bar.UpdateStates(nullptr);
    // The label was entered without a prefix, yet the box shows it with the apostrophe that marks
    // it as a label.
    EXPECT_EQ(Text(console->contentsBox), "'quarter");

    // While a cell-pointer key repeats only the address follows (the pointer's cell).
    const uint16_t ready = second->keyboard->current;
    // The repeat is staged by hand: both the keyboard's state and the repeated command have to say
    // that the cell pointer is moving.
    second->keyboard->current = kSHKeyRepeat;
    second->keyboard->repeat.command = kSHCmdMoveCellPointer;
    // The pointer goes to B2 while the selection stays at C4, so an address of exactly B2 can only
    // come from the pointer. The contents are emptied, so the old cell's text does not stand
    // beside the new address.
    SHSetCursorCell(sheets_[1], 1, 1);
    console->bar.UpdateStates(nullptr);
    EXPECT_EQ(Text(console->addressBox), "B2");
    EXPECT_EQ(Text(console->contentsBox), "");

    // Notices that are no refresh leave the boxes alone.
    second->keyboard->current = ready;
    second->keyboard->repeat.command = 0;
    SHConsoleRefresh(console, 0x1234);
    EXPECT_EQ(Text(console->addressBox), "B2");
}

TEST_F(Console, WhileTheKeyHookHoldsTheKeysTheContentsStay)
{
    Enter(sheets_[0], 0, 0, "2");
    Enter(sheets_[0], 1, 0, "3");
    SHcEditConsole* console = MakeConsole();
    ASSERT_NE(console, nullptr);
    Activate(sheets_[0], 0, 0);
    ASSERT_EQ(Text(console->contentsBox), "2");
    // A modal state of the application holds the main frame's keys.
    auto* app = new (kTKAllocUnmanaged, kTKGeneralPool) TestAppl;
    std::unique_ptr<TestAppl> appGuard(app);
    // The key hook counts as held because the frame manager of this application is marked modal.
    // The guard deletes the application even if an assertion ends the test early.
    TKcFrameMgr* frames = app->frameMgr = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameMgr(app, 0);
    frames->state |= kTKFrameModal;
    ASSERT_TRUE(TKAppKeyHookHeld());
    SHSetCursorCell(sheets_[0], 1, 0);
    Select(sheets_[0], 1, 0);
    console->bar.Refresh();
    // The address is copied while the keys are still held. Clearing the flag does not refresh the
    // console, so the contents box stays empty until the next Refresh fills it with B1's 3.
    const std::string address = Text(console->addressBox);
    frames->state &= ~kTKFrameModal;
    EXPECT_NE(address.find("B1"), std::string::npos) << address;
    EXPECT_EQ(Text(console->contentsBox), "");  // emptied, not filled
    console->bar.Refresh();
    EXPECT_EQ(Text(console->contentsBox), "3");
}

TEST_F(Console, WithoutAWorksheetSelectionTheConsoleGoesBlank)
{
    Enter(sheets_[0], 0, 0, "2");
    SHcEditConsole* console = MakeConsole();
    ASSERT_NE(console, nullptr);
    Activate(sheets_[0], 0, 0);
    ASSERT_EQ(Text(console->contentsBox), "2");
    // Only the selection goes; the sheet view remains the active one. Losing the selection is
    // enough to blank the boxes.
    TKSetActiveView(nullptr);
    console->bar.Refresh();
    EXPECT_EQ(Text(console->addressBox), "");
    EXPECT_EQ(Text(console->contentsBox), "");
    EXPECT_TRUE(console->buttons[kSHButtonNames]->Disabled());
    EXPECT_TRUE(console->buttons[kSHButtonFunctions]->Disabled());
    EXPECT_TRUE(console->contentsBox->Disabled());
    EXPECT_TRUE(console->contentsBox->editStyle & kTKEditReadOnly);

    // Back to a selection: editable again.
    Select(sheets_[0], 0, 0);
    console->bar.Refresh();
    EXPECT_EQ(Text(console->contentsBox), "2");
    // Both the read-only style and the disabled state were set when the selection went, so both
    // have to be undone.
    EXPECT_FALSE(console->contentsBox->editStyle & kTKEditReadOnly);
    EXPECT_FALSE(console->contentsBox->Disabled());
}

TEST_F(Console, ADateOutsideTheCalendarShowsItsPlainValue)
{
    SHcEditConsole* console = MakeConsole();
    ASSERT_NE(console, nullptr);
    Enter(sheets_[0], 0, 0, "12/25/2026");
    Enter(sheets_[0], 0, 1, "12/25/2026");
    // The number goes into a cell that already has a date format. A serial of -5 has no date, so
    // the box has to fall back to the number.
    Enter(sheets_[0], 0, 1, "-5");  // the date format stays
    Activate(sheets_[0], 0, 0);
    const std::string date = Text(console->contentsBox);
    EXPECT_EQ(date.find('/'), 2u) << date;  // its date text, not the serial
    SHSetCursorCell(sheets_[0], 0, 1);
    Select(sheets_[0], 0, 1);
    auto* cell = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb_->formatLayer, 0, 0, 1));
    // Guards the premise: had the second entry dropped the date format, -5 would appear as a plain
    // number anyway and the last check would prove nothing.
    ASSERT_EQ(CEFormatCategoryOfCode(SHCellFormatCode(cadb_->formatLayer, cell, 0)), 4u);
    console->bar.Refresh();
    EXPECT_EQ(Text(console->contentsBox), "-5");
}

TEST_F(Console, AHiddenCellOfAProtectedSheetShowsNothing)
{
    SHcEditConsole* console = MakeConsole();
    ASSERT_NE(console, nullptr);
    Enter(sheets_[0], 0, 0, "secret");
    SHFormatChange hidden{0x2080, 0x2080, 0, 0};
    cadb_->formatLayer->SetSheets(0, 0, 0, 0, 0, 0, &hidden, false, false, false, false);
    Activate(sheets_[0], 0, 0);
    EXPECT_EQ(Text(console->contentsBox), "'secret");  // the sheet is not protected yet
    SHSheetInfoChange on;
    on.mask = kSHInfoDisplayOptions;
    // The protection bit is added to the options in force, and the mask limits the change to the
    // display options, so the sheet's other settings stay.
    on.displayOptions = cadb_->displayContext->displayOptions | kSHOptProtected;
    cadb_->displayContext->SetSheets(0, 0, on, false);
    // The cell itself has not changed since its text was shown; the hidden format takes effect
    // only together with the protection.
    console->bar.Refresh();
    EXPECT_EQ(Text(console->contentsBox), "");
}

TEST_F(Console, TheButtonsFollowTheFramesModes)
{
    SHcEditConsole* console = MakeConsole();
    ASSERT_NE(console, nullptr);
    TKcWindow* names = console->buttons[kSHButtonNames];
    TKcWindow* functions = console->buttons[kSHButtonFunctions];
    TKcWindow* contents = console->contentsBox;
    // The console hears of the mode through the frame's state, so no refresh is needed between the
    // change and the check.
    TKFrameStateSetMode(state_, kTKModeMessageBox, true);
    EXPECT_TRUE(names->Disabled() && functions->Disabled() && contents->Disabled());
    TKFrameStateSetMode(state_, kTKModeMessageBox, false);
    EXPECT_FALSE(names->Disabled() || functions->Disabled() || contents->Disabled());

    // Pointing: the contents box and the functions button off, the names button only with names.
    TKFrameStateSetMode(state_, kTKModePointing, true);
    EXPECT_TRUE(contents->Disabled());
    EXPECT_TRUE(functions->Disabled());
    // No names are defined in this test, so there is nothing for the button to offer while
    // pointing.
    EXPECT_TRUE(names->Disabled());
    TKFrameStateSetMode(state_, kTKModePointing, false);
    EXPECT_FALSE(names->Disabled() || functions->Disabled() || contents->Disabled());

    // An entry mode turned on enables the two buttons and leaves the contents box.
    contents->Enable(0);
    // Both windows are disabled by hand first, so that the check can tell the one the mode enables
    // from the one it leaves alone.
    names->Enable(0);
    TKFrameStateSetMode(state_, 4, true);
    EXPECT_FALSE(names->Disabled());
    EXPECT_TRUE(contents->Disabled());
    TKFrameStateSetMode(state_, 4, false);
}

TEST_F(Console, ResumingEnablesOnlyWhatTheSuspensionDisabled)
{
    SHcEditConsole* console = MakeConsole();
    ASSERT_NE(console, nullptr);
    // This button is already off before the suspension. It must still be off after the resume,
    // which is why the console has to remember what it disabled itself.
    console->buttons[kSHButtonFunctions]->Enable(0);
    TDConsoleSuspend(console);
    EXPECT_TRUE(console->Disabled());
    EXPECT_TRUE(console->contentsBox->Disabled());
    EXPECT_TRUE(console->buttons[kSHButtonNames]->Disabled());
    // One bit for each thing the suspension turned off: the console, the contents box and the
    // names button. The functions button has no bit here because it was disabled already, and the
    // resume goes by these bits.
    EXPECT_EQ(console->suspension, kSHConsoleSuspended | kSHConsoleSelfDisabled | kSHConsoleContentsDisabled |
                                       kSHConsoleNamesDisabled);
    // The buttons do not follow the modes while suspended.
    SHConsoleModeButtons(console, kTKModeMessageBox, false);
    // Outside a suspension the end of a message box enables this button. Here it has to stay off,
    // or the console would be partly usable before its resume.
    EXPECT_TRUE(console->buttons[kSHButtonNames]->Disabled());
    TDConsoleResume(console);
    EXPECT_FALSE(console->Disabled());
    EXPECT_FALSE(console->contentsBox->Disabled());
    EXPECT_FALSE(console->buttons[kSHButtonNames]->Disabled());
    EXPECT_TRUE(console->buttons[kSHButtonFunctions]->Disabled());
    // The bits are cleared, so the next suspension starts its record afresh.
    EXPECT_EQ(console->suspension, 0u);
}

TEST_F(Console, TheEditorGrowsWithItsTextOnEveryChange)
{
    SHcEditConsole* console = MakeConsole();
    ASSERT_NE(console, nullptr);
    console->Show(1);
    // The frame owns the editor and hears its changes first.
    EXPECT_EQ(GetParent(console->contentsEditor->nativeWindow), frame_->nativeWindow);
    TKEventRecord click(kTKEventMouseDown);
    // Editing starts on the box in the bar, but the text is then edited in the floating editor,
    // which opens at the box's width.
    console->contentsBox->BeginConsoleEditing(&click);
    EXPECT_TRUE(console->Editing());
    EXPECT_TRUE(console->contentsEditor->Visible());
    EXPECT_TRUE(console->buttons[kSHButtonCancel]->Visible());
    EXPECT_TRUE(console->buttons[kSHButtonConfirm]->Visible());
    const int32_t box = console->inBarRect.width;
    EXPECT_EQ(console->contentsEditor->width, box);

    // Starts with about twice as many characters as fit the box, so that the very first change is
    // already wider than it. With a box of 300 and characters 8 wide that is 75 characters, then
    // 85, 95 and 105. A shorter text would leave the editor at the box's width and the growth
    // would not show.
    std::string text(2 * box / std::max(1, console->cellWidth), 'x');
    int32_t last = box;
    for (int i = 0; i < 3; ++i) {
        text += std::string(10, 'y');
        TKEditSetText(console->contentsEditor, text.c_str(), 0);
        EXPECT_GT(console->contentsEditor->width, last) << "change " << i;
        last = console->contentsEditor->width;
    }
    // It never shrinks below the contents box.
    TKEditSetText(console->contentsEditor, "", 0);
    EXPECT_EQ(console->contentsEditor->width, box);

    // The edit began on the contents box and is ended from the editor; either way the console's
    // state and the two extra buttons follow.
    console->contentsEditor->EndConsoleEditing();
    EXPECT_FALSE(console->Editing());
    EXPECT_FALSE(console->contentsEditor->Visible());
    EXPECT_FALSE(console->buttons[kSHButtonCancel]->Visible());
}

TEST_F(Console, AClickGivesTheFocusBackToTheWindowThatHadIt)
{
    SHcEditConsole* console = MakeConsole();
    ASSERT_NE(console, nullptr);
    TKcSysWindow* other = FocusedElsewhere(console);
    EXPECT_EQ(console->focusToRestore, other);
    EXPECT_EQ(console->focusWhileBusy, nullptr);  // the frame is not busy
    // A window of its own is not remembered; losing the focus to itself answers 1.
    TKEventRecord gained(kTKEventFocus);
    // If the console remembered its own child here, a click would give the focus back to the
    // console and not to the window the user came from.
    gained.focus = {console->contentsBox, kTKFocusGained};
    console->OnFocus(&gained);
    EXPECT_EQ(console->focusToRestore, other);
    TKEventRecord lost(kTKEventFocus);
    lost.focus = {console, kTKFocusLost};
    EXPECT_EQ(console->OnFocus(&lost), 1u);

    TKEventRecord click(kTKEventMouseDown);
    // The click uses up the remembered window: the focus moves to it and the pointer is cleared,
    // so it is not used again after that window has gone.
    EXPECT_EQ(console->OnMouseDown(&click), 1u);
    EXPECT_EQ(TKGetFocus(), other);
    EXPECT_EQ(console->focusToRestore, nullptr);
    // The focus is taken off the window before it is destroyed, so that it does not stay on a
    // window that no longer exists.
    TKSetFocus(nullptr, 0);
    TKWindowDestroy(other, 0);
}

// The window the focus came from may be gone by the next click once the focus went elsewhere.
TEST_F(Console, TheFocusGoneElsewhereIsNotGivenBackToTheWindowItCameFrom)
{
    SHcEditConsole* console = MakeConsole();
    ASSERT_NE(console, nullptr);
    TKcSysWindow* other = FocusedElsewhere(console);
    TKEventRecord lost(kTKEventFocus);
    // The remembered window loses the focus to something other than the console. The pointer has
    // to be dropped now, because the window is destroyed next and the click that follows would
    // otherwise use it.
    lost.focus = {other, kTKFocusLost};
    EXPECT_EQ(console->OnFocus(&lost), 0u);
    EXPECT_EQ(console->focusToRestore, nullptr);
    TKWindowDestroy(other, 0);
    TKEventRecord click(kTKEventMouseDown);
    // With nothing remembered the click is still handled and answers 1.
    EXPECT_EQ(console->OnMouseDown(&click), 1u);
}

TEST_F(Console, TheToolGoingAwayLeavesTheConsoleWithoutIt)
{
    SHcEditConsole* console = MakeConsole();
    ASSERT_NE(console, nullptr);
    // The tool itself stays alive here, as TearDown still uses it; only the notice is sent. The
    // console has to drop its pointer on hearing it, since it can outlive the tool.
    sheetTool_->PostNotice(kSHNoticeToolGone, reinterpret_cast<uintptr_t>(sheetTool_));
    EXPECT_EQ(console->tool, nullptr);
    // Later notices of the tool no longer reach it.
    sheetTool_->SetActiveSheetView(nullptr);
}

}  // namespace
