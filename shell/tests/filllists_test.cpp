// The custom fill lists: written, listed, read and deleted through the preferences' commands,
// and the lookup the fill series ask, over the registry as the user left it.
#include "testsupport/shell/app_fixture.h"

#include "shell/base/vrdfilllists.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32registry.h"

#include <string>
#include <vector>

namespace {

// Record adds to this and SetUp empties it after Start, so a test sees just the codes reported
// once the application is up.
std::vector<uint32_t> gReported;
void Record(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { gReported.push_back(code); }

class FillListsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        gReported.clear();
        previous = TKSetErrorReportHook(Record);
    }
    void TearDown() override
    {
        // The earlier hook is put back before the application shuts down, so reports made during
        // the shutdown no longer reach Record.
        TKSetErrorReportHook(previous);
        AppTest::TearDown();
    }
    // Runs a command of the user preferences; the result's texts, or "(none)" for no value.
    std::vector<std::string> Run(uint32_t id, std::vector<TKValue> args)
    {
        TKValue result;
        TKValueInitRecord(&result);
        // An error raised by the command is caught here and comes back as the text "raised" and
        // its code in decimal, so a test compares it like any other result.
        TKCaught caught =
            TKCatch([&] { TKExecuteCommand(app, &result, id, args.data(), uint32_t(args.size()), 0, 0); });
        // The arguments are cleared whether or not the command raised, so callers hand over fresh
        // values and clear nothing themselves.
        for (TKValue& a : args) TKValueClear(&a);
        std::vector<std::string> out;
        if (caught) {
            out.push_back("raised " + std::to_string(caught.code));
        } else if (result.flags & kTKValEmpty && !result.payload) {
            out.push_back("(none)");
        } else if (result.type == kTKValCollection) {
            auto* list = reinterpret_cast<TKCollection*>(result.payload);
            // The names are copied into strings here because the result, and with it the list, is
            // cleared before Run returns.
            for (uint32_t i = 0; i < list->Count(); ++i) out.push_back(TKCollectionGetName(list, int32_t(i)));
        } else {
            out.push_back(std::to_string(result.payload));
        }
        TKValueClear(&result);
        return out;
    }
    static TKValue Text(const char* text)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, text, 0);
        return v;
    }
    static TKValue Number(uint32_t n, uint16_t type)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, n, type);
        return v;
    }
    // Writes a list through SetZintFillList.
    void Write(const char* name, const std::vector<std::string>& items, bool exact)
    {
        auto* list = new TKCollection(0, 0);
        for (const std::string& item : items) TKCollectionAdd(list, item.c_str(), 0, kTKItemOwnsName, 0);
        TKValue listValue;
        TKValueInitRecord(&listValue);
        // The type sits in the low byte and the owned flag in the high byte. The list is handed
        // over with that flag, so Write does not delete it.
        TKValueSet(&listValue, reinterpret_cast<uintptr_t>(list),
                   uint16_t(kTKValCollection | (kTKValOwned << 8)));
        Run(kVRDCmdSetFillList, {Text(name), listValue, Number(exact, kTKValBool)});
    }
    // Writes straight to the registry, past the commands, to make lists with gaps or overlong
    // items. The size passed with the data counts the terminating zero.
    static void SeedValue(const char* list, const char* name, const char* data)
    {
        const std::string key = std::string("Software\\Tarvo\\Components\\Fills\\EN\\") + list;
        W32RegSeed(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, data, DWORD(std::strlen(data) + 1));
    }
    // The lookup: "list:index:exact", or "none".
    static std::string Find(const char* seed)
    {
        TKCollection items(0, 0);
        int32_t index = -1;
        // Neither 0 nor 1, so a lookup that succeeds without setting the flag shows up as 9 in the
        // text; the index starts at -1 for the same reason.
        uint32_t exact = 9;
        // A failed lookup must also leave the collection empty; items left behind give a different
        // text and fail the comparison.
        if (!VRDCustomFillList(seed, &items, &index, &exact))
            return items.Count() ? "none, not emptied" : "none";
        return std::to_string(items.Count()) + ":" + std::to_string(index) + ":" + std::to_string(exact);
    }

    TKErrorReportHook previous = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(FillListsTest, ListsAreWrittenListedReadAndDeleted)
{
    EXPECT_EQ(Run(kVRDCmdFillListNames, {}), Texts{"(none)"}) << "no language key yet";
    Write("Regions", {"North", "East", "South", "West"}, false);
    Write("Teams", {"Red", "Blue"}, true);
    EXPECT_EQ(Run(kVRDCmdFillListNames, {}), (Texts{"Regions", "Teams"}));
    EXPECT_EQ(Run(kVRDCmdFillList, {Text("Regions")}), (Texts{"North", "East", "South", "West"}));
    EXPECT_EQ(Run(kVRDCmdFillList, {Text("Teams")}), (Texts{"Red", "Blue"})) << "never the Case value";
    EXPECT_EQ(Run(kVRDCmdFillCase, {Text("Teams")}), Texts{"1"});
    EXPECT_EQ(Run(kVRDCmdFillCase, {Text("Regions")}), Texts{"0"});
    EXPECT_EQ(Run(kVRDCmdFillList, {Text("Nowhere")}), Texts{"(none)"});
    EXPECT_EQ(Run(kVRDCmdFillCase, {Text("Nowhere")}), Texts{"(none)"});
    // Replaced as a whole.
    Write("Regions", {"Up", "Down"}, false);
    // Two names where there were four: values left over from the first write would show here,
    // since reading a list does not stop at a gap.
    EXPECT_EQ(Run(kVRDCmdFillList, {Text("Regions")}), (Texts{"Up", "Down"}));
    Run(kVRDCmdDeleteFillList, {Text("Regions")});
    EXPECT_EQ(Run(kVRDCmdFillListNames, {}), Texts{"Teams"});
    EXPECT_TRUE(gReported.empty());
}

