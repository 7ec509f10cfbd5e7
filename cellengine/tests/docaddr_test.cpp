// Addresses and ranges of a document: plain ranges of a file, cell kinds, the last cell in use,
// protection tests of blocks, a block after its subtotals, the remembered selection, address text
// and the walk over a file's names.
#include "cellengine/cedocaddr.h"
#include "cellengine/cenames.h"
#include "cellengine/cesheet.h"
#include "testsupport/engine/folder_fixture.h"

#include <string>
#include <vector>

namespace {

using DocAddrTest = FolderTest;

TEST_F(DocAddrTest, PlainRangesAndTheKindsOfCells)
{
    CMRefRecord r;
    CMRefMakeRangeInFile(&r, CMAddrMake(1, 2, 0), CMAddrMake(3, 4, 1), 7);
    EXPECT_EQ(r.kind, kCMRefPlainRange);
    EXPECT_EQ(r.flags, 0xFF);
    EXPECT_EQ(r.fileId, 7);
    EXPECT_EQ(CERefIsNameKind(&r), 0u);
    Number(0, 0, 0, 1);
    Formula(1, 0, 0, "+A1");
    // The four cells are written in four ways: number, formula, NA and label. Column 4 stays
    // unwritten, so its expected kind 0 is that of an empty cell.
    CECellValue na{};
    na.kind = kCEValueNA;
    CESetCellValue(doc_, &na, 2, 0, 0);
    CESetLabel(doc_, std::vector<uint16_t>{3, 0, 0}.data(), "x", false, false);
    const struct {
        uint16_t column;
        uint32_t kind;
    } cases[] = {{0, 1}, {1, 2}, {2, 128}, {3, 16}, {4, 0}};
    for (const auto& c : cases) {
        CEFileCellAddr cell{CMAddrMake(c.column, 0, 0), uint16_t(folder_->fileId)};
        EXPECT_EQ(CECellValueKind(cell), c.kind) << c.column;
    }
}

TEST_F(DocAddrTest, TheLastCellInUseOfASheet)
{
    // The two cells lie on sheet 1 at column 4, row 9 and column 2, row 20. The expected answer
    // (4, 20, 1) joins the larger column of one with the larger row of the other, a corner where
    // neither cell stands.
    Number(4, 9, 1, 1);
    Number(2, 20, 1, 1);
    uint16_t found[3] = {};
    ASSERT_EQ(CEFindCell(doc_, 0, 0, 1, 9, found), 0u);
    EXPECT_EQ(std::vector<uint16_t>(found, found + 3), (std::vector<uint16_t>{4, 20, 1}));
    EXPECT_NE(CEFindCell(doc_, 0, 0, 1, 3, found), 0u) << "a mode the store does not know";
}

TEST_F(DocAddrTest, BlocksAreTestedForProtection)
{
    static CESheetServices services;
    services.rangeProtected = [](const CEDocument*, const uint16_t e[6]) -> uint32_t {
        return e[0] <= 2 && e[3] >= 2 && e[1] <= 2 && e[4] >= 2 ? 1u : 0u;  // C3
    };
    CESetSheetServices(&services);
    EXPECT_EQ(CECellOutOfBounds(doc_, 2, 2, 0), 1u);
    EXPECT_EQ(CECellOutOfBounds(doc_, 1, 2, 0), 0u);
    EXPECT_EQ(CERangeOutOfBounds(doc_, 0, 0, 0, 5, 5, 0), 1u);
    // The services go before the test ends. The same cell that was refused above now counts as in
    // bounds.
    CESetSheetServices(nullptr);
    EXPECT_EQ(CECellOutOfBounds(doc_, 2, 2, 0), 0u);
}

TEST_F(DocAddrTest, ABlockStartsAfterItsLastSubtotal)
{
    for (uint16_t row = 0; row < 6; ++row) Number(0, row, 0, row);
    // The formula replaces the number in row 2, so the block 0..5 is expected to start at row 3.
    // The call moves the corner in place.
    Formula(0, 2, 0, "@SUBTOTAL(9;A1..A2)");
    uint16_t first[3] = {0, 0, 0}, last[3] = {0, 5, 0};
    ASSERT_EQ(CERangeTestAndNormalize(doc_, first, last), 1u);
    EXPECT_EQ(first[1], 3);
    EXPECT_EQ(last[1], 5);
    // The first corner is by now (0, 3, 0), so this block spans columns 0..1 and rows 3..5.
    uint16_t wide[3] = {1, 5, 0};
    EXPECT_EQ(CERangeTestAndNormalize(doc_, first, wide), 0u) << "several rows and columns";
}

TEST_F(DocAddrTest, TheSelectionAndAddressTextOfADocument)
{
    // The corners are given in reverse, the larger column and row first, to show that remembering
    // does not sort them.
    const uint16_t e[6] = {3, 4, 1, 1, 2, 1};
    RGcRange* r = Range(e);
    CEFileCellAddr first = CERememberSelection(doc_, r);
    EXPECT_TRUE(doc_->hasSelection);
    EXPECT_EQ(first.address, CMAddrMake(3, 4, 1)) << "the corners as they were given";
    delete r;
    CMRefRecord out;
    // The text names no sheet; the 1 passed here supplies it for both corners.
    ASSERT_EQ(CEParseRangeText(doc_, "B2..C3", 1, &out), 1u);
    EXPECT_EQ(out.fileId, folder_->fileId);
    EXPECT_EQ(out.first, CMAddrMake(1, 1, 1));
    EXPECT_EQ(out.last, CMAddrMake(2, 2, 1));
    EXPECT_EQ(CEParseRangeText(doc_, "B2 and more", 1, &out), 0u);
    EXPECT_EQ(CEParseRangeText(doc_, "nothing", 0, &out), 0u);
}

TEST_F(DocAddrTest, TheNamesOfAFileAreWalked)
{
    const uint16_t a[6] = {0, 0, 0, 0, 0, 0}, b[6] = {1, 1, 0, 1, 1, 0};
    CENameDefineExtent(folder_, "FIRST", a);
    CENameDefineExtent(folder_, "SECOND", b);
    // This name has the same extent as FIRST but belongs to the other file, so the walk must leave
    // it out.
    CENameDefineExtent(other_, "ELSEWHERE", a);
    std::vector<std::string> seen;
    CEForEachName(
        folder_->fileId,
        [](const char* text, CMRefHandle, void* user) {
            // Returning false lets the walk go on, as SECOND still arrives after FIRST.
            static_cast<std::vector<std::string>*>(user)->push_back(text);
            return false;
        },
        &seen);
    EXPECT_EQ(seen, (std::vector<std::string>{"FIRST", "SECOND"}));
}

}  // namespace
