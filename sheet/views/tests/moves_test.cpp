// Cell-pointer moves and selection commands: keys pressed and released on a worksheet view
// over a sheet with gaps in its data, with the cell pointer and the selection after them; the
// view commands by id that the moves make, as the recorder hears them and as a script runs them.
#include "framework/kernel/tkdispatch.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwitems.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shviewcommands.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shheadingmouse.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shmoves.h"
#include "sheet/views/shtracking.h"
#include "testsupport/views/sheetview_fixture.h"

#include <string>
#include <vector>

namespace {

// These are bit masks, so a table entry can combine them: S | A is Shift and Alt held together,
// and 0 is the bare key.
constexpr uint16_t S = kTKModShift, A = kTKModAlt, C = kTKModCtrl, L = kTKModScrollLock;
enum : uint16_t {
    kTab = 9,
    kEnter = 13,
    kEscape = 27,
    kEnd = 35,
    kHome = 36,
    kLeft = 37,
    kUp = 38,
    kRight = 39,
    kDown = 40,
    kPgUp = 33,
    kPgDn = 34
};

// One key press as the tables give it: a virtual key code with the modifier mask held during it.
struct Stroke {
    uint16_t key, mods;
};
// A cell as the user names it ("B3"), and a selection ("A1:B3").
std::string Name(uint32_t column, uint32_t row)
{
    // Column and row count from 0. Below column 26 there is one letter; from there a leading
    // letter is added, so 27 gives 27 / 26 - 1 = 0 for 'A' and 27 % 26 = 1 for 'B', which is "AB",
    // and 255 gives "IV". Two letters suffice for columns below 702.
    std::string name = column < 26 ? "" : std::string(1, char('A' + column / 26 - 1));
    return name + char('A' + column % 26) + std::to_string(row + 1);
}

// Opens a worksheet view over a small sheet and lets a test send it keys, then read the outcome as
// text. Press drives the view, while Pointer and Selection read the worksheet, so a test sees what
// the keys did to the sheet and not just to a pane.
class Moves : public SheetView {
protected:
    void SetUp() override
    {
        SheetView::SetUp();
        // A1:A3, A6:A7 and C1: blocks with gaps between them.
        for (auto [column, row, text] :
             {std::tuple{0, 0, "1"}, {0, 1, "2"}, {0, 2, "3"}, {0, 5, "6"}, {0, 6, "7"}, {2, 0, "5"}})
            Store(uint16_t(column), uint16_t(row), text);
        // The cells are stored before the view opens. A fatal failure here or in Store makes the
        // test framework skip the test body, so the tests can use sheetView_ without checking it.
        ASSERT_NE(Open(), nullptr);
    }
    void Store(uint16_t column, uint16_t row, const char* text)
    {
        // An extent holds two corners, each as column, row and a third entry that is 0 here. Both
        // corners are the same for a single cell. Selection reads the same layout through indexes
        // 0, 1, 3 and 4.
        const uint16_t extent[6] = {column, row, 0, column, row, 0};
        SHcRange* range = SHRangeOver(ws_->doc, extent, 0);
        // The reference is held while the data is entered and given back by Release, after which
        // range must not be used.
        range->AddRef(0);
        ASSERT_EQ(SHRangeEnterData(range, text, 0), 0u) << text;
        range->Release(0);
    }
    // A key as the window layer gives it: pressed, its key event, released.
    void Press(uint16_t vk, uint16_t mods)
    {
        // All three events carry the same key code and modifiers. The flag marks the code as the
        // valid field; a character key such as the dot sets kTKKeyHasChar instead.
        TKEventRecord down(kTKEventKeyDown), key(kTKEventChar), up(kTKEventKeyUp);
        for (TKEventRecord* e : {&down, &key, &up}) {
            e->modifiers = mods;
            e->key.flags = kTKKeyHasCode;
            e->key.keyCode = vk;
        }
        // The order matters: a key-down moves the cell pointer, but the selection is only settled
        // by the key-up. Without the last call Selection would still give the state from before
        // the key.
        sheetView_->OnKeyDown(&down);
        sheetView_->OnKey(&key);
        sheetView_->OnKeyUp(&up);
    }
    std::string Pointer() { return Name(ws_->cellPointer.firstColumn, ws_->cellPointer.firstRow); }
    std::string Selection()
    {
        // No active range gives "none", which differs from a single selected cell: that reads as a
        // range with equal corners, such as "A2:A2".
        TDcRange* range = SHGetActiveRange(ws_, true);
        if (!range) return "none";
        uint16_t e[6] = {};
        SHGetRangeExtentEx(range, e);
        return Name(e[0], e[1]) + ":" + Name(e[3], e[4]);
    }
};

TEST_F(Moves, KeysMoveTheCellPointerAndTheSelection)
{
    // With a screen of 15 rows and 6 columns, PgDn from row 0 lands on row 15, "A16", and
    // Ctrl+Left from column 9 on column 3, "D1". Ctrl+End gives "C7" though that cell is empty:
    // the column comes from C1 and the row from A7.
    struct Case {
        uint16_t column, row;  // where the cell pointer starts
        std::vector<Stroke> keys;
        // A Shift move leaves this at the starting cell, as the selection grows from there; a
        // plain move takes it along.
        const char* pointer;
        // "none" means the keys made no selection at all, since the loop removes the active one
        // before each case.
        const char* selection;
        size_t beeps;
    } cases[] = {
        {0, 0, {{kDown, 0}}, "A2", "A2:A2", 0},
        {0, 0, {{kRight, 0}}, "B1", "B1:B1", 0},
        {0, 0, {{kUp, 0}}, "A1", "A1:A1", 1},  // the sheet's edge
        {0, 0, {{kLeft, 0}}, "A1", "A1:A1", 1},
        {0, 0, {{kEnd, 0}, {kDown, 0}}, "A3", "A3:A3", 0},  // the end of the block
        {0, 2, {{kEnd, 0}, {kDown, 0}}, "A6", "A6:A6", 0},  // over the gap to the next block
        {0, 0, {{kEnd, 0}, {kRight, 0}}, "C1", "C1:C1", 0},
        {3, 9, {{kHome, 0}}, "A1", "A1:A1", 0},
        // A screen is what the view's pane shows: 15 rows, 6 columns.
        {0, 0, {{kPgDn, 0}}, "A16", "A16:A16", 0},
        {0, 24, {{kPgUp, 0}}, "A10", "A10:A10", 0},
        {0, 0, {{kRight, C}}, "G1", "G1:G1", 0},
        {9, 0, {{kLeft, C}}, "D1", "D1:D1", 0},
        {2, 4, {{kHome, C}}, "A1", "A1:A1", 0},
        {0, 0, {{kEnd, C}}, "C7", "C7:C7", 0},  // the last cell in use
        {1, 1, {{kUp, C}}, "B2", "none", 0},  // Ctrl+Up is no move
        {0, 0, {{kDown, S}}, "A1", "A1:A2", 0},
        {0, 0, {{kDown, S}, {kDown, S}}, "A1", "A1:A3", 0},
        {0, 0, {{kRight, S}, {kDown, S}}, "A1", "A1:B2", 0},
        {0, 0, {{kDown, S}, {kUp, S}}, "A1", "A1:A1", 0},
        {1, 1, {{kUp, S}, {kLeft, S}}, "B2", "A1:B2", 0},  // the far corner goes before the pointer
        {0, 0, {{kEnd, S}, {kDown, S}}, "A1", "A1:A3", 0},
        {2, 2, {{kHome, S}}, "C3", "A1:C3", 0},
        {0, 0, {{kPgDn, S}}, "A1", "A1:A16", 0},
        {0, 0, {{kDown, S}, {kDown, 0}}, "A2", "A2:A2", 0},  // a plain move drops the selection
        {1, 1, {{kDown, S | A}}, "B2", "B1:B65536", 0},  // whole columns
        {1, 1, {{kRight, S | A}}, "B2", "A2:IV2", 0},  // whole rows
        {1, 1, {{kDown, S | A}, {kDown, S | A}}, "B2", "B1:B65536", 1},  // they are whole already
        {0, 3, {{kDown, A}}, "A4", "none", 0},  // Alt with an arrow is the frame's
        {0, 0, {{kTab, 0}}, "G1", "G1:G1", 0},  // Tab by screens, the default
        {9, 0, {{kTab, S}}, "D1", "D1:D1", 0},  // Shift+Tab moves back, it extends nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << Name(c.column, c.row) << ", " << c.keys.size()
                                          << " keys to " << c.pointer);
        // Both the range the keyboard made and the active view are dropped, so that a Shift move
        // starts a new selection here and does not extend the one from the case before.
        sheetView_->keyboard->SetMadeRange(nullptr);
        TKSetActiveView(nullptr);
        SHSetCursorCell(ws_, c.column, c.row);
        // Taking the beeps also empties the list, so the count checked below belongs to this
        // case's keys alone.
        W32TakeBeeps();
        for (const Stroke& k : c.keys) Press(k.key, k.mods);
        // This holds after two-stroke cases too: End followed by an arrow must leave no End
        // pending for the next key.
        EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
        EXPECT_EQ(Pointer(), c.pointer);
        EXPECT_EQ(Selection(), c.selection);
        EXPECT_EQ(W32TakeBeeps().size(), c.beeps);
    }
}

