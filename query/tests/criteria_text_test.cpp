// The criteria tree without a window (loaded from a matrix, walked, changed, measured, written
// as text and filled into a new matrix), and a definition's criteria as text and without the
// entries of a table.
#include "query/tests/query_fixture.h"

#include "framework/kernel/tkresource.h"
#include "platform/win32/w32module.h"
#include "query/qbbtree.h"
#include "query/tests/criteria_matrix.h"
#include "testsupport/formula/english_texts.h"

namespace {

uint32_t gTexts = 0;

class CriteriaTextTest : public DefinitionTest {
protected:
    void SetUp() override
    {
        DefinitionTest::SetUp();
        gTexts = W32RegisterModule("QUERYEN.DLL", nullptr, 0);
        ASSERT_TRUE(AttachFormulaTexts(gTexts, std::string(VYN_SOURCE_ROOT) + "/resources/en/query.strings"));
        TKSetToolResModuleResolver(
            [](uint32_t toolId) { return toolId == kDQToolId ? gTexts : TKGetMainModule(); });
        tree_ = QbbCreate();
    }
    void TearDown() override
    {
        QbbDestroy(tree_);
        TKSetToolResModuleResolver(nullptr);
        W32UnregisterModule(gTexts);
        gTexts = 0;
        DefinitionTest::TearDown();
    }

    // The values of the nodes in walking order, each with its depth.
    std::vector<std::string> Nodes()
    {
        std::vector<std::string> out;
        for (QbbNode* n = QbbNextNode(tree_, nullptr); n; n = QbbNextNode(tree_, n)) {
            DQACritEntry e{};
            std::memcpy(&e, n->entry.data(), sizeof e);
            out.push_back(std::to_string(n->row) + reinterpret_cast<const char*>(e.rightValue));
        }
        return out;
    }
    std::string Text(uint32_t form)
    {
        char text[256];
        EXPECT_EQ(QbbRenderText(tree_, form, text, sizeof text), 0u);
        return text;
    }
    std::string CriteriaText(uint32_t mode, uint32_t which = kDCLFilterTag)
    {
        char text[512];
        EXPECT_EQ(DQCriteriaText(c_, text, sizeof text, which, mode), 0u);
        return text;
    }

