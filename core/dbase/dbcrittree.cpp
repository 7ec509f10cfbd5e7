// Criteria trees: leaves joined by AND and OR nodes, criteria formulas split at their top-level
// operators, leaves classified (a join condition or a plain one) and annotated with the
// relations they read, and the rewriting of a tree into an OR of AND-terms.
#include "core/dbase/dbcrit_internal.h"

#include "core/cellmgr/cmcode.h"
#include "framework/kernel/tkframe.h"

#include <cstring>
#include <vector>

// Turns the postfix code of a criteria formula into a tree and brings trees to an OR of ANDs.
// DBCritFromCode has the code rewritten by DBRecordFormula, DBCritSplitFormula cuts it at its ANDs
// and ORs, and DBCritAnnotate then carries the leaves' relations up to the root. DBCritNewLeaf
// classifies and annotates a formula leaf as it is made, unless gDBParseOnly is set.
// DBCritNormalize relinks the nodes it is given, so only its result may be used afterwards. Nodes
// and copied code come from the pool the caller passes.
bool gDBParseOnly = false;

namespace {

// Nodes one normalization may make before it gives up: distributing AND over OR doubles the
// terms at every ANDed OR.
constexpr uint32_t kNodeBound = 1000000;
// Counts the nodes made while gCounting is set, those of DBCritCopy included. DBCritNormalize
// zeroes it first, so the bound holds for one normalization and not for the whole run.
uint32_t gNodesMade = 0;
bool gCounting = false;  // a normalization runs

// Every worksheet and temporary table lies in one database; an external one in its connection's.
char gSheetDatabase;

// The result is an identity to compare, not to read through: the connection node of an external
// relation, or the address of gSheetDatabase for any other. Equal pointers mean the same database.
void* DatabaseOf(const DBRelation* r)
{
    return r->kind == &kDBExternalKind ? r->connection : &gSheetDatabase;
}

DBCritNode* NewNode(TKPoolId pool, uint32_t type, DBCritNode* left, DBCritNode* right)
{
    // The count goes up before the test, so node 1000000 is still made and the next one throws.
    if (gCounting && ++gNodesMade > kNodeBound) TKThrow(kDBErrNoMemory);
    auto* n = static_cast<DBCritNode*>(DBAlloc(pool, sizeof(DBCritNode)));
    n->type = type;
    n->left = left;
    n->right = right;
    return n;
}

FMCode* CopyCode(const FMCode* code, uint32_t length, TKPoolId pool)
{
    auto* out = static_cast<FMCode*>(DBAlloc(pool, length + 1));
    std::memcpy(out, code, length);
    // A piece cut out of a formula has no end opcode of its own, and the walks over code stop at
    // one. A piece of 3 bytes therefore takes 4, which is why callers pass on n + 1 as its length.
    out[length] = kFMOpEnd;
    return out;
}

bool Empty(const DBCritNode* n) { return !n || n->type == kDBNodeEmpty; }

// The relation a field operand reads; null for an operand of no relation.
DBRelation* RelationOf(const FMCode* p)
{
    const DBFieldRef* f = DBOperandField(p);
    return f ? f->relation : nullptr;
}

struct Element {
    const FMCode* at;
    uint32_t before;  // values on the stack before it
};

// The elements of code up to its end, with the values each finds before it.
std::vector<Element> Elements(const FMCode* code, uint32_t length)
{
    std::vector<Element> out;
    uint32_t depth = 0;
    for (const FMCode* p = code; p < code + length && *p != kFMOpEnd; p += DBElemLength(p)) {
        out.push_back({p, depth});
        const CMOpShape& s = kCMOpShapes[*p];
        uint32_t taken;
        if (s.taken >= 0)
            taken = uint32_t(s.taken);
        else if (s.taken == kCMTakesCountByte)
            taken = p[1] & 7u;
        else
            taken = FMOpInfo[*p] & kFMOpVariable ? p[1] : FMOpInfo[*p] & kFMOpCountMask;
        // Held at zero when an element takes more than there is, since the unsigned subtraction
        // would wrap. In field, number, equality the elements find 0, 1 and 2 values, and one is
        // left.
        depth = (taken > depth ? 0 : depth - taken) + s.left;
    }
    return out;
}

}  // namespace

uint32_t DBElemLength(const FMCode* p)
{
    // Database opcodes have their length in the shape table; the others are measured by the cell
    // manager. The walks over code in this file all step by this function.
    const CMOpShape& s = kCMOpShapes[*p];
    return s.what & kCMOpDatabase ? uint32_t(s.length) : CMCodeElemLength(p);
}

