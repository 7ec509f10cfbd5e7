// Another file's print settings record read within its bounds: the conversions of its fields,
// and the records that are refused as a missing file is.
#include "print/prsetfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes the low bytes of the value, lowest first, over what is there. The caller keeps at + bytes
// within the vector.
void Put(std::vector<uint8_t>& r, size_t at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) r[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// A record with the texts, fit flags and scale after them; rows 0xFFFF leave the ranges out.
std::vector<uint8_t> Record(const std::string& header, const std::string& footer, uint32_t fit = 0,
                            uint16_t scale = 100)
{
    // The size is fixed and the rest stays zero, so the two texts and the fields after them must
    // fit in it.
    std::vector<uint8_t> r(kPRSettingsFileBytes, 0);
    // Lengths are in hundredths of an inch: 850 by 1100 is 8.5 by 11 inches, and the margins of 50
    // are half an inch, 720 twips.
    Put(r, 3, 850, 2);
    Put(r, 5, 1100, 2);
    for (size_t at : {8, 10, 12, 14}) Put(r, at, 50, 2);
    for (size_t at : {20, 24, 28, 32}) Put(r, at, 0xFFFF, 2);
    std::memcpy(&r[42], header.c_str(), header.size() + 1);
    // The fields after the texts have no fixed place: they start behind the footer's terminator.
    // With two empty texts that is 42 + 1 + 1 = 44.
    const size_t p = 42 + header.size() + 1 + footer.size() + 1;
    std::memcpy(&r[42 + header.size() + 1], footer.c_str(), footer.size() + 1);
    Put(r, p, fit, 4);
    Put(r, p + 4, scale, 2);
    // The low half of a corner is its column and the high half its row, so this is column 0 with
    // row 0xFFFF: no print range.
    Put(r, p + 13, 0xFFFF0000u, 4);
    return r;
}

TEST(SettingsFile, FieldsAreConverted)
{
    std::vector<uint8_t> r = Record("Left|Centre|Right|more", "Page #|Total");
    r[16] = 0x10 | 0x02;  // landscape, gridlines
    r[17] = 0x10;  // no drawn objects
    // First column and row, then last column and row. Both rows replace the 0xFFFF from Record,
    // which makes the row titles present; the column titles keep theirs and stay absent.
    Put(r, 18, 1, 2), Put(r, 20, 0, 2), Put(r, 22, 3, 2), Put(r, 24, 4, 2);
    // 0x200 gives the 258 expected for printWhat, and 0x400 the centring from left to right.
    Put(r, 40, 0x200 | 0x400, 2);
    PRSettingsFile f;
    ASSERT_TRUE(PRReadSettingsFile(r.data(), r.size(), &f));
    EXPECT_EQ(f.orientation, 257);
    // Landscape swaps the sides: the stored height of 1100 becomes a width of 15840 twips, and 850
    // a height of 12240.
    EXPECT_EQ(f.paperWidth, 1100 * 1440 / 100) << "width and height exchanged";
    EXPECT_EQ(f.paperHeight, 850 * 1440 / 100);
    EXPECT_EQ(f.leftMargin, 720);
    EXPECT_TRUE(f.gridLines);
    EXPECT_FALSE(f.sheetFrame);
    EXPECT_FALSE(f.drawnObjects);
    ASSERT_TRUE(f.rowTitles.present);
    EXPECT_EQ(f.rowTitles.firstColumn, 1);
    EXPECT_EQ(f.rowTitles.lastRow, 4);
    EXPECT_FALSE(f.columnTitles.present);
    EXPECT_FALSE(f.printRange.present);
    EXPECT_EQ(f.printWhat, 258);
    EXPECT_TRUE(f.centerLeftToRight);
    EXPECT_FALSE(f.centerTopToBottom);
    EXPECT_EQ(f.header[0], "Left");
    EXPECT_EQ(f.header[1], "Centre");
    EXPECT_EQ(f.header[2], "Right|more") << "split at the first two bars only";
    EXPECT_EQ(f.footer[0], "Page #");
    EXPECT_EQ(f.footer[1], "Total");
    EXPECT_EQ(f.footer[2], "") << "one bar: the right part is empty";
}

TEST(SettingsFile, FitAndScale)
{
    struct Case {
        uint32_t fit;
        uint16_t scale;
        uint16_t fitToPage, percent;
    };
    // With neither of the two top bits the scale decides: 0 and 100 give 256 at 100 percent,
    // another scale gives 260 and is held between 15 and 1000. Both bits give 257, only the lower
    // 258, only the upper 259; there a scale of 0 reads as 100, and 50 is kept.
    const Case cases[] = {
        {0, 5, 260, 15},  {0, 2000, 260, 1000},       {0, 0, 256, 100},           {0, 100, 256, 100},
        {0, 75, 260, 75}, {0xC0000000u, 0, 257, 100}, {0x40000000u, 50, 258, 50}, {0x80000000u, 0, 259, 100},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> r = Record("", "", c.fit, c.scale);
        PRSettingsFile f;
        ASSERT_TRUE(PRReadSettingsFile(r.data(), r.size(), &f));
        EXPECT_EQ(f.fitToPage, c.fitToPage) << std::hex << c.fit << " " << std::dec << c.scale;
        EXPECT_EQ(f.scalePercent, c.percent) << c.scale;
    }
}

TEST(SettingsFile, PrintWhatAndPrintRange)
{
    // 0x100 alone changes nothing against 0; it matters only together with 0x200, where it turns
    // 258 into 256.
    const std::pair<uint16_t, uint16_t> whats[] = {{0, 257}, {0x100, 257}, {0x300, 256}, {0x200, 258}};
    for (auto [bits, what] : whats) {
        std::vector<uint8_t> r = Record("", "");
        Put(r, 40, bits, 2);
        // With empty texts the trailing fields start at 42 + 2, and the corners of the range are
        // 13 and 17 bytes further on. 2 | 3 << 16 is column 2, row 3.
        Put(r, 42 + 2 + 13, 2 | 3u << 16, 4);
        Put(r, 42 + 2 + 17, 5 | 9u << 16, 4);
        PRSettingsFile f;
        ASSERT_TRUE(PRReadSettingsFile(r.data(), r.size(), &f));
        EXPECT_EQ(f.printWhat, what) << bits;
        ASSERT_TRUE(f.printRange.present);
        EXPECT_EQ(f.printRange.firstColumn, 2);
        EXPECT_EQ(f.printRange.firstRow, 3);
        EXPECT_EQ(f.printRange.lastColumn, 5);
        EXPECT_EQ(f.printRange.lastRow, 9);
    }
}

TEST(SettingsFile, RecordsThatWouldBeReadPastTheirEndAreRefused)
{
    std::vector<uint8_t> full = Record("", "");
    std::fill(full.begin() + 42, full.end(), 'x');  // no terminator at all
    std::vector<uint8_t> noFooterEnd = Record("", "");
    // Byte 42 stays zero and ends an empty header, so here it is the footer that never ends.
    std::fill(noFooterEnd.begin() + 43, noFooterEnd.end(), 'x');
    // Texts that end so late that the scale and print range would lie past the record.
    const std::string late(kPRSettingsFileBytes - 42 - 2 - 20, 'h');
    std::vector<uint8_t> tooLate = Record(late.substr(0, late.size()), "");
    const std::string fits(kPRSettingsFileBytes - 42 - 2 - 21, 'h');
    const std::vector<uint8_t> justFits = Record(fits, "");
    const std::vector<uint8_t> shortFile(kPRSettingsFileBytes - 1, 0);
    PRSettingsFile f;
    // Set beforehand, to show that a refused read leaves the caller's result untouched.
    f.header[0] = "kept";
    EXPECT_FALSE(PRReadSettingsFile(full.data(), full.size(), &f));
    EXPECT_FALSE(PRReadSettingsFile(noFooterEnd.data(), noFooterEnd.size(), &f));
    EXPECT_FALSE(PRReadSettingsFile(tooLate.data(), tooLate.size(), &f));
    EXPECT_FALSE(PRReadSettingsFile(shortFile.data(), shortFile.size(), &f));
    EXPECT_FALSE(PRReadSettingsFile(nullptr, 0, &f));
    EXPECT_EQ(f.header[0], "kept") << "a refusal gives nothing";
    EXPECT_TRUE(PRReadSettingsFile(justFits.data(), justFits.size(), &f));
    EXPECT_EQ(f.header[0], fits);
}

}  // namespace
