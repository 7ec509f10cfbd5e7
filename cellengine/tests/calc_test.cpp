// The calculation object: its settings mirrored into the store, the four tasks registered and
// run by the scheduler (automatic recalculation after a change, manual recalculation on
// command), a long recalculation that gives way when another task falls due and resumes where
// it stopped, and the priority boost.
#include "cellengine/ceaddin.h"
#include "cellengine/cenames.h"
#include "cellengine/cestorehooks.h"
#include "core/cellmgr/cmlinks.h"
#include "core/cellmgr/cmnameindex.h"
#include "core/cellmgr/cmnames.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmsyntax.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tksched.h"
#include "platform/win32/w32clock.h"
#include "platform/win32/w32message.h"
#include "testsupport/engine/folder_fixture.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Tests drive the calculation object by hand: an edit through Number or Formula makes tasks ready,
// Drain runs the scheduler until it has nothing to run, and the values are read back. Time comes
// from the test clock, so a period passes when a test steps the clock. The order in SetUp and
// TearDown has to be kept: the scheduler exists before the tool makes its tasks, and it is deleted
// after them.
class CalcTest : public FolderTest {
protected:
    void SetUp() override
    {
        W32ClockSetTest(100000);
        // The application's scheduler is there before the calculation object makes its tasks.
        TKMMInit();
        scheduler_ = new (kTKAllocUnmanaged, kTKGeneralPool) TKcScheduler(nullptr, 200, 0);
        TKSetScheduler(scheduler_);
        FolderTest::SetUp();
        calc_ = tool_->EnsureCalc();
        // Runs whatever the set-up left ready, so that a test starts with a settled scheduler.
        Drain();
    }
    void TearDown() override
    {
        // Tests that register add-ins leave their removal to this line, which also runs when an
        // ASSERT ended the test early.
        CESetScriptServices(nullptr);
        // The calculation object's tasks go with the tool, before the scheduler.
        delete other_;
        delete folder_;
        delete tool_;
        // Cleared because the base class's TearDown still runs below and must not meet pointers to
        // deleted objects.
        other_ = folder_ = nullptr;
        tool_ = nullptr;
        // Tasks still on the list here are ones a test made and did not delete, for example after
        // a failed ASSERT. The next link is read first because deleting the task takes the link
        // with it.
        for (TKcTask* t = scheduler_->head; t;) {
            TKcTask* next = t->next;
            delete t;
            t = next;
        }
        delete scheduler_;
        W32ClockUseSystem();
        FolderTest::TearDown();
    }
    // Passes of the scheduler until none runs anything: what the application's loop does.
    int Drain()
    {
        // The count leaves out the final pass that found nothing to run. The bound of 1000 keeps a
        // task that stays ready from hanging the test.
        int passes = 0;
        while (TKSchedulerDispatch(scheduler_, 1, 0) && passes < 1000) ++passes;
        return passes;
    }
    uint16_t Setting(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        calc_->Access(&v, id, kCEModeGet);
        // Narrowed to 16 bits, the width in which Set hands a setting over.
        return uint16_t(TKValueLong(&v));
    }
    void Set(uint32_t id, uint16_t value)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, value, kTKValShort);
        calc_->Access(&v, id, kCEModeSet);
    }

    TKcScheduler* scheduler_ = nullptr;
    FPcCalc* calc_ = nullptr;
};

