// Members of the application interface read and called by id: its documents (missing through
// the slot of the other properties), windows, program name and folder, language and the
// Dialogs object made once; whether its document window is shown, set both ways; routines
// called only by the handles their registration gave; the flags its commands set; CloseAll;
// the position of a menu in the bar, new menus as proxies, the current menu bar and its reset;
// a document's Goto and the document list's neighbours.
#include "testsupport/shell/app_fixture.h"
#include "testsupport/shell/archive_fixture.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrddocumentlist.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdlastentry.h"
#include "shell/vrdmenus.h"
#include "shell/vrdopendoc.h"
#include "shell/vrdscriptobjects.h"

#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkeventtask.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwdlgiface.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwinfo.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"
#include "platform/win32/w32input.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Member ids passed to Read, Call and TKSetById on the application. kGoto lies outside the
// 0x010060xx range of the others: the tests send it to a document and to the Dialogs object, not
// to the application.
enum : uint32_t {
    kActiveDocument = 0x01006000,
    kActiveDocWindow = 0x01006001,
    kApplicationWindow = 0x01006002,
    kDocuments = 0x01006003,
    kFullName = 0x01006005,
    kLocation = 0x01006006,
    kPath = 0x01006007,
    kInteractive = 0x01006008,
    kSelection = 0x01006009,
    kLanguage = 0x0100600A,
    kVisible = 0x0100600B,
    kDialogs = 0x0100600D,
    kCurrentMenuBar = 0x01006017,
    kGoto = 0x01000304,
    kDispatchCustomMenuCmd = 0x01006101,
    kCloseAll = 0x01006104,
    kQEAutoEnd = 0x01006106,
    kToggleZoomPaneMode = 0x01006109,
    kGetMenuPosition = 0x0100610A,
    kResetMenuBar = 0x0100610B,
    kNewMenu = 0x0100610C,
    kNewMenuBar = 0x0100610D,
    kGetRangeShortCutMenu = 0x0100610F,
    kDropRange = 0x01006110,
    kRangeDblClick = 0x01006111,
};

// At file level because Remember is registered as a plain function and has no fixture to write to.
// SetUp empties it, and a test that checks several calls clears it between them, since Remember
// only appends.
std::vector<uintptr_t> gCalled;
// Records the payload of every argument it is handed, so a test sees not just that the routine ran
// but which arguments the command passed on.
void Remember(TKValue* args, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) gCalled.push_back(args[i].payload);
}

// Holds the opened documents and views side by side: Open adds one to each, so views[i] is the
// window of documents[i]. The fixture owns the documents until they close. A test that lets the
// application close them must empty the documents vector, or TearDown would delete them a second
// time.
class AppMembersTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        gCalled.clear();
    }
    void TearDown() override
    {
        for (VRDcCNVardle* d : documents) {
            // Taken out of the file index before the delete, so that the index is not left with a
            // pointer to a dead document. Both steps need the application and so come before
            // AppTest::TearDown.
            VRDRemoveFromFileIndex(app, d);
            delete d;
        }
        AppTest::TearDown();
    }
    // Makes a document with its first view, shows it and lists it in the file index. The document
    // opened last is therefore the active one, which the tests rely on.
    VRDcCNVardle* Open(const char* path)
    {
        auto* doc = static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
        documents.push_back(doc);
        VRDContainerSetFileName(doc, VRDNewFileName(path), false);
        auto* view = static_cast<VRDcCNVDS*>(
            static_cast<TKcObject*>(TKDSetNewView(doc, doc, 0, true)->CastTo(kVRDcCNVDSId)));
        app->OpenViewWindow(view);
        views.push_back(view);
        // Made the main frame's active child window, as a click on it makes it.
        TKSetFocus(view->frame, 0);
        // SendMessage returns only after the MDI client has handled the activation, so the new
        // window can be checked as active as soon as Open returns.
        SendMessageA(MainFrame()->MdiClient(), WM_MDIACTIVATE, WPARAM(view->frame->nativeWindow), 0);
        VRDAddToFileIndex(app, doc, nullptr, false);
        return doc;
    }
    // The property read by id: its payload, type and flags.
    TKValue Read(uint32_t id)
    {
        // The value is returned uncleared. Text, Object, ListOf and ProxyOf clear it for their
        // callers, while the tests that want a number or truth value read the payload directly.
        TKValue value;
        TKValueInitRecord(&value);
        TKInvokeById(app, 0, id, &value, 0);
        return value;
    }
    static std::string Text(TKValue value)
    {
        std::string text = value.type == kTKValText && value.payload
                               ? reinterpret_cast<const char*>(value.payload)
                               : "<none>";
        TKValueClear(&value);
        return text;
    }
    static TKcObject* Object(TKValue value)
    {
        // The pointer is taken out before the value is cleared, so the caller gets a bare pointer
        // with no hold on the object. That suits objects which the application or the fixture
        // keeps. An empty value gives null.
        auto* object = (value.flags & kTKValEmpty) ? nullptr : reinterpret_cast<TKcObject*>(value.payload);
        TKValueClear(&value);
        return object;
    }
    // Runs an application command with whole-number arguments and gives the error code it raised,
    // 0 when it raised none. The command's result is not asked for.
    uint32_t Call(uint32_t id, std::vector<int32_t> numbers)
    {
        // An empty list still makes room for one record, but the count passed to the command is
        // numbers.size(), so {} reaches it as a call with 0 arguments.
        TKArgList args(uint32_t(numbers.size() ? numbers.size() : 1));
        for (size_t i = 0; i < numbers.size(); ++i) args.SetLong(uint32_t(i), numbers[i]);
        return Raised(
            [&] { TKExecuteCommand(app, nullptr, id, args.Records(), uint32_t(numbers.size()), 0, 0); });
    }
    std::vector<VRDcCNVardle*> documents;
    std::vector<VRDcCNVDS*> views;
};

