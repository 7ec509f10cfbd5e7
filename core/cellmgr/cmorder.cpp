// Natural recalculation order: the chain becomes a work list that is ordered without recursion
// (a precedent moves to the head of the list and is visited next), formulas are numbered in
// steps of d so that a dependant can sit right behind its precedent, each precedent records the
// dependant it must wake, and formulas that close a circle are lifted out.
//
// While the pass runs, `previous` is a back link for formulas not yet visited, the latest placed
// precedent of a formula being visited, and the order number of a placed one.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmref_internal.h"
#include "core/cellmgr/cmstore_internal.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr uint8_t kKeptOnVisit =
    kCMFormulaDirty | kCMFormulaVolatile | kCMFormulaByName | kCMFormulaKeptDirty;

// The flags that ordering derives start again from what the compiler gave: a formula that must
// always be reported stays so, one that only inherited the report through a range does not.
void ResetDerivedFlags(CMFormulaRecord* r) { r->flags = uint8_t((r->flags & kKeptOnVisit) | r->givenFlags); }

struct OrderState {
    CMFormulaRecord* workHead = nullptr;
    CMFormulaRecord* workTail = nullptr;
    CMFormulaRecord* orderedHead = nullptr;
    CMFormulaRecord* orderedTail = nullptr;
    uintptr_t step = 1;
    uintptr_t running = 0;
    CMFormulaRecord* inHand = nullptr;
    CMFormulaRecord* highest = nullptr;
    uint8_t rangeFlags = kCMFormulaRangeSeen;
} gOrder;

bool Has(const CMFormulaRecord* r, uint16_t mark) { return (r->lengthWord & mark) != 0; }
uint32_t Word(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

// Several dependants: the formula marks its cell after evaluation so that all of them see it.
void MarkSeveral(CMFormulaRecord* q)
{
    q->lengthWord |= kCMOrderSeveral;
    q->flags |= kCMFormulaMarking;
}

void SetBack(CMFormulaRecord* x, CMFormulaRecord* back)
{
    if (x && !Has(x, kCMOrderVisiting)) x->previous = back;
}

void WorkUnlinkAfter(CMFormulaRecord* back, CMFormulaRecord* q)
{
    OrderState& o = gOrder;
    if (back)
        back->next = q->next;
    else
        o.workHead = q->next;
    if (q->next)
        SetBack(q->next, back);
    else
        o.workTail = back;
    q->next = nullptr;
}

void Append(CMFormulaRecord* p, CMFormulaRecord* q)
{
    OrderState& o = gOrder;
    o.running += o.step;
    p->number = o.running;
    p->next = nullptr;
    if (o.orderedTail)
        o.orderedTail->next = p;
    else
        o.orderedHead = p;
    o.orderedTail = p;
    if (q && Has(q, kCMOrderVisiting) && !Has(q, kCMOrderPlaced)) q->previous = p;
}

}  // namespace

// A formula being visited keeps no back link; one is looked for (circles only).
void CMOrderUnlink(CMFormulaRecord* q)
{
    CMFormulaRecord* back = nullptr;
    if (Has(q, kCMOrderVisiting)) {
        for (CMFormulaRecord* p = gOrder.workHead; p && p != q; p = p->next) back = p;
    } else {
        back = q->previous;
    }
    WorkUnlinkAfter(back, q);
}

void CMOrderPushFront(CMFormulaRecord* q)
{
    OrderState& o = gOrder;
    CMOrderUnlink(q);
    q->next = o.workHead;
    q->previous = nullptr;
    SetBack(o.workHead, q);
    o.workHead = q;
    if (!o.workTail) o.workTail = q;
}

