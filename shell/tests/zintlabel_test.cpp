// Label synonyms through the application's %ZintLabel: labels added into entries and written
// through to the registry, synonyms, deletion with the last label moved into the gap, undo, the
// refusals with their argument flag, the lookup the label entry asks, loading in number order
// and the renumbering when the lists end.
#include "testsupport/shell/app_fixture.h"

#include "shell/vrdcellscanner.h"
#include "shell/vrdzintlabel.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32registry.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the label commands on a started application and compares their effect in the label list
// property, in the registry below this key and in the loaded entries. An entry is a numbered
// sub-key with a Formula, a Format and sometimes a Gap, and its labels are numbered values under
// Synonyms. Commands write to the registry at once, so Value can check them while the application
// runs. Loading and renumbering happen at start and stop, so those tests go through Stop and
// Start, and values for loading are seeded between the two.
const char kLanguageKey[] = "Software\\Tarvo\\Vyn\\98.0\\ZintLabels\\EN";

// Swallows error reports, since these tests cause errors on purpose and read the code from TKCatch
// instead.
void Quiet(uint8_t, uint32_t, const char*, uint16_t, uint8_t) {}

class ZintLabelTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The hook is set before Start so that it also covers reports made during the start. The
        // previous one is kept for TearDown to put back.
        previous = TKSetErrorReportHook(Quiet);
        Start();
    }
    void TearDown() override
    {
        TKSetErrorReportHook(previous);
        AppTest::TearDown();
    }
    // Runs a command of %ZintLabel: 0 or the code raised; the argument flags after the call.
    uint32_t Run(uint32_t id, std::vector<const char*> texts, std::vector<int32_t> numbers = {},
                 std::vector<uint8_t>* flags = nullptr)
    {
        // The texts come first and the numbers after them. With {"Net", "@SUM({range})"} and {3},
        // arguments 0 and 1 are strings and argument 2 is the long 3.
        std::vector<TKValue> args(texts.size() + numbers.size());
        for (size_t i = 0; i < args.size(); ++i) {
            TKValueInitRecord(&args[i]);
            if (i < texts.size())
                TKValueSetString(&args[i], texts[i], 0);
            else
                TKValueSet(&args[i], uint32_t(numbers[i - texts.size()]), kTKValLong);
        }
        TKCaught caught =
            TKCatch([&] { TKExecuteCommand(app, nullptr, id, args.data(), uint32_t(args.size()), 0, 0); });
        if (flags) flags->clear();
        for (TKValue& a : args) {
            // The flag is read before the value is cleared. Each argument yields 0x10 when the
            // command marked it as the refused one, and 0 otherwise.
            if (flags) flags->push_back(a.flags & 0x10);
            TKValueClear(&a);
        }
        return caught ? caught.code : 0;
    }
    uint32_t Add(const char* label, const char* formula)
    {
        return Run(kPREFCmdAddZintLabel, {label, formula});
    }
    std::vector<std::string> Labels()
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(app, 0, kPREFPropZintLabelList, &v);
        std::vector<std::string> out;
        // Any other type gives an empty result, which is how the tests see that there are no
        // labels. The names are copied into strings before the value is cleared.
        if (v.type == kTKValCollection) {
            auto* list = reinterpret_cast<TKCollection*>(v.payload);
            for (uint32_t i = 0; i < list->Count(); ++i) out.push_back(TKCollectionGetName(list, int32_t(i)));
        }
        TKValueClear(&v);
        return out;
    }
    // A value under the language key's sub-key: its text or decimal number, or "-" when missing.
    static std::string Value(const std::string& sub, const char* name)
    {
        HKEY key = 0;
        std::string path = std::string(kLanguageKey) + (sub.empty() ? "" : "\\" + sub);
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "-";
        // The buffer starts as zeros, so a shorter text ends properly even if it was stored
        // without its terminator.
        char data[1100] = {};
        DWORD type = 0, size = sizeof data;
        const LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS) return "-";
        if (type == REG_DWORD) {
            // The word is read as signed, so a stored 0xFFFFFFFF comes back as "-1", the text
            // expected for an entry without a format.
            int32_t word = 0;
            std::memcpy(&word, data, sizeof word);
            return std::to_string(word);
        }
        return data;
    }
    static bool KeyExists(const std::string& sub)
    {
        HKEY key = 0;
        const std::string path = std::string(kLanguageKey) + "\\" + sub;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
    static void Seed(const std::string& sub, const char* name, const char* text)
    {
        const std::string path = std::string(kLanguageKey) + (sub.empty() ? "" : "\\" + sub);
        // The length includes the terminating zero, as is usual for REG_SZ data.
        W32RegSeed(HKEY_CURRENT_USER, path.c_str(), name, REG_SZ, text, DWORD(std::strlen(text) + 1));
    }
    static void SeedWord(const std::string& sub, const char* name, int32_t word)
    {
        const std::string path = std::string(kLanguageKey) + (sub.empty() ? "" : "\\" + sub);
        W32RegSeed(HKEY_CURRENT_USER, path.c_str(), name, REG_DWORD, &word, sizeof word);
    }
    void Restart()
    {
        // The registry values outlast the application, so the new session builds its lists from
        // what the old one left.
        Stop();
        Start();
    }

    TKErrorReportHook previous = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(ZintLabelTest, LabelsWithOneFormulaShareAnEntryWrittenThrough)
{
    ASSERT_EQ(Add(" Total ", "@SUM({range})"), 0u);
    // Spaces around the label and the formula are dropped before comparing, so this formula
    // matches the first one and "Sum" becomes label 2 of entry 1. "Mean" has another formula and
    // opens entry 2.
    ASSERT_EQ(Add("Sum", " @SUM({range}) "), 0u);
    ASSERT_EQ(Add("Mean", "@AVG({range})"), 0u);
    EXPECT_EQ(Value("1", "Formula"), "@SUM({range})");
    EXPECT_EQ(Value("1", "Format"), "-1");
    EXPECT_EQ(Value("1", "Gap"), "-") << "the default gap is not written";
    EXPECT_EQ(Value("1\\Synonyms", "1"), "Total");
    EXPECT_EQ(Value("1\\Synonyms", "2"), "Sum");
    EXPECT_EQ(Value("2\\Synonyms", "1"), "Mean");
    // The first argument is a label that exists and names the entry, and the second is the label
    // to add to it.
    ASSERT_EQ(Run(kPREFCmdAddZLabelSynonym, {"Mean", "Average"}), 0u);
    EXPECT_EQ(Value("2\\Synonyms", "2"), "Average");
    // The list is sorted by label across entries: Average and Mean belong to entry 2, Sum and
    // Total to entry 1.
    EXPECT_EQ(Labels(), (Texts{"Average", "Mean", "Sum", "Total"}));

    // The lookup ignores case and fills the scanner's first three fields.
    PREFScanner scanner;
    ASSERT_EQ(PREFZintLabelLookup(PREFAppZintLabel(), "TOTAL", &scanner), 1u);
    EXPECT_STREQ(scanner.formula, "@SUM({range})");
    EXPECT_EQ(scanner.format, -1);
    EXPECT_EQ(scanner.gap, 2);
    // The whole label has to match, so a longer word that starts with a known label is not found.
    EXPECT_EQ(PREFZintLabelLookup(PREFAppZintLabel(), "Totals", &scanner), 0u);

    // A new session reads them back.
    Restart();
    EXPECT_EQ(Labels(), (Texts{"Average", "Mean", "Sum", "Total"}));
}

TEST_F(ZintLabelTest, RefusalsNameTheirCodeAndArgument)
{
    std::vector<uint8_t> flags;
    // These two refusals come first because they need an empty list. The argument marked is the
    // label looked for, not the new synonym.
    EXPECT_EQ(Run(kPREFCmdAddZLabelSynonym, {"Total", "Sum"}, {}, &flags), kPREFErrLabelNotFound)
        << "no labels";
    EXPECT_EQ(flags, (std::vector<uint8_t>{0x10, 0}));
    EXPECT_EQ(Run(kPREFCmdDeleteZintLabel, {"Total"}), kPREFErrLabelNotFound);
    ASSERT_EQ(Add("Total", "@SUM({range})"), 0u);
    const struct {
        uint32_t id;
        std::vector<const char*> args;
        uint32_t code;
        // The index of the argument expected to carry the flag: 0 for the first, 1 for the second.
        size_t flagged;
    } cases[] = {
        {kPREFCmdAddZintLabel, {"  ", "@SUM({range})"}, kPREFErrEmptyLabel, 0},
        {kPREFCmdAddZintLabel, {"Net", " "}, kPREFErrEmptyFormula, 1},
        {kPREFCmdAddZintLabel, {"TOTAL", "@AVG({range})"}, kPREFErrLabelDefined, 0},
        {kPREFCmdAddZLabelSynonym, {"Total", " "}, kPREFErrEmptyLabel, 1},
        {kPREFCmdAddZLabelSynonym, {"Grand", "Sum"}, kPREFErrLabelNotFound, 0},
        {kPREFCmdAddZLabelSynonym, {"Total", "total"}, kPREFErrLabelDefined, 1},
        {kPREFCmdDeleteZintLabel, {"Grand"}, kPREFErrLabelNotFound, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.id, c.args, {}, &flags), c.code) << c.args[0];
        ASSERT_LT(c.flagged, flags.size());
        EXPECT_EQ(flags[c.flagged], 0x10) << c.args[0];
    }
    // A format number with no catalogue to map it.
    EXPECT_EQ(Run(kPREFCmdAddZintLabel, {"Net", "@SUM({range})"}, {3}, &flags), uint32_t(kTKErrOutOfBounds));
    // The third argument, the format number, is the one marked. The list read next still holds
    // just Total, so neither this call nor the refused cases added anything.
    EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 0x10}));
    EXPECT_EQ(Labels(), Texts{"Total"});
}