TEST_F(Moves, AHeldKeyMovesAtEachRepeatAndTheFocusPaneFollows)
{
    SHSetCursorCell(ws_, 0, 0);
    TKEventRecord down(kTKEventKeyDown), key(kTKEventChar), up(kTKEventKeyUp);
    for (TKEventRecord* e : {&down, &key, &up}) {
        e->key.flags = kTKKeyHasCode;
        e->key.keyCode = kDown;
    }
    sheetView_->OnKeyDown(&down);
    sheetView_->OnKey(&key);
    // The first key-down and these 29 repeats make 30 steps, from row 0 to row 30, which is "A31".
    for (int i = 0; i < 29; ++i) sheetView_->OnKeyDown(&down);
    EXPECT_EQ(sheetView_->keyboard->current, kSHKeyRepeat);
    EXPECT_EQ(Pointer(), "A31");
    EXPECT_EQ(Selection(), "none") << "the selection waits for the key to go up";
    SHcPane* pane = sheetView_->focus;
    EXPECT_EQ(pane->pointerRow, 30u);
    // Row 30 lies well outside a 15-row pane that starts at row 0, so both bounds can hold only if
    // the pane followed the pointer.
    EXPECT_LE(pane->firstRow, 30u);
    EXPECT_GE(pane->lastRow, 30u) << "the pane scrolled to the cell pointer";
    sheetView_->OnKeyUp(&up);
    EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
    EXPECT_EQ(Selection(), "A31:A31");
}

