// Building the catalogue: the seven categories, the 152 entries with their one section each
// (code texts, flags and digits by number, the country blocks of the Asian countries), the
// frequently used entries, the currency codes of the country and the saved symbols.
#include "udf/udf_internal.h"

#include "cellengine/cefmtword.h"
#include "cellengine/ceformatintl.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkresource.h"

#include <cstring>
#include <iterator>
#include <set>
#include <vector>

namespace {

// A country block: where the names and code texts of an entry group come from, and how many of
// its entries the country offers (the rest are hidden).
struct Block {
    int32_t country;  // 0: any other
    // Both ids are bases: the k-th entry of a block uses base + k. The first offered entries of
    // the block's five are shown.
    uint32_t names, codes, offered;
};
// Country 81 is offered only entries 6 and 7 of this block, the three others entries 6 to 9. The
// last row offers none.
constexpr Block kNumberBlocks[] = {{81, 459791, 459867, 2},
                                   {82, 459781, 459857, 4},
                                   {86, 459776, 459852, 4},
                                   {886, 459786, 459862, 4},
                                   {0, kUFResEntryNames + 6, 459847, 0}};
constexpr Block kDateBlocks[] = {{81, kUFResEntryNames + 130, 459872, 5},
                                 {82, 459801, 459882, 5},
                                 {86, 459796, 459877, 5},
                                 {886, 459806, 459887, 5},
                                 {0, kUFResEntryNames + 130, 459872, 0}};
constexpr Block kTimeBlocks[] = {{81, kUFResEntryNames + 146, 459892, 4},
                                 {82, 459816, 459902, 3},
                                 {86, 459811, 459897, 5},
                                 {886, 459821, 459907, 5},
                                 {0, kUFResEntryNames + 146, 459892, 0}};

// The last row is the fallback for a country not listed, so the row with country 0 must stay at
// the end.
template <size_t N>
const Block& BlockOf(const Block (&blocks)[N])
{
    int32_t country = CEIntlSettings()->country;
    for (const Block& b : blocks)
        if (b.country == country) return b;
    return blocks[N - 1];
}

// The first entry of each block and the blocks.
struct BlockUse {
    // Each block covers five numbers from here: 6..10, 130..134 or 146..150.
    uint32_t first;
    const Block* block;
};

constexpr uint32_t kNumberEntryFlags[] = {0x101, 0x302, 0x303, 0x304, 0x305};
// A currency and its ISO counterpart lie 50 apart, so each one appears twice: 26 and 76, 32 and
// 82, and so on. A change to one half needs the same change in the other.
constexpr uint32_t kZeroDecimalCurrencies[] = {26, 32, 33, 48, 49, 76, 82, 83, 98, 99};
// The code texts of these entries are made from the international settings at the end of the times
// category.
constexpr uint32_t kIntlEntries[] = {111, 112, 126, 127, 135, 136};

bool In(const uint32_t* list, size_t n, uint32_t value)
{
    for (size_t i = 0; i < n; ++i)
        if (list[i] == value) return true;
    return false;
}

// Date entries that built-in parsing covers, by country.
bool DateExcluded(uint32_t number)
{
    static constexpr uint32_t kOther[] = {111, 112, 113, 114, 115};
    static constexpr uint32_t kJapan[] = {112, 122, 123, 125, 134};
    static constexpr uint32_t kAsian[] = {112, 122, 123, 125, 130};
    // The two lists differ only in their last number, an entry of the country block 130..134.
    if (UFIsJapan()) return In(kJapan, std::size(kJapan), number);
    if (UFIsChineseKoreanOrTaiwanese()) return In(kAsian, std::size(kAsian), number);
    return In(kOther, std::size(kOther), number);
}

// The bounds are inclusive and the categories rise with the numbers. UFMgrBuildCatalogue depends
// on that order, because it fills one category after another with a single counter.
uint32_t CategoryOf(uint32_t n)
{
    return n <= 10    ? kUFCategoryNumbers
           : n <= 60  ? kUFCategoryCurrencies
           : n <= 110 ? kUFCategoryIsoCurrencies
           : n <= 134 ? kUFCategoryDates
           : n <= 150 ? kUFCategoryTimes
                      : kUFCategorySpecial;
}

uint32_t SectionFlagsOf(uint32_t n)
{
    switch (CategoryOf(n)) {
    case kUFCategoryNumbers:
        return 0x1800;
    case kUFCategoryCurrencies:
    case kUFCategoryIsoCurrencies:
        return 0x1A28;
    case kUFCategoryDates:
        // The six international entries carry different values in bits 16..18: 112 has 1, 127 has
        // 2, 111 has 3, 126 has 4, and the times 135 and 136 have 5 and 6.
        return n == 111   ? 0x32004
               : n == 112 ? 0x12004
               : n == 126 ? 0x42005
               : n == 127 ? 0x22005
               : n == 129 ? 0x2005
                          : 0x2004;
    case kUFCategoryTimes:
        return n == 135 ? 0x52001 : n == 136 ? 0x62001 : (n >= 137 && n <= 140) ? 0x2003 : 0x2001;
    default:
        return 0;
    }
}

// Where an entry takes its texts from and whether it is offered.
struct Source {
    uint32_t nameId, codeId;
    bool hidden;
};

Source SourceOf(uint32_t n)
{
    // The country is read from the settings on every call, so the blocks follow the settings in
    // force at that moment.
    const BlockUse uses[] = {
        {6, &BlockOf(kNumberBlocks)}, {130, &BlockOf(kDateBlocks)}, {146, &BlockOf(kTimeBlocks)}};
    for (const BlockUse& use : uses) {
        if (n < use.first || n >= use.first + 5) continue;
        uint32_t k = n - use.first;
        bool offered = k < use.block->offered;
        // For country 82, entry 9 has k = 3, below the 4 offered, and takes name 459784 and code
        // 459860. Entry 10 has k = 4: it is hidden and takes its name from the general list, but
        // still gets code 459861.
        return {offered ? use.block->names + k : kUFResEntryNames + n, use.block->codes + k, !offered};
    }
    Source s{kUFResEntryNames + n, 0, false};
    switch (CategoryOf(n)) {
    case kUFCategoryNumbers:
        s.codeId = kUFResNumberCodes + (n - 1);
        break;
    case kUFCategoryCurrencies:
        s.codeId = kUFResCurrencyCodes + (n - 11);
        // Entries 56..60, and 106..110 among the ISO currencies, are hidden. They are still built,
        // which keeps the numbers without gaps.
        s.hidden = n >= 56;
        break;
    case kUFCategoryIsoCurrencies:
        s.codeId = kUFResIsoCodes + (n - 61);
        s.hidden = n >= 106;
        break;
    case kUFCategoryDates:
        s.codeId = kUFResDateCodes + (n - 111);
        break;
    case kUFCategoryTimes:
        s.codeId = kUFResTimeCodes + (n - 135);
        break;
    default:
        break;  // the special entries use no code text
    }
    return s;
}

uint32_t EntryFlagsOf(uint32_t n)
{
    switch (CategoryOf(n)) {
    case kUFCategoryNumbers:
        // The table covers entries 1 to 5 only; the country block 6..10 gets no flags here.
        return n <= 5 ? kNumberEntryFlags[n - 1] : 0;
    case kUFCategoryCurrencies:
    case kUFCategoryIsoCurrencies:
        return kUFEntryDecimalsVary;
    case kUFCategoryDates:
        return DateExcluded(n) ? kUFEntryNoInputMatch : 0;
    case kUFCategoryTimes:
        return n == 135 || n == 136 || n == 137 || n == 139 ? kUFEntryNoInputMatch : 0;
    default:
        return n == 151 ? 0x107 : 0x108;
    }
}

// The numbers of a resource text: decimal numbers separated by any other character, at most max.
void AddListed(uint32_t id, size_t max, std::set<uint32_t>& out)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    if (!text) return;
    size_t taken = 0;
    for (const char* p = text; *p && taken < max;) {
        // Any run of other characters separates two numbers, so leading or doubled separators add
        // nothing.
        if (*p < '0' || *p > '9') {
            ++p;
            continue;
        }
        uint32_t n = 0;
        // Growth stops once the value reaches 100000, which rules out overflow, while the
        // remaining digits are still consumed as part of the same number.
        for (; *p >= '0' && *p <= '9'; ++p)
            if (n < 100000) n = n * 10 + uint32_t(*p - '0');
        // A repeated number is stored once but still counts towards max.
        out.insert(n);
        ++taken;
    }
    TKResourceRelease(text);
}

// The frequently used entries when no list is saved.
std::set<uint32_t> DefaultFrequent()
{
    // The set removes duplicates. Numbers without an entry, or of a hidden one, are harmless
    // because the build only asks whether a visible entry is in the set.
    std::set<uint32_t> numbers = {1, 2, 3, 4, 5, 151, 152};
    AddListed(kUFResFrequentCurrencies, 6, numbers);
    AddListed(kUFResFrequentDates, 10, numbers);
    AddListed(kUFResFrequentTimes, 5, numbers);
    return numbers;
}

// The saved list of value 173, or false when none is saved.
bool SavedFrequent(std::vector<uint32_t>* numbers)
{
    uint32_t size = 0;
    uint8_t type = 0;
    if (!TKRegQuery(kUFPrefFrequent, &size, &type)) return false;
    std::vector<uint8_t> bytes;
    // A value that exists but cannot be read or is too short still counts as saved. The list is
    // then empty and the defaults are not used.
    if (!UFReadPreference(kUFPrefFrequent, &bytes) || bytes.size() < 4) return true;
    uint32_t count = UFPrefWord(bytes, 0);
    // The data is a count followed by that many 4-byte words. The byte size limits the loop as
    // well: 12 bytes with a count of 5 yield two numbers.
    for (uint32_t i = 0; i < count && 4 + 4 * (size_t(i) + 1) <= bytes.size(); ++i)
        numbers->push_back(UFPrefWord(bytes, 4 + 4 * size_t(i)));
    return true;
}

void SetCodeId(UFcFormat* entry, uint32_t codeId)
{
    if (!entry || !entry->sectionCount) return;
    entry->sections[0]->codeId = codeId;
    // Dropping the text makes the next use load it from the new id; otherwise a text already
    // loaded would stay.
    entry->sections[0]->SetCode(nullptr);
}

// Where a dollar or the Irish pound is the currency at home, entry 54 or 16 shows its country
// and the home entry takes the plain code.
void AdjustCurrencyCodes(UFcFmtMgr* m)
{
    uint32_t index = UFMgrCurrencyIndex(m);
    // Home is never 54 or 16 for the indexes tested below, so the two entries changed are always
    // different ones. With index 5, entry 15 takes the code text of entry 54, and entry 54 takes
    // the one that names its country.
    uint32_t home = index + 10;
    if (index == 2 || index == 5 || index == 7 || index == 17 || index == 28 || index == 34) {
        SetCodeId(UFMgrFormatAt(m, 54), kUFResDollarAbroad);
        SetCodeId(UFMgrFormatAt(m, home), kUFResCurrencyCodes + (54 - 11));
    } else if (index == 21) {
        SetCodeId(UFMgrFormatAt(m, 16), kUFResPoundAbroad);
        SetCodeId(UFMgrFormatAt(m, home), kUFResCurrencyCodes + (16 - 11));
    }
}

