// The debugger's support object over a document's module: its stream records, breaks and runs
// of the debugger's objects, the end of a wait, the running task's barrier, and opening a
// debugger that the engine does not have.
#include "script/tests/module_fixture.h"
#include "script/tests/recording_debugger.h"

#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkstreamchunk.h"
#include "platform/win32/w32module.h"
#include "script/idedebug.h"
#include "script/scerror.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The debugger's own object: each run written down, answering what it is told.
class Runnable final : public SEDebugRunnable {
public:
    uint16_t BreakRun(uintptr_t, uint32_t value, uint32_t one) override
    {
        runs.push_back("break " + std::to_string(value) + " " + std::to_string(one));
        return answer;
    }
    uint16_t DeferredRun(uintptr_t, uint32_t value) override
    {
        runs.push_back("deferred " + std::to_string(value));
        return answer;
    }
    uint16_t answer = 1;
    std::vector<std::string> runs;
};

class DebugSupport : public ModuleTest {
protected:
    IDEcDebugSupport support{nullptr};
    uintptr_t word = 0;
    void SetUp() override
    {
        ModuleTest::SetUp();
        support.tool = tool;
        word = IDEModuleWord(module);
    }
};

TEST_F(DebugSupport, TitlesAreCutToTheBufferAndZeroPadded)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    support.DebuggerTitle(buffer, 4);
    EXPECT_EQ(std::string(buffer, 5), std::string("Scr\0x", 5)) << "cut to the size, the rest of it zero";
    // A document without a file leaves the buffer as it is.
    std::memset(buffer, 'x', sizeof buffer);
    HWND window = 1;
    support.WindowAndTitle(word, &window, buffer, sizeof buffer);
    EXPECT_EQ(window, IDEParentWindow());
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));
}

TEST_F(DebugSupport, StreamsAreMadeForAWriteReadBackAndSoughtWithinTheirLength)
{
    EXPECT_EQ(support.OpenStream(word, 7, 0), nullptr) << "no record to read";
    TKcChunkStream* stream = support.OpenStream(word, 7, 1);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(support.WriteStream(stream, "abcdef", 6), 6u);
    EXPECT_EQ(support.CloseStream(stream), 0u);
    EXPECT_EQ(support.StreamLength(stream), 6u);
    ASSERT_EQ(support.OpenStream(word, 7, 0), stream) << "the record's stream, opened again";
    char read[8] = {};
    struct Case {
        uint32_t position;
        uint32_t answer;
        const char* next;  // the two bytes read after the seek
    };
    const Case cases[] = {{2, 0, "cd"}, {6, 0, ""}, {7, 1, "ab"}, {0, 0, "ab"}};
    for (const Case& c : cases) {
        EXPECT_EQ(support.SeekStream(stream, c.position), c.answer) << c.position;
        std::memset(read, 0, sizeof read);
        EXPECT_EQ(support.ReadStream(stream, read, 2), std::strlen(c.next)) << c.position;
        EXPECT_STREQ(read, c.next) << c.position << ": beyond the end leaves it at its start";
    }
    support.StreamUseUp(word);
    support.StreamUseUp(word);
    support.StreamUseDown(word, 7);
    EXPECT_EQ(module->streamRecords.useCount, 1u);
    EXPECT_EQ(module->streamRecords.Find(7), nullptr) << "freed with its stream";
    EXPECT_EQ(support.OpenStream(0, 7, 1), nullptr) << "no module of the word";
}

TEST_F(DebugSupport, BreaksAndRunsAreKeptUntilTheirWaitEnds)
{
    Runnable object;
    EXPECT_EQ(support.BreakOrRun(&object, word, 4, 0), 0u);
    EXPECT_EQ(support.BreakOrRun(&object, word, 5, 9), 2u) << "another mode";
    EXPECT_EQ(module->debugRecords.breaks, std::list<uint32_t>{4});
    // Ending the wait of an id without a record changes nothing.
    support.EndWait(word, 99, 1);
    support.EndWait(word, 99, 0);
    EXPECT_EQ(module->debugRecords.breaks, std::list<uint32_t>{4});
    support.EndWait(word, 4, 0);
    EXPECT_TRUE(module->debugRecords.breaks.empty());
    // A run that ends at once is waited for and leaves no record behind.
    EXPECT_EQ(support.BreakOrRun(&object, word, 6, 1), 1u);
    EXPECT_EQ(object.runs, std::vector<std::string>{"break 6 1"});
    EXPECT_TRUE(module->debugRecords.runs.empty());
    // While an add-in function runs the debugger runs nothing.
    tool->addinCallWord = 1;
    EXPECT_EQ(support.BreakOrRun(&object, word, 7, 1), 2u);
    tool->addinCallWord = 0;
    // A later run goes after an empty undo step, once the scheduler reaches it.
    object.runs.clear();
    EXPECT_EQ(support.RunLater(&object, word, 8), 1u);
    RunTasks();
    EXPECT_EQ(object.runs, std::vector<std::string>{"deferred 8"});
}

