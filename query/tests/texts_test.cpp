// The text services of the query tables: formula starts, table references split into their
// parts, tables added by range name, and field names in the forms criteria use.
#include "query/tests/query_fixture.h"

#include "core/cellmgr/cmnames.h"

namespace {

// Adds nothing to its base; it gives these tests a suite name of their own.
class TextsTest : public DefinitionTest {};

TEST_F(TextsTest, AReferenceSplitsIntoFileTableAndField)
{
    struct Case {
        const char* text;
        bool wantField;
        // A null stands for a part that is not there; the string comparison takes two nulls as
        // equal.
        const char *file, *table, *field;
    } cases[] = {
        {"<<sales.wk4>>B2..E8", false, "<<sales.wk4>>", "B2..E8", nullptr},
        {"ORDERS.AMOUNT", true, nullptr, "ORDERS", "AMOUNT"},
        {"<<a>b.wk4>>T.F.G", true, "<<a>b.wk4>>", "T.F", "G"},
        {"AMOUNT", true, nullptr, "AMOUNT", "AMOUNT"},
    };
    for (const Case& k : cases) {
        char buffer[64];
        const char *file, *table, *field = nullptr;
        ASSERT_EQ(
            DQSplitTableName(k.text, buffer, &file, &table, k.wantField ? &field : nullptr, sizeof buffer),
            0u)
            << k.text;
        // The file part ends at the double bracket, so the single one in a>b stays in it. The last
        // dot splits off the field: T.F.G gives T.F and G. A name without a dot serves as both
        // table and field.
        EXPECT_STREQ(file, k.file) << k.text;
        EXPECT_STREQ(table, k.table) << k.text;
        EXPECT_STREQ(field, k.field) << k.text;
    }
    char small[8];
    const char *file, *table;
    // The file part alone has 13 characters, more than the 8 there is room for.
    EXPECT_EQ(DQSplitTableName("<<sales.wk4>>B2", small, &file, &table, nullptr, sizeof small),
              kDCLErrTextRoom);
    std::string longer(791, 'x');
    char room[1000];
    // Refused although the buffer would hold it, so the text has a length limit of its own.
    EXPECT_EQ(DQSplitTableName(longer.c_str(), room, &file, &table, nullptr, sizeof room), kDCLErrTextRoom);
}

TEST_F(TextsTest, FormulaStartsAndFieldNameForms)
{
    for (const char* text : {"@SUM(A1)", "+A1", "#NOT#x", "(1)", "-2", "=3"})
        EXPECT_EQ(DQIsFormulaStart(text), 1u);
    // The start decides: 1+2 begins with a digit and is no formula.
    for (const char* text : {"Amount", "", "1+2"}) EXPECT_EQ(DQIsFormulaStart(text), 0u);
    // A table added by its range name; its fields named with the file in form 3.
    CMRefRecord r;
    CMRefMakeRange(&r, At("B2"), At("E8"));
    CMRefHandle h = 0;
    ASSERT_EQ(CMNameDefine("SALES", &r, CMRefRangeFile(&r), &h, 1), 0u);
    ASSERT_EQ(DCLNewQuery(c_), 0u);
    DCLTableEntry* entry = nullptr;
    ASSERT_EQ(DQAddTableByName(c_, "SALES", nullptr, &entry), 0u);
    EXPECT_STREQ(entry->rangeName, "SALES");
    // The name covers columns B to E, which makes four fields.
    EXPECT_EQ(c_->current->fieldCount, 4u);
    EXPECT_EQ(DQAddTableByName(c_, "NOSUCH", nullptr, &entry), kDCLErrNotFound);
    char name[800];
    ASSERT_EQ(DQFieldNameText(c_, Field("Units"), name, sizeof name, 3), 0u);
    EXPECT_STREQ(name, "<<BOOK1>>SALES.Units");
    ASSERT_EQ(DQFieldNameText(c_, Field("Units"), name, sizeof name, 2), 0u);
    EXPECT_STREQ(name, "Units");
    // The name Units is short, yet room of 789 is refused where 800 was enough: the room is
    // checked against a fixed minimum and not against the name.
    EXPECT_EQ(DQFieldNameText(c_, Field("Units"), name, 789, 2), kDCLErrTextRoom);
}

}  // namespace
