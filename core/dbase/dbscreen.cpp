// Screens: a cursor's criteria tree compiled into an array of leaves linked by where to go on
// true and on false, so that testing a record evaluates only the leaves that decide it. A leaf
// made from a criteria cell is matched as the matching @functions match their criteria; any
// other leaf is evaluated by the interpreter.
#include "core/dbase/dbcrit_internal.h"

#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

// Turns a criteria tree into a flat array once, then walks that array for each record.
// DBCompileScreen counts the leaves, prepares their conditions and lets Link write the entries in
// order of evaluation, while exits whose target is not yet known wait in lists. DBScreenTest
// starts at the first entry and follows the exits until one is 0; the outcome of the last leaf is
// the result. Entries point to the leaves, which hold the conditions, so the tree has to outlive
// the screen.
uint32_t CountLeaves(const DBCritNode* n)
{
    if (!n) return 0;
    if (n->type == kDBNodeAnd || n->type == kDBNodeOr) return CountLeaves(n->left) + CountLeaves(n->right);
    return DBIsLeaf(n) ? 1 : 0;
}

struct Linker {
    DBScreenEntry* entries;
    uint32_t next = 0;
};

using Exits = std::vector<uint32_t*>;

// Targets are stored plus one, since 0 in an exit means that the test ends there.
void Resolve(Exits& exits, uint32_t target)
{
    for (uint32_t* e : exits) *e = target + 1;
    exits.clear();
}

// Appends the leaves of n and adds to the two lists the exits that still lead out of it. For (A or
// B) and C the entries are A, B, C: A false goes to 2, A or B true to 3, and the other exits stay
// 0. A record that fails A and B is thus refused without evaluating C.
void Link(Linker& l, const DBCritNode* n, Exits& onTrue, Exits& onFalse)
{
    if (!n) return;
    if (DBIsLeaf(n)) {
        DBScreenEntry& e = l.entries[l.next++];
        e = {n, 0, 0};
        onTrue.push_back(&e.onTrue);
        onFalse.push_back(&e.onFalse);
        return;
    }
    if (n->type == kDBNodeAnd) {
        Link(l, n->left, onTrue, onFalse);
        if (CountLeaves(n->right)) Resolve(onTrue, l.next);
        // The right side gets a list of its own: an Or in it resolves the false exits it is given,
        // and would catch those of the left side, which must leave the whole And.
        Exits more;
        Link(l, n->right, onTrue, more);
        onFalse.insert(onFalse.end(), more.begin(), more.end());
    } else if (n->type == kDBNodeOr) {
        Link(l, n->left, onTrue, onFalse);
        if (CountLeaves(n->right)) Resolve(onFalse, l.next);
        Exits more;
        Link(l, n->right, more, onFalse);
        onTrue.insert(onTrue.end(), more.begin(), more.end());
    }
}

// The condition a leaf of a criteria cell writes: field, operand, comparison, perhaps NOT.
DBCondition* MakeCondition(const DBCritNode* leaf, TKPoolId pool)
{
    const FMCode* p = leaf->formula;
    if (*p != kFMOpDbField) return nullptr;
    auto* c = static_cast<DBCondition*>(DBAlloc(pool, sizeof(DBCondition)));
    c->operand = FMGet32(p + 1);
    // The code holds one byte of operation, four of field operand, then the value to compare with
    // and, behind it, the comparison.
    const FMCode* operand = p + 5;
    const FMCode* compare = operand + DBElemLength(operand);
    bool negated = compare[1] == kFMOpNot || leaf->type == kDBNodeNegated;
    uint32_t kind;
    switch (*compare) {
    case kFMOpNotEqual:
    case kDBOpNotMatch:
        kind = kATCritNotEqual;
        break;
    case kFMOpLessEqual:
        kind = kATCritLessEqual;
        break;
    case kFMOpGreaterEqual:
        kind = kATCritGreaterEqual;
        break;
    case kFMOpLess:
        kind = kATCritLess;
        break;
    case kFMOpGreater:
        kind = kATCritGreater;
        break;
    default:
        kind = kATCritEqual;
        break;
    }
    if (negated) {
        // Indexed by the comparison, so the order has to follow the values of the kATCrit
        // constants. A negated less becomes greater or equal.
        static constexpr uint32_t kOpposite[] = {
            0,          kATCritNotEqual, kATCritEqual, kATCritGreaterEqual, kATCritGreater, kATCritLessEqual,
            kATCritLess};
        kind = kOpposite[kind];
    }
    if (*operand == kDBOpErr || *operand == kDBOpNA) {
        c->kind = *operand == kDBOpErr ? DBCondition::kError : DBCondition::kNA;
    } else if (*operand == kFMOpString) {
        c->kind = DBCondition::kCriterion;
        AtCritMakePattern(&c->criterion, kind, reinterpret_cast<const char*>(operand + 1));
    } else {
        double x;
        std::memcpy(&x, operand + 1, 8);
        c->kind = DBCondition::kCriterion;
        AtCritMakeNumber(&c->criterion, kind, x);
    }
    return c;
}

