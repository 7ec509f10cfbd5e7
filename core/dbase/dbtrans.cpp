// Query translation for drivers: whether a driver can evaluate a query's criteria, checked
// element by element against its capability record, and the criteria translated into the
// driver's expression array, whose field operands are positions among the select's columns.
// Wildcard patterns become patterns of the driver's LIKE.
#include "core/dbase/dbcrit_internal.h"
#include "core/dbase/dxtree_internal.h"

#include "core/formula/fmpacked.h"
#include "framework/kernel/tkframe.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// X(opcode, driver operation, operands, group bit, capability byte, bit)
// clang-format off
#define DB_TRANSLATIONS(X) \
    X(14, 24, 1, 0x40, 43, 0x04) X(15, 19, 2, 0x40, 43, 0x80) X(16, 20, 2, 0x40, 43, 0x40) \
    X(17, 21, 2, 0x40, 43, 0x20) X(18, 22, 2, 0x40, 43, 0x10) X(19, 25, 2, 0x40, 43, 0x02) \
    X(20, 4, 2, 0x80, 39, 0x10) X(21, 5, 2, 0x80, 39, 0x08) X(22, 8, 2, 0x80, 39, 0x01) \
    X(23, 9, 2, 0x80, 38, 0x80) X(24, 6, 2, 0x80, 39, 0x04) X(25, 7, 2, 0x80, 39, 0x02) \
    X(26, 1, 2, 0x80, 39, 0x80) X(27, 2, 2, 0x80, 39, 0x40) X(28, 3, 1, 0x80, 39, 0x20) \
    X(29, 23, 1, 0x40, 43, 0x08) X(30, 49, 2, 0x20, 47, 0x80) X(33, 33, 1, 0x10, 50, 0x01) \
    X(34, 40, 1, 0x10, 51, 0x02) X(35, 47, 1, 0x10, 50, 0x04) X(36, 42, 1, 0x10, 50, 0x80) \
    X(37, 41, 1, 0x10, 51, 0x01) X(38, 44, 0, 0x10, 50, 0x20) X(39, 46, 1, 0x10, 50, 0x08) \
    X(40, 38, 1, 0x10, 51, 0x08) X(41, 48, 1, 0x10, 50, 0x02) X(42, 37, 2, 0x10, 51, 0x10) \
    X(43, 36, 1, 0x10, 51, 0x20) X(44, 35, 1, 0x10, 51, 0x40) X(45, 34, 1, 0x10, 51, 0x80) \
    X(46, 39, 1, 0x10, 51, 0x04) X(47, 43, 2, 0x10, 50, 0x40) X(54, 66, 3, 0x04, 59, 0x80) \
    X(55, 70, 0, 0x04, 59, 0x08) X(56, 105, 3, 0x02, 63, 0x20) X(57, 106, 3, 0x02, 63, 0x10) \
    X(58, 104, 3, 0x02, 63, 0x40) X(59, 31, 3, 0x20, 47, 0x04) X(60, 67, 1, 0x04, 59, 0x40) \
    X(61, 68, 1, 0x04, 59, 0x20) X(62, 69, 1, 0x04, 59, 0x10) X(63, 45, 2, 0x10, 50, 0x10) \
    X(64, 72, 3, 0x04, 59, 0x02) X(65, 73, 1, 0x04, 59, 0x01) X(66, 74, 1, 0x04, 58, 0x80) \
    X(67, 75, 1, 0x04, 58, 0x40) X(70, 54, 1, 0x08, 55, 0x08) X(71, 62, 1, 0x08, 54, 0x08) \
    X(74, 65, 1, 0x08, 54, 0x01) X(75, 64, 1, 0x08, 54, 0x02) X(77, 84, 1, 0x04, 57, 0x20) \
    X(78, 85, 1, 0x04, 57, 0x10) X(101, 58, 2, 0x08, 54, 0x40) X(102, 56, 1, 0x08, 55, 0x02) \
    X(103, 55, 1, 0x08, 55, 0x04) X(104, 51, 2, 0x08, 55, 0x40) X(105, 53, 2, 0x08, 55, 0x10) \
    X(107, 61, 1, 0x08, 55, 0x01) X(109, 57, 1, 0x08, 54, 0x80) X(113, 60, 2, 0x08, 54, 0x10) \
    X(116, 107, 3, 0x02, 63, 0x08) X(117, 110, 3, 0x02, 63, 0x01) X(118, 103, 3, 0x02, 63, 0x80) \
    X(119, 108, 3, 0x02, 63, 0x04) X(120, 109, 4, 0x02, 63, 0x02) X(128, 112, 3, 0x20, 46, 0x80) \
    X(130, 4, 2, 0x80, 39, 0x10) X(131, 71, 3, 0x04, 59, 0x04) X(217, 4, 2, 0x80, 39, 0x10) \
    X(219, 5, 2, 0x80, 39, 0x08)
