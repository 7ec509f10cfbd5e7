// Relations, their field references and the open cursors: every table of a query as a relation
// whose kind's operation tables do the work, and the list of cursors that a query or a database
// @function closes when it ends.
#include "core/dbase/dbcrit_internal.h"
#include "core/dbase/dxtree_internal.h"

#include "core/cellmgr/cmnames.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tkframe.h"

#include <cstring>

namespace {

// Builds relation, field reference and cursor records and passes the work on them to the operation
// tables in r->kind and c->ops. A relation comes first, field references are bound into its list,
// and a cursor takes its pool and operations from the first relation it is given. Opened cursors
// form a linked list, newest first, with gOpenCursors as its head; a cursor linked to itself is in
// no list. Closing works from the head, so a cursor opened later ends before the older ones.
DBCursor* gOpenCursors = nullptr;
uint32_t gFieldIdCounter = 0;

bool SameName(const char* a, const char* b) { return a && b && CMStrCompare(a, b, 0) == 0; }

}  // namespace

// Row offset that new field references take over and DBFindFieldRef compares; DBSheetBindCell sets
// it for one binding and then puts back 0.
int32_t gDBBindRowOffset = 0;

// Counts from 1, because an id of 0 means "no id" to the functions that find and bind fields.
uint32_t DBNextFieldId() { return ++gFieldIdCounter; }

DBRelation* DBNewRelation(const DBRelationKind* kind, TKPoolId pool)
{
    auto* r = static_cast<DBRelation*>(DBAlloc(pool, sizeof(DBRelation)));
    r->kind = kind;
    r->pool = pool;
    r->fields = DBNewList(sizeof(DBFieldRef), 8, pool);
    return r;
}

DBRelation* DBRelationAt(TKChunkList* relations, uint32_t index)
{
    return static_cast<DBRelation*>(DBPointerAt(relations, index));
}

void DBRelationsFromRefs(TKChunkList* out, CMRefRecord* const* refs, TKPoolId pool)
{
    for (; refs && *refs; ++refs) {
        const CMRefRecord* target = CMRefDeref(*refs);
        DBRelation* r;
        if (target && CMRefKind(target) == kCMRefAnalysisName) {
            r = DBExtNewRelation(*refs, pool);
        } else {
            r = DBSheetNewRelation(*refs, pool);
        }
        if (const char* name = CMRefFindName(*refs, 0)) r->name = DBStrDup(pool, name);
        DBPush(out, r);
    }
}

uint16_t DBRelationCaps(DBRelation* r) { return r->kind->relationOps->capabilities(r); }

DBFieldRef* DBNewFieldRef(const char* name, uint32_t id, DBRelation* r)
{
    TKChunkIter it;
    DBChunkIterBegin(r->fields, &it);
    auto* f = static_cast<DBFieldRef*>(TKChunkListAppendNew(&it));
    std::memset(f, 0, sizeof *f);
    f->relation = r;
    f->name = name ? DBStrDup(r->pool, name) : nullptr;
    f->id = id ? id : DBNextFieldId();
    f->rowOffset = gDBBindRowOffset;
    return f;
}

DBFieldRef* DBFindFieldRef(const char* name, uint32_t id, DBRelation* r)
{
    TKChunkIter it;
    DBChunkIterBegin(r->fields, &it);
    while (auto* f = static_cast<DBFieldRef*>(DBChunkIterNext(&it))) {
        // A nonzero id decides alone. By name, a worksheet reference must also have the current
        // row offset, since the same column read one row further down is another reference.
        if (id) {
            if (f->id == id) return f;
        } else if (SameName(f->name, name) &&
                   (r->kind != &kDBSheetKind || f->rowOffset == gDBBindRowOffset)) {
            return f;
        }
    }
    return nullptr;
}

// Reuses a reference the relation already has and asks its kind only for a new one. A kind that
// reports failure or hands back no reference ends in kDBErrNoField, so the result is never null.
DBFieldRef* DBBindFieldRef(const char* name, uint32_t id, DBRelation* r)
{
    if (DBFieldRef* f = DBFindFieldRef(name, id, r)) return f;
    DBFieldRef* f = nullptr;
    if (!r->kind->relationOps->bindField(name, id, r, &f) || !f) TKThrow(kDBErrNoField);
    return f;
}

DBFieldRef* DBFindById(uint32_t id, TKChunkList* fieldRefs)
{
    for (uint32_t i = 0; i < DBCount(fieldRefs); ++i) {
        auto* f = static_cast<DBFieldRef*>(DBPointerAt(fieldRefs, i));
        if (f && f->id == id) return f;
    }
    return nullptr;
}

// Cuts the caller's text in place: "AB CD" becomes "AB" and "CD" is returned. Without a blank the
// text stays whole and the result is null.
char* DBSplitAtBlank(char* text)
{
    char* blank = text ? std::strchr(text, ' ') : nullptr;
    if (!blank) return nullptr;
    *blank = 0;
    return blank + 1;
}

DBCursor* DBNewCursor(TKChunkList* relations, TKChunkList* fields, DBCritNode* criteria, uint32_t flags,
                      TKChunkList* sortKeys, TKChunkList* sortKeys2, DBFilterFn filter)
{
    DBRelation* r = DBRelationAt(relations, 0);
    auto* c = static_cast<DBCursor*>(DBAlloc(r->pool, sizeof(DBCursor)));
    // A link to itself marks a cursor outside the list. Null cannot serve for that, as it is the
    // link of the oldest cursor in the list.
    c->link = c;
    c->relations = relations;
    c->fields = fields;
    c->criteria = criteria;
    c->flagWord = flags;
    c->sortKeys = sortKeys;
    c->sortKeys2 = sortKeys2;
    c->filter = filter;
    c->ops = r->kind->cursorOps;
    c->pool = r->pool;
    c->relation = r;
    c->current = -1;
    return c;
}

DBCursor* DBOpenCursor(TKChunkList* relations, TKChunkList* fields, DBCritNode* criteria, uint32_t flags,
                       TKChunkList* sortKeys, TKChunkList* sortKeys2, DBFilterFn filter, uint32_t write)
{
    DBRelation* r = DBRelationAt(relations, 0);
    DBCursor* c = r->kind->relationOps->openCursor(relations, fields, criteria, flags, sortKeys, sortKeys2,
                                                   filter, write);
    if (!c) return nullptr;
    DBCompileScreen(c);
    c->state = false;
    c->link = gOpenCursors;
    gOpenCursors = c;
    return c;
}

void DBCursorUnlink(DBCursor* c)
{
    if (!c || c->link == c) return;
    DBCursor** at = &gOpenCursors;
    while (*at && *at != c) at = &(*at)->link;
    if (*at) *at = c->link;
    c->link = c;
}

void DBCursorRelink(DBCursor* c)
{
    if (!c || c->link != c) return;
    c->link = gOpenCursors;
    gOpenCursors = c;
}

void DBCursorDropScreen(DBCursor* c)
{
    TKMemFree(c->screen);
    c->screen = nullptr;
    c->screenCount = 0;
    DBCursorUnlink(c);
}

void DBCloseAllCursors() { DBCloseCursorsDownTo(nullptr); }

DBCursor* DBOpenCursorsHead() { return gOpenCursors; }

// Closes from the newest cursor until mark is the head; a null mark, or one that is not in the
// list, closes them all.
void DBCloseCursorsDownTo(DBCursor* mark)
{
    while (DBCursor* c = gOpenCursors) {
        if (c == mark) return;
        // Finish and close are caught separately, so a failing finish does not keep close from
        // running, nor one cursor the others from being closed.
        TKCatch([c] {
            if (c->state) c->ops->finish(c);
        });
        TKCatch([c] { c->ops->close(c); });
        // If close threw before unlinking, the same cursor would stay at the head and the loop
        // would not end.
        if (gOpenCursors == c) DBCursorUnlink(c);
    }
}

uint32_t DBFetch(DBCursor* c)
{
    uint32_t status = c->ops->fetch(c);
    if (status && status != kDBErrNoMoreRecords) TKThrow(status);
    return status;
}

void DBCursorEnd(DBCursor* c)
{
    if (!c) return;
    if (c->state) c->ops->finish(c);
    c->ops->close(c);
}
