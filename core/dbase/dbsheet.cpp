// Worksheet range tables: a range whose header row names the fields and whose further rows are
// the records, as input and output tables. Header labels bind fields, formula headers become
// computed columns, rows are scanned, appended, updated and deleted with compaction, and output
// ranges are prepared and cleared.
#include "core/dbase/dbcrit_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmcopy.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmformula.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tkframe.h"

#include <cstring>

namespace {

// Carries out the relation and cursor operations on the cells of one range, with rows counted from
// the header: 0 is the header, 1 the first record. Fields are bound to columns, Prepare turns a
// cursor's fields into cell maps, Start sets the row limits, and fetching, moving and deleting
// scan rows through the maps. In a cursor, current is the row at hand, last the last record and
// capacity the last row there is room for. Relation and cursor each hold the range, so a change of
// size must reach both.
uint32_t HeaderRow(const CMRefRecord& r) { return CMAddrRow(r.first); }
uint32_t Columns(const CMRefRecord& r) { return CMAddrColumn(r.last) - CMAddrColumn(r.first) + 1; }
uint32_t DataRows(const CMRefRecord& r) { return CMAddrRow(r.last) - CMAddrRow(r.first); }
CMCellAddr HeaderCell(const CMRefRecord& r, uint32_t column)
{
    return CMAddrMake(CMAddrColumn(r.first) + column, HeaderRow(r), CMAddrSheet(r.first));
}

// The rows of a table from one row index to another, as a range.
CMRefRecord Rows(const CMRefRecord& r, uint32_t first, uint32_t last)
{
    CMRefRecord out;
    return *CMRefMakeRange(&out,
                           CMAddrMake(CMAddrColumn(r.first), HeaderRow(r) + first, CMAddrSheet(r.first)),
                           CMAddrMake(CMAddrColumn(r.last), HeaderRow(r) + last, CMAddrSheet(r.first)));
}

// For these types Start counts the rows already in the output as records, and Finish erases none
// of them.
bool ReceivesRecords(uint8_t type) { return type == 5 || type == 6 || type == 15 || type == 16; }

const char* LabelAt(CMCellAddr a)
{
    CMCellView v;
    CMCellViewAt(a, &v);
    return v.kind == kCMViewLabel || v.kind == kCMViewString ? v.text : nullptr;
}

// The part of a label behind its first "." (else ","), or null.
const char* AfterQualifier(const char* label)
{
    const char* dot = std::strchr(label, '.');
    if (!dot) dot = std::strchr(label, ',');
    return dot ? dot + 1 : nullptr;
}

bool KeywordEqual(const char* a, const char* b)
{
    const char* cursor = b;
    return CMStrMatchKeyword(a, &cursor) == 0;
}

// --- Relation operations ---

DBCursor* OpenCursor(TKChunkList* relations, TKChunkList* fields, DBCritNode* criteria, uint32_t flags,
                     TKChunkList* sortKeys, TKChunkList* sortKeys2, DBFilterFn filter, uint32_t write)
{
    DBCursor* c = DBNewCursor(relations, fields, criteria, flags, sortKeys, sortKeys2, filter);
    c->range = c->relation->range;
    c->output = write != 0;
    return c;
}

// A given id makes a reference at once, on column 0 and without looking at the header. A name is
// compared with each label and with the part behind its qualifier, so "NAME" finds "T.NAME"; the
// leftmost match wins. An unknown name returns 0, which DBBindFieldRef turns into an error.
uint32_t BindField(const char* name, uint32_t id, DBRelation* r, DBFieldRef** out)
{
    if (id) {
        *out = DBNewFieldRef(name, id, r);
        (*out)->column = 0;
        return 1;
    }
    uint32_t columns = Columns(r->range);
    for (uint32_t c = 0; c < columns; ++c) {
        const char* label = LabelAt(HeaderCell(r->range, c));
        if (!label) continue;
        const char* field = AfterQualifier(label);
        if (!KeywordEqual(label, name) && !(field && KeywordEqual(field, name))) continue;
        *out = DBNewFieldRef(name, 0, r);
        (*out)->column = c;
        return 1;
    }
    return 0;
}

const char* FieldName(DBRelation* r, uint32_t index)
{
    const char* label = index < Columns(r->range) ? LabelAt(HeaderCell(r->range, index)) : nullptr;
    if (!label) TKThrow(kDBErrNoField);
    return DBStrDup(r->pool, label);
}

uint16_t Capabilities(DBRelation*) { return 0x809C; }

// Binds in two passes: plain labels first, then formula headers, which are handed to
// DBRecordFormula with the list that already holds the plain fields. A column that cannot be bound
// is skipped and noted in gDBRun.duplicateHeader; errors other than kDBErrNoField go on to the
// caller. It is an error if no column at all is bound.
void BindAll(TKChunkList* out, TKChunkList* relations, DBRelation* r)
{
    uint32_t columns = Columns(r->range);
    uint32_t before = DBCount(out);
    for (uint32_t c = 0; c < columns; ++c) {
        CMCellAddr a = HeaderCell(r->range, c);
        if (CMCellFormulaCode(a)) continue;
        const char* label = LabelAt(a);
        if (!label) {
            gDBRun.duplicateHeader = true;
            continue;
        }
        char* name = DBStrDup(r->pool, label);
        DBFieldRef* f = nullptr;
        if (TKCaught caught = TKCatch([&] { f = DBLookupField(name, relations, r); })) {
            if (caught.code != kDBErrNoField) TKThrow(caught.code);
            gDBRun.duplicateHeader = true;
            continue;
        }
        // The flag marks a reference that already has its column, so a second header for the same
        // field is skipped instead of taking the field over.
        if (f->flags & kDBFieldColumn) {
            gDBRun.duplicateHeader = true;
            continue;
        }
        f->flags |= kDBFieldColumn;
        f->column = c;
        DBPush(out, f);
    }
    bool note = false;
    uint8_t generated = 0;
    for (uint32_t c = 0; c < columns; ++c) {
        const uint8_t* code = CMCellFormulaCode(HeaderCell(r->range, c));
        if (!code) continue;
        uint32_t length = 0;
        uint8_t flags = 5;
        bool extra = false;
        const FMCode* formula = nullptr;
        if (TKCaught caught = TKCatch([&] {
                formula = DBRecordFormula(code, relations, r, out, r->pool, &length, &flags, &extra);
            })) {
            if (caught.code != kDBErrNoField) TKThrow(caught.code);
            gDBRun.duplicateHeader = true;
            continue;
        }
        // Computed columns are named by the byte 0x19 and a running number.
        char name[3] = {0x19, char(generated), 0};
        DBFieldRef* f = DBNewFieldRef(name, 0, r);
        ++generated;
        f->column = c;
        f->rowOffset = 0;
        f->flags = flags;
        f->formula = formula;
        f->formulaLength = length;
        DBPush(out, f);
        if ((flags & kDBFieldComputed) && flags < 8 && extra) note = true;
    }
    if (note && (gDBRun.type == kDBQueryUnique || gDBRun.type == kDBQueryMatrixUnique || gDBRun.groupMode))
        TKThrow(kDBErrPerRecord);
    if (DBCount(out) == before) TKThrow(kDBErrNoFieldBound);
}

// Each entry holds a field's address at row index 0: with the header in row 0 and a row offset of
// 2, that is row 2. With a filter, the criteria fields come first, then the filter entry, then the
// other fields, so no field is listed twice. The two extra entries allocated are for the filter
// and the end.
DBMapEntry* BuildMap(DBCursor* c, bool target)
{
    uint32_t n = DBCount(c->fields);
    auto* map = static_cast<DBMapEntry*>(DBAlloc(c->pool, (n + 2) * sizeof(DBMapEntry)));
    uint32_t mode = gDBRun.functionMode ? kDBMapCell : kDBMapCellFormat;
    uint32_t at = 0;
    auto add = [&](DBXElem* e) {
        DBFieldRef* f = DBSheetFieldOf(c, *e, target);
        if (!f) return;
        map[at++] = {
            mode, e,
            CMAddrMake(CMAddrColumn(c->range.first) + f->column,
                       uint32_t(int32_t(HeaderRow(c->range)) + f->rowOffset), CMAddrSheet(c->range.first))};
    };
    TKChunkIter it;
    if (c->filter) {
        DBChunkIterBegin(c->fields, &it);
        while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it)))
            if (e->flags & kDBFieldCriteria) add(e);
        map[at++] = {kDBMapFilter, nullptr, 0};
    }
    DBChunkIterBegin(c->fields, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it)))
        if ((!c->filter || !(e->flags & kDBFieldCriteria)) && !(e->flags & kDBFieldComputed) && e->flags < 8)
            add(e);
    map[at] = {kDBMapEnd, nullptr, 0};
    return map;
}

