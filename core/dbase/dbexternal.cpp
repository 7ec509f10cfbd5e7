// The external relation kind: tables of external databases read, written and deleted through
// the driver's connection table. A cursor's select descriptor names its tables and columns
// (with the driver-side criteria when the driver takes them); values move between transfer
// elements and the driver's column values and write buffers, texts converted between the
// driver's code page and the engine's, dates shifted past 29 February 1900.
#include "core/dbase/dbcrit_internal.h"
#include "core/dbase/dxtree_internal.h"

#include "core/cellmgr/cmnames.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tkframe.h"

#include <cstring>

// Carries out the engine's relation and cursor operations through an external driver's function
// table. OpenCursor builds a select descriptor, or takes a command text as it stands, then opens
// and binds a statement where one is needed; Fetch fills the cursor's elements from it row by row
// through TakeValue. Append and Update go the other way through Write, with buffers made once by
// PrepareWrite and filled for each row by FillWrites. Opening a cursor and changing data mark the
// connection node as pending. DBExtLoadColumns reads a table's column names once and keeps them on
// its node, where field binding looks them up.
struct DBExtCursor {
    DXNode* node;  // the connection
    DXConnection* connection;
    void* statement;
    void* textStatement;
    bool hasSelect;
    DXSelect select;
    DXValueBlock block;
    bool bound;
    const DXTableRecord* table;  // the first relation's
    // Writing, made at the first write.
    uint32_t writeCount;
    DXColumnEntry* writeColumns;
    uint16_t* writeIndex;
    DXWriteBuffer* writes;
};

