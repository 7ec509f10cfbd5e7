// Menu bars of the kernel: the lengths of item templates, the effects of their opcodes, the
// command ids and the popups they name, shortcuts found up the parents, window ids, the items
// that do not run, private popups passed on to the bars made from a bar, merged bars, and the
// bar that refuses to go while another depends on it.
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkresource.h"
#include "testsupport/kernel/appl_fixture.h"

#include <array>
#include <string>
#include <vector>

namespace {

// A command of three integers in group 5 (class 1, command 0), and one of none.
constexpr uint32_t kGroup = 5;
constexpr uint32_t kThree = TKMakeClassId(kGroup, 1) & ~0x20000u;
constexpr uint32_t kCommandThree = kThree | 0x100;
const uint32_t kLongs[] = {TKTypeWord(1, 2), TKTypeWord(1, 2), TKTypeWord(1, 2)};
const TKCommandRecord kThreeArgs[] = {{0, 3, kLongs}};
const TKCommandEntry kCommands[] = {{"Three", 0, kThreeArgs, 1, 0, 0}};
const TKClassTable kClasses[] = {{kCommands, 1, nullptr, 0, nullptr, 0}};
const TKToolTable kTool{1, kClasses};

std::vector<uint8_t> Bytes(std::initializer_list<uint32_t> words)
{
    return std::vector<uint8_t>(words.begin(), words.end());
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

class MenuBarTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        TKRegisterToolTable(kGroup, &kTool);
        bar =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(nullptr, 32, kTKBareToolId, kTKAllocUnmanaged);
        bar->AddRef(0);
        item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
        item->AddRef(0);
    }
    void TearDown() override
    {
        item->Release(0);
        bar->Release(0);
        TKRegisterToolTable(kGroup, nullptr);
        ApplTest::TearDown();
    }
    // Runs a template held in owned bytes; measure or execute.
    uint32_t Run(std::vector<uint8_t> bytes, bool execute, const uint8_t* base = nullptr)
    {
        const uint8_t* cursor = bytes.data();
        uint32_t n = TKRunItemTemplate(bar, &cursor, item, base, 0x8001, 0, false, execute);
        EXPECT_EQ(cursor, bytes.data() + n);
        return n;
    }
    TKcMenuBar* bar = nullptr;
    TKcItem* item = nullptr;
};

struct LengthCase {
    const char* name;
    std::vector<uint8_t> bytes;
    uint32_t consumed;
};

TEST_F(MenuBarTest, TemplatesConsumeTheirOperandsAndTheEndByte)
{
    std::vector<uint8_t> call = {'F'};
    Put32(call, kCommandThree);
    call.insert(call.end(), {2, 1, 0, 0, 0, 2, 0, 0, 0, 0x96});
    std::vector<uint8_t> key = {'v', 9, 9, 9};
    Put32(key, 0);
    key.push_back(0x96);
    const LengthCase cases[] = {
        {"end only", Bytes({0x96}), 1},
        {"bytes without operands", Bytes({0x47, 0x77, 0x96}), 3},
        {"a byte and a word", Bytes({'g', 1, 'd', 1, 2, 3, 4, 0x96}), 8},
        {"a call with two integers", call, 15},
        {"the key from the data", key, 9},
        {"no operands", Bytes({'u', 'V', 0x96}), 3},
    };
    for (const LengthCase& c : cases) EXPECT_EQ(Run(c.bytes, false), c.consumed) << c.name;
}

TEST_F(MenuBarTest, OpcodesSetTheItemUp)
{
    std::vector<uint8_t> t = {'g', 1, 'h', 0, 'u'};
    for (auto [op, value] : {std::pair<uint8_t, uint32_t>{'d', 0x3010},
                             {'e', 0x3110},
                             {'k', 7},
                             {'l', 0x1D4E},
                             {'q', 0x12345},
                             {'r', 0x8030},
                             {'s', 0x10},
                             {'t', 0x2000000},
                             {'i', 1300}}) {
        t.push_back(op);
        Put32(t, value);
    }
    t.push_back(0x96);
    Run(t, true);
    EXPECT_EQ(item->itemFlags & (kTKItemChecked | kTKItemDisabled | kTKItemHidden),
              kTKItemChecked | kTKItemDisabled | kTKItemHidden);
    EXPECT_EQ(item->text, 0x3010u);
    EXPECT_EQ(item->help, 0x3110u);
    EXPECT_EQ(item->value, 7u);
    EXPECT_EQ(item->shortcut, 0x1D4Eu);
    EXPECT_EQ(item->shortValue, 0x2345u);
    EXPECT_EQ(item->commandId, 0x8030u);
    EXPECT_TRUE(item->itemFlags & 0x10);
    EXPECT_EQ(item->acceptance, 0x72000000u);
    EXPECT_EQ(item->windowIds[0], 1300u);
    EXPECT_EQ(TKMenuCommandOfWindowId(bar, 1300), 0x8001u);  // the id being built
    EXPECT_EQ(TKMenuCommandOfWindowId(bar, 77), 77u);
}

