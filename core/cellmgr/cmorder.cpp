// Natural recalculation order: the chain becomes a work list that is ordered without recursion
// (a precedent moves to the head of the list and is visited next), formulas are numbered in
// steps of d so that a dependant can sit right behind its precedent, each precedent records the
// dependant it must wake, and formulas that close a circle are lifted out. As it visits the
// operands of every formula, the pass tells the readers index what each formula reads.
//
// The pass works on the chain's positions as they were when it opened, in arrays of its own:
// `previous` is a back link for formulas not yet visited and the latest placed precedent of a
// formula being visited; `next` is the work list, then the ordered list; `number` the order
// number of a placed formula; `marks` the seen, visiting, placed and several marks.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmref_internal.h"
#include "core/cellmgr/cmstore_internal.h"
#include "core/cellmgr/cmwatch_internal.h"
#include "core/system/cmpool.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr uint32_t kNone = kCMNoPosition;

enum : uint8_t {
    kSeveral = 0x01,
    kPlaced = 0x02,
    kVisiting = 0x04,
    kSeen = 0x08,
};

constexpr uint8_t kKeptOnVisit =
    kCMFormulaDirty | kCMFormulaVolatile | kCMFormulaByName | kCMFormulaKeptDirty;

struct OrderState {
    uint32_t size = 0;  // positions of the chain when the pass opened
    uint32_t* next = nullptr;
    uint32_t* previous = nullptr;
    uint32_t* number = nullptr;
    uint32_t* moved = nullptr;  // where each position goes when the pass closes
    uint8_t* marks = nullptr;
    uint32_t workHead = kNone;
    uint32_t workTail = kNone;
    uint32_t orderedHead = kNone;
    uint32_t orderedTail = kNone;
    uint32_t step = 1;
    uint32_t running = 0;
    uint32_t inHand = kNone;
    uint32_t reader = kNone;  // the formula whose operands are being visited
    uint32_t highest = kNone;
    uint8_t rangeFlags = kCMFormulaRangeSeen;
    // Per sheet, the rows of each column that hold formulas, looked at once when a range first
    // reaches the column (kUnknown before): the other rows of the ranges are never walked.
    // Formulas that move or join while the pass is open order the chain again.
    uint32_t* formulaRows[256] = {};
} gOrder;

constexpr uint32_t kUnknown = 0xFFFFFFFF, kNoFormula = 0xFFFF0000;

uint8_t& Flags(uint32_t p) { return gCMChainView.flags[p]; }
uint32_t& Link(uint32_t p) { return gCMChainView.links[p]; }
bool Has(uint32_t p, uint8_t mark) { return (gOrder.marks[p] & mark) != 0; }

// The flags that ordering derives start again from what the compiler gave: a formula that must
// always be reported stays so, one that only inherited the report through a range does not.
void ResetDerivedFlags(uint32_t p)
{
    bool given = gCMChainView.records[p]->lengthWord & kCMGivenReport;
    Flags(p) = uint8_t((Flags(p) & kKeptOnVisit) | (given ? kCMFormulaReport : 0));
}

// Several dependants: the formula marks its cell after evaluation so that all of them see it.
void MarkSeveral(uint32_t q)
{
    gOrder.marks[q] |= kSeveral;
    Flags(q) |= kCMFormulaMarking;
}

void SetBack(uint32_t x, uint32_t back)
{
    if (x != kNone && !Has(x, kVisiting)) gOrder.previous[x] = back;
}

void WorkUnlinkAfter(uint32_t back, uint32_t q)
{
    OrderState& o = gOrder;
    if (back != kNone)
        o.next[back] = o.next[q];
    else
        o.workHead = o.next[q];
    if (o.next[q] != kNone)
        SetBack(o.next[q], back);
    else
        o.workTail = back;
    o.next[q] = kNone;
}

// A formula being visited keeps no back link; one is looked for (circles only).
void Unlink(uint32_t q)
{
    OrderState& o = gOrder;
    uint32_t back = kNone;
    if (Has(q, kVisiting)) {
        for (uint32_t p = o.workHead; p != kNone && p != q; p = o.next[p]) back = p;
    } else {
        back = o.previous[q];
    }
    WorkUnlinkAfter(back, q);
}

void PushFront(uint32_t q)
{
    OrderState& o = gOrder;
    Unlink(q);
    o.next[q] = o.workHead;
    o.previous[q] = kNone;
    SetBack(o.workHead, q);
    o.workHead = q;
    if (o.workTail == kNone) o.workTail = q;
}

