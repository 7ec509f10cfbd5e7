// Spelling through the SPELLFIND data set: misspelt labels of a searchable object found and
// selected, Hunspell's suggestions offered, a word added to the user dictionary accepted from
// then on, repeats, the replace-all list, the words not flagged, the language choice and the
// user dictionary's absence.
#include "testsupport/shell/app_fixture.h"

#include "shell/vrddeskprefs.h"
#include "shell/vrddesktop.h"
#include "shell/vrdspellfind.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32path.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives the spelling data set the way a client does, by command and property ids, against a fake
// column of labels. Initialize opens the dictionaries, the text command starts a walk over a
// target, and each find-next goes on from where the last stop was. The labels record what was
// selected or replaced, and a report hook records the codes of messages. Preferences and the
// registry path come from the fixture, and a test can still change them before it sends
// Initialize.
constexpr uint32_t kPrefCheckRepeatedWords = 0x1740432;
constexpr uint32_t kPrefCheckNumberWords = 0x1740433;
constexpr uint32_t kPrefCheckInitCaps = 0x1740434;
constexpr uint32_t kPrefIncludeUserAlts = 0x1740435;
constexpr uint32_t kPrefSpellUserDictionary = 0x1740437;
constexpr uint32_t kPrefSpellLanguage = 0x1740438;
constexpr uint16_t kRecordMultiUserPath = 96;

// A column of labels that the walk goes through one by one.
class Labels : public TKcSafeObj {
public:
    explicit Labels(std::vector<std::string> texts) : cells(std::move(texts)) { TKConstructed(this, 0); }
    // The speller asks for its target by trait id and gets the embedded part, not the object. The
    // cast to the interface comes first because the pointer travels as void*, which forgets its
    // type.
    void* CastTo(TKClassId id) override
    {
        if (id == kTKTraitSpellTarget) return static_cast<TKcSpellFindTarget*>(&part);
        return TKcSafeObj::CastTo(id);
    }

    class Part : public SPcTextFindable {
    public:
        explicit Part(Labels* labels) : owner(labels) {}
        TKcObject* GetNamedObject() override { return owner; }
        uint32_t TKSpellTargetPrepare(uint32_t kinds) override
        {
            // Each new search restarts at the first cell. Zero tells the caller there is nothing
            // to walk, either because labels were not asked for or because the column is empty.
            owner->current = 0;
            return (kinds & kSPKindLabels) && !owner->cells.empty();
        }
        uint32_t TKSpellTargetIsReady() override { return 1; }
        // Steps first, then tests: with three cells it answers true for 1 and 2 and false at 3.
        // After false, current lies outside the cells, so no read or replacement may follow until
        // a new prepare.
        bool FindNextItem(uint32_t) override { return ++owner->current < owner->cells.size(); }
        bool FindReadText(char* buffer, uint32_t capacity, uint32_t kind, uint32_t* length, bool) override
        {
            const std::string& text = kind == kSPKindLabels ? owner->cells[owner->current] : std::string();
            *length = uint32_t(text.size());
            if (buffer) std::snprintf(buffer, capacity, "%s", text.c_str());
            return true;
        }
        bool FindReplaceText(const char* text) override
        {
            // The text replaces the whole cell, not just the selected word, so the caller has to
            // pass the complete new label.
            owner->cells[owner->current] = text;
            return true;
        }
        void FindSelect(uint32_t first, uint32_t last) override
        {
            owner->selected = {owner->current, first, last};
        }
        Labels* owner;
    };

    struct Selection {
        size_t cell;
        // Both ends are inclusive character positions counted from 0: "budjet" in "Quarterly
        // budjet" is 10 to 15.
        uint32_t first, last;
        bool operator==(const Selection&) const = default;
    };
    std::vector<std::string> cells;
    size_t current = 0;
    Selection selected{};
    Part part{this};
};

