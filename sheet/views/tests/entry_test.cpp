// The entry controller and its pointing machine: the character sets, the states that keys and
// clicks lead to, collapsing, cancelling and cycling the pointed range, and the end of pointing.
#include "framework/kernel/tknew.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwpointing.h"
#include "framework/windows/tkwview.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeshow.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shpointing.h"
#include "testsupport/views/views_fixture.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr uint8_t kStopped = 0xFF;  // pointing ended: the machine stopped
constexpr uint16_t kVkBack = 8, kVkReturn = 13, kVkShift = 16, kVkEscape = 27, kVkRight = 39, kVkF4 = 115;

// An event as data: event records themselves are made where they are sent.
struct Ev {
    uint32_t kind;
    uint16_t keyFlags;
    uint16_t code;
    char character;
    uint16_t mods;
    uint32_t buttons;
};

Ev Key(uint16_t vk, uint16_t mods = 0) { return {kTKEventChar, kTKKeyHasCode, vk, 0, mods, 0}; }
Ev KeyUp(uint16_t vk) { return {kTKEventKeyUp, kTKKeyHasCode, vk, 0, 0, 0}; }
Ev Char(char c, uint16_t mods = 0) { return {kTKEventChar, kTKKeyHasChar, 0, c, mods, 0}; }
Ev Mouse(uint32_t kind, uint16_t mods = 0, uint32_t buttons = 0) { return {kind, 0, 0, 0, mods, buttons}; }

class Entry : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        texts_ = W32RegisterModule("SHEETEN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(texts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/sheettool.strings"));
        previousMain_ = TKGetMainModule();
        TKSetMainModule(texts_);
        TKWindowAppCreate();
        entry_ = {kSHToolId, kTKToolIdGiven, library_, library_, nullptr, sheetTool_};
        registry_.tools = &entry_;
        registry_.toolCount = registry_.toolCapacity = 1;
        previousRegistry_ = TKAppToolRegistry();
        TKSetAppToolRegistry(&registry_);
        controller_ = std::make_unique<SHcEntryController>(nullptr);
    }
    void TearDown() override
    {
        controller_.reset();
        TKSetActiveView(nullptr);
        for (SHcRange* r : ranges_) r->Release(0);
        TKSetAppToolRegistry(previousRegistry_);
        TKWindowAppDestroy();
        TKSetMainModule(previousMain_);
        ViewsTest::TearDown();
    }
    // A range of the first sheet that the test holds a use of.
    SHcRange* Range(uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2)
    {
        const uint16_t extent[6] = {c1, r1, 0, c2, r2, 0};
        SHcRange* range = SHRangeOver(ws_->doc, extent, 0);
        range->AddRef(0);
        ranges_.push_back(range);
        return range;
    }
    // A range as a plain selection: its reference without the pointing mark.
    SHcRange* ActiveRange(uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2)
    {
        SHcRange* range = Range(c1, r1, c2, r2);
        SHItemSetPointingMark(range, false);
        TKSetActiveView(range);
        return range;
    }
    uint8_t State() const { return uint8_t(controller_->machine->current & 0xFF); }
    uint32_t Feed(const Ev& ev)
    {
        TKEventRecord e(ev.kind);
        e.modifiers = ev.mods;
        if (ev.kind == kTKEventChar || ev.kind == kTKEventKeyUp) {
            e.key.flags = ev.keyFlags;
            e.key.keyCode = ev.code;
            e.key.character = uint8_t(ev.character);
        } else {
            e.mouse.buttons = ev.buttons;
        }
        return controller_->Event(&e);
    }
    static void Extent(TKcObject* object, uint16_t out[6]) { SHGetRangeExtent(SHRangeOf(object), out); }

    uint32_t texts_ = 0;
    uint32_t previousMain_ = 0;
    char library_[8] = "SHEET";
    TKToolEntry entry_{};
    TKToolRegistry registry_;
    TKToolRegistry* previousRegistry_ = nullptr;
    std::unique_ptr<SHcEntryController> controller_;
    std::vector<SHcRange*> ranges_;
};