void Append(uint32_t p, uint32_t q)
{
    OrderState& o = gOrder;
    o.running += o.step;
    o.number[p] = o.running;
    o.next[p] = kNone;
    if (o.orderedTail != kNone)
        o.next[o.orderedTail] = p;
    else
        o.orderedHead = p;
    o.orderedTail = p;
    if (q != kNone && Has(q, kVisiting) && !Has(q, kPlaced)) o.previous[q] = p;
}

void Place(uint32_t p)
{
    OrderState& o = gOrder;
    uint32_t q = Link(p);
    uint32_t r = o.previous[p];
    uint32_t mask = o.step - 1;
    bool append = true;
    if (r != kNone && Link(r) != kNone) {
        bool toP = Link(r) == p;
        bool forced = (Flags(r) & kCMFormulaForceNext) != 0;
        bool appended = (o.number[r] & mask) == 0;
        // Numbers behind r would run into the next appended one: append instead.
        bool full = ((o.number[r] + 1) & mask) == 0;
        if (!toP && (forced || appended || full)) {
            Flags(r) |= kCMFormulaMarking;
        } else if (!toP || !(forced || full)) {
            if (!toP && Has(r, kSeveral)) {
                o.marks[r] &= uint8_t(~kSeveral);
                Flags(r) &= uint8_t(~kCMFormulaMarking);
            }
            if (toP) Link(r) = kNone;
            Flags(r) |= kCMFormulaForceNext;
            o.number[p] = o.number[r] + 1;
            o.next[p] = o.next[r];
            o.next[r] = p;
            if (o.orderedTail == r) o.orderedTail = p;
            if (q != kNone && Has(q, kVisiting) && !Has(q, kPlaced) &&
                (o.previous[q] == kNone || o.number[o.previous[q]] <= o.number[p]))
                o.previous[q] = p;
            append = false;
        }
    } else if (r != kNone) {
        Link(r) = p;
    }
    if (append) Append(p, q);
    o.marks[p] |= kPlaced;
}

// q closes a circle: whatever waits on it stops waiting, it stays dirty and is placed now.
void LiftCircular(uint32_t q)
{
    OrderState& o = gOrder;
    for (uint32_t list : {o.workHead, o.orderedHead})
        for (uint32_t p = list; p != kNone; p = o.next[p])
            if (Link(p) == q) Link(p) = kNone;
    CMRecalcNoteCircular(true, gCMChainView.records[q]->address);
    gCMRecalc.circularMet = true;
    Flags(q) |= kCMFormulaKeptDirty | kCMFormulaDirty;
    Unlink(q);
    Place(q);
}

// 1 when q is placed already, 0 when it is not (then it is visited next).
uint32_t Precedent(uint32_t q)
{
    OrderState& o = gOrder;
    if (!Has(q, kPlaced) && !Has(q, kVisiting)) {
        if (Has(q, kSeen)) {
            if (o.inHand != kNone && Link(q) == o.inHand) return 0;
            if (Link(q) != kNone) MarkSeveral(q);
        } else {
            o.marks[q] |= kSeen;
            ResetDerivedFlags(q);
        }
        Link(q) = o.inHand;
        PushFront(q);
        return 0;
    }
    if (!Has(q, kPlaced)) {
        LiftCircular(q);
        if (q == o.inHand) o.inHand = kNone;
        return 0;
    }
    if (o.inHand == kNone) return 0;
    if (Link(q) == kNone)
        Link(q) = o.inHand;
    else if (Link(q) != o.inHand)
        MarkSeveral(q);
    return 1;
}

void Higher(uint32_t q, uint32_t* highest)
{
    if (*highest == kNone || gOrder.number[q] > gOrder.number[*highest]) *highest = q;
}

// The pass's position of a formula; none for one that joined the chain after the pass opened
// (the next relink orders it).
uint32_t PositionOf(const CMFormulaRecord* q) { return q && q->position < gOrder.size ? q->position : kNone; }

void VisitCell(CMCellAddr a)
{
    CMOrderNoteRow(CMAddrSheet(a), CMAddrRow(a));
    CMReadersCell(gOrder.reader, a);
    uint32_t q = PositionOf(CMCellFormula(a));
    if (q != kNone && Precedent(q)) Higher(q, &gOrder.highest);
}

struct RangeVisit {
    uint32_t highest = kNone;
    bool cacheable;
};

