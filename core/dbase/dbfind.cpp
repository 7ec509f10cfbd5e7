// Find mode: the input cursor of a find kept open between calls, so that the cell pointer can
// move from one matching record to the next, the previous, the first and the last.
#include "core/dbase/dbquery_internal.h"

#include "framework/kernel/tkframe.h"

DBFindState gDBFind;

namespace {

// The rows of the remembered range and of the caller's record become the current record's.
void Follow(CMRefRecord* range)
{
    uint32_t row = DBDatabaseCursorRow(gDBFind.cursor);
    for (CMRefRecord* r : {&gDBFind.range, range}) {
        if (!r) continue;
        r->first = (r->first & 0xFFFF0000u) | row;
        r->last = (r->last & 0xFFFF0000u) | row;
    }
}

}  // namespace

uint32_t DBFindStart(DBOperation& op)
{
    DBCursor* c = op.input;
    gDBFind.cursor = c;
    gDBFind.pool = op.pool;
    gDBFind.operandMark = op.operandMark;
    // The find cursor outlives the operation: it leaves the open cursors until find ends.
    DBCursorUnlink(c);
    if (TKCaught caught = TKCatch([&] {
            if (DBFetch(c) == kDBErrNoMoreRecords) TKThrow(kDBErrNoMoreRecords);
        })) {
        DBCursorRelink(c);
        gDBFind.cursor = nullptr;
        TKThrow(caught.code);
    }
    gDBFind.range = c->relation->range;
    if (op.type == kDBQueryFind) Follow(nullptr);
    return 0;
}

void DBFindEnd()
{
    DBCursor* c = gDBFind.cursor;
    if (!c) return;
    DBOperation op;
    DBQueryBegin(op, kDBQueryFind, nullptr, gDBFind.pool);
    op.operandMark = gDBFind.operandMark;
    DBCursorRelink(c);
    gDBFind = {};
    DBQueryFinish(op, 0);
}

uint32_t DBFindMove(CMRefRecord* range, uint32_t action)
{
    if (action == 0) {
        DBFindEnd();
        return 0;
    }
    if (action > 4) return 0xFFFF;
    DBCursor* c = gDBFind.cursor;
    if (!c) return kDBErrNotStarted;
    uint32_t status = 0;
    uint8_t type = gDBRun.type;
    gDBRun.type = kDBQueryFind;
    if (TKCaught caught = TKCatch([&] {
            switch (action) {
            case 1:
                status = c->ops->move(c, -1);
                break;
            case 2:
                status = c->ops->move(c, 1);
                break;
            case 3:
                c->ops->seek(c, 0xFFFF);
                status = c->ops->move(c, -1);
                break;
            case 4:
                c->ops->seek(c, 0);
                status = c->ops->fetch(c);
                break;
            }
        }))
        status = caught.code;
    gDBRun.type = type;
    if (!status) Follow(range);
    return status;
}

uint32_t DBFindKey() { return 0xFFFF; }

bool DBFindActive() { return gDBFind.cursor != nullptr; }

uint32_t DBFindRowMatches(uint32_t row)
{
    DBCursor* c = gDBFind.cursor;
    if (!c || !c->sourceMap || row == 0 || row > c->last) return 0;
    uint32_t match = 0;
    TKCatch([&] { match = DBSheetScanRows(c, int32_t(row), int32_t(row), 1, c->sourceMap) == int32_t(row); });
    return match;
}
