// Menus: native menus built from items (separators collapsed and trimmed, hidden items left
// out and back again, unchanged items kept, borrowed menus left alone), items by position and
// id, private copies of shared popups, the refresh after a popup's first entry, script changes
// through the menu proxy, items run from WM_COMMAND, and a command item's text and flag by id.
#include "testsupport/windows/wintest.h"

#include <string>
#include <vector>

namespace {

// Popups and commands share the bar's one item table, so these numbers must not collide with the
// command ids below or with the 12 that a later test stores.
constexpr uint32_t kTop = 20;  // the top menu: File and Edit
constexpr uint32_t kFile = 10;
constexpr uint32_t kEdit = 11;
constexpr uint32_t kNew = 1, kOpen = 2, kSave = 3, kCut = 4;

// An item that counts its runs.
class RunItem : public TKcItem {
public:
    RunItem() : TKcItem(kTKAllocUnmanaged) {}
    uint32_t HasAction() override { return 1; }
    void Run(TKcMenuBar*, uintptr_t) override { ++runs; }
    // Needed beside the result of TKMenuPartRunCommand, which is true for a disabled item as well:
    // the count is what tells a run from a command that was merely taken.
    int runs = 0;
};

class Menus : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        bar =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(nullptr, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
        // The fixture's own reference. TearDown gives it back after the frame is destroyed,
        // because the frame's menu part works on the bar until then.
        bar->AddRef(0);
        for (auto [id, text] : {std::pair{kNew, "&New"}, {kOpen, "&Open"}, {kSave, "&Save"}, {kCut, "Cu&t"}})
            Store(new (kTKAllocUnmanaged, kTKGeneralPool) RunItem, id, text);
        // uint32_t(-1) stands for a separator. The doubled one and the trailing one are there to
        // be dropped: the six stored entries New, -, -, Open, Save, - must come out as the four
        // native ones New, -, Open, Save.
        Store(MakePopup({kNew, uint32_t(-1), uint32_t(-1), kOpen, kSave, uint32_t(-1)}), kFile, "&File");
        Store(MakePopup({kCut}), kEdit, "&Edit");
        // The top menu is itself a popup item whose entries are the ids of two other popups. No
        // menu lists it, so its text stays empty.
        Store(MakePopup({kFile, kEdit}), kTop, "");
        app = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Vyn", kTKAllocUnmanaged);
        app->menuPart.topId = kTop;
        app->menuPart.SetBar(bar);
        // The script test gives its proxy nothing but the popup's id, and the changes still land
        // in this bar; the active frame is the link that the fixture provides for it.
        TKGetWindowApp()->activeFrame = app;
    }
    void TearDown() override
    {
        TKWindowDestroy(app, 0);
        bar->Release(0);
        // A message box that nobody had queued an answer for does not stop a test by itself; it
        // fails here.
        EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
        WindowTest::TearDown();
    }
    // The index counts up from 0, so each insert is an append and the entries keep the order of
    // the list. The new item has no reference yet and is meant to go straight to Store. An empty
    // list gives an item that never had an entry.
    TKcItem* MakePopup(std::initializer_list<uint32_t> ids)
    {
        auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
        uint32_t at = 0;
        for (uint32_t id : ids) TKMenuInsertEntry(item, int32_t(id), at++, false, 0);
        return item;
    }
    void Store(TKcItem* item, uint32_t id, const char* text)
    {
        TKItemSetText(item, text, 0);
        // This reference keeps the item alive during TKMenuSetItem. After the release the bar's
        // own hold must carry it, since the tests go on reaching the item through the table.
        item->AddRef(0);
        TKMenuSetItem(bar, item, id);
        item->Release(0);
    }
    TKcItem* Item(uint32_t id) { return TKMenuGetItem(bar, id); }
    // For popups only, as entries is followed without a check. The handle is read anew on each
    // call, so a test that compares before and after a build has to keep the old value itself.
    HMENU Native(uint32_t id) { return Item(id)->entries->native; }
    // The native entries of a popup: texts, "-" for a separator.
    std::vector<std::string> Shown(uint32_t id)
    {
        std::vector<std::string> texts;
        HMENU menu = Native(id);
        for (INT i = 0; i < GetMenuItemCount(menu); ++i) {
            if (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR) {
                texts.push_back("-");
                continue;
            }
            char text[64] = {};
            // The text comes back with its ampersand, hence "&New" in the expected lists. Anything
            // beyond 63 characters would be cut by the buffer.
            GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
            texts.push_back(text);
        }
        return texts;
    }
    TKcMenuBar* bar = nullptr;
    TKcAppMDIView* app = nullptr;
};