void VisitRangeFormula(CMFormulaRecord* r, void* user)
{
    auto* v = static_cast<RangeVisit*>(user);
    uint32_t q = PositionOf(r);
    if (q == kNone) return;
    if (Precedent(q)) {
        uint32_t before = v->highest;
        Higher(q, &v->highest);
        if (v->highest != before && !(Flags(q) & kCMFormulaMarking)) v->cacheable = false;
    } else {
        v->cacheable = false;
    }
    Flags(q) |= gOrder.rangeFlags;
}

// The rows of a column of a global sheet that hold formulas, first << 16 | last, or kNoFormula;
// without memory for the sheet's table, all of them.
uint32_t FormulaRows(uint32_t sheet, uint32_t column)
{
    uint32_t*& rows = gOrder.formulaRows[sheet & 0xFF];
    if (!rows) {
        rows = static_cast<uint32_t*>(CMPoolAlloc(CMDataHeap(), 256 * sizeof(uint32_t)));
        if (!rows) return 0xFFFF;
        std::fill(rows, rows + 256, kUnknown);
    }
    uint32_t& known = rows[column & 0xFF];
    if (known == kUnknown) {
        uint32_t first, last;
        known = CMColumnFormulaRows(sheet, column, &first, &last) ? first << 16 | last : kNoFormula;
    }
    return known;
}

// The formulas of a range, each column's only where it holds some.
void RangeFormulas(const CMRefRecord& range, RangeVisit* visit)
{
    uint32_t r1 = std::min(CMAddrRow(range.first), CMAddrRow(range.last)),
             r2 = std::max(CMAddrRow(range.first), CMAddrRow(range.last));
    uint32_t c1 = std::min(CMAddrColumn(range.first), CMAddrColumn(range.last)),
             c2 = std::max(CMAddrColumn(range.first), CMAddrColumn(range.last));
    uint32_t s1 = std::min(CMAddrSheet(range.first), CMAddrSheet(range.last)),
             s2 = std::max(CMAddrSheet(range.first), CMAddrSheet(range.last));
    for (uint32_t s = s1; s <= s2; ++s)
        for (uint32_t c = c1; c <= c2; ++c) {
            uint32_t rows = FormulaRows(s, c);
            uint32_t from = std::max(r1, rows >> 16), to = std::min(r2, rows & 0xFFFF);
            if (from <= to)
                CMRangeFormulaWalk(CMAddrMake(c, from, s), CMAddrMake(c, to, s), VisitRangeFormula, visit);
        }
}

void VisitRange(CMRefHandle handle)
{
    CMReadersRef(gOrder.reader, handle);
    const CMRefRecord* ref = CMRefGet(handle);
    if (!ref) return;
    uint8_t kind = ref->kind & 0x0F;
    if (kind != kCMRefCell && kind != kCMRefName && kind != kCMRefPlainRange) return;
    // A shared range whose formulas are all placed answers with the one placed last.
    if (uint32_t cached = PositionOf(static_cast<CMFormulaRecord*>(CMRefOrderCache(handle)));
        cached != kNone) {
        Higher(cached, &gOrder.highest);
        return;
    }
    bool shared = CMRefIsShared(handle);
    CMRefRecord range;
    // A range of a linked file counts only while that file is loaded.
    if (CMRefResolve(ref, &range, 2) != 0) return;
    if (ref->fileId < -2)
        CMOrderNoteRow(CMAddrSheet(range.first), std::max(CMAddrRow(range.first), CMAddrRow(range.last)));
    RangeVisit visit{kNone, shared};
    RangeFormulas(range, &visit);
    if (visit.highest == kNone) return;
    if (visit.cacheable) {
        CMRefOrderCacheSet(handle, gCMChainView.records[visit.highest]);
        CMRecalcStateSet(kCMStateCellMarks);
    }
    Higher(visit.highest, &gOrder.highest);
}

void Visit(uint32_t p)
{
    OrderState& o = gOrder;
    if (!Has(p, kSeen)) {
        Link(p) = kNone;
        o.marks[p] |= kSeen;
        ResetDerivedFlags(p);
    }
    o.marks[p] |= kVisiting;
    o.previous[p] = kNone;
    o.highest = kNone;
    o.rangeFlags = uint8_t(kCMFormulaRangeSeen | ((Flags(p) & kCMFormulaVolatile) ? kCMFormulaReport : 0));
    o.inHand = o.reader = p;
    const CMFormulaRecord* r = gCMChainView.records[p];
    const uint8_t* code = CMFormulaCode(r);
    const uint8_t* end = code + CMFormulaLength(r);
    for (const uint8_t* e = code; CMCodeElemWithin(e, end) && *e != kCMOpHeldCell; e = CMCodeElemNextEx(e)) {
        if (*e == kCMOpCell)
            VisitCell(CMCodeWordAt(e + 2));
        else if (*e == kCMOpRef)
            VisitRange(CMCodeWordAt(e + 1));
    }
    if (o.highest != kNone && !Has(p, kPlaced)) o.previous[p] = o.highest;
}