// Fetch and Move read through the source map, FetchByTarget through the target map; Next and Move
// answer kDBErrNotStarted without the map they need.
void Prepare(DBCursor* c)
{
    c->sourceMap = BuildMap(c, false);
    c->targetMap = BuildMap(c, true);
}

// --- Cursor operations ---

void EndChange(DBCursor* c)
{
    // Finish and Close both call this; the flag lets only the first of them end the change.
    if (!c->changeOpen) return;
    c->changeOpen = false;
    CMRangeChangeEnd();
}

void BeginChange(DBCursor* c, const CMRefRecord& rows, uint32_t flags)
{
    if (uint32_t rc = CMRangeChangeBegin(&rows, flags)) TKThrow(rc);
    c->changeOpen = true;
}

uint32_t Finish(DBCursor* c)
{
    // Cleared first, so that a finish that throws is not run again when the cursor is closed.
    c->state = false;
    if (c->output && !ReceivesRecords(gDBRun.type)) {
        // Start opens no change while output is suspended, and the rows below the header are left
        // as they are.
        if (gDBRun.suspendOutput) return 0;
        EndChange(c);
        // Rows that were not filled lose their old contents: with room for 10 records and 4
        // written, rows 5 to 10 are erased.
        if (c->last < c->capacity) {
            CMRefRecord rest = Rows(c->range, c->last + 1, c->capacity);
            if (uint32_t rc = CMRangeErase(&rest, nullptr, nullptr, 1)) return rc;
        }
    } else {
        EndChange(c);
    }
    return 0;
}

