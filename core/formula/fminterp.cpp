// The interpreter: a scan finds whether the code can run whole and how deep it goes; code with
// a conditional is linked into nodes that know their successors (so that only the chosen branch
// runs), and any other code runs element by element in code order, as the nodes would.
#include "core/formula/fminterp.h"

#include "core/cellmgr/cmevalcell.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"
#include "core/system/cmpool.h"

#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int32_t kNodeAddIn = -1;
constexpr int32_t kNodeFunction = -2;
constexpr int32_t kNodeField = -3;
constexpr int32_t kNodeDbRange = -4;
constexpr int32_t kNodeCompare4 = -5;
constexpr int32_t kNodeTextDiffer = -6;
constexpr uint8_t kOpIf = 59;
constexpr uint32_t kCodeMax = 4096;  // no stored code is longer
constexpr uint32_t kLocalNodes = 512;
constexpr uint32_t kStackReserve = 8;  // entries a body may push beyond its arguments

struct Node {
    int32_t kind;
    uint32_t next;  // successor
    uint16_t count, length;  // an add-in's arguments and name bytes
    union {
        double number;
        const char* text;
        struct {
            uint32_t w1, w2;
        };
    };
};

const FMEvalHooks* gHooks = nullptr;
uint32_t gNesting = 0;
bool gAnnounced = false;
CMCellAddr gAnnouncedCell = 0;
double gAnnouncedValue = 0;

// --- Shape and linking ---

constexpr int8_t kNoValue = -2;  // consumes nothing and leaves nothing (4, 29)
constexpr int8_t kInvalid = -1;
constexpr int8_t kByCountByte = -3;  // the count byte after the opcode
constexpr int8_t kByAddInByte = -4;  // the low three bits of the count byte

// Per opcode: its element length (0: measured) and the values it consumes from those pending
// before it; every element that consumes or pushes leaves one value. plain: a fixed length and
// count, and nothing for the scan to note.
struct ElemShape {
    uint8_t length;
    int8_t consumed;
    bool plain;
};

ElemShape ShapeOf(uint32_t op)
{
    if (op < kFMOpNegate) {
        uint8_t element[2] = {uint8_t(op), 0};
        return {uint8_t(op == kFMOpString ? 0 : CMCodeElemLength(element)),
                op == kFMOpParen ? kNoValue : int8_t(0), false};
    }
    if (op <= kFMOpConcat)
        return {1,
                op == kFMOpNegate || op == kFMOpNot ? int8_t(1)
                : op == kFMOpPlus                   ? kNoValue
                                                    : int8_t(2),
                false};
    if (op == kOpIf) return {1, 3, false};
    if (op == kFMOpAddIn) return {0, kByAddInByte, false};
    if (op <= 214) {
        bool variable = FMOpInfo[op] & kFMOpVariable;
        return {uint8_t(variable ? 2 : 1), variable ? kByCountByte : int8_t(FMOpInfo[op] & kFMOpCountMask),
                false};
    }
    if (op == 215 || op == 216) return {5, 0, false};
    if (op == 217 || op == 219) return {1, 2, false};  // each compares the two values on top and leaves one
    if (op == 218) return {9, 0, false};
    return {1, kInvalid, false};
}

std::array<ElemShape, 256> MakeShapes()
{
    std::array<ElemShape, 256> t{};
    for (uint32_t op = 0; op < 256; ++op) {
        ElemShape& s = t[op] = ShapeOf(op);
        s.plain = s.length && s.consumed >= 0 && op != kOpIf && op != kFMOpEnd && op != kFMOpExtended;
    }
    return t;
}

// The attribute table's counts are fixed before any code runs.
const std::array<ElemShape, 256> kShapes = MakeShapes();

inline int32_t Consumed(const FMCode* p)
{
    int8_t c = kShapes[*p].consumed;
    if (c == kByCountByte) return p[1];
    if (c == kByAddInByte) return p[1] & 7;
    return c;
}

// What a run of the code needs, found before anything runs, so that code that cannot run
// whole runs not at all.
struct Shape {
    bool ok = false;
    bool linked = false;  // a conditional or an extended call: run through linked nodes
    uint32_t nodes = 0;
    uint32_t maxPending = 0;
};

