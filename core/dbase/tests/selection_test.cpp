// Selections of the database engine: the condition each kind of criteria cell makes, counted
// through the database count @function over a table of every kind of field value.
#include "testsupport/atfunc/sheet_fixture.h"

#include "core/dbase/dbase.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmvalueconv.h"
#include "testsupport/atfunc/plain_values.h"

#include <string>

namespace {

class SelectionTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        FMSetValueConvHooks(&kPlainValues);
        FMSetEvalHooks(&kHooks);
        // Field values B2..B11: texts, numbers, a text that reads as one, ERR, NA and an empty
        // text, which counts as a value.
        Put({"B1 'Field", "B2 '<", "B3 'abc", "B4 'ab", "B5 '=", "B6 5", "B7 '5", "B8 7", "B9 #ERR",
             "B10 #NA", "B11 '", "C1 'Field"});
    }
    void TearDown() override
    {
        FMSetEvalHooks(nullptr);
        FMSetValueConvHooks(nullptr);
        SheetTest::TearDown();
    }

    // The records whose field meets the criteria cell C2 under the name in C1.
    std::string Count(const char* condition)
    {
        Put({(std::string("C2 ") + condition).c_str()});
        return Eval("@DCOUNT(B1..B11;0;C1..C2)");
    }

    static constexpr FMEvalHooks kHooks{.fieldCell = DBFieldCell,
                                        .recordOffset = DBCurrentRecordOffset,
                                        .criteriaArgs = DBCriteriaArgs,
                                        .forEachFieldValue = DBForEachFieldValue};
};

TEST_F(SelectionTest, EachKindOfCriteriaCell)
{
    struct {
        const char* condition;
        const char* count;
    } cases[] = {
        // A label without an operator: equal, without regard to case, with wildcards.
        {"'abc", "1"},
        {"'ABC", "1"},
        {"'a*", "2"},
        {"'a?", "1"},
        // An operator alone is the text itself.
        {"'<", "1"},
        {"'=", "1"},
        // Not equal to a text, and "~" alone: every other text (the empty one too, and not).
        {"'<>abc", "5"},
        {"'~abc", "5"},
        {"'~", "5"},
        // A number after an operator: numbers and texts that read as one (the empty text as 0);
        // ERR and NA are unequal to it.
        {"'<>5", "4"},
        {"'=5", "2"},
        {"'>5", "1"},
        {"'>=5", "3"},
        // A text after an ordering: the texts that sort before it.
        {"'<b", "6"},
        // A number cell, and ERR and NA cells, which meet the same.
        {"5", "2"},
        {"#ERR", "1"},
        {"#NA", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Count(c.condition), c.count) << c.condition;
}

// The rows of a criteria range: conditions of a row together, any row; a blank row adds no
// alternative; a column whose name is no field imposes nothing.
TEST_F(SelectionTest, RowsAndColumnsOfACriteriaRange)
{
    Put({"D1 'Field", "E1 'Other", "D2 'a*", "E2 'x", "D4 '5", "F1 'Field", "F2 '>=5", "G1 'Field",
         "G2 '<=5"});
    EXPECT_EQ(Eval("@DCOUNT(B1..B11;0;D1..D4)"), "3") << "a*, or the text 5";
    EXPECT_EQ(Eval("@DCOUNT(B1..B11;0;D1..D3)"), "2");
    EXPECT_EQ(Eval("@DCOUNT(B1..B11;0;E1..E2)"), "10");
    EXPECT_EQ(Eval("@DCOUNT(B1..B11;0;F1..G2)"), "2") << "5 and the text 5";
    EXPECT_EQ(Eval("@DCOUNT(B1..B11;0;F1..F1)"), "ERR") << "no row below the names";
}

}  // namespace
