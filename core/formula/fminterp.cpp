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

// What a node does: an opcode of the list, or one of the kinds below 0 that stand for a call
// or a database code.
enum class NodeKind : int32_t {
    DbNotMatch = -6,
    DbJoin = -5,
    DbRange = -4,
    DbField = -3,
    Function = -2,
    AddIn = -1,
    If = kFMOpIf,
#define FM_NODE_KIND(name, op, length, taken, left, what, ...) name = op,
    CM_OPERAND_OPCODES(FM_NODE_KIND) CM_OPERATOR_OPCODES(FM_NODE_KIND)
#undef FM_NODE_KIND
};
constexpr uint32_t kLocalNodes = 512;
constexpr uint32_t kStackReserve = 8;  // entries a body may push beyond its arguments

struct Node {
    NodeKind kind;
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
uint32_t gEpoch = 0;
uint32_t gPasses = 0;  // recalculation passes running
const FMCode* gEvalCode = nullptr;
uint32_t gDbCalls = 0;

// --- Shape and linking ---

constexpr int8_t kNoValue = -2;  // leaves the value before it as it is: no node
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
    const CMOpShape& c = kCMOpShapes[op];
    if (!c.what) return {1, kInvalid, false};
    if (c.what & kCMOpPassThrough) return {uint8_t(c.length), kNoValue, false};
    bool variable = FMOpInfo[op] & kFMOpVariable;
    // Texts and add-in names are measured as they are met.
    uint8_t length = c.length > 0                    ? uint8_t(c.length)
                     : c.length == kCMLengthFunction ? (variable ? 2 : 1)
                                                     : 0;
    int8_t consumed = c.taken;
    // An add-in call counts its arguments in the low three bits of its count byte.
    if (c.taken == kCMTakesCountByte) consumed = kByAddInByte;
    if (c.taken == kCMTakesFunction)
        consumed = variable ? kByCountByte : int8_t(FMOpInfo[op] & kFMOpCountMask);
    return {length, consumed, false};
}

std::array<ElemShape, 256> MakeShapes()
{
    std::array<ElemShape, 256> t{};
    for (uint32_t op = 0; op < 256; ++op) {
        ElemShape& s = t[op] = ShapeOf(op);
        s.plain = s.length && s.consumed >= 0 && op != kFMOpIf && op != kFMOpEnd && op != kFMOpExtended;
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
    for (const FMCode* p = code; uint32_t(p - code) < kCMCodeMax;) {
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
            if (op == kFMOpIf) ++s.nodes;
            if (op == kFMOpIf || op == kFMOpExtended) s.linked = true;
        }
        if (consumed > pending) return {};
        pending = pending + 1 - consumed;
        if (pending > s.maxPending) s.maxPending = pending;
        ++s.nodes;
        p += length;
    }
    return {};
}

