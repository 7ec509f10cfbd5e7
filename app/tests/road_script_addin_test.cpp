// An add-in: a saved workbook kept under the add-ins' extension in the add-in folder is loaded by
// name as a document without a window, runs a Sub of its scripts through RunScript, opens again at
// the next start once the list wants it, and goes when its entry is deleted.
#include "road_fixture.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "script/engine/scriptengine.h"
#include "script/engine/seruntime.h"
#include "script/engine/setext.h"
#include "script/idemodule.h"
#include "script/wkvitool.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class RoadAddin : public RoadTest {
protected:
    // A command of the trait Addin on the application; its result.
    TKValue Run(uint32_t id, const std::vector<std::string>& texts, int32_t number = -1)
    {
        TKValue args[2];
        uint32_t count = 0;
        for (const std::string& text : texts) {
            TKValueInitRecord(&args[count]);
            TKValueSetString(&args[count++], text.c_str(), 0);
        }
        if (number >= 0) {
            TKValueInitRecord(&args[count]);
            TKValueSet(&args[count++], uint32_t(number), kTKValShort);
        }
        TKValue result;
        TKValueInitRecord(&result);
        EXPECT_EQ(TKCatch([&] { TKExecuteCommand(app, &result, id, args, count, 0, 0); }).code, 0u) << id;
        for (uint32_t i = 0; i < count; ++i) TKValueClear(&args[i]);
        Turn();
        return result;
    }
    bool Loaded(const char* name)
    {
        TKValue answer = Run(kAMCmdIsAddinLoaded, {name});
        const bool loaded = answer.payload != 0;
        TKValueClear(&answer);
        return loaded;
    }
    // The loaded add-ins as LoadedAddinList gives them by id: each name with its document.
    std::vector<std::pair<std::string, TKcObject*>> LoadedList()
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKGetById(app, 0, kAMPropLoadedAddinList, &value);
        std::vector<std::pair<std::string, TKcObject*>> items;
        if (auto* list =
                value.type == kTKValCollection ? reinterpret_cast<TKCollection*>(value.payload) : nullptr)
            for (uint32_t i = 0; i < list->Count(); ++i)
                items.emplace_back(
                    TKCollectionGetName(list, int32_t(i)),
                    reinterpret_cast<TKcObject*>(TKCollectionGetExtra(list, int32_t(i))->payload));
        TKValueClear(&value);
        return items;
    }
    // The workbook of the document that has a window: not the add-in.
    BKcMViewDSet* ShownWorkbook()
    {
        for (VRDcCNVardle* doc : Documents())
            for (TKListLink* l = doc->views.First(); l && l->object; l = l->next)
                if (auto* view =
                        static_cast<VRDcCNVDS*>(static_cast<TKcObject*>(l->object->CastTo(kVRDcCNVDSId)));
                    view && view->frame)
                    return BKDocumentWorkbook(doc);
        return nullptr;
    }
    void SetAddinFolder(const char* folder)
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKValueSetString(&value, folder, 0);
        TKSetById(app, 0, kPREFPropDefaultAddinPath, &value, 0);
        TKValueClear(&value);
    }
};