TEST_F(CalcTest, TheCalculationObjectMakesAndRegistersItsFourTasks)
{
    const char* names[] = {"Relink", "Recalc", "CPA Cleanup", "Name Cleanup"};
    const uint8_t priorities[] = {250, 251, 252, 253};
    // The index in calc_->tasks is the task's identity, so both tables above must follow the order
    // of the kCETask constants. A smaller priority number goes first: Relink at 250 is ahead of
    // Recalc at 251.
    for (uint32_t i = 0; i < kCETaskCount; ++i) {
        ASSERT_NE(calc_->tasks[i], nullptr);
        EXPECT_STREQ(calc_->tasks[i]->name, names[i]);
        EXPECT_EQ(calc_->tasks[i]->priority, priorities[i]);
        EXPECT_EQ(calc_->tasks[i]->scheduler, scheduler_);
    }
    // Nothing has been edited here, so this shows the bare cycle: activation makes the task ready,
    // and its run takes it out of the ready state again.
    CEActivateTask(kCETaskRecalc);
    EXPECT_TRUE(TKTaskReadyToRun(calc_->tasks[kCETaskRecalc]));
    Drain();
    EXPECT_FALSE(TKTaskReadyToRun(calc_->tasks[kCETaskRecalc]));
    const FMCellEngineHooks* hooks = CERecalcHooks();
    EXPECT_TRUE(hooks->setBarrier && hooks->checkBreak && hooks->yield && hooks->recalcDone);
}

TEST_F(CalcTest, AChangeIsRecalculatedByTheRecalcTaskAndManualWaitsForTheCommand)
{
    EXPECT_EQ(Setting(kCEPropRecalcMode), 1);
    // The chain is A1 = 2, B1 = A1*10 = 20, C1 = B1+1 = 21. The arguments are column, row and
    // sheet, counted from zero.
    Number(0, 0, 0, 2);
    Formula(1, 0, 0, "+A1*10");
    Formula(2, 0, 0, "+B1+1");
    Drain();
    EXPECT_EQ(Value(2, 0, 0), 21);

    Number(0, 0, 0, 3);
    EXPECT_TRUE(TKTaskReadyToRun(calc_->tasks[kCETaskRecalc]));
    // The old result 21 is still there although A1 already holds 3: the edit marks work for the
    // task and does not evaluate by itself.
    EXPECT_EQ(Value(2, 0, 0), 21) << "nothing is evaluated before the task runs";
    Drain();
    EXPECT_EQ(Value(1, 0, 0), 30);
    EXPECT_EQ(Value(2, 0, 0), 31);

    // Manual: the task may run, but nothing is evaluated until the command.
    CESetActiveDoc(doc_);
    Set(kCEPropRecalcMode, 0);
    // The active document is needed just for the set above, which reaches folder_->mode through
    // it.
    CESetActiveDoc(nullptr);
    EXPECT_EQ(CMRecalcSettingsNow().automatic, 0u);
    EXPECT_EQ(folder_->mode, 0) << "the active document hears a set too";
    Number(0, 0, 0, 4);
    // Without this Drain the unchanged 31 would prove nothing, since a value also stays old while
    // the task has yet to run.
    Drain();
    EXPECT_EQ(Value(2, 0, 0), 31);
    // C1 is read after another Drain, so the test holds whether the command evaluates at once or
    // leaves the work to the task. With A1 = 4 the result is 4*10+1 = 41.
    calc_->RecalcNow();
    Drain();
    EXPECT_EQ(Value(2, 0, 0), 41);
    Set(kCEPropRecalcMode, 1);
    EXPECT_EQ(CMRecalcSettingsNow().automatic, 1u);
}

TEST_F(CalcTest, SettingsAreMirroredIntoTheStoreWithUndo)
{
    CESetActiveDoc(doc_);
    // The three sets share one undo step, so the single TKUndoPerform below has to bring back all
    // three settings, both in the calculation object and in the store.
    TKUndoBeginStep(0, kTKStepUndoable, true);
    Set(kCEPropRecalcOrder, 2);
    Set(kCEPropIterations, 7);
    Set(kCEPropRecalcMode, 2);  // stored, the store's mode unchanged
    TKUndoEndStep();
    EXPECT_EQ(CMRecalcSettingsNow().order, 2u);
    EXPECT_EQ(CMRecalcSettingsNow().iterations, 7u);
    // Mode 2 is kept by the calculation object, but the store knows just manual or automatic here
    // and stays at 1. Reading the mode back from the store would therefore lose the 2.
    EXPECT_EQ(CMRecalcSettingsNow().automatic, 1u);
    EXPECT_EQ(Setting(kCEPropRecalcMode), 2);
    EXPECT_EQ(folder_->order, 2);
    TKUndoPerform(nullptr);
    EXPECT_EQ(Setting(kCEPropRecalcOrder), 0);
    EXPECT_EQ(Setting(kCEPropIterations), 1);
    EXPECT_EQ(Setting(kCEPropRecalcMode), 1);
    EXPECT_EQ(CMRecalcSettingsNow().order, 0u);
    EXPECT_EQ(CMRecalcSettingsNow().iterations, 1u);
    CESetActiveDoc(nullptr);
}

