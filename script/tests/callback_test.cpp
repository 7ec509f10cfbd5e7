// The runtime's callback as the runtime calls it: walks over the module's visible handles,
// name cursors, script streams and the document they change, printing, the message hook and
// the answers for what fails.
#include "script/tests/module_fixture.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tknotice.h"
#include "script/idecallback.h"
#include "script/scerror.h"
#include "script/sctask.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdopendoc.h"

#include <string>
#include <vector>

namespace {

// Plays the script runtime by sending numbered requests to the module's callback and checking what
// comes back. Ask adds the module's word to each request; tests that need another module or none
// call the runtime directly. Most answers are written into a caller's record, so these are often
// filled with odd values first to show that the callback really wrote them. The recording runtime
// also notes the calls made back to it, which is how the editor and modal tests see the notices
// passed on.
std::vector<std::string> gLines;
void Collect(TKcObject*, const char* line) { gLines.push_back(line); }

class CallbackTest : public ModuleTest {
protected:
    // Gives the status, 0 for done or kIDEFailed, while the answer itself goes through out. Not
    // finding something is mostly no failure: the status is 0 and the answer is zero.
    uint32_t Ask(uint32_t code, uintptr_t in, void* out)
    {
        return runtime->Ask(IDEModuleWord(module), code, in, out);
    }
    // A handle of another document, which the module's list keeps like any object's.
    VHandle* AddObject()
    {
        // The new document is kept in others, since the handle alone does not tell TearDown what
        // to delete.
        others.push_back(static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true)));
        return IDEHandleFor(module, others.back());
    }
    // The print hook is global and is taken back for the next test. The extra documents are
    // deleted before the base fixture takes down what they were created in.
    void TearDown() override
    {
        IDESetPrintLineHook(nullptr);
        for (VRDcCNVardle* other : others) delete other;
        ModuleTest::TearDown();
    }
    std::vector<VRDcCNVardle*> others;
};

TEST_F(CallbackTest, AWalkListsEachVisibleHandleOnceInOrder)
{
    VHandle* shown = AddObject();
    // Hidden only after it has joined the list, so the walk has to skip it by its flag and not by
    // its absence.
    AddObject()->kinds |= kVHHidden;
    std::vector<uint32_t> walked;
    VHObjectRecord record;
    ASSERT_EQ(Ask(kIDEMsgFirstObject, 0, &record), 0u);
    // A handle of 0 ends the walk; the guard keeps a walk that runs in circles from hanging the
    // test.
    for (int guard = 0; record.handle && guard < 20; ++guard) {
        walked.push_back(record.handle);
        EXPECT_EQ(record.module, IDEModuleWord(module));
        ASSERT_EQ(Ask(kIDEMsgNextObject, record.handle, &record), 0u);
    }
    const std::vector<uint32_t> visible = {module->moduleHandle->serial, module->applicationHandle->serial,
                                           module->documentHandle->serial, shown->serial};
    EXPECT_EQ(walked, visible);
    walked.clear();
    ASSERT_EQ(Ask(kIDEMsgLastObject, 0, &record), 0u);
    for (int guard = 0; record.handle && guard < 20; ++guard) {
        // Inserted at the front, so the backward walk can be compared with the same list as the
        // forward one.
        walked.insert(walked.begin(), record.handle);
        ASSERT_EQ(Ask(kIDEMsgPreviousObject, record.handle, &record), 0u);
    }
    EXPECT_EQ(walked, visible) << "backwards the same handles";
    // A number that is no handle of the module ends the walk.
    record.handle = 7;
    ASSERT_EQ(Ask(kIDEMsgNextObject, 0xFFFFFF, &record), 0u);
    EXPECT_EQ(record.handle, 0u);
}

TEST_F(CallbackTest, TheModuleObjectIsNamedAndMarked)
{
    VHObjectRecord record;
    ASSERT_EQ(Ask(kIDEMsgModuleObject, 0, &record), 0u);
    EXPECT_EQ(record.handle, module->moduleHandle->serial);
    EXPECT_EQ(record.flags, 3u);
    EXPECT_STREQ(record.name, "(Module)");
}

TEST_F(CallbackTest, ADocumentWithoutAFileHasNoPathAndTheUntitledTitle)
{
    // The "x" makes the empty path visible as something the callback wrote.
    char buffer[64] = "x";
    IDEText text{buffer, sizeof buffer};
    ASSERT_EQ(Ask(kIDEMsgFileName, 0, &text), 0u);
    EXPECT_STREQ(buffer, "");
    ASSERT_EQ(Ask(kIDEMsgTitle, 0, &text), 0u);
    EXPECT_STREQ(buffer, "(Untitled)");
}