TEST_F(RoadAddin, AnAddinLoadedByNameRunsItsSubAndOpensAgainAtTheNextStart)
{
    SERegisterEngine();
    ASSERT_TRUE(Start());
    // The add-in's file: a workbook saved, then kept under the add-ins' extension.
    ASSERT_EQ(Documents().size(), 1u);
    VRDcCNVardle* workbook = Documents()[0];
    ASSERT_TRUE(SaveAs("tools.vyn"));
    std::filesystem::create_directory(root + "/addins");
    std::filesystem::rename(root + "/tools.vyn", root + "/addins/TOOLS.VYA");
    SetAddinFolder("D:\\addins\\");

    TKValue first = Run(kAMCmdLoadAddin, {"TOOLS"});
    ASSERT_EQ(first.type, kTKValObject);
    auto* addin = reinterpret_cast<TKcObject*>(first.payload);
    ASSERT_NE(addin, nullptr);
    EXPECT_NE(addin, workbook);
    TKValue again = Run(kAMCmdLoadAddin, {"TOOLS"});
    EXPECT_EQ(reinterpret_cast<TKcObject*>(again.payload), addin) << "loaded once";
    TKValueClear(&first);
    TKValueClear(&again);
    EXPECT_TRUE(Loaded("TOOLS"));
    EXPECT_EQ(LoadedList(),
              (std::vector<std::pair<std::string, TKcObject*>>{{"D:\\addins\\TOOLS.VYA", addin}}));
    for (TKListLink* l = static_cast<VRDcCNVardle*>(addin)->views.First(); l && l->object; l = l->next) {
        auto* view = static_cast<VRDcCNVDS*>(static_cast<TKcObject*>(l->object->CastTo(kVRDcCNVDSId)));
        EXPECT_TRUE(!view || !view->frame) << "no window";
    }

    // Unloaded, its entry stays; loaded again, it is a new document.
    TKValue unloaded = Run(kAMCmdUnloadAddin, {"TOOLS"});
    TKValueClear(&unloaded);
    EXPECT_FALSE(Loaded("TOOLS"));
    EXPECT_TRUE(LoadedList().empty());
    TKValue reloaded = Run(kAMCmdLoadAddin, {"D:\\addins\\TOOLS.VYA"});
    ASSERT_EQ(reloaded.type, kTKValObject);
    addin = reinterpret_cast<TKcObject*>(reloaded.payload);
    TKValueClear(&reloaded);
    ASSERT_EQ(LoadedList(),
              (std::vector<std::pair<std::string, TKcObject*>>{{"D:\\addins\\TOOLS.VYA", addin}}));

    // A Sub given to the loaded add-in's scripts, as the editor gives them, runs through their
    // RunScript on the add-in's own cells.
    auto* scripts =
        static_cast<IDEcMViewDSet*>(static_cast<TKcDocScripts*>(addin->QueryIface(kTKIfaceDocScripts)));
    ASSERT_NE(scripts, nullptr);
    IDEAttachRuntime(scripts);
    auto* runtime = static_cast<SEcEngineRuntime*>(WKVITool()->runtime);
    ASSERT_NE(runtime, nullptr);
    SESyntaxError syntax;
    ASSERT_EQ(runtime->TakeSource(IDEModuleWord(scripts),
                                  SEWideOf("Sub Five\r\n[B2].Contents = 5\r\nEnd Sub\r\n"), &syntax),
              0);
    TKValue name;
    TKValueInitRecord(&name);
    TKValueSetString(&name, "Five", 0);
    EXPECT_EQ(TKCatch([&] { TKExecuteCommand(addin, nullptr, kTKCmdRunScript, &name, 1, 0, 0); }).code, 0u);
    TKValueClear(&name);
    Turn();
    EXPECT_EQ(CellNumber(BKDocumentWorkbook(static_cast<VRDcCNVardle*>(addin)), 1, 1), 5);
    EXPECT_EQ(CellNumber(BKDocumentWorkbook(workbook), 1, 1), -1);

    // Listed and wanted, it is stored as opened at start.
    Run(kVRDCmdRunCheck, {"D:\\addins\\TOOLS.VYA"});
    Run(kAMCmdSetAddinState, {"D:\\addins\\TOOLS.VYA"}, 1);
    Run(kAMCmdProcessAddinList, {});
    EXPECT_TRUE(Loaded("TOOLS"));
    Stop();
    // The application's end closes the changed add-in without the save question the workbook
    // gets: the answer queued for it is left.
    EXPECT_EQ(W32TakeUnexpectedPrompts().size(), 1u);

    ASSERT_TRUE(Start());
    EXPECT_TRUE(Loaded("TOOLS")) << "opened by the start";
    ASSERT_EQ(LoadedList().size(), 1u);
    Run(kAMCmdDeleteListEntry, {"D:\\addins\\TOOLS.VYA"});
    Run(kAMCmdProcessAddinList, {});
    EXPECT_FALSE(Loaded("TOOLS")) << "closed";
    EXPECT_TRUE(LoadedList().empty());
    TKValue listed;
    TKValueInitRecord(&listed);
    TKGetById(app, 0, kAMPropAddins, &listed);
    ASSERT_EQ(listed.type, kTKValCollection);
    EXPECT_EQ(reinterpret_cast<TKCollection*>(listed.payload)->Count(), 0u)
        << "the entry went with its document";
    TKValueClear(&listed);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// An add-in's Function in a formula: a workbook whose scripts hold the Function is kept as an
// add-in, loaded by name into another session, and a formula of a new workbook calls it; the
// workbook saved, and the add-in listed to open at the start, the next session calls it again.
TEST_F(RoadAddin, AnAddinsFunctionIsCalledByAFormulaAndAgainAfterASaveAndARestart)
{
    SERegisterEngine();
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);
    auto* own = static_cast<IDEcMViewDSet*>(
        static_cast<TKcDocScripts*>(Documents()[0]->QueryIface(kTKIfaceDocScripts)));
    ASSERT_NE(own, nullptr);
    IDEAttachRuntime(own);
    auto* runtime = static_cast<SEcEngineRuntime*>(WKVITool()->runtime);
    ASSERT_NE(runtime, nullptr);
    SESyntaxError syntax;
    ASSERT_EQ(runtime->TakeSource(IDEModuleWord(own),
                                  SEWideOf("Function TRIPLE(x As Double) As Double\r\nTRIPLE = x * 3\r\n"
                                           "End Function\r\n"),
                                  &syntax),
              0);
    ASSERT_TRUE(SaveAs("tools.vyn"));
    Stop();
    std::filesystem::create_directory(root + "/addins");
    std::filesystem::rename(root + "/tools.vyn", root + "/addins/TOOLS.VYA");

    ASSERT_TRUE(Start());
    SetAddinFolder("D:\\addins\\");
    TKValue loaded = Run(kAMCmdLoadAddin, {"TOOLS"});
    ASSERT_EQ(loaded.type, kTKValObject) << "the add-in loads";
    TKValueClear(&loaded);
    BKcMViewDSet* book = ShownWorkbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("@TRIPLE(14)");
    EXPECT_EQ(CellNumber(book, 0, 0), 42) << "the add-in's Function, read back from its file";
    ASSERT_TRUE(SaveAs("sheet.vyn"));
    Run(kVRDCmdRunCheck, {"D:\\addins\\TOOLS.VYA"});
    Run(kAMCmdSetAddinState, {"D:\\addins\\TOOLS.VYA"}, 1);
    Run(kAMCmdProcessAddinList, {});
    Stop();

    ASSERT_TRUE(Start("D:\\sheet.vyn"));
    EXPECT_TRUE(Loaded("TOOLS")) << "opened by the start";
    book = ShownWorkbook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(CellNumber(book, 0, 0), 42) << "the saved formula's value";
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Stroke(VK_DOWN);
    Enter("@TRIPLE(A1)");
    EXPECT_EQ(CellNumber(book, 0, 1), 126) << "the add-in's Function called again after the restart";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace
