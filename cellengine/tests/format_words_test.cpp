// Format words: catalogue numbers of classic codes, classic codes of catalogue references,
// the pairs that apply a catalogue choice, and the numbering of earlier file versions.
#include "testsupport/engine/format_fixture.h"

namespace {

// Puts the entry number from bit 16 up and the classic bits in the low half, so Ref(54, 2) is
// entry 54 with 2 decimals; low must stay below 0x10000.
constexpr uint32_t Ref(uint32_t number, uint32_t low = 0) { return kCEFmtCatalogue | number << 16 | low; }

using FormatWordsTest = FormatTest;

// The call takes no country, so each word is converted again after the country setting changes.
// 0x79 gives 111 for countries 1 and 49, 134 for 81 and 130 for 82, 86 and 886.
TEST_F(FormatWordsTest, CatalogueNumbersOfClassicCodes)
{
    struct Case {
        uint32_t word, other, japan, asian;
    };
    // The low seven bits choose the number: 0x2F2 & 0x7F is 0x72, so both rows agree. A catalogue
    // reference already names its entry and gives 99 whatever the country.
    const Case cases[] = {
        {0x02, 2, 2, 2},       {0x1F, 4, 4, 4},       {0x32, 5, 5, 5},        {0x40, 3, 3, 3},
        {0x55, 1, 1, 1},       {0x60, 1, 1, 1},       {0x70, 1, 1, 1},        {0x71, 1, 1, 1},
        {0x72, 113, 122, 122}, {0x73, 114, 123, 123}, {0x74, 115, 112, 112},  {0x75, 152, 152, 152},
        {0x77, 137, 137, 137}, {0x79, 111, 134, 130}, {0x7A, 112, 125, 125},  {0x7C, 143, 143, 143},
        {0x7D, 151, 151, 151}, {0xFF, 1, 1, 1},       {0x2F2, 113, 122, 122}, {Ref(99, 3), 99, 99, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        for (auto [country, expected] : {std::pair{1, c.other},
                                         {81, c.japan},
                                         {82, c.asian},
                                         {86, c.asian},
                                         {886, c.asian},
                                         {49, c.other}}) {
            intl_.country = country;
            EXPECT_EQ(UFFormatNumberFromCode(nullptr, c.word), expected) << "country " << country;
        }
    }
    EXPECT_EQ(UFFormatNumberFromCode(nullptr, 0x22), 0u);  // no catalogue, no currency entry
    EXPECT_EQ(UFFormatNumberFromCode(&catalogue_, 0x22), StandInCatalogue::kCurrencyEntry);
}

// The way back is not an exact inverse: entries 137 and 138 share 0x77, and entry 152, which 0x75
// leads to above, becomes the default 0xFF. Entry 112 is 0x7A for country 1 but 0x74 for 81.
TEST_F(FormatWordsTest, ClassicCodesOfWords)
{
    struct Case {
        int country;
        uint32_t word, code;
    };
    const Case cases[] = {
        {1, 0x32, 0x32},
        {1, 0x2B2, 0x2B2},  // bits 0x780 ride along
        {1, 0x2032, 0x76},  // hidden
        {1, 0x4FF, 0x4FF},  // default
        {1, Ref(137, 0x780), 0x7F7},  // a time entry, with the word's bits 0x780
        {1, Ref(136), 0x7C},
        {1, Ref(138), 0x77},
        {1, Ref(140), 0x78},
        {1, Ref(145), 0x7B},
        {1, Ref(54, 2), 0x22},  // currencies keep their decimals
        {1, Ref(75, 0x203), 0x223},
        {1, Ref(2, 2), 0xFF},  // numbers and special entries: the default
        {1, Ref(152), 0xFF},
        {1, Ref(111), 0x79},
        {1, Ref(112), 0x7A},
        {1, Ref(113), 0x72},
        {1, Ref(114), 0x73},
        {1, Ref(115), 0x74},
        {1, Ref(120), 0x79},
        {81, Ref(112), 0x74},
        {81, Ref(122), 0x72},
        {81, Ref(123), 0x73},
        {81, Ref(125), 0x7A},
        {81, Ref(133), 0x79},
        {81, Ref(134), 0x79},
        {81, Ref(130), 0x79},
        {81, Ref(120), 0x72},
        {82, Ref(130), 0x79},
        {886, Ref(131), 0x79},
        {86, Ref(134), 0x72},
        {86, Ref(111), 0x72},
    };
    UseCatalogue();
    for (const Case& c : cases) {
        intl_.country = c.country;
        uint32_t out = 0;
        EXPECT_EQ(CEClassicFormatByte(c.word, &out), 1);
        EXPECT_EQ(out, c.code) << std::hex << "country " << std::dec << c.country << " word 0x" << std::hex
                               << c.word;
    }
    intl_.country = 1;
    EXPECT_EQ(CEFormatCategoryOfCode(0x72), kUFCategoryDates);
    EXPECT_EQ(CEFormatCategoryOfCode(Ref(54)), kUFCategoryCurrencies);
    // Without the tool the same calls lose their answers: entry 137 falls back from a time code to
    // 0xFF, and 0x72 no longer counts as a date.
    CESetNumberFormatTool(nullptr);
    uint32_t out = 0;
    CEClassicFormatByte(Ref(137), &out);
    EXPECT_EQ(out, 0xFFu);  // no catalogue knows the entry
    EXPECT_EQ(CEFormatCategoryOfCode(0x72), 0u);
}

// The mask marks the bits a choice replaces, the value their new contents. 0xFFFF007F covers the
// entry number and the classic code but not 0x780; 0xFFFF0070 also spares the four decimal bits.
// Indexes count from 0, so index 53 is entry 54.
TEST_F(FormatWordsTest, PairsThatApplyACatalogueChoice)
{
    struct Case {
        int type;
        uint32_t index, d, mask, value;
    };
    const Case cases[] = {
        {kUFMapDecimalsOnly, 113, 4, 0xF, 4},
        {0, 0, 3, 0xFFFF007F, 0x71},  // general
        {kUFMapKeepDecimals, 1, 3, 0xFFFF0070, 3},  // fixed, keeping the cell's decimals
        {0, 1, 3, 0xFFFF007F, 3},
        {0, 2, 2, 0xFFFF007F, 0x42},
        {0, 3, 2, 0xFFFF007F, 0x12},
        {0, 4, 1, 0xFFFF007F, 0x31},
        {0, 150, 2, 0xFFFF007F, 0x7D},  // automatic
        {0, 151, 2, 0xFFFF007F, 0x75},  // text
        {0, 53, 2, 0xFFFF007F, Ref(54, 2)},  // decimals vary
        {kUFMapKeepDecimals, 53, 2, 0xFFFF007F, Ref(54)},
        {0, 112, 2, 0xFFFF007F, Ref(113)},  // a date entry stays a catalogue reference
    };
    UseCatalogue();
    for (const Case& c : cases) {
        UFFormatPair pair{1, 1};
        EXPECT_TRUE(UFMapFormatCode(&catalogue_, c.type, c.index, c.d, &pair));
        EXPECT_EQ(pair.mask, c.mask) << "entry " << c.index + 1;
        EXPECT_EQ(pair.value, c.value) << "entry " << c.index + 1;
    }
    // Both refusals, for index 199 and for a null catalogue, must leave the pair as it was.
    UFFormatPair pair{1, 2};
    EXPECT_FALSE(UFMapFormatCode(&catalogue_, 0, 199, 0, &pair));
    EXPECT_FALSE(UFMapFormatCode(nullptr, 0, 0, 0, &pair));
    EXPECT_EQ(pair.mask, 1u);
    EXPECT_EQ(pair.value, 2u);
}

TEST_F(FormatWordsTest, NumbersOfEarlierFileVersions)
{
    struct Case {
        uint32_t number;
        bool newest;
        uint32_t written, readBack;
    };
    // Some entries borrow another's number, so a round trip can change them: 56 is written as 50
    // and read back as 51. The flag must be the same both ways, since 54 is read as 55 without it
    // and as 22 with it.
    const Case cases[] = {
        {1, false, 1, 1},      {21, false, 21, 21},   {23, false, 22, 23},   {55, false, 54, 55},
        {56, false, 50, 51},   {61, false, 55, 61},   {71, false, 65, 71},   {73, false, 66, 73},
        {105, false, 98, 105}, {106, false, 94, 101}, {111, false, 99, 111}, {152, false, 140, 152},
        {22, true, 54, 22},    {72, true, 98, 72},    {61, true, 55, 61},
    };
    for (const Case& c : cases) {
        uint32_t word = Ref(c.number, 0x0283);
        CEFormatNumberForOldFile(&word, c.newest);
        EXPECT_EQ(word, Ref(c.written, 0x0283)) << c.number;
        CEFormatNumberFromOldFile(&word, c.newest);
        EXPECT_EQ(word, Ref(c.readBack, 0x0283)) << c.number;
    }
    // Without the flag the comma forms of the currency categories become the classic comma code.
    for (uint32_t n : {22u, 72u}) {
        // The reference is gone afterwards: 0x0282 | 0x40 is 0x02C2, which keeps the decimals and
        // upper bits but not whether the entry was 22 or 72.
        uint32_t word = Ref(n, 0x0282);
        CEFormatNumberForOldFile(&word, false);
        EXPECT_EQ(word, 0x02C2u);
    }
    // A classic word has no entry number to convert, so even unlike flags leave it alone.
    uint32_t classic = 0x72;
    CEFormatNumberForOldFile(&classic, false);
    CEFormatNumberFromOldFile(&classic, true);
    EXPECT_EQ(classic, 0x72u);
}

}  // namespace