// A page moves the pane with the cell pointer: the pointer keeps its place in the pane, and the
// next page does not first stop on the pane's last row.
TEST_F(Moves, PagesTakeThePaneAlongAndThePointerKeepsItsPlaceInIt)
{
    // Starting on row 4 rather than 0 gives the pointer a place in the pane that paging can be
    // seen to keep.
    SHSetCursorCell(ws_, 0, 4);
    SHcPane* pane = sheetView_->focus;
    // The layout is computed first because the pane's first and last rows are read from it
    // directly.
    SHPaneCalcLayout(pane);
    ASSERT_EQ(pane->firstRow, 0u);
    struct Case {
        uint16_t key;
        const char* pointer;
        // The pane's first row goes 0, 15, 30, 15, 0 while the pointer goes 4, 19, 34, 19, 4,
        // always 4 rows below it. The last PgUp has only 4 rows left, so the pointer stops at row
        // 0 and the pane stays. Each case starts where the one before ended, so their order
        // matters.
        uint32_t firstRow;
    } cases[] = {
        {kPgDn, "A20", 15}, {kPgDn, "A35", 30}, {kPgUp, "A20", 15}, {kPgUp, "A5", 0}, {kPgUp, "A1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        Press(c.key, 0);
        EXPECT_EQ(Pointer(), c.pointer);
        EXPECT_EQ(pane->firstRow, c.firstRow);
        EXPECT_GE(pane->lastRow, pane->pointerRow);
    }
}

TEST_F(Moves, ScrollLockScrollsThePanesAndTheCellPointerStays)
{
    SHSetCursorCell(ws_, 1, 1);
    SHcPane* pane = sheetView_->primary;
    W32TakeBeeps();
    struct Case {
        uint16_t key, mods;
        // The origin carries over from case to case. The second Left finds column 0 already
        // reached and beeps; PgDn takes row 1 to 1 + 300 / 20 = 16.
        uint32_t column, row;  // the pane's origin after the key
        size_t beeps;
    } cases[] = {
        {kDown, L, 0, 1, 0},  {kDown, L, 0, 2, 0}, {kRight, L, 1, 2, 0},
        {kUp, L, 1, 1, 0},    {kLeft, L, 0, 1, 0}, {kLeft, L, 0, 1, 1},  // the sheet's edge
        {kPgDn, L, 0, 16, 0}, {kPgUp, L, 0, 1, 0},  // a page: 300 pixels of 20-pixel rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key);
        Press(c.key, c.mods);
        EXPECT_EQ(pane->firstColumn, c.column);
        EXPECT_EQ(pane->firstRow, c.row);
        EXPECT_EQ(W32TakeBeeps().size(), c.beeps);
        EXPECT_EQ(Pointer(), "B2");
        EXPECT_EQ(Selection(), "none") << "the selection stays";
        EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
    }
    // With Shift added, Scroll Lock no longer keeps the selection still: it grows from B2 to B3,
    // and the cell pointer remains the anchor.
    Press(kDown, L | S);
    EXPECT_EQ(Selection(), "B2:B3") << "Shift extends the selection under Scroll Lock too";
    EXPECT_EQ(Pointer(), "B2");
}

TEST_F(Moves, ScrollBarsScrollByLinesAndPagesAndGoToTheSheetsEnds)
{
    // The two bars differ in the vertical style, and the view is told which one was used through
    // the notice's sender. The test destroys both itself at the end.
    auto* across = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcScrollBar(kTKStyleVisible, 0, frame_, frame_, 0, 0, 100, 16, kTKAllocUnmanaged);
    auto* down = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcScrollBar(kTKStyleVisible, kTKScrollVertical, frame_, frame_, 0, 0, 16, 100, kTKAllocUnmanaged);
    SHSetCursorCell(ws_, 0, 0);
    SHcPane* pane = sheetView_->primary;
    struct Case {
        TKcScrollBar* bar;
        uint32_t code;
        // The same code moves columns or rows depending on the bar. Positions carry over: PageOn
        // takes row 1 to 16, and PageBack takes column 255 to 249, a screen of 6. The last row or
        // column may itself be the pane's origin.
        uint32_t column, row;
    } cases[] = {
        {down, kSHBarLineOn, 0, 1},   {down, kSHBarLineOn, 0, 2},       {down, kSHBarLineBack, 0, 1},
        {across, kSHBarLineOn, 1, 1}, {down, kSHBarPageOn, 1, 16},      {down, kSHBarPageBack, 1, 1},
        {across, kSHBarFirst, 0, 1},  {down, kSHBarLast, 0, 65535},     {down, kSHBarFirst, 0, 0},
        {across, kSHBarLast, 255, 0}, {across, kSHBarPageBack, 249, 0}, {across, kSHBarFirst, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.bar == down ? "vertical " : "horizontal ") << c.code);
        TKEventRecord notice(kTKEventNotice);
        notice.notice.value = kTKNoticeScroll;
        // The notice names the bar and carries the scroll code in classBit; these codes need no
        // position.
        notice.notice.sender = c.bar;
        notice.notice.classBit = c.code;
        sheetView_->OnNotice(&notice);
        EXPECT_EQ(pane->firstColumn, c.column);
        EXPECT_EQ(pane->firstRow, c.row);
        EXPECT_EQ(Pointer(), "A1");
    }
    TKWindowDestroy(across, 0);
    TKWindowDestroy(down, 0);
}