namespace {

constexpr uint8_t kAccepted[] = {kDXValueNumber, kDXValueBoolean,  kDXValueText, kDXValueRaw,
                                 kDXValueDate,   kDXValueDateTime, kDXValueTime, 0};
// Fetch adds 0x80 to whichever of these an element gets, so a fetched text carries 0xFD and not
// 0x7D.
constexpr uint32_t kFormatGeneral = 0x71, kFormatText = 0x7D, kFormatDate = 0x79, kFormatTime = 0x7B;

DXNode* TableOf(DBRelation* r) { return r->table; }
DXNode* NodeOf(DBCursor* c) { return c->external->node; }
uint16_t CodePage(DBCursor* c) { return DXDriverOf(NodeOf(c))->codePage; }
// Callers here drop the returned status, so they count on DXCheck to raise a failure itself.
DXStatus Check(DBCursor* c, DXStatus status) { return DXCheck(status, NodeOf(c)); }

// --- Relation operations ---

uint32_t BindField(const char* name, uint32_t id, DBRelation* r, DBFieldRef** out)
{
    DXNode* t = TableOf(r);
    DBExtLoadColumns(t);
    for (uint32_t i = 0; i < DBCount(t->columns); ++i) {
        auto* column = static_cast<const char*>(DBPointerAt(t->columns, i));
        if (CMStrCompare(column, name, 0) != 0) continue;
        *out = DBNewFieldRef(column, id, r);
        return 1;
    }
    return 0;
}

// The returned name belongs to the table's column list and is valid until DBExtFreeColumns frees
// it.
const char* FieldName(DBRelation* r, uint32_t index)
{
    DXNode* t = TableOf(r);
    DBExtLoadColumns(t);
    if (index >= DBCount(t->columns)) TKThrow(kDBErrNoField);
    return static_cast<const char*>(DBPointerAt(t->columns, index));
}

// Translates the driver's capability bytes into the engine's bits. They are read from the
// connection, so tables of one connection give the same answer.
uint16_t Capabilities(DBRelation* r)
{
    const uint8_t* caps = static_cast<DXNode*>(r->connection)->caps;
    uint16_t bits = kDBCapTable;
    uint32_t select = DXCapWord(caps, kDXCapSelectWord);
    if (select & 1u << 31) bits |= 0x40;
    if (select & 1u << 26) bits |= kDBCapSorted;
    if (select & 1u << 29) bits |= kDBCapCriteria;
    if (select & 1u << 30) bits |= kDBCapJoin;
    if (caps[kDXCapDistinct] & 0x20) bits |= kDBCapDistinct;
    // Both top bits are required: a word with only 0x80000000 set fails the comparison.
    if ((DXCapWord(caps, kDXCapTransactionWord) & 0xC0000000u) == 0xC0000000u) bits |= 0x0100;
    uint8_t change = caps[kDXCapChange];
    if (change & 0x80) bits |= kDBCapDeleteRecord;
    if (change & 0x40) bits |= kDBCapDeleteMatching;
    if (change & 0x20) bits |= kDBCapUpdate;
    if (change & 0x08) bits |= kDBCapAppend;
    if (caps[15] & 0x40) bits |= 0x04;
    return bits;
}

void BindAll(TKChunkList* out, TKChunkList* relations, DBRelation* r)
{
    DXNode* t = TableOf(r);
    DBExtLoadColumns(t);
    for (uint32_t i = 0; i < DBCount(t->columns); ++i) {
        const char* name = static_cast<const char*>(DBPointerAt(t->columns, i));
        DBFieldRef* f = nullptr;
        // A name that the lookup cannot resolve is left out of the list and the loop goes on; any
        // other error ends the binding.
        if (TKCaught caught = TKCatch([&] { f = DBLookupField(name, relations, r); })) {
            if (caught.code == kDBErrNoField) continue;
            TKThrow(caught.code);
        }
        // PrepareWrite and FillWrites test this flag on a cursor's elements to choose the columns
        // they write.
        f->flags |= kDBFieldColumn;
        DBPush(out, f);
    }
}

// Nothing to do here: OpenCursor builds the descriptor, and the write buffers wait for the first
// write.
void Prepare(DBCursor*) {}

// Tells OpenCursor to open no statement. For a write the run type alone decides; otherwise types 6
// and 15 need none, and types 4 and 13 need none only if the driver has the change bit 0x40 and
// takes the criteria. That is the bit Capabilities reports as kDBCapDeleteMatching, and
// DeleteMatching can then work from the descriptor without a row being read.
bool ReadsWithoutStatement(uint32_t write, DBRelation* r, DBCritNode* criteria)
{
    uint8_t type = gDBRun.type;
    if (write)
        return type == 1 || type == 3 || type == 7 || type == 10 || type == 11 || type == 14 || type == 17 ||
               type == 18;
    if (type == 6 || type == 15) return true;
    const uint8_t* caps = static_cast<DXNode*>(r->connection)->caps;
    return (type == 4 || type == 13) && (caps[kDXCapChange] & 0x40) && DBDriverTakesCriteria(r, criteria);
}

void BuildSelect(DBCursor* c)
{
    DXSelect& s = c->external->select;
    uint32_t tables = DBCount(c->relations);
    auto* records = static_cast<DXTableRecord*>(DBAlloc(c->pool, tables * sizeof(DXTableRecord)));
    for (uint32_t i = 0; i < tables; ++i) records[i] = TableOf(DBRelationAt(c->relations, i))->table;
    uint32_t n = 0;
    for (uint32_t i = 0; i < DBCount(c->fields); ++i) {
        // This test must stay the same as the one in the filling loop below, since it sizes both
        // arrays.
        auto* e = static_cast<DBXElem*>(DBAt(c->fields, i));
        if (DBElemPlain(*e) && e->source) ++n;
    }
    auto* columns = static_cast<DXColumnEntry*>(DBAlloc(c->pool, (n ? n : 1) * sizeof(DXColumnEntry)));
    auto* index = static_cast<uint16_t*>(DBAlloc(c->pool, (n + 1) * sizeof(uint16_t)));
    n = 0;
    for (uint32_t i = 0; i < DBCount(c->fields); ++i) {
        auto* e = static_cast<DBXElem*>(DBAt(c->fields, i));
        if (!DBElemPlain(*e) || !e->source) continue;
        uint16_t table = 0;
        // The driver knows a table by its position in the records array, which follows the order
        // of the cursor's relations.
        for (uint32_t t = 0; t < tables; ++t)
            if (DBRelationAt(c->relations, t) == e->source->relation) table = uint16_t(t);
        columns[n] = {table, 1, e->source->name};
        index[1 + n] = uint16_t(n);
        ++n;
    }
    // The list starts with its own count, followed by positions in the columns array: three
    // columns give 3, 0, 1, 2.
    index[0] = uint16_t(n);
    s = DXSelect{records, columns, nullptr, index, uint16_t(tables), uint16_t(n), uint16_t(c->flagWord)};
    c->external->hasSelect = true;
    // From here on the table is the copy in the cursor's pool. A cursor on a command text has no
    // descriptor and keeps pointing at the record in the table's node.
    c->external->table = &records[0];
}

// Undoes the opening in reverse: columns are unbound while the statement is still open, and the
// statement is closed before the text statement it came from. Flags and handles are cleared on the
// way, so a second call does nothing.
void ReleaseCursor(DBCursor* c)
{
    DBExtCursor* x = c->external;
    DXConnection* conn = x->connection;
    if (x->bound && x->statement) conn->table->UnbindColumns(conn, x->statement, &x->block);
    x->bound = false;
    DXStatus closed = 0;
    if (x->statement) closed = conn->table->SelectClose(conn, x->statement);
    x->statement = nullptr;
    if (!closed && x->textStatement) conn->table->TextClose(conn, x->textStatement);
    x->textStatement = nullptr;
}

// May return null without an error: a command text that yields no rows has been carried out, and
// no cursor is left to read. Callers must tell this from a failure, which is thrown.
DBCursor* OpenCursor(TKChunkList* relations, TKChunkList* fields, DBCritNode* criteria, uint32_t flags,
                     TKChunkList* sortKeys, TKChunkList* sortKeys2, DBFilterFn filter, uint32_t write)
{
    DBCursor* c = DBNewCursor(relations, fields, criteria, flags, sortKeys, sortKeys2, filter);
    DBRelation* r = c->relation;
    auto* x = static_cast<DBExtCursor*>(DBAlloc(c->pool, sizeof(DBExtCursor)));
    c->external = x;
    x->node = static_cast<DXNode*>(r->connection);
    x->connection = x->node->connection;
    x->table = &TableOf(r)->table;
    DXConnection* conn = x->connection;
    bool text = criteria && criteria->type == kDBNodeText;
    TKCaught caught = TKCatch([&] {
        if (!text) {
            BuildSelect(c);
            // With a filter the criteria are not handed to the driver; Fetch then calls the filter
            // on each row.
            if (!filter && criteria) DBTranslateCriteria(c, &x->select);
        }
        if (!ReadsWithoutStatement(write, r, criteria)) {
            if (text) {
                uint32_t hasResult = 0;
                Check(c, conn->table->TextOpen(conn, reinterpret_cast<const char*>(criteria->formula),
                                               &x->textStatement, 0, &hasResult));
                // A command without a result is finished at once. The statement stays null, which
                // the code after the catch recognizes.
                if (!hasResult) {
                    Check(c, conn->table->TextFinish(conn, x->textStatement));
                    x->node->pending = true;
                    return;
                }
                Check(c, conn->table->TextResult(conn, x->textStatement, &x->statement));
            } else {
                uint8_t type = gDBRun.type;
                // The index list goes to SelectOpen only for these run types and only if the
                // driver has bit 25; otherwise the driver gets null.
                bool list = (DXCapWord(x->node->caps, kDXCapSelectWord) & 1u << 25) &&
                            (type == 4 || type == 5 || type == 13 || type == 16);
                Check(c, conn->table->SelectOpen(conn, &x->select, 0, 0, list ? x->select.indexList : nullptr,
                                                 &x->statement));
            }
            // A command text has no descriptor, so the driver is given no columns, index list or
            // tables to bind by.
            Check(c, conn->table->BindColumns(conn, x->statement, text ? nullptr : x->select.columns,
                                              text ? nullptr : x->select.indexList, &x->block,
                                              text ? nullptr : x->select.tables, kAccepted));
            x->bound = true;
        }
        x->node->pending = true;
    });
    // The handles are released before the error goes on, because the caller gets no cursor through
    // which to close them.
    if (caught) {
        ReleaseCursor(c);
        if (x->textStatement) conn->table->TextClose(conn, x->textStatement);
        TKThrow(caught.code);
    }
    if (text && !x->statement) {
        // A command without rows: its work waits for the commit, and there is nothing to read.
        conn->table->TextClose(conn, x->textStatement);
        x->textStatement = nullptr;
        return nullptr;
    }
    return c;
}

// --- Cursor operations ---

void TakeValue(DBCursor* c, DBXElem* e, const DXDriverValue& v)
{
    // The order of the tests matters: -2 is a blank, any other negative status is NA, a positive
    // one ERR, and only 0 means that the value can be read.
    if (v.status == -2) {
        e->type = kDBValueBlank;
        return;
    }
    if (v.status < 0) {
        e->type = kDBValueNA;
        return;
    }
    if (v.status > 0) {
        e->type = kDBValueErr;
        return;
    }
    switch (v.type) {
    case kDXValueBoolean:
        e->type = kDBValueNumber;
        e->number = v.integer ? 1 : 0;
        break;
    case kDXValueNumber:
        e->type = kDBValueNumber;
        e->number = v.number;
        break;
    case kDXValueText:
        e->type = kDBValueText;
        e->format = kFormatText;
        // The text is a new string owned by the element; Fetch frees it before it reads the next
        // row.
        e->text = DXTextFromDriver(v.text ? v.text : "", CodePage(c), c->pool);
        e->owned = true;
        break;
    case kDXValueRaw:
        e->type = kDBValueRaw;
        e->format = kFormatText;
        // Raw values are copied byte for byte up to the terminator, with no code page conversion.
        e->text = DBStrDup(c->pool, v.text ? v.text : "");
        e->owned = true;
        break;
    case kDXValueDate:
    case kDXValueDateTime:
    case kDXValueTime:
        e->type = kDBValueNumber;
        e->format = v.type == kDXValueTime ? kFormatTime : kFormatDate;
        // The driver counts no 29 February 1900.
        e->number = v.number > 61 ? v.number - 1 : v.number;
        break;
    default:
        break;
    }
}

// Returns 0 with a row in the elements, or kDBErrNoMoreRecords at the end. Rows that the filter
// refuses are passed over inside the loop, so one call may read many.
uint32_t Fetch(DBCursor* c)
{
    DBExtCursor* x = c->external;
    if (!x->statement) return kDBErrNotSupported;
    DXConnection* conn = x->connection;
    for (;;) {
        DXStatus status = conn->table->FetchRow(conn, x->statement, &x->block);
        // The end of the rows is an expected result and is taken out before Check sees the status.
        if (status == kDXEndOfList) return kDBErrNoMoreRecords;
        Check(c, status);
        uint32_t k = 0;
        TKChunkIter it;
        DBChunkIterBegin(c->fields, &it);
        while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it))) {
            // Frees the text of the row before, including one the filter refused. Callers that
            // want to keep a text must copy it before the next fetch.
            if (e->owned) TKMemFree(const_cast<char*>(e->text));
            e->owned = false;
            e->format = kFormatGeneral;
            e->format2 = 0xFFFFFFFFu;
            e->format3 = 0;
            e->formatFromCell = false;
            // An element that is not plain has no column in the statement, so it takes no driver
            // value and k stays where it is.
            if (!DBElemPlain(*e)) {
                e->format |= 0x80;
                continue;
            }
            if (k < x->block.count)
                TakeValue(c, e, x->block.values[k++]);
            else
                e->type = kDBValueBlank;
            e->format |= 0x80;
        }
        // The filter runs only after all elements are set, as it gets the cursor and may look at
        // any of them.
        if (!c->filter || c->filter(c)) return 0;
    }
}

// FillWrites resets the buffers without freeing what they held, so this has to run after every
// write, failed ones included.
void FreeWriteTexts(DBCursor* c)
{
    DBExtCursor* x = c->external;
    for (uint32_t i = 0; i < x->writeCount; ++i) {
        TKMemFree(const_cast<char*>(x->writes[i].text));
        x->writes[i].text = nullptr;
    }
}

void PrepareWrite(DBCursor* c)
{
    DBExtCursor* x = c->external;
    // The columns and buffers depend on the cursor's fields and not on the row, so later writes
    // use them again.
    if (x->writes) return;
    // A cursor on a command text has no select descriptor, so its rows cannot be changed.
    if (!x->hasSelect) TKThrow(kDBErrCannotChange);
    uint32_t n = 0;
    TKChunkIter it;
    DBChunkIterBegin(c->fields, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it)))
        if ((e->flags & kDBFieldColumn) && e->source) ++n;
    x->writeColumns = static_cast<DXColumnEntry*>(DBAlloc(c->pool, (n ? n : 1) * sizeof(DXColumnEntry)));
    x->writeIndex = static_cast<uint16_t*>(DBAlloc(c->pool, (n + 1) * sizeof(uint16_t)));
    x->writes = static_cast<DXWriteBuffer*>(DBAlloc(c->pool, (n ? n : 1) * sizeof(DXWriteBuffer)));
    x->writeIndex[0] = uint16_t(n);
    n = 0;
    DBChunkIterBegin(c->fields, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it))) {
        if (!(e->flags & kDBFieldColumn) || !e->source) continue;
        // The column written may have another name than the one read: the target field's name is
        // used if there is one, else the source's.
        DBFieldRef* target = DBSheetFieldOf(c, *e, true);
        // Table 0 each time: a write goes to x->table, the first relation's, whatever the cursor
        // joins.
        x->writeColumns[n] = {0, 1, target ? target->name : e->source->name};
        x->writeIndex[1 + n] = uint16_t(n);
        ++n;
    }
    x->writeCount = n;
}