// The report hook is a plain function without a context argument, so the codes go to a global,
// which SetUp empties for each test.
std::vector<uint32_t> gReported;
void Record(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { gReported.push_back(code); }

class SpellFindTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        previous = TKSetErrorReportHook(Record);
        gReported.clear();
        dictionaries = root + "/dictionaries";
        std::filesystem::create_directory(dictionaries);
        SetPreference(kPrefIncludeUserAlts, 1);
        SetPreference(kPrefCheckInitCaps, 1);
        SetPreference(kPrefCheckNumberWords, 1);
        SetPreference(kPrefCheckRepeatedWords, 0);
        // A text preference travels as a pointer in the raw integer.
        SetPreference(kPrefSpellUserDictionary, reinterpret_cast<uintptr_t>(""));
        SeedMultiUserPath(W32LinuxToDos(dictionaries) + "\\");
        spellTool = SPELLFINDToolCt(0);
        set = Make();
    }
    // The data sets go before the tool that made them and before the application they were created
    // with. The report hook is put back so that later tests do not record here.
    void TearDown() override
    {
        delete set;
        for (SPcSpellFindDSet* other : others) delete other;
        delete spellTool;
        TKSetErrorReportHook(previous);
        AppTest::TearDown();
    }
    SPcSpellFindDSet* Make()
    {
        return static_cast<SPcSpellFindDSet*>(
            spellTool->CreateObject(kSPcSpellFindDSetId, app, nullptr, kTKAllocUnmanaged));
    }
    void SetPreference(uint32_t id, uintptr_t raw) { VRDSetPropertyTyped(app, 0, id, raw, false); }
    static void SeedMultiUserPath(const std::string& folder)
    {
        TKRegData data{};
        // Two folders separated by a semicolon; the tests expect user.dic in the first. The string
        // must live until the write returns, since the record only points into it, and the size
        // passed counts the closing zero.
        std::string text = folder + ";Z:\\elsewhere\\";
        data.data = text.data();
        data.kind = 2;
        ASSERT_EQ(TKRegWrite(kRecordMultiUserPath, &data, uint32_t(text.size() + 1), false), 1);
    }
    // A command or property of %SpellText on the data set; the text result, or "" for none.
    std::string Call(SPcSpellFindDSet* on, TKCallReason reason, uint32_t id, std::vector<TKValue> args = {},
                     TKValue* value = nullptr, uintptr_t argument = 0)
    {
        TKValue result;
        TKValueInitRecord(&result);
        // With a value from the caller, that value carries the input of a set or receives the
        // answer, while the local result stays empty and the function returns "".
        TKMemberCall call{reason, 0, id,      args.data(), uint32_t(args.size()), value ? value : &result,
                          0,      0, argument};
        auto* part = static_cast<TKcMemberIface*>(on->CastTo(kTKTraitSpellCommands));
        part->Invoke(call);
        // The text is copied out before the clear, which may release the memory it lies in.
        std::string text = result.type == kTKValText && result.payload ? TKValueText(&result) : "";
        TKValueClear(&result);
        return text;
    }
    std::string Command(uint32_t id, std::vector<TKValue> args = {})
    {
        return Call(set, kTKCallCommand, id, args);
    }
    static TKValue Object(TKcObject* object)
    {
        TKValue v{};
        v.payload = reinterpret_cast<uintptr_t>(object);
        v.type = kTKValObject;
        return v;
    }
    // The value only points at the characters, so they must outlive the call; the tests pass
    // literals.
    static TKValue Text(const char* text)
    {
        TKValue v{};
        v.payload = reinterpret_cast<uintptr_t>(text);
        v.type = kTKValText;
        return v;
    }
    std::vector<std::string> List(uint32_t command, std::vector<TKValue> args,
                                  TKCallReason reason = kTKCallCommand, uintptr_t argument = 0,
                                  std::vector<int32_t>* values = nullptr)
    {
        // Names and values are copied in the same order, so an index found in one fits the other.
        // A result that is not a collection gives an empty list.
        TKValue result;
        TKValueInitRecord(&result);
        Call(set, reason, command, args, &result, argument);
        std::vector<std::string> names;
        if (result.type == kTKValCollection) {
            auto* list = reinterpret_cast<const TKCollection*>(result.payload);
            for (int32_t i = 0; i < int32_t(list->Count()); ++i) {
                names.push_back(TKCollectionGetName(list, i));
                if (values) values->push_back(TKCollectionGetValue(list, i));
            }
        }
        TKValueClear(&result);
        return names;
    }
    // Runs the body and turns a raised error into its code, with 0 for a body that ran to its end.
    uint32_t Raised(auto body)
    {
        TKCaught caught = TKCatch(body);
        return caught ? caught.code : 0;
    }

    TKErrorReportHook previous = nullptr;
    std::string dictionaries;
    TKcTool* spellTool = nullptr;
    SPcSpellFindDSet* set = nullptr;
    // Further data sets made by a test, kept here so that TearDown deletes them even when the test
    // stops early.
    std::vector<SPcSpellFindDSet*> others;
};