TEST_F(ZintLabelTest, DeletingMovesTheLastLabelIntoThePlaceAndUndoPutsItBack)
{
    for (const char* label : {"A", "B", "C"}) ASSERT_EQ(Add(label, "@SUM({range})"), 0u);
    // The lower-case "b" finds "B". The last label, C, moves from number 3 to 2 and value 3 is
    // removed, so the numbers stay without a gap.
    ASSERT_EQ(Run(kPREFCmdDeleteZintLabel, {"b"}), 0u);
    EXPECT_EQ(Value("1\\Synonyms", "1"), "A");
    EXPECT_EQ(Value("1\\Synonyms", "2"), "C");
    EXPECT_EQ(Value("1\\Synonyms", "3"), "-");
    EXPECT_EQ(Labels(), (Texts{"A", "C"}));
    TKUndoPerform(nullptr);
    EXPECT_EQ(Labels(), (Texts{"A", "B", "C"}));
    // The sorted list cannot show where B went back to, so the registry numbers are checked: B is
    // 2 again and C is 3, instead of B being put at the end.
    EXPECT_EQ(Value("1\\Synonyms", "2"), "B");
    EXPECT_EQ(Value("1\\Synonyms", "3"), "C");
    // An added label's entry goes again with its undo.
    ASSERT_EQ(Add("Mean", "@AVG({range})"), 0u);
    ASSERT_TRUE(KeyExists("2"));
    TKUndoPerform(nullptr);
    EXPECT_FALSE(KeyExists("2"));
    EXPECT_EQ(Labels(), (Texts{"A", "B", "C"}));
}