void FillWrites(DBCursor* c)
{
    DBExtCursor* x = c->external;
    uint32_t k = 0;
    TKChunkIter it;
    DBChunkIterBegin(c->fields, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it))) {
        if (!(e->flags & kDBFieldColumn) || !e->source) continue;
        // k counts the elements passing the same test as in PrepareWrite, so buffer k belongs to
        // write column k.
        DXWriteBuffer& w = x->writes[k++];
        w = DXWriteBuffer{};
        w.three = 3;
        switch (e->type) {
        case kDBValueErr:
            // ERR has no form in the driver, so it stops the whole row before anything is sent;
            // Write still frees the texts converted so far.
            TKThrow(kDXErrWriteErr);
        case kDBValueBlank:
        case kDBValueNA:
            // Blank and NA are both written as null, so the difference between them is lost in the
            // database.
            w.null = 1;
            break;
        case kDBValueNumber: {
            // The element holds only a number, so its format decides whether it goes out as a
            // date.
            uint32_t kind = DBFormatClass(e->format);
            w.type = kDXValueNumber;
            w.number = e->number;
            if (kind == 4 || kind == 5) {
                // A date past 28 February 1900 is one day further on for the driver; the day that
                // never was is written as no value.
                w.type = kDXValueDate;
                // Cuts the time of day off towards zero, so that the tests see whole days: 60.75
                // counts as 60 and is written as null, while 100.25 counts as 100 and goes out as
                // 101.25.
                double whole = e->number < 0 ? -double(int64_t(-e->number)) : double(int64_t(e->number));
                if (whole == 60)
                    w.null = 1;
                else if (whole > 60)
                    w.number = e->number + 1;
            }
            break;
        }
        case kDBValueLabel:
        case kDBValueText: {
            // A label has one character in front of its text, which is skipped: a stored 'abc is
            // written as abc.
            const char* text = e->text ? (e->type == kDBValueLabel ? e->text + 1 : e->text) : "";
            w.type = kDXValueText;
            w.text = DXTextToDriver(text, CodePage(c), c->pool);
            break;
        }
        default:
            w.type = kDXValueRaw;
            w.text = DBStrDup(c->pool, e->text ? e->text : "");
            break;
        }
        if (w.text) {
            // The size counts the terminator and the length does not: abc has length 3 and size 4.
            w.length = uint16_t(std::strlen(w.text));
            w.size = uint16_t(w.length + 1);
        }
    }
}