TEST_F(Entry, TheCharacterSetsComeFromTheToolTexts)
{
    EXPECT_STREQ(SHPointSetA(), "+-*/^&=<>");
    EXPECT_STREQ(SHPointSetB(), ",;");
    struct Case {
        const char* text;
        bool a, b, finishes;
    } cases[] = {{"+", true, false, true},   {"<", true, false, true},   {";", false, true, true},
                 {")", false, false, true},  {"a", false, false, false}, {".", false, false, false},
                 {"a)", false, false, true}, {"", false, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(SHPointCharInSetA(c.text), c.a) << c.text;
        EXPECT_EQ(SHPointCharInSetB(c.text), c.b) << c.text;
        EXPECT_EQ(SHPointCharFinishes(c.text), c.finishes) << c.text;
    }
}

TEST_F(Entry, BeginningOnARangeStartsAtTheCellAndMarksTheTool)
{
    ActiveRange(1, 1, 1, 1);
    controller_->BeginPointing(0, 0, kSHPointModeActiveView, nullptr, 0);
    EXPECT_EQ(controller_->active, 1u);
    EXPECT_EQ(controller_->running, 1u);
    EXPECT_EQ(State(), kSHPointAtCell);
    EXPECT_EQ(sheetTool_->pointingMark, 1u);
    EXPECT_EQ(controller_->machine->option, 1u);
    EXPECT_EQ(TKAppPointingFrame()->pointer, controller_.get());
    controller_->EndPointing(1, 1);

    SHItemSetPointingMark(TKGetActiveView(), true);
    controller_->BeginPointing(0, 0, kSHPointModeActiveView, nullptr, 0);
    EXPECT_EQ(State(), kSHPointAnchored) << "an item that carries the mark starts anchored";
    EXPECT_NE(TKAppPointingFrame()->state & kTKFramePointing, 0u);

    SHcEntryController other(nullptr);
    ASSERT_EQ(controller_->active, 1u);
    other.BeginPointing(0, 0, kSHPointModeActiveView, nullptr, 0);
    EXPECT_EQ(other.active, 0u) << "the application points for one controller at a time";
    EXPECT_EQ(other.running, 0u);
}

TEST_F(Entry, AGivenStartStateSetsTheMarksAndRestartKeepsThem)
{
    SHcRange* item = ActiveRange(1, 1, 1, 1);
    SHItemSetPointingMark(item, true);
    controller_->BeginPointing(kSHPointAtCell, 0, kSHPointModeActiveView, nullptr, 0);
    EXPECT_EQ(State(), kSHPointAtCell);
    EXPECT_FALSE(SHItemPointingMark(item)) << "begin makes the item's mark follow the state";
    EXPECT_EQ(TKAppPointingFrame()->state & kTKFramePointing, 0u);
    controller_->Restart(kSHPointAnchored);
    EXPECT_EQ(State(), kSHPointAnchored);
    EXPECT_FALSE(SHItemPointingMark(item)) << "a restart in a given state leaves the marks";
    EXPECT_EQ(controller_->running, 1u);
}

TEST_F(Entry, BeginningWhileTheMachineRunsStartsItAgain)
{
    ActiveRange(0, 0, 0, 0);
    controller_->BeginPointing(0, 0, kSHPointModeActiveView, nullptr, 0);
    ASSERT_EQ(Feed(Char('.')), 0u);
    ASSERT_EQ(State(), kSHPointAnchored);
    controller_->BeginPointing(kSHPointAtCell, kSHPointNoShiftFinish, kSHPointModeActiveView, nullptr, 0);
    EXPECT_EQ(controller_->running, 1u);
    EXPECT_EQ(State(), kSHPointAtCell);
    EXPECT_EQ(controller_->machine->option, 0u);
}

// Each row: the events fed from the start state, the state after them, whether the last
// event was consumed and whether pointing is still on.
struct Road {
    const char* name;
    uint16_t start;
    std::vector<Ev> events;
    uint8_t state;
    uint32_t consumed;
    bool stillPointing;
};

TEST_F(Entry, KeysAndClicksLeadThroughTheStates)
{
    const Road roads[] = {
        {"move stays", 1, {Key(kVkRight)}, 1, 0, true},
        {"shift move extends", 1, {Key(kVkRight, kTKModShift)}, 2, 0, true},
        {"drag extends", 1, {Mouse(kTKEventMouseMove, 0, kTKButtonLeft)}, 2, 0, true},
        {"a plain move ends extending", 2, {Key(kVkRight)}, 1, 0, true},
        {"dot anchors", 1, {Char('.')}, 3, 0, true},
        {"colon anchors from extending", 2, {Char(':')}, 3, 0, true},
        {"anchored keeps moves",
         3,
         {Key(kVkRight), Mouse(kTKEventMouseDown), Key(kVkRight, kTKModShift)},
         3,
         0,
         true},
        {"ctrl move has no transition", 1, {Key(kVkRight, kTKModCtrl)}, 1, 0, true},
        {"ctrl press has no transition", 2, {Mouse(kTKEventMouseDown, kTKModCtrl)}, 2, 0, true},
        {"a move without the button is not for the machine", 1, {Mouse(kTKEventMouseMove)}, 1, 0, true},
        {"F4 without a tracked object is not for the machine", 1, {Key(kVkF4)}, 1, 0, true},
        {"ctrl character is not for the machine", 1, {Char('a', kTKModCtrl)}, 1, 0, true},
        {"a letter finishes", 1, {Char('a')}, kStopped, 1, false},
        {"an operator finishes", 3, {Char('+')}, kStopped, 1, false},
        {"Enter finishes", 2, {Key(kVkReturn)}, kStopped, 1, false},
        {"a closing parenthesis finishes", 1, {Char(')')}, kStopped, 1, false},
        {"double click then release finishes",
         1,
         {Mouse(kTKEventDoubleClick), Mouse(kTKEventMouseUp)},
         kStopped,
         1,
         false},
        {"a plain release does not", 1, {Mouse(kTKEventMouseUp)}, 1, 0, true},
        {"double click in extending is not consumed", 2, {Mouse(kTKEventDoubleClick)}, 2, 0, true},
    };
    ActiveRange(2, 2, 2, 2);
    for (const Road& road : roads) {
        controller_->BeginPointing(road.start, kSHPointNoShiftFinish, kSHPointModeActiveView, nullptr, 0);
        ASSERT_EQ(State(), road.start) << road.name;
        uint32_t consumed = 0;
        for (const Ev& e : road.events) consumed = Feed(e);
        EXPECT_EQ(State(), road.state) << road.name;
        EXPECT_EQ(consumed, road.consumed) << road.name;
        EXPECT_EQ(controller_->active != 0, road.stillPointing) << road.name;
        if (controller_->active) controller_->EndPointing(1, 1);
    }
}

TEST_F(Entry, ReleasingShiftAfterAShiftMoveFinishesWithEnter)
{
    ActiveRange(0, 0, 0, 0);
    controller_->BeginPointing(0, 0, kSHPointModeActiveView, nullptr, 0);
    Feed(Key(kVkRight, kTKModShift));
    EXPECT_EQ(controller_->machine->extendCommit, 1u);
    EXPECT_EQ(Feed(KeyUp(kVkShift)), 1u);
    EXPECT_EQ(controller_->active, 0u);
    EXPECT_EQ(controller_->machine->extendCommit, 0u);

    controller_->BeginPointing(0, kSHPointNoShiftFinish, kSHPointModeActiveView, nullptr, 0);
    Feed(Key(kVkRight, kTKModShift));
    EXPECT_EQ(controller_->machine->extendCommit, 0u) << "begin flag 0x100: Shift does not commit";
    EXPECT_EQ(Feed(KeyUp(kVkShift)), 0u);
}

TEST_F(Entry, BackspaceCollapsesTheEntryTargetToItsFirstCell)
{
    ActiveRange(0, 0, 0, 0);
    SHcRange* target = Range(1, 1, 3, 4);
    TKPointingFrame* frame = TKAppPointingFrame();
    frame->entryTarget = target;
    frame->hasEntryTarget = 1;
    controller_->BeginPointing(0, 0, kSHPointModeActiveView, nullptr, 0);
    EXPECT_EQ(Feed(Key(kVkBack)), 1u);
    EXPECT_EQ(TKGetActiveView(), target) << "the collapsed range is the selection";
    uint16_t extent[6];
    Extent(target, extent);
    EXPECT_EQ(extent[3], 1);
    EXPECT_EQ(extent[4], 1);
    EXPECT_EQ(Feed(Key(kVkBack)), 0u) << "the second Backspace deletes a character";
    EXPECT_EQ(Feed(Key(kVkBack)), 1u) << "a third collapses again";
    EXPECT_EQ(State(), kSHPointAtCell);
    EXPECT_EQ(controller_->active, 1u);
    frame->hasEntryTarget = 0;
    frame->entryTarget = nullptr;
}

TEST_F(Entry, EscapeEndsOnAPlainCellAndReturnsToTheCellPointerElsewhere)
{
    ws_->cellPointer = {4, 5, 0, 4, 5, 0};
    ActiveRange(0, 0, 2, 2);
    controller_->BeginPointing(0, 0, kSHPointModeActiveView, nullptr, 0);
    EXPECT_EQ(Feed(Key(kVkEscape)), 1u);
    EXPECT_EQ(controller_->active, 1u) << "a block: pointing goes on at the cell pointer";
    uint16_t extent[6];
    Extent(TKGetActiveView(), extent);
    EXPECT_EQ(extent[0], 4);
    EXPECT_EQ(extent[1], 5);
    EXPECT_EQ(extent[3], 4);

    SHItemSetPointingMark(TKGetActiveView(), false);
    EXPECT_EQ(Feed(Key(kVkEscape)), 1u);
    EXPECT_EQ(controller_->active, 0u) << "a plain cell: pointing ends";
    EXPECT_EQ(controller_->running, 0u);
    EXPECT_EQ(TKAppPointingFrame()->pointer, nullptr);
}

TEST_F(Entry, EscapeWithoutAnActiveItemFinishesWithConfirmation)
{
    controller_->BeginPointing(kSHPointAtCell, 0, kSHPointModeNoTarget, nullptr, 0);
    ASSERT_EQ(controller_->running, 1u);
    EXPECT_EQ(Feed(Key(kVkEscape)), 1u);
    EXPECT_EQ(controller_->active, 0u);
}

TEST_F(Entry, EightF4PressesCycleBackToTheFirstForm)
{
    SHcRange* start = ActiveRange(1, 1, 1, 1);
    const uint8_t first = start->holder.own.flags & 0x3F;
    sheetTool_->trackingWord = 1;
    controller_->BeginPointing(0, 0, kSHPointModeActiveView, nullptr, 0);
    uint8_t seen[8];
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(Feed(Key(kVkF4)), 1u) << i;
        TDcRange* now = SHRangeOf(TKGetActiveView());
        ASSERT_NE(now, nullptr);
        seen[i] = now->holder.own.flags & 0x3F;
        EXPECT_EQ(seen[i] & 0x7, (seen[i] >> 3) & 0x7) << "both corners advance together";
    }
    EXPECT_EQ(seen[7], first);
    EXPECT_NE(seen[0], first);
    EXPECT_EQ(controller_->active, 1u) << "F4 keeps pointing";
    sheetTool_->trackingWord = 0;
}

