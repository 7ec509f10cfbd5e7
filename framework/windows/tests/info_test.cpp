// The property panel object: the panel opens for the frame's selected object with its object
// list and the object's page, follows the selection, reads again on a property notice, tells
// the component the panel preferences only, and the component's start by language; the panel
// and the frame's status line follow the active object together.
#include "framework/windows/tests/statusitems.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwinfo.h"
#include "framework/windows/tkwqclient.h"
#include "framework/windows/tkwqcomponent_internal.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwstatusbar.h"
#include "platform/win32/w32combobox.h"
#include "testsupport/kernel/appl_fixture.h"
#include "testsupport/windows/wintest.h"

#include <cstdio>
#include <string>

namespace {

inline constexpr uint32_t kPasswordPage = 1610;  // a dialog resource of the language module

// The objects' one property, their name, as a status section shows it.
constexpr uint32_t kNameGroup = 7;
constexpr uint32_t kNameIface = TKMakeTraitId(kNameGroup, 1);
const TKPropertyEntry kNameProperties[] = {{"Name", 0, {kTKMemberReadable, TKTypeWord(1, 1)}, 0}};
const TKClassTable kNameClass{nullptr, 0, kNameProperties, 1, nullptr, 0};
const TKToolTable kNameTool{1, &kNameClass};

class PanelObject;

class PanelView final : public TKcViewIface {
public:
    explicit PanelView(PanelObject* owner) : owner_(owner) {}
    TKcObject* GetNamedObject() override;
    void FillPanel(TKcDialogIface* panel) override;
    uint32_t ShowInPanel() override { return listed; }
    uint32_t fills = 0;
    uint32_t listed = 1;

private:
    PanelObject* owner_;
};

// A named object with a view interface that offers one page to the panel.
class PanelObject final : public TKcNRoot {
public:
    PanelObject(const char* text, PanelObject* above) : TKcNRoot(above), name(text)
    {
        TKConstructed(this, 0);
    }
    void* CastTo(TKClassId id) override
    {
        if (id == kTKTraitViewIface || id == kTKIfaceView) return static_cast<TKcViewIface*>(&view);
        if (id == kNameIface) return static_cast<TKcMemberIface*>(&members);
        if (id == kTKcNRootId) return static_cast<TKcObject*>(this);
        return TKcNRoot::CastTo(id);
    }
    void GetName(char* buffer, size_t size) override { std::snprintf(buffer, size, "%s", name.c_str()); }
    bool HasName() override { return !name.empty(); }
    struct Members final : TKcMemberIface {
        explicit Members(PanelObject* owner) : o(owner) {}
        void Invoke(TKMemberCall& call) override
        {
            if (call.reason != kTKCallGet) return;
            TKValueClear(call.value);
            TKValueSetString(call.value, o->name.c_str(), 0);
        }
        PanelObject* o;
    };
    PanelView view{this};
    Members members{this};
    std::string name;
};

TKcObject* PanelView::GetNamedObject() { return owner_; }
void PanelView::FillPanel(TKcDialogIface* panel)
{
    ++fills;
    TKQandelAddPage(panel, owner_, {2, 0, kPasswordPage, 0, 0, 0});
}

class PropertyPanel : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        language = new TestLanguage;
        previous = TKSetErrorReportHook(TKQuietReportHook);
        app = new (kTKAllocUnmanaged, kTKGeneralPool) TestAppl;
        app->Init(0);
        book = new (kTKAllocUnmanaged, kTKGeneralPool) PanelObject("Book1", nullptr);
        sheet = new (kTKAllocUnmanaged, kTKGeneralPool) PanelObject("Sheet1", book);
        chart = new (kTKAllocUnmanaged, kTKGeneralPool) PanelObject("", book);
        info = TKAppGetPanelManager()->info;
    }
    void TearDown() override
    {
        TKPanelManagerEnd();
        delete chart;
        delete sheet;
        delete book;
        delete app;
        TKSetErrorReportHook(previous);
        delete language;
        WindowTest::TearDown();
    }
    void Select(PanelObject* object)
    {
        ASSERT_EQ(TKFrameMgrActivate(app->frameMgr, object, nullptr, 0, 0), 1u);
    }
    HWND Window() { return HWND(info->iface.ComponentInfo()); }
    HWND List() { return GetDlgItem(Window(), 100); }
    std::vector<std::string> Entries()
    {
        std::vector<std::string> out;
        HWND list = List();
        const LRESULT n = SendMessageA(list, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char text[300] = {};
            SendMessageA(list, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
            out.push_back(text);
        }
        return out;
    }
    std::string Chosen()
    {
        char text[300] = {};
        const LRESULT at = SendMessageA(List(), CB_GETCURSEL, 0, 0);
        if (at >= 0) SendMessageA(List(), CB_GETLBTEXT, WPARAM(at), LPARAM(text));
        return text;
    }
    using Names = std::vector<std::string>;

    TestLanguage* language = nullptr;
    TKErrorReportHook previous = nullptr;
    TestAppl* app = nullptr;
    PanelObject* book = nullptr;
    PanelObject* sheet = nullptr;
    PanelObject* chart = nullptr;
    TKcInfo* info = nullptr;
};

