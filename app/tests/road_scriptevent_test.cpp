// A script's event handler runs after the command that raised it: with the recording engine as
// the product's script engine, the user opens a workbook, its script module's runtime binds a
// handler to the document's Save, as a script that handles it does, and the user saves with
// Ctrl+S, then from the script editor: the handler runs once the save has ended. Saved with its
// module, the workbook opens again.
#include "road_fixture.h"

#include "script/idecallback.h"
#include "script/idemodule.h"
#include "script/wkvitool.h"
#include "shell/vrddocprops.h"
#include "testsupport/script/recording_engine.h"

namespace {

TEST_F(RoadTest, AnEventHandlerRunsAfterTheSaveThatRaisedIt)
{
    RecordingEngineInstall();
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Enter("5");
    ASSERT_TRUE(SaveAs("scripted.vyn"));
    Stop();
    DisplayStop();

    ASSERT_TRUE(Start(root + "/scripted.vyn"));
    const std::vector<VRDcCNVardle*> docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    VRDcCNVardle* doc = docs[0];
    auto* module =
        static_cast<IDEcMViewDSet*>(static_cast<TKcDocScripts*>(doc->QueryIface(kTKIfaceDocScripts)));
    ASSERT_NE(module, nullptr);
    IDEAttachRuntime(module);
    RecordingRuntime* runtime = RecordingRuntimeLast();
    ASSERT_NE(runtime, nullptr);
    IDEEventSwitch bind{module->documentHandle->serial, kVRDCmdDocSave, 1};
    ASSERT_EQ(
        runtime->Ask(IDEModuleWord(module), kIDEMsgSwitchEvent, reinterpret_cast<uintptr_t>(&bind), nullptr),
        0u);

    Stroke(VK_HOME, false, true);
    Enter("7");
    ASSERT_TRUE(doc->flags & kVRDDocFlagChanged);
    // Whether the document still had changes to save when the handler ran.
    std::vector<bool> unsaved;
    runtime->onFire = [&] { unsaved.push_back((doc->flags & kVRDDocFlagChanged) != 0); };
    Stroke('S', false, true);
    EXPECT_EQ(unsaved, std::vector<bool>{false}) << "the handler ran once, after the save";
    const std::string fired = "fire " + std::to_string(IDEModuleWord(module)) + " " +
                              std::to_string(module->documentHandle->serial) + " " +
                              std::to_string(kVRDCmdDocSave);
    size_t firings = 0;
    for (const std::string& call : runtime->calls) firings += call.rfind(fired, 0) == 0;
    EXPECT_EQ(firings, 1u);
    // The script editor's Save saves the workbook as Ctrl+S does, its handler after it.
    Stroke(VK_DOWN, false, false);
    Enter("8");
    ASSERT_TRUE(doc->flags & kVRDDocFlagChanged);
    unsaved.clear();
    ASSERT_EQ(runtime->Ask(IDEModuleWord(module), kIDEMsgSaveDocument, 0, nullptr), 0u);
    EXPECT_FALSE(doc->flags & kVRDDocFlagChanged);
    // Asked from outside any task, the handler runs on the main loop's next pass.
    Turn();
    EXPECT_EQ(unsaved, std::vector<bool>{false});
    runtime->onFire = nullptr;
    Stop();
    DisplayStop();

    // The workbook saved with its script module opens again as it was, with a module of its own.
    ASSERT_TRUE(Start(root + "/scripted.vyn"));
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(CellNumber(book, 0, 0), 7);
    EXPECT_EQ(CellNumber(book, 0, 1), 8);
    auto* again = static_cast<IDEcMViewDSet*>(
        static_cast<TKcDocScripts*>(Documents()[0]->QueryIface(kTKIfaceDocScripts)));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(VHGetTarget(again->documentHandle), Documents()[0]);
    // The runtime is told the workbook's file.
    IDEAttachRuntime(again);
    char path[300] = {};
    IDEText text{path, sizeof path};
    ASSERT_EQ(RecordingRuntimeLast()->Ask(IDEModuleWord(again), kIDEMsgFileName, 0, &text), 0u);
    EXPECT_NE(std::string(path).find("scripted"), std::string::npos) << path;
}

TEST_F(RoadTest, WhileTheScriptRuntimeHasControlTheWorksheetTakesNoTyping)
{
    RecordingEngineInstall();
    ASSERT_TRUE(Start());
    const std::vector<VRDcCNVardle*> docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    auto* module =
        static_cast<IDEcMViewDSet*>(static_cast<TKcDocScripts*>(docs[0]->QueryIface(kTKIfaceDocScripts)));
    ASSERT_NE(module, nullptr);
    IDEAttachRuntime(module);
    RecordingRuntime* runtime = RecordingRuntimeLast();
    ASSERT_NE(runtime, nullptr);
    const uintptr_t word = IDEModuleWord(module);
    // A run starts and the runtime takes control, as while a script waits in the editor.
    ASSERT_EQ(runtime->Ask(word, kIDEMsgRunStarts, 0, nullptr), 0u);
    ASSERT_EQ(runtime->Ask(word, kIDEMsgTakesControl, 0, nullptr), 0u);
    Stroke(VK_HOME, false, true);
    Enter("5");
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    EXPECT_NE(CellNumber(book, 0, 0), 5) << "the worksheet took the typing while the runtime had control";
    // Control comes back and the run ends: the worksheet takes the typing again.
    ASSERT_EQ(runtime->Ask(word, kIDEMsgControlReturns, 0, nullptr), 0u);
    ASSERT_EQ(runtime->Ask(word, kIDEMsgRunEnded, 0, nullptr), 0u);
    Stroke(VK_HOME, false, true);
    Enter("5");
    EXPECT_EQ(CellNumber(book, 0, 0), 5);
}

}  // namespace
