// Query planning: one cursor that delivers the records of a query's tables that pass its
// criteria. Each table is filtered by the part of the criteria that concerns it alone and
// copied into a temporary store; the stores are joined two at a time, by a merge join on their
// join conditions where there are any, else by the cartesian product filtered afterwards; the
// result is sorted for unique and grouped extracts.
#include "core/dbase/dbcrit_internal.h"

#include "core/dbase/dbtemp_internal.h"
#include "core/dbase/dxtree_internal.h"
#include "framework/kernel/tkframe.h"

#include <algorithm>
#include <vector>

namespace {

bool Concerns(const DBCritNode* n, const void* target, bool byRelation)
{
    return byRelation ? n->first == target && !n->second : n->database == target;
}

uint32_t Mark(DBCritNode* n, const void* target, bool byRelation)
{
    if (!n) return 0;
    if (n->type == kDBNodeAnd || n->type == kDBNodeOr) {
        uint32_t l = Mark(n->left, target, byRelation), r = Mark(n->right, target, byRelation);
        if (n->type == kDBNodeAnd)
            n->mark = l == 2 && r == 2 ? 2 : l == 0 && r == 0 ? 0 : 1;
        else
            n->mark = l == 2 && r == 2 ? 2 : l == 0 || r == 0 ? 0 : 1;
    } else {
        n->mark = (DBIsLeaf(n) || n->type == kDBNodeText) && Concerns(n, target, byRelation) ? 2 : 0;
    }
    return n->mark;
}

// What a marked node leaves to test later (rest) and what the target alone can test (part).
// Inside an OR the part is made of copies, for the whole OR stays in the rest.
void Split(DBCritNode* n, DBCritNode** rest, DBCritNode** part, TKPoolId pool, bool copy)
{
    *rest = *part = nullptr;
    if (!n) return;
    if (n->mark == 2) {
        *part = copy ? DBCritCopy(n, pool) : n;
        return;
    }
    if (n->mark == 0) {
        *rest = n;
        return;
    }
    DBCritNode *lr, *lp, *rr, *rp;
    if (n->type == kDBNodeAnd) {
        Split(n->left, &lr, &lp, pool, copy);
        Split(n->right, &rr, &rp, pool, copy);
        *rest = DBCritCombine(lr, rr, pool, kDBNodeAnd);
        *part = DBCritCombine(lp, rp, pool, kDBNodeAnd);
        return;
    }
    // An OR: a record passes the part whenever it passes the OR.
    Split(n->left, &lr, &lp, pool, true);
    Split(n->right, &rr, &rp, pool, true);
    *part = DBCritCombine(lp, rp, pool, kDBNodeOr);
    if (n->left->mark == 2 && n->right->mark != 2)
        *rest = DBCritCombine(n->left, rr, pool, kDBNodeOr);
    else if (n->right->mark == 2 && n->left->mark != 2)
        *rest = DBCritCombine(lr, n->right, pool, kDBNodeOr);
    else
        *rest = n;
}

DBCritNode* SplitCriteria(DBCritNode** tree, const void* target, bool byRelation, TKPoolId pool)
{
    if (!*tree) return nullptr;
    Mark(*tree, target, byRelation);
    DBCritNode *rest, *part;
    Split(*tree, &rest, &part, pool, false);
    *tree = rest;
    return part;
}

void ForEachLeaf(DBCritNode* n, void (*fn)(DBCritNode* leaf, void* user), void* user)
{
    if (!n) return;
    if (DBIsLeaf(n)) return fn(n, user);
    ForEachLeaf(n->left, fn, user);
    ForEachLeaf(n->right, fn, user);
}

// The flags the field list gives a field of that id.
uint8_t ListFlags(TKChunkList* fields, uint32_t id)
{
    const DBFieldRef* f = DBFindById(id, fields);
    return f ? f->flags : 0;
}

// Adds the output fields that a relation has and the fields its leaves in the tree read.
void AddFields(TKChunkList* xfer, DBRelation* r, TKChunkList* fields, DBCritNode* tree)
{
    for (uint32_t i = 0; i < DBCount(fields); ++i) {
        auto* f = static_cast<DBFieldRef*>(DBPointerAt(fields, i));
        if (DBFieldRef* g = DBFindFieldRef(nullptr, f->id, r)) DBAddFieldElem(g, xfer, f->flags);
    }
    struct Walk {
        TKChunkList* xfer;
        DBRelation* r;
        TKChunkList* fields;
    } walk{xfer, r, fields};
    DBForEachOperand(
        tree,
        [](FMCode* p, void* user) {
            auto* w = static_cast<Walk*>(user);
            const DBFieldRef* f = DBOperandField(p);
            if (!f || f->relation != w->r) return;
            DBAddFieldElem(const_cast<DBFieldRef*>(f), w->xfer,
                           uint8_t(ListFlags(w->fields, f->id) | kDBFieldCriteria));
        },
        &walk);
}

// A relation's first field, so that every cursor reads at least one column.
void EnsureField(TKChunkList* xfer, DBRelation* r)
{
    if (DBCount(xfer)) return;
    DBFieldRef* f = static_cast<DBFieldRef*>(DBAt(r->fields, 0));
    if (!f || r->kind == &kDBSheetKind) f = DBBindFieldRef(r->kind->relationOps->fieldName(r, 0), 0, r);
    DBAddFieldElem(f, xfer, 0);
}

TKChunkList* One(DBRelation* r, TKPoolId pool)
{
    TKChunkList* list = DBNewList(sizeof(void*), 2, pool);
    DBPush(list, r);
    return list;
}

// Keys for every plain output element that is not one yet.
TKChunkList* CompleteKeys(TKChunkList* keys, TKChunkList* xfer, TKPoolId pool)
{
    TKChunkList* out = DBNewList(sizeof(DBKey), 8, pool);
    for (uint32_t i = 0; i < DBCount(keys); ++i) TKChunkListAppendCopy(out, DBAt(keys, i));
    uint32_t position = 0;
    TKChunkIter it;
    DBChunkIterBegin(xfer, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it))) {
        bool known = false;
        for (uint32_t i = 0; i < DBCount(out) && !known; ++i)
            known = static_cast<DBKey*>(DBAt(out, i))->position == position;
        if (!known && (e->flags & kDBFieldOutput) && DBElemPlain(*e)) {
            DBKey k{position, 0, e->source};
            TKChunkListAppendCopy(out, &k);
        }
        ++position;
    }
    return out;
}

// Closes a cursor over a temporary store that its relation keeps (until the operation ends).
void Detach(DBCursor* c) { DBCursorDropScreen(c); }

bool Writable(uint8_t type) { return type == 5 || type == 6 || type == 15 || type == 16; }

// Opens a cursor over a relation list with what its driver can take (the criteria, distinct
// records, an order), a store and a sort behind it when the query needs them; the first
// relation in the list becomes the store's.
DBCursor* MakeCursor(TKChunkList* relations, TKChunkList* xfer, DBCritNode* criteria, bool unique,
                     TKChunkList* sortKeys, bool group, TKPoolId pool, bool materialize)
{
    DBRelation* r = DBRelationAt(relations, 0);
    uint16_t caps = DBRelationCaps(r);
    if (criteria && criteria->type == kDBNodeText) {
        const uint8_t* driver =
            r->kind == &kDBExternalKind ? static_cast<DXNode*>(r->connection)->caps : nullptr;
        if (!driver || !(driver[kDXCapNativeText] & 0x08)) TKThrow(kDBErrCannotChange);
    }
    bool taken = (caps & kDBCapCriteria) && DBDriverTakesCriteria(r, criteria);
    DBBindCriteria(criteria, xfer);
    bool temp = r->kind == &kDBTempKind;
    bool distinct = unique && (caps & kDBCapDistinct);
    bool sorted = caps & kDBCapSorted;
    DBCursor* c =
        DBOpenCursor(relations, xfer, criteria, distinct ? kDBCursorDistinct : 0, sorted ? sortKeys : nullptr,
                     nullptr, criteria && !taken ? DBScreenTest : nullptr, Writable(gDBRun.type));
    if (!c) return nullptr;
    if (!temp) c->ops->start(c);
    bool localUnique = unique && !temp && !distinct;
    bool grouped = group && gDBRun.groupMode;
    if (!localUnique && !DBCount(sortKeys) && !grouped && !materialize) return c;
    DBRelation* store = DBTempFromFields(xfer, pool);
    TKChunkList* keys = grouped ? DBGroupKeys(xfer, pool) : sortKeys;
    if (localUnique) keys = CompleteKeys(keys, xfer, pool);
    TKChunkList* storeList = One(store, pool);
    DBCursor* s = DBOpenCursor(storeList, xfer, nullptr, 0, keys, nullptr, nullptr, 0);
    s->ops->start(s);
    r->kind->relationOps->prepareCursor(c);
    while (DBFetch(c) == 0) s->ops->append(s);
    // The elements now read the store's fields, slot by slot.
    uint32_t index = 0;
    TKChunkIter it;
    DBChunkIterBegin(xfer, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it))) {
        auto* f = static_cast<DBFieldRef*>(DBAt(store->fields, index++));
        e->source = f;
    }
    *static_cast<void**>(DBAt(relations, 0)) = store;
    DBCursorEnd(c);
    DBTempRewind(s);
    if (grouped) s->groupKeys = keys;
    if (grouped || localUnique || !sorted) DBTempSort(s);
    return s;
}

DBCursor* PlanOne(TKChunkList* relations, TKChunkList* fields, DBCritNode* criteria, bool unique,
                  TKChunkList* sortKeys, TKPoolId pool)
{
    DBRelation* r = DBRelationAt(relations, 0);
    TKChunkList* xfer = DBNewXferList(pool);
    AddFields(xfer, r, fields, criteria);
    if (!DBCount(xfer)) return nullptr;
    return MakeCursor(relations, xfer, criteria, unique, sortKeys, true, pool, false);
}

struct Pair {
    DBRelation* relation;
    DBCritNode* part;
};

struct Plan {
    TKChunkList* fields;
    DBCritNode* rest;
    TKPoolId pool;
    std::vector<Pair> pairs;
};

// Filters a pair by its part into a store that replaces its relation.
void Filter(Plan& p, Pair& pair)
{
    TKChunkList* xfer = DBNewXferList(p.pool);
    AddFields(xfer, pair.relation, p.fields, pair.part);
    AddFields(xfer, pair.relation, p.fields, p.rest);
    EnsureField(xfer, pair.relation);
    TKChunkList* list = One(pair.relation, p.pool);
    DBRelation* before = pair.relation;
    DBCursor* c = MakeCursor(list, xfer, pair.part, false, nullptr, false, p.pool, true);
    pair.relation = DBRelationAt(list, 0);
    DBRepointRelation(p.rest, p.fields, before, pair.relation);
    pair.part = nullptr;
    Detach(c);
}

// The tables of one database joined by its driver in one statement, with the criteria that
// concern them alone; the result's store stands for them in the plan.
void DriverJoin(Plan& p, const std::vector<DBRelation*>& database, DBCritNode* part)
{
    TKChunkList* list = DBNewList(sizeof(void*), 4, p.pool);
    TKChunkList* xfer = DBNewXferList(p.pool);
    for (DBRelation* r : database) {
        DBPush(list, r);
        AddFields(xfer, r, p.fields, part);
        AddFields(xfer, r, p.fields, p.rest);
    }
    EnsureField(xfer, database.front());
    DBCursor* c = MakeCursor(list, xfer, part, false, nullptr, false, p.pool, true);
    DBRelation* store = DBRelationAt(list, 0);
    for (DBRelation* r : database) DBRepointRelation(p.rest, p.fields, r, store);
    Detach(c);
    p.pairs.push_back({store, nullptr});
}

void CollectJoins(DBCritNode* n, std::vector<DBCritNode*>& out)
{
    if (!n) return;
    if (n->type == kDBNodeAnd) {
        CollectJoins(n->left, out);
        CollectJoins(n->right, out);
    } else if (n->type == kDBNodeJoin) {
        out.push_back(n);
    }
}

// The relations of the first leaves that name two different ones.
bool FirstTwo(DBCritNode* n, DBRelation** a, DBRelation** b)
{
    if (!n) return false;
    if (DBIsLeaf(n)) {
        for (DBRelation* r : {n->first, n->second}) {
            if (!r) continue;
            if (!*a)
                *a = r;
            else if (r != *a && !*b)
                *b = r;
        }
        return *a && *b;
    }
    return FirstTwo(n->left, a, b) || FirstTwo(n->right, a, b);
}

size_t PairOf(Plan& p, DBRelation* r)
{
    for (size_t i = 0; i < p.pairs.size(); ++i)
        if (p.pairs[i].relation == r) return i;
    return p.pairs.size();
}

DBCursor* SideCursor(Plan& p, DBRelation* r, TKChunkList* xfer, TKChunkList* keys)
{
    return DBOpenCursor(One(r, p.pool), xfer, nullptr, 0, keys, nullptr, nullptr, 0);
}

// The keys of the fields that the join leaves compare on one side, in the order of the leaves.
TKChunkList* JoinKeys(const std::vector<DBCritNode*>& joins, DBRelation* r, TKPoolId pool)
{
    TKChunkList* keys = DBNewList(sizeof(DBKey), 8, pool);
    for (DBCritNode* leaf : joins)
        for (const FMCode* q = leaf->formula; *q != kFMOpEnd; q += DBElemLength(q)) {
            if (*q != kFMOpDbField) continue;
            const DBFieldRef* f = DBOperandField(q);
            if (!f || f->relation != r) continue;
            DBKey k{f->slot / kDBSlotSize, 0, const_cast<DBFieldRef*>(f)};
            TKChunkListAppendCopy(keys, &k);
            break;
        }
    return keys;
}

// Joins two relations of the plan; false when fewer than two are left.
bool JoinStep(Plan& p)
{
    std::vector<DBCritNode*> all, joins;
    CollectJoins(p.rest, all);
    DBRelation *a = nullptr, *b = nullptr;
    for (DBCritNode* j : all) {
        if (!a && j->first && j->second) a = j->first, b = j->second;
        if (a && ((j->first == a && j->second == b) || (j->first == b && j->second == a))) joins.push_back(j);
    }
    auto current = [&](DBRelation* r) { return r && PairOf(p, r) < p.pairs.size(); };
    if (!a && p.rest && current(p.rest->first) && current(p.rest->second))
        a = p.rest->first, b = p.rest->second;
    if (!a && p.rest && !p.rest->first) {
        FirstTwo(p.rest, &a, &b);
        if (!current(a) || !current(b)) a = b = nullptr;
    }
    if (!a)
        for (Pair& pair : p.pairs) {
            if (!pair.relation) continue;
            if (!a)
                a = pair.relation;
            else if (!b)
                b = pair.relation;
        }
    if (!a || !b) return false;
    // Both sides materialised, with the fields the output and the remaining criteria read.
    DBRelation* sides[2] = {a, b};
    TKChunkList* xfers[2];
    TKChunkList* keys[2] = {nullptr, nullptr};
    DBCursor* cursors[2];
    for (int s = 0; s < 2; ++s) {
        xfers[s] = DBNewXferList(p.pool);
        AddFields(xfers[s], sides[s], p.fields, p.rest);
        EnsureField(xfers[s], sides[s]);
        if (!joins.empty()) keys[s] = JoinKeys(joins, sides[s], p.pool);
        cursors[s] = SideCursor(p, sides[s], xfers[s], keys[s]);
        if (!joins.empty()) DBTempSort(cursors[s]);
    }
    // The joined list: the fields of both sides.
    TKChunkList* joined = DBNewXferList(p.pool);
    for (int s = 0; s < 2; ++s) {
        TKChunkIter it;
        DBChunkIterBegin(xfers[s], &it);
        while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it)))
            DBXferAppend(joined, e->source, e->flags);
    }
    DBRelation* store = DBTempFromFields(joined, p.pool);
    DBCursor* out = DBOpenCursor(One(store, p.pool), joined, nullptr, 0, nullptr, nullptr, nullptr, 0);
    out->ops->start(out);
    uint32_t n = uint32_t(joins.size());
    if (n && DBTempIsUnique(cursors[0]))
        DBMergeJoin(cursors[0], cursors[1], out, joins.data(), n);
    else if (n && DBTempIsUnique(cursors[1]))
        DBMergeJoin(cursors[1], cursors[0], out, joins.data(), n);
    else
        DBCartesian(cursors[0], cursors[1], out);
    DBRepointRelation(p.rest, p.fields, a, store);
    DBRepointRelation(p.rest, p.fields, b, store);
    DBCursorEnd(cursors[0]);
    DBCursorEnd(cursors[1]);
    Detach(out);
    size_t ia = PairOf(p, a), ib = PairOf(p, b);
    if (ib < p.pairs.size()) p.pairs[ib] = {nullptr, nullptr};
    if (ia >= p.pairs.size()) return false;
    p.pairs[ia] = {store, SplitCriteria(&p.rest, store, true, p.pool)};
    if (p.pairs[ia].part) Filter(p, p.pairs[ia]);
    return true;
}

DBCursor* PlanMany(TKChunkList* relations, TKChunkList* fields, DBCritNode* criteria, bool unique,
                   TKChunkList* sortKeys, TKPoolId pool)
{
    if (!DBCount(fields)) TKThrow(kDBErrNoField);
    Plan p{fields, criteria, pool, {}};
    std::vector<DBRelation*> grouped;
    for (uint32_t i = 0; i < DBCount(relations); ++i) {
        DBRelation* r = DBRelationAt(relations, i);
        if (r->kind != &kDBExternalKind || std::find(grouped.begin(), grouped.end(), r) != grouped.end())
            continue;
        std::vector<DBRelation*> database;
        for (uint32_t j = i; j < DBCount(relations); ++j) {
            DBRelation* s = DBRelationAt(relations, j);
            if (s->kind == &kDBExternalKind && s->connection == r->connection) database.push_back(s);
        }
        grouped.insert(grouped.end(), database.begin(), database.end());
        DBCritNode* part = SplitCriteria(&p.rest, r->connection, false, pool);
        if (database.size() > 1 && (DBRelationCaps(r) & kDBCapJoin) && DBDriverTakesCriteria(r, part)) {
            DriverJoin(p, database, part);
            continue;
        }
        p.rest = DBCritCombine(p.rest, part, pool, kDBNodeAnd);
        for (DBRelation* s : database) p.pairs.push_back({s, SplitCriteria(&p.rest, s, true, pool)});
    }
    for (uint32_t i = 0; i < DBCount(relations); ++i) {
        DBRelation* r = DBRelationAt(relations, i);
        if (r->kind != &kDBExternalKind) p.pairs.push_back({r, SplitCriteria(&p.rest, r, true, pool)});
    }
    for (Pair& pair : p.pairs)
        if (pair.relation->kind != &kDBTempKind) Filter(p, pair);
    while (JoinStep(p)) {}
    DBRelation* last = nullptr;
    for (Pair& pair : p.pairs)
        if (pair.relation) last = pair.relation;
    TKChunkList* xfer = DBNewXferList(pool);
    AddFields(xfer, last, fields, p.rest);
    if (!DBCount(xfer)) return nullptr;
    // What is left of the criteria (leaves that read no table) is tested on the joined records.
    DBCursor* c = MakeCursor(One(last, pool), xfer, p.rest, false, nullptr, false, pool, false);
    TKChunkList* keys = gDBRun.groupMode ? DBGroupKeys(xfer, pool) : nullptr;
    if (unique) keys = CompleteKeys(keys, xfer, pool);
    if (!DBCount(keys)) keys = sortKeys;
    if (DBCount(keys)) {
        c->sortKeys = keys;
        if (gDBRun.groupMode) c->groupKeys = keys;
        DBTempSort(c);
    }
    return c;
}

}  // namespace

void DBForEachOperand(DBCritNode* tree, void (*fn)(FMCode* operand, void* user), void* user)
{
    struct Walk {
        void (*fn)(FMCode*, void*);
        void* user;
    } walk{fn, user};
    ForEachLeaf(
        tree,
        [](DBCritNode* leaf, void* u) {
            auto* w = static_cast<Walk*>(u);
            for (FMCode* p = leaf->formula; *p != kFMOpEnd; p += DBElemLength(p))
                if (*p == kFMOpDbField) w->fn(p, w->user);
        },
        &walk);
}

void DBBindCriteria(DBCritNode* tree, TKChunkList* xfer)
{
    DBForEachOperand(
        tree,
        [](FMCode* p, void* user) {
            const DBFieldRef* f = DBOperandField(p);
            if (!f) return;
            DBXElem* e =
                DBAddFieldElem(const_cast<DBFieldRef*>(f), static_cast<TKChunkList*>(user), kDBFieldCriteria);
            FMPut32(p + 1, DBOperandHandle(kDBOperandElem, e));
        },
        xfer);
}

void DBRepointRelation(DBCritNode* tree, TKChunkList* fields, DBRelation* from, DBRelation* to)
{
    (void)fields;
    struct Walk {
        DBRelation* from;
        DBRelation* to;
    } walk{from, to};
    DBForEachOperand(
        tree,
        [](FMCode* p, void* user) {
            auto* w = static_cast<Walk*>(user);
            const DBFieldRef* f = DBOperandField(p);
            if (!f || f->relation != w->from) return;
            if (DBFieldRef* g = DBFindFieldRef(nullptr, f->id, w->to))
                FMPut32(p + 1, DBOperandHandle(kDBOperandField, g));
        },
        &walk);
    ForEachLeaf(
        tree, [](DBCritNode* leaf, void*) { DBCritAnnotateLeaf(leaf); }, nullptr);
    DBCritAnnotate(tree);
}

DBCursor* DBPlanCursor(TKChunkList* relations, TKChunkList* fields, DBCritNode* criteria, bool unique,
                       TKChunkList* sortKeys, TKPoolId pool)
{
    if (DBCount(relations) == 1) return PlanOne(relations, fields, criteria, unique, sortKeys, pool);
    return PlanMany(relations, fields, criteria, unique, sortKeys, pool);
}
