// The slots the evaluator reads down a column and the stretches of plain numbers in them: every
// mix of cell kinds around the eight-, sixty-four- and hundred-and-twenty-eight-slot steps of the
// type scan and across a span's edge.
#include "core/cellmgr/cmevalcell.h"
#include "testsupport/store/store_fixture.h"

#include "core/cellmgr/cmstore_internal.h"

#include <ostream>
#include <string>
#include <utility>

namespace {

// One character a row: N number, F number with a flag bit, L label, P packed number, E error,
// '.' a slot emptied, Z a slot emptied of its kind but keeping a flag bit, '-' no cell at all.
struct RunCase {
    const char* name;
    uint32_t base;  // the pattern's first row
    const char* pattern;
    uint32_t from, last;  // rows of the walk, from base
};

// Runs long enough for the test of a hundred and twenty-eight type bytes at once.
const std::string kBreakInTheFirstQuarter = std::string(20, 'N') + "E" + std::string(130, 'N');
const std::string kBreakInTheSecondQuarter = std::string(40, 'N') + "L" + std::string(140, 'N');
const std::string kBreakPastTheFirstTest = std::string(200, 'N') + "P" + std::string(150, 'N');

const RunCase kRunCases[] = {
    {"one_long_run", 0, "NNNNNNNNNNNNNNNNNNNNNNN", 0, 22},
    {"run_after_nine_labels", 0, "LLLLLLLLLNNNNNNNNNNNL", 0, 20},
    {"each_kind_breaks_a_run", 0, "NNNNNNNPNNNNNNNNENNNNNNN.NNNNNNNNZNNNNNNNNLN", 0, 43},
    {"break_in_the_second_word_of_sixteen", 0, "NNNNNNNNNNNNNNNNNNNNNNNNNNLNNNNNNNNNNNNNNNNNNNNNNN", 0, 49},
    {"break_in_the_first_word_of_sixteen", 0, "NNNNNNNNNNNNNNNNNNNLNNNNNNNNNNNNNNNNNNNN", 0, 39},
    {"flagged_numbers_join_a_run", 0, "NNNFFNNNNNNNNFNNNNNNF", 0, 20},
    {"errors_beside_numbers", 0, "EEEEEEEENEEEEEEENEEEEEEEEEEEEEEEN", 0, 32},
    {"single_numbers_between_gaps", 0, "N-------N.......NZZZZZZZN", 0, 24},
    {"no_numbers_at_all", 0, "LLLLLPPPPPEEEEE.....ZZZZZ", 0, 24},
    {"walk_starts_and_stops_inside_runs", 0, "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", 5, 21},
    {"walk_stops_before_the_next_run", 0, "NNNNLLLLLLLLLLLLNNNN", 0, 11},
    {"run_across_a_span_edge", 500, "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", 0, 29},
    {"gap_at_a_span_edge", 505, "NNNNNNN--NNNNNNNNNNNNN", 0, 21},
    {"break_in_the_second_half_of_sixty_four", 0,
     "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNLNN"
     "NNNNNNNNNNNNNNNNNNNNNNNNNNNN",
     0, 130},
    {"break_in_the_first_half_of_sixty_four", 0,
     "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNPNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"
     "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN",
     0, 150},
    {"flag_bits_in_a_long_run", 0,
     "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNFNNNNNNNNNNNN"
     "NNNNNNNNNNNNNNNNNNNNNNNNNNNENNNNNNNNN",
     0, 139},
    {"break_in_the_first_quarter_of_a_hundred_and_twenty_eight", 0, kBreakInTheFirstQuarter.c_str(), 0, 150},
    {"break_in_the_second_quarter_of_a_hundred_and_twenty_eight", 0, kBreakInTheSecondQuarter.c_str(), 0,
     180},
    {"break_past_the_first_hundred_and_twenty_eight", 0, kBreakPastTheFirstTest.c_str(), 0, 350},
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class ColumnNumbersTest : public StoreTest, public ::testing::WithParamInterface<RunCase> {
protected:
    static double ValueAt(uint32_t row) { return row + 0.5; }
    static void Fill(const RunCase& c)
    {
        for (uint32_t i = 0; c.pattern[i]; ++i) {
            CMCellAddr a = CMAddrMake(0, c.base + i, 0);
            double v = ValueAt(c.base + i);
            switch (c.pattern[i]) {
            case 'N':
                ASSERT_EQ(CMPutNumber(a, &v), 0u);
                break;
            case 'F':
                ASSERT_EQ(CMPutNumber(a, &v), 0u);
                ASSERT_EQ(CMSlotSetBits(a, kCMTypeAttached), 0u);
                break;
            case 'L':
                ASSERT_EQ(CMPutLabel(a, "text", 0), 0u);
                break;
            case 'P':
                ASSERT_EQ(CMPutPacked(a, 0x40), 0u);
                break;
            case 'E':
                ASSERT_EQ(CMPutError(a, kCMValueNA), 0u);
                break;
            case '.':
            case 'Z':
                ASSERT_EQ(CMPutNumber(a, &v), 0u);
                if (c.pattern[i] == 'Z') {
                    ASSERT_EQ(CMSlotSetBits(a, kCMTypeAttached), 0u);
                }
                break;
            }
        }
        // Emptied last, so that the slots stay inside blocks that hold other cells.
        for (uint32_t i = 0; c.pattern[i]; ++i) {
            if (c.pattern[i] == '.' || c.pattern[i] == 'Z') {
                ASSERT_EQ(CMCellErase(CMAddrMake(0, c.base + i, 0), c.pattern[i] == '.'), 0u);
            }
        }
    }
    // Maximal runs of number rows within the walk, cut where a 512-row span ends.
    static std::vector<std::pair<uint32_t, uint32_t>> Expected(const RunCase& c)
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (uint32_t i = c.from; i <= c.last && c.pattern[i]; ++i) {
            uint32_t row = c.base + i;
            bool number = c.pattern[i] == 'N' || c.pattern[i] == 'F';
            bool joins = !out.empty() && out.back().first + out.back().second == row && row % kCMSpanRows;
            if (number && joins)
                ++out.back().second;
            else if (number)
                out.push_back({row, 1});
        }
        return out;
    }
};

TEST_P(ColumnNumbersTest, StretchesAreTheRunsOfNumbers)
{
    const RunCase& c = GetParam();
    Fill(c);
    std::vector<std::pair<uint32_t, uint32_t>> got;
    CMCellAddr cursor = CMAddrMake(0, c.base + c.from, 0);
    uint32_t last = c.base + c.last;
    for (;;) {
        const uint8_t* types;
        const uint64_t* bits;
        uint32_t n = CMColumnSlots(&cursor, last, &types, &bits);
        if (!n) break;
        uint32_t row = CMAddrRow(cursor);
        for (uint32_t k = 0; k < n;) {
            if ((types[k] & kCMKindMask) != kCMKindNumber) {
                ++k;
                continue;
            }
            uint32_t end = CMSlotsNumbersEnd(types, k, n);
            got.push_back({row + k, end - k});
            for (uint32_t i = k; i < end; ++i) {
                double v;
                std::memcpy(&v, bits + i, sizeof v);
                EXPECT_EQ(v, ValueAt(row + i)) << "row " << row + i;
            }
            k = end;
        }
        if (row + n > last) break;
        cursor += n;
    }
    EXPECT_EQ(got, Expected(c));
}

INSTANTIATE_TEST_SUITE_P(Patterns, ColumnNumbersTest, ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