void FreeArrays()
{
    OrderState& o = gOrder;
    for (void* array :
         {static_cast<void*>(o.next), static_cast<void*>(o.previous), static_cast<void*>(o.number),
          static_cast<void*>(o.moved), static_cast<void*>(o.marks)})
        CMMemFree(array);
    for (uint32_t* rows : o.formulaRows) CMMemFree(rows);
    gOrder = OrderState{};
}

// The ordered formulas, then the list given (what an abandoned pass did not reach), then what
// joined the chain meanwhile become the chain again; the readers index is built for the new
// positions when every formula was ordered. Without memory for the positions of newcomers the
// chain keeps its order, and the next relink orders it.
void Close(uint32_t unreached)
{
    OrderState& o = gOrder;
    CMChainState& c = gCMChain;
    const CMChainView& v = gCMChainView;
    bool latecomers = v.end > o.size;
    if (latecomers) {
        auto* grown = static_cast<uint32_t*>(CMMemRealloc(o.moved, v.end * uint32_t(sizeof(uint32_t))));
        if (!grown) {
            for (uint32_t p = 0; p < o.size; ++p) Link(p) = kNone;
            CMReadersForget();
            FreeArrays();
            c.orderOpen = false;
            c.first = 0;
            c.relinkNeeded = true;
            CMRefOrderCachesClear();
            return;
        }
        o.moved = grown;
    }
    uint32_t n = 0;
    for (uint32_t p = o.orderedHead; p != kNone; p = o.next[p]) o.moved[p] = n++;
    for (uint32_t p = unreached; p != kNone; p = o.next[p]) o.moved[p] = n++;
    for (uint32_t p = o.size; p < v.end; ++p)
        if (v.records[p]) o.moved[p] = n++;
    for (uint32_t p = 0; p < v.end; ++p)
        if (!v.records[p]) o.moved[p] = n++;
    if (latecomers) c.relinkNeeded = true;
    if (latecomers || unreached != kNone)
        CMReadersForget();
    else
        CMReadersEnd(o.moved);
    c.orderOpen = false;
    CMChainPermute(o.moved);
    FreeArrays();
    // Order numbers end with the pass, and with them what the caches hold.
    CMRefOrderCachesClear();
}

}  // namespace

void CMOrderNoteRow(uint32_t sheet, uint32_t row)
{
    uint8_t& b = gCMChain.largeRows[sheet & 0xFF];
    if (row >= 16384)
        b |= 5;
    else if (row >= 8192)
        b |= 1;
}

bool CMOrderOpen(uint32_t step)
{
    CMChainState& c = gCMChain;
    const CMChainView& v = gCMChainView;
    OrderState& o = gOrder;
    o = OrderState{};
    TKPoolId heap = CMDataHeap();
    // One more position than the chain has, so that an empty chain is no special case.
    uint32_t words = (v.end + 1) * uint32_t(sizeof(uint32_t));
    o.size = v.end;
    o.next = static_cast<uint32_t*>(CMPoolAlloc(heap, words));
    o.previous = static_cast<uint32_t*>(CMPoolAlloc(heap, words));
    o.number = static_cast<uint32_t*>(CMPoolAlloc(heap, words));
    o.moved = static_cast<uint32_t*>(CMPoolAlloc(heap, words));
    o.marks = static_cast<uint8_t*>(CMHeapAlloc(heap, v.end + 1));
    if (!o.next || !o.previous || !o.number || !o.moved || !o.marks) {
        FreeArrays();
        return false;
    }
    o.step = step;
    // The work list is the chain in its order.
    uint32_t back = kNone;
    for (uint32_t p = 0; p < v.end; ++p) {
        if (!v.records[p]) continue;
        o.previous[p] = back;
        o.next[p] = kNone;
        if (back != kNone)
            o.next[back] = p;
        else
            o.workHead = p;
        back = p;
    }
    o.workTail = back;
    c.first = v.end;
    c.dependencyResume = kCMNoPosition;  // the order changes under it
    c.orderOpen = true;
    CMReadersBegin();
    return true;
}