TEST_F(CallbackTest, AModuleIsFoundByAnObjectsNameOrAnOpenFilesName)
{
    // The document gets a file name and is entered in the file index, as both are needed to find
    // it by name; the entry is taken out at the end, while the document still exists.
    VRDContainerSetFileName(doc, VRDNewFileName("Budget.VYN"), false);
    VRDAddToFileIndex(VRDGetApp(), doc, nullptr, false);
    runtime->scriptFileHandle = 77;
    // The special name "(Module)" works just when a module asks. File names match without regard
    // to case and also without their extension, but "Budget.TXT" with a different one does not
    // match. Only the .VYS name reaches the runtime, which answers with its own handle 77.
    struct Case {
        const char* name;
        bool fromModule;
        uint32_t handle;  // 0: no answer
        const char* runtimeCall;  // the call the runtime heard last, or ""
    } cases[] = {
        {"(Module)", true, module->moduleHandle->serial, ""},
        {"(Module)", false, 0, ""},
        {"Budget.VYN", false, module->moduleHandle->serial, ""},
        {"budget.vyn", true, module->moduleHandle->serial, ""},
        {"Budget", false, module->moduleHandle->serial, ""},
        {"Other.VYN", false, 0, ""},
        {"Budget.TXT", false, 0, ""},
        {"Tools.VYS", false, 77, "open script Tools.VYS 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.fromModule ? " from the module" : ""));
        runtime->calls.clear();
        VHObjectRecord record;
        // Neither 0 nor an expected handle, so a case without an answer passes only if the
        // callback clears the field.
        record.handle = 5;
        // Word 0 stands for a request that comes from no module, which Ask cannot express.
        const uintptr_t word = c.fromModule ? IDEModuleWord(module) : 0;
        ASSERT_EQ(runtime->Ask(word, kIDEMsgFindModule, reinterpret_cast<uintptr_t>(c.name), &record), 0u);
        EXPECT_EQ(record.handle, c.handle);
        if (c.handle == module->moduleHandle->serial) {
            EXPECT_EQ(record.module, IDEModuleWord(module));
        }
        EXPECT_EQ(runtime->calls.empty() ? std::string() : runtime->calls.back(), c.runtimeCall);
    }
    VRDRemoveFromFileIndex(VRDGetApp(), doc);
}

TEST_F(CallbackTest, TheHelpFileIsTheScriptingOne)
{
    char buffer[64] = {};
    IDEHelpFile help{buffer, 0, sizeof buffer};
    ASSERT_EQ(Ask(kIDEMsgHelpFile, 0, &help), 0u);
    EXPECT_STREQ(buffer, "VYNDLGEN.HLP");
    EXPECT_EQ(help.context, 0x2400u);
    // Four bytes hold three characters and the terminating zero, so the long name is cut to "VYN"
    // and the request still succeeds.
    IDEHelpFile small{buffer, 0, 4};
    ASSERT_EQ(Ask(kIDEMsgHelpFile, 0, &small), 0u);
    EXPECT_STREQ(buffer, "VYN") << "cut to the buffer";
    EXPECT_EQ(runtime->Ask(0, kIDEMsgHelpFile, 0, &help), kIDEFailed) << "no module";
}

// The cursor offers the module's name to other objects of the module but not to the module object
// itself. Three steps are taken although one name at most is expected, so a repeated name would be
// noticed.
TEST_F(CallbackTest, ANameCursorNamesTheModuleOnceAndNotForItself)
{
    struct Case {
        uint32_t handle;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {module->documentHandle->serial, {"(Module)"}},
        {module->moduleHandle->serial, {}},
    };
    for (const Case& c : cases) {
        uintptr_t cursor = 0;
        ASSERT_EQ(Ask(kIDEMsgOpenCursor, c.handle, &cursor), 0u);
        ASSERT_NE(cursor, 0u);
        std::vector<std::string> names;
        for (int step = 0; step < 3; ++step) {
            uintptr_t name = 0;
            ASSERT_EQ(Ask(kIDEMsgNextName, cursor, &name), 0u);
            if (name) names.emplace_back(reinterpret_cast<const char*>(name));
        }
        EXPECT_EQ(names, c.names) << c.handle;
        EXPECT_EQ(Ask(kIDEMsgCloseCursor, cursor, nullptr), 0u);
        // The 1 is no valid name pointer; a closed cursor must replace it with 0 and still answer
        // with status 0.
        uintptr_t name = 1;
        EXPECT_EQ(Ask(kIDEMsgNextName, cursor, &name), 0u);
        EXPECT_EQ(name, 0u) << "a closed cursor names nothing";
    }
}

TEST_F(CallbackTest, PrintingSplitsAtCarriageReturnsAndDropsTheLineFeedAfterOne)
{
    IDESetPrintLineHook(Collect);
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // In the last case the first return ends "a" and its line feed is dropped, and the second
    // return ends an empty line. The final line feed follows no return, so it stays as part of
    // "b\n". A return at the very end adds no extra empty line.
    const Case cases[] = {
        {"Sub Main", {"Sub Main"}},
        {"Sub Main\r\nEnd Sub", {"Sub Main", "End Sub"}},
        {"a\rb\r\n", {"a", "b"}},
        {"a\r\n\r\nb\n", {"a", "", "b\n"}},
    };
    for (const Case& c : cases) {
        gLines.clear();
        IDEPrintText text;
        text.text = c.text;
        ASSERT_EQ(Ask(kIDEMsgPrintLines, 0, &text), 0u);
        EXPECT_EQ(gLines, c.lines) << c.text;
    }
    gLines.clear();
    // In this state the print hook is not called at all, and the count of 5 set below has to come
    // back as 0.
    module->printState = kIDENothingPrinted;
    IDEPrintText text;
    text.printed = 5;
    text.text = "nothing";
    ASSERT_EQ(Ask(kIDEMsgPrintLines, 0, &text), 0u);
    EXPECT_TRUE(gLines.empty());
    EXPECT_EQ(text.printed, 0u);
}

// The two parts are stored the same way but treated differently: writing part 2 leaves the
// document's changed flag clear, and writing part 1 sets it.
TEST_F(CallbackTest, WritingTheCompiledScriptLeavesTheDocumentAsItWasAndTheSourceChangesIt)
{
    const uint32_t handle = module->applicationHandle->serial;  // the application carries scripts
    struct Case {
        uint32_t part;
        bool changes;
    };
    for (const Case& c : {Case{2, false}, Case{1, true}}) {
        // Cleared for each case, so the flag tells about this write alone.
        doc->flags &= ~kVRDDocFlagChanged;
        IDEStreamOpen open{c.part, 1, handle};
        uintptr_t stream = 0;
        ASSERT_EQ(Ask(kIDEMsgOpenStream, reinterpret_cast<uintptr_t>(&open), &stream), 0u);
        ASSERT_NE(stream, 0u);
        char bytes[] = "Sub Main\r\nEnd Sub";
        // The size includes the terminating zero, 18 bytes in all, which is why the text read back
        // can be compared as a string.
        IDEStreamData data{0, uint32_t(sizeof bytes), bytes};
        EXPECT_EQ(Ask(kIDEMsgWrite, stream, &data), 0u);
        EXPECT_EQ(Ask(kIDEMsgCloseStream, stream, nullptr), 0u);
        EXPECT_EQ((doc->flags & kVRDDocFlagChanged) != 0, c.changes) << c.part;
        // What was written reads back.
        IDEStreamOpen reopen{c.part, 0, handle};
        ASSERT_EQ(Ask(kIDEMsgOpenStream, reinterpret_cast<uintptr_t>(&reopen), &stream), 0u);
        char back[64] = {};
        // Offers 64 bytes and gets back the number really read, 18.
        IDEStreamData read{uint32_t(sizeof back), 0, back};
        EXPECT_EQ(Ask(kIDEMsgRead, stream, &read), 0u);
        EXPECT_EQ(read.count, uint32_t(sizeof bytes));
        EXPECT_STREQ(back, bytes);
        Ask(kIDEMsgCloseStream, stream, nullptr);
    }
    // A stream number never opened is refused, and the document stays as it was.
    doc->flags &= ~kVRDDocFlagChanged;
    char bytes[] = "x";
    IDEStreamData data{0, 1, bytes};
    EXPECT_EQ(Ask(kIDEMsgWrite, 999, &data), kIDEFailed);
    EXPECT_EQ(doc->flags & kVRDDocFlagChanged, 0u);
}

// The application has one hook slot, with an argument that tells whose hook it is. The module must
// neither replace a hook already there nor remove one whose argument is not its own record.
TEST_F(CallbackTest, TheMessageHookIsTakenOnlyWhenFreeAndGivenBackOnlyByItsOwner)
{
    TKcAppl* application = TKGetApp();
    IDEHookSwitch on{0, 1};
    IDEHookSwitch off{0, 0};
    // Another component's hook stays.
    auto other = [](uintptr_t, MSG*) -> uint32_t { return 0; };
    TKSetMessageHook(application, other, 5);
    ASSERT_EQ(Ask(kIDEMsgMessageHook, reinterpret_cast<uintptr_t>(&on), nullptr), 0u);
    EXPECT_EQ(application->preTranslateArgument, 5u);
    EXPECT_EQ(Ask(kIDEMsgMessageHook, reinterpret_cast<uintptr_t>(&off), nullptr), 0u);
    EXPECT_EQ(application->preTranslateArgument, 5u) << "not the module's record";
    TKClearMessageHook(application);
    // The module's hook hands the messages to the runtime.
    ASSERT_EQ(Ask(kIDEMsgMessageHook, reinterpret_cast<uintptr_t>(&on), nullptr), 0u);
    ASSERT_NE(application->preTranslate, nullptr);
    MSG message{};
    // Calls the hook as the application's message loop would: the 1 is the runtime's answer passed
    // through, and the runtime has counted one message.
    EXPECT_EQ(application->preTranslate(application->preTranslateArgument, &message), 1u);
    EXPECT_EQ(runtime->messages, 1u);
    ASSERT_EQ(Ask(kIDEMsgMessageHook, reinterpret_cast<uintptr_t>(&off), nullptr), 0u);
    EXPECT_EQ(application->preTranslate, nullptr);
}

TEST_F(CallbackTest, DiscardingDeferredEventsCountsTheAddinCallWord)
{
    TKModalCount(0);
    // The event is put off and not run at once, so exactly one is waiting when the request comes.
    scripts->FireEvent(doc, kVRDCmdDocLock, 0);
    ASSERT_EQ(SCDeferredCount(), 1u);
    tool->addinCallWord = 1;
    uintptr_t out = 9;
    ASSERT_EQ(Ask(kIDEMsgDiscardEvents, 0, &out), 0u);
    EXPECT_EQ(out, 1u);
    // Discarding the waiting event raises the word from 1 to 2, and out tells how many events were
    // dropped; the second request finds none and gives 0.
    EXPECT_EQ(tool->addinCallWord, 2u);
    EXPECT_EQ(SCDeferredCount(), 0u);
    ASSERT_EQ(Ask(kIDEMsgDiscardEvents, 0, &out), 0u);
    EXPECT_EQ(out, 0u);
    tool->addinCallWord = 0;
}

TEST_F(CallbackTest, AMessageForAModuleThatWentFailsAndAnInsertedTemplateIsRefused)
{
    VHObjectRecord record;
    EXPECT_EQ(runtime->Ask(0xFFFF, kIDEMsgModuleObject, 0, &record), kIDEFailed);
    EXPECT_EQ(Ask(kIDEMsgInsertTemplate, 0, nullptr), kIDEFailed);
    // An exact match on one code: the failed request for an unknown module above leaves no error
    // here, and only the refused template does.
    EXPECT_EQ(Reported(), std::vector<uint32_t>{kSCErrScriptText});
}

TEST_F(CallbackTest, RunningTheModuleRunsItsMainCode)
{
    ASSERT_EQ(Ask(kIDEMsgRunModule, 0, nullptr), 0u);
    EXPECT_EQ(Fired(), std::vector<std::string>{}) << "no name: the main code";
    bool ranModule = false;
    // Searches all calls, since the runtime may have heard others as well; the 0 at the end is the
    // missing name that stands for the main code.
    for (const std::string& call : runtime->calls)
        ranModule |= call == "module " + std::to_string(IDEModuleWord(module)) + " 0";
    EXPECT_TRUE(ranModule);
}

// Keeps the calls whose text begins with "modal", in their order, so that unrelated runtime calls
// do not disturb the comparison.
std::vector<std::string> ModalCalls(const RecordingRuntime* runtime)
{
    std::vector<std::string> modal;
    for (const std::string& call : runtime->calls)
        if (call.rfind("modal", 0) == 0) modal.push_back(call);
    return modal;
}

// The document's rename notice reaches the runtime only between the opening and closing of the
// editor, and then as two calls in a fixed order: the new title, then a refresh of the document's
// handle.
TEST_F(CallbackTest, WhileTheEditorIsOpenARenameOfTheDocumentRetitlesIt)
{
    auto* links = static_cast<TKcLinkIface*>(doc->CastTo(kTKTraitLinkIface));
    ASSERT_NE(links, nullptr);
    const std::string word = std::to_string(IDEModuleWord(module));
    const std::vector<std::string> told = {
        "title " + word + " ",
        "refresh " + word + " " + std::to_string(module->documentHandle->serial) + " 0"};
    links->PostNotice(TKNoticeRenamed, 0);
    ASSERT_EQ(Ask(kIDEMsgEditorOpens, 0, nullptr), 0u);
    runtime->calls.clear();
    links->PostNotice(TKNoticeRenamed, 0);
    EXPECT_EQ(runtime->calls, told);
    // A non-zero answer makes the runtime refuse the refresh. That is reported as a warning and
    // does not stop the module from following later notices.
    runtime->objectAnswer = 1;
    links->PostNotice(TKNoticeRenamed, 0);
    runtime->objectAnswer = 0;
    EXPECT_EQ(Reported(), std::vector<uint32_t>{kSCWarnRuntimeRefused});
    ASSERT_EQ(Ask(kIDEMsgEditorCloses, 0, nullptr), 0u);
    runtime->calls.clear();
    links->PostNotice(TKNoticeRenamed, 0);
    EXPECT_TRUE(runtime->calls.empty());
}

TEST_F(CallbackTest, TheRuntimeIsCalledBackForTheModuleAsItAsks)
{
    runtime->calls.clear();
    ASSERT_EQ(Ask(kIDEMsgReenterTwo, 0, nullptr), 0u);
    ASSERT_EQ(Ask(kIDEMsgReenterOne, 0, nullptr), 0u);
    const std::string word = std::to_string(IDEModuleWord(module));
    EXPECT_EQ(runtime->calls,
              (std::vector<std::string>{"reenter two " + word + " 0", "reenter one " + word + " 0"}));
}

TEST_F(CallbackTest, WhileTheEditorIsOpenTheRuntimeFollowsTheDialogs)
{
    TKNoticeHub()->PostNotice(kTKNoticeHostsDisable, 0);
    EXPECT_TRUE(ModalCalls(runtime).empty()) << "no editor, nothing to follow";
    IDEEditorWindow window;
    // All bits are set beforehand, so the 8 shows that the callback replaces the flags and does
    // not add to them.
    window.flags = 0xFF;
    ASSERT_EQ(Ask(kIDEMsgEditorOpens, 0, &window), 0u);
    EXPECT_EQ(window.flags, 8u);
    EXPECT_EQ(window.parent, IDEParentWindow());
    // A document in a protected state opens its editor protected.
    for (const uint32_t state : {0x08000000u, 0x04000000u}) {
        doc->state |= state;
        ASSERT_EQ(Ask(kIDEMsgEditorOpens, 0, &window), 0u);
        EXPECT_EQ(window.flags, 0x18u) << state;
        doc->state &= ~state;
    }
    // The fourth opening in a row. Even so, each notice below produces a single modal call, and
    // one closing ends them all.
    ASSERT_EQ(Ask(kIDEMsgEditorOpens, 0, nullptr), 0u) << "opened more than once, followed once";
    // The dialogs that take the application, and the frame's edit modes that are not ready.
    TKNoticeHub()->PostNotice(kTKNoticeHostsDisable, 0);
    TKNoticeHub()->PostNotice(kTKNoticeHostsEnable, 0);
    TKNoticeHub()->PostNotice(kTKNoticeNotReady, 0);
    TKNoticeHub()->PostNotice(kTKNoticeReady, 0);
    // Both pairs look alike to the runtime: disabling or not ready gives "modal 0", enabling or
    // ready gives "modal 1".
    EXPECT_EQ(ModalCalls(runtime), (std::vector<std::string>{"modal 0", "modal 1", "modal 0", "modal 1"}));
    ASSERT_EQ(Ask(kIDEMsgEditorCloses, 0, nullptr), 0u);
    TKNoticeHub()->PostNotice(kTKNoticeHostsDisable, 0);
    TKNoticeHub()->PostNotice(kTKNoticeNotReady, 0);
    EXPECT_EQ(ModalCalls(runtime).size(), 4u);
    // A module that goes with its editor open is no longer told.
    ASSERT_EQ(Ask(kIDEMsgEditorOpens, 0, nullptr), 0u);
    delete doc;
    // The fixture must not see the deleted document again in its TearDown. The count staying at 4
    // shows that the module's listener went with it.
    doc = nullptr;
    TKNoticeHub()->PostNotice(kTKNoticeHostsEnable, 0);
    EXPECT_EQ(ModalCalls(runtime).size(), 4u);
}

}  // namespace
