// Criteria matrices as queries and criteria text as matrices: columns are alternatives and rows
// their conditions, an empty place takes the entry to its left, a matrix extract answers the
// full output with a warning; text compiles into entries with fields, operators and values.
#include "core/dbase/tests/query_fixture.h"

#include "core/dbase/dbhandlecode.h"
#include "core/dbase/dqc/dqc.h"

#include <cstring>

namespace {

class MatrixTest : public QueryTest {
protected:
    void TearDown() override
    {
        if (matrix_) DQC_DeleteMatrix(&matrix_);
        QueryTest::TearDown();
    }
    void Entry(uint32_t row, uint32_t column, uint32_t field, const char* op, const char* value)
    {
        DQACritEntry e{};
        e.leftKind = kDQAFieldHandleOperand;
        e.leftValue = field;
        std::strcpy(e.op, op);
        e.rightKind = kDQATextOperand;
        e.rightValue = reinterpret_cast<uintptr_t>(value);
        ASSERT_EQ(DQC_SetDQACell(matrix_, row, column, &e), 0u);
    }
    uint32_t matrix_ = 0;
};

TEST_F(MatrixTest, ColumnsAreAlternativesAndEmptyPlacesTakeTheirLeft)
{
    // (1, 2) is empty and takes Region = east: (east and Units < 4) or (east and Amount > 6).
    ASSERT_EQ(DQC_CreateMatrix(81, &matrix_, 2, 2), 0u);
    for (int i = 0; i < 2; ++i) DQC_AddRow(matrix_, 0), DQC_AddColumn(matrix_, 0);
    Entry(1, 1, 1, "=", "east");
    Entry(2, 1, 3, "<", "4");
    Entry(2, 2, 2, ">", "6");
    Put({"H20 'Name"});
    CMRefRecord output = Range("H20", "H20");
    DBCriteriaMatrices matrices{matrix_, 0, nullptr, MatrixFields};
    DBQuery q = Query(&output, nullptr);
    q.criteriaKind = kDBCriteriaMatrices;
    q.matrices = &matrices;
    ASSERT_EQ(DBRunQueryOp(kDBQueryMatrixExtract, &q), 0u);
    EXPECT_EQ(Column("H21"), (Names{"\"apple\"", "\"plum\"", "\"Apricot\""}));
    // A full output is a warning for a matrix extract, the records written staying.
    CMRefRecord one = Range("H20", "H21");
    q.output = &one;
    EXPECT_EQ(DBRunQueryOp(kDBQueryMatrixExtract, &q), kDBWarnOutputFull);
    EXPECT_EQ(q.count, 1u);
    EXPECT_EQ(Shown(At("H21")), "\"apple\"");
}

TEST_F(MatrixTest, ATextOfAnyLengthIsMatchedAsWritten)
{
    // "Apricot" has seven characters: the length of a number's bytes with its terminator.
    struct Case {
        const char* value;
        Names names;
    } cases[] = {{"Apricot", {"\"Apricot\""}}, {"kiwi", {"\"kiwi\""}}, {"a*", {"\"apple\"", "\"Apricot\""}}};
    Put({"H20 'Name"});
    for (const Case& c : cases) {
        ASSERT_EQ(DQC_CreateMatrix(81, &matrix_, 1, 1), 0u);
        DQC_AddRow(matrix_, 0), DQC_AddColumn(matrix_, 0);
        Entry(1, 1, 4, "=", c.value);
        CMRefRecord output = Range("H20", "H30");
        DBCriteriaMatrices matrices{matrix_, 0, nullptr, MatrixFields};
        DBQuery q = Query(&output, nullptr);
        q.criteriaKind = kDBCriteriaMatrices;
        q.matrices = &matrices;
        ASSERT_EQ(DBRunQueryOp(kDBQueryMatrixExtract, &q), 0u) << c.value;
        EXPECT_EQ(Column("H21"), c.names) << c.value;
        DQC_DeleteMatrix(&matrix_);
        for (uint32_t row = 20; row < 30; ++row) CMCellErase(CMAddrMake(7, row, 0), 1);
    }
}

// A value written as a formula is matched as the text it gives, which may be a literal of the
// formula's own code.
TEST_F(MatrixTest, AFormulasTextIsMatchedAsTheTextItGives)
{
    ASSERT_EQ(DBEvalText(nullptr, MatrixFields, "B3=+\"kiwi\"#OR#B3=+\"plum\"", 81, &matrix_), 0u);
    Put({"H20 'Name"});
    CMRefRecord output = Range("H20", "H30");
    DBCriteriaMatrices matrices{matrix_, 0, nullptr, MatrixFields};
    DBQuery q = Query(&output, nullptr);
    q.criteriaKind = kDBCriteriaMatrices;
    q.matrices = &matrices;
    ASSERT_EQ(DBRunQueryOp(kDBQueryMatrixExtract, &q), 0u);
    EXPECT_EQ(Column("H21"), (Names{"\"plum\"", "\"kiwi\""}));
}

TEST_F(MatrixTest, CriteriaTextBecomesEntries)
{
    ASSERT_EQ(DBEvalText(nullptr, MatrixFields, "D3>5#AND#C3=\"east\"", 81, &matrix_), 0u);
    uint32_t tag, rows, columns;
    ASSERT_EQ(DQC_GetMatrixInfo(matrix_, &tag, &rows, &columns, nullptr, nullptr), 0u);
    EXPECT_EQ(tag, 81u);
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(columns, 1u);
    struct Expected {
        uint32_t row, field;
        const char* op;
        const char* value;
    } entries[] = {{1, 2, ">", "5"}, {2, 1, "=", "east"}};
    for (const Expected& x : entries) {
        DQACritEntry info{};
        ASSERT_EQ(DQC_GetDQACellInfo(matrix_, x.row, 1, &info), 0u);
        std::vector<char> value(info.rightLength + 1);
        DQACritEntry e{};
        e.rightLength = info.rightLength;
        e.rightValue = reinterpret_cast<uintptr_t>(value.data());
        ASSERT_EQ(DQC_GetDQACell(matrix_, x.row, 1, &e), 0u);
        EXPECT_EQ(e.leftValue, x.field) << x.row;
        EXPECT_STREQ(e.op, x.op) << x.row;
        EXPECT_STREQ(value.data(), x.value) << x.row;
    }
    DQC_DeleteMatrix(&matrix_);
    // A negated comparison takes the opposite operator; alternatives go to columns.
    ASSERT_EQ(DBEvalText(nullptr, MatrixFields, "#NOT#(D3>5)#OR#E3=2", 81, &matrix_), 0u);
    ASSERT_EQ(DQC_GetMatrixInfo(matrix_, nullptr, &rows, &columns, nullptr, nullptr), 0u);
    EXPECT_EQ(columns, 2u);
    DQACritEntry e{};
    ASSERT_EQ(DQC_GetDQACell(matrix_, 1, 1, &e), 0u);
    EXPECT_STREQ(e.op, "<=");
    // Text that does not compile is refused.
    uint32_t none = 0;
    EXPECT_NE(DBEvalText(nullptr, MatrixFields, "D3>>", 81, &none), 0u);
    EXPECT_EQ(none, 0u);
}

}  // namespace
