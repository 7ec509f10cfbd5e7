// The offset of a value in a range: the first equal cell, or in sorted data the last cell not
// past the value.
#include "core/atfunc/atsearch.h"

#include "core/atfunc/atlookup_internal.h"
#include "core/cellmgr/cmiter.h"
#include "core/formula/fmdispatch.h"

namespace {

enum Order { kLess, kEqual, kGreater, kApart };  // the cell against the value

Order Compare(const ATCell& cell, const ATCell& value)
{
    if (ATIsNumeric(cell) && ATIsNumeric(value)) {
        int s = ATCompareNumbers(cell.number, value.number);
        return s < 0 ? kLess : s > 0 ? kGreater : kEqual;
    }
    if (ATIsText(cell) && ATIsText(value)) {
        int s = ATCompareTexts(cell.text, value.text, 0);
        return s < 0 ? kLess : s > 0 ? kGreater : kEqual;
    }
    if (ATIsText(cell) || ATIsText(value)) return kApart;
    return value.kind == kFMTagNA ? kLess : kGreater;
}

ATCell ValueOf(const FMStackValue& v)
{
    uint8_t tag = v.tag & uint8_t(~kFMTagFromCell);
    if (tag & kFMTagString) return {kFMTagString, 0.0, v.text};
    if (tag == kFMTagErr || tag == kFMTagNA || tag == kFMTagBlank) return {tag, 0.0, nullptr};
    return {kFMTagNumber, v.number, nullptr};
}

// The exact search of a line answered by its index: the offset, or -1.
int32_t IndexedExact(ATLine* line, const ATCell& value)
{
    if (ATIsNumeric(value)) return ATLineFindNumber(line, value.number);
    return ATIsText(value) ? ATLineFindText(line, value.text, 0) : -1;
}

// The offset the walk answers, or -1 for ERR.
int32_t Walk(const CMRefRecord& range, const ATCell& value, int32_t type)
{
    bool line = CMAddrSheet(range.first) == CMAddrSheet(range.last) &&
                (CMAddrColumn(range.first) == CMAddrColumn(range.last) ||
                 CMAddrRow(range.first) == CMAddrRow(range.last));
    if (type == 0 && line)
        if (ATLine* indexed = ATLineIndex(range.first, range.last)) return IndexedExact(indexed, value);
    CMRangeIter it;
    if (!CMRangeIterInit(&range, 0, 1, &it)) return -1;
    int32_t offset = 0;
    Order last = kApart;
    for (; CMRangeIterNext(&it); ++offset) {
        last = Compare(ATCellOf(it.view), value);
        if (type == 0 && last == kEqual) return offset;
        if ((type == 1 && last == kGreater) || (type == 2 && last == kLess)) return offset - 1;
    }
    --offset;
    bool ends = last == kEqual || (type == 1 && last == kLess) || (type == 2 && last == kGreater);
    return ends ? offset : -1;
}

}  // namespace

void AtMatchPosition(int32_t count)
{
    if ((count != 2 && count != 3) || FMNStackDepth() < uint32_t(count)) {
        AtCheckArgCount(count, 0);
        return;
    }
    int32_t type = 1;
    if (count == 3) {
        if (NStackClassifyAt(0) != kFMTagNumber) {
            AtCheckArgCount(count, 0);
            return;
        }
        type = FMNStackPopNumber();
    }
    if (!NStackIsRange() || type < 0 || type > 2) {
        AtCheckArgCount(count, count - 2);
        return;
    }
    const CMRefRecord* r = CMRefGet(FMNStackPopPointer());
    CMRefRecord range;
    int32_t offset = -1;
    // A value given as a reference is its one cell's value.
    bool value = !NStackIsRange() || NStackDerefRange();
    if (value && r && !CMRefResolve(r, &range, 2)) {
        CMRangeOrder(&range);
        NStackClassifyAt(0);
        offset = Walk(range, ValueOf(*FMNStackAt(0)), type);
    }
    FMNStackDrop();
    offset < 0 ? FMNStackPushErr() : NStackPushReal(double(offset));
}
