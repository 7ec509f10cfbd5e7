// Menu help: the status line follows the highlighted item or system-menu entry, the context
// help follows the item, and closing the menu brings back the status mode shown before.
#include "testsupport/windows/wintest.h"

#include <string>

namespace {

constexpr uint32_t kTop = 20, kFile = 10, kRecent = 12;
constexpr uint32_t kNew = 1, kOpen = 2, kSave = 3;

class MenuHelp : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        bar =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(nullptr, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
        bar->AddRef(0);
        // Each of the two items with help has a different context number, so a wrong lookup shows
        // up in both the text and the number. Open has neither, to test what happens without help.
        Store(Plain("Creates a document.", 501), kNew);
        Store(Plain(nullptr, 0), kOpen);
        Store(Plain("Saves the document.", 503), kSave);
        Store(Popup({kNew, kOpen}), kRecent);
        // Recent is a popup inside a popup, so finding its owner takes a search below the first
        // level of the top menu.
        Store(Popup({kNew, uint32_t(-1), kRecent, kSave}), kFile);
        Store(Popup({kFile}), kTop);
        view = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Vyn", kTKAllocUnmanaged);
        view->menuPart.topId = kTop;
        view->menuPart.SetBar(bar);
        state = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(view, nullptr, kTKAllocUnmanaged);
        TKGetWindowApp()->activeFrame = view;
        // Builds the native menus. Until then there are no handles for Native to return and for
        // the selections to be matched against.
        TKMenuBarRefresh(&view->menuPart, true, true);
    }
    void TearDown() override
    {
        // The state was made for the view, so it goes first; the bar is released once the view no
        // longer uses it.
        delete state;
        TKWindowDestroy(view, 0);
        bar->Release(0);
        WindowTest::TearDown();
    }
    TKcItem* Plain(const char* help, uint32_t context)
    {
        auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
        if (help) TKItemSetHelpText(item, help, 0);
        item->value = context;
        return item;
    }
    TKcItem* Popup(std::initializer_list<uint32_t> ids)
    {
        auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
        uint32_t at = 0;
        for (uint32_t id : ids) TKMenuInsertEntry(item, int32_t(id), at++, false, 0);
        return item;
    }
    void Store(TKcItem* item, uint32_t id)
    {
        TKItemSetText(item, "item", 0);
        item->AddRef(0);
        TKMenuSetItem(bar, item, id);
        item->Release(0);
    }
    HMENU Native(uint32_t id) { return TKMenuGetItem(bar, id)->entries->native; }
    void Select(uint32_t position, uint32_t flags, HMENU menu)
    {
        // Laid out as Windows sends it: the item in the low word, the flags in the high word and
        // the menu handle last. The low word is a command id for a plain entry but a position for
        // a popup.
        TKMessageRecord r{view->nativeWindow, WM_MENUSELECT, WPARAM(position | (flags << 16)), LPARAM(menu)};
        view->MenuSelect(&r);
    }
    // A missing text and an empty one look the same to the tests.
    std::string Status() { return view->statusText ? view->statusText : ""; }

    TKcMenuBar* bar = nullptr;
    TKcAppMDIView* view = nullptr;
    TKcFrameState* state = nullptr;
    TestLanguage language;
};

TEST_F(MenuHelp, APlainItemShowsItsHelpAndGivesItsContextHelp)
{
    Select(kSave, 0, Native(kFile));
    EXPECT_EQ(Status(), "Saves the document.");
    EXPECT_EQ(view->helpContext, 503u);
    Select(kOpen, 0, Native(kFile));  // no help of its own
    EXPECT_EQ(Status(), "");
}

TEST_F(MenuHelp, APopupIsFoundByTheShownPositionInTheMenuThatHoldsIt)
{
    TKItemSetHelpText(TKMenuGetItem(bar, kRecent), "Documents opened lately.", 0);
    Select(2, MF_POPUP, Native(kFile));  // New, the separator, Recent: the third shown entry
    EXPECT_EQ(Status(), "Documents opened lately.");
    EXPECT_EQ(TKMenuFindSubmenuOwner(&view->menuPart, Native(kRecent)), kRecent);
    EXPECT_EQ(TKMenuFindSubmenuOwner(&view->menuPart, Native(kTop)), kTop);
    // An unknown handle gives 0, which no item of this bar has as its id.
    EXPECT_EQ(TKMenuFindSubmenuOwner(&view->menuPart, HMENU(0x7777)), 0u);
}

TEST_F(MenuHelp, SystemMenuEntriesShowTheirTextsAndAnUnknownOneNone)
{
    Select(0xF060, MF_SYSMENU, 0);
    EXPECT_EQ(Status(), "Closes the window.");
    EXPECT_EQ(view->helpContext, 0u);
    // The entry is recognised by its number even without the system-menu flag.
    Select(0xF120, 0, 0);  // restore, from a plain menu
    EXPECT_EQ(Status(), "Restores the window to its normal size.");
    Select(0, MF_SYSMENU | MF_POPUP, 0);
    EXPECT_EQ(Status(), "Commands that move, size, restore or close the window.");
    // Comes right after a shown text, so the empty status proves that the old text is taken away
    // and not just left unset.
    Select(0xF999, MF_SYSMENU, 0);
    EXPECT_EQ(Status(), "");
}

TEST_F(MenuHelp, ClosingTheMenuBringsBackTheModeShownBeforeAndClearsTheText)
{
    EXPECT_EQ(TKStateShownMode(state), kTKModeReady);
    Select(kSave, 0, Native(kFile));
    EXPECT_EQ(TKStateShownMode(state), 3u);
    // Going from item to item must not save the mode again. The shown mode is 3 by now, and saving
    // that would make the close below bring back 3 and not ready.
    Select(kNew, 0, Native(kFile));  // still open: the saved mode stays
    EXPECT_EQ(view->menuHelpMode, kTKModeReady);
    // Flags of 0xFFFF with no menu handle are how Windows reports that the menu was closed.
    Select(0, 0xFFFF, 0);
    EXPECT_EQ(TKStateShownMode(state), kTKModeReady);
    EXPECT_EQ(view->menuHelpMode, kTKModeNone);
    EXPECT_EQ(Status(), "");
}

}  // namespace