// The operations of a variable number of arguments and a few others: never sent.
#define DB_UNSENT(X) \
    X(48, 32) X(80, 94) X(81, 93) X(83, 91) X(84, 92) X(87, 97) X(88, 95) X(132, 111) X(135, 98) \
    X(136, 96) X(72, 63) X(73, 52) X(76, 50) X(106, 59)
// clang-format on

struct Translation {
    uint8_t opcode;
    uint16_t operation;
    uint8_t operands;
    // A mask for the groups byte of the capability record. An operation needs this bit as well as
    // its own bit in the byte named next.
    uint8_t group;
    uint8_t byte;
    uint8_t bit;
};
// Several opcodes can share one driver operation: 20, 130 and 217 all become operation 4. The row
// of opcode 20 reads: two operands, allowed when the groups byte has 0x80 and capability byte 39
// has 0x10.
constexpr Translation kTranslations[] = {
#define DB_TRANSLATION_ROW(op, drv, n, group, byte, bit) {op, drv, n, group, byte, bit},
    DB_TRANSLATIONS(DB_TRANSLATION_ROW)
#undef DB_TRANSLATION_ROW
};
// ElemOK refuses these whatever the capability record says, so one of them anywhere in a leaf
// keeps the whole tree from the driver.
constexpr struct {
    uint8_t opcode;
    uint16_t operation;
} kUnsent[] = {
#define DB_UNSENT_ROW(op, drv) {op, drv},
    DB_UNSENT(DB_UNSENT_ROW)
#undef DB_UNSENT_ROW
};

// The LIKE and NOT that the translator adds by itself are tested by these bits of the word at
// kDXCapOperationWord, not through a row of the table.
constexpr uint32_t kLike = 0x00100000u;
constexpr uint32_t kNot = 0x20000000u;

bool IsOperand(uint8_t op) { return op <= 13 || op == kFMOpDbField || op == kFMOpDbDate; }

const Translation* TranslationOf(uint8_t op)
{
    for (const Translation& t : kTranslations)
        if (t.opcode == op) return &t;
    return nullptr;
}

// Null when the relation is null, is not of the external kind or has no connection;
// DBDriverTakesCriteria takes that as a refusal.
const uint8_t* CapsOf(DBRelation* r)
{
    auto* node = r && r->kind == &kDBExternalKind ? static_cast<DXNode*>(r->connection) : nullptr;
    return node ? node->caps : nullptr;
}

// True means that the driver does evaluate NOT; it takes both the logical group bit and the bit of
// the operation word.
bool NotAllowed(const uint8_t* caps)
{
    return (caps[kDXCapGroups] & 0x80) && (DXCapWord(caps, kDXCapOperationWord) & kNot);
}