TEST_F(CalcTest, SettingsAreReadAndSetByIdThroughTheDispatch)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, 3, kTKValShort);
    TKSetById(calc_, 0, kCEPropIterations, &v, 0);
    EXPECT_EQ(CMRecalcSettingsNow().iterations, 3u);
    // The same value is used as input and then as output, so it is cleared in between; the 3 read
    // back below cannot be a leftover.
    TKValueClear(&v);
    TKInvokeById(calc_, 0, kCEPropIterations, &v, 0);
    EXPECT_EQ(TKValueLong(&v), 3);
    // A document's settings by id, undone as one step.
    TKValueClear(&v);
    TKValueSetReal(&v, 2.5);
    TKUndoBeginStep(0, kTKStepUndoable, true);
    // The low part of the id picks the entry: 1 is numbers[1], while 0x10, read further down, is
    // the first of the words.
    TKSetById(folder_, 0, kCETraitDocSettings | 1, &v, 0);
    TKValueClear(&v);
    TKValueSet(&v, 9, kTKValLong);
    TKSetById(folder_, 0, kCEDocItemCount, &v, 0);
    TKValueClear(&v);
    TKValueSetString(&v, "xy", 0);
    TKSetById(folder_, 0, kCEDocSettingText, &v, 0);
    TKUndoEndStep();
    EXPECT_EQ(folder_->numbers[1], 2.5);
    EXPECT_EQ(folder_->words[5], 9u);
    // Built from exactly two characters, so the comparison does not depend on how the stored text
    // ends.
    EXPECT_EQ(std::string(folder_->settingText, 2), "xy");
    TKValueClear(&v);
    TKInvokeById(folder_, 0, kCETraitDocSettings | 0x10, &v, 0);
    EXPECT_EQ(v.type, kTKValLong);
    EXPECT_EQ(TKValueLong(&v), 0) << "word 0";
    // The iteration count was set before the step began, so this undo covers the document's three
    // settings alone.
    TKUndoPerform(nullptr);
    EXPECT_EQ(folder_->numbers[1], 1);
    EXPECT_EQ(folder_->words[5], 0u);
    EXPECT_EQ(folder_->settingText[0], '-');
    TKValueClear(&v);
}

TEST_F(CalcTest, NestedBoostsCountAndTheLastEndRestores)
{
    calc_->BoostBegin(100);
    // The first boost decides the priorities and the inner one just raises the count. From 100 the
    // tasks are placed below that number in their usual order: Recalc 97, CPA Cleanup 98, Name
    // Cleanup 99. The 50 leaves no trace.
    calc_->BoostBegin(50);
    EXPECT_EQ(calc_->tasks[kCETaskRecalc]->priority, 97);
    EXPECT_EQ(calc_->tasks[kCETaskCpaCleanup]->priority, 98);
    EXPECT_EQ(calc_->tasks[kCETaskNameCleanup]->priority, 99);
    EXPECT_EQ(calc_->tasks[kCETaskNameCleanup]->period, 5000u);
    // The count goes from 2 to 1, so the boost still holds; the next end takes it to 0 and brings
    // back the priorities and the period.
    calc_->BoostEnd();
    EXPECT_EQ(calc_->tasks[kCETaskRecalc]->priority, 97);
    calc_->BoostEnd();
    EXPECT_EQ(calc_->tasks[kCETaskRecalc]->priority, 251);
    EXPECT_EQ(calc_->tasks[kCETaskCpaCleanup]->priority, 252);
    EXPECT_EQ(calc_->tasks[kCETaskNameCleanup]->priority, 253);
    EXPECT_EQ(calc_->tasks[kCETaskNameCleanup]->period, 0u);
    calc_->BoostEnd();  // unbalanced: nothing
    EXPECT_EQ(calc_->boostCount, 0);
}

// The add-in @STEP moves the test clock by its argument: a formula in the middle of the chain
// makes another task fall due while the recalculation runs.
uint32_t g_steps = 0;
// The arguments lie on the number stack with the last on top, so count - 1 of them are dropped to
// reach the first. At least one argument is needed because the pop is unconditional. One result
// must be pushed for the formula to go on, and 0 leaves the sum around @STEP as it was.
uint32_t RunStep(const CEDocument*, const char*, uint32_t, uint32_t count)
{
    for (uint32_t i = 1; i < count; ++i) FMNStackDrop();
    int32_t ms = FMNStackPopNumber();
    ++g_steps;
    W32ClockStep(DWORD(ms));
    NStackPushReal(0);
    return 1;
}
// The length is compared before the characters, so the name need not end in a zero, and a longer
// name that begins with STEP is refused.
bool FindStep(const CEDocument*, const char* name, uint32_t length, uint16_t* declared)
{
    *declared = 1;
    return length == 4 && std::strncmp(name, "STEP", 4) == 0;
}
const CEScriptServices kStepServices = {.runFunction = RunStep, .findFunction = FindStep};

// A periodic task ahead of the recalculation: what it saw of the chain when it ran.
class Watcher : public TKcTask {
public:
    // Priority 100 puts it ahead of the recalculation at 251. It has no poll function, unlike Pump
    // below, so the period of 500 ms on the test clock is what makes it due.
    explicit Watcher(std::function<void()> body)
        : TKcTask("Watcher", nullptr, 100, 500, kTKTaskReady, kTKModeBase), body_(std::move(body))
    {
        TKConstructed(this, 0);
    }
    void Run() override
    {
        ++runs;
        body_();
    }
    // Counted before the body runs, and read by the test to tell "not yet due" from "ran once".
    int runs = 0;

private:
    std::function<void()> body_;
};

TEST_F(CalcTest, ALongRecalculationGivesWayWhenAnotherTaskFallsDueAndResumes)
{
    constexpr uint16_t kCount = 3000, kStepAt = 1500;
    // Registered before the formulas are entered, so that the name STEP can be found when the text
    // is taken in.
    CESetScriptServices(&kStepServices);
    Number(0, 0, 0, 1);
    Formula(1, 0, 0, "+A1");
    for (uint16_t row = 1; row < kCount; ++row) {
        // Rows count from zero but cell names from one, so row 1500 (cell B1501) refers to B1500,
        // the cell above it. Each row adds 1, which makes its value A1 + row: with A1 = 1 the last
        // row, 2999, shows 3000.
        std::string text = "+B" + std::to_string(row) + "+1";
        if (row == kStepAt) text += "+@STEP(1000)";
        Formula(1, row, 0, text.c_str());
    }
    // This first pass already runs @STEP and moves the clock by 1000 ms. The watcher is made
    // afterwards, so that jump does not count towards its period.
    Drain();
    ASSERT_EQ(Value(1, kCount - 1, 0), kCount);
    ASSERT_EQ(Text(1, kStepAt, 0), "+B1500+1+@STEP(1000)");

    double lastSeen = -1, middleSeen = -1;
    // The body writes to locals of this test by reference, so the watcher has to be deleted before
    // they go out of scope.
    Watcher* watcher = new (kTKAllocUnmanaged, kTKGeneralPool) Watcher([&] {
        lastSeen = Value(1, kCount - 1, 0);
        middleSeen = Value(1, kStepAt, 0);
    });
    Drain();
    ASSERT_EQ(watcher->runs, 0) << "it falls due 500 ms from now";
    // The add-in ran while the chain was first calculated; from zero, the count shows how often
    // the pass after the edit evaluated that formula.
    g_steps = 0;
    Number(0, 0, 0, 101);
    Drain();
    EXPECT_EQ(g_steps, 1u) << "the pass resumed where it stopped instead of starting again";
    EXPECT_EQ(watcher->runs, 1) << "the task that fell due ran in the middle of the pass";
    // The new value of row 1500 is 101 + 1500 = 1601, while the last row still shows 3000 from A1
    // = 1. Together they place the watcher's run between the two cells.
    EXPECT_EQ(middleSeen, 100 + kStepAt + 1) << "it ran after the formula that moved the clock";
    EXPECT_EQ(lastSeen, kCount) << "and before the end of the chain";
    // The ends of the chain and the rows on both sides of the break: a cell skipped or added twice
    // on resuming would show here.
    for (uint16_t row :
         {uint16_t(0), uint16_t(kStepAt - 1), kStepAt, uint16_t(kStepAt + 1), uint16_t(kCount - 1)})
        EXPECT_EQ(Value(1, row, 0), 101 + row) << row;
    delete watcher;
}