// Shared by Append and Update. Only an update passes the statement, by which the driver finds the
// row to change; an insert needs just the table.
uint32_t Write(DBCursor* c, bool insert)
{
    DBExtCursor* x = c->external;
    DXConnection* conn = x->connection;
    PrepareWrite(c);
    TKCaught caught = TKCatch([&] {
        FillWrites(c);
        DXStatus status =
            insert ? conn->table->InsertRow(conn, x->table, x->writeColumns, x->writeIndex, x->writes)
                   : conn->table->UpdateRow(conn, x->table, x->statement, x->writeColumns, x->writeIndex,
                                            x->writes);
        Check(c, status);
    });
    // Runs before the error is thrown on, so a failed row leaves no texts behind.
    FreeWriteTexts(c);
    x->node->pending = true;
    if (caught) TKThrow(caught.code);
    return 0;
}

uint32_t Append(DBCursor* c) { return Write(c, true); }

// Unlike Append, which lets an error be thrown, this catches it and returns its code, so callers
// must look at the result.
uint32_t Update(DBCursor* c)
{
    TKCaught caught = TKCatch([&] { Write(c, false); });
    return caught ? caught.code : 0;
}

uint32_t Start(DBCursor* c)
{
    DBExtCursor* x = c->external;
    // A cursor may have no statement, and then only its state changes. If the driver fails, the
    // state stays as it was.
    if (x->statement) Check(c, x->connection->table->SelectStart(x->connection, x->statement));
    c->state = true;
    return 0;
}

uint32_t Finish(DBCursor* c)
{
    DBExtCursor* x = c->external;
    if (x->statement) Check(c, x->connection->table->SelectEnd(x->connection, x->statement));
    c->state = false;
    return 0;
}

