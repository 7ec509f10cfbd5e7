// The catalogue as the manager builds it: categories and their lists, the frequently used
// entries, the country's currency and blocks, names and name tables, symbols, the saved
// preferences and the refresh after a change of the international settings.
#include "testsupport/udf/udf_fixture.h"

#include "framework/kernel/tkcmdtable.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwcollection.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Gives the entry numbers in the order the category's list holds them, so a comparison with a
// vector checks order as well as membership. The result is a copy that later changes to the list
// don't touch. The category has to exist, because UFMgrCategoryAt returns null past the last one
// and the result is used at once.
std::vector<uint32_t> Listed(UFcFmtMgr* m, uint32_t category)
{
    std::vector<uint32_t> numbers;
    UFcCategory* c = UFMgrCategoryAt(m, category);
    for (uint32_t i = 0; i < c->entries.count; ++i)
        numbers.push_back(static_cast<UFcFormat*>(UFListItemDataAt(&c->entries, i))->number);
    return numbers;
}

// Counts the notices that reach it, by code.
class Watcher final : public TKcBasicObject, public TKcListenIface {
public:
    Watcher() : TKcBasicObject(kTKModeNotNew) {}
    TKcObject* GetNamedObject() override { return this; }
    // Stores the code and drops the data word. Nothing clears the codes, so the counts in the
    // tests are running totals since AddLink, not the notices of the latest step.
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t) override
    {
        codes.push_back(code);
        return 0;
    }
    int Count(uint32_t code) const { return int(std::count(codes.begin(), codes.end(), code)); }
    std::vector<uint32_t> codes;
};

using CatalogueTest = UdfTest;

TEST_F(CatalogueTest, WithoutSavedPreferencesTheDefaultsAreFrequentlyUsedInCategoryAndNumberOrder)
{
    UFcFmtMgr* m = Manager();
    EXPECT_EQ(Listed(m, kUFCategoryFrequent),
              (std::vector<uint32_t>{1,   2,   3,   4,   5,   16,  17,  24,  25,  33,  54,  111, 112, 113,
                                     114, 115, 116, 117, 119, 120, 125, 135, 136, 137, 139, 141, 151, 152}));
    // The bit 0x10 marks a frequently used entry: 54 has 0x210 and counts as flagged, 12 has 0x200
    // and does not. Comparing whole words also pins the other bits, as in 0x117 = 0x100 + 0x10 +
    // 7.
    EXPECT_EQ(UFMgrFormatAt(m, 151)->flags, 0x117u);
    EXPECT_EQ(UFMgrFormatAt(m, 152)->flags, 0x118u);
    EXPECT_EQ(UFMgrFormatAt(m, 54)->flags, 0x210u);
    EXPECT_EQ(UFMgrFormatAt(m, 12)->flags, 0x200u);
    EXPECT_EQ(UFFormatIsFlagged(m, 54), 1);
    EXPECT_EQ(UFFormatIsFlagged(m, 12), 0);
    for (uint32_t n = 1; n <= kUFEntryCount; ++n) ASSERT_NE(UFMgrFormatAt(m, n), nullptr) << n;
    // Entry numbers start at 1 and end at 152, so 0 and 153 are the nearest misses on either side.
    // Both give null rather than a neighbouring entry.
    EXPECT_EQ(UFMgrFormatAt(m, 153), nullptr);
    EXPECT_EQ(UFMgrFormatAt(m, 0), nullptr);
    EXPECT_EQ(UFMgrCategoryAt(m, 7), nullptr);
    EXPECT_STREQ(UFCategoryName(UFMgrCategoryAt(m, kUFCategoryDates)), "Date");
    EXPECT_STREQ(UFGetFormatName(UFMgrFormatAt(m, 54)), "US Dollar");
    EXPECT_STREQ(UFFormatDescription(UFMgrFormatAt(m, 113)), "Day, short month name and two-digit year.");
}