TEST_F(Entry, EndingScrollsTheEntryViewBackUnlessTheFrameKeepsIt)
{
    SHcViewData* view = NewViewData(ws_);
    std::optional<ProbePart> probe;
    probe.emplace(view, 1);
    view->firstColumn = 3;
    view->firstRow = 7;
    TKPointingFrame* frame = TKAppPointingFrame();
    frame->entryViewData = view;
    ActiveRange(0, 0, 0, 0);
    controller_->BeginPointing(0, 0, kSHPointModeActiveView, nullptr, 0);
    EXPECT_EQ(probe->messages.front(), kSHMsgSavePosition);
    controller_->EndPointing(1, 1);
    ASSERT_EQ(probe->scrolls.size(), 1u);
    EXPECT_EQ(probe->scrolls[0].kind, kSHScrollTo);
    EXPECT_EQ(probe->scrolls[0].column, 3u);
    EXPECT_EQ(probe->scrolls[0].row, 7u);
    EXPECT_EQ(SHRangeOf(TKGetActiveView())->holder.own.flags & 0x3F, 0x3F);

    frame->state = kTKFrameNoRestore;
    controller_->BeginPointing(0, 0, kSHPointModeActiveView, nullptr, 0);
    controller_->EndPointing(1, 0);
    EXPECT_EQ(probe->scrolls.size(), 1u);
    frame->state = 0;
    frame->entryViewData = nullptr;
    probe.reset();
    delete view;
}