Shape Scan(const FMCode* code)
{
    Shape s;
    uint32_t pending = 0;
    for (const FMCode* p = code; uint32_t(p - code) < kCodeMax;) {
        uint8_t op = *p;
        ElemShape e = kShapes[op];
        uint32_t consumed = uint32_t(e.consumed), length = e.length;
        if (!e.plain) {
            if (op == kFMOpEnd) {
                s.ok = pending == 1;
                ++s.nodes;
                return s;
            }
            int32_t c = Consumed(p);
            if (c == kInvalid) return {};
            if (!length) length = CMCodeElemLength(p);
            if (c == kNoValue) {
                p += length;
                continue;
            }
            consumed = uint32_t(c);
            // A conditional adds its test and the join where both branches meet.
            if (op == kOpIf) ++s.nodes;
            if (op == kOpIf || op == kFMOpExtended) s.linked = true;
        }
        if (consumed > pending) return {};
        pending = pending + 1 - consumed;
        if (pending > s.maxPending) s.maxPending = pending;
        ++s.nodes;
        p += length;
    }
    return {};
}

// The node of one element (kind kFMOpParen: none); the element's length.
[[gnu::always_inline]] inline uint32_t Decode(const FMCode* p, Node& n)
{
    uint8_t op = *p;
    n.kind = op;
    switch (op) {
    case kFMOpNumber:
    case kFMOpReserved:
    case 218:
        n.kind = kFMOpNumber;
        std::memcpy(&n.number, p + 1, 8);
        return 9;
    case kFMOpCell:
    case kFMOpDeadCell:
        n.w1 = FMGet32(p + 2);
        n.w2 = p[1];
        return 6;
    case kFMOpPacked:
    case kFMOpHidden: {
        uint32_t word = FMGet32(p + 1);
        // Whole numbers, the usual literal, need no scale.
        n.number = word & 0x1F ? FMUnpack32(word) : word & 0x20 ? -double(word >> 6) : double(word >> 6);
        return 5;
    }
    case kFMOpRef:
    case kFMOpTextRef7:
    case kFMOpTextRef8:
    case kFMOpDeadRef:
    case kFMOpHeldCell:
        n.w1 = FMGet32(p + 1);
        return 5;
    case kFMOpString:
        n.text = reinterpret_cast<const char*>(p + 1);
        return uint32_t(2 + std::strlen(n.text));
    case kFMOpPlus:
        n.kind = kFMOpParen;
        return 1;
    case kFMOpAddIn:
        n.kind = kNodeAddIn;
        n.text = reinterpret_cast<const char*>(p + 4);
        n.count = uint16_t(p[1] & 7);
        n.length = FMGet16(p + 2);
        if (n.length && p[4] == '@') ++n.text, --n.length;
        return 4u + FMGet16(p + 2);
    case 215:
    case 216:
        n.kind = op == 215 ? kNodeField : kNodeDbRange;
        n.w1 = FMGet32(p + 1);
        return 5;
    case 217:
    case 219:
        n.kind = op == 217 ? kNodeCompare4 : kNodeTextDiffer;
        return 1;
    }
    if (op < kFMFirstFunction || op == kOpIf) return 1;
    n.kind = kNodeFunction;
    n.w1 = uint32_t(Consumed(p));
    n.w2 = op;
    return FMOpInfo[op] & kFMOpVariable ? 2 : 1;
}

struct Linker {
    Node* nodes;
    uint32_t* firsts;  // first node of every pending value
    uint32_t count = 0;
    uint32_t pending = 0;

    // Consumes n pending values; the result stands where the first of them began.
    void Reduce(uint32_t n, uint32_t self)
    {
        uint32_t first = n ? firsts[pending - n] : self;
        pending -= n;
        firsts[pending++] = first;
    }
};