uint32_t DBCodeLength(const FMCode* code)
{
    const FMCode* p = code;
    while (*p != kFMOpEnd && uint32_t(p - code) < kFMWalkLimit) p += DBElemLength(p);
    // The end opcode is not counted. Code without one stops the walk at kFMWalkLimit.
    return uint32_t(p - code);
}

DBCritNode* DBCritCombine(DBCritNode* a, DBCritNode* b, TKPoolId pool, uint32_t type)
{
    // An empty side vanishes instead of becoming a child, so a node made here has two non-empty
    // children. Combining a null tree with a leaf gives the leaf itself, which is how a tree
    // starts.
    if (Empty(a)) return Empty(b) ? nullptr : b;
    if (Empty(b)) return a;
    return NewNode(pool, type, a, b);
}

DBCritNode* DBCritNewLeaf(DBCritNode* tree, FMCode* formula, uint32_t length, TKPoolId pool, uint32_t op,
                          bool simple)
{
    if (!formula) return tree;
    DBCritNode* leaf = NewNode(pool, kDBNodeFormula, nullptr, nullptr);
    leaf->formula = formula;
    leaf->length = length;
    leaf->simple = simple;
    // Classifying may change the formula's last opcode, and annotating throws for a formula that
    // reads no field; a parse-only run skips both.
    if (!gDBParseOnly) {
        leaf->type = DBCritClassifyLeaf(formula);
        DBCritAnnotateLeaf(leaf);
    }
    return DBCritCombine(tree, leaf, pool, op);
}

// A length of 0 lets the code run to its end opcode; any other length counts that opcode, so the
// body is held to length - 1 bytes. When the formula yields nothing, the given tree comes back as
// it was.
DBCritNode* DBCritSplitFormula(const FMCode* formula, uint32_t length, TKChunkList* relations,
                               DBCritNode* tree, TKPoolId pool, uint32_t op)
{
    if (!formula) return tree;
    uint32_t body = DBCodeLength(formula);
    if (length && length - 1 < body) body = length - 1;
    std::vector<Element> elements = Elements(formula, body);
    // The root: the last element, unary pluses passed over.
    size_t root = elements.size();
    while (root > 0 && *elements[root - 1].at == kFMOpPlus) --root;
    if (root == 0) return tree;
    const Element& r = elements[root - 1];
    uint8_t code = *r.at;
    // Outer parentheses would hide an AND or OR from the split, so the code before the paren
    // opcode is split again, with the same tree and op.
    if (code == kFMOpParen) {
        uint32_t n = uint32_t(r.at - formula);
        return DBCritSplitFormula(CopyCode(formula, n, pool), n + 1, relations, tree, pool, op);
    }
    if (code == kDBOpNA) return tree;
    // In price 1 = size 2 = AND the elements find 0, 1, 2, 1, 2, 3 and 2 values. Going back from
    // AND, the first to find 1 is size, so the operands are price 1 = and size 2 =. Later elements
    // of the second operand find 2 or more and cannot be mistaken for its start.
    if (code == kFMOpAnd || code == kFMOpOr) {
        // The second operand begins at the last element that finds one value fewer than the root.
        size_t second = root - 1;
        while (second > 0 && elements[second - 1].before + 1 != r.before) --second;
        // The first operand needs at least one element. With no start found, or a start at the
        // very first element, the formula stays whole as one leaf.
        if (second > 1) {
            const FMCode* split = elements[second - 1].at;
            uint32_t n1 = uint32_t(split - formula), n2 = uint32_t(r.at - split);
            DBCritNode* a =
                DBCritSplitFormula(CopyCode(formula, n1, pool), n1 + 1, relations, nullptr, pool, op);
            DBCritNode* b =
                DBCritSplitFormula(CopyCode(split, n2, pool), n2 + 1, relations, nullptr, pool, op);
            DBCritNode* both = DBCritCombine(a, b, pool, code == kFMOpAnd ? kDBNodeAnd : kDBNodeOr);
            return DBCritCombine(tree, both, pool, op);
        }
    }
    return DBCritNewLeaf(tree, CopyCode(formula, body, pool), body + 1, pool, op, false);
}