UFcFormat* MakeEntry(uint32_t n, bool frequent)
{
    Source source = SourceOf(n);
    uint32_t flags =
        EntryFlagsOf(n) | (source.hidden ? kUFEntryHidden : 0) | (frequent ? kUFEntryFrequent : 0);
    UFDigits digits{1, 1, 2, 2, 0, 0};
    // Both decimals fields start at 2 and are cleared together for the listed currencies. Resolve
    // in the automatic format reads decimals2.
    if (In(kZeroDecimalCurrencies, std::size(kZeroDecimalCurrencies), n))
        digits.decimals1 = digits.decimals2 = 0;
    auto* section =
        new (kTKAllocUnmanaged, kTKGeneralPool) UFcCndFormat(SectionFlagsOf(n), digits, source.codeId);
    auto* entry = new (kTKAllocUnmanaged, kTKGeneralPool) UFcFormat(CategoryOf(n), n, source.nameId, flags);
    // The entry takes ownership of its section here.
    entry->AddSection(section);
    return entry;
}

}  // namespace

// Entries are made in number order, category by category. Each goes into the manager's array, and
// the visible ones also into the lists of their categories.
void UFMgrBuildCatalogue(UFcFmtMgr* m)
{
    std::vector<uint32_t> saved;
    // A saved list replaces the defaults entirely. Its numbers are added only at the end, when
    // every entry exists.
    bool haveSaved = SavedFrequent(&saved);
    std::set<uint32_t> defaults = haveSaved ? std::set<uint32_t>{} : DefaultFrequent();
    // Entry numbers start at 1, like the first index of the entries array. The counter runs on
    // across the categories.
    m->buildCounter = 1;
    // All categories are created first because entries of the later ones are also listed in
    // category 0.
    for (uint32_t c = 0; c < kUFCategoryCount; ++c) {
        auto* category = new (kTKAllocUnmanaged, kTKGeneralPool) UFcCategory(c);
        m->categories.Append(category);
    }
    UFcCategory* frequent = UFMgrCategoryAt(m, kUFCategoryFrequent);
    for (uint32_t c = 1; c < kUFCategoryCount; ++c) {
        UFcCategory* category = UFMgrCategoryAt(m, c);
        for (; m->buildCounter <= kUFEntryCount && CategoryOf(m->buildCounter) == c; ++m->buildCounter) {
            uint32_t n = m->buildCounter;
            bool hidden = SourceOf(n).hidden;
            bool listed = !hidden && defaults.count(n) > 0;
            UFcFormat* entry = MakeEntry(n, listed);
            if (!hidden) category->entries.Append(entry);
            if (listed) frequent->entries.Append(entry);
            // Hidden entries are appended too. The array is indexed by entry number, so leaving
            // one out would shift every entry after it.
            m->entries.Append(entry);
        }
        if (c == kUFCategoryCurrencies) {
            // The country's code texts go in before the saved symbols, because SetCodeId discards
            // the text an entry holds and would undo a symbol the user had set.
            AdjustCurrencyCodes(m);
            UFMgrLoadSymbols(m, kUFCategoryCurrencies);
        } else if (c == kUFCategoryIsoCurrencies) {
            UFMgrLoadSymbols(m, kUFCategoryIsoCurrencies);
        } else if (c == kUFCategoryTimes) {
            // The last of these entries, 135 and 136, exist only once the times are built. The
            // code text comes before the sample name, which is made by formatting with it.
            for (uint32_t n : kIntlEntries) {
                UFcFormat* entry = UFMgrFormatAt(m, n);
                UFSectionBuildIntlCode(entry->sections[0]);
                UFFormatBuildSampleName(entry);
            }
        }
    }
    for (uint32_t n : saved) {
        UFcFormat* entry = UFMgrFormatAt(m, n);
        // A number without an entry is skipped, and the flag set below keeps a repeated number
        // from being listed twice. The list keeps the saved order.
        if (!entry || (entry->flags & kUFEntryFrequent)) continue;
        entry->flags |= kUFEntryFrequent;
        frequent->entries.Append(entry);
    }
}