// The 272 rewrite: an inline first argument becomes a one-cell range of the full address.
void RewriteDatabaseCall(Linker& l, uint32_t argc, uint32_t lastPacked)
{
    if (argc != 4 || l.pending < 4) return;
    Node& last = l.nodes[l.count - 1];
    if (last.kind != kFMOpPacked || lastPacked != 0x4400) return;
    Node& first = l.nodes[l.firsts[l.pending - 4]];
    if (first.kind != kFMOpCell) return;
    CMRefRecord r;
    CMRefMakeRange(&r, first.w1, first.w1);
    CMRefHandle h = CMRefMakeShared(&r, 0, 0);
    if (!h || NStackRegisterTempRef(h)) {
        if (h) CMRefRelease(0, h, -1);
        first.kind = kFMOpDeadRef;
        return;
    }
    first.kind = kFMOpRef;
    first.w1 = h;
}

void LinkIf(Linker& l)
{
    uint32_t fc = l.firsts[l.pending - 3], ft = l.firsts[l.pending - 2], ff = l.firsts[l.pending - 1];
    uint32_t lastFalse = l.count - 1;
    uint32_t cond = l.count++, join = l.count++;
    l.nodes[cond].kind = kOpIf;
    l.nodes[join].kind = kFMOpPlus;
    l.nodes[join].next = join + 1;
    l.nodes[ft - 1].next = cond;
    l.nodes[ff - 1].next = join;
    l.nodes[lastFalse].next = join;
    l.nodes[cond].w1 = ft;
    l.nodes[cond].w2 = ff;
    l.nodes[cond].next = join;
    l.pending -= 3;
    l.firsts[l.pending++] = fc;
}

// Links code that Scan found sound into nodes, room for as many as it counted.
void Link(const FMCode* code, Linker& l)
{
    uint32_t lastPacked = 0;  // the word of the latest packed literal, whose node holds its value
    for (const FMCode* p = code;;) {
        uint8_t op = *p;
        if (op == kOpIf) {
            LinkIf(l);
            ++p;
            continue;
        }
        int32_t consumed = Consumed(p);
        if (op == kFMOpExtended) RewriteDatabaseCall(l, uint32_t(consumed), lastPacked);
        if (op == kFMOpPacked) lastPacked = FMGet32(p + 1);
        Node& n = l.nodes[l.count];
        p += Decode(p, n);
        if (n.kind == kFMOpParen) continue;
        n.next = l.count + 1;
        uint32_t self = l.count++;
        if (op == kFMOpEnd) return;
        l.Reduce(uint32_t(consumed), self);
    }
}

// --- Running ---

// Logical and, or: both through the two-number check; 1 or 0.
void Logical(bool isAnd)
{
    if (!NStackCheckNum2()) return;
    bool a = FMNStackAt(1)->number != 0.0, b = FMNStackAt(0)->number != 0.0;
    NStackReplace2Int(isAnd ? (a && b) : (a || b));
}

void Concat()
{
    if (!FMNStackCheckStr2()) return;
    const char* left = FMNStackAt(1)->text;
    const char* right = FMNStackAt(0)->text;
    size_t a = std::strlen(left), b = std::strlen(right);
    if (a + b > 511) {
        NStackDropPushErr(2);
        return;
    }
    auto* block = static_cast<char*>(CMStrPoolAlloc(uint32_t(a + b + 1)));
    if (!block) {
        NStackDropPushErr(2);
        return;
    }
    std::memcpy(block, left, a);
    std::memcpy(block + a, right, b + 1);
    FMNStackDrop2();
    NStackPushOwnedString(block);
}

void Power()
{
    uint8_t exponent = NStackClassifyAt(0);
    uint8_t base = NStackClassifyAt(1);
    if (exponent == kFMTagErr || exponent == kFMTagNA || base == kFMTagNA || base == kFMTagErr) {
        NStackPower();  // the guarded form leaves the error value
        return;
    }
    double x = FMNStackAt(1)->number, y = FMNStackAt(0)->number;
    double r = x == 0.0 && !(y > 0.0) ? FMErrValue() : std::pow(x, y);
    // A range of several cells carries ERR in its slot; pow would turn it into 1 for y = 0.
    if (uint8_t k = FMNumberErrKind(x)) r = k == kFMTagNA ? FMNAValue() : FMErrValue();
    FMNStackDrop2();
    NStackPushReal(r);
}