TEST_F(DebugSupport, ANestedLoopWaitsUntilItsEnd)
{
    support.BeginWait(word, 3, 0);
    EXPECT_TRUE(module->debugRecords.waits.empty()) << "only a wait that is on";
    support.BeginWait(word, 3, 1);
    ASSERT_EQ(module->debugRecords.waits.size(), 1u);
    EXPECT_EQ(app->eventTask, module->debugRecords.waits.front().loop);
    support.EndWait(word, 3, 1);
    EXPECT_TRUE(module->debugRecords.waits.empty());
    EXPECT_NE(app->eventTask, nullptr) << "the loop before it is the current one again";
}

uint32_t OtherHook(uintptr_t, MSG*) { return 0; }

TEST_F(DebugSupport, TheDebuggerTakesTheMessagesWhileItsHookIsOnAndNeverOverAnother)
{
    RecordingDebugger debugger;
    MSG message{};
    message.message = WM_KEYDOWN;
    support.MessageHook(&debugger, word, 1);
    ASSERT_EQ(app->preTranslate, IDEDebuggerHook);
    EXPECT_EQ(app->preTranslate(app->preTranslateArgument, &message), 1u);
    EXPECT_EQ(debugger.messages, std::vector<uint32_t>{WM_KEYDOWN});
    support.MessageHook(&debugger, word, 0);
    EXPECT_EQ(app->preTranslate, nullptr);
    // Another component's hook stays, on and off.
    TKSetMessageHook(app, OtherHook, 7);
    support.MessageHook(&debugger, word, 1);
    support.MessageHook(&debugger, word, 0);
    EXPECT_EQ(app->preTranslate, OtherHook);
    TKClearMessageHook(app);
}

TEST_F(DebugSupport, TheRunningTaskBecomesTheBarrierAndStopsBeingIt)
{
    std::atomic<uint32_t> wake{0};
    EXPECT_EQ(TKRunningTaskBarrier(&wake), 0u) << "no task runs here";
    class Probe final : public TKcTask {
    public:
        explicit Probe(std::atomic<uint32_t>* word) : TKcTask("Probe", nullptr, 127, 0, 0x2801, 0), wake(word)
        {
            TKConstructed(this, 0);
        }
        void Run() override
        {
            answers.push_back(TKRunningTaskBarrier(wake));
            barrier = scheduler->barrier == this;
            answers.push_back(TKRunningTaskBarrier(nullptr));
            ended = scheduler->barrier != this;
        }
        std::atomic<uint32_t>* wake;
        std::vector<uint32_t> answers;
        bool barrier = false;
        bool ended = false;
    };
    auto* probe = new (kTKAllocUnmanaged, kTKGeneralPool) Probe(&wake);
    probe->state &= ~kTKTaskDeleteAfterRun;  // kept to be read
    RunTasks();
    EXPECT_EQ(probe->answers, (std::vector<uint32_t>{1, 1}));
    EXPECT_TRUE(probe->barrier);
    EXPECT_TRUE(probe->ended);
    TKTaskDestroy(probe);
}

// The engine's debugger library, whose entry answers that there is none.
uint16_t NoDebugger(uint32_t, SERuntime*, SEDebugSupport*, SEDebugger** out)
{
    *out = nullptr;
    return 1;
}

TEST_F(DebugSupport, ADebuggerThatDoesNotOpenIsReportedOnceAndScriptsGoOn)
{
    // Without the library the opening raises, reported as an interrupted one.
    EXPECT_NE(TKCatch([&] { tool->OpenDebugger(); }).code, 0u);
    ASSERT_FALSE(Reported().empty());
    EXPECT_EQ(Reported().back(), kSCErrDebuggerInterrupted) << "after the library's own report";
    Reported().clear();
    const W32ModuleEntry entries[] = {{nullptr, kSEDebuggerOpenEntry, reinterpret_cast<FARPROC>(NoDebugger)}};
    HMODULE library = W32RegisterModule(VKMGetComponentLibraryName(kSEDebuggerComponent), entries, 1);
    tool->OpenDebugger();
    tool->OpenDebugger();
    W32UnregisterModule(library);
    EXPECT_EQ(tool->debugger, nullptr);
    EXPECT_EQ(Reported(), std::vector<uint32_t>{kSCErrNoRuntime});
    WKVIRunProcedure(tool, module, module->documentHandle, "Main", 0, kSCRunByName);
    EXPECT_EQ(Fired(), std::vector<std::string>{"call " + std::to_string(word) + " Main 0 0"});
}

}  // namespace