// The add-in @TYPE posts a key to the thread, as a key typed during the recalculation; @STEP
// above moves the test clock.
uint32_t RunTyped(const CEDocument* doc, const char* name, uint32_t length, uint32_t count)
{
    if (length == 4 && std::strncmp(name, "STEP", 4) == 0) return RunStep(doc, name, length, count);
    // Drops the whole argument list, as the argument of @TYPE has no use; @STEP keeps its first
    // one.
    for (uint32_t i = 0; i < count; ++i) FMNStackDrop();
    // Posted to the thread and not to a window, so the messages wait in the queue of the thread
    // that evaluates the formula, where Pump finds them.
    PostThreadMessageA(GetCurrentThreadId(), WM_KEYDOWN, VK_SHIFT, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_KEYUP, VK_SHIFT, 0);  // no key is left held
    NStackPushReal(0);
    return 1;
}
bool FindTyped(const CEDocument*, const char* name, uint32_t length, uint16_t* declared)
{
    *declared = 1;
    return length == 4 && (std::strncmp(name, "STEP", 4) == 0 || std::strncmp(name, "TYPE", 4) == 0);
}
const CEScriptServices kTypedServices = {.runFunction = RunTyped, .findFunction = FindTyped};

// The application's pump ahead of the recalculation: its poll looks at the queue (what every
// break check of a task costs), its run takes the input.
class Pump : public TKcTask {
public:
    // It starts idle and has no period, so it becomes ready through its poll alone. Priority 63
    // puts it ahead of the recalculation.
    explicit Pump(std::function<void()> body)
        : TKcTask("Pump", &Pump::Poll, 63, 0, kTKTaskIdle, kTKModeBase), body_(std::move(body))
    {
        TKConstructed(this, 0);
    }
    void Run() override
    {
        // Empties the queue but counts key-down messages alone, so the key-up that @TYPE posts
        // with each key does not make it two. The body runs once the input is taken.
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) keys += m.message == WM_KEYDOWN;
        body_();
    }
    // Looks without removing, because the message has to be there still when Run takes it. With an
    // empty queue the task stays as it is and 0 is returned.
    static uint32_t Poll(TKcTask* task)
    {
        ++static_cast<Pump*>(task)->polls;
        MSG m;
        if (!PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE)) return 0;
        TKTaskActivate(task);
        return 1;
    }
    int keys = 0;
    uint32_t polls = 0;

private:
    std::function<void()> body_;
};