bool TextCondition(const DBCritNode* n)
{
    return n && DBIsLeaf(n) && n->condition && n->condition->kind == DBCondition::kCriterion &&
           n->condition->criterion.text;
}
bool NumberCondition(const DBCritNode* n) { return n && DBIsLeaf(n) && n->condition && !TextCondition(n); }

void PrepareConditions(DBCritNode* n, TKPoolId pool)
{
    if (!n) return;
    if (DBIsLeaf(n)) {
        // A condition made earlier is kept, so compiling the same tree again does not build it
        // twice.
        if (n->simple && !n->condition) n->condition = MakeCondition(n, pool);
        return;
    }
    PrepareConditions(n->left, pool);
    PrepareConditions(n->right, pool);
    // Conditions of criteria cells hold together in any order: the cheap numeric one goes first.
    if (n->type == kDBNodeAnd && TextCondition(n->left) && NumberCondition(n->right))
        std::swap(n->left, n->right);
}

ATCell CellOf(const DBXElem& e)
{
    switch (e.type) {
    case kDBValueNumber:
        return {kFMTagNumber, e.number, nullptr};
    case kDBValueLabel:
        return {kFMTagString, 0.0, e.text ? e.text + 1 : ""};
    case kDBValueText:
    case kDBValueRaw:
        return {kFMTagString, 0.0, e.text ? e.text : ""};
    case kDBValueErr:
        return {kFMTagErr, 0.0, nullptr};
    case kDBValueNA:
        return {kFMTagNA, 0.0, nullptr};
    default:
        return {kFMTagBlank, 0.0, nullptr};
    }
}

// Repeated texts are answered from eight slots chosen by a hash: "A" gives 1 * 31 + 65 = 96, which
// is slot 0. The whole text is compared, so texts that share a slot only push each other out. A
// text too long for a slot is matched afresh each time.
bool MatchText(DBCondition& c, const ATCell& cell)
{
    size_t n = std::strlen(cell.text);
    if (n >= sizeof c.seen[0].text) return AtCritMatch(c.criterion, cell);
    uint32_t hash = uint32_t(n);
    for (size_t i = 0; i < n; ++i) hash = hash * 31 + uint8_t(cell.text[i]);
    DBCondition::Seen& s = c.seen[hash % 8];
    if (s.used && std::strcmp(s.text, cell.text) == 0) return s.matched;
    s.matched = AtCritMatch(c.criterion, cell);
    std::memcpy(s.text, cell.text, n + 1);
    s.used = true;
    return s.matched;
}

bool Matches(DBCondition& c)
{
    void* target = nullptr;
    if (DBOperandOf(c.operand, &target) != kDBOperandElem) return false;
    const DBXElem& e = *static_cast<DBXElem*>(target);
    switch (c.kind) {
    case DBCondition::kError:
        return e.type == kDBValueErr;
    case DBCondition::kNA:
        return e.type == kDBValueNA;
    default: {
        ATCell cell = CellOf(e);
        if (c.criterion.text && ATIsText(cell)) return MatchText(c, cell);
        return AtCritMatch(c.criterion, cell);
    }
    }
}

bool Holds(const DBCritNode* leaf)
{
    if (leaf->condition) return Matches(*leaf->condition);
    FMEvalFormula(leaf->formula);
    uint8_t kind = NStackClassifyAt(0);
    // NA counts as true, like a nonzero number; strings and errors do not. The value is dropped
    // afterwards to leave the stack as it was.
    bool holds = kind == kFMTagNA || (kind == kFMTagNumber && FMNStackAt(0)->number != 0);
    FMNStackDrop();
    return holds;
}

}  // namespace

void DBCompileScreen(DBCursor* c)
{
    TKMemFree(c->screen);
    c->screen = nullptr;
    c->screenCount = 0;
    uint32_t leaves = CountLeaves(c->criteria);
    if (!leaves) return;
    // Has to come before Link, as it may swap leaves and so decides their order in the array.
    PrepareConditions(c->criteria, c->pool);
    Linker l{static_cast<DBScreenEntry*>(DBAlloc(c->pool, leaves * sizeof(DBScreenEntry)))};
    Exits onTrue, onFalse;
    Link(l, c->criteria, onTrue, onFalse);
    c->screen = l.entries;
    c->screenCount = l.next;
}

uint32_t DBScreenTest(DBCursor* c)
{
    // Criteria without leaves make no screen, and then every record passes.
    if (!c->screen) return 1;
    bool result = true;
    // Exits lead only to later entries, so the walk comes to an end.
    for (uint32_t at = 1; at;) {
        const DBScreenEntry& e = c->screen[at - 1];
        result = Holds(e.leaf);
        at = result ? e.onTrue : e.onFalse;
    }
    return result ? 1 : 0;
}