TEST_F(PropertyPanel, OpensForTheSelectedObjectWithItsOwnersAndItsPage)
{
    Select(sheet);
    TKQandelShow(info, nullptr);
    TKcPanelManager* manager = TKPanelManagerIfAny();
    EXPECT_EQ(manager->started, 1u);
    EXPECT_NE(manager->panelHandle, 0u);
    EXPECT_EQ(info->shown, 1u);
    EXPECT_EQ(static_cast<TKcObject*>(info->shownObject.object), sheet);
    EXPECT_EQ(static_cast<TKcObject*>(info->selection.object), sheet);
    EXPECT_EQ(sheet->view.fills, 1u);
    EXPECT_EQ(static_cast<TKcObject*>(info->iface.target.object), sheet);  // what the page edits
    ASSERT_NE(Window(), HWND(0));
    EXPECT_TRUE(IsWindowVisible(Window()));
    EXPECT_EQ(Entries(), (Names{"Sheet1", "Book1"}));
    EXPECT_EQ(Chosen(), "Sheet1");
    // The sheet's page: the controls of its dialog resource, in the panel.
    ASSERT_NE(info->iface.client, nullptr);
    EXPECT_EQ(info->iface.client->dialogId, kPasswordPage);
    EXPECT_EQ(info->iface.client->controls.size(), 4u);
    const TKQPageDescriptor* head = info->BuildPages();
    EXPECT_EQ(head->number, kPasswordPage);
    EXPECT_EQ(head->part, &info->iface);
    EXPECT_EQ(head->next, nullptr);
}

TEST_F(PropertyPanel, FollowsAChangeOfSelectionAndNamesUnnamedObjects)
{
    Select(sheet);
    TKQandelShow(info, nullptr);
    Select(chart);
    EXPECT_EQ(static_cast<TKcObject*>(info->shownObject.object), chart);
    EXPECT_EQ(chart->view.fills, 1u);
    EXPECT_EQ(Entries(), (Names{"(unnamed)", "Book1"}));
    // An object that does not show in the panel is left out of the list.
    book->view.listed = 0;
    Select(sheet);
    EXPECT_EQ(Entries(), (Names{"Sheet1"}));
    // Nothing selected: the panel shows nothing, with the framework's page alone.
    TKClearCurrentItem(app->frameMgr, 0, 0);
    EXPECT_EQ(info->shownObject.object, nullptr);
    EXPECT_EQ(Entries(), Names{});
    const TKQPageDescriptor* head = info->BuildPages();
    EXPECT_EQ(head->kind, kTKPanelPageFramework);
    EXPECT_EQ(head->number, kTKPanelPageNumber);
    EXPECT_EQ(head->module, TKGetMainModule());
}