uint32_t DeleteCurrent(DBCursor*) { TKThrow(kDBErrNotSupported); }

uint32_t Next(DBCursor* c, const DBMapEntry* map)
{
    if (!c->state || !map) return kDBErrNotStarted;
    int32_t row = DBSheetScanRows(c, c->current + 1, int32_t(c->last), 1, map);
    if (row <= int32_t(c->last)) {
        c->current = row;
        return 0;
    }
    c->current = int32_t(c->last);
    return kDBErrNoMoreRecords;
}

uint32_t Fetch(DBCursor* c) { return Next(c, c->sourceMap); }
uint32_t FetchByTarget(DBCursor* c) { return Next(c, c->targetMap); }

uint32_t Start(DBCursor* c)
{
    // True before anything can throw, so that closing the cursor still runs finish.
    c->state = true;
    c->current = 0;
    uint32_t header = HeaderRow(c->range);
    uint8_t type = gDBRun.type;
    if (!c->output) {
        c->last = c->capacity = DataRows(c->range);
        return 0;
    }
    bool headerOnly = DataRows(c->range) == 0;
    // An output range of a header alone may be filled down to row index 65535: a header at index
    // 10 leaves room for 65525 records.
    c->capacity = headerOnly ? 65535 - header : DataRows(c->range);
    if (ReceivesRecords(type)) {
        if (headerOnly && (type == 6 || type == 15)) TKThrow(kDBErrHeaderOnly);
        c->last = c->capacity;
        return 0;
    }
    c->last = 0;
    if (!gDBRun.suspendOutput && c->capacity >= 1) {
        bool erase =
            gDBRun.duplicateHeader && type != 10 && type != 11 && type != 14 && type != 17 && type != 18;
        BeginChange(c, Rows(c->range, 1, c->capacity), erase ? 5 : 1);
    }
    return 0;
}

// Writes the record in the row after the last one. An output range keeps its size and throws when
// it is full. Another table grows by a row together with its reference: A1:C4 holds three records,
// the fourth goes to row 5 and the range becomes A1:C5.
uint32_t Append(DBCursor* c)
{
    bool full = c->last == c->capacity;
    if (full) {
        if (c->output) TKThrow(kDBErrOutputFull);
        if (HeaderRow(c->range) + c->last + 1 > 65535) TKThrow(kDBErrPastLastRow);
    }
    c->current = int32_t(c->last + 1);
    if (uint32_t rc = DBSheetWriteRecord(c)) TKThrow(rc);
    // The count and the range change only after the write has succeeded, so a failed write leaves
    // the limits as they were.
    ++c->last;
    if (full) {
        if (uint32_t rc = DBAdjustRange(&c->relation->range, c->relation->reference, 1)) TKThrow(rc);
        c->range = c->relation->range;
        ++c->capacity;
    }
    return 0;
}