TEST_F(CalcTest, AKeyTypedDuringALongRecalculationIsTakenAtOnceAndThePassResumes)
{
    // 20,000 formulas; every 2,000th moves the clock by 60 ms, so the pass takes several
    // slices; the 5,000th types a key.
    constexpr uint16_t kCount = 20000, kTypedAt = 5000;
    // Both @STEP and @TYPE come from this one table, since the formulas of this test use both.
    CESetScriptServices(&kTypedServices);
    Number(0, 0, 0, 1);
    Formula(1, 0, 0, "+A1");
    for (uint16_t row = 1; row < kCount; ++row) {
        std::string text = "+B" + std::to_string(row) + "+1";
        // Rows 2000 to 18000 carry a step, nine in all, so a full pass moves the clock by 540 ms.
        if (row % 2000 == 0) text += "+@STEP(60)";
        Formula(1, row, 0, text.c_str());
    }
    Drain();
    auto values = [&] {
        std::vector<double> v;
        for (uint16_t row = 0; row < kCount; ++row) v.push_back(Value(1, row, 0));
        return v;
    };
    // The direct path's values of the edit, then the edit undone the same way.
    Number(0, 0, 0, 101);
    // Evaluates without the scheduler, which gives a reference that no break can have influenced.
    CMRecalcNow(0);
    const std::vector<double> direct = values();
    Number(0, 0, 0, 1);
    CMRecalcNow(0);
    Drain();
    // Entered after the reference values were taken, so the direct passes post no key. Row 5000 is
    // no multiple of 2000, so no @STEP is overwritten, and @TYPE yields 0, so the row's value
    // stays the same.
    Formula(1, kTypedAt, 0, ("+B" + std::to_string(kTypedAt) + "+1+@TYPE(0)").c_str());
    Drain();
    MSG typed;
    // Taken out before the pump exists, so that a key left from entering the formula is not
    // mistaken for one typed during the measured pass.
    while (PeekMessageA(&typed, 0, 0, 0, PM_REMOVE)) {}  // the key of that recalculation
    ASSERT_EQ(Value(1, kCount - 1, 0), kCount);

    double lastSeen = -1, typedSeen = -1;
    Pump* pump = new (kTKAllocUnmanaged, kTKGeneralPool) Pump([&] {
        lastSeen = Value(1, kCount - 1, 0);
        typedSeen = Value(1, kTypedAt, 0);
    });
    Drain();
    // The Drain above has already polled, so both counters start again at the edit.
    pump->keys = 0;
    pump->polls = 0;
    Number(0, 0, 0, 101);
    const int passes = Drain();
    EXPECT_EQ(pump->keys, 1);
    // Row 5000 shows its new value 5101 while the last row still shows 20000, so the key was
    // handled within the pass and not after it.
    EXPECT_EQ(typedSeen, 101 + kTypedAt) << "the key was taken after the formula that typed it";
    EXPECT_EQ(lastSeen, kCount) << "and before the end of the chain";
    EXPECT_EQ(values(), direct);
    // A look at the queue per slice and per dispatch, not per formula.
    EXPECT_LE(pump->polls, uint32_t(4 * passes + 8)) << passes << " passes";
    delete pump;
}

}  // namespace

