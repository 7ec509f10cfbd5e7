// Criteria trees: formulas split at their top-level ANDs and ORs, the normal form's rewriting
// rules and its bound, the screen's links that decide a record with as few leaves as can be,
// join conditions told from other leaves, and date criteria of 29 February 1900 refused.
#include "core/dbase/tests/query_fixture.h"

#include "core/dbase/dbcrit_internal.h"
#include "core/formula/fmcompile.h"
#include "framework/kernel/tkframe.h"

namespace {

class CriteriaTreeTest : public PooledQueryTest {
protected:
    void TearDown() override
    {
        codes_.clear();
        PooledQueryTest::TearDown();
    }

    // The tree of a formula's text, its leaves kept as written.
    DBCritNode* Tree(const char* text)
    {
        codes_.emplace_back(kFMCodeBuffer);
        FMCode* code = codes_.back().data();
        uint32_t offset = 0, length = 0;
        FMFormulaFlags flags = 0;
        EXPECT_EQ(FMCompileFormula(text, FMCellPositionOf(0), code, &offset, &length, &flags, false), 0u)
            << text;
        gDBParseOnly = true;
        DBCritNode* tree =
            DBCritSplitFormula(code, DBCodeLength(code) + 1, nullptr, nullptr, pool_, kDBNodeAnd);
        gDBParseOnly = false;
        return tree;
    }

    // A tree as text: a leaf by the column letter of its first cell, nodes as AND(..) and OR(..).
    static std::string Show(const DBCritNode* n)
    {
        if (!n) return "none";
        if (DBIsLeaf(n)) {
            for (const FMCode* p = n->formula; *p != kFMOpEnd; p += DBElemLength(p))
                if (*p == kFMOpCell) return std::string(1, char('A' + CMAddrColumn(FMGet32(p + 2))));
            return "?";
        }
        return std::string(n->type == kDBNodeAnd ? "AND(" : "OR(") + Show(n->left) + "," + Show(n->right) +
               ")";
    }