uint32_t CMNaturalOrderStep(uint32_t sliced)
{
    OrderState& o = gOrder;
    while (o.workHead != kNone) {
        uint32_t p = o.workHead;
        if (Has(p, kVisiting)) {
            WorkUnlinkAfter(kNone, p);
            Place(p);
        } else {
            Visit(p);
        }
        if (sliced && o.workHead != kNone && CMRecalcDeadlinePassed() && CMRecalcYield()) return 1;
    }
    Close(kNone);
    return 0;
}

void CMOrderSettle()
{
    if (gCMChain.orderOpen) CMOrderAbort();
}

void CMOrderAbort()
{
    if (!gCMChain.orderOpen) {
        FreeArrays();
        return;
    }
    OrderState& o = gOrder;
    // Ordered part first, then what was not reached; the next relink orders it all again.
    for (uint32_t p = o.orderedHead; p != kNone; p = o.next[p]) Link(p) = kNone;
    for (uint32_t p = o.workHead; p != kNone; p = o.next[p]) Link(p) = kNone;
    uint32_t unreached = o.workHead;
    gCMChain.relinkNeeded = true;
    Close(unreached);
}

namespace {

// Whether a range operand lets its formula join without a relink: a range of this store's cells
// that holds no formula.
bool RangeJoins(CMRefHandle handle)
{
    const CMRefRecord* ref = CMRefGet(handle);
    uint8_t kind = ref ? ref->kind & 0x0F : 0;
    if (kind != kCMRefCell && kind != kCMRefName && kind != kCMRefPlainRange) return false;
    const CMRefRecord* target = kind == kCMRefName ? CMRefDeref(ref) : ref;
    CMRefRecord range;
    if (!target || target->fileId < -2 || CMRefResolve(ref, &range, 2) != 0) return false;
    uint32_t r1 = std::min(CMAddrRow(range.first), CMAddrRow(range.last)),
             r2 = std::max(CMAddrRow(range.first), CMAddrRow(range.last));
    uint32_t c1 = std::min(CMAddrColumn(range.first), CMAddrColumn(range.last)),
             c2 = std::max(CMAddrColumn(range.first), CMAddrColumn(range.last));
    uint32_t s1 = std::min(CMAddrSheet(range.first), CMAddrSheet(range.last)),
             s2 = std::max(CMAddrSheet(range.first), CMAddrSheet(range.last));
    for (uint32_t sheet = s1; sheet <= s2; ++sheet)
        for (uint32_t c = c1; c <= c2; ++c) {
            uint32_t first, last;
            if (CMColumnFormulaRows(sheet, c, &first, &last) && first <= r2 && last >= r1) return false;
        }
    return true;
}

}  // namespace

bool CMOrderJoin(CMFormulaRecord* r)
{
    const CMChainState& c = gCMChain;
    const CMChainView& v = gCMChainView;
    uint32_t p = r->position;
    if (c.relinkNeeded || c.relinkRequested || c.orderOpen || p + 1 != v.end ||
        CMRecalcSettingsNow().order != 0)
        return false;
    const uint8_t* code = CMFormulaCode(r);
    const uint8_t* end = code + CMFormulaLength(r);
    auto joins = [&](const uint8_t* e) {
        if (*e == kCMOpRef) return RangeJoins(CMCodeWordAt(e + 1));
        if (*e != kCMOpCell) return true;
        CMCellAddr a = CMCodeWordAt(e + 2);
        const CMFormulaRecord* q = CMCellFormula(a);
        return q != r && (!q || q->position < p);
    };
    for (const uint8_t* e = code; CMCodeElemWithin(e, end) && *e != kCMOpHeldCell; e = CMCodeElemNextEx(e))
        if (!joins(e)) return false;
    if (CMReadersMayRead(r->address) || !CMReadersJoin(p)) return false;
    // Each precedent wakes it through its order link, or, with a link to another formula
    // already, by marking its cell, which the readers index answers with the newcomer.
    for (const uint8_t* e = code; CMCodeElemWithin(e, end) && *e != kCMOpHeldCell; e = CMCodeElemNextEx(e)) {
        if (*e != kCMOpCell) continue;
        CMCellAddr a = CMCodeWordAt(e + 2);
        CMOrderNoteRow(CMAddrSheet(a), CMAddrRow(a));
        const CMFormulaRecord* q = CMCellFormula(a);
        if (!q) continue;
        uint32_t& link = Link(q->position);
        if (link == kNone && !(Flags(q->position) & kCMFormulaMarking))
            link = p;
        else if (link != p)
            Flags(q->position) |= kCMFormulaMarking;
    }
    CMOrderPassLargeRows();
    CMWatchersRemark();
    return true;
}