TEST_F(MenuBarTest, DataOffsetsOutsideTheirDataAreRefused)
{
    const uint8_t data[8] = {};
    std::vector<uint8_t> t = {'n'};
    Put32(t, 100);
    t.push_back(0x96);
    const uint8_t* cursor = t.data();
    bar->templateData = data;
    bar->templateSize = sizeof data;
    EXPECT_EQ(TKCatch([&] { TKRunItemTemplate(bar, &cursor, item, nullptr, 0, 0, false, true); }).code,
              kTKErrReadFailed);
    bar->templateData = nullptr;
    bar->templateSize = 0;
}

// 'F' passes as many values as the command takes: the given integers, then empty ones.
TEST_F(MenuBarTest, ACallPassesTheCommandsArgumentCount)
{
    std::vector<uint32_t> counts;
    std::vector<std::vector<int32_t>> values;
    app->onCommand = [&](uint32_t, TKValue* args, uint32_t count) {
        counts.push_back(count);
        std::vector<int32_t> v;
        for (uint32_t i = 0; i < count; ++i)
            v.push_back((args[i].flags & kTKValEmpty) ? -1 : int32_t(args[i].payload));
        values.push_back(v);
    };
    for (uint8_t given : {2, 4}) {
        std::vector<uint8_t> t = {'F'};
        Put32(t, kCommandThree);
        t.push_back(given);
        for (uint8_t i = 1; i <= given; ++i) Put32(t, i * 10u);
        t.push_back(0x96);
        Run(t, true);
    }
    EXPECT_EQ(app->commands, (std::vector<uint32_t>{kCommandThree, kCommandThree}));
    EXPECT_EQ(counts, (std::vector<uint32_t>{3, 3}));
    EXPECT_EQ(values, (std::vector<std::vector<int32_t>>{{10, 20, -1}, {10, 20, 30}}));
}

TEST_F(MenuBarTest, ValuesAndCallsOfTheApplicationGoThroughIt)
{
    std::vector<uint8_t> t = {'r'};
    Put32(t, 0x1740450);
    t.push_back('U');
    Put32(t, 5);
    t.push_back('V');
    t.push_back('O');
    Put32(t, 42);
    t.push_back(0x96);
    Run(t, true);
    using V = TestAppl::CommandValue;
    EXPECT_EQ(app->values, (std::vector<V>{{0x1740450, 5, false}, {0x1740450, 0, true}}));
    EXPECT_EQ(app->commands, (std::vector<uint32_t>{42}));
}

TEST_F(MenuBarTest, CommandIdsNameTheirPopupAndItem)
{
    // Tool index 1 is tool 0x01040000; its range starts after the framework's popups.
    auto* other = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(bar, 48, 0x01040000, kTKAllocUnmanaged);
    other->AddRef(0);
    uint32_t popup = 0, position = 0;
    EXPECT_EQ(TKMenuDecodeId(other, 0x00018012, &popup, &position), 1u);
    EXPECT_EQ(popup, other->ranges.back().firstIndex + 1);
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(TKMenuDecodeId(other, 5, &popup, &position), 0u);
    EXPECT_EQ(popup, 0u);
    EXPECT_EQ(position, 4u);
    // An id composed for a popup of another tool names that popup in every bar that holds it.
    uint32_t id = TKMenuComposeId(other, popup = other->ranges.back().firstIndex + 1, 2);
    uint32_t again = 0;
    EXPECT_TRUE(TKMenuDecode(other, id, &again, &position, false));
    EXPECT_EQ(again, popup);
    EXPECT_EQ(TKCatch([&] { TKMenuDecodeId(bar, 0x00028012, &popup, &position); }).code, kTKErrNoMenuRange);
    other->Release(0);
}