namespace {

TEST_F(CalcTest, ThePreferencesSeparatorsReachTheCompiler)
{
    struct Case {
        uint32_t id;
        const char* text;
        char (*get)();
        char expected;
    } cases[] = {
        {kCEPrefDecimalChar, ",", FMDecimalChar, ','},
        {kCEPrefDecimalChar, ",.", FMDecimalChar, '.'},
        {kCEPrefArgSeparator, ",", FMArgSeparator, ','},
        {kCEPrefArgSeparator, "", FMArgSeparator, ';'},
        {kCEPrefThousandsChar, " ", FMThousandsChar, ' '},
        {kCEPrefThousandsChar, nullptr, FMThousandsChar, ','},
    };
    // The cases come in pairs on the same setting, and the second of each pair has to move the
    // character back, so a notice that did nothing would fail. The text ",." gives '.', and an
    // empty or absent text gives the default.
    for (const Case& c : cases) {
        TKValue v;
        TKValueInitRecord(&v);
        if (c.text) TKValueSetString(&v, c.text, 0);
        // The notice carries the address of this record as a number, so the record and the value
        // it points to must live until OnNotice returns.
        CEPrefChange change{c.id, &v};
        calc_->OnNotice(nullptr, kCENoticePrefChanged, reinterpret_cast<uintptr_t>(&change));
        EXPECT_EQ(c.get(), c.expected) << std::hex << c.id << " " << (c.text ? c.text : "(none)");
        TKValueClear(&v);
    }
    // The separators are shared by the whole process, so they are put back for the tests that
    // follow.
    FMSetDecimalChar('.');
    FMSetArgSeparator(';');
    FMSetThousandsChar(',');
}

TEST_F(CalcTest, ALinkFolderPreferenceChangeBindsTheLinksAgain)
{
    const char* name = "/tmp/LINKED.VYN";
    ASSERT_EQ(CEDocSetFileName(second_, name), 0u);
    int16_t link = 0;
    // The file already has this name when the link is made, so the link is bound to it at once.
    ASSERT_EQ(CMLinkFindOrAdd(name, &link), 0u);
    ASSERT_EQ(CMLinkFileId(link), int32_t(other_->fileId));
    struct Case {
        uint32_t property;
        int32_t bound;
    } cases[] = {{kCEPrefDecimalChar, -1},
                 {kPREFPropWorkingFolder, int32_t(other_->fileId)},
                 {kCEPrefLinkPaths, int32_t(other_->fileId)},
                 {kPREFPropCurrentDirectory, int32_t(other_->fileId)}};
    for (const Case& c : cases) {
        // Unbound anew for each case; otherwise a link bound by an earlier case would pass for the
        // later ones. The decimal separator is the counter-example: it has nothing to do with
        // folders, and the link stays at -1.
        ASSERT_EQ(CMLinkBind(link, -1, 0, 0), 0u);  // as if the folder had moved it away
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, "C:\\", 0);
        CEPrefChange change{c.property, &v};
        // This is kCENoticePrefsChanged, a different notice from the kCENoticePrefChanged that
        // carries the separators above.
        calc_->OnNotice(nullptr, kCENoticePrefsChanged, reinterpret_cast<uintptr_t>(&change));
        EXPECT_EQ(CMLinkFileId(link), c.bound) << std::hex << c.property;
        TKValueClear(&v);
    }
}

}  // namespace

namespace {

TEST_F(CalcTest, NameCleanupCompactsTheNameIndexAfterNamesGo)
{
    for (int i = 0; i < 60; ++i) {
        const std::string text = "N" + std::to_string(i);
        // Both corners are the same cell, so each name stands for one cell: N9 is column 1, row 9.
        const uint16_t cell[6] = {uint16_t(i % 8), uint16_t(i), 0, uint16_t(i % 8), uint16_t(i), 0};
        CENameDefineExtent(folder_, text.c_str(), cell);
    }
    // Deletes the 30 even names, leaving gaps spread through the whole index. That is why N59 must
    // still be found below and N58 must not.
    for (int i = 0; i < 60; i += 2) CENameDelete(folder_, ("N" + std::to_string(i)).c_str());
    EXPECT_TRUE(TKTaskReadyToRun(calc_->tasks[kCETaskNameCleanup])) << "the index changed";
    Drain();
    EXPECT_FALSE(TKTaskReadyToRun(calc_->tasks[kCETaskNameCleanup]));
    // A direct call of the compaction step confirms that the task went on until the work was done
    // and did not stop after a part of it.
    EXPECT_EQ(CMNameIndexCompactStep(), 0u) << "nothing left to compact";
    CMRefHandle kept = 0;
    EXPECT_EQ(CMLookupName("N59", folder_->fileId, &kept), 1u);
    EXPECT_EQ(CMLookupName("N58", folder_->fileId, &kept), 0u);
}

}  // namespace