TEST_F(Moves, ADraggedThumbShowsItsLineInTheTipAndScrollsThereWhenLetGo)
{
    auto* across = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcScrollBar(kTKStyleVisible, 0, frame_, frame_, 0, 0, 100, 16, kTKAllocUnmanaged);
    auto* down = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcScrollBar(kTKStyleVisible, kTKScrollVertical, frame_, frame_, 0, 0, 16, 100, kTKAllocUnmanaged);
    SHSetCursorCell(ws_, 0, 0);
    SHcPane* pane = sheetView_->primary;
    // Sends a thumb notice. Unlike the line and page codes, it also carries the position, counted
    // from 0, in data.
    auto thumb = [&](TKcScrollBar* bar, uint32_t code, uint32_t position) {
        TKEventRecord notice(kTKEventNotice);
        notice.notice.value = kTKNoticeScroll;
        notice.notice.sender = bar;
        notice.notice.classBit = code;
        notice.notice.data = position;
        sheetView_->OnNotice(&notice);
    };
    thumb(down, kSHBarThumbMoving, 40);
    // Two moves in a row show that the tip follows the latest: position 99 reads as " 100", since
    // rows are shown counting from 1.
    thumb(down, kSHBarThumbMoving, 99);
    auto endsWith = [](const std::string& text, const std::string& end) {
        // The size test must come first, as the subtraction is unsigned and would wrap round for a
        // text shorter than its ending. Only the tail is compared, so the tip's leading words do
        // not matter.
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(endsWith(SHSizeTipText(sheetView_), " 100")) << SHSizeTipText(sheetView_);
    EXPECT_EQ(pane->firstRow, 0u) << "the view waits for the thumb to be let go";
    thumb(down, kSHBarThumbReleased, 99);
    // The end notice comes after the release and carries position 0, which must not scroll the
    // pane back to the top.
    thumb(down, kSHBarEnd, 0);
    EXPECT_EQ(pane->firstRow, 99u);
    // Position 27 is column "AB". Letting this thumb go changes the column only; row 99 from the
    // vertical bar stays.
    thumb(across, kSHBarThumbMoving, 27);
    EXPECT_TRUE(endsWith(SHSizeTipText(sheetView_), " AB")) << SHSizeTipText(sheetView_);
    thumb(across, kSHBarThumbReleased, 27);
    EXPECT_EQ(pane->firstColumn, 27u);
    EXPECT_EQ(pane->firstRow, 99u);
    EXPECT_EQ(Pointer(), "A1") << "the cell pointer stays";
    TKWindowDestroy(across, 0);
    TKWindowDestroy(down, 0);
}

TEST_F(Moves, DotInRangeModeTakesTheCellPointerRoundTheSelectionsCorners)
{
    SHSetCursorCell(ws_, 0, 0);
    Press(kRight, S);
    Press(kDown, S);
    ASSERT_EQ(Selection(), "A1:B2");
    // The corners are taken clockwise from A1, so four dots come back to where they began while
    // the selection keeps its size.
    for (const char* corner : {"B1", "B2", "A2", "A1"}) {
        TKEventRecord dot(kTKEventChar);
        dot.eventFlags = 0x2;  // range mode
        dot.key.flags = kTKKeyHasChar;
        dot.key.character = '.';
        sheetView_->OnKey(&dot);
        EXPECT_EQ(Pointer(), corner);
        EXPECT_EQ(Selection(), "A1:B2");
    }
    // With the pointer back on A1 the corner that moves is B2, so Shift+Down makes it B3.
    Press(kDown, S);
    EXPECT_EQ(Selection(), "A1:B3") << "the far corner is the one across from the cell pointer";
}

TEST_F(Moves, AHeldKeyHidesTheCellPointerWhileItScrollsThePaneAndShowsItOnRelease)
{
    SHSetCursorCell(ws_, 0, 0);
    SHcPane* pane = sheetView_->focus;
    SHPaneCalcLayout(pane);
    // The last visible row is taken from the pane rather than written as a number, so the test
    // finds the scrolling step whatever the pane's height is.
    const uint32_t last = pane->lastRow;
    TKEventRecord down(kTKEventKeyDown), key(kTKEventChar), up(kTKEventKeyUp);
    for (TKEventRecord* e : {&down, &key, &up}) {
        e->key.flags = kTKKeyHasCode;
        e->key.keyCode = kDown;
    }
    sheetView_->OnKeyDown(&down);
    sheetView_->OnKey(&key);
    while (pane->pointerRow < last) sheetView_->OnKeyDown(&down);
    EXPECT_EQ(pane->pointerShown, 1u) << "no step has left the pane yet";
    EXPECT_EQ(pane->firstRow, 0u);
    // The pointer stands on the last row here, so this one step is the first that has to scroll.
    sheetView_->OnKeyDown(&down);
    EXPECT_EQ(pane->pointerShown, 0u) << "the step past the last row scrolls";
    EXPECT_GT(pane->firstRow, 0u);
    EXPECT_EQ(pane->pointerRow, last + 1);
    sheetView_->OnKeyUp(&up);
    EXPECT_EQ(pane->pointerShown, 1u);
    EXPECT_EQ(Pointer(), Name(0, last + 1));

    // In this second run no key-up is sent: the pointer has to reappear through the cancel notice
    // alone.
    sheetView_->OnKeyDown(&down);
    sheetView_->OnKey(&key);
    for (int i = 0; i < 30; ++i) sheetView_->OnKeyDown(&down);
    EXPECT_EQ(pane->pointerShown, 0u);
    TKEventRecord cancel(kTKEventNotice);
    cancel.eventFlags = 0x40;
    cancel.notice.value = 1;
    sheetView_->OnNotice(&cancel);
    EXPECT_EQ(pane->pointerShown, 1u) << "a cancelled move leaves no cell pointer hidden";
}

TEST_F(Moves, EnterInsideASelectedBlockMovesTheCellPointerWithinItAndWraps)
{
    SHSetCursorCell(ws_, 0, 0);
    Press(kRight, S);
    Press(kDown, S);
    ASSERT_EQ(Selection(), "A1:B2");
    const Stroke keys[] = {{kEnter, 0}, {kEnter, 0}, {kEnter, 0}, {kEnter, 0},
                           {kEnter, S}, {kEnter, S}, {kEnter, C}};
    // Enter goes down a column and on to the next, wrapping from B2 to A1. Shift+Enter runs the
    // same path backwards, from A1 to B2 and then B1. Ctrl+Enter takes B1 to A1, where plain Enter
    // would give B2.
    const char* pointers[] = {"A2", "B1", "B2", "A1", "B2", "B1", "A1"};
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(::testing::Message() << "key " << i);
        Press(keys[i].key, keys[i].mods);
        EXPECT_EQ(Pointer(), pointers[i]);
        EXPECT_EQ(Selection(), "A1:B2") << "the selection stays";
        EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
    }
    EXPECT_EQ(W32TakeBeeps().size(), 0u);
    // A plain arrow drops the block and leaves the single cell A2 selected, which sets up the
    // Enter below.
    Press(kDown, 0);
    EXPECT_EQ(Selection(), "A2:A2");
    Press(kEnter, 0);
    EXPECT_EQ(Pointer(), "A2") << "on a single cell Enter stays, by the default Tab and Enter setting";
}