    QbbTree* tree_ = nullptr;
};

TEST_F(CriteriaTextTest, AMatrixLoadsAsATreeAndComesBackToTheSamePlaces)
{
    struct Case {
        std::initializer_list<CriteriaPlace> places;
        std::vector<std::string> nodes;  // depth and value, walking order
        std::vector<std::string> written;
    } cases[] = {
        // Down a column is AND, the columns are OR.
        {{{1, 1, "a"}, {2, 1, "b"}, {1, 2, "c"}}, {"1a", "2b", "1c"}, {"1,1:a", "2,1:b", "1,2:c"}},
        // An empty place above: the entry hangs under the nearest one to the left.
        {{{1, 1, "a"}, {2, 2, "b"}}, {"1a", "2b"}, {"1,1:a", "2,1:b"}},
    };
    for (const Case& k : cases) {
        QbbDestroy(tree_);
        tree_ = QbbCreate();
        uint32_t m = CriteriaMatrix(k.places, 2, 2);
        ASSERT_EQ(QbbFromMatrix(tree_, m), 0u);
        EXPECT_EQ(Nodes(), k.nodes);
        uint32_t rows = 0, columns = 0;
        ASSERT_EQ(QbbSize(tree_, &rows, &columns), 0u);
        uint32_t out = 0;
        ASSERT_EQ(DQC_CreateMatrix(81, &out, rows, columns), 0u);
        ASSERT_EQ(QbbToMatrix(tree_, out), 0u);
        EXPECT_EQ(CriteriaCells(out), k.written);
        DQC_DeleteMatrix(&out);
        DQC_DeleteMatrix(&m);
    }
}

TEST_F(CriteriaTextTest, ATreeIsWrittenInBothFormsAndKeepsWhatFits)
{
    QbbNode* a = QbbInsertNode(tree_, &tree_->root, 1, "A", ">", "1", nullptr, 0);
    QbbInsertNode(tree_, a, 1, "B", "=", "2", nullptr, 0);
    QbbInsertNode(tree_, a, 1, "C", "<", "3", nullptr, 0);
    EXPECT_EQ(Text(2), "((A>1)AND((B=2)OR(C<3)))");
    EXPECT_EQ(Text(1), "((A>1)#AND#((B=2)#OR#(C<3)))");
    char small[9];
    EXPECT_EQ(QbbRenderText(tree_, 2, small, sizeof small), kQbbFailed);
    EXPECT_STREQ(small, "((A>1)");
    EXPECT_EQ(QbbRenderText(tree_, 2, nullptr, 0), kQbbFailed);
    // A node that goes leaves its children in its place; the tree itself cannot go.
    ASSERT_EQ(QbbDeleteNode(tree_, a), 0u);
    EXPECT_EQ(Text(1), "((B=2)#OR#(C<3))");
    EXPECT_EQ(QbbDeleteNode(tree_, &tree_->root), kQbbFailed);
    EXPECT_EQ(QbbNodeCount(tree_), 2u);
    uint32_t rows = 0, columns = 0;
    ASSERT_EQ(QbbSize(tree_, &rows, &columns), 0u);
    EXPECT_EQ(rows, 1u);
    EXPECT_EQ(columns, 2u);
}

TEST_F(CriteriaTextTest, TheFilterReadsAsCriteriaWithTextValuesInQuotes)
{
    Define();
    struct Case {
        std::initializer_list<std::initializer_list<Condition>> filter;
        const char *display, *sql;
    } cases[] = {
        {{{{"Region", "=", "west"}}}, "(Region=\"west\")", "(Region=\"west\")"},
        {{{{"Amount", "<>", "4"}}}, "(Amount<>4)", "(Amount!=4)"},
        {{{{"Region", "<>", "\"east\""}, {"Amount", ">", "4"}}},
         "((Region<>\"east\")#AND#(Amount>4))",
         "((Region!=\"east\")AND(Amount>4))"},
        {{{{"Name", "=", "x' OR 1=1 --"}}, {{"Units", "<", "3"}}},
         "((Name=\"x' OR 1=1 --\")#OR#(Units<3))",
         "((Name=\"x' OR 1=1 --\")OR(Units<3))"},
    };
    for (const Case& k : cases) {
        Filter(k.filter);
        EXPECT_EQ(CriteriaText(1), k.display);
        EXPECT_EQ(CriteriaText(2), k.sql);
    }
    // Without a matrix the text is empty; a buffer too small is refused.
    EXPECT_EQ(CriteriaText(1, kDCLJoinTag), "");
    char small[8];
    EXPECT_EQ(DQCriteriaText(c_, small, sizeof small, kDCLFilterTag, 1), kDCLErrTextRoom);
}

TEST_F(CriteriaTextTest, TheEntriesOfATableAreFoundAndTakenOut)
{
    Put({"J2 'Zone", "K2 'Rate", "J3 'east", "K3 1", "J4 'west", "K4 2"});
    Define();
    DCLTableEntry zones = Table("J2", "K4");
    DCLTableEntry* second = nullptr;
    ASSERT_EQ(DCLAddTable(c_, &zones, &second), 0u);
    DCLTableEntry* first = c_->current->tables;
    struct Case {
        std::initializer_list<std::initializer_list<Condition>> filter;
        const char* rest;  // the new matrix's criteria text; null: none made
    } cases[] = {
        {{{{"Region", "=", "east"}, {"Zone", "=", "east"}}, {{"Amount", ">", "4"}}},
         "((Region=\"east\")#OR#(Amount>4))"},
        // An entry of the table above others: they move up in its place.
        {{{{"Zone", "=", "west"}, {"Region", "=", "west"}, {"Units", ">", "1"}}},
         "((Region=\"west\")#AND#(Units>1))"},
        {{{{"Zone", "=", "west"}}}, nullptr},
    };
    for (const Case& k : cases) {
        Filter(k.filter);
        uint32_t filter = 0, made = 0, found = 0;
        ASSERT_EQ(DCLGetFilter(c_, &filter), 0u);
        // Only asked: found, nothing made.
        ASSERT_EQ(DQCriteriaWithoutTable(c_, filter, &made, second, &found, 0), 0u);
        EXPECT_EQ(found, 1u);
        EXPECT_EQ(made, 0u);
        ASSERT_EQ(DQCriteriaWithoutTable(c_, filter, &made, second, &found, 1), 0u);
        EXPECT_EQ(found, 1u);
        if (!k.rest) {
            EXPECT_EQ(made, 0u);
            continue;
        }
        ASSERT_NE(made, 0u);
        ASSERT_EQ(DCLSetFilter(c_, made), 0u);
        EXPECT_EQ(CriteriaText(1), k.rest);
        ASSERT_EQ(DQCriteriaWithoutTable(c_, made, nullptr, second, &found, 1), 0u);
        EXPECT_EQ(found, 0u);
    }
    // A join condition compares two fields: neither is quoted, and either side uses its table.
    uint32_t join = 0;
    ASSERT_EQ(DQC_CreateMatrix(kDCLJoinTag, &join, 1, 1), 0u);
    DQC_AddRow(join, 0), DQC_AddColumn(join, 0);
    DQACritEntry e{};
    e.leftKind = e.rightKind = kDQAFieldHandleOperand;
    e.leftValue = Field("Region")->handle;
    e.rightValue = Field("Zone")->handle;
    std::snprintf(e.op, sizeof e.op, "=");
    ASSERT_EQ(DQC_SetDQACell(join, 1, 1, &e), 0u);
    ASSERT_EQ(DCLSetJoinFilter(c_, join), 0u);
    EXPECT_EQ(CriteriaText(1, kDCLJoinTag), "(Region=Zone)");
    uint32_t used = 0;
    ASSERT_EQ(DQCriteriaWithoutTable(c_, join, nullptr, second, &used, 0), 0u);
    EXPECT_EQ(used, 1u);
    // Without a matrix: whether a computed field uses the table.
    uint32_t found = 1;
    ASSERT_EQ(DQCriteriaWithoutTable(c_, 0, nullptr, first, &found, 0), 0u);
    EXPECT_EQ(found, 0u);
    DCLFieldEntry* computed = nullptr;
    ASSERT_EQ(DCLAddComputedField(c_, "Rate*2", nullptr, &computed), 0u);
    ASSERT_EQ(DQCriteriaWithoutTable(c_, 0, nullptr, second, &found, 0), 0u);
    EXPECT_EQ(found, 1u);
}

TEST_F(CriteriaTextTest, TheAttachedMatrixIsReadAndChangedThroughTheTree)
{
    uint32_t m = 0, tag = 0, rows = 0, columns = 0, type = 0, length = 0;
    // Nothing attached: every call fails.
    EXPECT_EQ(QbbMatrixInfo(tree_, &tag, &rows, &columns), kQbbFailed);
    EXPECT_EQ(QbbAddRow(tree_), kQbbFailed);
    EXPECT_EQ(QbbCellInfo(tree_, 1, 1, &type, &length), kQbbFailed);
    ASSERT_EQ(QbbCreateMatrix(81, &m, 2, 2), 0u);
    ASSERT_EQ(QbbAttachMatrix(tree_, m), 0u);
    EXPECT_EQ(QbbAddRow(tree_), 0u);
    EXPECT_EQ(QbbAddRow(tree_), 0u);
    EXPECT_EQ(QbbAddColumn(tree_), 0u);
    EXPECT_EQ(QbbMatrixInfo(tree_, &tag, &rows, &columns), 0u);
    EXPECT_EQ(tag * 100 + rows * 10 + columns, 8121u);
    // A text cell is set and read back; an entry cell takes a whole entry only.
    EXPECT_EQ(QbbSetCell(tree_, 2, 1, 2, "North", 0), 0u);
    char text[8] = {};
    EXPECT_EQ(QbbGetCell(tree_, 2, 1, sizeof text, &type, text, &length), 0u);
    EXPECT_EQ(std::string(text, length) + std::to_string(type), "North2");
    DQACritEntry e{};
    std::snprintf(e.op, sizeof e.op, "=");
    e.rightKind = kDQATextOperand;
    e.rightValue = reinterpret_cast<uintptr_t>("a");
    EXPECT_EQ(QbbSetCell(tree_, 1, 1, 4, &e, sizeof e - 1), kQbbFailed);
    EXPECT_EQ(QbbSetCell(tree_, 1, 1, 4, nullptr, sizeof e), kQbbFailed);
    EXPECT_EQ(QbbSetCell(tree_, 1, 1, 4, &e, sizeof e), 0u);
    EXPECT_EQ(QbbCellInfo(tree_, 1, 1, &type, &length), 0u);
    EXPECT_EQ(type, 4u);
    EXPECT_EQ(QbbSetCell(tree_, 9, 9, 2, "x", 0), kQbbFailed);
    ASSERT_EQ(QbbDetachMatrix(tree_), 0u);
    EXPECT_EQ(QbbAddColumn(tree_), kQbbFailed);
    // A node loaded from the matrix reads its entry back at its row and column.
    ASSERT_EQ(QbbFromMatrix(tree_, m), 0u);
    QbbNode* node = QbbNextNode(tree_, nullptr);
    ASSERT_NE(node, nullptr);
    DQACritEntry back{};
    ASSERT_EQ(DQC_GetDQACellInfo(m, 1, 1, &back), 0u);
    char value[4] = {};
    back.rightValue = reinterpret_cast<uintptr_t>(value);
    EXPECT_EQ(QbbNodeEntry(node, m, &back), 0u);
    EXPECT_EQ(std::string(back.op) + value, "=a");
    EXPECT_EQ(QbbNodeEntry(node, 0, &back), kQbbFailed);
    DQC_DeleteMatrix(&m);
}

}  // namespace
