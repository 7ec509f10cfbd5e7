// The cell-entry edit fields and their entry mode machine, driven by keys typed into a headless
// in-cell field over a worksheet view: how an entry begins in LABEL, VALUE or EDIT, the keys
// that commit, cancel, switch modes and call functions, a refused formula kept for correction,
// words, pointing with the reference put in place of the selection, and completion.
#include "cellengine/cecellvalue.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tksched.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwstartup.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwview.h"
#include "platform/win32/w32input.h"
#include "sheet/model/shmovement.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeshow.h"
#include "sheet/range/shrangestartup.h"
#include "sheet/views/shcelleditor.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shentrymode.h"
#include "shell/base/vrdprefobject.h"
#include "testsupport/scratchfolder.h"
#include "testsupport/views/views_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int kVkF9 = 0x78;

// The worksheet view the field edits for: a table view that records the keys it is handed.
class SheetView final : public SHTableView, public TKSheetEditView {
public:
    using SHTableView::SHTableView;
    TKcWindow* ViewWindow() override { return this; }
    uint32_t EntryMode() override { return 0; }
    void BeginTracking() override {}
    void TellViewsCurrentCell() override {}
    void SetViewValue(uint32_t) override { fromEditor++; }
    uint32_t OnKey(TKEventRecord* event) override
    {
        keys.push_back(event->key.keyCode);
        return 1;
    }
    std::vector<uint16_t> keys;
    uint32_t fromEditor = 0;
};

class EntryField : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        ASSERT_EQ(TKWindowsStartup(), 0u);
        texts_ = W32RegisterModule("SHEETEN.DLL", nullptr, 0);
        ASSERT_TRUE(AttachTexts(texts_));
        previousMain_ = TKGetMainModule();
        TKSetMainModule(texts_);
        entry_ = {kSHToolId, kTKToolIdGiven, library_, library_, nullptr, sheetTool_};
        registry_.tools = &entry_;
        registry_.toolCount = registry_.toolCapacity = 1;
        previousRegistry_ = TKAppToolRegistry();
        TKSetAppToolRegistry(&registry_);
        scheduler_ = new (kTKAllocUnmanaged, kTKGeneralPool) TKcScheduler(nullptr, 200, 0);
        TKSetScheduler(scheduler_);
        SHRangeStartup();
        TKModalCount(2);
        host_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcFrame(kTKStyleVisible, 0, nullptr, nullptr, 0, 20, 20, 400, 200, "Sheet", nullptr,
                     kTKAllocUnmanaged, false);
        data_ = NewViewData(ws_);
        view_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            SheetView(kTKStyleVisible, host_, 0, 40, 400, 160, data_, kTKAllocUnmanaged);
        TKViewDataRegisterView(data_, view_, 0);
        sheetTool_->activeSheetView = view_;
        field_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TDcCellEditField(view_, kTKStyleVisible, 0, host_, nullptr, 1, 0, 0, 300, 24, kTKAllocUnmanaged);
        SHSetCursorCell(ws_, 0, 0);
        TKSetFocus(field_, 0);
        Pump();
    }
    void TearDown() override
    {
        TKWindowDestroy(field_, 0);
        sheetTool_->activeSheetView = nullptr;
        TKSetActiveView(nullptr);
        TKWindowDestroy(view_, 0);
        TKWindowDestroy(host_, 0);
        for (TKcTask* t = scheduler_->head; t;) {
            TKcTask* next = t->next;
            delete t;
            t = next;
        }
        delete data_;
        TKSetScheduler(nullptr);
        delete scheduler_;
        TKModalCount(2);
        SHRangeShutdown();
        TKSetAppToolRegistry(previousRegistry_);
        TKSetMainModule(previousMain_);
        TKWindowsShutdown();
        ViewsTest::TearDown();
    }
    // The SHEET tool's texts with the formula texts that formulas are written back with.
    static bool AttachTexts(uint32_t module)
    {
        const std::string root = VYN_SOURCE_ROOT;
        const std::string merged = ScratchRoot() + "/entryfield.strings";
        {
            std::ofstream out(merged);
            for (const char* file : {"/resources/en/formula.strings", "/resources/en/cellwords.strings",
                                     "/resources/en/sheettool.strings"})
                out << std::ifstream(root + file).rdbuf() << '\n';
        }
        const bool ok = AttachFormulaTexts(module, merged);
        std::remove(merged.c_str());
        return ok;
    }
    static void Pump()
    {
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    // Keys as a keyboard gives them, to the focus window.
    static void Type(const char* text)
    {
        W32InputText(text);
        Pump();
    }
    static void Stroke(int key, bool shift = false, bool control = false)
    {
        if (shift) W32InputKey(VK_SHIFT, true);
        if (control) W32InputKey(VK_CONTROL, true);
        W32InputKey(key, true);
        W32InputKey(key, false);
        if (control) W32InputKey(VK_CONTROL, false);
        if (shift) W32InputKey(VK_SHIFT, false);
        Pump();
    }
    std::string Text()
    {
        char text[600] = {};
        TKEditGetText(field_, text, sizeof text);
        return text;
    }
    std::pair<int32_t, int32_t> Selection()
    {
        int32_t start = 0, end = 0;
        field_->GetSelection(&start, &end);
        return {start, end};
    }
    uint16_t State() const { return field_->modeMachine->current; }
    void Drain()
    {
        for (int passes = 0; TKSchedulerDispatch(scheduler_, 1, 0) && passes < 100; ++passes) {}
    }
    CECellValue Cell(uint16_t column, uint16_t row)
    {
        CECellValue raw{};
        CEGetCellValueRecord(ws_->doc, row, column, 0, nullptr, &raw, kCEReadRecalc);
        return raw;
    }
    void Store(uint16_t column, uint16_t row, const char* text)
    {
        const uint16_t extent[6] = {column, row, 0, column, row, 0};
        SHcRange* range = SHRangeOver(ws_->doc, extent, 0);
        range->AddRef(0);
        ASSERT_EQ(SHRangeEnterData(range, text, 0), 0u) << text;
        range->Release(0);
    }
    // An entry in EDIT mode over the text, caret at its end.
    void EditWith(const char* text)
    {
        TKSetFocus(field_, 0);
        Stroke(VK_F2);
        ASSERT_EQ(State(), kSHEntryStateEdit);
        TKEditSetText(field_, text, 0);
        const int32_t end = int32_t(std::strlen(text));
        TKEditSelect(field_, end, end, 0);
    }
    bool EntryFlag() const { return TKAppActiveStates() & kSHAppEntryFlag; }

    uint32_t texts_ = 0;
    uint32_t previousMain_ = 0;
    char library_[8] = "SHEET";
    TKToolEntry entry_{};
    TKToolRegistry registry_;
    TKToolRegistry* previousRegistry_ = nullptr;
    TKcScheduler* scheduler_ = nullptr;
    TKcFrame* host_ = nullptr;  // its focus holder is the field or the view
    SHcViewData* data_ = nullptr;
    SheetView* view_ = nullptr;
    TDcCellEditField* field_ = nullptr;
};