TEST_F(SpellFindTest, FindsMisspeltLabelsOffersSuggestionsAndAcceptsAUserWord)
{
    Labels labels({"Quarterly budjet", "Total", "Sales recieved"});
    Command(kSPCmdInitializeSpelling);
    EXPECT_EQ(set->state & (kSPMainOpen | kSPUserOpen), kSPMainOpen | kSPUserOpen);

    EXPECT_EQ(Command(kTKSpellCmdText, {Object(&labels)}), "budjet");
    // "Quarterly" fills 0 to 8 and the blank is 9, so the word runs from 10 to 15.
    EXPECT_EQ(labels.selected, (Labels::Selection{0, 10, 15}));
    TKValue flag;
    TKValueInitRecord(&flag);
    Call(set, kTKCallGet, kSPPropLastErrorIsMisspelledWord, {}, &flag);
    EXPECT_EQ(flag.payload, 1u);

    std::vector<std::string> offered = List(kSPCmdAlternatives, {Text("budjet")});
    EXPECT_NE(std::find(offered.begin(), offered.end(), "budget"), offered.end());
    // Compares each pair once to show that no suggestion is offered twice.
    for (size_t i = 0; i < offered.size(); ++i)
        for (size_t j = i + 1; j < offered.size(); ++j) EXPECT_NE(offered[i], offered[j]);

    EXPECT_EQ(Command(kSPCmdFindNextMisspelling), "recieved");
    // The walk passes "Total" without a stop and lands in the third label, where "Sales " takes 0
    // to 5.
    EXPECT_EQ(labels.selected, (Labels::Selection{2, 6, 13}));
    EXPECT_EQ(Command(kSPCmdFindNextMisspelling), "");
    EXPECT_EQ(Command(kSPCmdFindNextMisspelling), "");  // past the end it stays there
    // Each of the two empty answers is reported, so asking again past the end gives the message
    // again.
    EXPECT_EQ(gReported, (std::vector<uint32_t>{kSPInfoNoMisspelling, kSPInfoNoMisspelling}));

    // Added to the user dictionary, the word is accepted from then on, also by a new session.
    Command(kSPCmdAddWordToUserDict, {Text("budjet")});
    // Naming the target again restarts the walk at the first label, so "budjet" is really met and
    // passed.
    EXPECT_EQ(Command(kTKSpellCmdText, {Object(&labels)}), "recieved");
    EXPECT_EQ(List(kSPPropUserDictionaryWords, {}, kTKCallGet), std::vector<std::string>{"budjet"});
    std::ifstream file(dictionaries + "/user.dic");
    std::string line;
    // The file holds the bare word on its first line, with no count line before it.
    EXPECT_TRUE(std::getline(file, line) && line == "budjet");
    Command(kSPCmdShutdownSpelling);
    EXPECT_EQ(set->spellerLibrary, 0u);

    // A second data set shares nothing with the first but the dictionary file, so the word must
    // come from there.
    SPcSpellFindDSet* later = others.emplace_back(Make());
    Call(later, kTKCallCommand, kSPCmdInitializeSpelling);
    EXPECT_EQ(Call(later, kTKCallCommand, kTKSpellCmdText, {Object(&labels)}), "recieved");
    // And removed again, it is flagged again.
    Call(later, kTKCallCommand, kSPCmdRemoveWordFromUserDict, {Text("budjet")});
    EXPECT_EQ(Call(later, kTKCallCommand, kTKSpellCmdText, {Object(&labels)}), "budjet");
    EXPECT_EQ(Raised([&] { Call(later, kTKCallCommand, kSPCmdRemoveWordFromUserDict, {Text("budjet")}); }),
              kSPErrSpellerRefused);
}

TEST_F(SpellFindTest, ARepeatedWordIsSelectedWithTheOneBeforeAndProposedAlone)
{
    // The fixture turns this check off, so it is switched on before Initialize.
    SetPreference(kPrefCheckRepeatedWords, 1);
    Labels labels({"Sales in the the north"});
    Command(kSPCmdInitializeSpelling);
    EXPECT_EQ(Command(kTKSpellCmdText, {Object(&labels)}), "the the");
    // The first "the" is 9 to 11 and the second 13 to 15; the selection covers both and the blank
    // between.
    EXPECT_EQ(labels.selected, (Labels::Selection{0, 9, 15}));
    EXPECT_EQ(Call(set, kTKCallGet, kSPPropReplaceString), "the");
    // A repeated word is spelt correctly, so only the repeated bit may be set, not the misspelt
    // one.
    EXPECT_EQ(set->state & (kSPLastMisspelled | kSPLastRepeated), kSPLastRepeated);

    // Replacing the pair by the proposal leaves one "the", and the walk goes on after it.
    Command(kTKSpellCmdRunAt);
    EXPECT_EQ(labels.cells[0], "Sales in the north");
    EXPECT_EQ(Command(kSPCmdFindNextMisspelling), "");
}