// Tells three cases apart. An operand gives true with operation 0, and its kind is left to
// OperandOK; a table row gives its operation and operand count, and true if the driver has both
// bits; an unsent or unknown opcode gives false. Leaf calls this for the two outputs alone and
// ignores the result.
bool ElemOK(const uint8_t* caps, const FMCode* p, uint16_t* operation, uint8_t* operands)
{
    *operation = 0;
    *operands = 0;
    // Without this bit the driver takes no expressions, so even a bare operand is refused.
    if (!(caps[kDXCapExpressions] & 0x80)) return false;
    if (IsOperand(*p)) return true;
    for (const auto& u : kUnsent)
        if (u.opcode == *p) {
            *operation = u.operation;
            return false;
        }
    const Translation* t = TranslationOf(*p);
    if (!t) return false;
    *operation = t->operation;
    *operands = t->operands;
    return (caps[kDXCapGroups] & t->group) && (caps[t->byte] & t->bit);
}

// Fields and literals have separate capability bits, 0x40 and 0x20. Operand opcodes that are not
// named here are refused, although ElemOK lets them through.
bool OperandOK(const uint8_t* caps, const FMCode* p)
{
    switch (*p) {
    case kFMOpNumber:
    case kFMOpPacked:
    case kFMOpDbDate:
        return caps[kDXCapExpressions] & 0x20;
    case kFMOpDbField:
        return caps[kDXCapExpressions] & 0x40;
    case kFMOpString: {
        if (!(caps[kDXCapExpressions] & 0x20)) return false;
        // The formula is postfix, so a string directly before a match operator is its right
        // operand, the only place where a wildcard has a meaning. Anywhere else "a*" is plain text
        // and needs no LIKE.
        const FMCode* next = p + DBElemLength(p);
        bool match = *next == kDBOpMatch || *next == kDBOpNotMatch;
        if (!match || !DBHasWildcard(reinterpret_cast<const char*>(p + 1))) return true;
        uint32_t word = DXCapWord(caps, kDXCapOperationWord);
        // A not-match with a pattern is sent as LIKE under NOT, so it needs both bits.
        return (word & kLike) && (*next == kDBOpMatch || (word & kNot));
    }
    default:
        return false;
    }
}

// One part that the driver cannot evaluate refuses the whole tree. A null tree has nothing to
// refuse and passes.
bool TreeOK(const uint8_t* caps, const DBCritNode* n)
{
    if (!n) return true;
    if (n->type == kDBNodeText) return caps[kDXCapNativeText] & 0x08;
    if (n->type == kDBNodeAnd || n->type == kDBNodeOr) {
        // The same bits of byte 39 that the table gives for opcodes 26 and 27.
        uint8_t bit = n->type == kDBNodeAnd ? 0x80 : 0x40;
        return (caps[kDXCapGroups] & 0x80) && (caps[39] & bit) && TreeOK(caps, n->left) &&
               TreeOK(caps, n->right);
    }
    if (!DBIsLeaf(n) || !n->formula) return false;
    if (n->type == kDBNodeNegated && !NotAllowed(caps)) return false;
    // DBElemLength steps over an element's opcode together with its data, so the bytes of a number
    // or a string are never read as opcodes.
    for (const FMCode* p = n->formula; *p != kFMOpEnd; p += DBElemLength(p)) {
        if (*p == kFMOpParen) continue;
        uint16_t operation;
        uint8_t operands;
        if (!ElemOK(caps, p, &operation, &operands)) return false;
        // Operation 0 marks an operand here, since each row of the table has an operation above 0.
        if (!operation && !OperandOK(caps, p)) return false;
    }
    return true;
}

// The translation of one cursor's criteria: the nodes made so far (numbered from 1).
struct Translator {
    DBCursor* cursor;
    DXSelect* select;
    const uint8_t* caps;
    uint16_t codePage;
    // A node refers to its operands by these numbers, so nodes may only be added at the end.
    // Number 0 is free to mean that no node was made.
    std::vector<DXExprNode> nodes;
    // Searched by FieldNumber; the index of an id is the number it returns.
    std::vector<uint32_t> fieldIds;
    // Grows in step with fieldIds whenever a criteria field is not found there.
    std::vector<DXColumnEntry> extra;
    // The number of the newest text constant, 0 while there is none; Pattern uses it to recognize
    // a literal right operand.
    uint16_t lastText = 0;

