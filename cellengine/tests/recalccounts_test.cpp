// What a recalculation evaluates after an edit, with the real engine under natural order: the
// formulas whose precedents changed value, and those that are evaluated every time (@RAND), on
// the row sums with running totals and on the chain of the benchmarks, small enough to check.
#include "testsupport/engine/engine_fixture.h"

#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmrecalc.h"

#include <functional>

namespace {

// Rows of ten numbers (A to J), their sum (K) and the running total of the sums (L) in two bands
// side by side (M to X for the second), the total going on from the first band's last row; the
// rows lie across a block's end.
constexpr uint32_t kRows = 200, kBand = 100, kFirstRow = 450;
// The chain of sheet B: a number, then each cell the one before it plus one, down two columns.
constexpr uint32_t kChainRows = 600, kChainFormulas = 2 * kChainRows - 1;

class RecalcCountTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(CMSetRecalcManual(), 0u);
        hooks_ = *CMFormulaGetHooks();
        engineEvaluate = hooks_.evaluate;
        hooks_.evaluate = [](const uint8_t* code, CMCellAddr cell, CMEvalValue* out) {
            ++evaluations;
            engineEvaluate(code, cell, out);
        };
        CMFormulaSetHooks(&hooks_);
    }
    void TearDown() override
    {
        // The formulas' range records go with them.
        for (uint32_t sheet = 0; sheet < 2; ++sheet) {
            CMRefRecord all;
            CMRangeErase(CMRefMakeRange(&all, CMAddrMake(0, 0, sheet), CMAddrMake(255, 65535, sheet)),
                         nullptr, nullptr, 1);
        }
        hooks_.evaluate = engineEvaluate;
        CMFormulaSetHooks(&hooks_);
        EngineTest::TearDown();
    }

    static CMCellAddr RowCell(uint32_t column, uint32_t row)
    {
        return CMAddrMake(row / kBand * 12 + column, kFirstRow + row % kBand, 0);
    }
    static CMCellAddr ChainCell(uint32_t n) { return CMAddrMake(n / kChainRows, n % kChainRows, 1); }
    static std::string Name(CMCellAddr a)
    {
        std::string column;
        for (uint32_t c = CMAddrColumn(a) + 1; c; c = (c - 1) / 26)
            column.insert(0, 1, char('A' + (c - 1) % 26));
        return std::string(1, char('A' + CMAddrSheet(a))) + ":" + column + std::to_string(CMAddrRow(a) + 1);
    }
    static void Store(CMCellAddr a, const std::string& text)
    {
        FMCode code[kFMCodeBuffer];
        uint32_t offset, length;
        FMFormulaFlags flags;
        ASSERT_EQ(FMCompileFormula(text.c_str(), {a, 0}, code, &offset, &length, &flags, false), 0u) << text;
        ASSERT_EQ(CMFormulaStore(a, 0, code, length, uint8_t(flags), nullptr, 0), 0u) << text;
    }
    static void Number(CMCellAddr a, double x) { ASSERT_EQ(CMPutNumber(a, &x), 0u); }
    static double Value(CMCellAddr a)
    {
        const CMFormulaRecord* r = CMCellFormula(a);
        return r ? CMValueNumber(r->value) : -1;
    }

    // The evaluations of one recalculation.
    static uint32_t Recalculate()
    {
        evaluations = 0;
        EXPECT_EQ(CMRecalcNow(0), 0u);
        return evaluations;
    }

    void BuildRows()
    {
        for (uint32_t r = 0; r < kRows; ++r)
            for (uint32_t c = 0; c < 10; ++c) Number(RowCell(c, r), c + 1);
        for (uint32_t r = 0; r < kRows; ++r) {
            Store(RowCell(10, r), "@SUM(" + Name(RowCell(0, r)) + ".." + Name(RowCell(9, r)) + ")");
            std::string total = "+" + Name(RowCell(10, r));
            if (r) total = "+" + Name(RowCell(11, r - 1)) + total;
            Store(RowCell(11, r), total);
        }
        Recalculate();
    }
    void BuildChain()
    {
        Number(ChainCell(0), 0);
        for (uint32_t n = 1; n <= kChainFormulas; ++n)
            Store(ChainCell(n), "+" + Name(ChainCell(n - 1)) + "+1");
        Recalculate();
    }

    struct Edit {
        const char* name;
        std::function<void()> edit;
        uint32_t evaluations;
        CMCellAddr check;  // a formula whose value is then known
        double value;
    };
    static void Run(const Edit& e)
    {
        e.edit();
        EXPECT_EQ(Recalculate(), e.evaluations) << e.name;
        EXPECT_EQ(Value(e.check), e.value) << e.name;
        EXPECT_EQ(Recalculate(), 0u) << e.name << ": nothing is left to do";
    }

    CMFormulaHooks hooks_{};
    static inline void (*engineEvaluate)(const uint8_t*, CMCellAddr, CMEvalValue*);
    static inline uint32_t evaluations = 0;
};