TEST_F(AppMembersTest, PropertiesGiveTheDocumentsWindowsProgramAndObjectsOfTheApplication)
{
    VRDcCNVardle* doc = Open("Z:\\FIRST.VYN");
    EXPECT_EQ(Object(Read(kDocuments)), static_cast<TKcObject*>(VRDAppGetFileIndex(app)));
    // The slot of the other properties answers Documents as missing.
    TKValue missing;
    TKValueInitRecord(&missing);
    // Built by hand to ask the properties slot directly, without the lookup by id that Read goes
    // through. The answer comes back through the pointer to missing.
    TKMemberCall call{kTKCallGet, kVRDAppPropertiesSlot, kDocuments, nullptr, 0, &missing, 0, 0, 0};
    VRDAppIfaceProperties(app, call);
    EXPECT_TRUE(missing.flags & kTKValMissing);
    TKValueClear(&missing);

    EXPECT_EQ(Object(Read(kActiveDocument)), TKAppGetActiveDocument(app));
    EXPECT_EQ(Object(Read(kActiveDocument)), static_cast<TKcObject*>(doc));
    EXPECT_EQ(Object(Read(kActiveDocWindow)), static_cast<TKcObject*>(views.back()));
    EXPECT_EQ(Object(Read(kApplicationWindow)), static_cast<TKcObject*>(app->mainFrame));
    EXPECT_EQ(Object(Read(kSelection)), TKGetActiveView());

    const std::string full = Text(Read(kFullName));
    const std::string folder = Text(Read(kLocation));
    // Checked first because the prefix comparison below would hold for any program name if the
    // folder were empty.
    EXPECT_FALSE(folder.empty());
    EXPECT_EQ(Text(Read(kPath)), folder);
    EXPECT_EQ(full.substr(0, folder.size()), folder);
    // More than the folder plus one character: with a folder of 6 characters the full name needs
    // at least 8, a separator and one character of file name.
    EXPECT_GT(full.size(), folder.size() + 1) << "the name follows the folder";
    EXPECT_EQ(Text(Read(kLanguage)), "EN");
    // The application's captions 258 to 260 are the program's name, 256 its own.
    auto* names = static_cast<TKcObjectIface*>(app->CastTo(kTKTraitObjectIface));
    ASSERT_NE(names, nullptr);
    // Kind 256 is the control case: its caption must differ from the full program name, which
    // shows that the kind is looked at and that the name is not given for every one.
    for (uint32_t kind : {256u, 258u, 259u, 260u}) {
        TKCaptionRecord caption{kind, {}};
        TKValueInitRecord(&caption.value);
        names->GetCaption(&caption);
        if (kind == 256)
            EXPECT_NE(Text(caption.value), full);
        else
            EXPECT_EQ(Text(caption.value), full) << kind;
    }
    TKValue interactive = Read(kInteractive);
    EXPECT_EQ(interactive.payload, 1u);

    TKcObject* dialogs = Object(Read(kDialogs));
    ASSERT_NE(dialogs, nullptr);
    // The first value was already cleared inside Object, so getting the same pointer again means
    // the application itself keeps the object.
    EXPECT_EQ(Object(Read(kDialogs)), dialogs) << "made once";
    EXPECT_EQ(dialogs->GetOleClassTag(), kVRDScriptDialogsTag);
    auto* items = static_cast<TKcEnumIface*>(dialogs->CastTo(kTKTraitEnumIface));
    ASSERT_NE(items, nullptr);
    // The object can be enumerated although it holds nothing: the interface is present and counts
    // 0.
    EXPECT_EQ(items->Count(), 0u);
}