TEST_F(EntryField, ATypedValueIsCommittedByEnterAndStoredOnTheNextPass)
{
    ASSERT_EQ(GetFocus(), field_->nativeWindow);
    EXPECT_EQ(State(), kSHEntryStateReady);
    Type("2");
    EXPECT_EQ(State(), kSHEntryStateValue);
    EXPECT_EQ(field_->mode, kSHEntryModeValue);
    EXPECT_EQ(sheetTool_->editTarget, field_);
    EXPECT_TRUE(EntryFlag());
    EXPECT_EQ(Text(), "2");
    Type("5");
    EXPECT_EQ(Text(), "25");
    Stroke(VK_RETURN);
    EXPECT_EQ(State(), kSHEntryStateReady);
    EXPECT_EQ(field_->mode, kSHEntryModeNone);
    EXPECT_EQ(sheetTool_->editTarget, nullptr);
    EXPECT_FALSE(EntryFlag());
    EXPECT_EQ(Text(), "") << "the field is empty before the cell changes";
    EXPECT_EQ(view_->keys, std::vector<uint16_t>{VK_RETURN}) << "Enter goes on to the view";
    EXPECT_EQ(view_->fromEditor, 1u);
    EXPECT_EQ(GetFocus(), view_->nativeWindow ? view_->nativeWindow : host_->nativeWindow);
    EXPECT_EQ(Cell(0, 0).kind, 0);
    Drain();
    EXPECT_EQ(Cell(0, 0).kind, kCEValueNumber);
    EXPECT_EQ(Cell(0, 0).payload.number, 25.0);
}

// Hears the application's entry notices.
class EntryNotices final : public TKcListenIface {
public:
    EntryNotices()
    {
        TKAppListen(this, kTKNoticeNotReady);
        TKAppListen(this, kTKNoticeReady);
    }
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        if (data == from) codes.push_back(code);  // the frames tell their readiness with these codes too
        return 0;
    }
    uintptr_t from = 0;
    std::vector<uint32_t> codes;
};

