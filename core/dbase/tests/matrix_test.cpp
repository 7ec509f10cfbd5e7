// Criteria matrices as queries and criteria text as matrices: columns are alternatives and rows
// their conditions, an empty place takes the entry to its left, a matrix extract answers the
// full output with a warning; text compiles into entries with fields, operators and values.
#include "core/dbase/tests/query_fixture.h"

#include "core/dbase/dbhandlecode.h"
#include "core/dbase/dqc/dqc.h"

#include <cstring>

namespace {

// The query definition's fields: Region (text), Amount, Units, Name (text), and the cells of
// the table's first record by their names.
uint32_t Fields(void*, uint32_t request, uintptr_t a, uintptr_t b, uintptr_t c)
{
    static const struct {
        uint32_t handle;
        const char* name;
        const char* cell;
        bool text;
    } kFields[] = {{1, "Region", "C3", true},
                   {2, "Amount", "D3", false},
                   {3, "Units", "E3", false},
                   {4, "Name", "B3", true}};
    for (const auto& f : kFields) {
        if (request == 8 && f.handle == a) {
            std::strcpy(reinterpret_cast<char*>(b), f.name);
            *reinterpret_cast<uint32_t*>(c) = f.text;
            return 0;
        }
        const char* name = reinterpret_cast<const char*>(a);
        if (request == 1 && (!std::strcmp(name, f.name) || !std::strcmp(name, f.cell))) {
            *reinterpret_cast<uint32_t*>(b) = f.handle;
            return 0;
        }
    }
    if (request == 2) {
        *reinterpret_cast<CMCellAddr*>(a) = 0;
        return 0;
    }
    return kDBErrNoField;
}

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
    DBCriteriaMatrices matrices{matrix_, 0, nullptr, Fields};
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

TEST_F(MatrixTest, CriteriaTextBecomesEntries)
{
    ASSERT_EQ(DBEvalText(nullptr, Fields, "D3>5#AND#C3=\"east\"", 81, &matrix_), 0u);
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
    ASSERT_EQ(DBEvalText(nullptr, Fields, "#NOT#(D3>5)#OR#E3=2", 81, &matrix_), 0u);
    ASSERT_EQ(DQC_GetMatrixInfo(matrix_, nullptr, &rows, &columns, nullptr, nullptr), 0u);
    EXPECT_EQ(columns, 2u);
    DQACritEntry e{};
    ASSERT_EQ(DQC_GetDQACell(matrix_, 1, 1, &e), 0u);
    EXPECT_STREQ(e.op, "<=");
    // Text that does not compile is refused.
    uint32_t none = 0;
    EXPECT_NE(DBEvalText(nullptr, Fields, "D3>>", 81, &none), 0u);
    EXPECT_EQ(none, 0u);
}

}  // namespace