TEST_F(Menus, TheTopMenuIsBuiltWithSeparatorsCollapsedAndTrimmedAndInstalled)
{
    TKMenuBarRefresh(&app->menuPart, true, true);
    EXPECT_EQ(Shown(kTop), (std::vector<std::string>{"&File", "&Edit"}));
    EXPECT_EQ(Shown(kFile), (std::vector<std::string>{"&New", "-", "&Open", "&Save"}));
    // The handle kept by the File item must be the very one hung into the top menu; otherwise
    // later builds of File would change a menu that the window does not show.
    EXPECT_EQ(GetSubMenu(Native(kTop), 0), Native(kFile));
    EXPECT_EQ(app->menuPart.installed, Native(kTop));
    EXPECT_EQ(GetMenu(app->nativeWindow), Native(kTop));
    // The native command id equals the table id, so the number arriving with WM_COMMAND can be
    // used to look up the item without translation.
    EXPECT_EQ(GetMenuItemID(Native(kFile), 0), kNew);
}

TEST_F(Menus, AHiddenItemLeavesTheNativeMenuAndComesBackAndAnUnchangedOneIsOnlyRestated)
{
    TKMenuBarRefresh(&app->menuPart, true, true);
    TKItemSetFlags(Item(kOpen), kTKItemHiddenByScript, true, 0);
    TKMenuBuildPopup(&app->menuPart, kFile, false);
    EXPECT_EQ(Shown(kFile), (std::vector<std::string>{"&New", "-", "&Save"}));
    TKItemSetFlags(Item(kOpen), kTKItemHiddenByScript, false, 0);
    TKItemSetFlags(Item(kSave), kTKItemDisabled | kTKItemChecked, true, 0);
    TKMenuBuildPopup(&app->menuPart, kFile, false);
    EXPECT_EQ(Shown(kFile), (std::vector<std::string>{"&New", "-", "&Open", "&Save"}));
    // Save is position 3, counted from 0 with the separator included. For a position that does not
    // exist GetMenuState answers with all bits set, which would pass the flag check too, so the
    // list compared just before is what proves that the entry is there.
    UINT state = GetMenuState(Native(kFile), 3, MF_BYPOSITION);
    EXPECT_EQ(state & (MF_GRAYED | MF_CHECKED), MF_GRAYED | MF_CHECKED);
    // A changed text replaces its entry; the menu itself stays.
    HMENU file = Native(kFile);
    TKItemSetText(Item(kSave), "Save &As", 0);
    TKMenuBuildPopup(&app->menuPart, kFile, false);
    EXPECT_EQ(Native(kFile), file);
    EXPECT_EQ(Shown(kFile).back(), "Save &As");
}

// A command item's text and checked flag set by id through the frame, its native entry rebuilt
// with the new text; an id the bar lacks changes nothing.
TEST_F(Menus, ACommandItemTakesItsTextAndFlagByIdThroughItsFrame)
{
    TKMenuBarRefresh(&app->menuPart, true, true);
    TKCmdItemSetText(app, kOpen, "&Close Preview");
    TKCmdItemSetFlag(app, kOpen, true);
    TKCmdItemSetText(app, 99, "none");
    // Without a frame there is no menu to search. That "&Save" is still in the list below shows
    // that the call changed nothing.
    TKCmdItemSetText(nullptr, kSave, "none");
    TKMenuBuildPopup(&app->menuPart, kFile, false);
    EXPECT_EQ(Shown(kFile), (std::vector<std::string>{"&New", "-", "&Close Preview", "&Save"}));
    // Position 2 is the renamed entry, after New at 0 and the separator at 1.
    EXPECT_EQ(GetMenuState(Native(kFile), 2, MF_BYPOSITION) & MF_CHECKED, UINT(MF_CHECKED));
}