TEST_F(AppMembersTest, VisibleHidesAndShowsTheActiveDocumentWindow)
{
    Open("Z:\\SHOWN.VYN");
    // Fetched once, before the window is hidden, so that both later checks look at the same window
    // whatever the application then reports as active.
    TKcWindow* child = VRDAppMDIActiveChild(app);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Read(kVisible).payload, 1u);
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, 0, kTKValBool);
    TKSetById(app, 0, kVisible, &value, 0);
    EXPECT_FALSE(child->Visible());
    EXPECT_EQ(Read(kVisible).payload, 0u);
    TKValueSet(&value, 1, kTKValBool);
    TKSetById(app, 0, kVisible, &value, 0);
    EXPECT_TRUE(child->Visible());
    EXPECT_EQ(app->viewDataClass, 0x01020200u);
}

TEST_F(AppMembersTest, RoutinesAreCalledOnlyByTheirRegisteredHandles)
{
    const uint32_t handle = VRDRegisterAppRoutine(Remember);
    // The handle is the last argument and chooses the routine. It is not passed on: {42, handle}
    // calls Remember with 42 alone.
    EXPECT_EQ(Call(kDispatchCustomMenuCmd, {42, int32_t(handle)}), 0u);
    EXPECT_EQ(gCalled, std::vector<uintptr_t>{42});

    gCalled.clear();
    // Here the handle stands fourth and is passed on with the rest, so Remember sees all four
    // values, unlike in the custom menu command above.
    EXPECT_EQ(Call(kRangeDblClick, {1, 2, 3, int32_t(handle)}), 0u);
    EXPECT_EQ(gCalled, (std::vector<uintptr_t>{1, 2, 3, handle}));
    gCalled.clear();
    EXPECT_EQ(Call(kRangeDblClick, {1, 2}), 0u) << "without a routine nothing is called";
    EXPECT_TRUE(gCalled.empty());

    // An address, a handle never given out and a withdrawn one are refused.
    const int32_t address = int32_t(reinterpret_cast<uintptr_t>(&Remember));
    // The two commands differ on 0. The menu command needs a routine and refuses it, while the
    // double-click command takes 0 as "no routine" and succeeds without calling anything. Other
    // unknown numbers are refused by both.
    for (int32_t refused : {address, int32_t(handle + 100), 0}) {
        EXPECT_EQ(Call(kDispatchCustomMenuCmd, {7, refused}), kTKErrNotSupported) << refused;
        EXPECT_EQ(Call(kRangeDblClick, {1, 2, 3, refused}), refused ? kTKErrNotSupported : 0u)
            << refused << ": no handle is no routine";
    }
    VRDWithdrawAppRoutine(handle);
    // The same handle was accepted at the start of the test, so the refusal comes from the
    // withdrawal alone.
    EXPECT_EQ(Call(kDispatchCustomMenuCmd, {7, int32_t(handle)}), kTKErrNotSupported);
    // Nothing has been recorded since the clear before the double-click without a routine, so this
    // one check covers every refused call above.
    EXPECT_TRUE(gCalled.empty());
}

TEST_F(AppMembersTest, FlagCommandsAndCloseAll)
{
    EXPECT_EQ(app->zoomPane, 0u);
    EXPECT_EQ(Call(kToggleZoomPaneMode, {}), 0u);
    EXPECT_EQ(app->zoomPane, 1u);
    EXPECT_EQ(Call(kToggleZoomPaneMode, {}), 0u);
    EXPECT_EQ(app->zoomPane, 0u);
    // Set to something other than 0 first, so that the 0 afterwards can only come from the
    // command.
    app->dropWord = 5;
    EXPECT_EQ(Call(kDropRange, {}), 0u);
    EXPECT_EQ(app->dropWord, 0u);
    EXPECT_EQ(Call(kQEAutoEnd, {}), 0u);

    Open("Z:\\ONE.VYN");
    Open("Z:\\TWO.VYN");
    EXPECT_EQ(VRDFileIndexCount(VRDAppGetFileIndex(app), kVRDFileIterAll), 2u);
    // The command returns before the documents are gone. Closing is done by tasks, so the index is
    // counted only after RunTasks has let them run.
    EXPECT_EQ(Call(kCloseAll, {}), 0u);
    RunTasks();
    EXPECT_EQ(VRDFileIndexCount(VRDAppGetFileIndex(app), kVRDFileIterAll), 0u) << "unchanged documents close";
    documents.clear();  // their close tasks deleted them
}

TEST_F(AppMembersTest, GotoBringsADocumentForwardAndTheDocumentListGivesItsNeighbours)
{
    VRDcCNVardle* first = Open("Z:\\FIRST.VYN");
    VRDcCNVardle* second = Open("Z:\\SECOND.VYN");
    // Open activates each window it makes, so the second document is in front and Goto on the
    // first has a visible effect.
    EXPECT_EQ(VRDAppMDIActiveChild(app), views[1]->frame);
    EXPECT_EQ(Raised([&] { TKExecuteCommand(first, nullptr, kGoto, nullptr, 0, 0, 0); }), 0u);
    EXPECT_EQ(VRDAppMDIActiveChild(app), views[0]->frame);

    VRDcDocumentList* list = VRDDocumentListOf(app);
    ASSERT_NE(list, nullptr);
    // The neighbours do not follow the activation order: the first document has just been brought
    // forward, yet the second still comes after it. The list does not wrap, so each end gives
    // null.
    EXPECT_EQ(list->NextDocument(first), second);
    EXPECT_EQ(list->PrevDocument(second), first);
    EXPECT_EQ(list->NextDocument(second), nullptr);
    EXPECT_EQ(list->PrevDocument(first), nullptr);

    // An object that serves no Goto of its own refuses it.
    TKcObject* dialogs = Object(Read(kDialogs));
    EXPECT_EQ(Raised([&] { TKExecuteCommand(dialogs, nullptr, kGoto, nullptr, 0, 0, 0); }),
              kTKErrNotSupported);
}

// Like Object, but gives null as well when the object is not a menu proxy. The proxy outlives the
// clearing of the value, and the test that receives it deletes it.
TKcMenuItemProxy* ProxyOf(TKValue value)
{
    auto* object = (value.flags & kTKValEmpty) ? nullptr : reinterpret_cast<TKcObject*>(value.payload);
    TKValueClear(&value);
    return object ? dynamic_cast<TKcMenuItemProxy*>(object) : nullptr;
}

TEST_F(AppMembersTest, MenuPositionsNewMenusAndTheCurrentMenuBar)
{
    TKcMenuPart* part = TKMenuPartOf(app->mainFrame);
    ASSERT_TRUE(part && part->bar);
    ASSERT_EQ(part->TopMenuId(), 0x8002u);
    // Asks for the position of a menu by its kind. The answer comes back twice, as the command's
    // result and written over argument 1, and each call checks that the two agree.
    auto position = [&](int32_t kind) {
        TKArgList args(2);
        args.SetLong(0, kind);
        TKValue result;
        TKValueInitRecord(&result);
        TKExecuteCommand(app, &result, kGetMenuPosition, args.Records(), 2, 0, 0);
        EXPECT_EQ(int32_t(args[1].payload), int32_t(result.payload)) << "also in argument 1";
        return int32_t(result.payload);
    };
    // Positions count from 1: File 1, Edit 2, Tools 3, Window 4. A menu that has no place in the
    // bar gives -1.
    EXPECT_EQ(position(5), 4) << "Window follows File, Edit and Tools";
    EXPECT_EQ(position(7), -1);
    EXPECT_EQ(position(1), -1) << "a menu the bar does not hold";
    TKMenuEntryTable* top = TKMenuGetItem(part->bar, 0x8002)->entries;
    ASSERT_NE(top, nullptr);
    // The entry table counts from 0, so Edit is entries[1]. With flag 0x02 set it is skipped in
    // the count, and Window moves from 4 to 3.
    top->entries[1].flags |= 0x02;  // Edit left out
    EXPECT_EQ(position(5), 3);
    // The table belongs to the frame's own bar, not to a copy, so the flag is taken off again
    // before the rest of the test uses that bar.
    top->entries[1].flags &= ~0x02;

    TKValue made;
    TKValueInitRecord(&made);
    TKExecuteCommand(app, &made, kNewMenuBar, nullptr, 0, 0, 0);
    TKcMenuItemProxy* bar = ProxyOf(made);
    ASSERT_NE(bar, nullptr);
    // The mode tells the two kinds of new proxy apart: 1 for a menu bar, 0 for a plain menu
    // further down.
    EXPECT_EQ(bar->positionMode, 1u);
    EXPECT_TRUE(TKMenuHasItem(part->bar, bar->menuId));
    // Initialised again before each command because ProxyOf takes its argument by value and clears
    // only that copy.
    TKValueInitRecord(&made);
    TKExecuteCommand(app, &made, kNewMenu, nullptr, 0, 0, 0);
    TKcMenuItemProxy* menu = ProxyOf(made);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->positionMode, 0u);
    EXPECT_NE(menu->menuId, bar->menuId);
    TKValueInitRecord(&made);
    TKExecuteCommand(app, &made, kGetRangeShortCutMenu, nullptr, 0, 0, 0);
    TKcMenuItemProxy* cells = ProxyOf(made);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->menuId, 0x68003u);

    // The current menu bar: read as a proxy, set only to a menu the frame shows.
    TKcMenuItemProxy* current = ProxyOf(Read(kCurrentMenuBar));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->menuId, TKAppCurrentCustomItem());
    // Sets the current menu bar to the proxy's menu and gives the error code raised. The proxy
    // goes in as its TKcObject base, the pointer type that readers such as ProxyOf take back out
    // of a payload.
    auto set = [&](TKcMenuItemProxy* proxy) {
        TKValue value;
        TKValueInitRecord(&value);
        TKValueSet(&value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(proxy)), kTKValObject);
        TKQuietSection quiet;
        const uint32_t code = Raised([&] { TKSetById(app, 0, kCurrentMenuBar, &value, 0); });
        TKValueClear(&value);
        return code;
    };
    // Made directly with an id the frame does not show, so the set must be refused. The new bar
    // was found in the frame's part above, and the same set accepts it.
    TKcMenuItemProxy* absent = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuItemProxy(app, 0x7777, 1, 0);
    EXPECT_EQ(set(absent), kTKErrMenuNotShown);
    EXPECT_EQ(set(bar), 0u);
    EXPECT_EQ(TKAppCurrentCustomItem(), bar->menuId);

    // ResetMenuBar makes the standard bar current; undo takes the change back.
    TKUndoSavepoint();
    // The savepoint just before keeps the earlier set out of this undo step. Undo therefore goes
    // back to the new bar, not to the menu that was current before the set.
    EXPECT_EQ(Call(kResetMenuBar, {}), 0u);
    EXPECT_EQ(TKAppCurrentCustomItem(), 0x8000u);
    TKUndoPerform(nullptr);
    EXPECT_EQ(TKAppCurrentCustomItem(), bar->menuId);

    // All five belong to the test, including the one read from the property: the values that
    // carried them were cleared long ago and the proxies are still alive.
    for (TKcMenuItemProxy* proxy : {bar, menu, cells, current, absent}) delete proxy;
}

// --- Slot 9: the property panel's visibility, the registered view kinds, the last entry ---

enum : uint32_t {
    // Ids for the tests below. The second sheet list, 0x01006010, has no name here and is read by
    // its number.
    kQandelVisible = 0x0100600E,
    kSheetTypes = 0x0100600F,
    kFrameTypes = 0x01006011,
    kWindowTypes = 0x01006012,
    kFileTypes = 0x01006014,
    kDefaultFileTypes = 0x01006015,
    kLastCellEntry = 0x01006016,
};

// A list property's names, and whether its first item is marked.
struct Names {
    std::vector<std::string> names;
    bool firstMarked = false;
};
// Copies a list property out of its value so that it can be compared after the value is cleared. A
// value of another type fails the test and gives empty Names instead of being read as a
// collection.
Names ListOf(TKValue value)
{
    Names out;
    EXPECT_EQ(value.type, kTKValCollection);
    if (value.type == kTKValCollection && value.payload) {
        // The payload is first taken as the array base and only then cast down to the collection.
        // Casting straight to TKCollection would skip any pointer adjustment between the two
        // classes.
        auto* list = static_cast<TKCollection*>(reinterpret_cast<TKcPtrArrayBase*>(value.payload));
        for (int32_t i = 0; i < int32_t(list->Count()); ++i)
            out.names.push_back(TKCollectionGetName(list, i));
        // Item 0 is asked about only when there is one, so an empty list counts as not marked.
        out.firstMarked = list->Count() && TKCollectionIsMarked(list, 0);
    }
    TKValueClear(&value);
    return out;
}

TEST_F(AppMembersTest, ViewKindListsHoldTheRegisteredNamesOfTheirKindBits)
{
    // The sheet names are checked one by one, present or absent, so further registered sheet kinds
    // do not break the test. The lists compared as a whole below must match exactly.
    const Names sheets = ListOf(Read(kSheetTypes));
    for (const char* name : {"Worksheet", "Layout"})
        EXPECT_NE(std::find(sheets.names.begin(), sheets.names.end(), name), sheets.names.end()) << name;
    for (const char* name : {"Book", "Range View"})
        EXPECT_EQ(std::find(sheets.names.begin(), sheets.names.end(), name), sheets.names.end()) << name;
    EXPECT_TRUE(sheets.firstMarked);
    EXPECT_EQ(ListOf(Read(0x01006010)).names, sheets.names) << "the second sheet list asks the same bit";
    EXPECT_EQ(ListOf(Read(kFrameTypes)).names, std::vector<std::string>{"Range View"});
    // The default file kind (160) also has the file bit (32); a plain file kind lacks bit 128.
    EXPECT_EQ(ListOf(Read(kFileTypes)).names, std::vector<std::string>{"Book"});
    EXPECT_EQ(ListOf(Read(kDefaultFileTypes)).names, std::vector<std::string>{"Book"});
    // With no kind registered for it the property still gives a collection, which ListOf checks,
    // but one with no items.
    const Names none = ListOf(Read(kWindowTypes));
    EXPECT_TRUE(none.names.empty());
    EXPECT_FALSE(none.firstMarked);
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, 1, kTKValLong);
    EXPECT_EQ(Raised([&] { TKSetById(app, 0, kSheetTypes, &value, 0); }), kTKErrReadOnly);
}

TEST_F(AppMembersTest, TheLastCellEntryIsWhatWasSetAndThePanelsVisibilityIsRead)
{
    TKValue value;
    TKValueInitRecord(&value);
    // The leading apostrophe is part of the entry and must come back unchanged.
    TKValueSetString(&value, "'Sales 1999", 0);
    TKSetById(app, 0, kLastCellEntry, &value, 0);
    // Cleared before the entry is read back, so the checks below show that the application keeps
    // its own text and does not lean on this value.
    TKValueClear(&value);
    EXPECT_STREQ(VRDAppLastCellEntry(), "'Sales 1999");
    EXPECT_EQ(Text(Read(kLastCellEntry)), "'Sales 1999");

    EXPECT_EQ(Read(kQandelVisible).payload, 0u) << "no panel";
    TKcInfo* panel = TKAppGetPanelManager()->info;
    TKQandelShow(panel, nullptr);
    // Compared with the panel's own answer as well as with 1, so the property is shown to follow
    // the panel and not merely to be switched on.
    EXPECT_EQ(Read(kQandelVisible).payload, TKQandelVisible(panel));
    EXPECT_EQ(Read(kQandelVisible).payload, 1u);
    TKQandelHide(panel);
    EXPECT_EQ(Read(kQandelVisible).payload, 0u);
    // A set reaches no view of ours and changes nothing; it is no error.
    TKValueSet(&value, 1, kTKValBool);
    EXPECT_EQ(Raised([&] { TKSetById(app, 0, kQandelVisible, &value, 0); }), 0u);
    EXPECT_EQ(Read(kQandelVisible).payload, 0u);
    EXPECT_STREQ(VRDAppLastCellEntry(), "'Sales 1999");
    // The test that asked for the panel manager also ends it, before TearDown removes the
    // documents.
    TKPanelManagerEnd();
}

// --- The active document's window, and Quit asked of a window ---

TEST_F(AppMembersTest, TheActiveDocWindowGivesItsDocumentAndItsWindowsState)
{
    Open("Z:\\FIRST.VYN");
    Open("Z:\\SECOND.VYN");
    TKcObject* active = TKAppGetActiveDocument(app);
    // Finds the active document's place in order to look up its window in views. If it is not
    // found, the index is documents.size(): with two documents that is 2, which the check against
    // views.size() stops before views is indexed.
    const size_t at = size_t(std::find(documents.begin(), documents.end(), active) - documents.begin());
    ASSERT_LT(at, views.size());
    TKcObject* window = Object(Read(kActiveDocWindow));
    ASSERT_EQ(window, static_cast<TKcObject*>(views[at])) << "the current document's first window";
    TKValue value;
    TKValueInitRecord(&value);
    TKInvokeById(window, 0, 0x01008200, &value, 0);
    EXPECT_EQ(Object(value), active);
    // Reads a truth value from the active window and checks its type too, so a missing property
    // cannot pass for a plain 0.
    auto state = [&](uint32_t id) {
        TKValue flag;
        TKValueInitRecord(&flag);
        TKInvokeById(window, 0, id, &flag, 0);
        EXPECT_EQ(flag.type, kTKValBool);
        return flag.payload;
    };
    // In its normal size the window answers 0 to both questions, so neither is simply the opposite
    // of the other.
    EXPECT_EQ(state(0x01008201), 0u);
    EXPECT_EQ(state(0x01008202), 0u);
    TKcFrame* frame = TKAsFrame(views[at]->frame);
    ASSERT_NE(frame, nullptr);
    frame->sizeState.Maximise();
    EXPECT_EQ(state(0x01008201), 1u);
    // Minimising a maximised window turns the first answer back to 0 and the second to 1: the two
    // are never both 1 here.
    frame->sizeState.Minimise();
    EXPECT_EQ(state(0x01008201), 0u);
    EXPECT_EQ(state(0x01008202), 1u);
}