void CMOrderPlace(CMFormulaRecord* p)
{
    OrderState& o = gOrder;
    CMFormulaRecord* q = p->orderLink;
    CMFormulaRecord* r = p->previous;
    uintptr_t mask = o.step - 1;
    bool append = true;
    if (r && r->orderLink) {
        bool toP = r->orderLink == p;
        bool forced = (r->flags & kCMFormulaForceNext) != 0;
        bool appended = (r->number & mask) == 0;
        // Numbers behind r would run into the next appended one: append instead.
        bool full = ((r->number + 1) & mask) == 0;
        if (!toP && (forced || appended || full)) {
            r->flags |= kCMFormulaMarking;
        } else if (!toP || !(forced || full)) {
            if (!toP && Has(r, kCMOrderSeveral)) {
                r->lengthWord &= uint16_t(~kCMOrderSeveral);
                r->flags &= uint8_t(~kCMFormulaMarking);
            }
            if (toP) r->orderLink = nullptr;
            r->flags |= kCMFormulaForceNext;
            p->number = r->number + 1;
            p->next = r->next;
            r->next = p;
            if (o.orderedTail == r) o.orderedTail = p;
            if (q && Has(q, kCMOrderVisiting) && !Has(q, kCMOrderPlaced) &&
                (!q->previous || q->previous->number <= p->number))
                q->previous = p;
            append = false;
        }
    } else if (r) {
        r->orderLink = p;
    }
    if (append) Append(p, q);
    p->lengthWord |= kCMOrderPlaced;
}

