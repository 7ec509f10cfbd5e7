// The external relation kind: tables of external databases reached through a loaded database
// driver. Until a driver is loaded and connected, every operation on such a table answers that
// there is no driver.
#include "core/dbase/dbase_internal.h"

#include "framework/kernel/tkframe.h"

namespace {

[[noreturn]] void NoDriver() { TKThrow(kDBErrNoDriver); }

DBCursor* OpenCursor(TKChunkList*, TKChunkList*, DBCritNode*, uint32_t, TKChunkList*, TKChunkList*,
                     DBFilterFn, uint32_t)
{
    NoDriver();
}
uint32_t BindField(const char*, uint32_t, DBRelation*, DBFieldRef**) { NoDriver(); }
const char* FieldName(DBRelation*, uint32_t) { NoDriver(); }
uint16_t Capabilities(DBRelation*) { return kDBCapTable; }
void BindAll(TKChunkList*, TKChunkList*, DBRelation*) { NoDriver(); }
void Prepare(DBCursor*) {}

uint32_t Refuse(DBCursor*) { return kDBErrNoDriver; }
uint32_t RefuseAt(DBCursor*, uint32_t) { return kDBErrNoDriver; }
uint32_t RefuseMove(DBCursor*, int32_t) { return kDBErrNoDriver; }
uint32_t Close(DBCursor* c)
{
    DBCursorDropScreen(c);
    return 0;
}

const DBRelationOps kRelationOps{OpenCursor, BindField, FieldName, Capabilities, BindAll, Prepare};
const DBCursorOps kCursorOps{Refuse, Refuse,   Refuse,     Refuse, Refuse,   Refuse,
                             Refuse, RefuseAt, RefuseMove, Refuse, RefuseAt, Close};

}  // namespace

const DBRelationKind kDBExternalKind{&kRelationOps, &kCursorOps};
