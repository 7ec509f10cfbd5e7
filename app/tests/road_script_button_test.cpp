// A drawn button's Click runs the Sub named for it: the module's script holds a Sub Click, the
// script binds it to the button on the sheet by the event's name, and the user's click on the
// button sets a cell. A button's own script and its Click travel with the workbook: saved,
// reopened and clicked, the button runs its Sub again.
#include "road_fixture.h"

#include "draw/draw.h"
#include "platform/win32/w32path.h"
#include "script/engine/scriptengine.h"
#include "script/engine/seruntime.h"
#include "script/engine/setext.h"
#include "script/idemodule.h"
#include "script/wkvitool.h"
#include "sheet/range/shcellformat.h"
#include "shell/vrdscriptholder.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

class ScriptButton : public RoadTest {
protected:
    // The product's own engine, which a test of the recording engine may have replaced; the
    // runtime open on the only document's module.
    void Open(const std::string& commandLine = "")
    {
        SERegisterEngine();
        ASSERT_TRUE(Start(commandLine));
        const std::vector<VRDcCNVardle*> docs = Documents();
        ASSERT_EQ(docs.size(), 1u);
        module_ =
            static_cast<IDEcMViewDSet*>(static_cast<TKcDocScripts*>(docs[0]->QueryIface(kTKIfaceDocScripts)));
        ASSERT_NE(module_, nullptr);
        Turn();
        IDEAttachRuntime(module_);
        runtime_ = static_cast<SEcEngineRuntime*>(WKVITool()->runtime);
        ASSERT_NE(runtime_, nullptr);
        BKcMViewDSet* book = Workbook();
        ASSERT_TRUE(book && book->pageCount);
        ws_ = static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId));
        model_ = ws_ ? SHGetSheetDrawModel(ws_) : nullptr;
        ASSERT_NE(model_, nullptr);
    }

    // A button over C4:D5 of the first sheet.
    DRcButton* NewButton()
    {
        auto* button = static_cast<DRcButton*>(DRMakeObject(kDRButtonKind));
        button->SetJournaling(false);
        SHCellOffset(ws_, &button->bounds.left, &button->bounds.top, 2, 3, 1, 0);
        SHCellOffset(ws_, &button->bounds.right, &button->bounds.bottom, 3, 4, 0, 0);
        model_->AddObject(button, 0);
        button->SetLabel("Go");
        Turn();
        return button;
    }

    DRcButton* FindButton()
    {
        for (uint32_t i = 0; i < model_->Count(); ++i)
            if (model_->At(i)->kind == kDRButtonKind) return static_cast<DRcButton*>(model_->At(i));
        return nullptr;
    }

    // The script binds a Sub to the event of the button (as scripts see it: its proxy) by the
    // event's name.
    void BindClick(DRcButton* button)
    {
        char name[64] = {};
        IDEEventIdText(kCEEventFirstCell, name, sizeof name);
        ASSERT_STREQ(name, "Click") << "the button's event has no name to bind a Sub by";
        ASSERT_TRUE(IDEBindEventHandler(module_, DRGetProxy(button), kCEEventFirstCell, name));
    }

    // Not selected in the drawing, a click presses the button.
    void Click(DRcButton* button)
    {
        ASSERT_GT(button->MemberCount(), 0u) << "the button has no window in the sheet's view";
        model_->selection.Clear();
        TKcWindow* face = button->MemberView(0);
        int32_t x = 0, y = 0;
        TKWindowHostOffset(face, &x, &y);
        POINT at{x + face->width / 2, y + face->height / 2};
        ClientToScreen(face->host->nativeWindow, &at);
        W32InputMouseButton(W32_BUTTON_LEFT, true, at.x, at.y);
        Turn();
        W32InputMouseButton(W32_BUTTON_LEFT, false, at.x, at.y);
        Turn();
    }

    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const W32MessageBoxCall& box : W32TakeMessageBoxCalls()) texts.push_back(box.text);
        return texts;
    }

    IDEcMViewDSet* module_ = nullptr;
    SEcEngineRuntime* runtime_ = nullptr;
    SHcMVDS* ws_ = nullptr;
    DRcDrawMViewDSet* model_ = nullptr;
};

TEST_F(ScriptButton, ClickingADrawnButtonRunsItsClickSub)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::string sub = "Sub Click\r\n[B2].Contents = 4\r\nEnd Sub\r\n";
    SESyntaxError syntax;
    ASSERT_EQ(runtime_->TakeSource(IDEModuleWord(module_), SEWideOf(sub.c_str()), &syntax), 0) << syntax.text;
    DRcButton* button = NewButton();
    ASSERT_NO_FATAL_FAILURE(BindClick(button));

    BKcMViewDSet* book = Workbook();
    EXPECT_EQ(CellNumber(book, 1, 1), -1) << "B2 empty before the click";
    ASSERT_NO_FATAL_FAILURE(Click(button));
    EXPECT_EQ(CellNumber(book, 1, 1), 4) << "the click ran no Sub";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(ScriptButton, AButtonsOwnClickSubRunsAgainOnceTheWorkbookIsReopened)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    DRcButton* button = NewButton();
    // The button shown to the runtime, a script file imported goes into the button's own script.
    IDESelectHandle(module_, IDEHandleFor(module_, DRGetProxy(button)));
    const std::string file = root + "/click.vys";
    std::ofstream(file, std::ios::binary) << "Sub Click\r\nMsgBox \"Go\"\r\n[B2].Contents = 5\r\nEnd Sub\r\n";
    ASSERT_EQ(runtime_->Import(IDEModuleWord(module_), kSEImportScriptFile, W32LinuxToDos(file).c_str(), 0),
              0);
    ASSERT_NO_FATAL_FAILURE(BindClick(button));
    W32TakeMessageBoxCalls();
    W32QueueMessageBoxAnswer(IDOK, "Go");
    ASSERT_NO_FATAL_FAILURE(Click(button));
    ASSERT_EQ(Boxes(), std::vector<std::string>{"Go"});
    ASSERT_EQ(CellNumber(Workbook(), 1, 1), 5) << "the button's own Sub did not run";
    ASSERT_TRUE(SaveAs("button.vyn"));
    Stop();
    DisplayStop();

    ASSERT_NO_FATAL_FAILURE(Open(root + "/button.vyn"));
    EXPECT_EQ(CellNumber(Workbook(), 1, 1), 5);
    button = FindButton();
    ASSERT_NE(button, nullptr) << "the button is not back";
    auto* holder = static_cast<TKcScriptHolder*>(DRGetProxy(button)->CastTo(kCETraitScriptHolder));
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(TKScriptHolderHasScript(holder)) << "the button's script did not travel";
    EXPECT_TRUE(TKScriptHolderHasEvent(holder, kCEEventFirstCell)) << "its Click did not travel";
    W32QueueMessageBoxAnswer(IDOK, "Go");
    ASSERT_NO_FATAL_FAILURE(Click(button));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Go"}) << "the reopened button ran no Sub";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace
