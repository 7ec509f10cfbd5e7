// The icon bar over our icon library: the sets read from the sets folder and placed along the
// frame's sides, showing sets by name and their set number, the icons' enabled and checked
// states following their commands, a pressed button running its command, action texts, the
// hint for the button under the pointer, the icon size, customising and the control's going.
#include "framework/windows/tkwiconbar.h"
#include "framework/windows/tkwiconlib_internal.h"
#include "platform/display/display.h"
#include "platform/win32/w32input.h"
#include "testsupport/scene/displaytest.h"
#include "testsupport/scratchfolder.h"
#include "testsupport/windows/wintest.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The frame's commands: class 0x1008100 of group 0 serves the icons' commands and the set
// commands (members 6 and 7); the preferences class serves the bar's properties.
constexpr uint32_t kCommandClass = kTKCmdIconSetShown & ~0x1FFu;
constexpr uint32_t kCut = kCommandClass | 0, kBold = kCommandClass | 1, kLine = kCommandClass | 2;
constexpr uint32_t kUnserved = 0x1002000;  // a class nobody serves
constexpr uint32_t kPrefClass = kTKPropIconSize & ~0x1FFu;
constexpr uint16_t kCutIcon = 1216, kBoldIcon = 1217, kLineIcon = 1218, kLostIcon = 1219;
constexpr uint32_t kCutItem = 101, kBoldItem = 102, kLineItem = 103, kLostItem = 104;

const uint32_t kOptionalText[] = {TKTypeWord(1, 1) | kTKTypeOptional};
const TKCommandRecord kVariants[] = {{0, 0, nullptr}, {0, 1, kOptionalText}};

const TKToolTable* CommandTool()
{
    static const std::vector<TKCommandEntry> commands(8, TKCommandEntry{"C", 0, kVariants, 2, 0, 0});
    static std::vector<TKClassTable> classes;
    if (classes.empty()) {
        classes.assign(TKClassIndex(kCommandClass), TKClassTable{nullptr, 0, nullptr, 0, nullptr, 0});
        classes.back() = {commands.data(), uint16_t(commands.size()), nullptr, 0, nullptr, 0};
    }
    static const TKToolTable tool{uint16_t(classes.size()), classes.data()};
    return &tool;
}

const TKToolTable* PrefTool()
{
    static std::vector<TKPropertyEntry> members;
    static std::vector<TKClassTable> classes;
    if (members.empty()) {
        members.assign(0x30, TKPropertyEntry{"P", 0, {kTKMemberReadable, TKTypeWord(1, 2)}, 0});
        members[kTKPropIconDirectory & 0xFF].desc.typeWord = TKTypeWord(1, 1);
        classes.assign(TKClassIndex(kPrefClass), TKClassTable{nullptr, 0, nullptr, 0, nullptr, 0});
        classes.back() = {nullptr, 0, members.data(), uint16_t(members.size()), nullptr, 0};
    }
    static const TKToolTable tool{uint16_t(classes.size()), classes.data()};
    return &tool;
}

// The top-level frame: it keeps the preferences the bar reads and writes and records the
// commands it runs with their first argument.
class Frame : public TKcAppMDIView {
public:
    Frame() : TKcAppMDIView(nullptr, "Vyn", kTKAllocUnmanaged) {}
    void* QueryIface(TKClassId id) override
    {
        if (id == kPrefClass) return static_cast<TKcMemberIface*>(&prefs);
        if (id == kCommandClass) return static_cast<TKcMemberIface*>(&commands);
        return TKcAppMDIView::QueryIface(id);
    }
    struct Prefs final : TKcMemberIface {
        void Invoke(TKMemberCall& call) override
        {
            if (call.reason == kTKCallSet) {
                numbers[call.id] = uint32_t(TKValueLong(call.value));
                return;
            }
            TKValueClear(call.value);
            if (call.id == kTKPropIconDirectory)
                TKValueSetString(call.value, directory.c_str(), 0);
            else if (numbers.count(call.id))
                TKValueSet(call.value, numbers[call.id], kTKValLong);
            else
                call.value->flags |= kTKValEmpty;
        }
        std::string directory;
        std::map<uint32_t, uint32_t> numbers;
    } prefs;
    struct Commands final : TKcMemberIface {
        void Invoke(TKMemberCall& call) override
        {
            if (call.reason != kTKCallCommand) return;
            std::string argument =
                call.count && call.args[0].type == kTKValText ? TKValueText(&call.args[0]) : "";
            ran.push_back({call.id, argument});
        }
        std::vector<std::pair<uint32_t, std::string>> ran;
    } commands;
};

// The reports the bar makes while a test records them.
std::vector<uint32_t> gReports;
void RecordReport(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { gReports.push_back(code); }

class CaptionProbe : public TKcWindow {
public:
    CaptionProbe() : TKcWindow(0, nullptr, nullptr, nullptr, 0, 0, 0, 10, 10, kTKAllocUnmanaged) {}
    uint32_t CaptionChanged(uint32_t id) override
    {
        told.push_back(id);
        return 1;
    }
    std::vector<uint32_t> told;
};

const char kStandardSets[] =
    "# the sets of the frame\n"
    "set 0 2 1 Standard\n"
    "icon 1216 Cut\n"
    "icon 1217 Bold\n"
    "icon 1219 Lost\n"
    "action Note|Hello world\n";
const char kOtherSets[] =
    "set 0 4 0 Drawing\n"
    "icon 1218 Line\n"
    "bogus line\n"
    "icon 70000 Too big\n"
    "set 2 1 0 Other\n"
    "icon 1216 Cut\n"
    "set 9 0 1 Bad side\n";

class IconBar : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_EQ(DisplayStartKind(DisplayKind::Headless), DisplayKind::Headless);
        language = new TestLanguage;
        reportServices.appExists = [] { return true; };
        TKSetReportServices(&reportServices);
        previousHook = TKSetErrorReportHook(RecordReport);
        gReports.clear();
        TKRegisterToolTable(0, CommandTool());
        TKRegisterToolTable(TKClassGroup(kPrefClass), PrefTool());
        folder = scratch.Path();
        ASSERT_FALSE(folder.empty());
        mkdir((folder + "/SETS").c_str(), 0700);
        Write("SETS/A.ICS", kStandardSets);
        Write("SETS/B.ICS", kOtherSets);
        Write("SETS/NOTES.TXT", "set 0 2 1 Ignored\n");
        menus =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(nullptr, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
        menus->AddRef(0);
        Store(kCutItem, kCut, kCutIcon);
        Store(kBoldItem, kBold, kBoldIcon);
        Store(kLineItem, kLine, kLineIcon);
        Store(kLostItem, kUnserved, kLostIcon);
        frame = new (kTKAllocUnmanaged, kTKGeneralPool) Frame;
        frame->prefs.directory = "Z:" + folder;
        std::replace(frame->prefs.directory.begin(), frame->prefs.directory.end(), '/', '\\');
        frame->prefs.numbers[kTKPropIconBarShown] = 1;
        frame->menuPart.SetBar(menus);
        frame->Resize(400, 300, 0);
        frame->Show(1);
        TKGetWindowApp()->activeFrame = frame;
        child = new (kTKAllocUnmanaged, kTKGeneralPool) CaptionProbe;
        frame->SetContentObject(child);
        state = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(frame, nullptr, kTKAllocUnmanaged);
        bar = TKIconBarCreate(state);
    }
    void TearDown() override
    {
        delete state;  // the bar goes with its frame state
        frame->SetContentObject(nullptr);
        delete child;
        TKWindowDestroy(frame, 0);
        menus->Release(0);
        TKRegisterToolTable(0, nullptr);
        TKRegisterToolTable(TKClassGroup(kPrefClass), nullptr);
        TKSetErrorReportHook(previousHook);
        TKSetReportServices(nullptr);
        delete language;
        DisplayStop();
        WindowTest::TearDown();
    }
    void Write(const std::string& name, const char* text)
    {
        FILE* f = std::fopen((folder + "/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    }
    void Store(uint32_t menuId, uint32_t command, uint16_t icon)
    {
        auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
        item->commandId = command;
        item->iconId = icon;
        item->AddRef(0);
        TKMenuSetItem(menus, item, menuId);
        item->Release(0);
        TKMenuMapWindowId(menus, menuId, icon);
    }
    TKcItem* Item(uint32_t menuId) { return TKMenuGetItem(menus, menuId); }
    LRESULT Send(UINT message, WPARAM mp1 = 0, LPARAM mp2 = 0)
    {
        return SendMessageA(bar->control, message, mp1, mp2);
    }
    // The control's state bits of an icon.
    uint32_t IconState(uint16_t icon)
    {
        Send(kTKIconSelect, icon);
        return uint32_t(Send(kTKIconState));
    }
    uint32_t SetState(const char* name)
    {
        return uint32_t(Send(kTKIconSetState, TKIconBarFindSet(bar, name)));
    }
    TKcIconSet* Record(const char* name)
    {
        return TKIconBarSetRecord(bar, TKIconBarFindSet(bar, name), false);
    }
    // The window of the set that shows at the top of the frame.
    HWND SetWindow(const TKcIconSet* set)
    {
        if (!set) return 0;
        POINT p{set->block[0] + 1, set->block[1] + 1};
        ClientToScreen(frame->nativeWindow, &p);
        return WindowFromPoint(p);
    }
    // The centre of the nth button of a set, in its window.
    POINT Button(int n) { return POINT{2 + n * 26 + 12, 2 + 12}; }

    TestLanguage* language = nullptr;
    TKReportServices reportServices{};
    TKErrorReportHook previousHook = nullptr;
    ScratchFolder scratch{"icons"};
    std::string folder;
    TKcMenuBar* menus = nullptr;
    Frame* frame = nullptr;
    CaptionProbe* child = nullptr;
    TKcFrameState* state = nullptr;
    TKcSMIL* bar = nullptr;
};

TEST(IconSetFiles, AreReadWithinTheLibrarysLimits)
{
    std::string text = "icon 1300 Before any set\r\nset 3 5 1 " + std::string(40, 'N') + "\r\n";
    for (int i = 0; i < 70; ++i)
        text += "icon " + std::to_string(1216 + i) + " A label longer than fifteen\r\n";
    text +=
        "action |no label\naction Empty|\naction Blank|   \naction Run|\x1b"
        "AM0000text\n";
    for (int i = 0; i < 40; ++i) text += "set 0 1 0 S" + std::to_string(i) + "\n";
    std::vector<TKIconFileSet> sets;
    uint16_t next = kTKIconFirstActionId;
    TKIconReadSets(text.data(), text.size(), &sets, &next);
    ASSERT_EQ(sets.size(), kTKIconMaxSets);
    const TKIconFileSet& first = sets[0];
    EXPECT_EQ(first.name, std::string(kTKIconSetNameBytes, 'N'));
    EXPECT_EQ(first.number, 3u);
    EXPECT_EQ(first.side, kTKSideFloating);
    EXPECT_EQ(first.stateBits, uint32_t(kTKIconSetIsShown));
    ASSERT_EQ(first.icons.size(), kTKIconMaxIcons);  // the icons past the limit and the actions left out
    EXPECT_EQ(first.icons[0].messageId, 1216);
    EXPECT_EQ(first.icons[0].label, "A label longer ");
    EXPECT_EQ(next, kTKIconFirstActionId);

    // A zero byte ends no line early and a line without its end is still read.
    const char bytes[] = "set 0 2 0 Zero\nicon 1216 A\0B\nicon 1217 Last";
    sets.clear();
    TKIconReadSets(bytes, sizeof bytes - 1, &sets, &next);
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets[0].icons.size(), 1u);
    EXPECT_EQ(sets[0].icons[0].messageId, 1217);
}

// A picture's rows belong to the icon line before them: a short row is filled with the face,
// a long one cut, rows past the sixteenth and rows with no icon to draw are left out.
TEST(IconSetFiles, PicturesAreReadAsSixteenRowsOfSixteenPixels)
{
    std::string text = "set 0 2 1 Pictures\ndraw kkkk\nicon 1216 Short\ndraw kr\ndraw " +
                       std::string(20, 'b') + "\nicon 0 Left out\ndraw www\naction Run|text\n";
    for (int i = 0; i < 20; ++i) text += "draw g\n";
    text += "icon 1217 None\n";
    std::vector<TKIconFileSet> sets;
    uint16_t next = kTKIconFirstActionId;
    TKIconReadSets(text.data(), text.size(), &sets, &next);
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets[0].icons.size(), 3u);
    EXPECT_EQ(sets[0].icons[0].picture,
              (std::vector<std::string>{"kr" + std::string(14, '.'), std::string(16, 'b')}));
    EXPECT_EQ(sets[0].icons[1].picture,
              std::vector<std::string>(kTKIconPictureSide, "g" + std::string(15, '.')));
    EXPECT_TRUE(sets[0].icons[2].picture.empty());
}

TEST_F(IconBar, LoadsTheLibraryAndPlacesTheShownSetsAlongTheirSides)
{
    EXPECT_EQ(TKIconBarCreate(state), bar);  // one bar a frame state
    EXPECT_EQ(bar->loaded, 0u);
    TKIconBarLoad(bar);
    ASSERT_EQ(bar->loaded, 1u);
    ASSERT_NE(bar->control, 0u);
    ASSERT_NE(bar->entry, nullptr);
    TKIconEntryRecord record{0, kTKIconRequestCount, 0};
    EXPECT_EQ(TKIconBarCallEntry(bar, &record), 1);
    EXPECT_EQ(record.control, bar->control);
    EXPECT_EQ(record.answer, 5u);  // 1216 to 1219 and the action icon

    // Only the well-formed sets of the ".ICS" files, in file order.
    TKCollection* names = TKIconBarSetNames(bar);
    std::vector<std::string> seen;
    for (uint32_t i = 0; i < names->Count(); ++i) seen.push_back(names->Item(int32_t(i))->name);
    EXPECT_EQ(seen, (std::vector<std::string>{"Standard", "Drawing", "Other"}));
    EXPECT_EQ(bar->sets.Count(), 3u);  // a record for each set that appeared

    TKcIconSet* standard = Record("standard");  // names are found in any case
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->block[4], kTKSideTop);
    EXPECT_EQ(standard->block[0], 0);
    EXPECT_EQ(standard->block[1], 0);
    int32_t left = -1, top = -1, right = -1, bottom = -1;
    bar->SpaceUsed(&left, &top, &right, &bottom);
    EXPECT_EQ(top, 28);  // one row of 24-pixel buttons with their gaps
    EXPECT_EQ(left + right + bottom, 0);
    HWND window = SetWindow(standard);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(IconBar, ShowsSetsByNameWithinTheCurrentSetNumber)
{
    // A set the control does not know, and a set of another set number, change nothing.
    EXPECT_EQ(TKIconBarShowSet(bar, "Nowhere", 1), 0u);
    EXPECT_EQ(TKIconBarShowSet(bar, "Other", 1), 0u);
    EXPECT_FALSE(SetState("Other") & kTKIconSetIsShown);
    EXPECT_TRUE(frame->commands.ran.empty());

    EXPECT_EQ(TKIconBarShowSet(bar, "Drawing", 1), 1u);
    EXPECT_TRUE(SetState("Drawing") & kTKIconSetIsShown);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bar->SpaceUsed(&left, &top, &right, &bottom);
    EXPECT_EQ(bottom, 28);
    // The framework's own change runs no command through the notifications.
    EXPECT_TRUE(frame->commands.ran.empty());
    EXPECT_EQ(bar->GetShown(), 1u);
    EXPECT_EQ(frame->prefs.numbers[kTKPropIconBarVisible], 1u);

    EXPECT_EQ(TKIconBarShowSet(bar, "Standard", 0), 1u);
    EXPECT_EQ(TKIconBarShowSet(bar, "Drawing", 0), 1u);
    EXPECT_EQ(bar->GetShown(), 0u);
    EXPECT_EQ(frame->prefs.numbers[kTKPropIconBarVisible], 0u);
}

TEST_F(IconBar, TheWholeBarHidesAndComesBackWithTheSetNumberOfItsSource)
{
    TKIconBarLoad(bar);
    bar->SetShown(1);
    HWND window = SetWindow(Record("Standard"));
    ASSERT_TRUE(IsWindowVisible(window));
    TKIconBarShow(bar, 0);
    EXPECT_EQ(Send(kTKIconIsVisible), 0);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(bar->GetShown(), 0u);
    EXPECT_EQ(frame->prefs.numbers[kTKPropIconBarVisible], 0u);

    // The source's menu item names set number 2: the sets of that number can show now.
    auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
    TKItemSetText(item, "2 Other sets", 0);
    item->AddRef(0);
    TKMenuSetItem(menus, item, 105);
    item->Release(0);
    bar->sourcePart.commandId = 105;
    TKIconBarShow(bar, 1);
    EXPECT_EQ(bar->setNumber, 2u);
    EXPECT_EQ(Send(kTKIconIsVisible), 1);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(TKIconBarShowSet(bar, "Other", 1), 1u);
    EXPECT_EQ(TKIconBarShowSet(bar, "Drawing", 1), 1u);  // number 0 shows with any
    EXPECT_TRUE(frame->commands.ran.empty());
}

TEST_F(IconBar, TheSetsFollowTheFramesReadiness)
{
    HWND window = SetWindow(Record("Standard"));
    ASSERT_NE(window, 0u);
    TKFrameStateSetMode(state, kTKModeMessageBox, true);  // not ready: the sets are disabled
    EXPECT_EQ(bar->enableBits & 1, 1u);
    POINT cut = Button(0);
    W32TestClick(window, cut.x, cut.y);
    EXPECT_TRUE(frame->commands.ran.empty());
    TKFrameStateSetMode(state, kTKModeMessageBox, false);
    EXPECT_EQ(bar->enableBits & 1, 0u);
    W32TestClick(window, cut.x, cut.y);
    EXPECT_EQ(frame->commands.ran.size(), 1u);
}

TEST_F(IconBar, TheUserShowingASetRunsTheFramesSetCommand)
{
    TKIconBarLoad(bar);
    uintptr_t drawing = TKIconBarFindSet(bar, "Drawing");
    Send(kTKIconShowSet, drawing);  // as the control's customising does
    Send(kTKIconHideSet, TKIconBarFindSet(bar, "Standard"));
    EXPECT_EQ(frame->commands.ran, (std::vector<std::pair<uint32_t, std::string>>{
                                       {kTKCmdIconSetShown, "Drawing"}, {kTKCmdIconSetHidden, "Standard"}}));
}

TEST_F(IconBar, IconStatesFollowTheirCommands)
{
    TKItemSetFlags(Item(kBoldItem), kTKItemDisabled, true, 0);
    TKItemSetFlags(Item(kCutItem), kTKItemChecked, true, 0);
    TKIconBarUpdateStates(bar, 0);
    EXPECT_EQ(IconState(kCutIcon), uint32_t(kTKIconChecked));
    EXPECT_EQ(IconState(kBoldIcon), uint32_t(kTKIconDisabled));
    EXPECT_EQ(IconState(kLineIcon), 0u);
    EXPECT_EQ(IconState(kLostIcon), uint32_t(kTKIconDisabled));  // no object serves its command

    // Only the class asked for is brought up to date.
    TKItemSetFlags(Item(kBoldItem), kTKItemDisabled, false, 0);
    TKItemSetFlags(Item(kCutItem), kTKItemChecked, false, 0);
    TKIconBarUpdateStates(bar, kBold);
    EXPECT_EQ(IconState(kBoldIcon), 0u);
    EXPECT_EQ(IconState(kCutIcon), 0u);  // same command family

    // A changed menu item takes its icon with it.
    TKItemSetFlags(Item(kLineItem), kTKItemHidden, true, 0);
    bar->MenuItemChanged(Item(kLineItem), kLineItem);
    EXPECT_EQ(IconState(kLineIcon), uint32_t(kTKIconDisabled));
}

TEST_F(IconBar, ThePaintedSetsShowTheirButtonsStatesAndTheRoomTheyTake)
{
    TKItemSetFlags(Item(kCutItem), kTKItemChecked, true, 0);
    TKItemSetFlags(Item(kBoldItem), kTKItemDisabled, true, 0);
    TKIconBarUpdateStates(bar, 0);
    ASSERT_EQ(TKIconBarShowSet(bar, "Drawing", 1), 1u);
    // The frame's client keeps out of the sets' rows at the top and the bottom.
    RECT client{};
    GetWindowRect(frame->client, &client);
    RECT top{};
    GetWindowRect(SetWindow(Record("Standard")), &top);
    EXPECT_EQ(client.top, top.bottom);
    W32PaintPending();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(DisplayCapture(frame->nativeWindow, &pixels, &w, &h));
    EXPECT_EQ(CompareWithReference(pixels, w, h, "iconbar_sets"), "");
}

TEST_F(IconBar, APressedButtonRunsItsCommandAndADisabledOneDoesNot)
{
    TKItemSetFlags(Item(kBoldItem), kTKItemDisabled, true, 0);
    TKIconBarUpdateStates(bar, 0);
    HWND window = SetWindow(Record("Standard"));
    ASSERT_NE(window, 0u);
    POINT cut = Button(0), bold = Button(1);
    W32TestClick(window, cut.x, cut.y);
    W32TestClick(window, bold.x, bold.y);
    EXPECT_EQ(frame->commands.ran, (std::vector<std::pair<uint32_t, std::string>>{{kCut, ""}}));
    // A press released off the button runs nothing.
    W32TestDrag(window, cut, POINT{bold.x, bold.y + 40});
    EXPECT_EQ(frame->commands.ran.size(), 1u);
}

TEST_F(IconBar, AHintAppearsForTheButtonUnderThePointer)
{
    HWND window = SetWindow(Record("Standard"));
    ASSERT_NE(window, 0u);
    POINT p = Button(1);
    ClientToScreen(window, &p);
    W32InputMouseMove(p.x, p.y);
    W32TestPump();
    ASSERT_FALSE(child->told.empty());
    EXPECT_EQ(child->told.back(), 4164u);
    ASSERT_NE(child->captionText, nullptr);
    EXPECT_STREQ(child->captionText, "Click the icon to run its command.");
    EXPECT_EQ(bar->tip->active, 1u);
    size_t told = child->told.size();
    p = Button(0);
    ClientToScreen(window, &p);
    W32InputMouseMove(p.x, p.y);  // another button of the set: the hint stays
    W32TestPump();
    EXPECT_EQ(child->told.size(), told);

    // Off the buttons (the gap below them): the hint ends and the bar's idle text shows.
    p = POINT{Button(0).x, 27};
    ClientToScreen(window, &p);
    W32InputMouseMove(p.x, p.y);
    W32TestPump();
    EXPECT_EQ(bar->tip->active, 0u);
    EXPECT_EQ(child->told.back(), 4163u);
}

TEST_F(IconBar, ActionTextsParseIntoKindNameAndText)
{
    struct Case {
        const char* text;
        char kind;
        const char* name;
        const char* part;
    } cases[] = {
        {"plain text", 'M', "", "plain text"},
        {"\x1b"
         "As0003MacHello",
         'S', "Mac", "Hello"},
        {"\x1b"
         "aL0000run it",
         'L', "", "run it"},
        {"\x1b"
         "AS0099ab",
         'S', "ab", ""},  // a name part past the end is cut
        {"\x1b"
         "AS00x3abc",
         'M', "",
         "\x1b"
         "AS00x3abc"},  // no length: a plain text
        {"\x1b"
         "AS000",
         'M', "",
         "\x1b"
         "AS000"},  // too short for the coded form
    };
    for (const Case& c : cases) {
        TKIconAction action;
        TKIconActionParse(c.text, &action);
        EXPECT_EQ(action.kind, c.kind) << c.text;
        EXPECT_STREQ(action.name, c.name) << c.text;
        EXPECT_STREQ(action.text, c.part) << c.text;
        EXPECT_STREQ(action.whole, c.text);
        TKIconActionFree(&action);
    }
    // Notification 52 copies the text part.
    TKIconBarLoad(bar);
    char buffer[256] = "x";
    const char coded[] =
        "\x1b"
        "AM0002abThe text";
    TKIconBarNotify(bar->control, reinterpret_cast<uintptr_t>(buffer), reinterpret_cast<uintptr_t>(coded),
                    52);
    EXPECT_STREQ(buffer, "The text");
}

TEST_F(IconBar, ScriptActionsWithoutAScriptWarn)
{
    TKIconBarRunAction(bar,
                       "\x1b"
                       "AS0000text");
    TKIconBarRunAction(bar,
                       "\x1b"
                       "AS0004Gonetext");
    EXPECT_EQ(gReports, (std::vector<uint32_t>{kTKErrScriptNameEmpty, kTKErrScriptNotFound}));
}

TEST_F(IconBar, IconSizeIsStoredAndAMissingSizeIsReported)
{
    TKIconBarLoad(bar);
    EXPECT_EQ(TKIconBarNotify(bar->control, 0, 0, 9), 2u);  // large icons by default
    TKIconBarNotify(bar->control, 3, 0, 10);
    EXPECT_EQ(frame->prefs.numbers[kTKPropIconSize], kTKIconSmall);
    EXPECT_EQ(TKIconBarNotify(bar->control, 0, 0, 18), 3u);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bar->SpaceUsed(&left, &top, &right, &bottom);
    EXPECT_EQ(top, 20);  // 16-pixel buttons

    // A size library the control cannot take is reported; the size stays stored and the
    // program goes on.
    TKRegSetLanguageCode("99");  // "ICONS2499.DLL": no button is 2499 pixels wide
    TKIconBarSetIconSize(bar, kTKIconLarge);
    TKRegSetLanguageCode("EN");
    EXPECT_EQ(frame->prefs.numbers[kTKPropIconSize], kTKIconLarge);
    ASSERT_EQ(gReports.size(), 1u);
    EXPECT_EQ(gReports[0] & 0x3FFFFFFF, kTKErrNoIconSize & 0x3FFFFFFF);
}

TEST_F(IconBar, CustomisingShowsModeThreeAndStoresTheNewVisibility)
{
    TKIconBarLoad(bar);
    uint32_t count = 0;
    EXPECT_EQ(TKIconBarNotify(bar->control, reinterpret_cast<uintptr_t>(&count), 0, 26), 1u);
    EXPECT_EQ(count, 10u);
    EXPECT_TRUE(TKStateCountIsSet(state, kTKModeMessageBox));
    uintptr_t table = 0;
    TKIconBarNotify(bar->control, reinterpret_cast<uintptr_t>(&table), 0, 27);
    ASSERT_EQ(table, reinterpret_cast<uintptr_t>(bar->setNames));
    EXPECT_STREQ(bar->setNames + 32, "Set 2");
    EXPECT_EQ(*reinterpret_cast<const uint16_t*>(bar->setNames + 32 + 30), 1u);
    Send(kTKIconBarHidden);  // the user hid the bar while customising
    EXPECT_EQ(TKIconBarNotify(bar->control, 0, 0, 28), 1u);
    EXPECT_FALSE(TKStateCountIsSet(state, kTKModeMessageBox));
    EXPECT_EQ(frame->prefs.numbers[kTKPropIconBarShown], 0u);
}

TEST_F(IconBar, TheControlGoingFirstLeavesTheBarWhole)
{
    TKIconBarLoad(bar);
    DestroyWindow(bar->control);  // notification 15
    EXPECT_EQ(bar->control, 0u);
    EXPECT_EQ(TKIconBarNotify(0, 0, 0, 9), 0u);  // no bar owns no control
}

}  // namespace