    std::vector<std::vector<FMCode>> codes_;
};

TEST_F(CriteriaTreeTest, FormulasSplitAndNormalize)
{
    struct Case {
        const char* formula;
        const char* split;
        const char* normal;
    } cases[] = {
        {"A1>1#AND#(B1<2#OR#C1=3)", "AND(A,OR(B,C))", "OR(AND(B,A),AND(C,A))"},
        {"(A1>1#AND#B1>1)#AND#(C1>1#OR#D1>1)", "AND(AND(A,B),OR(C,D))",
         "OR(AND(AND(A,B),C),AND(AND(A,B),D))"},
        {"(C1>1#OR#D1>1)#AND#(A1>1#AND#B1>1)", "AND(OR(C,D),AND(A,B))",
         "OR(AND(AND(A,B),C),AND(AND(A,B),D))"},
        {"(A1>1#OR#B1>1)#AND#(C1>1#OR#D1>1)", "AND(OR(A,B),OR(C,D))",
         "OR(OR(AND(A,C),AND(A,D)),OR(AND(B,C),AND(B,D)))"},
        {"(A1>1#OR#B1>1)#AND#C1>1", "AND(OR(A,B),C)", "OR(AND(A,C),AND(B,C))"},
        {"+A1>1#OR#B1>1", "OR(A,B)", "OR(A,B)"},
        {"A1>1#AND#@NA", "A", "A"},
        {"@NA", "none", "none"},
        {"#NOT#(A1>1#AND#B1>1)", "A", "A"},
    };
    for (const Case& c : cases) {
        DBCritNode* tree = Tree(c.formula);
        EXPECT_EQ(Show(tree), c.split) << c.formula;
        EXPECT_EQ(Show(DBCritNormalize(tree, pool_)), c.normal) << c.formula;
    }
}

TEST_F(CriteriaTreeTest, TheNormalFormIsBounded)
{
    // Twenty-two ANDed ORs would make four million terms.
    DBCritNode* tree = nullptr;
    for (int i = 0; i < 22; ++i)
        tree = DBCritCombine(tree, DBCritCombine(Tree("A1>1"), Tree("B1>1"), pool_, kDBNodeOr), pool_,
                             kDBNodeAnd);
    TKCaught caught = TKCatch([&] { DBCritNormalize(tree, pool_); });
    EXPECT_EQ(caught.code, kDBErrNoMemory);
}

TEST_F(CriteriaTreeTest, TheScreenEvaluatesOnlyWhatDecides)
{
    // A AND (B OR C): A false ends the test; B true ends it; only B false goes on to C.
    DBCursor c{};
    c.criteria = Tree("A1>1#AND#(B1>1#OR#C1>1)");
    c.pool = pool_;
    c.link = &c;
    DBCompileScreen(&c);
    ASSERT_EQ(c.screenCount, 3u);
    EXPECT_EQ(Show(c.screen[0].leaf), "A");
    EXPECT_EQ(c.screen[0].onTrue, 2u);
    EXPECT_EQ(c.screen[0].onFalse, 0u);
    EXPECT_EQ(c.screen[1].onTrue, 0u);
    EXPECT_EQ(c.screen[1].onFalse, 3u);
    EXPECT_EQ(c.screen[2].onTrue, 0u);
    EXPECT_EQ(c.screen[2].onFalse, 0u);
    // One leaf: both exits end the test.
    c.criteria = Tree("A1>1");
    DBCompileScreen(&c);
    ASSERT_EQ(c.screenCount, 1u);
    EXPECT_EQ(c.screen[0].onTrue, 0u);
    EXPECT_EQ(c.screen[0].onFalse, 0u);
}

TEST_F(CriteriaTreeTest, JoinConditionsAreToldApart)
{
    TKChunkList* relations = DBNewList(sizeof(void*), 2, pool_);
    CMRefRecord* refs[3] = {&table_, &managers_, nullptr};
    DBRelationsFromRefs(relations, refs, pool_);
    struct Case {
        const char* formula;
        uint32_t type;
    } cases[] = {
        {"+C3=R3", kDBNodeJoin},  // the regions of the two tables
        {"+C3+1=R3", kDBNodeFormula},
        {"+C3=B3", kDBNodeFormula},  // two fields of one table
        {"+C3<R3", kDBNodeFormula},
    };
    for (const Case& c : cases) {
        codes_.emplace_back(kFMCodeBuffer);
        FMCode* code = codes_.back().data();
        uint32_t offset = 0, length = 0;
        FMFormulaFlags flags = 0;
        ASSERT_EQ(FMCompileFormula(c.formula, FMCellPositionOf(0), code, &offset, &length, &flags, false),
                  0u);
        DBCritNode* tree = DBCritFromCode(code, length, relations, pool_);
        ASSERT_TRUE(DBIsLeaf(tree)) << c.formula;
        EXPECT_EQ(tree->type, c.type) << c.formula;
        EXPECT_NE(tree->first, nullptr) << c.formula;
    }
}

TEST_F(CriteriaTreeTest, ADateOf29February1900IsRefused)
{
    static const DBCellServices dates{
        .cellFormat = [](CMCellAddr) { return 0x72u; },
        .formatClass = [](uint32_t code) { return code == 0x72u ? 4u : 0u; },
    };
    DBSetCellServices(&dates);
    Put({"H20 'Name"});
    CMRefRecord output = Range("H20", "H20");
    CMRefRecord criteria = Criteria({"U2 'Amount", "U3 60"});
    DBQuery q = Query(&output, &criteria);
    EXPECT_EQ(DBRunQueryOp(kDBQueryExtract, &q), kDBErrDate60);
    criteria = Criteria({"U2 'Amount", "U3 7"});
    EXPECT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u);
    EXPECT_EQ(Column("H21"), (Names{"\"plum\""}));
    DBSetCellServices(nullptr);
}

}  // namespace
