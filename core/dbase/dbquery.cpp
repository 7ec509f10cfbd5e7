// The query operations of the data query commands and the query tool: extract (also unique and
// grouped), find, delete, modify extract and the values of a field, each run from its setup to
// its finish, which always closes the cursors and gives the operation's memory back.
#include "core/dbase/dbquery_internal.h"
#include "core/dbase/dxtree_internal.h"

#include "core/cellmgr/cmevalcell.h"
#include "core/dbase/dbtemp_internal.h"
#include "core/formula/fminfohooks.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmvalueconv.h"
#include "framework/kernel/tkframe.h"

#include <cstdio>
#include <cstring>

namespace {

// For these two types a full output ends the extract with a warning instead of an error.
bool MatrixExtract(uint8_t t) { return t == 10 || t == 11; }

// Copies the aggregate counters of the current record list into the group buffer.
void TakeCounters(TKChunkList* from, TKChunkList* to)
{
    // Pairs the elements by position, so both lists must have the same layout, as a list and its
    // DBXferDup copy do.
    TKChunkIter a, b;
    DBChunkIterBegin(from, &a);
    DBChunkIterBegin(to, &b);
    while (auto* x = static_cast<DBXElem*>(DBChunkIterNext(&a))) {
        auto* y = static_cast<DBXElem*>(DBChunkIterNext(&b));
        if (!y) return;
        y->accum = x->accum, y->accumType = x->accumType, y->count = x->count;
    }
}

// Compares only plain output elements, so fields read just for the criteria do not make two
// records differ.
bool PlainEqual(TKChunkList* a, TKChunkList* b)
{
    TKChunkIter ia, ib;
    DBChunkIterBegin(a, &ia);
    DBChunkIterBegin(b, &ib);
    while (auto* x = static_cast<DBXElem*>(DBChunkIterNext(&ia))) {
        auto* y = static_cast<DBXElem*>(DBChunkIterNext(&ib));
        if (y && (x->flags & kDBFieldOutput) && DBElemPlain(*x) && !DBXferEqual(*x, *y)) return false;
    }
    return true;
}

// Shared by the extracts to count records and append them to the output. In a count-only run
// nothing is appended and the capacity is not tested.
struct Writer {
    DBOperation& op;
    uint32_t count = 0;
    uint32_t status = 0;