namespace {

// q closes a circle: whatever waits on it stops waiting, it stays dirty and is placed now.
void LiftCircular(CMFormulaRecord* q)
{
    OrderState& o = gOrder;
    for (CMFormulaRecord* list : {o.workHead, o.orderedHead})
        for (CMFormulaRecord* p = list; p; p = p->next)
            if (p->orderLink == q) p->orderLink = nullptr;
    CMRecalcNoteCircular(true, q->address);
    gCMRecalc.circularMet = true;
    q->flags |= kCMFormulaKeptDirty | kCMFormulaDirty;
    CMOrderUnlink(q);
    CMOrderPlace(q);
}

// 1 when q is placed already, 0 when it is not (then it is visited next).
uint32_t Precedent(CMFormulaRecord* q)
{
    OrderState& o = gOrder;
    if (!Has(q, kCMOrderPlaced) && !Has(q, kCMOrderVisiting)) {
        if (Has(q, kCMOrderSeen)) {
            if (o.inHand && q->orderLink == o.inHand) return 0;
            if (q->orderLink) MarkSeveral(q);
        } else {
            q->lengthWord |= kCMOrderSeen;
            ResetDerivedFlags(q);
        }
        q->orderLink = o.inHand;
        CMOrderPushFront(q);
        return 0;
    }
    if (!Has(q, kCMOrderPlaced)) {
        LiftCircular(q);
        if (q == o.inHand) o.inHand = nullptr;
        return 0;
    }
    if (!o.inHand) return 0;
    if (!q->orderLink)
        q->orderLink = o.inHand;
    else if (q->orderLink != o.inHand)
        MarkSeveral(q);
    return 1;
}

void Higher(CMFormulaRecord* q, CMFormulaRecord** highest)
{
    if (!*highest || q->number > (*highest)->number) *highest = q;
}

void VisitCell(CMCellAddr a)
{
    CMOrderNoteRow(CMAddrSheet(a), CMAddrRow(a));
    CMFormulaRecord* q = CMCellFormula(a);
    if (q && Precedent(q)) Higher(q, &gOrder.highest);
}

void VisitRange(CMRefHandle handle)
{
    const CMRefRecord* ref = CMRefGet(handle);
    if (!ref) return;
    uint8_t kind = ref->kind & 0x0F;
    if (kind != kCMRefCell && kind != kCMRefName && kind != kCMRefPlainRange) return;
    // A shared range whose formulas are all placed answers with the one placed last.
    if (auto* cached = static_cast<CMFormulaRecord*>(CMRefOrderCache(handle))) {
        Higher(cached, &gOrder.highest);
        return;
    }
    CMRefRecord range;
    // A range of a linked file counts only while that file is loaded.
    if (CMRefResolve(ref, &range, 2) != 0) return;
    if (ref->fileId < -2)
        CMOrderNoteRow(CMAddrSheet(range.first), std::max(CMAddrRow(range.first), CMAddrRow(range.last)));
    struct RangeVisit {
        CMFormulaRecord* highest = nullptr;
        bool cacheable;
    } visit{nullptr, CMRefIsShared(handle)};
    CMRangeFormulaWalk(
        range.first, range.last,
        [](CMFormulaRecord* q, void* user) {
            auto* v = static_cast<RangeVisit*>(user);
            if (Precedent(q)) {
                CMFormulaRecord* before = v->highest;
                Higher(q, &v->highest);
                if (v->highest != before && !(q->flags & kCMFormulaMarking)) v->cacheable = false;
            } else {
                v->cacheable = false;
            }
            q->flags |= gOrder.rangeFlags;
        },
        &visit);
    if (!visit.highest) return;
    if (visit.cacheable) {
        CMRefOrderCacheSet(handle, visit.highest);
        CMRecalcStateSet(kCMStateCellMarks);
    }
    Higher(visit.highest, &gOrder.highest);
}

void Visit(CMFormulaRecord* p)
{
    OrderState& o = gOrder;
    if (!Has(p, kCMOrderSeen)) {
        p->orderLink = nullptr;
        p->lengthWord |= kCMOrderSeen;
        ResetDerivedFlags(p);
    }
    p->lengthWord |= kCMOrderVisiting;
    p->previous = nullptr;
    o.highest = nullptr;
    o.rangeFlags = uint8_t(kCMFormulaRangeSeen | ((p->flags & kCMFormulaVolatile) ? kCMFormulaReport : 0));
    o.inHand = p;
    const uint8_t* code = CMFormulaCode(p);
    const uint8_t* end = code + CMFormulaLength(p);
    for (const uint8_t* e = code; CMCodeElemWithin(e, end) && *e != kCMOpHeldCell; e = CMCodeElemNextEx(e)) {
        if (*e == kCMOpCell)
            VisitCell(Word(e + 2));
        else if (*e == kCMOpRef)
            VisitRange(Word(e + 1));
    }
    if (o.highest && !Has(p, kCMOrderPlaced)) p->previous = o.highest;
}

// The ordered list (then anything appended to the chain meanwhile) becomes the chain again.
void Close(CMFormulaRecord* head, CMFormulaRecord* tail)
{
    CMChainState& c = gCMChain;
    CMFormulaRecord* latecomers = c.head;
    CMFormulaRecord* latecomersTail = c.tail;
    if (tail) tail->next = latecomers;
    c.head = head ? head : latecomers;
    c.tail = latecomersTail ? latecomersTail : tail;
    CMFormulaRecord* back = nullptr;
    for (CMFormulaRecord* r = c.head; r; r = r->next) {
        r->previous = back;
        r->lengthWord &= uint16_t(~kCMOrderMarks);
        back = r;
    }
    if (latecomers) c.relinkNeeded = true;
    c.orderOpen = false;
    gOrder = OrderState{};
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

void CMOrderOpen(uintptr_t step)
{
    CMChainState& c = gCMChain;
    gOrder = OrderState{};
    gOrder.step = step;
    gOrder.workHead = c.head;
    gOrder.workTail = c.tail;
    c.head = c.tail = nullptr;
    c.dependencyResume = nullptr;  // the order changes under it
    c.orderOpen = true;
}

uint32_t CMNaturalOrderStep(uint32_t sliced)
{
    OrderState& o = gOrder;
    while (o.workHead) {
        CMFormulaRecord* p = o.workHead;
        if (Has(p, kCMOrderVisiting)) {
            WorkUnlinkAfter(nullptr, p);
            CMOrderPlace(p);
        } else {
            Visit(p);
        }
        if (sliced && o.workHead && CMRecalcDeadlinePassed() && CMRecalcYield()) return 1;
    }
    Close(o.orderedHead, o.orderedTail);
    return 0;
}

void CMOrderSettle()
{
    if (gCMChain.orderOpen) CMOrderAbort();
}

void CMOrderAbort()
{
    if (!gCMChain.orderOpen) {
        gOrder = OrderState{};
        return;
    }
    OrderState& o = gOrder;
    // Ordered part first, then what was not reached; the next relink orders it all again.
    CMFormulaRecord* head = o.orderedHead ? o.orderedHead : o.workHead;
    CMFormulaRecord* tail = o.workTail ? o.workTail : o.orderedTail;
    if (o.orderedTail) o.orderedTail->next = o.workHead;
    for (CMFormulaRecord* r = head; r; r = r->next) r->orderLink = nullptr;
    Close(head, tail);
    gCMChain.relinkNeeded = true;
}