    uint16_t Add(const DXExprNode& node)
    {
        nodes.push_back(node);
        return uint16_t(nodes.size());
    }
    // The operands a, b and c are node numbers, and an unused place holds kDXNoOperand.
    uint16_t Operation(uint16_t op, uint16_t a, uint16_t b, uint16_t c)
    {
        DXExprNode n{};
        n.operation[0] = op;
        n.operation[1] = a;
        n.operation[2] = b;
        n.operation[3] = c;
        n.kind = kDXNodeOperation;
        return Add(n);
    }
    uint16_t Text(const char* text)
    {
        DXExprNode n{};
        char* copy = DXTextToDriver(text, codePage, cursor->pool);
        // The length is taken after the conversion to the driver's code page, which may change the
        // byte count. It leaves out the terminating zero and size includes it: 3 converted bytes
        // give 3 and 4.
        n.string.length = uint16_t(std::strlen(copy));
        n.string.size = uint16_t(n.string.length + 1);
        n.string.text = copy;
        n.constantType = kDXValueText;
        n.kind = kDXNodeConstant;
        return lastText = Add(n);
    }
    uint16_t Number(double x, uint8_t type)
    {
        DXExprNode n{};
        n.number = x;
        n.constantType = type;
        n.kind = kDXNodeConstant;
        return Add(n);
    }

    // A field's position among the select's columns: its own column, or a new one of the
    // table it comes from; 0xFFFF for a table the select does not have.
    uint16_t FieldNumber(const DBFieldRef* f)
    {
        // Ids are compared rather than addresses, so different references with one id share a
        // column.
        for (size_t i = 0; i < fieldIds.size(); ++i)
            if (fieldIds[i] == f->id) return uint16_t(i);
        for (uint16_t t = 0; t < select->tableCount; ++t) {
            if (DBRelationAt(cursor->relations, t) != f->relation) continue;
            extra.push_back({t, 1, f->name});
            // Recording the id makes the next mention of the field find this entry: with 3 ids
            // held, a new field gets number 3, and so does each later use of it.
            fieldIds.push_back(f->id);
            return uint16_t(fieldIds.size() - 1);
        }
        return kDXNoOperand;
    }