TEST_F(ZintLabelTest, AnEmptiedEntryLosesItsKeyAndTheKeysAreRenumberedAtTheEnd)
{
    ASSERT_EQ(Add("Total", "@SUM({range})"), 0u);
    ASSERT_EQ(Add("Mean", "@AVG({range})"), 0u);
    ASSERT_EQ(Add("Count", "@COUNT({range})"), 0u);
    ASSERT_EQ(Run(kPREFCmdDeleteZintLabel, {"Total"}), 0u);
    // Total was the entry's only label, so the key goes with it. The other entries keep the
    // numbers 2 and 3 for now.
    EXPECT_FALSE(KeyExists("1"));
    // The freed entry is the next new one's.
    ASSERT_EQ(Add("Top", "@MAX({range})"), 0u);
    EXPECT_EQ(Value("1", "Formula"), "@MAX({range})");
    ASSERT_EQ(Run(kPREFCmdDeleteZintLabel, {"Mean"}), 0u);
    // Keys 1 and 3 are left at this point. Ending the session closes the gap, so the entry for
    // Count moves from 3 to 2 and key 3 disappears.
    Restart();
    EXPECT_EQ(Value("1", "Formula"), "@MAX({range})");
    EXPECT_EQ(Value("2", "Formula"), "@COUNT({range})");
    EXPECT_FALSE(KeyExists("3"));
    EXPECT_EQ(Labels(), (Texts{"Count", "Top"}));
}