    // Writes the record of list; false when the output is full.
    bool Write(TKChunkList* list)
    {
        DBCursor* out = op.output;
        if (!gDBRun.countOnly) {
            if (out->output && out->last == out->capacity) {
                if (!MatrixExtract(op.type)) TKThrow(kDBErrOutputFull);
                status = kDBWarnOutputFull;
                return false;
            }
            TKChunkList* own = out->fields;
            // append takes its values from the cursor's own field list, so the list to be written
            // is swapped in for the call. The catch puts the old list back even when append
            // throws.
            out->fields = list;
            TKCaught caught = TKCatch([&] { out->ops->append(out); });
            out->fields = own;
            if (caught) TKThrow(caught.code);
        }
        ++count;
        return true;
    }
};

// Copies input records to the output in one of three ways. Grouped and unique runs compare a
// record only with the one before, so they rely on the planned input arriving sorted with equal
// records side by side.
uint32_t Extract(DBOperation& op)
{
    DBCursor *in = op.input, *out = op.output;
    TKChunkList* list = out->fields;
    Writer w{op};
    out->ops->lockTable(out, 0);
    bool unique = op.type == kDBQueryUnique || op.type == kDBQueryMatrixUnique;
    if (gDBRun.groupMode) {
        TKChunkList* keys = DBGroupKeys(list, op.pool);
        TKChunkList* group = nullptr;
        bool going = true;
        while (going && DBFetch(in) == 0) {
            DBCopyValues(op, true);
            if (group && DBXferEqualKeys(list, group, keys)) {
                // The counters build up in list while group keeps the plain values of the group's
                // first record.
                DBAccumulate(list);
                continue;
            }
            if (group) {
                // At this point list already holds the next group's values but still the counters
                // of the finished one. For keys A, A, B the third record moves the counters of the
                // two A records into group, writes A, and then starts counting for B.
                TakeCounters(list, group);
                going = w.Write(group);
            }
            DBResetCounts(list);
            DBAccumulate(list);
            if (!group)
                group = DBXferDup(list, op.pool);
            else
                DBXferCopy(list, group);
        }
        // The last group has no following key to trigger its writing. It is skipped if the output
        // was already full.
        if (going && group) {
            TakeCounters(list, group);
            w.Write(group);
        }
    } else if (unique) {
        TKChunkList* previous = nullptr;
        while (DBFetch(in) == 0) {
            DBCopyValues(op, true);
            if (previous && PlainEqual(list, previous)) continue;
            if (!w.Write(list)) break;
            if (!previous)
                previous = DBXferDup(list, op.pool);
            else
                DBXferCopy(list, previous);
        }
    } else {
        while (DBFetch(in) == 0) {
            DBCopyValues(op, true);
            if (!w.Write(list)) break;
        }
    }
    out->ops->lockTable(out, 1);
    op.query->count = w.count;
    gDBRun.lastCount = w.count;
    return w.status;
}

// Lets the driver delete all matching records in one call if it can take the criteria, else
// deletes them one by one through the cursor. The table is unlocked before any error is passed on.
uint32_t Delete(DBOperation& op)
{
    DBCursor* in = op.input;
    in->ops->lockTable(in, 0);
    uint32_t count = 0;
    TKCaught caught = TKCatch([&] {
        uint16_t caps = DBRelationCaps(in->relation);
        bool external = in->relation->kind == &kDBExternalKind;
        if ((caps & kDBCapDeleteMatching) &&
            (!external || DBDriverTakesCriteria(in->relation, in->criteria))) {
            // Preset so that the count reads 0xFFFFFFFF unless deleteMatching stores a number of
            // its own.
            gDBRun.lastCount = uint32_t(-1);
            if (uint32_t rc = in->ops->deleteMatching(in)) TKThrow(rc);
            count = gDBRun.lastCount;
        } else if (caps & kDBCapDeleteRecord) {
            while (DBFetch(in) == 0) {
                if (uint32_t rc = in->ops->deleteCurrent(in)) TKThrow(rc);
                ++count;
            }
            gDBRun.lastCount = count;
        } else {
            TKThrow(kDBErrCannotChange);
        }
    });
    in->ops->lockTable(in, 1);
    if (caught) TKThrow(caught.code);
    op.query->count = count;
    return 0;
}

// Writes the matching records to the output and keeps an identical copy in a temporary store,
// which DBQueryModifyReplace later compares with the table.
uint32_t ModifyExtract(DBOperation& op)
{
    DBCursor* out = op.output;
    TKChunkList* list = out->fields;
    // A pool of its own, because DBQueryFinish destroys the operation's pool while the copy must
    // last until the replace or cancel.
    TKPoolId kept = DBNewPool();
    DBCursor* store = nullptr;
    uint32_t count = 0;
    TKCaught caught = TKCatch([&] {
        TKChunkList* copy = DBXferDup(list, kept);
        TKChunkList* relations = DBTempRelationList(copy, kept);
        DBRelation* r = DBRelationAt(relations, 0);
        uint32_t index = 0;
        TKChunkIter it;
        DBChunkIterBegin(copy, &it);
        while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it))) {
            // Points the copied elements at the store's fields, slot by slot, and cuts their link
            // to the old targets.
            e->source = static_cast<DBFieldRef*>(DBAt(r->fields, index++));
            e->target = nullptr;
        }
        store = DBOpenCursor(relations, copy, nullptr, 0, nullptr, nullptr, nullptr, 0);
        store->ops->start(store);
        // A range of one row holds only the headers; it is extended below by the number of records
        // written.
        bool headerOnly = CMAddrRow(out->range.first) == CMAddrRow(out->range.last);
        Writer w{op};
        out->ops->lockTable(out, 0);
        while (DBFetch(op.input) == 0) {
            DBCopyValues(op, true);
            if (!w.Write(list)) break;
            DBTempAppendRecord(store->store, list);
            ++count;
        }
        out->ops->lockTable(out, 1);
        // An empty result keeps nothing: the catch below destroys the pool, and DBQueryFinish then
        // reports success.
        if (!count) TKThrow(kDBErrNoMoreRecords);
        if (headerOnly) {
            DBRelation* output = out->relation;
            if (uint32_t rc = DBAdjustRange(&output->range, output->reference, int32_t(count))) TKThrow(rc);
        }
        DBTempRewind(store);
        // Takes the cursor and its store off the lists that DBQueryFinish clears through
        // DBCloseAllCursors and DBTempFreeAll.
        DBCursorUnlink(store);
        DBTempUnlist(store);
    });
    if (caught) {
        if (store) DBTempFree(store->store);
        TKPoolDestroy(kept);
        TKThrow(caught.code);
    }
    // From here the query owns the store and its pool, until DropKept frees them.
    op.query->kept = store;
    op.query->keptPool = kept;
    op.query->count = count;
    gDBRun.lastCount = count;
    return 0;
}

