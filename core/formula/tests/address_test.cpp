// Address text read into records and written back.
#include "testsupport/formula/formula_fixture.h"

namespace {

// Runs the address readers and writers on fixed tables of text. The readers take the address of a
// text pointer and move it past what they took, so the tests compare where it stops as well as the
// result. Letters and addresses are also written to a buffer and read back, which ties the two
// directions to each other.
class AddressTest : public FormulaTest {};

TEST_F(AddressTest, ParseResultsAndFlags)
{
    struct Case {
        const char* text;
        int result;
        uint8_t flags;
        CMCellAddr first, last;
        size_t consumed;
    };
    // In flags, bits 0 to 2 are column, row and sheet of the first corner, bits 3 to 5 the same
    // for the last, and a set bit means relative. A lone cell repeats its bits in both: "$A1"
    // loses bits 0 and 3, so 0xBF becomes 0xB6. "$A$1" loses the sheet bits 2 and 5 as well,
    // leaving 0x80.
    const Case cases[] = {
        {"A1", kCMParseCell, 0xBF, 0, 0, 2},
        {"$A$1", kCMParseCell, 0x80, 0, 0, 4},
        {"$A1", kCMParseCell, 0xB6, 0, 0, 3},
        {"A$1", kCMParseCell, 0xAD, 0, 0, 3},
        {"A1..B2", kCMParseRange, 0xFF, 0, CMAddrMake(1, 1, 0), 6},
        {"B2.A1", kCMParseRange, 0x7F, CMAddrMake(1, 1, 0), 0, 5},  // out of order: bit 7 clear
        {"!A1", kCMParseRange, 0xFF, 0, 0, 3},
        {"C:A1..D5", kCMParseRange, 0x7F, CMAddrMake(0, 0, 2), CMAddrMake(3, 4, 0), 8},
        {"IV65536", kCMParseCell, 0xBF, CMAddrMake(255, 65535, 0), CMAddrMake(255, 65535, 0), 7},
        {"A1..", kCMParseOpenRange, 0x87, 0, 0, 4},
        {"C:", kCMParseSheetOnly, 0x84, CMAddrMake(0, 0, 2), 0, 2},
        {"A1..B", kCMParseBadSecond, 0x07, 0, 0, 4},
        {"D:A1", kCMParseSheetPast, 0xBF, CMAddrMake(0, 0, 3), CMAddrMake(0, 0, 3), 4},
        {"IW1", kCMParseNotAddress, 0, 0, 0, 0},
        {"A65537", kCMParseNotAddress, 0, 0, 0, 0},
        {"A0", kCMParseNotAddress, 0, 0, 0, 0},
        {"A1B", kCMParseNotAddress, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const char* cursor = c.text;
        CMRefRecord r;
        int result = CMParseRef(&cursor, 0, &r, 0);
        EXPECT_EQ(result, c.result);
        if (result == kCMParseNotAddress) continue;
        if (result != kCMParseBadSecond) {
            EXPECT_EQ(r.flags, c.flags);
        }
        EXPECT_EQ(r.first, c.first);
        // The comparison relies on the numeric order of the result codes; renumbering them changes
        // which rows have their last corner checked.
        if (result <= kCMParseCell || result == kCMParseSheetPast) {
            EXPECT_EQ(r.last, c.last);
        }
        EXPECT_EQ(size_t(cursor - c.text), c.consumed);
    }
}

TEST_F(AddressTest, ColumnLettersAndRows)
{
    char buffer[8];
    char* p = buffer;
    // The buffer starts uninitialised, so the comparison after this call also needs the writer to
    // end the text with a zero.
    EXPECT_EQ(FMPutColumnLetters(&p, 0), buffer + 1);
    EXPECT_STREQ(buffer, "A");
    // Columns count from 0 but letters from 1: "IV" is 9 * 26 + 22 = 256, hence column 255.
    for (auto [column, letters] : {std::pair{25u, "Z"}, {26u, "AA"}, {51u, "AZ"}, {255u, "IV"}}) {
        p = buffer;
        FMPutColumnLetters(&p, column);
        EXPECT_STREQ(buffer, letters);
        const char* q = buffer;
        uint32_t value = 0;
        EXPECT_TRUE(CMParseColumnLetters(&q, &value));
        EXPECT_EQ(value, column);
    }
    EXPECT_EQ(CMIsCellAddressText("AB12"), 1);
    EXPECT_EQ(CMIsCellAddressText("AB12x"), 0);
    EXPECT_EQ(CMIsCellAddressText("$A1"), 0);
}

TEST_F(AddressTest, WritingKeepsWhatReadingBackNeeds)
{
    struct Case {
        uint8_t flags;
        CMCellAddr address;
        const char* text;
    };
    // On the formula's own sheet the prefix appears where reading would otherwise get the sheet
    // bit wrong. Without one, the sheet reads as absolute just when column and row both are, so
    // 0x00 gives plain "$B$2" while 0x04 needs "A:$B$2".
    const Case cases[] = {
        {0x07, CMAddrMake(1, 1, 0), "B2"},      {0x00, CMAddrMake(1, 1, 0), "$B$2"},
        {0x04, CMAddrMake(1, 1, 0), "A:$B$2"},  // sheet relative, cell absolute
        {0x03, CMAddrMake(1, 1, 0), "$A:B2"},  // sheet absolute, cell relative
        {0x07, CMAddrMake(26, 9, 2), "C:AA10"}, {0x02, CMAddrMake(0, 0, 0), "$A:$A1"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        char* p = buffer;
        FMWriteCellAddress(c.flags, c.address, 0, 0, &p, 0);
        *p = '\0';
        EXPECT_STREQ(buffer, c.text);
        const char* q = buffer;
        CMRefRecord r;
        ASSERT_EQ(CMParseRef(&q, 0, &r, 0), kCMParseCell) << c.text;
        EXPECT_EQ(r.first, c.address) << c.text;
        // The mask keeps the first corner's bits; a parsed cell also carries bit 7 and the last
        // corner's copy.
        EXPECT_EQ(r.flags & 0x07, c.flags) << c.text;
    }
}

TEST_F(AddressTest, FileParts)
{
    char name[kCMFileNameMax + 1];
    const char* text = "<<budget.wk>>A1";
    EXPECT_EQ(CMParseFileRef(name, &text), 0);
    EXPECT_STREQ(name, "budget.wk");
    EXPECT_STREQ(text, "A1");
    text = "<<?>>A1";
    EXPECT_EQ(CMParseFileRef(name, &text), 2);
    text = "<<*>>";
    EXPECT_EQ(CMParseFileRef(name, &text), 3);
    text = "<<open";
    EXPECT_EQ(CMParseFileRef(name, &text), 1);
    // Result 1 means there is no file part, and the text pointer has to stay put so the caller can
    // read the text another way.
    EXPECT_STREQ(text, "<<open");
    std::string longName = "<<" + std::string(259, 'n') + ">>";
    text = longName.c_str();
    EXPECT_EQ(CMParseFileRef(name, &text), 3);
    text = "#and#";
    EXPECT_EQ(CMMatchText("#AND", &text), 0);
    EXPECT_STREQ(text, "#");
    // This depends on the match above having moved text on to the closing "#", where "or" cannot
    // match.
    EXPECT_EQ(CMMatchText("or", &text), 1);
}

}  // namespace