TEST_F(ZintLabelTest, LoadingTakesEntriesInNumberOrderWithTheirGaps)
{
    // The application is stopped first, so the seeded values are there when Start loads the lists.
    Stop();
    SeedWord("", "Gap", 4);
    // Key 10 is seeded before 2, and would also sort before it as text. Loading by number takes 2
    // first, which decides which entry keeps the shared label "Mean".
    Seed("10", "Formula", "@AVG({range})");
    SeedWord("10", "Format", 34);
    Seed("10\\Synonyms", "1", "Mean");  // already entry 2's, which loads first: left there
    Seed("10\\Synonyms", "2", "Average");
    Seed("2", "Formula", "@SUM({range})");
    SeedWord("2", "Gap", 1);
    Seed("2\\Synonyms", "1", "Total");
    Seed("2\\Synonyms", "2", "Mean");
    Seed("3", "Formula", "@MAX({range})");  // no labels: dropped
    Start();
    PREFcZintLabel* labels = PREFAppZintLabel();
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->lists.defaultGap, 4);
    // Three keys were seeded, and the one without labels does not become an entry.
    ASSERT_EQ(labels->lists.entries.size(), 2u);
    EXPECT_EQ(labels->lists.entries[0].number, 2u);
    EXPECT_EQ(labels->lists.entries[0].gap, 1);
    // EntryFormat takes the position in the list, not the key number, so 1 means the entry loaded
    // from key 10.
    EXPECT_EQ(labels->EntryFormat(1), 34);
    EXPECT_EQ(labels->lists.entries[1].gap, 4) << "no Gap value: the default";
    PREFScanner scanner;
    ASSERT_EQ(PREFZintLabelLookup(labels, "mean", &scanner), 1u);
    // The formula is that of entry 2, which shows that the second "Mean", under key 10, did not
    // replace the first.
    EXPECT_STREQ(scanner.formula, "@SUM({range})");
    EXPECT_EQ(PREFZintDefaultGap(), 4);
}

TEST_F(ZintLabelTest, WithoutALanguageKeyNothingLoadsAndTheGapIsTwo)
{
    // The label object exists even when there is nothing to load, so callers get empty lists and
    // the default gap instead of null.
    PREFcZintLabel* labels = PREFAppZintLabel();
    ASSERT_NE(labels, nullptr);
    EXPECT_TRUE(labels->lists.entries.empty());
    EXPECT_EQ(labels->lists.defaultGap, 2);
    EXPECT_EQ(Value("", "Gap"), "-") << "nothing written while there is no key";
    EXPECT_TRUE(Labels().empty());
}

}  // namespace