TEST_F(MenuBarTest, AShortcutMissingInABarIsFoundInItsParent)
{
    bar->shortcuts[0x1D4E] = 0x8020;
    auto* child =
        new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(bar, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
    child->AddRef(0);
    child->shortcuts[0x1D4F] = 0x8021;
    EXPECT_EQ(TKMenuShortcutCommand(child, 0x1D4E), 0x8020u);
    EXPECT_EQ(TKMenuShortcutCommand(child, 0x1D4F), 0x8021u);
    EXPECT_EQ(TKMenuShortcutCommand(child, 0x1D50), 0xFFFFFFFFu);
    EXPECT_EQ(TKMenuShortcutCommand(bar, 0x1D4F), 0xFFFFFFFFu);
    child->Release(0);
}

// An item run from a menu: the unavailable and hidden ones run nothing and make no task.
TEST_F(MenuBarTest, UnavailableAndHiddenItemsAreNotExecuted)
{
    TKMenuSetActionCallApp(item, 9);
    const uint32_t states[] = {kTKItemDisabledByScript, kTKItemHidden, kTKItemDisabled,
                               kTKItemHiddenByScript};
    for (uint32_t state : states) {
        item->itemFlags |= state;
        TKMenuItemExecute(item, bar, 0);
        item->itemFlags &= ~state;
    }
    EXPECT_TRUE(app->commands.empty());
    TKMenuItemExecute(item, bar, 0);  // no scheduler: it runs at once
    EXPECT_EQ(app->commands, (std::vector<uint32_t>{9}));
}

TEST_F(MenuBarTest, ActionsAreRecordsOfTheirOpcode)
{
    const uint32_t values[] = {4, 5};
    TKMenuSetActionCall(item, kCommandThree, 2, values);
    EXPECT_EQ(item->HasAction(), 1u);
    TKValue v;
    TKValueInitRecord(&v);
    TKMenuItemGetArgument(item, 2, &v);
    EXPECT_EQ(v.type, kTKValLong);
    EXPECT_EQ(v.payload, 5u);
    EXPECT_EQ(TKMenuItemArgument(item, 3), nullptr);
    EXPECT_EQ(TKMenuItemArgument(item, 0), nullptr);
    TKMenuSetActionCommand(item, 0x8044);
    EXPECT_EQ(TKMenuItemCommand(item)->id, 0x8044u);
    EXPECT_EQ(TKMenuItemCommand(item)->count, 0u);
    EXPECT_EQ(*TKMenuSetActionCallApp(item, 3), kTKTemplateEnd);
    EXPECT_EQ(TKMenuItemCommand(item), nullptr);
    // A copy keeps the action.
    TKcItem* copy = item->Clone();
    EXPECT_NE(copy->kind, item->kind);
    EXPECT_EQ(copy->kind[0], uint8_t('O'));
    delete copy;
}

TEST_F(MenuBarTest, ABarOthersDependOnRefusesToGoAndStaysWhole)
{
    auto* standalone =
        new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(nullptr, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
    standalone->AddRef(0);
    auto* child =
        new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(standalone, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
    EXPECT_EQ(TKCatch([&] { TKMenuBarDestroy(standalone); }).code, kTKErrNotSupported);
    EXPECT_EQ(standalone->dependants.size(), 1u);
    EXPECT_EQ(child->parent, standalone);
    TKMenuBarDestroy(child);
    EXPECT_TRUE(standalone->dependants.empty());
    standalone->Release(0);  // its last reference: it goes
}

// A change of the parent's item reaches a popup that still shares it; an own item stays, and
// gives way to the parent's again when its state is refreshed.
TEST_F(MenuBarTest, ChangesReachThePopupsThatShareThePosition)
{
    auto* child =
        new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(bar, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
    child->AddRef(0);
    TKMenuSetItem(bar, item, 0x8001);
    TKcItem* own = TKMenuFindItem(child, 0x8001);  // the child's private popup, its own copy
    ASSERT_NE(own, item);
    auto* replacement = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
    TKMenuSetItem(bar, replacement, 0x8002);
    EXPECT_EQ(TKMenuGetItem(child, 0x8002), replacement);  // shared: passed on
    EXPECT_EQ(TKMenuGetItem(child, 0x8001), own);
    TKCmdStateRefresh(child, 0x8001);
    EXPECT_EQ(TKMenuGetItem(child, 0x8001), item);
    child->Release(0);
}

// A bar merged over a bar and a tool's bar holds the tool's own popups; a position of a popup
// both share shows the first bar's item where that bar changed it, else the tool's. Over the
// parent itself (whose popups have no source) the tool's changes show.
TEST_F(MenuBarTest, AMergedBarShowsWhatEitherSourceChanged)
{
    TKMenuSetItem(bar, item, 0x8001);
    auto* second = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
    auto* third = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
    TKMenuSetItem(bar, second, 0x8002);
    TKMenuSetItem(bar, third, 0x8003);
    auto* first =
        new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(bar, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
    first->AddRef(0);
    TKcItem* firstOwn = TKMenuFindItem(first, 0x8001);
    auto* tool = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(bar, 16, 0x01040000, kTKAllocUnmanaged);
    tool->AddRef(0);
    auto* toolChanged = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
    auto* toolOwn = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
    TKMenuSetItem(tool, toolChanged, 0x8002);
    TKMenuSetItem(tool, toolOwn, 0x00018000);
    for (TKcMenuBar* over : {first, bar}) {
        auto* merged = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(over, tool, kTKAllocUnmanaged);
        merged->AddRef(0);
        EXPECT_EQ(TKMenuGetItem(merged, 0x8001), over == first ? firstOwn : item);
        EXPECT_EQ(TKMenuGetItem(merged, 0x8002), toolChanged);
        EXPECT_EQ(TKMenuGetItem(merged, 0x8003), third);
        EXPECT_EQ(TKMenuGetItem(merged, 0x00018000), toolOwn);
        merged->Release(0);
    }
    tool->Release(0);
    first->Release(0);
}

}  // namespace
