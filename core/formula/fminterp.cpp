// The interpreter: a link pass turns the code into nodes that know their successors (so that
// only the chosen branch of a conditional runs), then a run pass executes them on the stack.
#include "core/formula/fminterp.h"

#include "core/cellmgr/cmevalcell.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"
#include "core/system/cmpool.h"

#include <cmath>
#include <cstring>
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

// --- Linking ---

struct Linker {
    Node* nodes;
    uint32_t* firsts;  // first node of every pending value, room for as many as the nodes
    uint32_t room;
    uint32_t count = 0;
    uint32_t pending = 0;
    uint32_t maxPending = 0;
    bool ok = true;
    bool full = false;  // the code needs more nodes than the room
    uint32_t lastPacked = 0;  // the word of the latest packed literal, whose node holds its value

    uint32_t Add(int32_t kind)
    {
        if (count == room) {
            ok = false, full = true;
            return room - 1;
        }
        Node& n = nodes[count];
        n.kind = kind;
        n.next = count + 1;
        n.w1 = n.w2 = 0;
        return count++;
    }
    void PushValue(uint32_t first)
    {
        if (pending == room) {
            ok = false, full = true;
            return;
        }
        firsts[pending++] = first;
        if (pending > maxPending) maxPending = pending;
    }
    // Consumes n pending values; the result stands where the first of them began.
    void Reduce(uint32_t n, uint32_t self)
    {
        if (n > pending) {
            ok = false;
            return;
        }
        uint32_t first = n ? firsts[pending - n] : self;
        pending -= n;
        PushValue(first);
    }
};

// The 272 rewrite: an inline first argument becomes a one-cell range of the full address.
void RewriteDatabaseCall(Linker& l, uint32_t argc)
{
    if (argc != 4 || l.pending < 4) return;
    Node& last = l.nodes[l.count - 1];
    if (last.kind != kFMOpPacked || l.lastPacked != 0x4400) return;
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
    if (l.pending < 3) {
        l.ok = false;
        return;
    }
    uint32_t fc = l.firsts[l.pending - 3], ft = l.firsts[l.pending - 2],
             ff = l.firsts[l.pending - 1];
    uint32_t lastFalse = l.count - 1;
    uint32_t cond = l.Add(kOpIf);
    uint32_t join = l.Add(kFMOpPlus);
    l.nodes[ft - 1].next = cond;
    l.nodes[ff - 1].next = join;
    l.nodes[lastFalse].next = join;
    l.nodes[cond].w1 = ft;
    l.nodes[cond].w2 = ff;
    l.nodes[cond].next = join;
    l.pending -= 3;
    l.PushValue(fc);
}

// Element lengths with the database engine's opcodes 215 to 219.
uint32_t ElemLength(const FMCode* p)
{
    uint8_t op = *p;
    if (op == 215 || op == 216) return 5;
    if (op == 217 || op == 219) return 1;
    if (op == 218) return 9;
    return CMCodeElemLength(p);
}

bool Link(const FMCode* code, Linker& l)
{
    for (const FMCode* p = code;; p += ElemLength(p)) {
        if (uint32_t(p - code) >= kCodeMax) return false;
        uint8_t op = *p;
        if (op == kFMOpEnd) {
            l.Add(kFMOpEnd);
            return l.ok && l.pending == 1;
        }
        if (!l.ok) return false;
        switch (op) {
        case kFMOpNumber:
        case kFMOpReserved:
        case 218: {
            uint32_t n = l.Add(kFMOpNumber);
            std::memcpy(&l.nodes[n].number, p + 1, 8);
            l.PushValue(n);
            break;
        }
        case kFMOpCell:
        case kFMOpDeadCell: {
            uint32_t n = l.Add(op);
            l.nodes[n].w1 = FMGet32(p + 2);
            l.nodes[n].w2 = p[1];
            l.PushValue(n);
            break;
        }
        case kFMOpPacked:
        case kFMOpHidden: {
            // Unpacked once here rather than at every run of the node.
            uint32_t n = l.Add(op);
            l.lastPacked = FMGet32(p + 1);
            l.nodes[n].number = FMUnpack32(l.lastPacked);
            l.PushValue(n);
            break;
        }
        case kFMOpRef:
        case kFMOpTextRef7:
        case kFMOpTextRef8:
        case kFMOpDeadRef:
        case kFMOpHeldCell: {
            uint32_t n = l.Add(op);
            l.nodes[n].w1 = FMGet32(p + 1);
            l.PushValue(n);
            break;
        }
        case kFMOpString: {
            uint32_t n = l.Add(op);
            l.nodes[n].text = reinterpret_cast<const char*>(p + 1);
            l.PushValue(n);
            break;
        }
        case kFMOpParen:
        case kFMOpPlus:
            break;
        case kFMOpNegate:
        case kFMOpNot:
            l.Add(op);
            break;
        case kOpIf:
            LinkIf(l);
            break;
        case kFMOpAddIn: {
            uint32_t n = l.Add(kNodeAddIn);
            uint32_t argc = p[1] & 7;
            l.nodes[n].text = reinterpret_cast<const char*>(p + 4);
            l.nodes[n].count = uint16_t(argc);
            l.nodes[n].length = FMGet16(p + 2);
            if (l.nodes[n].length && p[4] == '@') ++l.nodes[n].text, --l.nodes[n].length;
            l.Reduce(argc, n);
            break;
        }
        case 215:
        case 216: {
            uint32_t n = l.Add(op == 215 ? kNodeField : kNodeDbRange);
            l.nodes[n].w1 = FMGet32(p + 1);
            l.PushValue(n);
            break;
        }
        case 217:
        case 219: {
            // Each compares the two values on top and leaves one: linked as a binary operator.
            uint32_t n = l.Add(op == 217 ? kNodeCompare4 : kNodeTextDiffer);
            l.Reduce(2, n);
            break;
        }
        default: {
            if (op >= kFMOpAdd && op <= kFMOpConcat) {
                l.Reduce(2, l.Add(op));
                break;
            }
            if (op < kFMFirstFunction || op > 214) return false;
            uint32_t argc = FMOpInfo[op] & kFMOpVariable ? p[1] : FMOpInfo[op] & kFMOpCountMask;
            if (op == kFMOpExtended) RewriteDatabaseCall(l, argc);
            uint32_t n = l.Add(kNodeFunction);
            l.nodes[n].w1 = argc;
            l.nodes[n].w2 = op;
            l.Reduce(argc, n);
        }
        }
    }
}

