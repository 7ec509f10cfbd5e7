// The array transfer of range objects: element order of a 3-D block, cell and formula texts,
// numbers written back, blocks that do not fit the range, refusals of the data entry.
#include "cellengine/cerangearray.h"
#include "testsupport/engine/folder_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string g_entered;  // the texts the data entry took, each followed by '|'

// Stands in for the data entry of a sheet. Each accepted text is logged as column, row, sheet and
// text, for example "1,1,0=12|" for 12 typed in B2.
const CESheetServices kServices{
    .enterText =
        [](const CEDocument*, const CEFileCellAddr& cell, const char* text) {
            // Raised before the text is logged, so a refused entry leaves no trace in g_entered.
            if (std::strcmp(text, "refuse") == 0) TKThrow(kCEErrCellProtected);
            g_entered += std::to_string(CMAddrColumn(cell.address)) + "," +
                         std::to_string(CMAddrRow(cell.address)) + "," +
                         std::to_string(CMAddrSheet(cell.address)) + "=" + text + "|";
        },
};

// Blocks travel as integers in the payload of a value record. A test owns the block that Read or
// TextBlock gives it and hands it to Free, also after a Write, which leaves the block to its
// caller.
class RangeArrayTest : public FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        g_entered.clear();
        CESetSheetServices(&kServices);
    }
    void TearDown() override
    {
        // The services are set globally, so they are taken away before the base fixture is torn
        // down and don't reach other tests.
        CESetSheetServices(nullptr);
        FolderTest::TearDown();
    }
    static void* Read(RGcRange* r, uint32_t kind)
    {
        TKValue args[2];
        TKValueInitRecord(&args[0]);
        TKValueInitRecord(&args[1]);
        args[0].payload = kind;
        args[0].type = kTKValLong;
        RGRangeReadArray(r, args);
        return reinterpret_cast<void*>(args[1].payload);
    }
    static void Write(RGcRange* r, void* block)
    {
        TKValue arg;
        TKValueInitRecord(&arg);
        arg.payload = reinterpret_cast<uintptr_t>(block);
        RGRangeWriteArray(r, nullptr, &arg);
    }
    static void Free(void* block)
    {
        TKValue arg;
        TKValueInitRecord(&arg);
        arg.payload = reinterpret_cast<uintptr_t>(block);
        RGRangeFreeArray(nullptr, nullptr, &arg);
    }
    static RGArrayHeader Header(const void* block)
    {
        RGArrayHeader h;
        std::memcpy(&h, block, sizeof h);
        return h;
    }
    // A text block of the given elements (null where the text is null).
    static void* TextBlock(std::initializer_list<const char*> texts)
    {
        uint32_t n = uint32_t(texts.size());
        // The layout is the header followed by one 8-byte slot per element: four texts take 20 +
        // 32 = 52 bytes, plus a separate copy of each text.
        auto* block = static_cast<uint8_t*>(std::malloc(kRGArrayHeaderSize + n * 8));
        RGArrayHeader h{kRGArrayHeaderSize, 0, n, n, 1, 1};
        std::memcpy(block, &h, sizeof h);
        uint32_t k = 0;
        for (const char* t : texts) {
            char* copy = t ? strdup(t) : nullptr;
            // The slots start at byte 20, which is no multiple of 8, so the pointers are copied
            // bytewise instead of being stored through a typed pointer.
            std::memcpy(block + kRGArrayHeaderSize + 8 * k++, &copy, sizeof copy);
        }
        return block;
    }
};

TEST_F(RangeArrayTest, ElementsGoSheetBySheetColumnByColumnRowsFastest)
{
    // Each number spells its own place: 133 is sheet 1, column 3, row 3. A misplaced element
    // therefore shows where it came from.
    for (uint16_t s = 0; s < 2; ++s)
        for (uint16_t c = 1; c < 4; ++c)
            for (uint16_t r = 2; r < 4; ++r) Number(c, r, s, 100 * s + 10 * c + r);
    RGcRange* range = Make({3, 3, 1, 1, 2, 0});  // given from its far corner
    void* block = Read(range, kRGArrayNumbers);
    ASSERT_NE(block, nullptr);
    RGArrayHeader h = Header(block);
    EXPECT_EQ(h.headerSize, 20);
    EXPECT_EQ(h.numbers, 1);
    EXPECT_EQ(h.count, 12u);
    EXPECT_EQ(h.rows, 2u);
    EXPECT_EQ(h.columns, 3u);
    EXPECT_EQ(h.sheets, 2u);
    // The index is 6 * sheet + 2 * (column - 1) + (row - 2). Element 5 is column 3, row 3 of the
    // first sheet, and element 6 starts the second sheet with 112.
    const std::pair<uint32_t, double> cases[] = {{0, 12}, {1, 13}, {2, 22}, {5, 33}, {6, 112}, {11, 133}};
    for (auto [k, x] : cases) EXPECT_EQ(RGArrayNumber(block, k), x) << "element " << k;

    // Every element is replaced by its index and the header stays, so the block still fits the
    // range. After the write a cell holds its own element number.
    for (uint32_t k = 0; k < h.count; ++k) {
        double x = k;
        std::memcpy(static_cast<uint8_t*>(block) + kRGArrayHeaderSize + 8 * k, &x, sizeof x);
    }
    Write(range, block);
    Free(block);
    EXPECT_EQ(Value(1, 2, 0), 0);
    EXPECT_EQ(Value(1, 3, 0), 1);
    EXPECT_EQ(Value(2, 2, 0), 2);
    EXPECT_EQ(Value(1, 2, 1), 6);
    EXPECT_EQ(Value(3, 3, 1), 11);
}

TEST_F(RangeArrayTest, CellAndFormulaTexts)
{
    Number(0, 0, 0, 2.5);
    Formula(0, 1, 0, "+A1*2");
    CECellValue special{};
    special.kind = kCEValueErr;
    CESetCellValue(doc_, &special, 0, 2, 0);
    special.kind = kCEValueNA;
    CESetCellValue(doc_, &special, 0, 3, 0);
    CECellValue label{};
    label.kind = kCEValueString;
    label.payload.text = const_cast<char*>("tax");
    CESetCellValue(doc_, &label, 0, 4, 0);
    RGcRange* range = Make({0, 0, 0, 0, 5, 0});
    CECellValue computed{};
    // The read asks for a recalculation; +A1*2 then stands at 2.5 * 2 = 5, the text expected of
    // element 1.
    CEGetCellValueRecord(doc_, 1, 0, 0, nullptr, &computed, kCEReadRecalc);

    void* texts = Read(range, kRGArrayTexts);
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(Header(texts).numbers, 0);
    // The last cell of the range was never filled: it gives an empty text, not a null one. The two
    // loaded strings are released once compared.
    const char* shown[] = {"2.5", "5", CELoadString(0xC0202), CELoadString(0xC0201), "tax", ""};
    for (uint32_t k = 0; k < 6; ++k) EXPECT_STREQ(RGArrayText(texts, k), shown[k]) << "element " << k;
    TKResourceRelease(shown[2]);
    TKResourceRelease(shown[3]);
    Free(texts);

    void* formulas = Read(range, kRGArrayFormulas);
    ASSERT_NE(formulas, nullptr);
    EXPECT_STREQ(RGArrayText(formulas, 0), "");
    EXPECT_STREQ(RGArrayText(formulas, 1), "+A1*2");
    EXPECT_STREQ(RGArrayText(formulas, 4), "") << "a label has no formula text";
    Free(formulas);
}

TEST_F(RangeArrayTest, AnUnknownRequestMakesNoBlock)
{
    RGcRange* range = Make({0, 0, 0, 0, 0, 0});
    TKValue args[2];
    TKValueInitRecord(&args[0]);
    TKValueInitRecord(&args[1]);
    args[0].payload = 259;
    // A marker to show that the result is left untouched. Read can't be used here, since it sets
    // up the result record itself.
    args[1].payload = 77;
    RGRangeReadArray(range, args);
    EXPECT_EQ(args[1].payload, 77u);
    void* one = Read(range, kRGArrayTexts);
    EXPECT_EQ(Header(one).count, 1u);
    EXPECT_EQ(Header(one).sheets, 1u);
    Free(one);
    Free(nullptr);
}

TEST_F(RangeArrayTest, TextsAreEnteredAsTypedNullsAreSkippedAndARefusalEndsTheWrite)
{
    RGcRange* range = Make({1, 0, 0, 1, 3, 0});
    // One element for each row of B1..B4: the null is passed over, 12 goes into row 1, row 2
    // refuses, and "late" is never reached.
    void* block = TextBlock({nullptr, "12", "refuse", "late"});
    TKCaught caught = TKCatch([&] { Write(range, block); });
    EXPECT_EQ(caught.code, kCEErrCellProtected);
    // What was entered before the refusal stays; the write doesn't take it back.
    EXPECT_EQ(g_entered, "1,1,0=12|");

    g_entered.clear();
    // The mismatch is found before anything is entered: even the 12, which was accepted above, is
    // not logged this time.
    Write(Make({1, 0, 0, 1, 4, 0}), block);  // five cells: the count does not match
    EXPECT_EQ(g_entered, "");
    Free(block);
}

}  // namespace
