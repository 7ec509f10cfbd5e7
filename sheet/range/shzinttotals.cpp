// The labelling services of one-click sums: runs of numbers found next to a cell and sum
// formulas entered over them.
#include "sheet/range/shzinttotals.h"

#include "cellengine/cecellvalue.h"
#include "core/formula/fmcellvalue.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"

namespace {

CECellValue Value(TDcRange* range, uint16_t column, uint16_t row, uint16_t sheet)
{
    CECellValue v{};
    CEGetCellValueRecord(range->Record(), column, row, sheet, nullptr, &v, 0);
    return v;
}

// Masks the from-formula bit off the kind, so a cell whose number comes from a formula counts like
// a typed one.
bool IsNumber(TDcRange* range, uint16_t column, uint16_t row, uint16_t sheet)
{
    return (Value(range, column, row, sheet).kind & ~kCEValueFromFormula) == kCEValueNumber;
}

// Compares the whole kind, from-formula bit included, so a kind with that bit set is not taken for
// blank.
bool IsBlank(TDcRange* range, uint16_t column, uint16_t row, uint16_t sheet)
{
    return Value(range, column, row, sheet).kind == kCEValueBlank;
}

// Columns count from 0: 0 gives A, 25 gives Z, 26 gives AA and 255 gives IV (255 / 26 = 9, the
// ninth letter I; remainder 21, V). Two letters reach as far as column 701, ZZ.
std::string ColumnLetters(uint16_t column)
{
    std::string letters;
    if (column >= 26) letters += char('A' + column / 26 - 1);
    letters += char('A' + column % 26);
    return letters;
}

std::string Address(uint16_t column, uint16_t row)
{
    return ColumnLetters(column) + std::to_string(row + 1u);
}

// The sum of {c1, r1}..{c2, r2} into cell {column, row, sheet}, unless it holds something.
bool PutSum(ZintTotalsScanner* s, const uint16_t cell[3], uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2)
{
    if (!IsBlank(s->range, cell[0], cell[1], cell[2])) return false;
    // The prefix already holds the opening parenthesis, so only the range and the closing one are
    // added: "@SUM(" over column 1, rows 1 to 3 gives "@SUM(B2..B4)".
    const std::string text = s->prefix + Address(c1, r1) + ".." + Address(c2, r2) + ")";
    SHEnterCellData(s->range, text.c_str(), cell, 0);
    return true;
}

// Whether a line of cells from..to (inclusive) along a column (down) or a row holds a number.
bool HasNumbers(TDcRange* range, bool down, uint16_t fixed, uint16_t from, uint16_t to, uint16_t sheet)
{
    // The counter is wider than the 16-bit bounds, so the loop still ends when the last index is
    // 65535.
    for (uint32_t i = from; i <= to; ++i)
        if (down ? IsNumber(range, fixed, uint16_t(i), sheet) : IsNumber(range, uint16_t(i), fixed, sheet))
            return true;
    return false;
}

}  // namespace

// Resets every field, so the prefix, word and setting have to be given after this call.
void ZintTotalsScannerInit(ZintTotalsScanner* scanner, TDcRange* range)
{
    *scanner = ZintTotalsScanner{};
    scanner->range = range;
}

void ZintTotalsScannerSet(ZintTotalsScanner* scanner, const std::string& prefix, int32_t word,
                          uint32_t setting)
{
    scanner->prefix = prefix;
    scanner->word = word;
    scanner->setting = setting;
}

// Walks up until the next cell is no number or row 0 is reached. The cell itself is not tested,
// and it stays unchanged when 0 is returned.
uint32_t ZintFindNumbersAbove(ZintTotalsScanner* s, uint16_t cell[3])
{
    uint16_t row = cell[1];
    while (row > 0 && IsNumber(s->range, cell[0], uint16_t(row - 1), cell[2])) --row;
    if (row == cell[1]) return 0;
    cell[1] = row;
    return 1;
}

uint32_t ZintFindNumbersLeft(ZintTotalsScanner* s, uint16_t cell[3])
{
    uint16_t column = cell[0];
    while (column > 0 && IsNumber(s->range, uint16_t(column - 1), cell[1], cell[2])) --column;
    if (column == cell[0]) return 0;
    cell[0] = column;
    return 1;
}

uint32_t ZintInsertTotals(ZintTotalsScanner* s, const uint16_t e[6], uint32_t direction, uint32_t fill)
{
    // Only the block's first sheet is read and written; the last sheet in the extent is not looked
    // at.
    const uint16_t sheet = e[2];
    if (e[0] == e[3] && e[1] == e[4]) {
        // The finder moves this copy to the start of the run, while the target below keeps its
        // place. For B5 under numbers in B2..B4 the run becomes row 1 and the sum covers rows 1 to
        // 3. A hit means at least one cell lies before the target, so the subtraction of 1 cannot
        // wrap.
        uint16_t run[3] = {e[0], e[1], sheet};
        const uint16_t cell[3] = {e[0], e[1], sheet};
        if (direction == 0 && ZintFindNumbersAbove(s, run))
            return PutSum(s, cell, e[0], run[1], e[0], uint16_t(e[1] - 1)) ? 1 : 0;
        if (direction == 1 && ZintFindNumbersLeft(s, run))
            return PutSum(s, cell, run[0], e[1], uint16_t(e[0] - 1), e[1]) ? 1 : 0;
        return 0;
    }
    uint32_t inserted = 0;
    if (direction == 0) {
        if (e[4] == e[1]) return 0;  // one row: nothing above its totals
        for (uint32_t c = e[0]; c <= e[3]; ++c) {
            // For the extent {0, 0, 0, 2, 4, 0} the last summed row is 3, so A5 gets A1..A4, then
            // B5 and C5 follow. An occupied target is passed over and the other columns still get
            // theirs.
            const uint16_t column = uint16_t(c), last = uint16_t(e[4] - 1);
            if (!fill && !HasNumbers(s->range, true, column, e[1], last, sheet)) continue;
            const uint16_t cell[3] = {column, e[4], sheet};
            if (PutSum(s, cell, column, e[1], column, last)) inserted = 1;
        }
        return inserted;
    }
    if (e[3] == e[0]) return 0;  // one column: nothing left of its totals
    for (uint32_t r = e[1]; r <= e[4]; ++r) {
        // The same extent by rows sums columns 0 and 1: C1 gets A1..B1, and so on down to C5. Any
        // direction other than 0 comes here for a block, whereas a single cell accepts just 0 and
        // 1.
        const uint16_t row = uint16_t(r), last = uint16_t(e[3] - 1);
        if (!fill && !HasNumbers(s->range, false, row, e[0], last, sheet)) continue;
        const uint16_t cell[3] = {e[3], row, sheet};
        if (PutSum(s, cell, e[0], row, last, row)) inserted = 1;
    }
    return inserted;
}
