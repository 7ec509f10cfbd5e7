// Cell addresses: the text writers and the packed address words.
#include "core/cellmgr/cmaddr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs CMLocalRangeToText over a table of corners, marks, bases and flags, then checks how it
// refuses a short buffer, and last how address words pack, split and compare. One loop serves the
// whole table and prints a row's id when it fails.
struct TextCase {
    const char* id;
    CMCellAddr first, last;
    uint8_t marks;
    CMCellAddr base;
    uint32_t flags;
    const char* text;
};

// Three bits for each corner: 1 column, 2 row, 4 sheet, those of the last corner shifted up by
// three. So 0x06 | 0x30 lacks both column bits and gives $A1.
constexpr uint8_t kRel = 0x3F;  // every part of both corners relative

// In the last row the distance from row 5 to row 3 is -2, which wraps to 65534 in 16 bits and is
// written one-based as 65535.
const TextCase kTexts[] = {
    {"relative cell", CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0), kRel, 0, 0, "A1"},
    {"absolute cell", CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0), 0, 0, 0, "$A$1"},
    {"cell of another sheet", CMAddrMake(2, 4, 1), CMAddrMake(2, 4, 1), kRel, 0, 0, "B:C5"},
    {"all absolute elsewhere", CMAddrMake(2, 4, 1), CMAddrMake(2, 4, 1), 0, 0, 0, "$B:$C$5"},
    {"range", CMAddrMake(0, 0, 0), CMAddrMake(1, 6, 0), kRel, 0, 0, "A1..B7"},
    {"range over sheets", CMAddrMake(0, 0, 0), CMAddrMake(1, 6, 2), kRel, 0, 0, "A1..C:B7"},
    {"range over sheets from B", CMAddrMake(0, 0, 0), CMAddrMake(1, 6, 2), kRel, CMAddrMake(0, 0, 1), 0,
     "A:A1..C:B7"},
    {"column absolute", CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0), 0x06 | 0x30, 0, 0, "$A1"},
    {"sheet relative, rest absolute", CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0), 0x04, 0, 0, "A:$A$1"},
    {"sheet mark disagrees", CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0), 0x03 | 0x18, 0, 0, "$A:A1"},
    {"letters", CMAddrMake(26, 65535, 27), CMAddrMake(26, 65535, 27), kRel, 0, 0, "AB:AA65536"},
    {"last column", CMAddrMake(255, 0, 0), CMAddrMake(255, 0, 0), kRel, 0, 0, "IV1"},
    {"range form asked", CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0), kRel, 0, kCMTextRangeForm, "A1..A1"},
    {"all absolute by flag", CMAddrMake(1, 1, 0), CMAddrMake(1, 1, 0), kRel, 0, kCMTextAbsolute, "$B$2"},
    {"every sheet part", CMAddrMake(1, 1, 0), CMAddrMake(1, 1, 0), kRel, 0, kCMTextAllSheets, "A:B2"},
    {"distance wraps", CMAddrMake(0, 3, 0), CMAddrMake(0, 3, 0), kRel, CMAddrMake(0, 5, 0), kCMTextDistances,
     "A65535..A65535"},
};

TEST(AddressText, WritersFollowTheMarks)
{
    for (const TextCase& c : kTexts) {
        char buffer[64];
        char* cursor = buffer;
        ASSERT_TRUE(CMLocalRangeToText(c.first, c.last, c.marks, c.base, &cursor, sizeof buffer, c.flags))
            << c.id;
        EXPECT_STREQ(buffer, c.text) << c.id;
        // The cursor must end on the NUL, so that further text can be appended there.
        EXPECT_EQ(*cursor, 0) << c.id;
        EXPECT_EQ(size_t(cursor - buffer), std::string(c.text).size()) << c.id;
    }
}

TEST(AddressText, ASmallBufferIsRefused)
{
    // Filled beforehand, so an empty string afterwards proves that the refusal wrote the NUL. The
    // text needs 12 bytes with its NUL.
    char buffer[8] = "xxxxxxx";
    char* cursor = buffer;
    EXPECT_FALSE(
        CMLocalRangeToText(0, CMAddrMake(255, 65535, 0), kRel, 0, &cursor, sizeof buffer, 0));  // A1..IV65536
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(cursor, buffer);
    EXPECT_TRUE(CMLocalRangeToText(0, 0, kRel, 0, &cursor, 3, 0));  // A1 and its NUL fit exactly
    EXPECT_STREQ(buffer, "A1");
}

TEST(AddressWords, MakeSplitCheckAndOrder)
{
    // Parts are cut to their fields: column 0xFF on top, then sheet 0xAB, then row 0x2345 in the
    // low half.
    CMCellAddr a = CMAddrMake(0x1FF, 0x12345, 0x1AB);
    EXPECT_EQ(a, 0xFFAB2345u);
    uint16_t column, row, sheet;
    CMAddrUnpack(a, &column, &row, &sheet);
    EXPECT_EQ(column, 255);
    EXPECT_EQ(row, 0x2345);
    EXPECT_EQ(sheet, 0xAB);
    // The column decides first: 0x00FFFFFF is below 0x01000000.
    EXPECT_LT(CMAddrMake(0, 65535, 255), CMAddrMake(1, 0, 0));
    EXPECT_EQ(CMAddrInRange(CMAddrMake(2, 5, 1), CMAddrMake(1, 5, 0), CMAddrMake(2, 9, 1)), 1u);
    // Row 4 misses rows 5 to 9, although the word 0x02010004 lies between the corner words
    // 0x01000005 and 0x02010009. The test has to go part by part.
    EXPECT_EQ(CMAddrInRange(CMAddrMake(2, 4, 1), CMAddrMake(1, 5, 0), CMAddrMake(2, 9, 1)), 0u);
}

}  // namespace
