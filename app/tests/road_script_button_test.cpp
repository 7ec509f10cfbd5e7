// A drawn button's Click runs the Sub named for it: the module's script holds a Sub Click, the
// script binds it to the button on the sheet by the event's name, and the user's click on the
// button sets a cell.
#include "road_fixture.h"

#include "draw/draw.h"
#include "script/engine/scriptengine.h"
#include "script/engine/seruntime.h"
#include "script/engine/setext.h"
#include "script/idemodule.h"
#include "script/wkvitool.h"
#include "sheet/range/shcellformat.h"
#include "shell/vrdscriptholder.h"

#include <string>

namespace {

TEST_F(RoadTest, ClickingADrawnButtonRunsItsClickSub)
{
    // The product's own engine, which a test of the recording engine may have replaced.
    SERegisterEngine();
    ASSERT_TRUE(Start());
    const std::vector<VRDcCNVardle*> docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    auto* module =
        static_cast<IDEcMViewDSet*>(static_cast<TKcDocScripts*>(docs[0]->QueryIface(kTKIfaceDocScripts)));
    ASSERT_NE(module, nullptr);
    Turn();
    IDEAttachRuntime(module);
    auto* runtime = static_cast<SEcEngineRuntime*>(WKVITool()->runtime);
    ASSERT_NE(runtime, nullptr);
    const std::string sub = "Sub Click\r\n[B2].Contents = 4\r\nEnd Sub\r\n";
    SESyntaxError syntax;
    ASSERT_EQ(runtime->TakeSource(IDEModuleWord(module), SEWideOf(sub.c_str()), &syntax), 0) << syntax.text;

    // A button over C4:D5 of the first sheet.
    BKcMViewDSet* book = Workbook();
    ASSERT_TRUE(book && book->pageCount);
    auto* ws = static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId));
    DRcDrawMViewDSet* model = ws ? SHGetSheetDrawModel(ws) : nullptr;
    ASSERT_NE(model, nullptr);
    auto* button = static_cast<DRcButton*>(DRMakeObject(kDRButtonKind));
    ASSERT_NE(button, nullptr);
    button->SetJournaling(false);
    SHCellOffset(ws, &button->bounds.left, &button->bounds.top, 2, 3, 1, 0);
    SHCellOffset(ws, &button->bounds.right, &button->bounds.bottom, 3, 4, 0, 0);
    model->AddObject(button, 0);
    button->SetLabel("Go");
    Turn();
    ASSERT_GT(button->MemberCount(), 0u) << "the button has no window in the sheet's view";

    // The script binds its Sub to the event of the button (as scripts see it: its proxy) by the
    // event's name.
    char name[64] = {};
    IDEEventIdText(kCEEventFirstCell, name, sizeof name);
    ASSERT_STREQ(name, "Click") << "the button's event has no name to bind a Sub by";
    ASSERT_TRUE(IDEBindEventHandler(module, DRGetProxy(button), kCEEventFirstCell, name));

    EXPECT_EQ(CellNumber(book, 1, 1), -1) << "B2 empty before the click";
    // Not selected in the drawing, a click presses the button.
    model->selection.Clear();
    TKcWindow* face = button->MemberView(0);
    int32_t x = 0, y = 0;
    TKWindowHostOffset(face, &x, &y);
    POINT at{x + face->width / 2, y + face->height / 2};
    ClientToScreen(face->host->nativeWindow, &at);
    W32InputMouseButton(W32_BUTTON_LEFT, true, at.x, at.y);
    Turn();
    W32InputMouseButton(W32_BUTTON_LEFT, false, at.x, at.y);
    Turn();
    EXPECT_EQ(CellNumber(book, 1, 1), 4) << "the click ran no Sub";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace
