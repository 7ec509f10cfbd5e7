// The commit of an entry: the check without storing, the completion of a formula left open at
// its end, the "DeferSetProp" task that stores the text on the next scheduler pass with the
// modal count raised while it waits and then puts a synonym label's formula beside its numbers,
// and a refused text that stays in the field.
#include "cellengine/cecellvalue.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tksched.h"
#include "framework/windows/tkwedit.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwstartup.h"
#include "framework/windows/tkwsys.h"
#include "platform/win32/w32registry.h"
#include "sheet/range/shrangestartup.h"
#include "sheet/views/shsheetviewcommit.h"
#include "shell/base/vrdlanguage.h"
#include "testsupport/scratchfolder.h"
#include "testsupport/sheet/built_resources.h"
#include "testsupport/sheet/zintlabel_app.h"
#include "testsupport/views/views_fixture.h"

#include <string>

namespace {

// Commits texts from a real edit field and looks at the cell before and after the scheduler has
// run. CommitAt fills the field and commits it, an accepted text leaves a task in the scheduler,
// Drain runs the passes and Cell reads the result back. A test that skips Drain therefore sees the
// cell as it was before the entry. The fixture needs the scheduler in place before the first
// commit, and the field needs its host window, so TearDown takes them apart from the field
// outwards.
class Commit : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        ASSERT_EQ(TKWindowsStartup(), 0u);
        scheduler_ = new (kTKAllocUnmanaged, kTKGeneralPool) TKcScheduler(nullptr, 200, 0);
        TKSetScheduler(scheduler_);
        view_ = NewViewData(ws_);
        host_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcSysWindow(kTKStyleVisible, nullptr, nullptr, nullptr, 0, 0, 0, 300, 100, kTKAllocUnmanaged);
        // The style and state bits are set before CreateContext so that they are in place when the
        // context is made. The host has no parent, hence a popup window.
        host_->nativeStyle |= WS_POPUP;
        host_->state |= kTKStateOwnContext;
        host_->CreateContext();
        field_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcEdit(kTKStyleVisible, 0, host_, nullptr, nullptr, 1, 0, 0, 200, 24, kTKAllocUnmanaged);
        TKModalCount(2);
        SHRangeStartup();
    }
    void TearDown() override
    {
        SHRangeShutdown();
        // The field was created inside the host, so it is destroyed first.
        TKWindowDestroy(field_, 0);
        TKWindowDestroy(host_, 0);
        delete view_;
        // A test that stops at a failed assertion can leave tasks queued. They are deleted before
        // the scheduler that lists them, and next is read first because t cannot be read after its
        // deletion.
        for (TKcTask* t = scheduler_->head; t;) {
            TKcTask* next = t->next;
            delete t;
            t = next;
        }
        TKSetScheduler(nullptr);
        delete scheduler_;
        TKModalCount(2);
        TKWindowsShutdown();
        ViewsTest::TearDown();
    }
    std::string FieldText()
    {
        char text[600] = {};
        TKEditGetText(field_, text, sizeof text);
        return text;
    }
    // Commits on sheet 0. Zero means the text was accepted and its storing is pending; any other
    // value means it was refused.
    uint32_t CommitAt(uint16_t column, uint16_t row, const char* text)
    {
        TKEditSetText(field_, text, 0);
        return SHViewCommitEntry(view_, SHCellTriple{column, row, 0}, field_);
    }
    void Drain()
    {
        // Runs passes for as long as the dispatcher reports work. The limit of 100 turns a task
        // that never finishes into a failed check instead of a hang.
        for (int passes = 0; TKSchedulerDispatch(scheduler_, 1, 0) && passes < 100; ++passes) {}
    }
    CECellValue Cell(uint16_t column, uint16_t row)
    {
        CECellValue raw{};
        // This call takes the row before the column, the reverse of the helper's own parameters.
        // Reading with recalculation gives formula cells their current value.
        CEGetCellValueRecord(ws_->doc, row, column, 0, nullptr, &raw, kCEReadRecalc);
        return raw;
    }

    TKcScheduler* scheduler_ = nullptr;
    SHcViewData* view_ = nullptr;
    TKcSysWindow* host_ = nullptr;
    TKcEdit* field_ = nullptr;
};

TEST_F(Commit, ACheckedEntryIsStoredOnTheNextPass)
{
    ASSERT_EQ(CommitAt(0, 0, "2"), 0u);
    EXPECT_EQ(FieldText(), "") << "the field is empty before the cell changes";
    EXPECT_EQ(Cell(0, 0).kind, 0) << "nothing stored yet";
    EXPECT_EQ(TKModalCount(3), 1u) << "the modal count is raised while the task waits";
    ASSERT_NE(scheduler_->head, nullptr);
    EXPECT_STREQ(scheduler_->head->name, "DeferSetProp");
    Drain();
    CECellValue a1 = Cell(0, 0);
    EXPECT_EQ(a1.kind, 1);
    EXPECT_EQ(a1.payload.number, 2.0);
    EXPECT_EQ(TKModalCount(3), 0u);
    EXPECT_EQ(scheduler_->head, nullptr) << "the one-shot task is gone";

    // A1 still holds the 2 from above, so the formula gives 2 * 3 = 6. The formula flag is
    // combined with the value's kind, which is why it is tested with a mask and not by equality.
    ASSERT_EQ(CommitAt(0, 1, "+A1*3"), 0u);
    Drain();
    CECellValue a2 = Cell(0, 1);
    EXPECT_NE(a2.kind & kCEValueFromFormula, 0);
    EXPECT_EQ(a2.payload.number, 6.0);
}

TEST_F(Commit, AFormulaOpenAtItsEndIsClosedOnce)
{
    // One closing parenthesis is missing; with it added the text is +(1+2), which gives 3.
    ASSERT_EQ(CommitAt(1, 0, "+(1+2"), 0u);
    Drain();
    CECellValue b1 = Cell(1, 0);
    EXPECT_NE(b1.kind & kCEValueFromFormula, 0);
    EXPECT_EQ(b1.payload.number, 3.0);
}

TEST_F(Commit, ARefusedTextStaysInTheField)
{
    // The first lacks an operand, the second is broken before its end, and the third lacks two
    // parentheses, where one added at the end is not enough.
    const char* refused[] = {"+1+", "+(1+)2", "+((1"};
    for (const char* text : refused) {
        EXPECT_NE(CommitAt(2, 0, text), 0u) << text;
        EXPECT_EQ(FieldText(), text);
        EXPECT_EQ(scheduler_->head, nullptr) << text << ": no task";
        EXPECT_EQ(TKModalCount(3), 0u);
    }
}

// With its own user registry: the label-synonym preference is on until the registry says no.
TEST_F(Commit, ALabelOfTheSynonymListsGetsItsFormulaBesideTheNumbersWhileThePreferenceIsOn)
{
    ScratchFolder folder("vyn-commit");
    // The registry is read again after the folder changes, so the preference written further down
    // lands in the scratch folder.
    folder.SetEnv("XDG_CONFIG_HOME", folder.Path());
    W32RegReload();
    VRDSetLanguageFolder(BuiltResourceFolder());
    auto* app = new (kTKAllocUnmanaged, kTKGeneralPool) ZintLabelAppl;
    app->Add("Total", "@SUM({range})");
    // Puts 5 into the first two rows of the column right of the label, then the label into the
    // third row. For column 0 that is B1, B2 and A3, and B3 is expected to hold 5 + 5 = 10.
    auto total = [&](uint16_t column) {
        for (uint16_t row : {0, 1}) {
            ASSERT_EQ(CommitAt(uint16_t(column + 1), row, "5"), 0u);
            Drain();
        }
        ASSERT_EQ(CommitAt(column, 2, "Total"), 0u);
        Drain();
        EXPECT_EQ(Cell(column, 2).kind, kCEValueString);
    };
    total(0);
    CECellValue sum = Cell(1, 2);
    EXPECT_NE(sum.kind & kCEValueFromFormula, 0) << "B3 holds the label's formula";
    EXPECT_EQ(sum.payload.number, 10.0);
    TKUndoPerform(nullptr);
    EXPECT_EQ(Cell(1, 2).kind, kCEValueBlank) << "one undo takes back the entry with its formula";
    EXPECT_EQ(Cell(0, 2).kind, kCEValueBlank);

    TKRegData off{};
    // Only the first 32-bit value of the record is written, a zero, which turns the preference
    // off. The second run uses columns E and F, so nothing from the first can be mistaken for its
    // result.
    ASSERT_EQ(TKRegWrite(14, &off, sizeof(uint32_t), true), 1);
    total(4);
    EXPECT_EQ(Cell(5, 2).kind, kCEValueBlank) << "the preference is off";
    delete app;
    VRDSetLanguageFolder("");
    W32RegReload();
}

}  // namespace