TEST_F(Moves, WhileTrackingTheArrowsHomeAndEndMoveInsideTheTrackedRange)
{
    const uint16_t extent[6] = {1, 1, 0, 2, 2, 0};  // B2:C3
    SHcRange* tracked = SHRangeOver(ws_->doc, extent, 0);
    // This reference keeps the range for the whole of the tracking and is given back only after
    // Escape has ended it.
    tracked->AddRef(0);
    const SHTrackCell start{1, 1};
    SHViewBeginTracking(sheetView_, tracked, &start, 0, nullptr, 0);
    ASSERT_EQ(sheetView_->keyboard->current, kSHKeyStateTracking);
    const Stroke keys[] = {{kRight, 0}, {kRight, 0}, {kEnd, 0}, {kHome, 0},
                           {kLeft, 0},  {kUp, 0},    {kUp, 0},  {kDown, 0}};
    // Across a row and on to the next, down a column and on to the next, round at the ends.
    const char* pointers[] = {"C2", "B3", "C3", "B2", "C3", "C2", "B3", "C2"};
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(::testing::Message() << "key " << i);
        Press(keys[i].key, keys[i].mods);
        EXPECT_EQ(Pointer(), pointers[i]);
        EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateTracking);
    }
    EXPECT_EQ(W32TakeBeeps().size(), 0u);
    Press(kEscape, 0);
    EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
    tracked->Release(0);
}

}  // namespace

