// The index of lines of cells that answers the searches of the lookup bodies while the cells
// stay as they are: within one evaluation epoch, and only for lines without formulas.
#include "core/atfunc/atlookup_internal.h"

#include "core/cellmgr/cmiter.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmpacked.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct ATLine {
    uint32_t epoch;
    CMCellAddr first, last;
    bool built = false;
    bool indexed = false;  // the line holds no formula
    std::vector<ATCell> cells;
    int32_t firstErr = -1;
    std::vector<std::pair<double, int32_t>> numbers;  // number and blank cells by value, then position
    std::vector<std::pair<double, int32_t>> records;  // those greater than every one before them
    std::vector<int32_t> texts;  // the text cells
    std::vector<int32_t> otherTexts;  // those that are not plain printable ASCII
    // By mode: a plain text as that mode compares it, with its first position.
    std::unordered_map<std::string, int32_t> plain[2];
    bool plainBuilt[2] = {false, false};
};

namespace {

constexpr size_t kLinesKept = 8;
std::vector<std::unique_ptr<ATLine>> gLines;  // the oldest first

// Printable ASCII texts compare equal under mode 0 exactly when they agree but for the case of
// letters, and under mode 1 exactly when they agree byte for byte; any other text may equal one
// of them and is compared by the collation itself.
bool IsPlain(const char* text)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p < 0x20 || *p > 0x7E) return false;
    return true;
}

std::string Folded(const char* text, uint32_t mode)
{
    std::string s(text);
    if (mode == 0)
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// Reads the line's cells; false when one holds a formula.
bool ReadCells(ATLine& line)
{
    const bool column = CMAddrColumn(line.first) == CMAddrColumn(line.last);
    uint32_t n = column ? CMAddrRow(line.last) - CMAddrRow(line.first) + 1
                        : CMAddrColumn(line.last) - CMAddrColumn(line.first) + 1;
    line.cells.reserve(n);
    if (column) {
        CMRefRecord r;
        CMRangeIter it;
        if (!CMRangeIterInit(CMRefMakeRange(&r, line.first, line.last), 0, 1, &it)) return false;
        while (CMRangeIterNext(&it)) {
            if (it.view.formula) return false;
            line.cells.push_back(ATCellOf(it.view));
        }
        return line.cells.size() == n;
    }
    for (uint32_t i = 0; i < n; ++i) {
        CMCellView v;
        CMCellViewAt(CMAddrMake(CMAddrColumn(line.first) + i, CMAddrRow(line.first), CMAddrSheet(line.first)),
                     &v);
        if (v.formula) return false;
        line.cells.push_back(ATCellOf(v));
    }
    return true;
}

void Build(ATLine& line)
{
    line.built = true;
    if (!ReadCells(line)) {
        line.cells.clear();
        return;
    }
    line.indexed = true;
    for (int32_t i = 0; i < int32_t(line.cells.size()); ++i) {
        const ATCell& c = line.cells[size_t(i)];
        if (ATIsNumeric(c)) {
            line.numbers.emplace_back(c.number, i);
            if (line.records.empty() || c.number > line.records.back().first)
                line.records.emplace_back(c.number, i);
        } else if (ATIsText(c)) {
            line.texts.push_back(i);
            if (!IsPlain(c.text)) line.otherTexts.push_back(i);
        } else if (c.kind == kFMTagErr && line.firstErr < 0) {
            line.firstErr = i;
        }
    }
    std::sort(line.numbers.begin(), line.numbers.end());
}

bool ByValue(const std::pair<double, int32_t>& e, double x) { return e.first < x; }

}  // namespace

ATLine* ATLineIndex(CMCellAddr first, CMCellAddr last)
{
    uint32_t epoch = FMEvalEpoch();
    std::erase_if(gLines, [&](const std::unique_ptr<ATLine>& l) { return l->epoch != epoch; });
    for (const std::unique_ptr<ATLine>& l : gLines) {
        if (l->first != first || l->last != last) continue;
        if (!l->built) Build(*l);
        return l->indexed ? l.get() : nullptr;
    }
    // The first search of a line in this epoch reads the cells: most lines are searched once.
    if (gLines.size() == kLinesKept) gLines.erase(gLines.begin());
    auto line = std::make_unique<ATLine>();
    line->epoch = epoch;
    line->first = first;
    line->last = last;
    gLines.push_back(std::move(line));
    return nullptr;
}

uint32_t ATLineLength(const ATLine* line) { return uint32_t(line->cells.size()); }
const ATCell& ATLineCell(const ATLine* line, uint32_t i) { return line->cells[i]; }
int32_t ATLineFirstErr(const ATLine* line) { return line->firstErr; }

int32_t ATLineFindNumber(const ATLine* line, double x)
{
    // Equal numbers lie within a few units of 2^-52 of each other, relative to the larger; zero
    // and subnormal numbers equal only themselves.
    bool exact = x == 0 || !std::isnormal(x);
    double delta = exact ? 0.0 : std::fabs(x) * 0x1p-49;
    const auto& v = line->numbers;
    int32_t best = -1;
    for (auto it = std::lower_bound(v.begin(), v.end(), x - delta, ByValue);
         it != v.end() && it->first <= x + delta;) {
        // The first entry of each value has its smallest position.
        if (ATCompareNumbers(it->first, x) == 0 && (best < 0 || it->second < best)) best = it->second;
        it = std::upper_bound(it, v.end(), it->first, [](double value, const std::pair<double, int32_t>& e) {
            return value < e.first;
        });
    }
    return best;
}

int32_t ATLineFirstNotLess(const ATLine* line, double x)
{
    // The first cell not less than x is greater than every one before it: a record.
    const auto& r = line->records;
    size_t i = size_t(std::lower_bound(r.begin(), r.end(), x, ByValue) - r.begin());
    while (i > 0 && ATCompareNumbers(r[i - 1].first, x) == 0) --i;
    return i < r.size() ? r[i].second : -1;
}

int32_t ATLineFindText(ATLine* line, const char* text, uint32_t mode)
{
    ATLine& l = *line;
    auto equal = [&](int32_t i) { return ATCompareTexts(l.cells[size_t(i)].text, text, mode) == 0; };
    if (!IsPlain(text)) {
        for (int32_t i : l.texts)
            if (equal(i)) return i;
        return -1;
    }
    auto& plain = l.plain[mode];
    if (!l.plainBuilt[mode]) {
        l.plainBuilt[mode] = true;
        for (int32_t i : l.texts)
            if (IsPlain(l.cells[size_t(i)].text)) plain.emplace(Folded(l.cells[size_t(i)].text, mode), i);
    }
    auto found = plain.find(Folded(text, mode));
    int32_t best = found == plain.end() ? std::numeric_limits<int32_t>::max() : found->second;
    for (int32_t i : l.otherTexts) {
        if (i >= best) break;
        if (equal(i)) return i;
    }
    return found == plain.end() ? -1 : best;
}
