// The cell at the intersection of header keys: the column under the first header-row cell equal
// to the column key that has a header-column cell equal to the row key, sheet by sheet.
#include "core/atfunc/atsearch.h"

#include "core/atfunc/atlookup_internal.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"

namespace {

// A key as the stack's comparison in mode 0 sees it; blanks, ERR and NA are never found.
struct Key {
    bool usable;
    ATCell value;
};

Key KeyOf(const FMStackValue& v)
{
    uint8_t tag = v.tag & uint8_t(~kFMTagFromCell);
    if (tag & kFMTagString) return {true, {kFMTagString, 0.0, v.text}};
    if (tag == kFMTagNumber) return {true, {kFMTagNumber, v.number, nullptr}};
    return {false, {}};
}

// Mode 0: two texts by the text comparison, anything else by the number slots (a text counts 0).
bool Equal(CMCellAddr a, const Key& key)
{
    ATCell c = ATCellAt(a);
    if (!key.usable || c.kind == kFMTagBlank) return false;  // the walks pass blank cells over
    if (c.kind == kFMTagErr || c.kind == kFMTagNA) return false;
    if (ATIsText(c) && ATIsText(key.value)) return ATCompareTexts(c.text, key.value.text, 0) == 0;
    return ATCompareNumbers(ATIsText(c) ? 0.0 : c.number, ATIsText(key.value) ? 0.0 : key.value.number) == 0;
}

// The cell found in one sheet of the table into *out; false when there is none.
bool FindInSheet(const CMRefRecord& t, uint32_t sheet, const Key& column, const Key& row, CMCellAddr* out)
{
    uint32_t top = CMAddrRow(t.first), left = CMAddrColumn(t.first);
    for (uint32_t c = left + 1; c <= CMAddrColumn(t.last); ++c) {
        if (!Equal(CMAddrMake(c, top, sheet), column)) continue;
        for (uint32_t r = top + 1; r <= CMAddrRow(t.last); ++r) {
            if (!Equal(CMAddrMake(left, r, sheet), row)) continue;
            *out = CMAddrMake(c, r, sheet);
            return true;
        }
    }
    return false;
}

}  // namespace

void AtTableLookup(int32_t count)
{
    if (count < 3 || count > 4 || FMNStackDepth() < uint32_t(count)) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint32_t n = uint32_t(count);
    const FMStackValue& table = *FMNStackAt(n - 1);
    const CMRefRecord* r = (table.tag & ~kFMTagFromCell) == kFMTagRange ? CMRefGet(table.ref) : nullptr;
    CMRefRecord t;
    if (!r || CMRefResolve(r, &t, 2)) {
        AtCheckArgCount(count, 0);
        return;
    }
    CMRangeOrder(&t);
    if (CMAddrColumn(t.last) == CMAddrColumn(t.first) || CMAddrRow(t.last) == CMAddrRow(t.first)) {
        AtCheckArgCount(count, 0);
        return;
    }
    Key sheetKey = n == 4 ? KeyOf(*FMNStackAt(0)) : Key{};
    Key rowKey = KeyOf(*FMNStackAt(n - 3)), columnKey = KeyOf(*FMNStackAt(n - 2));
    CMCellAddr found = 0;
    bool any = false;
    for (uint32_t s = CMAddrSheet(t.first); s <= CMAddrSheet(t.last) && !any; ++s) {
        CMCellAddr corner = CMAddrMake(CMAddrColumn(t.first), CMAddrRow(t.first), s);
        if (n == 4 && !Equal(corner, sheetKey)) continue;
        any = FindInSheet(t, s, columnKey, rowKey, &found);
    }
    FMNStackDropN(n);
    any ? CMPushCellValue(found) : FMNStackPushErr();
}