TEST_F(CatalogueTest, TheToolMakesItsDataSetOnlyWhichAnswersTheNumberFormatInterface)
{
    TKcTool* tool = tools_->Tool();
    EXPECT_EQ(tool->CreateObject(0x011E0400, nullptr, nullptr, 0), nullptr);
    // The number format interface has an id but can't be created by it. It is reached only by
    // casting a data set, as below.
    EXPECT_EQ(tool->CreateObject(kUFNumberFormatIface, nullptr, nullptr, 0), nullptr);
    UFcUdfFmtDB* set = Set();
    EXPECT_EQ(set->GetClassId(), kUFcUdfFmtDBId);
    auto* part = static_cast<CENumberFormatTool*>(set->CastTo(kUFNumberFormatIface));
    // The interface is a member of the data set and not an object of its own, so the pointer is
    // good only as long as the set lives.
    ASSERT_EQ(part, &set->numberFormat);
    UFcFmtMgr* m = Manager();
    // The manager has several base classes, and each trait has to come back as the address of its
    // own base part. The static_casts supply those addresses for the comparison.
    EXPECT_EQ(m->CastTo(kTKTraitLinkIface), static_cast<TKcLinkIface*>(m));
    EXPECT_EQ(m->CastTo(kTKTraitListenIface), static_cast<TKcListenIface*>(m));
    EXPECT_EQ(m->CastTo(0), static_cast<TKcObject*>(m));
    char buffer[kCETextRoom];
    CECellValue v = Number(35430);
    UFFormatRequest r{1, &v, 113, 0, 0, nullptr, buffer, sizeof buffer, 0};
    // The result is the length of the text without its closing zero: 9 for "31-Dec-96", and 8 for
    // "35430.00" below. EXPECT_STREQ relies on that zero being written too.
    EXPECT_EQ(part->FormatValue(&r), 9);
    EXPECT_STREQ(buffer, "31-Dec-96");
    r.number = 999;  // no such entry: entry 1
    EXPECT_EQ(part->FormatValue(&r), 8);
    EXPECT_STREQ(buffer, "35430.00");
}

TEST_F(CatalogueTest, HiddenEntriesAreReachableByNumberButListedNowhere)
{
    UFcFmtMgr* m = Manager();
    for (uint32_t n : {6u, 10u, 56u, 60u, 106u, 110u, 130u, 134u, 146u, 150u}) {
        UFcFormat* entry = UFMgrFormatAt(m, n);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->flags & kUFEntryHidden) << n;
        // The loop runs over every category, the frequently used one included, so a hidden entry
        // can't slip in through the defaults either.
        for (uint32_t c = 0; c < kUFCategoryCount; ++c)
            EXPECT_EQ(UFMgrCategoryAt(m, c)->entries.IndexOf(entry), -1) << n << " in " << c;
    }
    EXPECT_EQ(Listed(m, kUFCategoryNumbers), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Listed(m, kUFCategoryCurrencies).size(), 45u);
    EXPECT_EQ(Listed(m, kUFCategorySpecial), (std::vector<uint32_t>{151, 152}));
}