    // Runs the postfix formula with node numbers on the stack instead of values. A field, the
    // number 5 and opcode 20 in a fresh translator make node 1 for the field, node 2 for the
    // constant and node 3 for operation 4 on 1 and 2; the leaf's result is then 3.
    uint16_t Leaf(const DBCritNode* leaf)
    {
        std::vector<uint16_t> stack;
        auto pop = [&] {
            // An empty stack yields kDXNoOperand, so a missing operand becomes an unused place.
            uint16_t v = stack.empty() ? kDXNoOperand : stack.back();
            if (!stack.empty()) stack.pop_back();
            return v;
        };
        uint16_t last = 0;
        for (const FMCode* p = leaf->formula; *p != kFMOpEnd; p += DBElemLength(p)) {
            uint16_t n = 0;
            switch (*p) {
            case kFMOpParen:
                // This continues the loop, not just the switch: parentheses push nothing, because
                // the postfix order already holds the grouping.
                continue;
            case kFMOpNumber: {
                double x;
                // The double follows a one-byte opcode and may be unaligned, hence the copy.
                std::memcpy(&x, p + 1, 8);
                n = Number(x, kDXValueNumber);
                break;
            }
            case kFMOpPacked:
                n = Number(FMUnpack32(FMGet32(p + 1)), kDXValueNumber);
                break;
            case kFMOpString:
                n = Text(reinterpret_cast<const char*>(p + 1));
                break;
            case kFMOpDbDate: {
                double x;
                std::memcpy(&x, p + 1, 8);
                n = Number(x > 60 ? x + 1 : x, kDXValueDate);
                break;
            }
            case kFMOpDbField: {
                const DBFieldRef* f = DBOperandField(p);
                DXExprNode node{};
                node.field = f ? FieldNumber(f) : kDXNoOperand;
                node.kind = kDXNodeField;
                n = Add(node);
                break;
            }
            default: {
                uint16_t operation;
                uint8_t operands;
                ElemOK(caps, p, &operation, &operands);
                if (operands == 0) {
                    n = Operation(operation, kDXNoOperand, kDXNoOperand, kDXNoOperand);
                } else if (operands == 1) {
                    n = Operation(operation, pop(), kDXNoOperand, kDXNoOperand);
                } else if (operands == 2) {
                    // The right operand is on top. Declarators are evaluated from left to right,
                    // so with 1 and 2 pushed b is 2 and a is 1; as arguments of one call the two
                    // pops would have no fixed order.
                    uint16_t b = pop(), a = pop();
                    n = Pattern(*p, operation, a, b);
                } else if (operands == 3) {
                    uint16_t c = pop(), b = pop(), a = pop();
                    n = Operation(operation, a, b, c);
                } else {
                    uint16_t d = pop(), c = pop(), b = pop(), a = pop();
                    // An operation node has three operand places, so the last two of four operands
                    // go into a list node that fills the third. Operands 1, 2, 3 and 4 give list 5
                    // of 3 and 4, then node 6 on 1, 2 and 5.
                    uint16_t list = Operation(kDXOpList, c, d, kDXNoOperand);
                    n = Operation(operation, a, b, list);
                }
                break;
            }
            }
            stack.push_back(n);
            last = n;
        }
        if (leaf->type == kDBNodeNegated) last = Operation(kDXOpNot, last, kDXNoOperand, kDXNoOperand);
        return last;
    }

    // An equality or not-match with a wildcard pattern: LIKE (under NOT for a not-match).
    uint16_t Pattern(uint8_t opcode, uint16_t operation, uint16_t a, uint16_t b)
    {
        // Equality with a nonzero lastText also proves that b is the number of an existing node,
        // which makes the index valid.
        bool text = b && b == lastText && nodes[b - 1].kind == kDXNodeConstant;
        if (text && (operation == kDXOpEqual || opcode == kDBOpNotMatch)) {
            // This reference points into the vector and may dangle once Operation adds a node, so
            // the constant is fully rewritten before that.
            DXExprNode& n = nodes[b - 1];
            std::string pattern;
            if (DBLikePattern(n.string.text, &pattern)) {
                char* copy = DBStrDup(cursor->pool, pattern.c_str());
                n.string.text = copy;
                n.string.length = uint16_t(pattern.size());
                n.string.size = uint16_t(n.string.length + 1);
                uint16_t like = Operation(kDXOpLike, a, b, kDXNoOperand);
                return opcode == kDBOpNotMatch ? Operation(kDXOpNot, like, kDXNoOperand, kDXNoOperand) : like;
            }
        }
        return Operation(operation, a, b, kDXNoOperand);
    }

    // Operands are made before the node that joins them, so the root is the last node added;
    // DBTranslateCriteria depends on this.
    uint16_t Tree(const DBCritNode* n)
    {
        if (!n || n->type == kDBNodeEmpty) return 0;
        if (n->type == kDBNodeAnd || n->type == kDBNodeOr) {
            uint16_t l = Tree(n->left), r = Tree(n->right);
            // A side without a condition makes no node, and the other side then stands alone
            // instead of being joined to nothing.
            if (!l) return r;
            if (!r) return l;
            return Operation(n->type == kDBNodeAnd ? kDXOpAnd : kDXOpOr, l, r, kDXNoOperand);
        }
        return Leaf(n);
    }
};

}  // namespace