uint32_t Update(DBCursor* c)
{
    if (CMRefIsNotRange(&c->range)) return kCMRefErrNotLoaded;
    uint32_t status = 0;
    if (TKCaught caught = TKCatch([&] { status = DBSheetWriteRecord(c); })) status = caught.code;
    return status;
}

uint32_t Seek(DBCursor* c, uint32_t position)
{
    // 0xFFFF stands for the place behind the last record, from which a move backwards begins at
    // the last one. Position 0 is the header, from which the next fetch begins at the first
    // record.
    if (position == 0xFFFF) {
        c->current = int32_t(c->last + 1);
        return 0;
    }
    if (position > c->last) TKThrow(kDBErrNoMoreRecords);
    c->current = int32_t(position);
    return 0;
}

uint32_t Move(DBCursor* c, int32_t count)
{
    if (!c->state || !c->sourceMap) return kDBErrNotStarted;
    // A count of 0 moves nothing: it asks whether the current row is a record that the scan
    // accepts.
    if (count == 0) {
        if (c->current <= 0 || c->current > int32_t(c->last)) return kDBErrNotStarted;
        return DBSheetScanRows(c, c->current, c->current, 1, c->sourceMap) == c->current
                   ? 0u
                   : uint32_t(kDBErrNotStarted);
    }
    // A step goes to the next row that the scan accepts, not just to the neighbouring one. The
    // position changes only when all steps have succeeded.
    int32_t step = count > 0 ? 1 : -1, row = c->current;
    for (int32_t left = count > 0 ? count : -count; left > 0; --left) {
        int32_t from = row + step;
        if (step < 0 && from > int32_t(c->last)) from = int32_t(c->last);
        row = DBSheetScanRows(c, from, step > 0 ? int32_t(c->last) : 1, step, c->sourceMap);
        if (row < 1 || row > int32_t(c->last)) return kDBErrNoMoreRecords;
    }
    c->current = row;
    return 0;
}

uint32_t MoveBlock(DBCursor* c, uint32_t first, uint32_t last, uint32_t to)
{
    CMRefRecord source = Rows(c->range, first, last), target = Rows(c->range, to, to);
    return CMCopyRange(&source, &target, kCMCopyMove | kCMCopyContents);
}

// Closes the gaps in one pass: hole is the next row to fill, previous the last deleted row, and
// the rows between two deleted ones move up as a block. With 6 records of which 2 and 5 match,
// rows 3 to 4 move to 2, row 6 moves to 4, rows 5 to 6 are erased and the range shrinks by 2.
// Blocks land above the row just scanned, so the rows still to be scanned stay in place.
uint32_t DeleteMatching(DBCursor* c)
{
    uint32_t records = DataRows(c->range);
    if (records == 0) {
        gDBRun.lastCount = 0;
        return 0;
    }
    CMRefRecord data = Rows(c->range, 1, records);
    // Checked before anything moves, so that a failure here leaves the table as it was.
    if (uint32_t rc = CMRangeCheck(&data)) TKThrow(rc);
    uint32_t hole = 0, previous = 0, deleted = 0;
    int32_t row = 0;
    for (;;) {
        row = DBSheetScanRows(c, row + 1, int32_t(records), 1, c->sourceMap);
        if (row > int32_t(records)) break;
        ++deleted;
        if (!hole) {
            hole = uint32_t(row);
        } else if (previous + 1 < uint32_t(row)) {
            if (uint32_t rc = MoveBlock(c, previous + 1, uint32_t(row) - 1, hole)) TKThrow(rc);
            hole += uint32_t(row) - 1 - previous;
        }
        previous = uint32_t(row);
    }
    if (deleted) {
        if (previous < records) {
            if (uint32_t rc = MoveBlock(c, previous + 1, records, hole)) TKThrow(rc);
            hole += records - previous;
        }
        CMRefRecord rest = Rows(c->range, hole, records);
        if (uint32_t rc = CMRangeErase(&rest, nullptr, nullptr, 1)) TKThrow(rc);
        if (uint32_t rc = DBAdjustRange(&c->relation->range, c->relation->reference, -int32_t(deleted)))
            TKThrow(rc);
        c->range = c->relation->range;
    }
    gDBRun.lastCount = deleted;
    return 0;
}

uint32_t LockTable(DBCursor*, uint32_t) { return 0; }

// Ends a change that finish left open or never reached, then frees the screen and takes the cursor
// off the open list.
uint32_t Close(DBCursor* c)
{
    EndChange(c);
    DBCursorDropScreen(c);
    return 0;
}