// The node of one element (kind Paren: none); the element's length.
[[gnu::always_inline]] inline uint32_t Decode(const FMCode* p, Node& n)
{
    uint8_t op = *p;
    switch (op) {
    case kFMOpNumber:
    case kFMOpReserved:
    case kFMOpDbDate:
        n.kind = NodeKind::Number;
        std::memcpy(&n.number, p + 1, 8);
        return 9;
    case kFMOpCell:
    case kFMOpDeadCell:
        n.kind = NodeKind(op);
        n.w1 = FMGet32(p + 2);
        n.w2 = p[1];
        return 6;
    case kFMOpPacked: {
        n.kind = NodeKind(op);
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
    case kFMOpHidden:
        n.kind = NodeKind(op);
        n.w1 = FMGet32(p + 1);
        return 5;
    case kFMOpString:
        n.kind = NodeKind::String;
        n.text = reinterpret_cast<const char*>(p + 1);
        return uint32_t(2 + std::strlen(n.text));
    case kFMOpPlus:
        n.kind = NodeKind::Paren;
        return 1;
    case kFMOpAddIn:
        n.kind = NodeKind::AddIn;
        n.text = reinterpret_cast<const char*>(p + 4);
        n.count = uint16_t(p[1] & 7);
        n.length = FMGet16(p + 2);
        if (n.length && p[4] == '@') ++n.text, --n.length;
        return 4u + FMGet16(p + 2);
    case kFMOpDbField:
    case kFMOpDbRange:
        n.kind = op == kFMOpDbField ? NodeKind::DbField : NodeKind::DbRange;
        n.w1 = FMGet32(p + 1);
        return 5;
    case kFMOpDbJoin:
    case kFMOpDbNotMatch:
        n.kind = op == kFMOpDbJoin ? NodeKind::DbJoin : NodeKind::DbNotMatch;
        return 1;
    }
    if (op < kFMFirstFunction || op == kFMOpIf) {
        n.kind = NodeKind(op);
        return 1;
    }
    n.kind = NodeKind::Function;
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
    if (last.kind != NodeKind::Packed || lastPacked != 0x4400) return;
    Node& first = l.nodes[l.firsts[l.pending - 4]];
    if (first.kind != NodeKind::Cell) return;
    CMRefRecord r;
    CMRefMakeRange(&r, first.w1, first.w1);
    CMRefHandle h = CMRefInternRange(&r, 0, 0);
    if (!h || NStackRegisterTempRef(h)) {
        if (h) CMRefUse(h, 0);
        first.kind = NodeKind::DeadRef;
        return;
    }
    first.kind = NodeKind::Ref;
    first.w1 = h;
}

void LinkIf(Linker& l)
{
    uint32_t fc = l.firsts[l.pending - 3], ft = l.firsts[l.pending - 2], ff = l.firsts[l.pending - 1];
    uint32_t lastFalse = l.count - 1;
    uint32_t cond = l.count++, join = l.count++;
    l.nodes[cond].kind = NodeKind::If;
    l.nodes[join].kind = NodeKind::Plus;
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
        if (op == kFMOpIf) {
            LinkIf(l);
            ++p;
            continue;
        }
        int32_t consumed = Consumed(p);
        if (op == kFMOpExtended) RewriteDatabaseCall(l, uint32_t(consumed), lastPacked);
        if (op == kFMOpPacked) lastPacked = FMGet32(p + 1);
        Node& n = l.nodes[l.count];
        p += Decode(p, n);
        if (n.kind == NodeKind::Paren) continue;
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
    CMRangeOrder(&range);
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
        // No default: a node kind left out here is reported by the compiler.
        switch (n.kind) {
        /* Opcode: Number  Synopsis: push(literal) */
        case NodeKind::Number:
            NStackPushReal(n.number);
            break;
        /* Opcode: Cell  Synopsis: push(cell value) */
        case NodeKind::Cell:
            FMNStackPushCellRef(n.w1);
            break;
        /* Opcode: Ref  Synopsis: push(range; slot = single cell's view or ERR) */
        case NodeKind::Ref:
            FMNStackPushRef(n.w1);
            break;
        /* Opcode: Packed  Synopsis: push(number unpacked by the link) */
        case NodeKind::Packed:
            NStackPushReal(n.number);
            break;
        /* Opcode: String  Synopsis: push(borrowed text) */
        case NodeKind::String:
            FMNStackPushStringRef(n.text);
            break;
        /* Opcode: TextRef  Synopsis: push(range, slot 0) */
        case NodeKind::TextRef7:
        case NodeKind::TextRef8:
            FMNStackPushRange(n.w1, 0.0);
            break;
        /* Opcode: DeadRef  Synopsis: push(range of nothing, slot ERR) */
        case NodeKind::DeadRef:
            FMNStackPushRange(0, FMErrValue());
            break;
        /* Opcode: DeadCell, HeldCell, Hidden  Synopsis: push(ERR) */
        case NodeKind::DeadCell:
        case NodeKind::HeldCell:
        case NodeKind::Hidden:
            FMNStackPushErr();
            break;
        /* Opcode: Negate  Synopsis: top = -top */
        case NodeKind::Negate:
            UnaryMinus();
            break;
        /* Opcode: Add, Subtract, Multiply  Synopsis: push(second op top), untyped slots */
        case NodeKind::Add:
        case NodeKind::Subtract:
        case NodeKind::Multiply: {
            double b = FMNStackAt(0)->number, a = FMNStackAt(1)->number;
            double r = n.kind == NodeKind::Add ? a + b : n.kind == NodeKind::Subtract ? a - b : a * b;
            // A non-finite operand always gives a non-finite result: only then look at kinds.
            if (!std::isfinite(r)) {
                uint8_t ka = FMNumberErrKind(a), kb = FMNumberErrKind(b);
                if (ka | kb) r = (ka == kFMTagErr || kb == kFMTagErr) ? FMErrValue() : FMNAValue();
            }
            NStackReplace2Real(r);
            break;
        }
        /* Opcode: Divide  Synopsis: push(second / top), ERR when not finite */
        case NodeKind::Divide:
            Divide();
            break;
        /* Opcode: Power  Synopsis: push(second ^ top); 0^0 and 0^-n ERR */
        case NodeKind::Power:
            Power();
            break;
        /* Opcode: Equal .. Greater  Synopsis: push(left rel right ? 1 : 0) */
        case NodeKind::Equal:
            FMNStackEqual();
            break;
        case NodeKind::NotEqual:
            NStackNotEqual();
            break;
        // The stack helpers are named from the top's point of view: left <= top is top >= left.
        case NodeKind::LessEqual:
            NStackGreaterEqual();
            break;
        case NodeKind::GreaterEqual:
            NStackLessEqual();
            break;
        case NodeKind::Less:
            FMNStackGreater();
            break;
        case NodeKind::Greater:
            FMNStackLess();
            break;
        /* Opcode: And, Or  Synopsis: push(second && top), push(second || top) */
        case NodeKind::And:
        case NodeKind::Or:
            Logical(n.kind == NodeKind::And);
            break;
        /* Opcode: Not  Synopsis: top = (top == 0) */
        case NodeKind::Not:
            LogicalNot();
            break;
        /* Opcode: Join  Synopsis: nothing; where both branches of a conditional meet */
        case NodeKind::Plus:
            break;
        /* Opcode: Paren  Synopsis: nothing; the value before it stays as it is */
        case NodeKind::Paren:
            break;
        // Never a node that runs here: the runs end at End and choose at If, and Reserved is
        // read as a number literal.
        case NodeKind::End:
        case NodeKind::If:
        case NodeKind::Reserved:
            break;
        /* Opcode: Concat  Synopsis: push(second & top), owned, at most 511 bytes */
        case NodeKind::Concat:
            Concat();
            break;
        /* Opcode: @function  Synopsis: body(count) pops count, pushes 1 */
        case NodeKind::Function:
            FMCallBody(FMOpBody(n.w2), int32_t(n.w1));
            break;
        /* Opcode: AddIn  Synopsis: the add-in pops count, pushes 1; ERR when it fails */
        case NodeKind::AddIn:
            if (!gHooks || !gHooks->addInCall || !gHooks->addInCall(n.text, AddInNameLength(n), n.count))
                NStackDropPushErr(n.count);
            ++gEpoch;  // a script may have changed cells
            break;
        /* Opcode: DbField  Synopsis: push(the field's value, else a temporary range of its cell) */
        case NodeKind::DbField: {
            CMCellAddr cell;
            if (gHooks && gHooks->fieldValue && gHooks->fieldValue(n.w1)) break;
            if (gHooks && gHooks->fieldCell && gHooks->fieldCell(n.w1, &cell)) {
                CMRefRecord r;
                NStackPushTempRange(CMRefMakeRange(&r, cell, cell));
            } else {
                FMNStackPushErr();
            }
            break;
        }
        /* Opcode: DbRange  Synopsis: push(temporary range moved to the current record) */
        case NodeKind::DbRange:
            DbRange(n.w1);
            break;
        /* Opcode: DbJoin  Synopsis: push(compare mode 4 == 0) */
        case NodeKind::DbJoin:
            NStackReplace2Int(FMNStackCompare(4) == 0);
            break;
        /* Opcode: DbNotMatch  Synopsis: push(both strings and compare mode 3 != 0) */
        case NodeKind::DbNotMatch: {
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
        if (n.kind == NodeKind::If) {
            i = Choose(n);
            if (!i) i = n.next;
            continue;
        }
        if (n.kind == NodeKind::End) return End();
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
uint32_t FMEvalEpoch() { return gEpoch; }
void FMEvalPassBegin()
{
    ++gPasses;
    ++gEpoch;
}
void FMEvalPassEnd()
{
    --gPasses;
    ++gEpoch;
}
const FMCode* FMEvalCode() { return gEvalCode; }
uint32_t FMDbCallCount() { return gDbCalls; }
void FMDbCallCountSet(uint32_t count) { gDbCalls = count; }

void CMPushCellValue(CMCellAddr a)
{
    CMCellView v;
    CMCellViewAt(a, &v);
    FMNStackPushCellView(v, a);
}

void FMNStackPushCellRef(CMCellAddr a)
{
    double x;
    if (!CMCellNumberAt(a, &x)) return CMPushCellValue(a);  // numbers, most of what is read, first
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

bool FMEvalArithmetic(const FMCode* code, double* out)
{
    constexpr uint32_t kDepth = 8;
    // Where the interpreter would refuse to run the code (too deeply nested, no room on the
    // stack), it gives the answer.
    if (gNesting >= kFMEvalNestMax || FMNStackRoom() < kDepth + kStackReserve) return false;
    // A value that is not finite stays so through every later operation but a division by it:
    // divisors and the result are all that need a look.
    // The slot before the first keeps "nothing pushed yet" a pointer into the array.
    double slots[kDepth + 1];
    double* const v = slots + 1;
    double* top = slots;
    double* const full = v + kDepth - 1;
    for (const FMCode* p = code; uint32_t(p - code) < kCMCodeMax;) {
        switch (*p) {
        case kFMOpNumber:
            if (top == full) return false;
            std::memcpy(++top, p + 1, sizeof *top);
            p += 9;
            break;
        case kFMOpPacked: {
            if (top == full) return false;
            uint32_t word = FMGet32(p + 1);
            *++top = word & 0x1F ? FMUnpack32(word) : word & 0x20 ? -double(word >> 6) : double(word >> 6);
            p += 5;
            break;
        }
        case kFMOpCell:
            if (top == full || !CMCellNumberAt(FMGet32(p + 2), top + 1)) return false;
            ++top;
            p += 6;
            break;
        case kFMOpPlus:
        case kFMOpParen:
            ++p;
            break;
        case kFMOpNegate:
            if (top < v) return false;
            *top = -*top;
            ++p;
            break;
        case kFMOpAdd:
            if (top <= v) return false;
            top[-1] += top[0], --top, ++p;
            break;
        case kFMOpSubtract:
            if (top <= v) return false;
            top[-1] -= top[0], --top, ++p;
            break;
        case kFMOpMultiply:
            if (top <= v) return false;
            top[-1] *= top[0], --top, ++p;
            break;
        case kFMOpDivide:
            if (top <= v || !std::isfinite(top[0])) return false;
            top[-1] /= top[0], --top, ++p;
            break;
        case kFMOpEnd:
            if (top != v || !std::isfinite(v[0])) return false;
            *out = v[0];
            return true;
        default:
            return false;
        }
    }
    return false;
}

void FMEvalFormula(const FMCode* code)
{
    uint32_t mark = NStackTempMark();
    uint32_t depth = FMNStackDepth();
    Shape s = code && gNesting < kFMEvalNestMax ? Scan(code) : Shape{};
    bool ok = s.ok && FMNStackRoom() >= s.maxPending + kStackReserve;
    if (ok) {
        // Outside a pass the cells may have changed since the last evaluation.
        if (!gNesting && !gPasses) ++gEpoch;
        const FMCode* outerCode = gEvalCode;
        uint32_t outerCalls = gDbCalls;
        gEvalCode = code;
        gDbCalls = 0;
        ++gNesting;
        s.linked ? LinkAndRun(code, s) : RunDirect(code);
        --gNesting;
        gEvalCode = outerCode;
        gDbCalls = outerCalls;
    }
    if (!ok || FMNStackDepth() != depth + 1) {
        // Code that cannot be run, or too deep for the stack, is ERR.
        FMNStackDropN(FMNStackDepth() - depth);
        FMNStackPushErr();
    }
    if (NStackTempMark() != mark) NStackEndCleanup(mark);
}