namespace {

// The commands the recorder hears, each as "Name a,b".
std::vector<std::string>& Heard()
{
    // The list is one for the whole test program, which lets the recording function reach it
    // without a capture. It therefore keeps its lines between tests until someone clears it.
    static std::vector<std::string> heard;
    return heard;
}

// Adds a recorder to the fixture, so a test can compare the commands reported with the moves made.
// Hold gives the keyboard's way into the commands and Run the script's way; both act on the same
// worksheet and view.
class RecordedMoves : public Moves {
protected:
    void SetUp() override
    {
        Moves::SetUp();
        services_.record = [](uint32_t, TKcObject*, uint32_t, const TKValue* args, uint32_t count) {
            // The first argument is the command's name. The others follow up to the first empty
            // one, a space before the first and commas between the rest, as in "MoveCellPointer
            // 3,5".
            std::string line = TKValueText(&args[0]);
            for (uint32_t i = 1; i < count && !(args[i].flags & kTKValEmpty); ++i)
                line += (i == 1 ? " " : ",") + std::string(TKValueText(&args[i]));
            Heard().push_back(line);
        };
        TKSetDispatchServices(&services_);
        TKSetRecording(kTKRecordCommands, true);
        // Cleared last, so each test starts with an empty list whatever ran before it.
        Heard().clear();
    }
    void TearDown() override
    {
        // Recording stops and the services are withdrawn before the base fixture closes down,
        // because the dispatcher was given a pointer to a member of this object.
        TKSetRecording(kTKRecordCommands, false);
        TKSetDispatchServices(nullptr);
        Moves::TearDown();
    }
    // A key held down for steps key-downs, then released.
    void Hold(uint16_t vk, uint16_t mods, int steps)
    {
        TKEventRecord down(kTKEventKeyDown), key(kTKEventChar), up(kTKEventKeyUp);
        for (TKEventRecord* e : {&down, &key, &up}) {
            e->modifiers = mods;
            e->key.flags = kTKKeyHasCode;
            e->key.keyCode = vk;
        }
        sheetView_->OnKeyDown(&down);
        sheetView_->OnKey(&key);
        // Counting starts at 1 because the key-down above is already the first step: steps = 5
        // sends five key-downs in all.
        for (int i = 1; i < steps; ++i) sheetView_->OnKeyDown(&down);
        sheetView_->OnKeyUp(&up);
    }
    // A view command by id on the worksheet, as a script gives it: no view as its source.
    uint32_t Run(uint32_t command, uint32_t first, uint32_t second)
    {
        TKValue args[2], result;
        // Each value is set up as an empty record before it is used, and all three are cleared
        // once the answer is out.
        for (TKValue* v : {&args[0], &args[1], &result}) TKValueInitRecord(v);
        TKValueSet(&args[0], first, kTKValLong);
        TKValueSet(&args[1], second, kTKValLong);
        TKExecuteCommand(ws_, &result, command, args, 2, 0, 0);
        // An empty result is read as 0, so a 0 from Run can mean either no answer or a refused
        // move. The payload is copied before the values are cleared.
        const uint32_t answer = (result.flags & kTKValEmpty) ? 0 : uint32_t(result.payload);
        for (TKValue* v : {&args[0], &args[1], &result}) TKValueClear(v);
        return answer;
    }