const DBRelationOps kRelationOps{.openCursor = OpenCursor,
                                 .bindField = BindField,
                                 .fieldName = FieldName,
                                 .capabilities = Capabilities,
                                 .bindAllFields = BindAll,
                                 .prepareCursor = Prepare};
const DBCursorOps kCursorOps{
    .finish = Finish,
    .deleteCurrent = DeleteCurrent,
    .deleteMatching = DeleteMatching,
    .fetch = Fetch,
    .append = Append,
    .start = Start,
    .update = Update,
    .seek = Seek,
    .move = Move,
    .fetchByTarget = FetchByTarget,
    .lockTable = LockTable,
    .close = Close,
};

}  // namespace

const DBRelationKind kDBSheetKind{&kRelationOps, &kCursorOps};

DBRelation* DBSheetNewRelation(CMRefRecord* reference, TKPoolId pool)
{
    DBRelation* r = DBNewRelation(&kDBSheetKind, pool);
    if (!reference || CMRefResolve(reference, &r->range, 2)) TKThrow(kDBErrNotTable);
    CMRangeOrder(&r->range);
    if (CMAddrSheet(r->range.first) != CMAddrSheet(r->range.last)) TKThrow(kDBErrNotTable);
    // Kept because DBAdjustRange needs it whenever the table grows or shrinks, so it has to stay
    // valid as long as the relation is in use.
    r->reference = reference;
    return r;
}

// Both cells must lie among the records of one table; its header row does not count. The first
// table that holds a decides: if b is outside it, the answer is null and no further table is
// tried.
DBRelation* DBSheetFindTable(CMCellAddr a, CMCellAddr b, TKChunkList* relations)
{
    auto holds = [](const CMRefRecord& r, CMCellAddr x) {
        return CMAddrSheet(x) == CMAddrSheet(r.first) && CMAddrColumn(x) >= CMAddrColumn(r.first) &&
               CMAddrColumn(x) <= CMAddrColumn(r.last) && CMAddrRow(x) > CMAddrRow(r.first) &&
               CMAddrRow(x) <= CMAddrRow(r.last);
    };
    for (uint32_t i = 0; i < DBCount(relations); ++i) {
        DBRelation* r = DBRelationAt(relations, i);
        if (r->kind != &kDBSheetKind || !holds(r->range, a)) continue;
        return holds(r->range, b) ? r : nullptr;
    }
    return nullptr;
}

// Binds the field of a cell, which must lie in the table's columns, and records its row distance
// from the first record: a header in row 0 and a cell in row 3 give an offset of 2. The offset
// travels in gDBBindRowOffset, as the bind operation has no parameter for it.
DBFieldRef* DBSheetBindCell(CMCellAddr a, DBRelation* r, TKChunkList* second)
{
    (void)second;
    uint32_t column = CMAddrColumn(a) - CMAddrColumn(r->range.first);
    const char* label = LabelAt(HeaderCell(r->range, column));
    if (!label) TKThrow(kDBErrNoField);
    char* name = DBStrDup(r->pool, label);
    gDBBindRowOffset = int32_t(CMAddrRow(a)) - int32_t(HeaderRow(r->range)) - 1;
    DBFieldRef* f = nullptr;
    // Caught so that the global is 0 again before the error goes on; otherwise later bindings
    // would take over this offset.
    TKCaught caught = TKCatch([&] { f = DBBindFieldRef(name, 0, r); });
    int32_t offset = gDBBindRowOffset;
    gDBBindRowOffset = 0;
    if (caught) TKThrow(caught.code);
    f->rowOffset = offset;
    // The cell's own column replaces the one found by name, which is the leftmost when several
    // headers share that name.
    f->column = column;
    return f;
}

// Opens the range change for a cursor that is not an output one; Finish or Close ends it. For
// types 6 and 15 it covers the rows down to index 65535, for the others just the table's data
// rows, and nothing is opened if there are none.
void DBSheetReceive(DBCursor* c)
{
    if (c->relation->kind != &kDBSheetKind || c->output || c->changeOpen) return;
    uint8_t type = gDBRun.type;
    uint32_t last = type == 6 || type == 15 ? 65535 - HeaderRow(c->range) : DataRows(c->range);
    if (last >= 1) BeginChange(c, Rows(c->range, 1, last), 1);
}

uint32_t DBDatabaseCursorRow(const DBCursor* c) { return HeaderRow(c->range) + uint32_t(c->current); }