TEST_F(Entry, ThePointedRangeAndAtTheEndTheEntryTargetComeIntoView)
{
    struct Shown {
        uint16_t column, row;
        uint32_t mode;
    };
    static std::vector<Shown> shown;
    shown.clear();
    SHSetRangeShowHook([](TKcViewData*, TDcRange* range, uint32_t mode) {
        uint16_t e[6] = {};
        SHGetRangeExtent(range, e);
        shown.push_back({e[0], e[1], mode});
    });
    SHcViewData* view = NewViewData(ws_);  // the view that shows the worksheet's ranges
    ws_->views.Insert(&view->viewLink, ws_->views.Last(), 0);
    ActiveRange(0, 0, 0, 0);
    SHcRange* target = Range(5, 40, 7, 42);
    TKPointingFrame* frame = TKAppPointingFrame();
    frame->entryTarget = target;
    frame->hasEntryTarget = 1;
    controller_->BeginPointing(0, 0, kSHPointModeActiveView, nullptr, 0);
    ASSERT_EQ(Feed(Key(kVkBack)), 1u);  // the target collapsed to F41 is the pointed range
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().column, 5);
    EXPECT_EQ(shown.back().row, 40);
    EXPECT_EQ(shown.back().mode & 0x2, 0u) << "its first cell";
    shown.clear();
    controller_->EndPointing(1, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].column, 5);
    EXPECT_EQ(shown[0].row, 40);
    EXPECT_NE(shown[0].mode & 0x2, 0u) << "the whole block";
    EXPECT_NE(shown[0].mode & 0x1, 0u) << "the focus stays with the entry";
    frame->hasEntryTarget = 0;
    frame->entryTarget = nullptr;
    SHSetRangeShowHook(nullptr);
    delete view;
}

TEST_F(Entry, DestroyingAPointingControllerEndsThePointing)
{
    ActiveRange(0, 0, 0, 0);
    controller_->BeginPointing(0, 0, kSHPointModeActiveView, nullptr, 0);
    controller_.reset();
    EXPECT_EQ(TKAppPointingFrame()->pointer, nullptr);
}

// Every worksheet view and entry field makes a controller: a machine whose construction never
// completed stayed in the kernel's table of open constructions, and once that table was full
// every new object failed for want of memory.
TEST_F(Entry, AControllerMadeAndDestroyedLeavesNoConstructionOpen)
{
    const size_t before = TKConstructionsInProgress();
    auto controller = std::make_unique<SHcEntryController>(nullptr);
    EXPECT_FALSE(TKUnderConstruction(controller->machine));
    EXPECT_EQ(TKConstructionsInProgress(), before);
    controller.reset();
    EXPECT_EQ(TKConstructionsInProgress(), before);
}

}  // namespace