void Divide()
{
    FMStackValue* top = FMNStackAt(0);
    if (!std::isfinite(top->number)) NStackClassifyAt(0);
    FMNStackDiv();
}

void UnaryMinus()
{
    FMStackValue* v = FMNStackAt(0);
    if (v->tag == kFMTagNumber && std::isfinite(v->number)) {
        v->number = -v->number;
        return;
    }
    if (!NStackCheckNum1()) return;
    v = FMNStackAt(0);
    v->number = -v->number;
    v->tag = kFMTagNumber;
}

void LogicalNot()
{
    if (!NStackCheckNum1()) return;
    bool zero = FMNStackAt(0)->number == 0.0;
    FMNStackDrop();
    FMNStackPushLong(zero ? 1 : 0);
}

// The conditional's test: the branch to run, or 0 for neither (ERR or NA stays as the value).
uint32_t Choose(const Node& n)
{
    FMStackValue* v = FMNStackAt(0);
    if (!(v->tag & kFMTagNumber) || !std::isfinite(v->number)) {
        uint8_t tag = NStackClassifyAt(0);
        if (tag == kFMTagRange) {
            NStackDerefRange();
            tag = NStackClassifyAt(0);
        }
        if (tag == kFMTagErr || tag == kFMTagNA || tag == kFMTagRange) return 0;
        v = FMNStackAt(0);
        if (!(tag & kFMTagNumber)) v->number = 0.0;
    }
    bool truth = v->number != 0.0;
    FMNStackDrop();
    return truth ? n.w1 : n.w2;
}

void DbRange(uint32_t operand)
{
    const CMRefRecord* r = CMRefGet(operand);
    CMRefRecord range;
    if (!r || CMRefResolve(r, &range, 0)) {
        FMNStackPushErr();
        return;
    }
    CMRangeNormalise(&range);
    int32_t delta = (gHooks && gHooks->recordOffset ? gHooks->recordOffset() : 0) - 1;
    int32_t first = int32_t(CMAddrRow(range.first)) + delta, last = int32_t(CMAddrRow(range.last)) + delta;
    if (first < 0 || last > 65535) {
        FMNStackPushErr();
        return;
    }
    range.first = (range.first & 0xFFFF0000u) | uint32_t(first);
    range.last = (range.last & 0xFFFF0000u) | uint32_t(last);
    NStackPushTempRange(&range);
}

// The name after the "@", up to its "(" or the end of the element.
uint32_t AddInNameLength(const Node& n)
{
    uint32_t i = 0;
    while (i < n.length && n.text[i] && n.text[i] != '(') ++i;
    return i;
}