// May change the formula it reads: an equality between fields of two different relations gets the
// join opcode in place of its last one. Code that already holds that opcode is a join at once, so
// classifying twice gives the same answer.
uint32_t DBCritClassifyLeaf(FMCode* formula)
{
    uint32_t operands = 0;
    DBRelation* relations[2] = {};
    bool onlyEquality = true;
    FMCode* last = nullptr;
    for (FMCode* p = formula; *p != kFMOpEnd; p += DBElemLength(p)) {
        if (*p == kFMOpDbJoin) return kDBNodeJoin;
        if (*p == kFMOpDbField) {
            DBRelation* r = RelationOf(p);
            if (operands < 2) relations[operands] = r;
            // Counting goes on past the two relations kept, so a third field rules the join out.
            ++operands;
        } else if (*p != kFMOpParen && *p != kFMOpEqual && *p != kFMOpPlus) {
            onlyEquality = false;
        }
        last = p;
    }
    // The equality has to be the last element: a plus or parenthesis after it leaves a plain
    // formula, as does a field of no relation or a table compared with itself.
    if (operands == 2 && onlyEquality && last && *last == kFMOpEqual && relations[0] && relations[1] &&
        relations[0] != relations[1]) {
        *last = kFMOpDbJoin;
        return kDBNodeJoin;
    }
    return kDBNodeFormula;
}

// Names the relations read when they are one or two. A third distinct one clears both, so a null
// first does not mean that the leaf reads no relation.
void DBCritAnnotateLeaf(DBCritNode* leaf)
{
    leaf->first = leaf->second = nullptr;
    leaf->database = nullptr;
    bool any = false, many = false, whole = false;
    for (const FMCode* p = leaf->formula; *p != kFMOpEnd; p += DBElemLength(p)) {
        if (*p == kFMOpDbRange) whole = true;
        if (*p != kFMOpDbField) continue;
        DBRelation* r = RelationOf(p);
        if (!r) continue;
        if (!any) {
            any = true;
            leaf->first = r;
            leaf->database = DatabaseOf(r);
            continue;
        }
        if (leaf->database != DatabaseOf(r)) leaf->database = nullptr;
        if (r == leaf->first || r == leaf->second) continue;
        if (!leaf->second && !many)
            leaf->second = r;
        else
            many = true;
    }
    if (many) leaf->first = leaf->second = nullptr;
    // A criterion must read a field; the database @functions' criteria formulas may be constant.
    if (!any && !whole && gDBRun.functionDepth == 0) TKThrow(kDBErrNoFieldOperand);
}

void DBCritAnnotate(DBCritNode* n)
{
    if (!n || (n->type != kDBNodeAnd && n->type != kDBNodeOr)) return;
    // Children go first, because a node is worked out from their annotations and a child may turn
    // out empty here.
    DBCritAnnotate(n->left);
    DBCritAnnotate(n->right);
    DBCritNode *l = n->left, *r = n->right;
    if (Empty(l) && Empty(r)) {
        n->type = kDBNodeEmpty;
        return;
    }
    if (Empty(l) || Empty(r)) {
        const DBCritNode* only = Empty(l) ? r : l;
        n->first = only->first, n->second = only->second, n->database = only->database;
        return;
    }
    n->database = l->database == r->database ? l->database : nullptr;
    if (!l->first || !r->first) {
        n->first = n->second = nullptr;
    } else if (!l->second && !r->second) {
        n->first = l->first;
        n->second = l->first == r->first ? nullptr : r->first;
    } else {
        // At least one side reads two relations. If the pair is orders and customers, another side
        // reading customers fits and the pair stands; one reading items would make three, and both
        // are cleared.
        const DBCritNode* pair = l->second ? l : r;
        const DBCritNode* other = l->second ? r : l;
        auto among = [pair](DBRelation* x) { return !x || x == pair->first || x == pair->second; };
        if (among(other->first) && among(other->second)) {
            n->first = pair->first, n->second = pair->second;
        } else {
            n->first = n->second = nullptr;
        }
    }
}

DBCritNode* DBCritCopy(const DBCritNode* tree, TKPoolId pool)
{
    if (!tree) return nullptr;
    DBCritNode* n = NewNode(pool, tree->type, nullptr, nullptr);
    *n = *tree;
    // The assignment above shares the source's pointers. The condition is dropped, and the formula
    // and children are made anew, so that changing one tree's code or links does not reach the
    // other.
    n->condition = nullptr;
    if (tree->formula) {
        n->formula = static_cast<FMCode*>(DBAlloc(pool, tree->length + 1));
        std::memcpy(n->formula, tree->formula, tree->length);
    }
    n->left = DBCritCopy(tree->left, pool);
    n->right = DBCritCopy(tree->right, pool);
    return n;
}

namespace {

DBCritNode* Normalize(DBCritNode* n, TKPoolId pool)
{
    if (!n || (n->type != kDBNodeAnd && n->type != kDBNodeOr)) return n;
    // Once both sides are in normal form, an OR can only be at the top of a side, so looking at l
    // and r is enough.
    n->left = Normalize(n->left, pool);
    n->right = Normalize(n->right, pool);
    if (n->type != kDBNodeAnd) return n;
    DBCritNode *l = n->left, *r = n->right;
    auto isOr = [](const DBCritNode* x) { return x && x->type == kDBNodeOr; };
    auto isAnd = [](const DBCritNode* x) { return x && x->type == kDBNodeAnd; };
    // Rules 5 and 3 exchange the children, so that rules 1 and 4 apply.
    if ((DBIsLeaf(l) && isOr(r)) || (isOr(l) && isAnd(r))) std::swap(l, r);
    if (isOr(l) && DBIsLeaf(r)) {
        // Rule 1: (x OR y) AND z is (x AND z) OR (y AND z).
        DBCritNode* out = NewNode(pool, kDBNodeOr, NewNode(pool, kDBNodeAnd, l->left, r),
                                  NewNode(pool, kDBNodeAnd, l->right, DBCritCopy(r, pool)));
        // A new AND may stand over another OR, so the result goes through again: (x OR y OR w) AND
        // z takes two rounds and ends as three terms.
        return Normalize(out, pool);
    }
    if (isOr(l) && isOr(r)) {
        // Rule 2: (a OR b) AND (c OR d) is the four ANDs ORed.
        DBCritNode* ac = NewNode(pool, kDBNodeAnd, DBCritCopy(l->left, pool), DBCritCopy(r->left, pool));
        // Each of the four parts is needed twice. These two ANDs link the parts themselves and the
        // other two take copies, so no node gets two parents.
        DBCritNode* ad = NewNode(pool, kDBNodeAnd, l->left, r->right);
        DBCritNode* bc = NewNode(pool, kDBNodeAnd, l->right, r->left);
        DBCritNode* bd = NewNode(pool, kDBNodeAnd, DBCritCopy(l->right, pool), DBCritCopy(r->right, pool));
        DBCritNode* out =
            NewNode(pool, kDBNodeOr, NewNode(pool, kDBNodeOr, ac, ad), NewNode(pool, kDBNodeOr, bc, bd));
        return Normalize(out, pool);
    }
    if (isAnd(l) && isOr(r)) {
        // Rule 4: L AND (x OR y) is (L AND x) OR (L AND y).
        DBCritNode* out = NewNode(pool, kDBNodeOr, NewNode(pool, kDBNodeAnd, l, r->left),
                                  NewNode(pool, kDBNodeAnd, DBCritCopy(l, pool), r->right));
        return Normalize(out, pool);
    }
    return n;
}

}  // namespace

DBCritNode* DBCritNormalize(DBCritNode* tree, TKPoolId pool)
{
    gNodesMade = 0;
    gCounting = true;
    DBCritNode* normal = nullptr;
    TKCaught caught = TKCatch([&] { normal = Normalize(tree, pool); });
    // Reached on failure too, as the throw is caught first. Left set, the flag would make nodes of
    // later trees count towards the bound.
    gCounting = false;
    if (caught) TKThrow(caught.code);
    return normal;
}

DBCritNode* DBCritTextNode(const char* text, TKChunkList* relations, TKPoolId pool)
{
    DBCritNode* n = NewNode(pool, kDBNodeText, nullptr, nullptr);
    // Characters without the terminator, whereas the length of a split formula's leaf includes its
    // end opcode.
    n->length = uint32_t(std::strlen(text));
    n->formula = reinterpret_cast<FMCode*>(DBStrDup(pool, text));
    if (DBRelation* r = DBRelationAt(relations, 0)) n->database = DatabaseOf(r);
    return n;
}

DBCritNode* DBCritFromCode(const FMCode* code, uint32_t length, TKChunkList* relations, TKPoolId pool)
{
    (void)length;
    uint32_t n = 0;
    uint8_t flags;
    bool extra;
    const FMCode* formula = DBRecordFormula(code, relations, nullptr, nullptr, pool, &n, &flags, &extra);
    DBCritNode* tree = DBCritSplitFormula(formula, n, relations, nullptr, pool, kDBNodeAnd);
    if (tree) DBCritAnnotate(tree);
    return tree;
}