TEST_F(FillListsTest, AListOfMoreThanAHundredItemsKeepsTheFirstHundredAndSaysSo)
{
    std::vector<std::string> items;
    for (int i = 1; i <= 101; ++i) items.push_back("P" + std::to_string(i));
    Write("Long", items, false);
    // The report does not stop the write: P1 to P100 are kept and P101 is dropped.
    EXPECT_EQ(gReported, std::vector<uint32_t>{0x4000C183});
    const Texts kept = Run(kVRDCmdFillList, {Text("Long")});
    ASSERT_EQ(kept.size(), 100u);
    EXPECT_EQ(kept.back(), "P100");
}

TEST_F(FillListsTest, TheLookupFindsTheFirstListHoldingTheSeed)
{
    // The lists are written in an order that is not alphabetical. "Blue" is in Teams and in
    // Others, and by name Others would come first and give "2:0:0" instead of "3:1:1".
    Write("Teams", {"Red", "Blue", "Green"}, true);
    Write("Colours", {"Black", "red", "White"}, false);
    Write("Others", {"Blue", "Grey"}, false);
    EXPECT_EQ(Find("Blue"), "3:1:1") << "the first list in the registry's order wins";
    // Teams holds "Red" but is exact, so "RED" passes it by. Colours ignores case and holds "red"
    // at index 1, hence three items, index 1, not exact.
    EXPECT_EQ(Find("RED"), "3:1:0") << "an exact list does not match another case; the next list does";
    EXPECT_EQ(Find("Red"), "3:0:1");
    EXPECT_EQ(Find("grey"), "2:1:0");
    EXPECT_EQ(Find("Purple"), "none");
}

TEST_F(FillListsTest, TheLookupStopsAtAMissingItemWhileTheListShowsEveryValue)
{
    SeedValue("Gaps", "Item1", "One");
    SeedValue("Gaps", "Item3", "Three");
    SeedValue("Gaps", "Case", "exact");
    // Item2 is missing, so the lookup collects one item and never reaches Item3, while the list
    // command below returns both.
    EXPECT_EQ(Find("One"), "1:0:1") << "Case compared without regard to letter case";
    EXPECT_EQ(Find("Three"), "none");
    EXPECT_EQ(Run(kVRDCmdFillList, {Text("Gaps")}), (Texts{"One", "Three"}));
    // An item longer than 1026 bytes ends the list for the lookup.
    SeedValue("Wide", "Item1", "First");
    SeedValue("Wide", "Item2", std::string(1100, 'x').c_str());
    SeedValue("Wide", "Item3", "Third");
    // Item2 has 1100 bytes, so just "First" is collected. No Case value was seeded for this list,
    // which makes it not exact.
    EXPECT_EQ(Find("First"), "1:0:0");
}

}  // namespace