TEST_F(EntryField, AnEntryIsToldToTheApplicationAndShownOnTheFrames)
{
    auto* state = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(host_, nullptr, kTKAllocUnmanaged);
    EntryNotices notices;
    notices.from = reinterpret_cast<uintptr_t>(field_);
    Type("a");
    EXPECT_EQ(state->modes[kSHEntryModeLabel].counter, 1);
    EXPECT_FALSE(TKGetWindowApp()->flags & kTKAppNoEditFocus);
    Stroke(VK_F2);
    EXPECT_EQ(state->modes[kSHEntryModeLabel].counter, 0) << "the mode follows the group";
    EXPECT_EQ(state->modes[kSHEntryModeEdit].counter, 1);
    auto* later = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(view_, nullptr, kTKAllocUnmanaged);
    later->modes[kSHEntryModeEdit].counter = 0;  // a frame that came during the entry
    field_->busy = 1;  // as while pointing returns: the focus leaves without ending the entry
    TKSetFocus(view_, 0);
    field_->busy = 0;
    TKSetFocus(field_, 0);
    EXPECT_EQ(later->modes[kSHEntryModeEdit].counter, 1) << "the field shows its mode there on the focus";
    EXPECT_EQ(state->modes[kSHEntryModeEdit].counter, 1) << "and not twice where it shows";
    Stroke(VK_ESCAPE);
    Stroke(VK_ESCAPE);
    EXPECT_EQ(state->modes[kSHEntryModeEdit].counter, 0);
    EXPECT_EQ(later->modes[kSHEntryModeEdit].counter, 0);
    delete later;
    EXPECT_EQ(notices.codes, (std::vector<uint32_t>{kTKNoticeNotReady, kTKNoticeReady}));
    EXPECT_TRUE(TKGetWindowApp()->flags & kTKAppNoEditFocus) << "menu keys work again";
    TKAppUnlisten(&notices, kTKNoticeNotReady);
    TKAppUnlisten(&notices, kTKNoticeReady);
    delete state;
}

TEST_F(EntryField, TheFirstKeyChoosesTheMode)
{
    Store(0, 0, "+1+2");
    struct Case {
        const char* typed;  // null: F2
        uint16_t state;
        uint8_t mode;
        const char* text;
    } cases[] = {
        {"=", kSHEntryStateValue, kSHEntryModeValue, "="},
        {"7", kSHEntryStateValue, kSHEntryModeValue, "7"},
        {"+", kSHEntryStateValue, kSHEntryModeValue, "+"},
        {"a", kSHEntryStateLabel, kSHEntryModeLabel, "a"},
        {"'", kSHEntryStateLabel, kSHEntryModeLabel, "'"},
        {nullptr, kSHEntryStateEdit, kSHEntryModeEdit, "1+2"},
    };
    for (const Case& c : cases) {
        const char* name = c.typed ? c.typed : "F2";
        TKSetFocus(field_, 0);  // an ended entry gave the focus to the view
        if (c.typed)
            Type(c.typed);
        else
            Stroke(VK_F2);
        EXPECT_EQ(State(), c.state) << name;
        EXPECT_EQ(field_->mode, c.mode) << name;
        EXPECT_EQ(Text(), c.text) << name;
        EXPECT_EQ(TKModalCount(3), 1u) << name << ": leaving ready raises the modal count";
        Stroke(VK_ESCAPE);
        if (State() != kSHEntryStateReady) Stroke(VK_ESCAPE);
        EXPECT_EQ(State(), kSHEntryStateReady) << name;
        EXPECT_EQ(TKModalCount(3), 0u) << name;
    }
    Drain();
    EXPECT_EQ(Cell(0, 0).payload.number, 3.0) << "nothing was committed";
}

TEST_F(EntryField, EscapeInEditEmptiesTheTextFirstThenEndsTheEntry)
{
    Store(0, 0, "41");
    Stroke(VK_F2);
    EXPECT_EQ(Text(), "41");
    Stroke(VK_ESCAPE);
    EXPECT_EQ(State(), kSHEntryStateEdit);
    EXPECT_EQ(Text(), "");
    Stroke(VK_ESCAPE);
    EXPECT_EQ(State(), kSHEntryStateReady);
    EXPECT_FALSE(EntryFlag());
    EXPECT_TRUE(view_->keys.empty()) << "Escape is not passed on";
    Drain();
    EXPECT_EQ(Cell(0, 0).payload.number, 41.0);
}

