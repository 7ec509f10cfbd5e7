// The setup of every query operation: its ranges checked, its tables made relations, the field
// list bound by the table that receives the records, the criteria converted, and the input and
// output cursors planned and opened.
#include "core/dbase/dbquery_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "framework/kernel/tkframe.h"

namespace {

// Each type listed here also answers true in DBWithOutput, so q->output has passed DBCheckOutRange
// before Unloaded looks at it. Types 6, 15 and 17 have an output but skip the load test; for type
// 6 the input is tested instead.
bool NeedsWritableOutput(uint8_t t)
{
    return t == 1 || t == 3 || t == 5 || t == 7 || t == 10 || t == 11 || t == 14 || t == 16;
}
// These types take their criteria from q->matrices, and null matrices mean no criteria. A criteria
// range is still checked for them when criteriaKind asks for one, though it is not converted.
bool MatrixCriteria(uint8_t t) { return (t >= 10 && t <= 14) || t == 16; }
bool Unloaded(const CMRefRecord* r) { return CMRefIsUnresolved(r) || CMRefKind(r) == kCMRefDeleted; }

TKChunkList* PointerList(TKPoolId pool) { return DBNewList(sizeof(void*), 4, pool); }

// A transfer list of one element per field.
TKChunkList* ElementsFor(TKChunkList* fields, TKPoolId pool)
{
    TKChunkList* xfer = DBNewXferList(pool);
    for (uint32_t i = 0; i < DBCount(fields); ++i) {
        auto* f = static_cast<DBFieldRef*>(DBPointerAt(fields, i));
        DBXferAppend(xfer, f, f->flags);
    }
    return xfer;
}

void Prepare(DBCursor* c)
{
    if (c->relation->kind == &kDBSheetKind && !c->sourceMap) c->relation->kind->relationOps->prepareCursor(c);
}

// Every output element linked to the input element of its field.
void Link(DBOperation& op)
{
    TKChunkList* out = op.output->fields;
    // An output element gets at most one link, so the count of elements is enough room; the extra
    // slot keeps the size above zero for an empty list.
    op.links = static_cast<DBValueLink*>(DBAlloc(op.pool, (DBCount(out) + 1) * sizeof(DBValueLink)));
    op.linkCount = 0;
    TKChunkIter it;
    DBChunkIterBegin(out, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it))) {
        // An element that DBElemPlain refuses is still linked when it is flagged as a criteria
        // field.
        if (!DBElemPlain(*e) && !(e->flags & kDBFieldCriteria)) continue;
        // The source is preferred because the search below runs over the input's fields; the
        // target stands in when there is no source. An element without an input counterpart gets
        // no link, and DBCopyValues leaves it alone.
        const DBFieldRef* f = e->source ? e->source : e->target;
        DBXElem* in = f ? DBElemOfField(op.input->fields, f) : nullptr;
        // An element must not be linked to itself: DBCopyValues frees the owned text of the
        // receiver before it reads the giver's text pointer.
        if (in && in != e) op.links[op.linkCount++] = {in, e};
    }
}

// A native-text extract writes the names of its result's columns over the output, which a single
// cell widens to as many columns; the output's fields are those names.
void TextOutput(DBOperation& op)
{
    // DBWithOutput accepts type 9 without an output, so the missing range is refused only here.
    // The input cursor is open by then and is left for DBQueryFinish to close.
    if (!op.query->output) TKThrow(kDBErrNoOutput);
    DBRelation* output = DBRelationAt(op.outputs, 0);
    TKChunkList* result = op.input->fields;
    CMRefRecord& range = output->range;
    uint32_t first = CMAddrColumn(range.first), header = CMAddrRow(range.first),
             sheet = CMAddrSheet(range.first);
    // Widens the relation's own range, since range is a reference into it. With four result
    // columns a cell in column 1 becomes columns 1 to 4; one in column 254 would reach 257, is
    // held at 255, and so has width 2. An empty result leaves the single cell.
    if (range.first == range.last) {
        uint32_t last = first + (DBCount(result) ? DBCount(result) - 1 : 0);
        range.last = CMAddrMake(last < 255 ? last : 255, header, sheet);
    }
    uint32_t width = CMAddrColumn(range.last) - first + 1;
    TKChunkList* list = DBNewXferList(op.pool);
    uint32_t at = 0;
    for (uint32_t i = 0; i < DBCount(result) && i < width; ++i) {
        const DBFieldRef* column = static_cast<DBXElem*>(DBAt(result, i))->source;
        DBFieldRef* f = nullptr;
        // A column without a name, or whose name the inputs do not know, is skipped. It uses up a
        // turn of i but not of at, so the names written stay side by side: with the second of
        // three skipped, the third lands at first + 1.
        if (!column || !column->name || TKCatch([&] { f = DBLookupField(column->name, op.inputs, nullptr); }))
            continue;
        f->flags |= kDBFieldOutput;
        CMCellView name{};
        name.kind = kCMViewLabel;
        name.text = f->name;
        if (uint32_t rc = CMStoreCellValue(CMAddrMake(first + at, header, sheet), &name, '\'', 0))
            TKThrow(rc);
        // The element reads from the input field f and delivers to this new reference, whose
        // column counts from the left edge of the output range, starting at 0.
        DBFieldRef* target = DBNewFieldRef(f->name, 0, output);
        target->flags = kDBFieldColumn;
        target->column = at++;
        DBXferAppend(list, f, kDBFieldOutput)->target = target;
    }
    op.output = DBOpenCursor(op.outputs, list, nullptr, 0, nullptr, nullptr, nullptr, 1);
    op.output->ops->start(op.output);
    gDBRun.output = op.output;
    Link(op);
}

}  // namespace

bool DBWithOutput(uint8_t t, const DBQuery* q)
{
    // Type 17 answers true although its output is its input, which is why DBQuerySetup excepts it
    // wherever q->output would be read.
    if (t == 2 || t == 4 || t == 8 || t == 12 || t == 13) return false;
    return t != 9 || q->output;
}
bool DBTwoWay(uint8_t t) { return t == 5 || t == 6 || t == 16; }
bool DBFindType(uint8_t t) { return t == 2 || t == 8 || t == 12; }

void DBQuerySetup(DBOperation& op)
{
    DBQuery* q = op.query;
    uint8_t t = op.type;
    // Done before any range is examined, so that headers, criteria and records are read from
    // recalculated cells.
    CMRecalcIfNeeded(0);
    bool withOut = DBWithOutput(t, q);
    if (withOut && t != 17) DBCheckOutRange(q->output);
    if (NeedsWritableOutput(t) && Unloaded(q->output)) TKThrow(kCMRefErrNotLoaded);
    if (t != 6 && q->criteriaKind == kDBCriteriaRange) {
        DBCheckCritRange(q->criteriaRange);
        if (withOut && t != 17 && DBRangesOverlap(q->criteriaRange, q->output))
            TKThrow(kDBErrOverlapCriteria);
    }
    uint32_t n = 0;
    for (CMRefRecord* const* in = q->inputs; in && *in; ++in, ++n) {
        DBCheckHeaderRow(*in);
        // Reached with n at 1 for the second table: types without an output, the two-way types, 7
        // and 14 work on one table, while type 1, for example, may join several.
        if (n && (!withOut || DBTwoWay(t) || t == 7 || t == 14)) TKThrow(kDBErrInputs);
        if (withOut && t != 17 && DBRangesOverlap(*in, q->output)) TKThrow(kDBErrOverlapInput);
        if (DBFindType(t) && CMRefIsNotRange(*in)) TKThrow(kDBErrFindInput);
        if ((t == 4 || t == 5 || t == 6 || t == 13 || t == 16) && Unloaded(*in)) TKThrow(kCMRefErrNotLoaded);
    }
    // A null list and an empty one both end here, so the first relation can be taken below without
    // a test.
    if (!n) TKThrow(kDBErrNotTable);
    op.inputs = PointerList(op.pool);
    DBRelationsFromRefs(op.inputs, q->inputs, op.pool);
    DBRelation* input = DBRelationAt(op.inputs, 0);
    if (t == 17) {
        // Both names share one list here; nothing may be added to one without the other seeing it.
        op.outputs = op.inputs;
    } else if (withOut) {
        op.outputs = PointerList(op.pool);
        CMRefRecord* outputs[2] = {q->output, nullptr};
        DBRelationsFromRefs(op.outputs, outputs, op.pool);
    }
    // The fields, bound by the table that receives the records.
    op.fields = PointerList(op.pool);
    if (t == 17) {
        DBFieldRef* f = nullptr;
        // Whatever the lookup raised, the caller sees kDBErrPerRecord.
        if (TKCatch([&] { f = DBLookupField(q->fieldName, op.inputs, nullptr); })) TKThrow(kDBErrPerRecord);
        f->flags |= kDBFieldOutput;
        DBPush(op.fields, f);
    } else if (t == 6) {
        // Type 6 moves records from the output range back to the input, so the roles are swapped:
        // the input relation binds fields looked up in the outputs.
        input->kind->relationOps->bindAllFields(op.fields, op.outputs, input);
    } else if (!withOut || t == 9) {
        input->kind->relationOps->bindAllFields(op.fields, op.inputs, input);
    } else {
        DBRelation* output = DBRelationAt(op.outputs, 0);
        output->kind->relationOps->bindAllFields(op.fields, op.inputs, output);
    }
    if (!DBCount(op.fields)) TKThrow(kDBErrNoFieldBound);
    // These types accept a field only if no flag above the two lowest bits is set: flags of 0x01
    // pass, 0x05 is refused.
    if (t == 7 || t == 14)
        for (uint32_t i = 0; i < DBCount(op.fields); ++i)
            if (static_cast<DBFieldRef*>(DBPointerAt(op.fields, i))->flags & 0xFC)
                TKThrow(kDBErrModifyComputed);
    // The criteria.
    if (t == 9)
        op.criteria = q->criteriaText ? DBCritTextNode(q->criteriaText, op.inputs, op.pool) : nullptr;
    else if (MatrixCriteria(t))
        op.criteria = q->matrices ? DBCritFromMatrices(q->matrices, op.inputs, op.pool) : nullptr;
    else if (t != 6 && q->criteriaKind == kDBCriteriaRange)
        op.criteria = DBCritFromRange(q->criteriaRange, op.inputs, op.pool);
    // The input cursor.
    if (t == 6) {
        op.input = DBOpenCursor(op.inputs, ElementsFor(op.fields, op.pool), nullptr, 0, nullptr, nullptr,
                                nullptr, 0);
        op.input->ops->start(op.input);
    } else {
        // The types that want each distinct record once.
        bool unique = t == 3 || t == 11 || t == 17;
        op.input = DBPlanCursor(op.inputs, op.fields, op.criteria, unique, nullptr, op.pool);
        if (!op.input) TKThrow(kDBErrNoMoreRecords);
    }
    Prepare(op.input);
    // The types that write into the input table as well need its cursor made ready to receive.
    if (DBTwoWay(t) || t == 15) DBSheetReceive(op.input);
    gDBRun.input = op.input;
    // The output cursor.
    if (t == 9) {
        TextOutput(op);
        return;
    }
    if (!withOut) return;
    if (t == 17) {
        // One cursor plays both parts. With no links DBCopyValues does nothing and DBValuesBlank
        // answers true.
        op.output = op.input;
        op.links = nullptr;
        op.linkCount = 0;
        return;
    }
    if (DBTwoWay(t)) {
        // AggregateFlags turns groupMode on when a computed column aggregates over a field. A
        // grouped result stands for several records, so it cannot be matched back to one.
        if (gDBRun.groupMode) TKThrow(kDBErrPerRecord);
        op.output = DBPlanCursor(op.outputs, op.fields, nullptr, false, nullptr, op.pool);
        if (!op.output) TKThrow(kDBErrNoFieldBound);
        Prepare(op.output);
    } else {
        op.output = DBOpenCursor(op.outputs, ElementsFor(op.fields, op.pool), nullptr, 0, nullptr, nullptr,
                                 nullptr, 1);
        op.output->ops->start(op.output);
    }
    DBRemapComputed(op.output->fields);
    gDBRun.output = op.output;
    Link(op);
}

void DBCopyValues(const DBOperation& op, bool toOutput)
{
    for (uint32_t i = 0; i < op.linkCount; ++i) {
        DBXElem* from = toOutput ? op.links[i].input : op.links[i].output;
        DBXElem* to = toOutput ? op.links[i].output : op.links[i].input;
        // The receiver gives up its own text and then borrows the giver's pointer without owning
        // it. The borrowed text lasts only as long as the giver's, so the copy has to be repeated
        // for each record.
        if (to->owned) TKMemFree(const_cast<char*>(to->text));
        to->owned = false;
        to->type = from->type;
        to->number = from->number;
        to->text = from->text;
        to->format = from->format, to->format2 = from->format2, to->format3 = from->format3;
        to->cell = from->cell;
        to->formatFromCell = from->formatFromCell;
    }
}

bool DBValuesBlank(const DBOperation& op)
{
    // Also true when nothing is linked.
    for (uint32_t i = 0; i < op.linkCount; ++i)
        if (op.links[i].output->type != kDBValueBlank) return false;
    return true;
}
