// The data-analysis routines on worksheet ranges: inverses that give the identity with their
// matrix, refused and singular sources, products; the regression's block against known data;
// one-, two- and three-input what-if tables with their inputs given back; the frequency
// distribution; the backsolver on a table of cases.
#include "testsupport/atfunc/sheet_fixture.h"

#include "core/dbase/doanalysis.h"
#include "core/dbase/doanalysis_internal.h"

#include <cmath>
#include <random>

namespace {

using Names = std::vector<std::string>;

// Puts numbers, labels and formulas into sheet cells, calls the DO routines on ranges of them, and
// reads the results back from the cells as numbers or shown text. The fixture's helpers do the
// writing and reading, and the tests compare what they return with values worked out by hand or by
// a simpler method. Steps within a test share one sheet, and later ones often reuse or overwrite
// cells left by earlier ones, so their order matters.
class AnalysisTest : public SheetTest {
protected:
    // What a column shows from a row down, a cell a line, to the first empty cell.
    static Names Column(const std::string& top)
    {
        Names out;
        // Adding one to an address moves one row down. Since the list runs to the first empty
        // cell, a result with a row too many fails the comparison as well.
        for (CMCellAddr a = At(top); CMCellTypeByte(a); ++a) out.push_back(Shown(a));
        return out;
    }
    static CMRefRecord Range(const std::string& first, const std::string& last)
    {
        CMRefRecord r;
        return *CMRefMakeRange(&r, At(first), At(last));
    }
    static double Value(CMCellAddr a)
    {
        // If no number is read, x stays NAN, which equals nothing and is near nothing, so the
        // expectation fails.
        double x = NAN;
        DOCellNumber(a, &x);
        return x;
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    static void PutNumber(CMCellAddr a, double x) { ASSERT_EQ(CMPutNumber(a, &x), 0u); }
    // A block of numbers from a cell, row by row.
    static void PutBlock(CMCellAddr a, uint32_t rows, uint32_t columns, const std::vector<double>& values)
    {
        // The values must hold rows times columns numbers: {4, 7, 2, 6} at A1 as 2 by 2 puts 7 in
        // B1 and 2 in A2.
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < columns; ++c)
                PutNumber(CMAddrMake(CMAddrColumn(a) + c, CMAddrRow(a) + r, CMAddrSheet(a)),
                          values[r * columns + c]);
    }
};

TEST_F(AnalysisTest, InverseTimesMatrixIsTheIdentity)
{
    PutBlock(At("A1"), 2, 2, {4, 7, 2, 6});
    // The target names only the top left cell; the inverse spreads from it over D1:E2.
    CMRefRecord source = Range("A1", "B2"), target = Range("D1", "D1");
    ASSERT_EQ(DOInvert(&source, &target), 0u);
    // The determinant is 4*6 - 7*2 = 10, so the inverse is {6, -7, -2, 4} divided by 10.
    const double expected[4] = {0.6, -0.7, -0.2, 0.4};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_NEAR(Value(CMAddrMake(3 + i % 2, i / 2, 0)), expected[i], 1e-15) << i;
    // Well-conditioned matrices on three sheets, inverted sheet by sheet: A A^-1 = I.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> entry(-1, 1);
    const uint32_t n = 6;
    // Adding n = 6 puts the diagonal between 5 and 7, while the five other entries of a row add up
    // to at most 5 in size, so the diagonal outweighs them.
    for (uint32_t s = 0; s < 3; ++s)
        for (uint32_t r = 0; r < n; ++r)
            for (uint32_t c = 0; c < n; ++c)
                PutNumber(CMAddrMake(c, 10 + r, s), entry(random) + (r == c ? n : 0));
    CMRefRecord a, inverse, product;
    CMRefMakeRange(&a, CMAddrMake(0, 10, 0), CMAddrMake(n - 1, 10 + n - 1, 2));
    CMRefMakeRange(&inverse, CMAddrMake(10, 10, 0), CMAddrMake(10, 10, 0));
    CMRefMakeRange(&product, CMAddrMake(20, 10, 0), CMAddrMake(20, 10, 0));
    ASSERT_EQ(DOInvert(&a, &inverse), 0u);
    // As a target one cell was enough; as a factor the reference has to cover the whole inverse on
    // all three sheets.
    CMRefMakeRange(&inverse, CMAddrMake(10, 10, 0), CMAddrMake(10 + n - 1, 10 + n - 1, 2));
    ASSERT_EQ(DOMultiply(&a, &inverse, &product), 0u);
    for (uint32_t s = 0; s < 3; ++s)
        for (uint32_t r = 0; r < n; ++r)
            for (uint32_t c = 0; c < n; ++c)
                EXPECT_NEAR(Value(CMAddrMake(20 + c, 10 + r, s)), r == c ? 1.0 : 0.0, 1e-12) << s << r << c;
}

TEST_F(AnalysisTest, MatricesThatAreRefused)
{
    // The second row is twice the first: 1*4 - 2*2 = 0.
    PutBlock(At("A1"), 2, 2, {1, 2, 2, 4});
    CMRefRecord singular = Range("A1", "B2"), target = Range("D1", "D1");
    EXPECT_EQ(DOInvert(&singular, &target), kDOErrSingular);
    CMRefRecord wide = Range("A1", "B1");
    EXPECT_EQ(DOInvert(&wide, &target), kDOErrNotSquare);
    // CC is column 81, so this is 81 by 81. Most of its cells are blank, yet the size is what must
    // be reported.
    CMRefRecord big = Range("A1", "CC81");
    EXPECT_EQ(DOInvert(&big, &target), kDOErrTooLarge);
    Put({"B2 'text"});
    EXPECT_EQ(DOInvert(&singular, &target), kDOErrNotNumber);
    CMRefRecord edge = Range("IV1", "IV1");
    // Numbers that can be inverted replace the label, leaving the target as the only reason to
    // refuse: IV is the last column, and the result needs two.
    PutBlock(At("A1"), 2, 2, {4, 7, 2, 6});
    EXPECT_EQ(DOInvert(&singular, &edge), kDOErrTargetOutside);
    // Products: 100 rows by 66 columns is past the limit, 99 is computed.
    CMRefRecord a = Range("A1", "BN100"), b = Range("A1", "BN66"), out = Range("CA1", "CA1");
    // BN is column 66, so 100 by 66 times 66 by 66 would give 6600 entries.
    EXPECT_EQ(DOMultiply(&a, &b, &out), kDOErrProductSize);
    CMRefRecord misfit = Range("A1", "B3");
    EXPECT_EQ(DOMultiply(&singular, &misfit, &out), kDOErrFactorsMisfit);
    PutBlock(At("A1"), 2, 2, {1e300, 0, 0, 1});
    CMRefRecord huge = Range("A1", "B2");
    // 1e300 squared is past the range of a double. The call still succeeds and only that entry
    // becomes ERR; CB2 is 0*0 + 1*1 = 1.
    ASSERT_EQ(DOMultiply(&huge, &huge, &out), 0u);
    EXPECT_EQ(Shown(At("CA1")), "ERR") << "an entry that overflows";
    EXPECT_EQ(Value(At("CB2")), 1.0);
}

TEST_F(AnalysisTest, RegressionAgainstKnownData)
{
    PutBlock(At("A1"), 4, 1, {1, 2, 3, 4});
    // These are exactly y = 2x + 1, so the constant is 1, the coefficient 2, both errors 0 and R
    // squared 1.
    PutBlock(At("B1"), 4, 1, {3, 5, 7, 9});
    const char* const labels[kDORegressionLabels] = {"Regression",     "Constant",     "Std error of Y",
                                                     "R squared",      "Observations", "Degrees of freedom",
                                                     "X coefficients", "Std errors"};
    CMRefRecord x = Range("A1", "A4"), y = Range("B1", "B4"), out = Range("D1", "D1");
    ASSERT_EQ(DORegression(&x, &y, &out, false, labels), 0u);
    EXPECT_EQ(Shown(At("E1")), "\"Regression\"");
    EXPECT_EQ(Shown(At("D9")), "\"Std errors\"");
    // With the block at D1, the single statistics stand in its fourth column, G, and the
    // coefficients and their errors in rows 8 and 9 from F on.
    EXPECT_NEAR(Value(At("G2")), 1, 1e-12);
    EXPECT_NEAR(Value(At("G3")), 0, 1e-12);
    EXPECT_NEAR(Value(At("G4")), 1, 1e-12);
    EXPECT_EQ(Value(At("G5")), 4);
    // Four observations less the coefficient and the constant leave 2.
    EXPECT_EQ(Value(At("G6")), 2);
    EXPECT_NEAR(Value(At("F8")), 2, 1e-12);
    EXPECT_NEAR(Value(At("F9")), 0, 1e-12);
    // The constant forced to zero: a degree of freedom more, R squared still about the mean.
    ASSERT_EQ(DORegression(&x, &y, &out, true, labels), 0u);
    EXPECT_EQ(Value(At("G2")), 0);
    EXPECT_EQ(Value(At("G6")), 3);
    // The sums are 3 + 10 + 21 + 36 = 70 and 1 + 4 + 9 + 16 = 30.
    EXPECT_NEAR(Value(At("F8")), 70.0 / 30.0, 1e-12);  // the sum of x y over the sum of x squared
    // The squares of y add up to 164, and 164 - 70*70/30 = 2/3 is left over; about the mean 6 they
    // are 9 + 1 + 1 + 9 = 20.
    EXPECT_NEAR(Value(At("G4")), 1 - (2.0 / 3.0) / 20, 1e-12);  // the squares left over those about 6
    // Data with noise against values worked out by hand: y = 1 + 2 x1 - x2 plus residuals.
    PutBlock(At("A20"), 5, 2, {1, 4, 2, 3, 3, 5, 4, 1, 5, 2});
    PutBlock(At("C20"), 5, 1, {-0.9, 2.1, 1.9, 8.2, 9.0});
    CMRefRecord x2 = Range("A20", "B24"), y2 = Range("C20", "C24"), out2 = Range("E20", "E20");
    ASSERT_EQ(DORegression(&x2, &y2, &out2, false, labels), 0u);
    // Both x columns have the mean 3 and y has 20.3 / 5 = 4.06. The block starts at E20, so the
    // constant is in H21 and the coefficients in G27 and H27.
    EXPECT_NEAR(Value(At("H21")) + Value(At("G27")) * 3 + Value(At("H27")) * 3, 4.06, 1e-12)
        << "the fit passes through the means";
    // Refused shapes.
    CMRefRecord two = Range("A1", "A2"), twoY = Range("B1", "B2");
    // Two observations less a coefficient and a constant leave no degree of freedom.
    EXPECT_EQ(DORegression(&two, &twoY, &out, false, labels), kDOErrNoFreedom);
    CMRefRecord many = Range("A1", "BY80"), manyY = Range("B1", "B80");
    EXPECT_EQ(DORegression(&many, &manyY, &out, false, labels), kDOErrXRange) << "blank cells are no numbers";
    // An output of more than one cell must hold the whole block, which reaches column G; D1:F9 is
    // a column short.
    CMRefRecord small = Range("D1", "F9");
    EXPECT_EQ(DORegression(&x, &y, &small, false, labels), kDOErrOutput);
    CMRefRecord shortY = Range("B1", "B3");
    EXPECT_EQ(DORegression(&x, &shortY, &out, false, labels), kDOErrYRange);
    CMRefRecord edge = Range("IS1", "IS1");
    CMRefRecord five = Range("A20", "B24");
    EXPECT_EQ(DORegression(&five, &y2, &edge, false, labels), 0u) << "column 253 plus 3 fits";
    CMRefRecord over = Range("IU1", "IU1");
    // IU is column 255, and three more columns would pass 256, the last.
    EXPECT_EQ(DORegression(&five, &y2, &over, false, labels), kDOErrTargetOutside);
}

TEST_F(AnalysisTest, WhatIfTablesGiveTheirInputsBack)
{
    // One input: D1; the collected cells B2 (twice the input) and C2 (the input plus one).
    Put({"D1 7", "B2 =+D1*2", "C2 =+D1+1", "A3 1", "A4 2", "A5 3"});
    CMRefRecord table = Range("A2", "C5"), input = Range("D1", "D1");
    // Each of A3:A5 goes into D1 in turn, and what B2 and C2 then show is stored in its row: input
    // 3 gives 6 and 4.
    ASSERT_EQ(DOWhatIf1(&table, &input), 0u);
    EXPECT_EQ(Column("B3"), (Names{"2", "4", "6"}));
    EXPECT_EQ(Column("C3"), (Names{"2", "3", "4"}));
    EXPECT_EQ(Value(At("D1")), 7) << "the input has its value back";
    EXPECT_EQ(Value(At("B2")), 14);
    CMRefRecord row = Range("A2", "C2");
    EXPECT_EQ(DOWhatIf1(&row, &input), kDOTableTooSmall);
    EXPECT_EQ(DOWhatIf1(nullptr, &input), kDOTableTooSmall);
    // Two inputs: the formula at the table's corner, input 1 down the column, input 2 along the row.
    Put({"E1 1", "E2 1", "A10 =+E1*10+E2", "A11 1", "A12 2", "B10 5", "C10 6"});
    CMRefRecord two = Range("A10", "C12"), in1 = Range("E1", "E1"), in2 = Range("E2", "E2");
    // A null third input asks for the two-input form. The formula is passed as the table itself,
    // whose top left cell holds it; B12 is 2*10 + 5 = 25.
    ASSERT_EQ(DOWhatIf23(&two, &in1, &in2, nullptr, &two), 0u);
    EXPECT_EQ(Column("B11"), (Names{"15", "25"}));
    EXPECT_EQ(Column("C11"), (Names{"16", "26"}));
    EXPECT_EQ(Value(At("E1")), 1);
    EXPECT_EQ(Value(At("E2")), 1);
    // Three inputs over two sheets: each sheet's corner gives input 3.
    Put({"E3 0", "F1 =+E1*100+E2*10+E3", "A20 1", "B:A20 2", "A21 1", "B:A21 1", "B20 3", "B:B20 3"});
    CMRefRecord three = Range("A20", "B:B21"), in3 = Range("E3", "E3"), formula = Range("F1", "F1");
    // The corners hold input 3 here, so the formula stands apart in F1. On the first sheet it
    // gives 1*100 + 3*10 + 1 = 131, and the second sheet's corner, 2, makes it 132.
    ASSERT_EQ(DOWhatIf23(&three, &in1, &in2, &in3, &formula), 0u);
    EXPECT_EQ(Value(At("B21")), 131);
    EXPECT_EQ(Value(At("B:B21")), 132);
    EXPECT_EQ(Value(At("E3")), 0);
}

TEST_F(AnalysisTest, FrequencyDistribution)
{
    Put({"A1 10", "A2 20", "A3 30", "C1 5", "C2 10", "C3 15", "C4 35", "C5 'x", "C7 #NA", "C8 #ERR"});
    CMRefRecord values = Range("C1", "C8"), bins = Range("A1", "A3");
    // A value equal to a limit belongs to that bin, so 5, 10 and NA make 3. Then come 15 alone,
    // nothing, and 35 with ERR above the last limit. The label and the blank C6 are not counted.
    ASSERT_EQ(DODistribution(&values, &bins), 0u);
    EXPECT_EQ(Column("B1"), (Names{"3", "1", "0", "2"})) << "NA in the first bin, ERR below the last";
    // A bin search against a walk along the bins, for 1 to 20 bins.
    for (uint32_t n = 1; n <= 20; ++n) {
        // Clears the column of counts, so that those read below come from this pass; 20 bins give
        // 21 counts, within the 25 rows.
        for (uint32_t i = 0; i < 25; ++i) CMCellErase(CMAddrMake(5, i, 0), 1);
        for (uint32_t i = 0; i < n; ++i) PutNumber(CMAddrMake(4, i, 0), 10.0 * (i + 1));
        // Gives 1, 5, 10, 16, 20, 25, 31 and so on up to 196, so some values fall exactly on a
        // limit and others between two.
        for (uint32_t i = 0; i < 40; ++i) PutNumber(CMAddrMake(6, i, 0), 5.0 * i + (i % 3 ? 0 : 1));
        CMRefRecord b = *CMRefMakeRange(&b, CMAddrMake(4, 0, 0), CMAddrMake(4, n - 1, 0));
        CMRefRecord v = *CMRefMakeRange(&v, CMAddrMake(6, 0, 0), CMAddrMake(6, 39, 0));
        ASSERT_EQ(DODistribution(&v, &b), 0u);
        for (uint32_t bin = 0; bin <= n; ++bin) {
            uint32_t expected = 0;
            for (uint32_t i = 0; i < 40; ++i) {
                double x = 5.0 * i + (i % 3 ? 0 : 1);
                // A bin takes what is above the limit before it, up to and including its own. With
                // two bins the counts are for x <= 10, 10 < x <= 20 and x > 20.
                double low = bin ? 10.0 * bin : -1e300, high = bin < n ? 10.0 * (bin + 1) : 1e300;
                if (x > low && x <= high) ++expected;
            }
            EXPECT_EQ(Value(CMAddrMake(5, bin, 0)), expected) << n << " bins, bin " << bin;
        }
    }
    CMRefRecord edge = Range("A65535", "A65536");
    // Two bins need three counts, and a third row from 65535 would be past the last, 65536.
    EXPECT_EQ(DODistribution(&values, &edge), kDOErrOutput);
    CMRefRecord sheets = Range("A1", "B:A3");
    EXPECT_EQ(DODistribution(&values, &sheets), kDOErrBinSheets);
}

TEST_F(AnalysisTest, BacksolverOnATableOfCases)
{
    struct Case {
        const char* id;
        std::initializer_list<const char*> cells;
        const char* formula;
        double wanted;
        const char* changing;
        uint32_t result;
        double solution;  // of A1
    } cases[] = {
        {"a square, to the whole number", {"A1 1", "B1 =+A1*A1"}, "B1", 4, "A1", 0, 2},
        {"a wanted 0 is absolute", {"A1 3", "B1 =+A1-1.5"}, "B1", 0, "A1", 0, 1.5},
        {"a line", {"A1 0", "B1 =+A1*3+4"}, "B1", 10, "A1", 0, 2},
        {"no solution", {"A1 1", "B1 =+A1*A1+1"}, "B1", 0, "A1", kDOErrNoSolution, NAN},
        {"a label to change", {"A1 'x", "B1 =+A1"}, "B1", 4, "A1", kDOErrChangeCell, NAN},
        {"a formula to change", {"A1 =+C9", "B1 =+A1"}, "B1", 4, "A1", kDOErrChangeCell, NAN},
        {"a constant to make", {"A1 1", "B1 5"}, "B1", 4, "A1", kDOErrMakeCell, NAN},
    };
    for (const Case& c : cases) {
        for (const char* cell : {"A1", "B1"}) CMCellErase(At(cell), 1);
        Put(c.cells);
        CMRefRecord changing = Range(c.changing, c.changing);
        // The codes tell apart which cell is unfit: kDOErrChangeCell for a label or formula where
        // the input should be, kDOErrMakeCell for a constant where the formula should be.
        EXPECT_EQ(DOBacksolveSearch(At(c.formula), c.wanted, &changing), c.result) << c.id;
        // NAN marks the cases that fail, for which A1 is not compared inside the loop.
        if (!std::isnan(c.solution)) {
            EXPECT_NEAR(Value(At("A1")), c.solution, 1e-9) << c.id;
        }
    }
    EXPECT_EQ(Value(At("A1")), 1) << "nothing changes a cell the search refuses";
    // Cells changed in proportion: C1:C3 hold 1, 2, 4 and the sum is to be 21.
    Put({"C1 1", "C2 2", "C3 4", "D1 =+C1+C2+C3"});
    CMRefRecord block = Range("C1", "C3");
    // The sum is 7 and is to be 21, so each cell is multiplied by 3, which keeps the proportions 1
    // : 2 : 4.
    ASSERT_EQ(DOBacksolveSearch(At("D1"), 21, &block), 0u);
    EXPECT_NEAR(Value(At("C1")), 3, 1e-9);
    EXPECT_NEAR(Value(At("C2")), 6, 1e-9);
    EXPECT_NEAR(Value(At("C3")), 12, 1e-9);
}

}  // namespace