// The text of a field value for the value callback; false when the value gives no call.
bool ValueText(const DBXElem& e, char* out, uint32_t room)
{
    out[0] = 0;
    switch (e.type) {
    case kDBValueErr:
        std::snprintf(out, room, "@ERR");
        return true;
    case kDBValueNA:
        std::snprintf(out, room, "@NA");
        return true;
    case kDBValueNumber: {
        uint32_t code = e.format;
        // Some format codes are replaced before formatting, with only the low seven bits changed:
        // 0x7F becomes 0x71, 0x73 and 0x74 become 0x72, and 0x7A becomes 0x79. Codes with the top
        // bit set pass through.
        if (!(code & 0x80000000u) && (code & 0x7F) == 0x7F) code = (code & ~0x7Fu) | 0x71;
        if (!(code & 0x80000000u)) {
            uint32_t low = code & 0x7F;
            if (low == 0x73 || low == 0x74) code = (code & ~0x7Fu) | 0x72;
            if (low == 0x7A) code = (code & ~0x7Fu) | 0x79;
        }
        char text[kFMInfoTextRoom];
        if (!FMFormatValue(text, e.number, code)) std::snprintf(text, sizeof text, "%.15g", e.number);
        std::snprintf(out, room, "%.*s", int(room - 1), text);  // cut to the room
        return true;
    }
    case kDBValueLabel:
    case kDBValueText: {
        if (e.format != kDBNoFormat && (e.format & 0x2000)) return false;
        // A label's first character is a prefix and not part of its text.
        const char* text = e.type == kDBValueLabel ? e.text + 1 : e.text;
        size_t n = std::strlen(text);
        CECellValue value{};
        // The test of n matters: strchr also finds the terminating zero, so an empty text would
        // count as a match.
        bool lead = n && std::strchr("+-0123456789.(@#$=", text[0]);
        bool quoted = n >= 2 && text[0] == '"' && text[n - 1] == '"';
        bool whole = n && FMParseValue(text, uint32_t(n), &value) == n;
        // The quotes are counted into the room, and a cut falls on a character boundary.
        if (lead || whole || quoted) {
            // Two quotes and the terminator take three bytes: with a room of 512, up to 509 bytes
            // fit whole, and a longer text is cut to 509 or slightly less.
            size_t keep = n + 3 <= room ? n : room - 3;
            while (keep && (uint8_t(text[keep]) & 0xC0) == 0x80) --keep;
            std::snprintf(out, room, "\"%.*s\"", int(keep), text);
        } else {
            std::snprintf(out, room, "%s", text);
        }
        return true;
    }
    default:
        return false;
    }
}