// One node's work; the conditional and the end are the runs' own.
[[gnu::always_inline]] inline void Exec(const Node& n)
{
    {
        switch (n.kind) {
        /* Opcode: Number  Synopsis: push(literal) */
        case kFMOpNumber:
            NStackPushReal(n.number);
            break;
        /* Opcode: Cell  Synopsis: push(cell value) */
        case kFMOpCell:
            FMNStackPushCellRef(n.w1);
            break;
        /* Opcode: Ref  Synopsis: push(range; slot = single cell's view or ERR) */
        case kFMOpRef:
            FMNStackPushRef(n.w1);
            break;
        /* Opcode: Packed, Hidden  Synopsis: push(number unpacked by the link) */
        case kFMOpPacked:
        case kFMOpHidden:
            NStackPushReal(n.number);
            break;
        /* Opcode: String  Synopsis: push(borrowed text) */
        case kFMOpString:
            FMNStackPushStringRef(n.text);
            break;
        /* Opcode: TextRef  Synopsis: push(range, slot 0) */
        case kFMOpTextRef7:
        case kFMOpTextRef8:
            FMNStackPushRange(n.w1, 0.0);
            break;
        /* Opcode: DeadRef  Synopsis: push(range of nothing, slot ERR) */
        case kFMOpDeadRef:
            FMNStackPushRange(0, FMErrValue());
            break;
        /* Opcode: DeadCell, HeldCell  Synopsis: push(ERR) */
        case kFMOpDeadCell:
        case kFMOpHeldCell:
            FMNStackPushErr();
            break;
        /* Opcode: Negate  Synopsis: top = -top */
        case kFMOpNegate:
            UnaryMinus();
            break;
        /* Opcode: Add, Subtract, Multiply  Synopsis: push(second op top), untyped slots */
        case kFMOpAdd:
        case kFMOpSubtract:
        case kFMOpMultiply: {
            double b = FMNStackAt(0)->number, a = FMNStackAt(1)->number;
            double r = n.kind == kFMOpAdd ? a + b : n.kind == kFMOpSubtract ? a - b : a * b;
            // A non-finite operand always gives a non-finite result: only then look at kinds.
            if (!std::isfinite(r)) {
                uint8_t ka = FMNumberErrKind(a), kb = FMNumberErrKind(b);
                if (ka | kb) r = (ka == kFMTagErr || kb == kFMTagErr) ? FMErrValue() : FMNAValue();
            }
            NStackReplace2Real(r);
            break;
        }
        /* Opcode: Divide  Synopsis: push(second / top), ERR when not finite */
        case kFMOpDivide:
            Divide();
            break;
        /* Opcode: Power  Synopsis: push(second ^ top); 0^0 and 0^-n ERR */
        case kFMOpPower:
            Power();
            break;
        /* Opcode: Equal .. Greater  Synopsis: push(left rel right ? 1 : 0) */
        case kFMOpEqual:
            FMNStackEqual();
            break;
        case kFMOpNotEqual:
            NStackNotEqual();
            break;
        case kFMOpLessEqual:
            NStackGreaterEqual();
            break;
        case kFMOpGreaterEqual:
            NStackLessEqual();
            break;
        case kFMOpLess:
            FMNStackGreater();
            break;
        case kFMOpGreater:
            FMNStackLess();
            break;
        /* Opcode: And, Or  Synopsis: push(second && top), push(second || top) */
        case kFMOpAnd:
        case kFMOpOr:
            Logical(n.kind == kFMOpAnd);
            break;
        /* Opcode: Not  Synopsis: top = (top == 0) */
        case kFMOpNot:
            LogicalNot();
            break;
        /* Opcode: Join  Synopsis: nothing; where both branches of a conditional meet */
        case kFMOpPlus:
            break;
        /* Opcode: Concat  Synopsis: push(second & top), owned, at most 511 bytes */
        case kFMOpConcat:
            Concat();
            break;
        /* Opcode: @function  Synopsis: body(count) pops count, pushes 1 */
        case kNodeFunction:
            FMCallBody(FMOpBody(n.w2), int32_t(n.w1));
            break;
        /* Opcode: AddIn  Synopsis: the add-in pops count, pushes 1; ERR when it fails */
        case kNodeAddIn:
            if (!gHooks || !gHooks->addInCall || !gHooks->addInCall(n.text, AddInNameLength(n), n.count))
                NStackDropPushErr(n.count);
            break;
        /* Opcode: Field  Synopsis: push(temporary range of the field's cell) */
        case kNodeField: {
            CMCellAddr cell;
            if (gHooks && gHooks->fieldCell && gHooks->fieldCell(n.w1, &cell)) {
                CMRefRecord r;
                NStackPushTempRange(CMRefMakeRange(&r, cell, cell));
            } else {
                FMNStackPushErr();
            }
            break;
        }
        /* Opcode: DbRange  Synopsis: push(temporary range moved to the current record) */
        case kNodeDbRange:
            DbRange(n.w1);
            break;
        /* Opcode: Compare4  Synopsis: push(compare mode 4 == 0) */
        case kNodeCompare4:
            NStackReplace2Int(FMNStackCompare(4) == 0);
            break;
        /* Opcode: TextDiffer  Synopsis: push(both strings and compare mode 3 != 0) */
        case kNodeTextDiffer: {
            bool strings = (FMNStackAt(0)->tag & kFMTagString) && (FMNStackAt(1)->tag & kFMTagString);
            NStackReplace2Int(strings && FMNStackCompare(3) != 0);
            break;
        }
        }
    }
}