TEST_F(CatalogueTest, TheCountryChoosesItsCurrencyAndBlocks)
{
    struct Case {
        int32_t country;
        uint32_t index, currency, iso;
        uint32_t offeredDates;  // of 130..134
    };
    // The currency entry is the index plus 10 and the ISO entry the index plus 60: index 23 of
    // country 81 gives 33 and 83. Country 99 gets the same row as country 1, which makes index 44
    // the fallback for a country without a currency of its own here.
    const Case cases[] = {{1, 44, 54, 104, 0}, {81, 23, 33, 83, 5},   {49, 15, 25, 75, 0},
                          {421, 9, 19, 69, 0}, {886, 42, 52, 102, 5}, {99, 44, 54, 104, 0}};
    for (const Case& c : cases) {
        intl_.country = c.country;
        // The country is set first, so that the manager is built under it; the hidden flags
        // counted below depend on that.
        Rebuild();
        UFcFmtMgr* m = Manager();
        EXPECT_EQ(UFCurrencyIndexOfCountry(c.country), c.index) << c.country;
        EXPECT_EQ(UFFormatCode(m, kUFCategoryCurrencies), c.currency) << c.country;
        EXPECT_EQ(UFFormatCode(m, kUFCategoryIsoCurrencies), c.iso) << c.country;
        uint32_t offered = 0;
        // Adds one for each entry whose hidden bit is clear. The block is offered whole or not at
        // all: 5 for countries 81 and 886, 0 for the others.
        for (uint32_t n = 130; n <= 134; ++n) offered += !(UFMgrFormatAt(m, n)->flags & kUFEntryHidden);
        EXPECT_EQ(offered, c.offeredDates) << c.country;
    }
    EXPECT_EQ(UFFormatCode(Manager(), kUFCategoryNumbers), 1u);
    EXPECT_EQ(UFFormatCode(Manager(), kUFCategoryDates), 111u);
}

TEST_F(CatalogueTest, AtHomeADollarCountryTakesThePlainSymbolAndTheUsDollarShowsItsCountry)
{
    intl_.country = 61;  // Australia: currency index 2
    // The two dollars trade places with the country. Under 61 entry 12 shows "$" and entry 54
    // "US$"; under 1 entry 12 shows "A$" and entry 54 "$".
    EXPECT_EQ(Show(12, 1234.5, 0, 2), "$1,234.50");
    EXPECT_EQ(Show(54, 1234.5, 0, 2), "US$1,234.50");
    intl_.country = 1;
    Rebuild();
    EXPECT_EQ(Show(12, 1234.5, 0, 2), "A$1,234.50");
    EXPECT_EQ(Show(54, -1234.5, 0, 2), "-$1,234.50");
}

TEST_F(CatalogueTest, FrequentlyUsedEntriesAreAddedInOrderOnceAndTheLastStays)
{
    UFcFmtMgr* m = Manager();
    EXPECT_TRUE(UFMgrSetFrequentlyUsed(m, 12, true));
    EXPECT_FALSE(UFMgrSetFrequentlyUsed(m, 12, true)) << "added twice";
    std::vector<uint32_t> listed = Listed(m, kUFCategoryFrequent);
    auto at = std::find(listed.begin(), listed.end(), 12u);
    ASSERT_NE(at, listed.end());
    // The neighbours show that the entry went in by its place in the catalogue and not at the end.
    // Both 5 and 16 are among the defaults, so neither index leaves the vector.
    EXPECT_EQ(at[-1], 5u);
    EXPECT_EQ(at[1], 16u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), 12u), 1);
    // Walks the copy that Listed returns, since each call in the body takes an entry out of the
    // list itself. 152 is passed over so that one entry remains for the refusal tested after the
    // loop.
    for (uint32_t n : Listed(m, kUFCategoryFrequent)) {
        if (n == 152) continue;
        EXPECT_TRUE(UFMgrSetFrequentlyUsed(m, n, false)) << n;
    }
    EXPECT_EQ(Listed(m, kUFCategoryFrequent), (std::vector<uint32_t>{152}));
    EXPECT_FALSE(UFMgrSetFrequentlyUsed(m, 152, false)) << "the last frequently used entry";
    EXPECT_FALSE(UFMgrSetFrequentlyUsed(m, 999, true));
}