// Reports each distinct value of the first input field to the callback as text. Values that give
// no text or an empty one are neither reported nor counted.
uint32_t FieldValues(DBOperation& op)
{
    const DBValueCallback* cb = op.query->values;
    DBXElem* field = static_cast<DBXElem*>(DBAt(op.input->fields, 0));
    char text[512];
    uint32_t count = 0;
    // The values arrive sorted: each is listed once.
    DBXElem previous{};
    bool any = false;
    while (DBFetch(op.input) == 0) {
        if (!field) TKThrow(kDBErrNoValueType);
        if (field->flags >= 8) continue;
        // Compared before a computed field is evaluated, as previous was also copied before
        // evaluation.
        if (any && DBXferEqual(*field, previous)) continue;
        DBXferCopyElem(&previous, field, op.pool);
        any = true;
        if (field->flags & kDBFieldComputed) {
            // Evaluation leaves its result for DBElemPop, which must follow at once to move it
            // into the element.
            FMEvalFormula(field->formula);
            DBElemPop(field, op.pool);
        }
        if (!ValueText(*field, text, sizeof text) || !text[0]) continue;
        uint32_t goOn = 1;
        if (cb && cb->callback) cb->callback(cb->context, 3, text, field->type, &goOn);
        ++count;
        // The callback stops the listing by clearing goOn. The value it was just given is already
        // counted, but the query's count is not set.
        if (!goOn) TKThrow(kDBErrOutputFull);
    }
    op.query->count = count;
    return 0;
}

// Types without a case, such as the prepare ones, do nothing beyond their setup and succeed.
uint32_t Run(DBOperation& op)
{
    switch (op.type) {
    case kDBQueryExtract:
    case kDBQueryUnique:
    case kDBQueryMatrixExtract:
    case kDBQueryMatrixUnique:
    case kDBQueryTextExtract:
        return op.output ? Extract(op) : 0;
    case kDBQueryFind:
    case kDBQueryFindStay:
    case kDBQueryMatrixFind:
        return DBFindStart(op);
    case kDBQueryDelete:
    case kDBQueryMatrixDelete:
        return Delete(op);
    case kDBQueryModifyExtract:
    case kDBQueryMatrixModifyExtract:
        return ModifyExtract(op);
    case kDBQueryFieldValues:
        return FieldValues(op);
    default:
        return 0;
    }
}

}  // namespace

// Starts an operation with a fresh run state. Once it returns 0, DBQueryFinish must follow; a pool
// passed in then belongs to the operation and is destroyed there unless a find keeps it.
uint32_t DBQueryBegin(DBOperation& op, uint8_t type, DBQuery* q, TKPoolId pool)
{
    op = DBOperation{};
    // The operation's pool first: without it nothing is begun.
    if (!pool)
        if (TKCaught caught = TKCatch([&] { pool = DBNewPool(); })) return caught.code;
    op.query = q;
    op.type = type;
    // Saved before the run state is reset below, along with the operand mark to which
    // DBQueryFinish releases.
    op.deferredBefore = gDBRun.deferredCommit;
    op.operandMark = DBOperandMark();
    uint32_t depth = gDBRun.functionDepth;
    gDBRun = DBRunState{};
    // The nesting depth belongs to the callers around this operation, so it outlives the reset.
    gDBRun.functionDepth = depth;
    gDBRun.type = type;
    gDBRun.running = true;
    gDBRun.countOnly = q && q->countOnly;
    // A driver's message of a native-text query with its driver word is shown as a warning.
    DXSetMessageFlags(type == kDBQueryTextExtract && q && q->driverWord ? 10 : 0);
    gDBRun.deferredCommit = op.deferredBefore;
    gDBRun.lastCount = 0;
    op.pool = pool;
    gDBRun.pool = op.pool;
    return 0;
}