TEST_F(EntryField, F2SwitchesBetweenEditAndTheModeTheTextBeginsWith)
{
    struct Case {
        const char* text;
        uint16_t state;
        uint8_t mode;
    } cases[] = {{"12", kSHEntryStateValue, kSHEntryModeValue},
                 {"abc", kSHEntryStateLabel, kSHEntryModeLabel}};
    for (const Case& c : cases) {
        EditWith(c.text);
        Stroke(VK_F2);
        EXPECT_EQ(State(), c.state) << c.text;
        EXPECT_EQ(field_->mode, c.mode) << c.text;
        Stroke(VK_F2);
        EXPECT_EQ(State(), kSHEntryStateEdit) << c.text << ": back to EDIT";
        EXPECT_EQ(field_->mode, kSHEntryModeEdit) << c.text;
        Stroke(VK_ESCAPE);
        Stroke(VK_ESCAPE);
    }
}

TEST_F(EntryField, F2OnAnEmptyEditEndsTheEntryAtOnce)
{
    EditWith("");
    Stroke(VK_F2);
    EXPECT_EQ(State(), kSHEntryStateReady) << "no entry waits for the next event";
    EXPECT_EQ(field_->mode, kSHEntryModeNone);
    EXPECT_FALSE(EntryFlag());
    EXPECT_EQ(sheetTool_->editTarget, nullptr);
    EXPECT_EQ(TKModalCount(3), 0u);
    TKSetFocus(field_, 0);
    Type("5");
    EXPECT_EQ(State(), kSHEntryStateValue) << "the next key starts an entry of its own";
}

TEST_F(EntryField, ARefusedFormulaStaysInEditWithTheCaretAtTheError)
{
    Type("+1+");
    ASSERT_EQ(State(), kSHEntryStateValue);
    Stroke(VK_RETURN);
    EXPECT_EQ(State(), kSHEntryStateEdit);
    EXPECT_EQ(field_->mode, kSHEntryModeEdit);
    EXPECT_EQ(Text(), "+1+");
    EXPECT_EQ(ws_->entryErrorOffset, 4u) << "the check with the closing character added stopped after it";
    EXPECT_EQ(Selection(), std::make_pair(3, 3)) << "the caret at the error, within the text";
    EXPECT_TRUE(view_->keys.empty()) << "a refused entry passes nothing on";
    EXPECT_EQ(scheduler_->head, nullptr);
    Type("2");
    Stroke(VK_RETURN);
    EXPECT_EQ(State(), kSHEntryStateReady);
    Drain();
    EXPECT_EQ(Cell(0, 0).payload.number, 3.0);
}

// The commit raises on a protected cell: the machine resets and the entry ends at once, leaving
// no entry flag, mode or modal count behind.
TEST_F(EntryField, AnErrorInAnActionEndsTheEntryAtOnce)
{
    SHFormatChange protect{0x80, 0x80, 0, 0};
    cadb_->formatLayer->SetSheets(0, 0, 0, 0, 0, 0, &protect, false, false, false, false);
    SHSheetInfoChange on;
    on.mask = kSHInfoDisplayOptions;
    on.displayOptions = cadb_->displayContext->displayOptions | kSHOptProtected;
    cadb_->displayContext->SetSheets(0, 0, on, false);
    Type("5");
    ASSERT_EQ(State(), kSHEntryStateValue);
    Stroke(VK_RETURN);
    EXPECT_EQ(State(), kSHEntryStateReady);
    EXPECT_EQ(field_->mode, kSHEntryModeNone);
    EXPECT_FALSE(EntryFlag());
    EXPECT_EQ(sheetTool_->editTarget, nullptr);
    EXPECT_EQ(TKModalCount(3), 0u);
    EXPECT_EQ(scheduler_->head, nullptr);
    TKSetFocus(field_, 0);
    Type("6");
    EXPECT_EQ(State(), kSHEntryStateValue) << "the field takes the next entry";
    Stroke(VK_ESCAPE);
    EXPECT_EQ(Cell(0, 0).kind, 0);
}

TEST_F(EntryField, F4CyclesTheAbsoluteFormsOfTheReferenceAtTheCaret)
{
    Type("+A1");
    Stroke(VK_F4);
    EXPECT_EQ(Text(), "+$A$1");
    EXPECT_EQ(Selection(), std::make_pair(1, 5)) << "the new form is selected";
    Stroke(VK_F4);
    const std::string first = Text();
    std::set<std::string> forms;
    for (int i = 0; i < 8; ++i) {
        forms.insert(Text());
        Stroke(VK_F4);
    }
    EXPECT_EQ(Text(), first) << "eight presses come round to the form they began with";
    EXPECT_EQ(forms.size(), 8u) << "through eight different forms";
    EXPECT_EQ(State(), kSHEntryStateValue);
}