TEST_F(RecalcCountTest, RowSumsEvaluateWhatTheirEditsReach)
{
    BuildRows();
    const CMCellAddr last = RowCell(11, kRows - 1);
    ASSERT_EQ(Value(last), 55.0 * kRows);
    // The grand total after each edit, the edits adding up.
    const Edit edits[] = {
        {"the last row's input", [] { Number(RowCell(0, kRows - 1), 2); }, 2, last, 55.0 * kRows + 1},
        {"the first row's input", [] { Number(RowCell(0, 0), 2); }, 1 + kRows, last, 55.0 * kRows + 2},
        {"the second band's first input", [] { Number(RowCell(5, kBand), 7); }, 1 + kRows - kBand, last,
         55.0 * kRows + 3},
        {"two inputs of two bands",
         [] {
             Number(RowCell(9, 10), 11);
             Number(RowCell(9, kBand + 10), 11);
         },
         2 + kRows - 10, last, 55.0 * kRows + 5},
        {"a number stored again", [] { Number(RowCell(3, 20), 4); }, 1, last, 55.0 * kRows + 5},
        {"a cell no formula reads", [] { Number(CMAddrMake(30, 0, 0), 1); }, 0, last, 55.0 * kRows + 5},
        {"a sum replaced",
         [] { Store(RowCell(10, 50), "@SUM(" + Name(RowCell(0, 50)) + ".." + Name(RowCell(8, 50)) + ")"); },
         1 + kRows - 50, last, 55.0 * kRows - 5},
        {"every formula", [] { CMRecalcAll(); }, 2 * kRows, last, 55.0 * kRows - 5},
    };
    for (const Edit& e : edits) Run(e);
}

TEST_F(RecalcCountTest, TheChainEvaluatesFromTheEditOn)
{
    BuildChain();
    const CMCellAddr last = ChainCell(kChainFormulas);
    ASSERT_EQ(Value(last), kChainFormulas);
    const Edit edits[] = {
        {"its first number", [] { Number(ChainCell(0), 10); }, kChainFormulas, last, kChainFormulas + 10},
        {"the first number stored again", [] { Number(ChainCell(0), 10); }, 1, last, kChainFormulas + 10},
        {"a formula of the second column replaced",
         [] { Store(ChainCell(kChainRows + 5), "+" + Name(ChainCell(kChainRows + 4)) + "+2"); },
         kChainFormulas - kChainRows - 4, last, kChainFormulas + 11},
        {"a cell no formula reads", [] { Number(CMAddrMake(5, 0, 1), 1); }, 0, last, kChainFormulas + 11},
        {"every formula", [] { CMRecalcAll(); }, kChainFormulas, last, kChainFormulas + 11},
    };
    for (const Edit& e : edits) Run(e);
}

// Formulas typed beside the ordered chain, one after the other: those that no formula reads
// and that read no range holding formulas take their place without ordering the chain again;
// every later edit still reaches exactly them and what reads them.
TEST_F(RecalcCountTest, FormulasTypedBesideTheChainAreReachedByItsEdits)
{
    BuildChain();
    const std::string end = Name(ChainCell(kChainFormulas));
    auto at = [](uint32_t column, uint32_t row) { return CMAddrMake(column, row, 1); };
    const CMCellAddr f1 = at(5, 0), f2 = at(5, 1), f3 = at(5, 2), f4 = at(5, 3), g1 = at(6, 0), h1 = at(7, 0);
    const Edit edits[] = {
        {"a reader of the chain's end", [&] { Store(f1, "+" + end + "*2"); }, 1, f1, 2.0 * kChainFormulas},
        {"the chain's first number", [] { Number(ChainCell(0), 10); }, kChainFormulas + 1, f1,
         2.0 * (kChainFormulas + 10)},
        {"a second reader of the chain's end", [&] { Store(f2, "+" + end + "+1"); }, 1, f2,
         kChainFormulas + 11},
        {"the first number again", [] { Number(ChainCell(0), 20); }, kChainFormulas + 2, f2,
         kChainFormulas + 21},
        {"a reader of an empty cell", [&] { Store(g1, "+B:H1*3"); }, 1, g1, 0},
        {"a number into that cell", [&] { Number(h1, 5); }, 1, g1, 15},
        {"a formula into that cell", [&] { Store(h1, "+B:A1+1"); }, 2, g1, 63},
        {"the first number once more", [] { Number(ChainCell(0), 30); }, kChainFormulas + 4, g1, 93},
        {"a sum of empty cells", [&] { Store(f3, "@SUM(B:J1..B:J5)"); }, 1, f3, 0},
        {"a number among them", [] { Number(CMAddrMake(9, 2, 1), 4); }, 1, f3, 4},
        {"a sum of the readers", [&] { Store(f4, "@SUM(B:F1..B:F2)"); }, 1, f4, 3.0 * kChainFormulas + 91},
        {"the first number last", [] { Number(ChainCell(0), 40); }, kChainFormulas + 5, f4,
         3.0 * kChainFormulas + 121},
    };
    for (const Edit& e : edits) Run(e);
    EXPECT_EQ(Value(f1), 2.0 * (kChainFormulas + 40));
    EXPECT_EQ(Value(f2), kChainFormulas + 41);
    EXPECT_EQ(Value(g1), 123);
}

// A formula whose function can change by itself is evaluated by every recalculation, and what
// reads it follows when its value changed.
TEST_F(RecalcCountTest, RandomNumbersAreEvaluatedEveryTime)
{
    BuildRows();
    const CMCellAddr random = CMAddrMake(40, 0, 0), reader = CMAddrMake(40, 1, 0);
    Store(random, "@RAND");
    Store(reader, "+" + Name(random) + "*0+" + Name(RowCell(11, kRows - 1)));
    Recalculate();
    EXPECT_EQ(Recalculate(), 2u) << "nothing edited";
    Number(RowCell(0, kRows - 1), 2);
    EXPECT_EQ(Recalculate(), 4u) << "the last row's input";
    EXPECT_EQ(Value(reader), 55.0 * kRows + 1);
}

}  // namespace