TEST_F(AppMembersTest, QuitAskedOfTheMainWindowClosesTheDocumentsShownThere)
{
    Open("Z:\\ONE.VYN");
    Open("Z:\\TWO.VYN");
    // A document shown in no window goes too: the application ends with it.
    auto* hidden = static_cast<VRDcCNVardle*>(
        TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
    // Owned like the others until it closes, but it has no view, so documents is now one longer
    // than views and the pairing by index ends with the second.
    documents.push_back(hidden);
    VRDContainerSetFileName(hidden, VRDNewFileName("Z:\\HIDDEN.VYN"), false);
    VRDAddToFileIndex(app, hidden, nullptr, false);
    // The close of the main window's view data runs Quit for it.
    TKValue no;
    TKValueInitRecord(&no);
    TKValueSet(&no, 0, kTKValBool);
    EXPECT_EQ(Raised([&] { TKExecuteCommand(app->mainView, nullptr, 0x0100A900, &no, 1, 0, 0); }), 0u);
    RunTasks();
    RunTasks();
    EXPECT_EQ(VRDFileIndexCount(VRDAppGetFileIndex(app), kVRDFileIterAll), 0u);
    documents.clear();  // their close tasks deleted them
    EXPECT_NE(app->runState & kVRDRunQuitting, 0);
    MSG m;
    // PM_REMOVE also takes the quit message off this thread's queue. Left there, it would reach
    // the next message loop run on the same thread.
    EXPECT_TRUE(PeekMessageA(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(AppMembersTest, DisplayInfoAltPanelShowsAnotherPanelOfThePropertyPanel)
{
    constexpr uint32_t kDisplayInfoAltPanel = 0x01006102;
    // Asked before this test first fetches the panel manager, because the case without a panel can
    // no longer be tried once that is done.
    EXPECT_EQ(Call(kDisplayInfoAltPanel, {2, 0}), 0u) << "without a panel nothing happens";
    TKcInfo* panel = TKAppGetPanelManager()->info;
    EXPECT_EQ(Call(kDisplayInfoAltPanel, {0, 7}), 0u);
    // Panel 0 is already showing, so the second argument, 7, is stored as the third request.
    EXPECT_EQ(std::vector<uint32_t>(panel->requests, panel->requests + 3), (std::vector<uint32_t>{0, 0, 7}));
    EXPECT_EQ(Call(kDisplayInfoAltPanel, {2, 9}), 0u);
    EXPECT_EQ(TKPanelCurrentNumber(panel), 2);
    EXPECT_EQ(panel->requests[2], 0u) << "another panel is shown without the value";
    // A marker: showing panel 2 again would overwrite it if the command went through the whole
    // switch a second time.
    panel->requests[1] = 5;
    EXPECT_EQ(Call(kDisplayInfoAltPanel, {2, 9}), 0u);
    EXPECT_EQ(panel->requests[1], 5u) << "the panel shown already is left as it is";
    TKPanelManagerEnd();
}

TEST_F(AppMembersTest, ColorFromRGBGivesTheColourOfTheNearestEntryOfOneColorsCollection)
{
    constexpr uint32_t kColors = 0x0100600C, kColorFromRGB = 0x01006108;
    auto fromRGB = [&](int32_t rgb) {
        TKArgList args(2);
        args.SetLong(0, rgb);
        TKValue result;
        TKValueInitRecord(&result);
        EXPECT_EQ(Raised([&] { TKExecuteCommand(app, &result, kColorFromRGB, args.Records(), 2, 0, 0); }),
                  0u);
        EXPECT_EQ(args[1].payload, result.payload) << "also in argument 1";
        return Object(result);
    };
    // 0xFE0101 is one step away from pure red in each channel, so it is no exact entry and the
    // nearest one has to be searched for.
    TKcObject* red = fromRGB(0xFE0101);
    ASSERT_NE(red, nullptr);
    TKcObject* colors = Object(Read(kColors));
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(Object(Read(kColors)), colors) << "made once";
    // Equal pointers: asking for the exact red gives the colour object already made for that
    // entry, not a second one.
    EXPECT_EQ(fromRGB(0xFF0000), red) << "the same entry's colour of the same collection";
    auto member = [&](TKcObject* colour, uint32_t id) {
        TKValue value;
        TKValueInitRecord(&value);
        TKInvokeById(colour, 0, id, &value, 0);
        return value.payload;
    };
    // 255, not the 254 of the colour asked for: the object describes the entry found and does not
    // keep the request.
    EXPECT_EQ(member(red, 0x01009600), 255u) << "Red";
    EXPECT_EQ(member(red, 0x01009603), 0xFF0000u) << "RGB";
    EXPECT_EQ(member(red, 0x01009606), 129u) << "ColorIndex";
    EXPECT_EQ(member(fromRGB(0xFFFFFF), 0x01009606), 0u);
}

// --- GetKey ---

// A script's run: GetKey from inside a task, which waits for the key.
struct KeyRead {
    // Lives in the test and is filled in by the task. The flag is needed beside the text because
    // an empty text is also a possible result, so the text alone cannot show that the read has
    // ended.
    std::string text;
    bool done = false;
};
class KeyReader final : public TKcTask {
public:
    KeyReader(TKcObject* app, KeyRead* read)
        : TKcTask("Key reader", nullptr, 64, 0, kTKTaskOneShot | kTKTaskReady, kTKModeBase),
          app_(app),
          read_(read)
    {
        // The constructor is all a test has to call: the task is never handed over separately, and
        // the next RunTasks starts it.
        TKConstructed(this, kTKAllocUnmanaged);
    }
    void Run() override
    {
        TKValue result;
        TKValueInitRecord(&result);
        // Does not return until a key has come, so everything after it runs only then. While the
        // task waits here, the flag in KeyRead stays false.
        TKExecuteCommand(app_, &result, 0x0100610E, nullptr, 0, 0, 0);
        read_->text =
            result.type == kTKValText && result.payload ? reinterpret_cast<const char*>(result.payload) : "";
        read_->done = true;
        TKValueClear(&result);
    }

private:
    TKcObject* app_;
    KeyRead* read_;
};

// The event task takes the waiting messages (the test's pass polls it as the idle wait does).
template <typename Done>
void TakeKeys(VRDcAppl* app, Done&& done)
{
    // Limited to 64 rounds so that a key which never arrives fails the test instead of hanging it.
    // Each round polls for messages first and then gives the tasks a turn to act on them.
    for (int round = 0; round < 64 && !done(); ++round) {
        TKEventTaskPoll(app->eventTask);
        TKSchedulerDispatch(app->scheduler, 1, 0);
    }
}

TEST_F(AppMembersTest, GetKeyWaitsForAKeyPressAndGivesItsText)
{
    Open("Z:\\KEYS.VYN");
    struct Case {
        std::vector<int> down;  // pressed in order, released in reverse
        std::string text;
    };
    // Control, Shift and Alt become the prefixes ^, + and % before the key's name in braces. A
    // letter pressed alone gets braces too.
    const Case cases[] = {
        {{VK_CONTROL, VK_SHIFT, VK_F2}, "^+{F2}"},
        {{VK_NEXT}, "{PAGEDOWN}"},  // the name's first blank goes
        {{VK_MENU, VK_F4}, "%{F4}"},
        {{'A'}, "{A}"},
    };
    for (const Case& c : cases) {
        KeyRead read;
        new (kTKAllocUnmanaged, kTKGeneralPool) KeyReader(app, &read);
        // Lets the reader start and stop inside GetKey. The keys are sent only afterwards, so they
        // meet a task that is already waiting.
        RunTasks();
        ASSERT_FALSE(read.done) << "it waits for the key";
        ASSERT_NE(app->getKeyTask, nullptr);
        // For the first case Control, Shift and F2 go down in that order and come up as F2, Shift,
        // Control. Both modifiers are thus held when F2 arrives, and the text is "^+{F2}".
        for (int key : c.down) W32InputKey(key, true);
        for (auto key = c.down.rbegin(); key != c.down.rend(); ++key) W32InputKey(*key, false);
        TakeKeys(app, [&] { return read.done; });
        EXPECT_TRUE(read.done);
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(app->getKeyTask, nullptr);
        MSG m;
        // Empties the queue so that messages left over from this case, such as key releases, are
        // not taken for the next case's key.
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {}
    }
    // Outside any task nothing waits: the text of the key before, and a second ask while the
    // task still waits leaves the value as it is.
    TKValue first, second;
    TKValueInitRecord(&first);
    TKValueInitRecord(&second);
    // Gives the last case's key at once, but also begins a new wait. That wait is why the next
    // call leaves "kept" alone, and the F6 below ends it.
    TKExecuteCommand(app, &first, 0x0100610E, nullptr, 0, 0, 0);
    EXPECT_EQ(Text(first), "{A}");
    TKValueSetString(&second, "kept", 0);
    VRDAppGetKey(app, &second);
    EXPECT_EQ(Text(second), "kept");
    W32InputKey(VK_F6, true);
    W32InputKey(VK_F6, false);
    // There is no KeyRead to watch this time, so the end of the wait is seen by the application
    // dropping its key task.
    TakeKeys(app, [&] { return !app->getKeyTask; });
    EXPECT_STREQ(app->keyText, "{F6}");
    // Begins one more wait, with no value to fill, and leaves it open on purpose so that TearDown
    // has to end the application while a key is still awaited.
    VRDAppGetKey(app, nullptr);
    EXPECT_NE(app->getKeyTask, nullptr) << "a key still awaited when the application ends goes with it";
}

}  // namespace