TEST_F(EntryField, F9ComputesTheEntryOrPutsTheCaretAtItsError)
{
    Store(0, 1, "4");
    SHSetCursorCell(ws_, 0, 0);
    Type("+A2*3");
    Stroke(kVkF9);
    EXPECT_EQ(Text(), "12");
    EXPECT_EQ(Selection(), std::make_pair(2, 2));
    TKEditSetText(field_, "+(2*", 0);
    Stroke(kVkF9);
    EXPECT_EQ(Text(), "+(2*") << "an error keeps the text";
    const auto at = Selection();
    EXPECT_EQ(at.first, at.second);
    EXPECT_LE(at.first, 4);
    EXPECT_EQ(State(), kSHEntryStateValue);
}

TEST_F(EntryField, CtrlLeftAndRightMoveByFormulaWords)
{
    EditWith("+SUM(A1:B2)*3");
    const int32_t left[] = {12, 11, 5, 1, 0};
    for (int32_t at : left) {
        Stroke(VK_LEFT, false, true);
        EXPECT_EQ(Selection(), std::make_pair(at, at)) << "left to " << at;
    }
    const int32_t right[] = {1, 5, 11, 12, 13};
    for (int32_t at : right) {
        Stroke(VK_RIGHT, false, true);
        EXPECT_EQ(Selection(), std::make_pair(at, at)) << "right to " << at;
    }
    Stroke(VK_LEFT, true, true);
    EXPECT_EQ(Selection(), std::make_pair(12, 13)) << "Shift extends";
}

TEST_F(EntryField, SelectArgumentSelectsTheFirstArgumentOfAFunction)
{
    EditWith("@SUM(list)");
    field_->SelectArgument(0);
    EXPECT_EQ(Selection(), std::make_pair(5, 9));
    TKEditSetText(field_, "@PI", 0);
    field_->SelectArgument(0);
    EXPECT_EQ(Selection(), std::make_pair(3, 3)) << "without an argument the caret goes to the end";
}

TEST_F(EntryField, PointingMayStartAfterAnOperatorOrASeparator)
{
    struct Case {
        const char* text;
        int32_t start, end;
        bool points;
    } cases[] = {
        {"+1+", 3, 3, true},  {"+1", 2, 2, false},   {"+(", 2, 2, true},    {"+1;", 3, 3, true},
        {"+2*)", 3, 3, true}, {"+2*3", 3, 3, false}, {"abc+", 4, 4, false}, {"+", 0, 0, false},
        {"+A1+", 1, 3, true}, {"+.A1", 2, 4, false},
    };
    EditWith("");
    for (const Case& c : cases) {
        TKEditSetText(field_, c.text, 0);
        TKEditSelect(field_, c.start, c.end, 0);
        EXPECT_EQ(field_->CanPointingStart(), c.points) << c.text;
    }
    EXPECT_FALSE(field_->CanPointingStart() && field_->pointedRange);
    TKEditSetText(field_, "+B2+", 0);
    TKEditSelect(field_, 1, 3, 0);
    ASSERT_TRUE(field_->CanPointingStart());
    EXPECT_NE(field_->pointedRange, nullptr) << "a selected reference is the range pointing replaces";
    TKEditSetText(field_, "", 0);
    EXPECT_FALSE(field_->CanPointingStart()) << "an empty field does not point";
}

// The reference of the selection goes in place of the selected text when the text stays within
// 512 characters counting the selection out.
TEST_F(EntryField, ThePointedReferenceReplacesTheSelectionWithinTheLimit)
{
    const uint16_t b3[6] = {1, 2, 0, 1, 2, 0};
    SHcRange* range = SHRangeOver(ws_->doc, b3, 0);
    range->AddRef(0);
    TKSetActiveView(range);
    EditWith("");
    field_->controller.active = 1;
    std::string text = "+" + std::string(506, '1') + "+A1";  // 510 characters
    TKEditSetText(field_, text.c_str(), 0);
    TKEditSelect(field_, 508, 510, 0);
    EXPECT_EQ(field_->controller.SelectionChanged(kTKEventActivated), 1u);
    EXPECT_EQ(Text(), text.substr(0, 508) + "B3");
    EXPECT_EQ(Selection(), std::make_pair(508, 510)) << "the inserted reference is selected";
    text = "+" + std::string(509, '1') + "+";  // 511 characters
    TKEditSetText(field_, text.c_str(), 0);
    TKEditSelect(field_, 511, 511, 0);
    EXPECT_EQ(field_->controller.SelectionChanged(kTKEventActivated), 0u);
    EXPECT_EQ(Text(), text) << "a reference that does not fit is not put in";
    field_->controller.active = 0;
    TKSetActiveView(nullptr);
    range->Release(0);
}

