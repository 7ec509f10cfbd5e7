// The table lookups: the first column (or row) searched for a key, the cell at an offset across
// the found row (or down the found column) pushed.
#include "core/atfunc/atlookup.h"

#include "core/atfunc/atlookup_internal.h"
#include "core/cellmgr/cmiter.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"

#include <cmath>

namespace {

struct Key {
    bool text;  // else a number (a blank is 0)
    double number;
    const char* string;
};

// Where a search ended: the 1-based position of the found cell, 0 for ERR; text when a text key
// met its text.
struct Match {
    uint32_t position;
    bool text;
};

Key AtLookupSetKey(const FMStackValue& v)
{
    if (v.tag & kFMTagString) return {true, 0.0, v.text};
    return {false, (v.tag & ~kFMTagFromCell) == kFMTagBlank ? 0.0 : v.number, nullptr};
}

// Cell p of n: true when the search ends there, with its outcome in *m.
bool AtLookupStep(const Key& key, const ATCell& c, uint32_t p, uint32_t n, Match* m)
{
    const bool last = p == n;
    if (!key.text && ATIsNumeric(c)) {
        int s = ATCompareNumbers(key.number, c.number);
        if (s > 0 && !last) return false;
        *m = {s < 0 ? p - 1 : p, false};
        return true;
    }
    if (key.text && ATIsText(c)) {
        bool equal = ATCompareTexts(c.text, key.string, 1) == 0;
        if (!equal && !last) return false;
        *m = {equal ? p : 0, equal};
        return true;
    }
    if (key.text || ATIsText(c)) {
        if (!last) return false;
        *m = {ATIsText(c) ? p : 0, false};
        return true;
    }
    // ERR or NA in the line: an NA cell is passed over, an ERR cell ends at the cell before it.
    if (c.kind == kFMTagNA && !last) return false;
    *m = {c.kind == kFMTagNA ? p : p - 1, false};
    return true;
}

// The same answer from the line's index.
Match IndexedSearch(ATLine* line, const Key& key)
{
    uint32_t n = ATLineLength(line);
    if (key.text) {
        int32_t q = ATLineFindText(line, key.string, 1);
        return q < 0 ? Match{0, false} : Match{uint32_t(q) + 1, true};
    }
    int32_t q = ATLineFirstNotLess(line, key.number), e = ATLineFirstErr(line);
    if (q >= 0 && (e < 0 || q < e)) {
        bool equal = ATCompareNumbers(key.number, ATLineCell(line, uint32_t(q)).number) == 0;
        return {uint32_t(q) + (equal ? 1 : 0), false};
    }
    return {e >= 0 ? uint32_t(e) : n, false};
}

Match Search(const Key& key, const CMRefRecord& table, bool vertical)
{
    CMCellAddr first = table.first;
    CMCellAddr last = vertical ? CMAddrMake(CMAddrColumn(first), CMAddrRow(table.last), CMAddrSheet(first))
                               : CMAddrMake(CMAddrColumn(table.last), CMAddrRow(first), CMAddrSheet(first));
    if (ATLine* line = ATLineIndex(first, last)) return IndexedSearch(line, key);
    uint32_t n =
        vertical ? CMAddrRow(last) - CMAddrRow(first) + 1 : CMAddrColumn(last) - CMAddrColumn(first) + 1;
    Match m{0, false};
    if (vertical) {
        CMRefRecord column;
        CMRangeIter it;
        if (!CMRangeIterInit(CMRefMakeRange(&column, first, last), 0, 1, &it)) return m;
        for (uint32_t p = 1; CMRangeIterNext(&it); ++p)
            if (AtLookupStep(key, ATCellOf(it.view), p, n, &m)) return m;
        return m;
    }
    for (uint32_t p = 1; p <= n; ++p) {
        CMCellAddr a = CMAddrMake(CMAddrColumn(first) + p - 1, CMAddrRow(first), CMAddrSheet(first));
        if (AtLookupStep(key, ATCellAt(a), p, n, &m)) return m;
    }
    return m;
}

// The key, the table and the offset replaced by the cell of the match.
void AtLookupPushResult(CMRefHandle table, const Match& m, uint32_t offset, bool vertical)
{
    FMNStackDropN(3);
    if (!m.position) {
        FMNStackPushErr();
        return;
    }
    if (m.text && offset == 0) {
        NStackPushReal(double(m.position - 1));
        return;
    }
    uint32_t dc = vertical ? offset : m.position - 1, dr = vertical ? m.position - 1 : offset;
    if (CMPushRangeCellAt(table, dc, dr, 0)) FMNStackPushErr();
}

void Lookup(int32_t count, bool vertical)
{
    if (count != 3 || FMNStackDepth() < 3) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (!NStackCheckPatG()) return;
    CMRefHandle ref = FMNStackAt(1)->ref;
    const CMRefRecord* r = CMRefGet(ref);
    CMRefRecord table;
    // The store keeps no cells of a linked file that is not loaded.
    if (!r || CMRefResolve(r, &table, 2)) {
        NStackDropPushErr(3);
        return;
    }
    CMRangeOrder(&table);
    const FMStackValue& o = *FMNStackAt(0);
    double offset = (o.tag & kFMTagString) || (o.tag & ~kFMTagFromCell) == kFMTagBlank ? 0.0 : o.number;
    uint32_t across = vertical ? CMAddrColumn(table.last) - CMAddrColumn(table.first) + 1
                               : CMAddrRow(table.last) - CMAddrRow(table.first) + 1;
    if (!(offset > -1 && offset < double(across))) {
        NStackDropPushErr(3);
        return;
    }
    Match m = Search(AtLookupSetKey(*FMNStackAt(2)), table, vertical);
    AtLookupPushResult(ref, m, uint32_t(std::trunc(offset)), vertical);
}

}  // namespace

void AtLookupVertical(int32_t count) { Lookup(count, true); }
void AtLookupHorizontal(int32_t count) { Lookup(count, false); }