TEST_F(PropertyPanel, ChoosingAnOwnerFromTheListSelectsItAndThePanelFollows)
{
    Select(sheet);
    TKQandelShow(info, nullptr);
    SendMessageA(List(), CB_SETCURSEL, 1, 0);
    SendMessageA(Window(), WM_COMMAND, WPARAM(100 | (CBN_SELCHANGE << 16)), LPARAM(List()));
    EXPECT_EQ(static_cast<TKcObject*>(app->frameMgr->activeObject.object), book);
    EXPECT_EQ(static_cast<TKcObject*>(info->shownObject.object), book);
    EXPECT_EQ(Entries(), (Names{"Book1"}));
}

TEST_F(PropertyPanel, ARetargetToAnObjectRemembersTheOtherAsTheListsEntry)
{
    Select(sheet);
    TKQandelShow(info, nullptr);
    TKQandelRetarget(info, sheet, book);
    TKQandelRefresh(info);
    EXPECT_EQ(static_cast<TKcObject*>(info->remembered.object), book);
    EXPECT_EQ(Chosen(), "Book1");
}

TEST_F(PropertyPanel, RefreshesOnAPropertyNoticeButNotOnItsOwn)
{
    Select(sheet);
    TKQandelShow(info, nullptr);
    sheet->name = "Totals";
    TKNoticeHub()->PostNotice(TKNoticePropertyChanged, kTKPropName);
    EXPECT_EQ(Entries(), (Names{"Totals", "Book1"}));
    // While the panel forwards a change it caused itself, it does not read itself again.
    sheet->name = "Ignored";
    info->guard = 0;
    TKNoticeHub()->PostNotice(TKNoticePropertyChanged, kTKPropName);
    info->guard = 1;
    EXPECT_EQ(Entries(), (Names{"Totals", "Book1"}));
}