// The view's part is played here: it moves the selection on the keys pointing hands it and
// tells the field's controller that the selection changed.
TEST_F(EntryField, AnArrowKeyAfterAnOperatorPointsAndEnterCommitsTheFormula)
{
    Store(0, 0, "2");
    SHSetCursorCell(ws_, 0, 1);
    const uint16_t a1[6] = {0, 0, 0, 0, 0, 0};
    const uint16_t a2[6] = {0, 1, 0, 0, 1, 0};
    SHcRange* above = SHRangeOver(ws_->doc, a1, 0);
    SHcRange* here = SHRangeOver(ws_->doc, a2, 0);
    for (SHcRange* r : {above, here}) {
        r->AddRef(0);
        SHItemSetPointingMark(r, false);
    }
    TKSetActiveView(here);
    Type("+");
    TKEventRecord up(kTKEventChar);
    up.target = field_;
    up.key.flags = kTKKeyHasCode;
    up.key.keyCode = VK_UP;
    EXPECT_EQ(TKWindowDispatchEvent(field_, &up), 1u);
    EXPECT_EQ(field_->controller.active, 1u) << "the key began pointing";
    EXPECT_EQ(view_->keys, std::vector<uint16_t>{VK_UP}) << "the move goes to the view";
    TKSetActiveView(above);
    EXPECT_EQ(field_->controller.part.OnNotice(kTKEventActivated), 1u);
    EXPECT_EQ(Text(), "+A1");
    TKEditSelect(field_, 3, 3, 0);
    TKEventRecord times(kTKEventChar);  // as the view hands on the key it was typed into
    times.target = field_;
    times.key.flags = kTKKeyHasChar;
    times.key.character = '*';
    EXPECT_EQ(TKWindowDispatchEvent(field_, &times), 1u);
    EXPECT_EQ(field_->controller.active, 0u) << "an operator ends pointing";
    EXPECT_EQ(GetFocus(), field_->nativeWindow) << "the field has the focus back";
    Type("3");
    EXPECT_EQ(Text(), "+A1*3");
    EXPECT_EQ(State(), kSHEntryStateValue);
    Stroke(VK_RETURN);
    EXPECT_EQ(State(), kSHEntryStateReady);
    Drain();
    EXPECT_NE(Cell(0, 1).kind & kCEValueFromFormula, 0);
    EXPECT_EQ(Cell(0, 1).payload.number, 6.0);
    TKSetActiveView(nullptr);
    above->Release(0);
    here->Release(0);
}

TEST_F(EntryField, ReturningFromPointingShowsTheEntrysCell)
{
    static std::vector<std::pair<uint16_t, uint16_t>> shown;
    shown.clear();
    SHSetRangeShowHook([](TKcViewData*, TDcRange* range, uint32_t) {
        uint16_t e[6] = {};
        SHGetRangeExtent(range, e);
        shown.emplace_back(e[0], e[1]);
    });
    SHcViewData* data = nullptr;
    if (ws_->views.First() == &ws_->views.sentinel) {  // a view that shows the worksheet's ranges
        data = NewViewData(ws_);
        ws_->views.Insert(&data->viewLink, ws_->views.Last(), 0);
    }
    SHSetCursorCell(ws_, 2, 4);
    const uint16_t c5[6] = {2, 4, 0, 2, 4, 0}, a1[6] = {0, 0, 0, 0, 0, 0};
    SHcRange* here = SHRangeOver(ws_->doc, c5, 0);
    SHcRange* far = SHRangeOver(ws_->doc, a1, 0);
    for (SHcRange* r : {here, far}) {
        r->AddRef(0);
        SHItemSetPointingMark(r, false);
    }
    TKSetActiveView(here);
    field_->editCell = {2, 4, 0};  // as the in-cell editor opened over C5 sets it
    Type("+");
    TKEventRecord up(kTKEventChar);
    up.target = field_;
    up.key.flags = kTKKeyHasCode;
    up.key.keyCode = VK_UP;
    TKWindowDispatchEvent(field_, &up);
    ASSERT_EQ(field_->controller.active, 1u);
    TKSetActiveView(far);
    field_->controller.part.OnNotice(kTKEventActivated);
    shown.clear();
    Type("*");  // an operator ends pointing
    EXPECT_EQ(field_->controller.active, 0u);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), (std::pair<uint16_t, uint16_t>{2, 4})) << "C5, where the entry goes";
    Stroke(VK_ESCAPE);
    Stroke(VK_ESCAPE);
    TKSetActiveView(nullptr);
    here->Release(0);
    far->Release(0);
    SHSetRangeShowHook(nullptr);
    delete data;
}