// Bytes of code up to its end opcode, or 0 when there is none within the longest code.
uint32_t CodeLength(const FMCode* code)
{
    uint32_t n = 0;
    while (n < kCodeMax) {
        uint8_t op = code[n];
        if (op == kFMOpEnd) return n + 1;
        n += ElemLength(code + n);
    }
    return 0;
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

void Run(const Node* nodes)
{
    for (uint32_t i = 0;;) {
        const Node& n = nodes[i];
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
            uint8_t ka = FMNumberErrKind(a), kb = FMNumberErrKind(b);
            if (ka | kb) r = (ka == kFMTagErr || kb == kFMTagErr) ? FMErrValue() : FMNAValue();
            FMNStackDrop2();
            NStackPushReal(r);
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
        /* Opcode: If  Synopsis: pop(test); run the true or false branch, or neither on ERR/NA */
        case kOpIf:
            i = Choose(n);
            if (!i) i = n.next;
            continue;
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
        /* Opcode: End  Synopsis: a range result becomes its single cell's value */
        case kFMOpEnd:
            while (NStackIsRange()) NStackDerefRange();
            return;
        }
        i = n.next;
    }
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
    if (gAnnounced && a == gAnnouncedCell) {
        NStackPushReal(gAnnouncedValue);
        if (FMStackValue* top = FMNStackAt(0)) top->tag = kFMTagNumber | kFMTagFromCell, top->source = a;
        return;
    }
    FMNStackPushCell(a);
}

uint32_t CMPushRefCellValue(CMRefHandle ref)
{
    const CMRefRecord* r = ref ? CMRefGet(ref) : nullptr;
    CMRefRecord range;
    if (!r || CMRefResolve(r, &range, 0) || range.first != range.last) {
        FMNStackPushErr();
        return 0;
    }
    FMNStackPushCellRef(range.first);
    return 1;
}

uint32_t FMNStackPushRef(CMRefHandle ref)
{
    const CMRefRecord* r = CMRefGet(ref);
    CMRefRecord range;
    if (r && CMRefResolve(r, &range, 0) == 0 && range.first == range.last) {
        FMNStackPushCellRef(range.first);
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
    Node local[kLocalNodes];
    uint32_t localFirsts[kLocalNodes];
    std::vector<Node> heap;
    std::vector<uint32_t> heapFirsts;
    Linker l{local, localFirsts, kLocalNodes};
    bool linked = code && gNesting < kFMEvalNestMax && Link(code, l);
    if (!linked && l.full) {
        // A conditional adds two nodes to its one byte: twice the length always suffices.
        uint32_t room = CodeLength(code) * 2;
        heap.resize(room), heapFirsts.resize(room);
        l = Linker{heap.data(), heapFirsts.data(), room};
        linked = room && Link(code, l);
    }
    bool ok = linked && FMNStackRoom() >= l.maxPending + kStackReserve;
    if (ok) {
        ++gNesting;
        Run(l.nodes);
        --gNesting;
    }
    if (!ok || FMNStackDepth() != depth + 1) {
        // Code that cannot be run, or too deep for the stack, is ERR.
        FMNStackDropN(FMNStackDepth() - depth);
        FMNStackPushErr();
    }
    NStackEndCleanup(mark);
}