TEST_F(PropertyPanel, ShowingTwiceOnlyFocusesTheSecondTime)
{
    Select(sheet);
    TKQandelShow(info, nullptr);
    auto* other = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("other", 100, 100);
    SetFocus(other->nativeWindow);
    TKQandelShow(info, nullptr);
    EXPECT_EQ(GetFocus(), Window());
    EXPECT_EQ(sheet->view.fills, 2u);
    // Hidden behind the panel object's back: a further show does not show it again.
    ShowWindow(Window(), SW_HIDE);
    TKQandelShow(info, nullptr);
    EXPECT_FALSE(IsWindowVisible(Window()));
    delete other;
    // Closed by the user, it shows again.
    SendMessageA(Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(info->shown, 0u);
    TKQandelShow(info, nullptr);
    EXPECT_TRUE(IsWindowVisible(Window()));
    EXPECT_EQ(info->shown, 1u);
}

TEST_F(PropertyPanel, OnlyThePanelPreferencesReachTheComponent)
{
    Select(sheet);
    TKQandelShow(info, nullptr);
    const uint32_t before = TKQPanelFlags();
    EXPECT_EQ(before & 3u, 0u);
    TKValue on;
    TKValueInitRecord(&on);
    TKValueSet(&on, 1, kTKValBool);
    const struct {
        uint32_t property;
        uint32_t flags;
    } cases[] = {{0x1740407, before}, {kTKPrefPanel0, before | 1}, {kTKPropIconBarShown, before | 3}};
    for (const auto& c : cases) {
        TKPrefChange change{c.property, &on};
        TKNoticeHub()->PostNotice(kTKNoticePrefChanged, uintptr_t(&change));
        EXPECT_EQ(TKQPanelFlags(), c.flags) << std::hex << c.property;
    }
    TKValueClear(&on);
}

TEST_F(PropertyPanel, TheComponentStartsInItsLanguagesOnly)
{
    TKQStartRecord record{&info->iface, 0, 0, 4, "DE", 0};
    EXPECT_EQ(TKQPanelStart(&record), 8u);
    EXPECT_EQ(record.panelHandle, 0u);
    std::snprintf(record.language, sizeof record.language, "EN");
    EXPECT_EQ(TKQPanelStart(&record), 0u);
    EXPECT_NE(record.panelHandle, 0u);
    EXPECT_EQ(TKQPanelStart(&record), 11u);  // started already
    TKQPanelEnd();
}

// A frame whose state offers the frame manager's selection as its command source: the
// panel's client lives on that state.
class PanelClient : public PropertyPanel {
protected:
    void SetUp() override
    {
        PropertyPanel::SetUp();
        frame = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Vyn", kTKAllocUnmanaged);
        TKGetWindowApp()->activeFrame = frame;
        state =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(frame, app->frameMgr, kTKAllocUnmanaged);
    }
    void TearDown() override
    {
        delete state;  // its client goes with it
        TKGetWindowApp()->activeFrame = nullptr;
        TKWindowDestroy(frame, 0);
        PropertyPanel::TearDown();
    }
    bool Visible() { return Window() && IsWindowVisible(Window()); }
    TKcQandelClient::Listener* Part() { return TKQandelClientOf(state)->listener; }
    // The id of the shown page's first control.
    uint32_t PageItem() { return info->iface.client->controls.front().id; }

    TKcAppMDIView* frame = nullptr;
    TKcFrameState* state = nullptr;
};

TEST_F(PanelClient, ThePanelFollowsTheActiveObjectWithItsValuesShown)
{
    Select(sheet);
    TKQandelShow(info, nullptr);
    ASSERT_NE(TKQandelClientOf(state), nullptr) << "the active frame gets a client";
    EXPECT_EQ(TKQandelClientOf(state)->Panel(), info);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(Entries(), (Names{"Sheet1", "Book1"}));
    EXPECT_EQ(Chosen(), "Sheet1");
    // Another object becomes active: the panel follows the frame's selection.
    Select(chart);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(Entries(), (Names{"(unnamed)", "Book1"}));
    EXPECT_EQ(Chosen(), "(unnamed)");
    // A window whose record names the book attaches: the panel hides for the change and shows
    // the book's page, bound to the book.
    TKPtrAssign(&state->source, book);
    TKQandelAttachClient(frame, state);
    EXPECT_EQ(static_cast<TKcObject*>(info->shownObject.object), book);
    EXPECT_EQ(static_cast<TKcObject*>(info->iface.target.object), book);
    EXPECT_EQ(book->view.fills, 1u);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(info->shown, 1u);
    TKcPanelManager* manager = TKPanelManagerIfAny();
    EXPECT_EQ(manager->active, 1u);
    EXPECT_EQ(manager->activeFor, static_cast<TKcObject*>(book));
    // The frame's bars hear of a new source: the client follows it.
    Part()->SourceChanged(frame, sheet);
    EXPECT_EQ(static_cast<TKcObject*>(info->iface.target.object), sheet);
    EXPECT_TRUE(Visible());
    // A second attach for the same record keeps its client.
    TKcQandelClient* client = TKQandelClientOf(state);
    TKQandelAttachClient(frame, state);
    EXPECT_EQ(TKQandelClientOf(state), client);
}

// The frame also has a status line whose one section shows the source's name.
class PanelAndStatusLine : public PanelClient {
protected:
    static constexpr uint32_t kNameEntry = 101, kPopup = 30;
    void SetUp() override
    {
        PanelClient::SetUp();
        TKRegisterToolTable(kNameGroup, &kNameTool);
        menus =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(nullptr, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
        menus->AddRef(0);
        Store(MakeStatusItem("Name", 0, kNameIface), kNameEntry);
        TKcItem* popup = MakeStatusItem("", 0, 0);
        TKMenuInsertEntry(popup, int32_t(kNameEntry), 0, false, 0);
        Store(popup, kPopup);
        frame->menuPart.SetBar(menus);
        frame->Resize(400, 200, 0);
        bar = TKStatusBarCreate(state, frame);
        TKStatusBarSetSource(bar, nullptr, kPopup);
    }
    void TearDown() override
    {
        delete bar;
        PanelClient::TearDown();
        menus->Release(0);
        TKRegisterToolTable(kNameGroup, nullptr);
        TKStatusScreenWidthForget();
    }
    void Store(TKcItem* item, uint32_t id) { StoreStatusItem(menus, item, id); }
    // What the status line's section shows.
    std::string StatusName() { return StatusSectionText(bar, kNameEntry); }

    TKcMenuBar* menus = nullptr;
    TKcStatusBar* bar = nullptr;
};

TEST_F(PanelAndStatusLine, BothFollowTheActiveObjectAndShowItsValues)
{
    Select(sheet);
    TKQandelShow(info, nullptr);
    EXPECT_EQ(Chosen(), "Sheet1");
    EXPECT_EQ(StatusName(), "Sheet1");
    Select(book);
    EXPECT_EQ(Chosen(), "Book1");
    EXPECT_EQ(StatusName(), "Book1");
    EXPECT_EQ(static_cast<TKcObject*>(info->iface.target.object), book);
    // A changed value of the active object is read again by both.
    book->name = "Totals";
    TKNoticeHub()->PostNotice(TKNoticePropertyChanged, kTKPropName);
    EXPECT_EQ(Chosen(), "Totals");
    EXPECT_EQ(StatusName(), "Totals");
    Select(sheet);
    EXPECT_EQ(StatusName(), "Sheet1");
    EXPECT_EQ(Chosen(), "Sheet1");
}

TEST_F(PanelClient, HidingLetsGoOfWhatTheComponentHeldAndListensAgain)
{
    Select(sheet);
    TKQandelShow(info, nullptr);
    book->AddRef(0);
    info->iface.held.push_back(book);
    ASSERT_NE(Window(), HWND(0));
    ASSERT_NE(info->iface.infoWord, 0u);
    TKQandelHide(info);
    EXPECT_EQ(info->iface.infoWord, 0u) << "the cached panel answer is forgotten";
    EXPECT_FALSE(Visible());
    EXPECT_EQ(info->shown, 0u);
    EXPECT_EQ(TKQandelState(&info->iface), 0u);
    EXPECT_TRUE(info->iface.held.empty());
    EXPECT_EQ(info->guard, 1u);
    TKQandelShowOrHide(info, 1);
    EXPECT_TRUE(Visible());
    TKQandelShowNative(info, 0);
    EXPECT_FALSE(Visible());
}

TEST_F(PanelClient, FollowingCommands)
{
    Select(sheet);
    TKQandelShow(info, nullptr);
    const uint32_t item = PageItem();
    EXPECT_EQ(TKQandelFollowCommand(info, item), 1u);
    EXPECT_EQ(info->currentCommand, item);
    EXPECT_EQ(TKQandelFollowCommand(info, item), 0u) << "the command already shown";
    // Ignored ids change nothing; a command that the page lacks is not taken.
    for (uint32_t id : {0x01000A11u, 0x01200200u, 0x01007C15u}) {
        EXPECT_EQ(TKQandelIgnoredId(id), 1u);
        EXPECT_EQ(TKQandelMapId(info, id), 0u);
        EXPECT_EQ(TKQandelFollowCommand(info, id), 0u);
        EXPECT_EQ(info->currentCommand, item);
    }
    EXPECT_EQ(TKQandelFollowCommand(info, 0x0118080C), 0u);
    EXPECT_EQ(info->currentCommand, item);
    // 0x01180805 is followed as 0x01180808, and mapped back.
    info->currentCommand = kSHPropFormatName;
    EXPECT_EQ(TKQandelFollowCommand(info, kSHPropFormatNameSBar), 0u);
    EXPECT_EQ(info->currentCommand, kSHPropFormatName);
    EXPECT_EQ(TKQandelMapId(info, kSHPropFormatName), kSHPropFormatNameSBar);
    EXPECT_EQ(TKQandelMapId(info, item), item);
    // The frame's client passes the command the user is at on.
    info->currentCommand = 0;
    TKQandelClientFollow(state, item);
    EXPECT_EQ(info->currentCommand, item);
    TKQandelClientFollow(nullptr, 0x01000A11);
    // While a page is busy, or while the frame's mode 5 is set, nothing is followed.
    info->currentCommand = 0;
    TKQandelAddPage(&info->iface, sheet, {2, 0, kPasswordPage, 0, 0, kTKPanelPageBusy});
    EXPECT_EQ(TKQandelBusyPage(&info->iface), 1u);
    EXPECT_EQ(TKQandelFollowCommand(info, item), 0u);
    TKQandelClearPages(info);
    TKFrameStateSetMode(state, kTKModeIdle5, true);
    EXPECT_EQ(TKQandelFollowCommand(info, item), 0u);
    TKFrameStateSetMode(state, kTKModeIdle5, false);
    EXPECT_EQ(info->currentCommand, 0u);
    // No command: a shown panel shows its default page again, a hidden one stays hidden.
    EXPECT_EQ(TKQandelFollowCommand(info, 0), 0u);
    EXPECT_TRUE(Visible());
    TKQandelHide(info);
    EXPECT_EQ(TKQandelFollowCommand(info, 0), 0u);
    EXPECT_FALSE(Visible());
}

TEST_F(PanelClient, AtMostFourPagesAndTheFirstReplaced)
{
    for (uint32_t i = 0; i < 6; ++i) TKQandelAddPage(&info->iface, sheet, {2, 0, 1000 + i, 0, 0, 0});
    ASSERT_EQ(info->pages.size(), size_t(kTKQandelPages));
    EXPECT_EQ(info->pages.back()->page.number, 1003u);
    TKQandelSetFirstPage(&info->iface, book, {2, 0, 77, 0, 0, 0});
    EXPECT_EQ(info->pages.front()->page.number, 77u);
    EXPECT_EQ(info->pages.size(), size_t(kTKQandelPages));
    TKQandelClearPages(info);
}

TEST_F(PanelClient, AClientWithoutItsPanelAnswersNothingAndIsReplaced)
{
    Select(sheet);
    TKQandelShow(info, nullptr);
    TKcQandelClient* client = TKQandelClientOf(state);
    EXPECT_EQ(client->CastTo(kTKcInfoId), info);
    EXPECT_EQ(Part()->IsListening(), 1u);
    TKPtrAssign(&client->panel, nullptr);
    for (TKClassId id : {TKClassId(0), TKClassId(kTKcInfoId), kTKTraitDialogIface, kTKTraitBar})
        EXPECT_EQ(client->CastTo(id), nullptr) << std::hex << id;
    EXPECT_EQ(Part()->CastTo(kTKcInfoId), nullptr);
    EXPECT_EQ(Part()->IsListening(), 0u);
    Part()->FollowCommand(PageItem());
    EXPECT_EQ(info->currentCommand, 0u);
    TKQandelAttachClient(frame, state);
    ASSERT_NE(TKQandelClientOf(state), nullptr);
    EXPECT_EQ(TKQandelClientOf(state)->Panel(), info);
}

TEST_F(PanelClient, AClosingFrameHandsThePanelOnOrEndsIt)
{
    Select(sheet);
    TKQandelShow(info, nullptr);
    // Another frame whose state names the book: the panel moves to it, hidden.
    auto* second = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(frame, nullptr, kTKAllocUnmanaged);
    TKPtrAssign(&second->source, book);
    Part()->SourceClosing(0);
    EXPECT_EQ(static_cast<TKcObject*>(info->shownObject.object), book);
    EXPECT_FALSE(Visible());
    delete second;
    // No other frame and not closing: a visible panel hides.
    TKQandelShow(info, sheet);
    ASSERT_TRUE(Visible());
    Part()->SourceClosing(0);
    EXPECT_FALSE(Visible());
    EXPECT_NE(TKPanelManagerIfAny(), nullptr);
    // The last frame closes: the panel manager ends, and the panel with it.
    delete state;
    state = nullptr;
    EXPECT_EQ(TKPanelManagerIfAny(), nullptr);
}

}  // namespace