TEST_F(CatalogueTest, NameListsFollowTheCategoryCurrenciesInNameOrder)
{
    UFcFmtMgr* m = Manager();
    TKCollection* names = nullptr;
    uint32_t count = 0;
    UFGetCategoryFormatNames(m, kUFCategoryCurrencies, &names, &count);
    ASSERT_EQ(count, 45u);
    EXPECT_STREQ(TKCollectionGetName(names, 0), "Argentine Peso");
    EXPECT_STREQ(TKCollectionGetName(names, 1), "Australian Dollar");
    // The strict comparison rules out equal names as well as a wrong order.
    for (uint32_t i = 1; i < count; ++i)
        EXPECT_LT(
            std::strcmp(TKCollectionGetName(names, int32_t(i) - 1), TKCollectionGetName(names, int32_t(i))),
            0)
            << i;
    UFGetCategoryFormatNames(m, kUFCategoryTimes, &names, &count);
    EXPECT_EQ(count, 11u);
    // The value leads from a name back to its entry. The times begin at 135, so the item at index
    // 2 is entry 137 and its value 136.
    EXPECT_EQ(TKCollectionGetValue(names, 2), 136);  // number - 1
    UFGetAllFormatNames(m, &names, &count);
    // Despite its name the function lists only the frequently used entries, not the whole
    // catalogue.
    EXPECT_EQ(count, Listed(m, kUFCategoryFrequent).size());
    EXPECT_STREQ(TKCollectionGetName(names, 0), "General");
    UFMgrSetFrequentlyUsed(m, 12, true);
    UFGetAllFormatNames(m, &names, &count);
    EXPECT_EQ(count, Listed(m, kUFCategoryFrequent).size()) << "the list follows a change";

    UFMgrRegisterNameTables(m);
    uint32_t n = 0;
    const char* const* table = TKCommandTable(kUFTableEntryNames, &n);
    ASSERT_EQ(n, kUFEntryCount);
    // The table counts from 0 and the entries from 1, so entry 54 lies at index 53.
    EXPECT_STREQ(table[53], "US Dollar");
    EXPECT_STREQ(TKCommandTable(kUFTableCategoryNames, &n)[4], "Date");
    EXPECT_EQ(n, kUFCategoryCount);
    Rebuild();
    EXPECT_EQ(TKCommandTable(kUFTableEntryNames, &n), nullptr) << "withdrawn with the manager";
}

TEST_F(CatalogueTest, CurrencySymbolsAreReplacedCheckedAndRestored)
{
    UFcFmtMgr* m = Manager();
    Watcher watcher;
    m->AddLink(&watcher, 0, 0);
    EXPECT_EQ(UFMgrSymbolPosition(m, 54), kUFSymbolBefore);
    EXPECT_STREQ(UFMgrSymbolText(m, 54), "$");
    EXPECT_EQ(UFMgrSymbolPosition(m, 25), kUFSymbolAfter);
    EXPECT_STREQ(UFMgrSymbolText(m, 25), " DM");
    EXPECT_EQ(UFMgrSymbolPosition(m, 113), 0u) << "a date's code may not be replaced";
    EXPECT_EQ(UFMgrSymbolText(m, 113), nullptr);

    // The three refusals have a status each: a symbol another entry already shows, one of 16
    // characters, and an entry whose code is fixed. None of them sends a notice, which the count
    // of 0 below confirms.
    EXPECT_EQ(UFSetFormatText(m, 12, "$a", kUFSymbolBefore), kUFStatusDuplicate) << "entry 11 has it";
    EXPECT_EQ(UFSetFormatText(m, 12, "0123456789abcdef", kUFSymbolBefore), kUFStatusLongSymbol);
    EXPECT_EQ(UFSetFormatText(m, 113, "x", kUFSymbolBefore), kUFStatusFixedCode);
    EXPECT_EQ(watcher.Count(kUFNoticeSymbolChanged), 0);
    EXPECT_EQ(UFSetFormatText(m, 12, "AU$", kUFSymbolAfter), 0);
    EXPECT_EQ(watcher.Count(kUFNoticeSymbolChanged), 1);
    EXPECT_EQ(Show(12, 5, 0, 2), "5.00AU$") << "the symbol after the number";
    // The flag on the first section tells a replaced symbol from the one in the loaded texts. It
    // has to go again when the symbol is restored, as checked below.
    EXPECT_TRUE(UFMgrFormatAt(m, 12)->sections[0]->flags & kUFSecReplaced);
    EXPECT_EQ(UFSetFormatText(m, 12, "", kUFSymbolBefore), 0);
    EXPECT_EQ(Show(12, 5, 0, 2), "A$5.00") << "an empty symbol restores the code of the texts";
    EXPECT_FALSE(UFMgrFormatAt(m, 12)->sections[0]->flags & kUFSecReplaced);

    EXPECT_EQ(UFSetEntrySymbol(UFMgrFormatAt(m, 13), "$a", kUFSymbolBefore), 0) << "no duplicate test";
    EXPECT_EQ(UFEntrySymbolPosition(UFMgrFormatAt(m, 13)), kUFSymbolBefore);
    EXPECT_STREQ(UFEntrySymbolText(UFMgrFormatAt(m, 13)), "$a");
    // The watcher is a local object, so its link has to be removed before the test returns, or the
    // manager would keep a link to a dead object.
    m->RemoveLinksTo(&watcher, kTKAnyCode, 0);
}