TEST_F(EntryField, InLabelAnArrowCommitsAndMovesOnInTheView)
{
    Type("a");
    Stroke(VK_DOWN);
    EXPECT_EQ(State(), kSHEntryStateReady);
    EXPECT_EQ(view_->keys, std::vector<uint16_t>{VK_DOWN});
    Drain();
    EXPECT_EQ(Cell(0, 0).kind, kCEValueString);
}

TEST_F(EntryField, TypingCompletesTheNextItemOfTheSeriesAbove)
{
    VRDPreferenceObject preferences = *VRDPreferences();
    preferences.optionByte |= kVRDPrefCompletion;
    VRDSetPreferences(&preferences);
    Store(0, 0, "Item 9");
    SHSetCursorCell(ws_, 0, 1);
    Type("I");
    EXPECT_EQ(Text(), "Item 10");
    EXPECT_EQ(Selection(), std::make_pair(1, 7)) << "the completed part is selected";
    Type("t");
    EXPECT_EQ(Text(), "Item 10");
    EXPECT_EQ(Selection(), std::make_pair(2, 7));
    Type("x");
    EXPECT_EQ(Text(), "Itx") << "a character that breaks the match is typed";
    EXPECT_EQ(field_->completion, nullptr);
    Stroke(VK_ESCAPE);
    VRDSetPreferences(nullptr);
}

TEST_F(EntryField, TheCancelNoticeEndsARunningEntry)
{
    Type("7");
    ASSERT_EQ(State(), kSHEntryStateValue);
    TKNoticeHub()->PostNotice(kTKNoticeUserBreak, 0);
    EXPECT_EQ(State(), kSHEntryStateReady);
    EXPECT_FALSE(EntryFlag());
    Drain();
    EXPECT_EQ(Cell(0, 0).kind, 0) << "nothing committed";
}

}  // namespace

// The edit console's contents box and its contents editor over a worksheet selection.
class ConsoleEntry : public EntryField {
protected:
    void SetUp() override
    {
        EntryField::SetUp();
        console_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TDcEditConsole(TKBarCreation{nullptr, host_, host_, 0}, "Sans", 0);
        console_->Resize(380, 30, 0);
        console_->inBarRect = {40, 4, 200, 20};
        for (uint16_t id : {kSHConsoleCancel, kSHConsoleConfirm}) {
            auto* button = new (kTKAllocUnmanaged, kTKGeneralPool)
                TKcEdit(0, 0, console_, console_, nullptr, id, 250, 4, 20, 20, kTKAllocUnmanaged);
            buttons_.push_back(button);
        }
        box_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TDcConsoleField(console_, kTKStyleVisible, 0, console_, console_, kSHConsoleFirstChild, 40, 4,
                            200, 20, kTKAllocUnmanaged);
        editor_ = new (kTKAllocUnmanaged, kTKGeneralPool) TDcConsoleField(
            console_, 0, kTKEditPopup, nullptr, console_, 506, 0, 0, 200, 20, kTKAllocUnmanaged);
        console_->inBarEdit = box_;
        console_->floatingEdit = editor_;
        const uint16_t a1[6] = {0, 0, 0, 0, 0, 0};
        selection_ = SHRangeOver(ws_->doc, a1, 0);
        selection_->AddRef(0);
        SHItemSetPointingMark(selection_, false);
        TKSetActiveView(selection_);
    }
    void TearDown() override
    {
        TKSetActiveView(nullptr);
        selection_->Release(0);
        console_->inBarEdit = console_->floatingEdit = nullptr;
        TKWindowDestroy(editor_, 0);
        TKWindowDestroy(box_, 0);
        for (TKcEdit* b : buttons_) TKWindowDestroy(b, 0);
        delete console_;
        EntryField::TearDown();
    }
    void Click()
    {
        TKEventRecord press(kTKEventMouseDown);
        press.mouse.buttons = kTKButtonPress | kTKButtonLeft;
        TKWindowDispatchEvent(box_, &press);
    }
    void Button(uint16_t id)
    {
        TKEventRecord notice(kTKEventNotice);
        notice.notice.senderId = id;
        TKWindowDispatchEvent(editor_, &notice);
    }
    bool ButtonsShown() const { return buttons_[0]->Visible() && buttons_[1]->Visible(); }
    bool ButtonsHidden() const { return !buttons_[0]->Visible() && !buttons_[1]->Visible(); }