TEST_F(SpellFindTest, AWordOfTheReplaceAllListIsReplacedWithoutStopping)
{
    Labels labels({"teh totals", "Net incme"});
    Command(kSPCmdInitializeSpelling);
    Command(kSPCmdAddWordToReplaceAllList, {Text("teh"), Text("the")});
    // One command both replaces "teh" in the first label and goes on to the second, so its answer
    // is already the next misspelling.
    EXPECT_EQ(Command(kTKSpellCmdText, {Object(&labels)}), "incme");
    EXPECT_EQ(labels.cells[0], "the totals");
    EXPECT_EQ(labels.selected, (Labels::Selection{1, 4, 8}));

    // A word skipped for the session is not flagged again.
    Command(kSPCmdAddWordToSkipAllList, {Text("incme")});
    // The first label now reads "the totals" and "incme" is skipped, so a fresh walk finds
    // nothing.
    EXPECT_EQ(Command(kTKSpellCmdText, {Object(&labels)}), "");
}

TEST_F(SpellFindTest, CapitalisedWordsAndWordsWithDigitsAreFlaggedOnlyWhenAsked)
{
    Labels labels({"Budjet for budj3t"});
    struct Case {
        uintptr_t initCaps, numberWords;
        const char* first;
    };
    // With capitals unchecked the walk passes "Budjet" and reaches "budj3t"; with both checks off
    // neither stops it. In the third case the capitalised word comes first, so that answer says
    // nothing about digits.
    for (Case c : {Case{1, 1, "Budjet"}, Case{0, 1, "budj3t"}, Case{1, 0, "Budjet"}, Case{0, 0, ""}}) {
        SCOPED_TRACE(c.first);
        TKValue on{};
        on.type = kTKValBool;
        on.payload = c.initCaps;
        // The flag properties have neighbouring ids: the repeated-words id plus 1 is the check of
        // words with digits, plus 2 that of capitalised words.
        Call(set, kTKCallSet, kSPPropFlagRepeatedWords + 2, {}, &on);
        on.payload = c.numberWords;
        Call(set, kTKCallSet, kSPPropFlagRepeatedWords + 1, {}, &on);
        // Each case runs in a session of its own, opened after the flags are set and closed before
        // the next case changes them.
        Command(kSPCmdInitializeSpelling);
        EXPECT_EQ(Command(kTKSpellCmdText, {Object(&labels)}), c.first);
        Command(kSPCmdShutdownSpelling);
        // The flag properties keep their preferences.
        EXPECT_EQ(VRDGetPropertyText(app, 0, kPrefCheckInitCaps), c.initCaps);
    }
}

TEST_F(SpellFindTest, InJapanOnlyDoubleByteCharactersMakeWords)
{
    // A guard object, so that the system code page is put back even when an assertion leaves the
    // test early.
    struct JapaneseSystem {
        JapaneseSystem() { CPLSetSystemCodePage(932); }
        ~JapaneseSystem() { CPLSetSystemCodePage(0); }
    } system;
    ASSERT_EQ(TKSetUpCodePages(16, 81, "ja", 932, ""), 0u);
    auto ui = [](const char* platform) {
        char out[32] = {};
        // One byte is held back from the size, and the buffer starts as zeros, so the converted
        // text is terminated.
        uint32_t size = sizeof out - 1;
        EXPECT_EQ(TKCharConvert(platform, -1, 2, out, &size, 0, 1, nullptr), 0u);
        return std::string(out);
    };
    // Two kanji, three Latin letters, a half-width katakana, a kanji.
    const std::string nihon = ui("\x93\xFA\x96\x7B"), go = ui("\x8C\xEA");
    Labels labels({nihon + "abc" + ui("\xB1") + go});
    Command(kSPCmdInitializeSpelling);
    // Elsewhere a run without blanks is one word.
    EXPECT_EQ(Command(kTKSpellCmdText, {Object(&labels)}), labels.cells[0]);
    // Only the country changes, with no new Initialize, so the word rule must be looked up when a
    // walk runs.
    app->prefs->intl.country = 81;
    EXPECT_EQ(Command(kTKSpellCmdText, {Object(&labels)}), nihon);
    EXPECT_EQ(labels.selected, (Labels::Selection{0, 0, 1}));
    EXPECT_EQ(Command(kSPCmdFindNextMisspelling), go);
    // Positions count characters, not bytes: two kanji are 0 and 1, the Latin letters 2 to 4, the
    // katakana 5 and the last kanji 6.
    EXPECT_EQ(labels.selected, (Labels::Selection{0, 6, 6}));
    EXPECT_EQ(Command(kSPCmdFindNextMisspelling), "");
    EXPECT_EQ(gReported.back(), kSPInfoNoMisspelling);
}