TEST_F(Menus, ABorrowedNativeMenuIsNeverRebuilt)
{
    HMENU outside = CreatePopupMenu();
    AppendMenuA(outside, MF_STRING, 99, "Theirs");
    TKItemSetNativeMenu(Item(kEdit), outside);
    Item(kEdit)->itemFlags |= kTKItemNativeBorrowed;
    // A borrowed menu counts as successfully built although nothing is done to it. The popup's own
    // entry, Cut, is not added, so the count stays at 1.
    EXPECT_TRUE(TKMenuBuildPopup(&app->menuPart, kEdit, false));
    EXPECT_EQ(GetMenuItemCount(outside), 1);
    // The item lives on in the bar after this test, so it has to let go of the handle before the
    // menu is destroyed.
    Item(kEdit)->itemFlags &= ~kTKItemNativeBorrowed;
    TKItemSetNativeMenu(Item(kEdit), 0);
    DestroyMenu(outside);
}

TEST_F(Menus, TheCommandTableTakesAppendedItemsAtItsFirstEmptyPlace)
{
    // With 2 cleared the table starts New, empty, Save, Cut, so the append lands at 2 and not
    // behind Cut. Once that place is filled, the next append finds 5, the first empty id before
    // the popups at 10 and 11.
    TKMenuClearId(bar, kOpen);
    auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
    item->AddRef(0);
    EXPECT_EQ(TKMenuSetItem(bar, item, kTKMenuAppend), kOpen);
    EXPECT_EQ(TKMenuGetItem(bar, kOpen), item);
    item->Release(0);
    EXPECT_EQ(TKFrameMenuAppendItem(app), kCut + 1);
}

TEST_F(Menus, PositionsCountShownEntriesAndPositionZeroIsRefused)
{
    EXPECT_EQ(TKMenuCountShown(bar, kFile), 6u);  // every separator, before a build
    TKMenuBuildPopup(&app->menuPart, kFile, false);
    EXPECT_EQ(TKMenuCountShown(bar, kFile), 4u);  // the builder suppressed two separators
    // Positions count shown entries from 1, with -1 for the last, while the result is an index
    // from 0 into all stored entries. Stored are New 0, separators 1 and 2, Open 3, Save 4,
    // separator 5, so the last shown entry gives 4.
    EXPECT_EQ(TKMenuPosToIndex(bar, kFile, -1, true), 4u);  // Save
    EXPECT_EQ(TKMenuPosToIndex(bar, kFile, 1, true), 0u);
    // A false last argument asks for a place to insert at. Both -1 and a position past the end
    // then give 6, behind the suppressed trailing separator, and 0 means the front; when an
    // existing entry has to be named, 0 throws.
    EXPECT_EQ(TKMenuPosToIndex(bar, kFile, -1, false), 6u);  // insertion: at the end
    EXPECT_EQ(TKMenuPosToIndex(bar, kFile, 9, false), 6u);
    EXPECT_EQ(TKMenuPosToIndex(bar, kFile, 0, false), 0u);
    EXPECT_EQ(TKCatch([&] { TKMenuPosToIndex(bar, kFile, 0, true); }).code, kTKErrMenuPosition);
}