    TDcEditConsole* console_ = nullptr;
    std::vector<TKcEdit*> buttons_;
    TDcConsoleField* box_ = nullptr;
    TDcConsoleField* editor_ = nullptr;
    SHcRange* selection_ = nullptr;
};

TEST_F(ConsoleEntry, AClickOnTheBoxEditsInTheEditorAndTheConfirmButtonActsAsEnter)
{
    TKEditSetText(box_, "12", 0);
    ASSERT_TRUE(ButtonsHidden());
    Click();
    EXPECT_TRUE(editor_->Visible());
    EXPECT_TRUE(editor_->placed);
    EXPECT_TRUE(ButtonsShown());
    EXPECT_EQ(GetFocus(), editor_->nativeWindow);
    EXPECT_EQ(editor_->modeMachine->current, kSHEntryStateEdit) << "the press began an entry in EDIT";
    char text[16] = {};
    TKEditGetText(editor_, text, sizeof text);
    EXPECT_STREQ(text, "12") << "the editor took the box's text";
    Button(kSHConsoleConfirm);
    EXPECT_EQ(editor_->modeMachine->current, kSHEntryStateReady);
    EXPECT_FALSE(editor_->Visible());
    EXPECT_TRUE(ButtonsHidden());
    Drain();
    EXPECT_EQ(Cell(0, 0).payload.number, 12.0);
}

TEST_F(ConsoleEntry, TheCancelButtonActsAsEscapeAndStoresNothing)
{
    TKEditSetText(box_, "12", 0);
    Click();
    Button(kSHConsoleCancel);
    EXPECT_EQ(editor_->modeMachine->current, kSHEntryStateReady);
    EXPECT_FALSE(editor_->Visible());
    EXPECT_TRUE(ButtonsHidden());
    Drain();
    EXPECT_EQ(Cell(0, 0).kind, 0);
}

TEST_F(ConsoleEntry, AProtectedCellRefusesEditing)
{
    SHFormatChange protect{0x80, 0x80, 0, 0};
    cadb_->formatLayer->SetSheets(0, 0, 0, 0, 0, 0, &protect, false, false, false, false);
    SHSheetInfoChange on;
    on.mask = kSHInfoDisplayOptions;
    on.displayOptions = cadb_->displayContext->displayOptions | kSHOptProtected;
    cadb_->displayContext->SetSheets(0, 0, on, false);
    EXPECT_FALSE(box_->MayEdit());
    Click();
    EXPECT_FALSE(editor_->Visible());
    EXPECT_TRUE(ButtonsHidden());
    EXPECT_EQ(editor_->mode, kSHEntryModeNone);
}

// The in-cell field inside the in-cell editor: the entry's cell is the editor's.
TEST_F(EntryField, InTheInCellEditorTheEntryIsForTheEditorsCell)
{
    auto* editor = new (kTKAllocUnmanaged, kTKGeneralPool)
        TDcCellEditor(kTKStyleVisible, 0, host_, host_, 2, 0, 60, 120, 24, kTKAllocUnmanaged);
    delete editor->field;
    auto* field = new (kTKAllocUnmanaged, kTKGeneralPool)
        TDcCellEditField(view_, kTKStyleVisible, 0, editor, editor, 2, 0, 0, 120, 24, kTKAllocUnmanaged);
    editor->field = field;
    editor->cell = {1, 1, 0};
    Store(1, 1, "41");
    TKSetFocus(field, 0);
    Stroke(VK_F2);
    EXPECT_EQ(field->modeMachine->current, kSHEntryStateEdit);
    char text[16] = {};
    TKEditGetText(field, text, sizeof text);
    EXPECT_STREQ(text, "41") << "the editor's cell's contents";
    EXPECT_EQ(GetFocus(), field->nativeWindow);
    Type("5");
    Stroke(VK_RETURN);
    EXPECT_EQ(field->modeMachine->current, kSHEntryStateReady);
    Drain();
    EXPECT_EQ(Cell(1, 1).payload.number, 415.0);
    EXPECT_EQ(Cell(0, 0).kind, 0) << "not the cell pointer's cell";
    delete editor;
}