TEST_F(CatalogueTest, PreferencesAreSavedWhenTheManagerGoesAndReadAtTheNextBuild)
{
    UFcFmtMgr* m = Manager();
    ASSERT_EQ(UFSetFormatText(m, 25, "Mk", kUFSymbolAfter), 0);
    ASSERT_EQ(UFSetFormatText(m, 75, "DM", kUFSymbolBefore), 0);
    UFMgrSetFrequentlyUsed(m, 113, false);
    UFMgrSetFrequentlyUsed(m, 128, true);
    std::vector<uint32_t> frequent = Listed(m, kUFCategoryFrequent);
    // The old manager writes its preferences as it goes and the next one reads them. Pointers from
    // before this call are stale, which is why m is fetched again.
    Rebuild();
    m = Manager();
    EXPECT_EQ(Listed(m, kUFCategoryFrequent), frequent);
    EXPECT_EQ(UFMgrFormatAt(m, 113)->flags, 0x100u) << "a saved list: no defaults";
    EXPECT_EQ(UFMgrFormatAt(m, 128)->flags, 0x10u);
    EXPECT_EQ(Show(25, 5, 0, 2), "5.00Mk");
    EXPECT_EQ(Show(75, 5, 0, 2), "DM5.00");
    EXPECT_TRUE(UFMgrFormatAt(m, 25)->sections[0]->flags & kUFSecReplaced);

    // The value 171 as it lies in the registry: count, then number, length and code text.
    std::vector<uint8_t> bytes(64);
    TKRegData data{};
    data.data = bytes.data();
    data.kind = 1;
    // Holds the room in the buffer on the way in and the size of the value on the way out; the
    // buffer is then cut to that size for an exact comparison.
    uint32_t read = uint32_t(bytes.size());
    TKRegRead(171, &data, &read);
    bytes.resize(read);
    // The three leading numbers take four bytes each, lowest byte first: one record, entry 25,
    // five bytes of code. In the code, the 2 is the byte count of "Mk". Entry 75 was replaced too
    // but isn't in this value.
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 25, 0, 0, 0, 5, 0, 0, 0, 0x80, 61, 2, 'M', 'k'};
    EXPECT_EQ(bytes, expected);

    // Restoring every symbol removes the values again.
    UFSetFormatText(m, 25, "", 0);
    UFSetFormatText(m, 75, "", 0);
    Rebuild();
    uint32_t size = 0;
    EXPECT_EQ(TKRegQuery(171, &size, nullptr), 0);
    EXPECT_EQ(TKRegQuery(172, &size, nullptr), 0);
}