// "a*b" has a wildcard and "a~*b" has none. A null text counts as having none.
bool DBHasWildcard(const char* text)
{
    for (const char* p = text; p && *p; ++p) {
        if (*p == '~' && (p[1] == '*' || p[1] == '?')) {
            ++p;
            continue;
        }
        if (*p == '*' || *p == '?') return true;
    }
    return false;
}

// The text a*_?~* becomes a%\__* and the result is true. True means that a wildcard was replaced
// or a "~" removed.
bool DBLikePattern(const char* text, std::string* out)
{
    // "~" before a wildcard stands for the character itself; the driver's own wildcard
    // characters and its escape character are escaped, so that they match themselves.
    out->clear();
    bool changed = false;
    for (const char* p = text; p && *p; ++p) {
        char c = *p;
        if (c == '~' && (p[1] == '*' || p[1] == '?')) {
            out->push_back(*++p);
            changed = true;
        } else if (c == '*' || c == '?') {
            out->push_back(c == '*' ? '%' : '_');
            changed = true;
        } else {
            // Escaping alone does not set changed: 50% gives 50\% and false, and Pattern then
            // keeps the original text under the plain operation, where an added backslash would be
            // wrong.
            if (c == '%' || c == '_' || c == '\\') out->push_back('\\');
            out->push_back(c);
        }
    }
    return changed;
}

bool DBDriverTakesCriteria(DBRelation* r, DBCritNode* tree)
{
    if (!(DBRelationCaps(r) & kDBCapCriteria)) return false;
    const uint8_t* caps = CapsOf(r);
    return caps && TreeOK(caps, tree);
}

void DBTranslateCriteria(DBCursor* c, DXSelect* select)
{
    // The last relation supplies the capability record, and the code page comes from its
    // connection's driver.
    DBRelation* last = DBRelationAt(c->relations, DBCount(c->relations) - 1);
    Translator t{c, select, CapsOf(last), 0, {}, {}, {}, 0};
    DXNode* connection = last ? static_cast<DXNode*>(last->connection) : nullptr;
    t.codePage = connection && DXDriverOf(connection) ? DXDriverOf(connection)->codePage : 0;
    // These ids go in before the tree is walked, so a criteria field that is already selected
    // reuses its number and adds no column.
    for (uint32_t i = 0; i < DBCount(c->fields); ++i) {
        auto* e = static_cast<DBXElem*>(DBAt(c->fields, i));
        if (DBElemPlain(*e) && e->source) t.fieldIds.push_back(e->source->id);
    }
    // The returned number is not needed, as the root is the last node.
    t.Tree(c->criteria);
    if (t.nodes.empty()) {
        select->criteria = nullptr;
        return;
    }
    auto* array =
        static_cast<DXExprNode*>(DBAlloc(c->pool, uint32_t((t.nodes.size() + 1) * sizeof(DXExprNode))));
    // Place 0 holds a copy of the root, where the array starts, and the nodes follow at their own
    // numbers. Three nodes take four places, with 0 and 3 alike, and operand numbers need no
    // adjusting.
    array[0] = t.nodes.back();
    std::memcpy(array + 1, t.nodes.data(), t.nodes.size() * sizeof(DXExprNode));
    select->criteria = array;
    if (t.extra.empty()) return;
    uint32_t count = select->columnCount + uint32_t(t.extra.size());
    auto* columns = static_cast<DXColumnEntry*>(DBAlloc(c->pool, count * sizeof(DXColumnEntry)));
    // The old columns come first and keep their positions. With 4 columns and 2 extra ones the new
    // array has 6, the added ones at 4 and 5.
    std::memcpy(columns, select->columns, select->columnCount * sizeof(DXColumnEntry));
    std::memcpy(columns + select->columnCount, t.extra.data(), t.extra.size() * sizeof(DXColumnEntry));
    select->columns = columns;
    select->columnCount = uint16_t(count);
}