TEST_F(Menus, ASharedPopupIsCopiedBeforeItsFirstChangeAndTheCopyReachesTheDerivedBars)
{
    auto* derived =
        new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(bar, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
    derived->AddRef(0);
    auto* further =
        new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(derived, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
    further->AddRef(0);
    // A plain lookup falls through to the bar underneath and hands out the shared item, so a
    // change made to this result would show in both bars.
    EXPECT_EQ(TKMenuGetItem(derived, kSave), Item(kSave));
    // The lookup meant for changing puts a copy into the derived bar first. The bar built on top
    // of it has no item of its own for this id and therefore finds the copy, not the original.
    TKcItem* own = TKMenuFindItem(derived, kSave);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, Item(kSave));
    TKItemSetText(own, "Keep", 0);
    char text[32] = {};
    TKItemGetText(Item(kSave), text, sizeof text);
    EXPECT_STREQ(text, "&Save");
    EXPECT_EQ(TKMenuGetItem(further, kSave), own);
    EXPECT_EQ(TKMenuFindItem(derived, kSave), own);  // not copied twice
    further->Release(0);
    derived->Release(0);
}

TEST_F(Menus, TheFirstEntryOfAnEmptyPopupRefreshesTheFrameMenuAndASecondDoesNot)
{
    Store(MakePopup({}), 12, "&Tools");
    TKFrameMenuInsert(app, kTop, 12, 2);
    // The top menu already had entries, so neither the insert nor the removal asks for a refresh.
    TKFrameMenuRemoveAt(app, kTop, 2);
    EXPECT_FALSE(TKMenuRefreshPending());
    TKFrameMenuInsert(app, kTop, 12, 2);  // the top menu shows the tools popup now
    TKFrameMenuInsert(app, 12, kCut, 0);
    EXPECT_TRUE(TKMenuRefreshPending());
    // Drops the pending refresh, so that the next check speaks for the second insert alone.
    delete TKGetWindowApp()->menuRefresh;
    TKFrameMenuInsert(app, 12, kNew, 1);
    EXPECT_FALSE(TKMenuRefreshPending());
    EXPECT_EQ(TKFrameMenuCount(app, 12), 2u);
}

TEST_F(Menus, ACommandRunsItsItemUnlessItIsUnavailable)
{
    auto* item = static_cast<RunItem*>(Item(kNew));
    EXPECT_TRUE(TKMenuPartRunCommand(&app->menuPart, kNew));
    EXPECT_EQ(item->runs, 1);
    TKItemSetFlags(item, kTKItemDisabled, true, 0);
    EXPECT_TRUE(TKMenuPartRunCommand(&app->menuPart, kNew));  // taken, not run
    EXPECT_EQ(item->runs, 1);
    EXPECT_FALSE(TKMenuPartRunCommand(&app->menuPart, kFile));  // a popup has nothing to run
    TKItemSetFlags(item, kTKItemDisabled, false, 0);
    // The shortcut table maps a key value to a command id; the key then runs the item just as the
    // command does.
    bar->shortcuts[0x1C4E] = kNew;
    EXPECT_TRUE(TKMenuPartRunKey(&app->menuPart, 0x1C4E, 0));
    EXPECT_EQ(item->runs, 2);
    // SendMessageA returns after the window has handled the message, so the count can be read at
    // once. A zero high word and a zero last argument are the form of a command coming from a
    // menu.
    SendMessageA(app->nativeWindow, WM_COMMAND, kNew, 0);
    EXPECT_EQ(item->runs, 3);
}

TEST_F(Menus, ScriptsInsertDeleteAndCheckEntriesThroughTheProxy)
{
    TKUndoCreate();
    // The changes below are recorded in this one step, which has to be ended before it can be
    // undone.
    TKUndoBeginStep(0, kTKStepUndoable, true);
    auto* proxy = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuItemProxy(nullptr, kFile, 0, 0);
    TKcItem* made = proxy->InsertItem(-1, "&Report", "Runs the report", nullptr, "Report");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(proxy->GetKind(-1), kTKMenuKindItem);
    EXPECT_TRUE(proxy->IsCustom(-1));
    char text[32] = {};
    proxy->GetText(-1, text, sizeof text);
    EXPECT_STREQ(text, "&Report");
    proxy->SetChecked(-1, true);
    EXPECT_TRUE(made->itemFlags & kTKItemChecked);
    // Position 1 is New, which no script made, so its check mark is refused. Position 0 is refused
    // as well, since positions start at 1.
    EXPECT_EQ(TKCatch([&] { proxy->SetChecked(1, true); }).code, kTKErrMenuCheckNotCustom);
    EXPECT_EQ(TKCatch([&] { proxy->Delete(0); }).code, kTKErrMenuPosition);
    EXPECT_EQ(proxy->GetKind(2), kTKMenuKindSeparator);
    proxy->Delete(2);  // a separator of a built-in popup stays
    // The six stored entries plus the inserted report; the separator was not removed.
    EXPECT_EQ(Item(kFile)->entries->count, 7u);
    proxy->Delete(1);  // an item of a built-in popup is hidden
    EXPECT_TRUE(Item(kNew)->itemFlags & kTKItemHiddenByScript);
    TKUndoEndStep();
    TKUndoPerform(nullptr);
    // One undo takes back the whole step: New is no longer hidden, and the inserted report is
    // gone, so the count returns from 7 to 6.
    EXPECT_FALSE(Item(kNew)->itemFlags & kTKItemHiddenByScript);
    EXPECT_EQ(Item(kFile)->entries->count, 6u);
    delete proxy;
    TKUndoTerminate();
}

}  // namespace