TEST_F(CatalogueTest, DamagedPreferencesAreTakenAsFarAsTheyHoldAndNeverRead)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> symbols, frequent;
    };
    // The first case claims 9 records and a text of 200 bytes where one byte follows, and 50
    // frequent entries where one number follows. The second names a date as a currency and entry
    // 200, which doesn't exist. The third is too short even for a count.
    const Case cases[] = {
        {"counts beyond the data", {9, 0, 0, 0, 25, 0, 0, 0, 200, 0, 0, 0, 'x'}, {50, 0, 0, 0, 2, 0, 0, 0}},
        {"entries of another category",
         {1, 0, 0, 0, 113, 0, 0, 0, 1, 0, 0, 0, 'x'},
         {1, 0, 0, 0, 200, 0, 0, 0}},
        {"short values", {1, 0}, {}},
    };
    for (const Case& c : cases) {
        TKRegData data{};
        data.data = const_cast<uint8_t*>(c.symbols.data());
        data.kind = 1;
        TKRegWrite(171, &data, uint32_t(c.symbols.size()), true);
        data.data = const_cast<uint8_t*>(c.frequent.data());
        TKRegWrite(173, &data, uint32_t(c.frequent.size()), true);
        Rebuild();
        EXPECT_EQ(Show(25, 5, 0, 2), "5.00 DM") << c.what;
        EXPECT_EQ(Show(113, 35430), "31-Dec-96") << c.what;
        Rebuild();  // writes sound values again
    }
}

TEST_F(CatalogueTest, AChangedDateSeparatorRenamesTheInternationalEntriesAndUndoRefreshesOnce)
{
    TKUndoCreate();
    UFcFmtMgr* m = Manager();
    EXPECT_STREQ(UFGetFormatName(UFMgrFormatAt(m, 111)), "12/31/96");
    EXPECT_STREQ(UFGetFormatName(UFMgrFormatAt(m, 112)), "12/31");
    EXPECT_STREQ(UFGetFormatName(UFMgrFormatAt(m, 135)), "10:59:59 PM");
    Watcher watcher;
    m->AddLink(&watcher, 0, 0);

    // The settings change inside a command: the old separator saved, then the notice.
    TKUndoBeginStep(reinterpret_cast<uintptr_t>("Separator"), kTKStepUndoable, true);
    // The block has to be saved before the new separator is copied in, because undo puts back the
    // bytes as they were at this call.
    TKUndoSaveBlock(intl_.dateSeparator, sizeof intl_.dateSeparator, true);
    std::strcpy(intl_.dateSeparator, "-");
    CEIntlSettingsChanged(kCEIntlPropDateSeparator, false);
    TKUndoEndStep();
    EXPECT_STREQ(UFGetFormatName(UFMgrFormatAt(m, 111)), "12-31-96");
    EXPECT_STREQ(UFGetFormatName(UFMgrFormatAt(m, 112)), "12-31");
    EXPECT_EQ(watcher.Count(kUFNoticeRefreshed), 1);
    EXPECT_TRUE(m->refreshPending);

    TKUndoPerform(nullptr);
    EXPECT_STREQ(intl_.dateSeparator, "/");
    EXPECT_STREQ(UFGetFormatName(UFMgrFormatAt(m, 111)), "12/31/96") << "refreshed after the replay";
    EXPECT_EQ(watcher.Count(TKNoticeChanged), 1);
    // One refresh for the change and one for its undo. The second round below adds two more, which
    // gives the 4 expected there.
    EXPECT_EQ(watcher.Count(kUFNoticeRefreshed), 2);
    EXPECT_FALSE(m->refreshPending) << "the undone record is spent";
    EXPECT_EQ(m->pendingRecord, nullptr) << "nothing points into the log's free space";

    // The next change records its refresh again, and its undo refreshes once more.
    TKUndoBeginStep(reinterpret_cast<uintptr_t>("Separator"), kTKStepUndoable, true);
    TKUndoSaveBlock(intl_.dateSeparator, sizeof intl_.dateSeparator, true);
    std::strcpy(intl_.dateSeparator, ".");
    CEIntlSettingsChanged(kCEIntlPropDateSeparator, false);
    TKUndoEndStep();
    EXPECT_TRUE(m->refreshPending);
    TKUndoPerform(nullptr);
    EXPECT_STREQ(UFGetFormatName(UFMgrFormatAt(m, 111)), "12/31/96");
    EXPECT_EQ(watcher.Count(kUFNoticeRefreshed), 4);

    // A change of the country only forgets the currency; an unrelated property does nothing.
    intl_.country = 81;
    CEIntlSettingsChanged(kCEIntlPropCountry, false);
    // The new currency shows without a rebuild and without a refresh notice: 33 is index 23 plus
    // 10.
    EXPECT_EQ(UFFormatCode(m, kUFCategoryCurrencies), 33u);
    CEIntlSettingsChanged(0x1740300, false);
    EXPECT_EQ(watcher.Count(kUFNoticeRefreshed), 4);
    m->RemoveLinksTo(&watcher, kTKAnyCode, 0);
    // The manager that recorded its refresh in the undo log is replaced while the log still
    // exists.
    Rebuild();
    TKUndoTerminate();
}

