// Sheets named in addresses: the store keeps the names that the sheet-name routines give it.
#include "testsupport/formula/formula_fixture.h"

#include "core/formula/fmsheetname.h"

namespace {

class SheetNameTest : public FormulaTest {
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        ASSERT_EQ(CMSetSheetName("Sales", 1, 0, 0), 0u);
    }
};

TEST_F(SheetNameTest, ANamedSheetStandsForItsLetters)
{
    Compiled c = Compile("Sales:B7+$sales:$B$7");
    ASSERT_EQ(c.result, 0u);
    const uint8_t expected[] = {kFMOpCell, 0x07, 6, 0, 1, 1, kFMOpCell, 0x00, 6, 0, 1, 1, kFMOpAdd, kFMOpEnd};
    ASSERT_EQ(c.code.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(c.code.data(), expected, sizeof expected), 0);
    // A name that no sheet has is no sheet part; then no range name either.
    EXPECT_EQ(Compile("Costs:B7").result, kFMCompileSyntax);

    char buffer[32];
    char* p = buffer;
    FMWriteCellAddress(0x07, CMAddrMake(1, 6, 1), 0, 0, &p, 0x100);
    *p = '\0';
    EXPECT_STREQ(buffer, "Sales:B7");
    p = buffer;
    FMWriteCellAddress(0x07, CMAddrMake(1, 6, 1), 0, 0, &p, 0);
    *p = '\0';
    EXPECT_STREQ(buffer, "B:B7");
}

}  // namespace