    TKDispatchServices services_{};
};

TEST_F(RecordedMoves, AMoveIsOneCommandByIdHoweverLongItsKeyIsHeld)
{
    struct Case {
        uint16_t column, row;
        std::vector<std::pair<Stroke, int>> keys;  // each key and its key-downs
        // One line is expected for each finished move, with its steps added up: 40 key-downs give
        // "MoveCellPointer 3,40" and not 40 lines. End with Down is also a single move with a
        // count of 1, though it takes two keys.
        std::vector<std::string> heard;
        const char* pointer;
        uint32_t firstRow;  // the pane's origin after the keys
    } cases[] = {
        {0, 0, {{{kDown, 0}, 5}}, {"MoveCellPointer 3,5"}, "A6", 0},
        {0, 0, {{{kDown, 0}, 1}, {{kRight, 0}, 2}}, {"MoveCellPointer 3,1", "MoveCellPointer 1,2"}, "C2", 0},
        {0, 0, {{{kDown, 0}, 40}}, {"MoveCellPointer 3,40"}, "A41", 30},  // the pane followed
        {0, 0, {{{kEnd, 0}, 1}, {{kDown, 0}, 1}}, {"MoveCellPointer 19,1"}, "A3", 0},  // to the block's end
        {3, 9, {{{kHome, 0}, 1}}, {"MoveCellPointer 4,1"}, "A1", 0},  // made at once
        {0, 0, {{{kUp, 0}, 3}}, {}, "A1", 0},  // refused at the edge: nothing to hear
        {1, 1, {{{kDown, L}, 3}}, {"MoveOrigin 3,3"}, "B2", 3},  // Scroll Lock: the panes only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << Name(c.column, c.row) << " to " << c.pointer);
        // The pane is put back at the origin because a case may leave it scrolled, to row 30 after
        // the 40 steps. The list is emptied after both resets, so only the keys' commands are
        // compared.
        sheetView_->ScrollPanesTo(0, 0, false);
        SHSetCursorCell(ws_, c.column, c.row);
        Heard().clear();
        for (const auto& [k, steps] : c.keys) Hold(k.key, k.mods, steps);
        EXPECT_EQ(Heard(), c.heard);
        EXPECT_EQ(Pointer(), c.pointer);
        EXPECT_EQ(sheetView_->primary->firstRow, c.firstRow);
        EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
    }
    // The refused Up key can leave beeps behind; they are not counted in this test.
    W32TakeBeeps();
}

TEST_F(RecordedMoves, ScrollBarsScrollByIdAndAScriptsMovesShowInTheWorksheetsView)
{
    auto* down = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcScrollBar(kTKStyleVisible, kTKScrollVertical, frame_, frame_, 0, 0, 16, 100, kTKAllocUnmanaged);
    SHSetCursorCell(ws_, 0, 0);
    SHcPane* pane = sheetView_->primary;
    for (uint32_t code : {kSHBarLineOn, kSHBarLast}) {
        TKEventRecord notice(kTKEventNotice);
        notice.notice.value = kTKNoticeScroll;
        notice.notice.sender = down;
        notice.notice.classBit = code;
        sheetView_->OnNotice(&notice);
    }
    // A line step is reported as a relative move by 1, while going to the end is reported as an
    // absolute position.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"MoveOrigin 3,1", "SetOrigin 1,65535"}));
    EXPECT_EQ(pane->firstRow, 65535u);
    TKWindowDestroy(down, 0);

    // A script's commands: the worksheet moves and its view shows the move.
    struct Step {
        uint32_t command, first, second;
        // For MoveCellPointer this is the number of cells really moved: 100 up from row 40 answers
        // 40, and 0 means refused. MoveOrigin answers 1 when it moved, whatever the distance: 5 up
        // from row 2 also gives 1. SetOrigin gives 0 here.
        uint32_t answer;
        const char* pointer;
        uint32_t firstColumn, firstRow;
    } steps[] = {
        {kSHCmdSetOrigin, kSHOriginRows, 0, 0, "A1", 0, 0},
        {kSHCmdMoveCellPointer, kSHMoveDown, 40, 40, "A41", 0, 40},  // the far cell shown at the top
        {kSHCmdMoveCellPointer, kSHMoveUp, 100, 40, "A1", 0, 0},  // as far as the sheet goes
        {kSHCmdMoveCellPointer, kSHMoveUp, 1, 0, "A1", 0, 0},  // refused
        {kSHCmdMoveOrigin, kSHMoveDown, 2, 1, "A1", 0, 2},
        {kSHCmdMoveOrigin, kSHMoveUp, 5, 1, "A1", 0, 0},
        {kSHCmdMoveOrigin, kSHMoveUp, 1, 0, "A1", 0, 0},  // at the top already
        {kSHCmdSetOrigin, kSHOriginColumns, 5, 0, "A1", 5, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message()
                     << "command " << std::hex << s.command << std::dec << " " << s.first << "," << s.second);
        EXPECT_EQ(Run(s.command, s.first, s.second), s.answer);
        EXPECT_EQ(Pointer(), s.pointer);
        EXPECT_EQ(pane->firstColumn, s.firstColumn);
        EXPECT_EQ(pane->firstRow, s.firstRow);
        // The pane keeps its own copy of the pointer's row, which must follow even when the
        // command came without a view as its source.
        EXPECT_EQ(pane->pointerRow, ws_->cellPointer.firstRow) << "the pane shows the cell pointer";
    }
    // The beeps were not taken earlier in this test, so the count covers the scroll bar part as
    // well as the refused steps.
    EXPECT_EQ(W32TakeBeeps().size(), 0u) << "a script's refused move does not beep";
}

}  // namespace