/* Opcode: End  Synopsis: a range result becomes its single cell's value */
void End()
{
    while (FMNStackDepth() && (FMNStackAt(0)->tag & ~kFMTagFromCell) == kFMTagRange) NStackDerefRange();
}

void RunLinked(const Node* nodes)
{
    for (uint32_t i = 0;;) {
        const Node& n = nodes[i];
        /* Opcode: If  Synopsis: pop(test); run the true or false branch, or neither on ERR/NA */
        if (n.kind == kOpIf) {
            i = Choose(n);
            if (!i) i = n.next;
            continue;
        }
        if (n.kind == kFMOpEnd) return End();
        Exec(n);
        i = n.next;
    }
}

// Code without a conditional runs in code order, each element decoded as it is reached.
void RunDirect(const FMCode* code)
{
    Node n;
    for (const FMCode* p = code; *p != kFMOpEnd;) {
        p += Decode(p, n);
        Exec(n);
    }
    End();
}

void LinkAndRun(const FMCode* code, const Shape& s)
{
    Node local[kLocalNodes];
    uint32_t localFirsts[kLocalNodes];
    std::vector<Node> heap;
    std::vector<uint32_t> heapFirsts;
    Linker l{local, localFirsts};
    if (s.nodes > kLocalNodes) {
        try {
            heap.resize(s.nodes), heapFirsts.resize(s.nodes);
        } catch (const std::bad_alloc&) {
            return;  // not run: the evaluation gives ERR
        }
        l = Linker{heap.data(), heapFirsts.data()};
    }
    Link(code, l);
    RunLinked(l.nodes);
}

}  // namespace

void FMSetEvalHooks(const FMEvalHooks* hooks) { gHooks = hooks; }
const FMEvalHooks* FMGetEvalHooks() { return gHooks; }
uint32_t FMEvalNesting() { return gNesting; }

void FMAnnounceCellValue(CMCellAddr a, const double* value)
{
    gAnnounced = value != nullptr;
    gAnnouncedCell = a;
    gAnnouncedValue = value ? *value : 0.0;
}

void FMNStackPushCell(CMCellAddr a)
{
    CMCellView v;
    CMCellViewAt(a, &v);
    FMNStackPushCellView(v, a);
}

void FMNStackPushCellRef(CMCellAddr a)
{
    double x;
    if (gAnnounced && a == gAnnouncedCell)
        x = gAnnouncedValue;
    else if (!CMCellNumberAt(a, &x))
        return FMNStackPushCell(a);  // numbers, most of what is read, first
    if (FMStackValue* top = FMNStackPushEntry(kFMTagNumber | kFMTagFromCell, x)) top->source = a;
}

uint32_t FMNStackPushRef(CMRefHandle ref)
{
    if (CMPushRefCellValue(ref, 1) == 0) {
        // The single cell's value, kept as its numeric view under a range tag.
        if (FMStackValue* top = FMNStackAt(0)) {
            if (top->tag & kFMTagString) top->number = 0.0;
            if (top->tag == kFMTagOwned) CMStrPoolFreeString(const_cast<char*>(top->text));
            top->tag = kFMTagRange;
            top->ref = ref;
        }
        return 4;
    }
    FMNStackPushRange(ref, FMErrValue());
    return 4;
}

void FMEvalFormula(const FMCode* code)
{
    uint32_t mark = NStackTempMark();
    uint32_t depth = FMNStackDepth();
    Shape s = code && gNesting < kFMEvalNestMax ? Scan(code) : Shape{};
    bool ok = s.ok && FMNStackRoom() >= s.maxPending + kStackReserve;
    if (ok) {
        ++gNesting;
        s.linked ? LinkAndRun(code, s) : RunDirect(code);
        --gNesting;
    }
    if (!ok || FMNStackDepth() != depth + 1) {
        // Code that cannot be run, or too deep for the stack, is ERR.
        FMNStackDropN(FMNStackDepth() - depth);
        FMNStackPushErr();
    }
    if (NStackTempMark() != mark) NStackEndCleanup(mark);
}
