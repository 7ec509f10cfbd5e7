// Application view data: the null variants that make no window, the hidden one passed over
// when a window asks for its view data, names by class, the last reference that takes a
// view data from its owner, and the desktop's initial menu states.
#include "testsupport/shell/app_fixture.h"

#include "shell/vrdmenus.h"

#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwview.h"

#include <string>

namespace {

class ViewDataTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
    }
    TKcAppViewData* Make(TKClassId id)
    {
        auto* made = static_cast<TKcAppViewData*>(tool->CreateObject(id, app, nullptr, kTKAllocUnmanaged));
        app->views.Append(&made->viewLink, 0);
        return made;
    }
    std::string Name(TKcAppViewData* view)
    {
        char text[64] = {};
        view->GetName(text, sizeof text);
        return text;
    }
};

TEST_F(ViewDataTest, TheNullVariantsMakeNoWindowAndAreNamedByTheirClass)
{
    TKcAppViewData* none = Make(kTKcNullAppViewDataId);
    TKcAppViewData* fluff = Make(kTKcFluffNullAppViewDataId);
    for (TKcAppViewData* view : {none, fluff}) {
        EXPECT_EQ(view->CreateView(MainFrame()), nullptr);
        EXPECT_EQ(view->CreateFrame(app, 0, 0, 100, 100, "x"), nullptr);
        EXPECT_EQ(view->GetFrameWindow(), nullptr);
        EXPECT_EQ(view->GetOleClassTag(), kTKAppViewOleTag);
    }
    EXPECT_EQ(Name(none), "Hidden Window");
    EXPECT_EQ(Name(fluff), "Hidden Helper Window");
    EXPECT_EQ(none->CastTo(kTKcNullAppViewDataId), static_cast<TKcObject*>(none));
    EXPECT_TRUE(fluff->IsHidden());
    app->DeleteChild(none, 0);
    app->DeleteChild(fluff, 0);
}

// A window whose own view data is hidden, or null, answers the view data of its parent.
TEST_F(ViewDataTest, AWindowsViewDataPassesOverHiddenAndNullOnes)
{
    TKcAppViewData* fluff = Make(kTKcFluffNullAppViewDataId);
    auto* child = new (kTKAllocUnmanaged, kTKGeneralPool) TKcView(
        kTKStyleVisible, MainFrame(), MainFrame(), nullptr, 5, 0, 0, 10, 10, nullptr, kTKAllocUnmanaged);
    TKViewDataRegisterView(fluff, child, 0);
    EXPECT_EQ(TKGetAppViewData(child), app->mainView);
    TKWindowDestroy(child, 0);
    app->DeleteChild(fluff, 0);
}

TEST_F(ViewDataTest, TheLastReleaseTakesAViewDataFromItsOwner)
{
    TKcAppViewData* none = Make(kTKcNullAppViewDataId);
    none->AddRef(0);
    none->Release(0);
    for (TKListLink* l = app->views.First(); l != &app->views.sentinel; l = l->next)
        EXPECT_NE(l->object, static_cast<TKcObject*>(none));
}

struct InitialState {
    uint32_t id;
    bool hidden;
    bool grayed;
};

TEST_F(ViewDataTest, TheDesktopsItemsStartInTheirInitialState)
{
    // Items of the menu resources that the desktop's list names, and one it does not.
    const InitialState cases[] = {{0x804D, true, false}, {0x800C, false, false}, {0x8040, false, true},
                                  {0x800D, false, true}, {0x8044, false, true},  {0x8030, false, false}};
    TKcMenuBar* bar = static_cast<TKcMenuBar*>(app->mainView->menuOwner.menuBar.object);
    for (const InitialState& c : cases) {
        TKcItem* item = TKMenuGetItem(bar, c.id);
        if (!item) continue;  // an id the resources leave out
        EXPECT_EQ(bool(item->itemFlags & kTKItemHidden), c.hidden) << std::hex << c.id;
        EXPECT_EQ(bool(item->itemFlags & kTKItemDisabled), c.grayed) << std::hex << c.id;
    }
    // Showing and graying: a change reports itself once.
    EXPECT_EQ(TKMenuEnableItem(&app->mainView->menuOwner, 0x804D, 1), 1u);
    EXPECT_EQ(TKMenuEnableItem(&app->mainView->menuOwner, 0x804D, 1), 0u);
    TKcItem* close = TKMenuGrayItem(&app->mainView->menuOwner, 0x8040, 1);
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->itemFlags & kTKItemDisabled);
    EXPECT_EQ(TKMenuGrayItem(&app->mainView->menuOwner, 0x8040, 1), close);  // already available
    EXPECT_FALSE(close->itemFlags & kTKItemDisabled);
    EXPECT_EQ(TKMenuGrayItem(&app->mainView->menuOwner, 0x9999, 0), nullptr);
}

}  // namespace
