// The two-step query operations: the records of an output range appended to the input table,
// and the records of a modify extract, edited in the output range, written back over the
// records they came from once the table is found unchanged.
#include "core/dbase/dbquery_internal.h"

#include "core/dbase/dbtemp_internal.h"
#include "framework/kernel/tkframe.h"

namespace {

// Frees the store before the pool its records were built in. Clearing both members makes a second
// call harmless and lets DBQueryModifyReplace see that nothing is kept.
void DropKept(DBQuery* q)
{
    if (q->kept) DBTempFree(q->kept->store);
    if (q->keptPool) TKPoolDestroy(q->keptPool);
    q->kept = nullptr;
    q->keptPool = 0;
}

}  // namespace

uint32_t DBQueryAppend(DBQuery* q)
{
    if (!q) return kDBErrNotTable;
    DBQueryReset();
    DBOperation op;
    if (uint32_t rc = DBQueryBegin(op, kDBQueryPrepareAppend, q, 0)) return rc;
    uint32_t status = 0;
    if (TKCaught caught = TKCatch([&] {
            DBQuerySetup(op);
            DBCursor *in = op.input, *out = op.output;
            in->ops->lockTable(in, 0);
            // Caught here so that the table is unlocked before the error travels on to the outer
            // catch.
            TKCaught inner = TKCatch([&] {
                if (!(DBRelationCaps(in->relation) & kDBCapAppend)) TKThrow(kDBErrCannotChange);
                uint32_t count = 0;
                while (DBFetch(out) == 0) {
                    if (DBValuesBlank(op)) continue;
                    // With false the values go from the output's fields to the input's; with true,
                    // the other way.
                    DBCopyValues(op, false);
                    if (uint32_t rc = in->ops->append(in)) TKThrow(rc);
                    ++count;
                }
                q->count = count;
                gDBRun.lastCount = count;
            });
            in->ops->lockTable(in, 1);
            if (inner) TKThrow(inner.code);
        }))
        status = caught.code;
    return DBQueryFinish(op, status);
}

// Walks three sequences in step: the input records found again by the same criteria, the kept
// copies and the edited output records. Any difference in values or in number stops the run with
// kDBErrModifyChanged.
uint32_t DBQueryModifyReplace(DBQuery* q)
{
    if (!q || !q->kept || !q->keptPool) return kDBErrNotKept;
    DBQueryReset();
    bool matrices = q->criteriaKind == kDBCriteriaMatricesModify;
    if (matrices) q->criteriaKind = kDBCriteriaMatrices;
    DBOperation op;
    if (uint32_t rc =
            DBQueryBegin(op, matrices ? kDBQueryMatrixPrepareModify : kDBQueryPrepareModify, q, 0)) {
        // Nothing was begun, so DBQueryFinish must not run; only the kept records need dropping.
        DropKept(q);
        return rc;
    }
    DBCursor* kept = q->kept;
    uint32_t status = 0;
    if (TKCaught caught = TKCatch([&] {
            if (TKCaught setup = TKCatch([&] { DBQuerySetup(op); })) {
                // Left as it is, kDBErrNoMoreRecords would be turned into success by
                // DBQueryFinish.
                TKThrow(setup.code == kDBErrNoMoreRecords || setup.code == kDBEndOfFile ? kDBErrNoFieldBound
                                                                                        : setup.code);
            }
            DBCursor *in = op.input, *out = op.output;
            // The kept values stand in the order of the output's fields.
            if (DBCount(kept->fields) != DBCount(out->fields)) TKThrow(kDBErrModifyChanged);
            kept->ops->seek(kept, 0);
            in->ops->lockTable(in, 0);
            TKCaught inner = TKCatch([&] {
                if (!(DBRelationCaps(in->relation) & kDBCapUpdate)) TKThrow(kDBErrCannotChange);
                uint32_t count = 0;
                for (uint32_t rc = in->ops->fetchByTarget(in); rc != kDBErrNoMoreRecords;
                     rc = in->ops->fetchByTarget(in)) {
                    if (rc) TKThrow(rc);
                    if (kept->ops->fetch(kept)) TKThrow(kDBErrModifyChanged);
                    // The record must still be the one extracted.
                    DBCopyValues(op, true);
                    // The comparison has to precede the output fetch below, which loads the edited
                    // values into the same out->fields.
                    if (!DBXferEqualAll(out->fields, kept->fields)) TKThrow(kDBErrModifyChanged);
                    gDBRun.modifyReplace = true;
                    uint32_t fetched = out->ops->fetch(out);
                    gDBRun.modifyReplace = false;
                    if (fetched) TKThrow(fetched == kDBErrNoMoreRecords ? kDBErrModifyChanged : fetched);
                    DBCopyValues(op, false);
                    if (uint32_t w = in->ops->update(in)) TKThrow(w);
                    ++count;
                }
                // Both must be exhausted too: with three kept records and only two found again,
                // the loop ends normally and this test reports the change.
                if (kept->ops->fetch(kept) == 0 || out->ops->fetch(out) == 0) TKThrow(kDBErrModifyChanged);
                q->count = count;
                gDBRun.lastCount = count;
            });
            // Needed when the output fetch threw while the flag was set.
            gDBRun.modifyReplace = false;
            in->ops->lockTable(in, 1);
            if (inner) TKThrow(inner.code);
        }))
        status = caught.code;
    // Dropped after success and failure alike, so a second replace needs a new modify extract.
    DropKept(q);
    return DBQueryFinish(op, status);
}

void DBQueryModifyCancel(DBQuery* q)
{
    if (q) DropKept(q);
}