// The driver gets no key or criteria, only the statement, so the row to delete is the one last
// fetched.
uint32_t DeleteCurrent(DBCursor* c)
{
    DBExtCursor* x = c->external;
    Check(c, x->connection->table->DeleteRow(x->connection, x->table, x->statement));
    x->node->pending = true;
    return 0;
}

// The driver deletes by the descriptor's criteria alone: no rows are read and no filter is called.
// The criteria must therefore be fully translated when the cursor is opened, or more rows would
// match than were asked for.
uint32_t DeleteMatching(DBCursor* c)
{
    DBExtCursor* x = c->external;
    if (!x->hasSelect) return kDBErrCannotChange;
    uint32_t deleted = 0;
    Check(c, x->connection->table->DeleteWhere(x->connection, x->table, x->select.criteria, x->select.columns,
                                               x->select.columnCount, &deleted));
    gDBRun.lastCount = deleted;
    x->node->pending = true;
    return 0;
}

// Seek throws the error while Move returns it, so callers must be ready for both.
uint32_t Seek(DBCursor*, uint32_t) { TKThrow(kDBErrNotSupported); }
uint32_t Move(DBCursor*, int32_t) { return kDBErrNotSupported; }

uint32_t LockTable(DBCursor* c, uint32_t release)
{
    DBExtCursor* x = c->external;
    // Without this capability the call does nothing and still returns 0, so success does not prove
    // that the table is locked.
    if (!(x->node->caps[kDXCapChange] & 0x02)) return 0;
    DXConnection* conn = x->connection;
    Check(c, release ? conn->table->TableUnlock(conn, x->table) : conn->table->TableLock(conn, x->table));
    return 0;
}

uint32_t Close(DBCursor* c)
{
    ReleaseCursor(c);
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
    .fetchByTarget = Fetch,
    .lockTable = LockTable,
    .close = Close,
};

}  // namespace

// The address of this object marks a relation as external; DatabaseOf compares a relation's kind
// with it.
const DBRelationKind kDBExternalKind{&kRelationOps, &kCursorOps};

DBRelation* DBExtNewRelation(CMRefRecord* reference, TKPoolId pool)
{
    DXNode* table = DXTableOfRef(reference);
    if (!table) TKThrow(kDXErrNoSuchTable);
    DBRelation* r = DBNewRelation(&kDBExternalKind, pool);
    r->table = table;
    // Tables reached through the same connection node count as one database in the criteria trees,
    // which compare this pointer.
    r->connection = DXConnectionOf(table);
    r->reference = reference;
    if (const char* name = CMRefGetName(reference)) r->name = DBStrDup(pool, name);
    return r;
}

// A null list means that the columns were not read yet; an empty one counts as read and is not
// asked for again. The names live in the tree's pool, so they outlast the cursors that use them.
void DBExtLoadColumns(DXNode* table)
{
    if (table->columns) return;
    DXNode* node = DXConnectionOf(table);
    DXConnection* c = node->connection;
    uint16_t codePage = DXDriverOf(node)->codePage;
    TKChunkList* list = DBNewList(sizeof(char*), 8, DXTreePool());
    void* statement = nullptr;
    TKCaught caught = TKCatch([&] {
        DXCheck(c->table->StatementOpen(c, &statement), node);
        DXCheck(c->table->Catalog(c, statement, &table->table), node);
        for (DXStatus status = c->table->Fetch(c, statement, 0); status != kDXEndOfList;
             status = c->table->Fetch(c, statement, 0)) {
            DXCheck(status, node);
            DXColumnValue name{};
            DXCheck(c->table->GetColumn(c, statement, kDXColName, &name), node);
            if (!name.missing && name.text) DBPush(list, DXTextFromDriver(name.text, codePage, DXTreePool()));
        }
    });
    // Closed on success and failure alike, and before any error is thrown on.
    if (statement) c->table->StatementClose(c, statement);
    // Attached even after a failure, so that DBExtFreeColumns can free the names read so far. It
    // sets the list back to null, and the next call tries again.
    table->columns = list;
    if (caught) {
        DBExtFreeColumns(table);
        TKThrow(caught.code);
    }
}

// Pointers handed out by FieldName are invalid after this.
void DBExtFreeColumns(DXNode* table)
{
    for (uint32_t i = 0; i < DBCount(table->columns); ++i) TKMemFree(DBPointerAt(table->columns, i));
    TKChunkListFree(table->columns);
    table->columns = nullptr;
}