TEST_F(CatalogueTest, LoadedTextsTurnEscapesIntoBytes)
{
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    // A caret takes up to three octal digits and makes one byte of them: ^075 is 61 and ^034 is
    // 28. In "^0123" the digits 012 give 10 and the 3 stays a character. A caret without a digit
    // ends the text.
    const Case cases[] = {
        {"^027^075^001-^034", {23, 61, 1, '-', 28}},
        {"^75^1x", {61, 1, 'x'}},
        {"^0123", {10, '3'}},
        {"a^b", {'a', 0}},  // ends there
        {"", {}},
    };
    for (const Case& c : cases) {
        char* text = UFLocalizedTextFrom(c.text, 0);
        std::vector<uint8_t> bytes(text, text + std::strlen(text));
        std::vector<uint8_t> expected = c.bytes;
        // The closing 0 in a case only marks where the text ends. strlen never counts it, so it is
        // dropped before the comparison.
        if (!expected.empty() && expected.back() == 0) expected.pop_back();
        EXPECT_EQ(bytes, expected) << c.text;
        UFFreeText(text);
    }
    char* missing = loadLocalizedText(459999);
    EXPECT_EQ(missing, nullptr);
}

TEST_F(CatalogueTest, UnderAMultiByteCodePageTheRawHighBytesOfCurrencyCodesAreMarked)
{
    ASSERT_EQ(TKSetUpCodePages(1, 0, "", 932, "codepages"), 0);
    struct Case {
        const char* text;
        uint32_t id;
        std::vector<uint8_t> bytes;
    };
    // The mark is a byte 1 put before the raw 0xA3. In the first case the literal's count
    // therefore rises from 1 to 2; the third has no count to adjust. The last case has the same
    // text as the first, so the id alone decides whether the mark is added.
    const Case cases[] = {
        {"^075^001\xA3^200", 459530, {61, 2, 1, 0xA3, 0x80}},  // the literal grows by one
        {"^075^001^243^200", 459530, {61, 1, 0xA3, 0x80}},  // written as an escape: left alone
        {"\xA3^200", 459913, {1, 0xA3, 0x80}},
        {"^075^001\xA3^200", 459616, {61, 1, 0xA3, 0x80}},  // not a currency code
    };
    for (const Case& c : cases) {
        char* loaded = UFLocalizedTextFrom(c.text, c.id);
        EXPECT_EQ(std::vector<uint8_t>(loaded, loaded + std::strlen(loaded)), c.bytes) << c.text;
        UFFreeText(loaded);
    }
    // The code pages are shared state that outlasts the test, so the Western setting is put back
    // for the tests that follow.
    TKSetUpCodePages(1, 0, "", 1252, "");
}

}  // namespace
