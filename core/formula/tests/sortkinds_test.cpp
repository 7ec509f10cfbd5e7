// The formula engine's order of values as the store's data sort uses it: the kinds in their
// order, with and without the options that put blanks last and numbers first.
#include "core/formula/fmstack.h"
#include "testsupport/formula/formula_fixture.h"
#include "testsupport/store/sort_fixture.h"

namespace {

struct KindCase {
    const char* name;
    uint8_t order;
    uint32_t blanksLast, numbersFirst;
    std::vector<std::string> expected;
};

uint32_t gBlanksLast, gNumbersFirst;

class SortKindsTest : public DataSortTest<FormulaTest>, public ::testing::WithParamInterface<KindCase> {
protected:
    CMSortValueCompare Order() const override { return FMSortCompareValues; }
};

TEST_P(SortKindsTest, KindsSortInTheirOrder)
{
    const KindCase& c = GetParam();
    gBlanksLast = c.blanksLast;
    gNumbersFirst = c.numbersFirst;
    CMSortSetOptions([](uint32_t* blanksLast, uint32_t* numbersFirst) {
        *blanksLast = gBlanksLast;
        *numbersFirst = gNumbersFirst;
    });
    PutKinds(0);
    ASSERT_EQ(Sort(At(0, 0), At(0, 7), {0, c.order}), 0u);
    EXPECT_EQ(Column(0, 0, 7), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SortKindsTest,
    ::testing::Values(
        KindCase{"ascending", 0, 0, 0, {"_", "Apple", "pear", "NA", "-2", "3", "5", "ERR"}},
        KindCase{"descending", 1, 0, 0, {"ERR", "5", "3", "-2", "NA", "pear", "Apple", "_"}},
        KindCase{"blanks_last", 0, 1, 0, {"Apple", "pear", "NA", "-2", "3", "5", "ERR", "_"}},
        KindCase{"blanks_last_descending", 1, 1, 0, {"ERR", "5", "3", "-2", "NA", "pear", "Apple", "_"}},
        KindCase{"numbers_first", 0, 0, 1, {"_", "-2", "3", "5", "Apple", "pear", "NA", "ERR"}},
        KindCase{"both", 0, 1, 1, {"-2", "3", "5", "Apple", "pear", "NA", "ERR", "_"}}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

}  // namespace