// Closes what the operation opened, in a fixed order: cursors, external work, temporary stores,
// then the pool they live in. An error met while closing the output or ending the work is returned
// only if there was none before.
uint32_t DBQueryFinish(DBOperation& op, uint32_t status)
{
    bool find = DBFindType(op.type);
    // Finding no records is an error only for a find; an extract or delete simply has a count of
    // 0.
    if (status == kDBErrNoMoreRecords && !find) status = 0;
    // A successful find stays open after the call, so its input cursor, pool and operand handles
    // are kept for the steps that follow.
    bool keepFind = find && gDBFind.cursor && gDBFind.pool == op.pool;
    gDBRun.groupMode = false;
    gDBRun.perRecord = false;
    gDBRun.duplicateHeader = false;
    if (!op.deferredBefore) gDBRun.deferredCommit = false;
    DXSetMessageFlags(0);
    // A native-text extract that failed leaves nothing in its output.
    if (op.type == kDBQueryTextExtract && status && op.output) op.output->last = 0;
    if (op.output && op.output != op.input)
        if (TKCaught caught = TKCatch([&] { DBCursorEnd(op.output); }); caught && !status)
            status = caught.code;
    if (op.input && !keepFind) TKCatch([&] { DBCursorEnd(op.input); });
    // External connections end their work: rolled back after a failure, else committed unless a
    // batch defers it.
    bool rollback = status && status != kDBErrNoMoreRecords && status != kDBWarnOutputFull;
    // A rollback is not deferred: a failure inside a batch ends the external work at once.
    if (rollback || !gDBRun.deferredCommit)
        if (TKCaught caught = TKCatch([&] { DBEndWorkAll(rollback); }); caught && !status)
            status = caught.code;
    DBCloseAllCursors();
    DBTempFreeAll();
    if (!keepFind) {
        TKPoolDestroy(op.pool);
        // The released handles refer to fields and elements in the pool just destroyed.
        DBOperandRelease(op.operandMark);
    }
    uint32_t last = gDBRun.lastCount;
    uint32_t depth = gDBRun.functionDepth;
    gDBRun = DBRunState{};
    gDBRun.functionDepth = depth;
    // Carried over the reset so that DBQueryLastCount can still answer after the operation.
    gDBRun.lastCount = last;
    // Has to come after the reset, since DBEngineRelease does nothing while running is set.
    DBEngineRelease();
    return status;
}

// Runs one operation from begin to finish. Whatever setup or the run throws becomes the status
// handed to DBQueryFinish, so the cleanup takes place on failure too.
uint32_t DBRunQueryOp(uint8_t type, DBQuery* q)
{
    if (!q || type > kDBQueryPrepareOnly) return kDBErrNotTable;
    DXClearLastResults();
    // Only one find is active: a new operation of that kind ends the one before.
    if (DBFindType(type) && gDBFind.cursor) DBFindEnd();
    DBOperation op;
    bool find = DBFindType(type);
    if (uint32_t rc = DBQueryBegin(op, type, q, 0)) return rc;
    // Records the pool and mark before the run; DBQueryFinish keeps the find only if this pool is
    // the operation's own.
    if (find) gDBFind = {nullptr, op.pool, op.operandMark, {}};
    uint32_t status = 0;
    if (TKCaught caught = TKCatch([&] {
            DBQuerySetup(op);
            status = Run(op);
        }))
        status = caught.code;
    // A find that failed must not look active, or DBQueryFinish would keep its cursor and pool.
    // The next line then clears the pool and mark as well.
    if (find && status && gDBFind.cursor) gDBFind.cursor = nullptr;
    if (find && !gDBFind.cursor) gDBFind = {};
    // Read before DBQueryFinish, while the find's cursor is known to be set.
    if (DBFindType(type) && gDBFind.cursor && (type == kDBQueryFindStay || type == kDBQueryMatrixFind))
        q->findRange = gDBFind.cursor->relation->range;
    return DBQueryFinish(op, status);
}

uint32_t DBQueryLastCount() { return gDBRun.lastCount; }

uint32_t DBQueryReset()
{
    DXClearLastResults();
    return 0;
}