TEST_F(SpellFindTest, ALanguageWithoutItsDictionaryGivesWayToUsEnglish)
{
    SetPreference(kPrefSpellLanguage, 1031);
    Command(kSPCmdInitializeSpelling);
    TKValue value;
    TKValueInitRecord(&value);
    Call(set, kTKCallGet, kSPPropLanguage, {}, &value);
    // The property answers the language in use, not the 1031 that the preference still asks for.
    EXPECT_EQ(value.payload, 1033u);
    std::vector<int32_t> ids;
    // The same property with the list mode as its argument answers the languages on offer instead
    // of the current one.
    std::vector<std::string> names = List(kSPPropLanguage, {}, kTKCallGet, kSPModeList, &ids);
    auto english = std::find(ids.begin(), ids.end(), 1033);
    ASSERT_NE(english, ids.end());
    EXPECT_EQ(names[size_t(english - ids.begin())], "English (United States)");
}

TEST_F(SpellFindTest, WithoutAUserDictionaryFolderSpellingGoesOnWithoutIt)
{
    // The data set already exists here, so this works only because the path is read no earlier
    // than Initialize.
    TKRegDelete(kRecordMultiUserPath);
    Labels labels({"budjet"});
    Command(kSPCmdInitializeSpelling);
    EXPECT_EQ(set->state & (kSPUseUser | kSPUserOpen), 0u);
    EXPECT_EQ(Command(kTKSpellCmdText, {Object(&labels)}), "budjet");
    EXPECT_EQ(Raised([&] { Command(kSPCmdAddWordToUserDict, {Text("budjet")}); }), kSPErrUserDictionary);
    // Both errors would fit this call; the length of the word is checked before the dictionary is
    // missed.
    EXPECT_EQ(Raised([&] { Command(kSPCmdAddWordToUserDict, {Text("x")}); }), kSPErrOneCharacter);
}

TEST_F(SpellFindTest, ATargetDeletedDuringTheSearchEndsIt)
{
    // Made on the heap because the test deletes it in the middle of a walk.
    auto* labels = new (kTKAllocUnmanaged, kTKGeneralPool) Labels({"one budjet", "two recieved"});
    Command(kSPCmdInitializeSpelling);
    EXPECT_EQ(Command(kTKSpellCmdText, {Object(labels)}), "budjet");
    delete labels;
    // The second label would have held "recieved"; the data set must end the walk rather than use
    // its old target.
    EXPECT_EQ(Command(kSPCmdFindNextMisspelling), "");
}

// Scripts and dialogs reach the commands and properties by id through the member table.
TEST_F(SpellFindTest, TheCommandsAndPropertiesAreServedById)
{
    Labels labels({"A budjet"});
    TKValue result;
    TKValueInitRecord(&result);
    // This goes through the general dispatcher instead of the part's Invoke, so the member table
    // must know the ids. The catch is false when nothing was raised.
    ASSERT_FALSE(
        TKCatch([&] { TKExecuteCommand(set, &result, kSPCmdInitializeSpelling, nullptr, 0, 0, 0); }));
    TKValue target = Object(&labels);
    ASSERT_FALSE(TKCatch([&] { TKExecuteCommand(set, &result, kTKSpellCmdText, &target, 1, 0, 0); }));
    ASSERT_EQ(result.type, kTKValText);
    EXPECT_STREQ(TKValueText(&result), "budjet");
    // The record is used again for the next answer, so what it holds is released first.
    TKValueClear(&result);
    TKGetById(set, 0, kSPPropLanguage, &result);
    EXPECT_EQ(result.payload, 1033u);
    TKValueClear(&result);
}

TEST_F(SpellFindTest, TheToolMakesOnlyItsDataSet)
{
    EXPECT_EQ(spellTool->CreateObject(0x018A0400, app, nullptr, kTKAllocUnmanaged), nullptr);
    EXPECT_EQ(set->GetClassId(), kSPcSpellFindDSetId);
    EXPECT_NE(set->CastTo(kTKcDSetId), nullptr);
}

}  // namespace
