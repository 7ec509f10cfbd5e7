// The tables of the current definition: input tables added with their columns as fields
// (worksheet headings, or an external table's column list), names that clash qualified, tables
// replaced and removed, the output table set, their references found again from their range
// names or range texts; and the table calls that read them and walk them.
#include "query/dcl_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmnames.h"
#include "core/dbase/dqc/dqc.h"
#include "core/dbase/dxconnect.h"
#include "core/dbase/extdb/dxdriver.h"
#include "core/formula/fmreftext.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The copy comes back unlinked and owns its own reference record. The driver, database and table
// texts are not shared with the source: DCLFreeTable frees them, so a shared pointer would be
// freed twice. For an external table TakeRecord fills them in afterwards.
DCLTableEntry* CopyTable(DCLContext* c, const DCLTableEntry* from)
{
    auto* t = static_cast<DCLTableEntry*>(DCLAlloc(c, sizeof(DCLTableEntry)));
    *t = *from;
    t->previous = t->next = nullptr;
    t->driver = t->database = t->table = nullptr;
    t->reference = nullptr;
    if (from->reference) {
        t->reference = static_cast<CMRefRecord*>(DCLAlloc(c, sizeof(CMRefRecord)));
        *t->reference = *from->reference;
        // The low four bits of the record's kind replace whatever kind the source entry carried.
        t->kind = from->reference->kind & 0x0F;
    }
    // The texts are fixed arrays that a caller may have filled to the last byte; the later strlen,
    // strcmp and parsing need a terminator.
    t->rangeName[kDCLRangeNameRoom - 1] = t->tableText[kDCLTableTextRoom - 1] = 0;
    t->fileText[kDCLFileTextRoom - 1] = 0;
    return t;
}

// A column's heading and the class of its values: 3 numbers, 33 anything else.
struct Column {
    std::string heading;
    uint32_t type;
};

// The heading of column k of a worksheet table and the class of the value below it.
Column ColumnHeading(const CMRefRecord& range, uint32_t k)
{
    CMCellAddr top =
        CMAddrMake(CMAddrColumn(range.first) + k, CMAddrRow(range.first), CMAddrSheet(range.first));
    Column column;
    double number;
    column.heading = DCLHeadingText(top);
    // Adding 1 to an address gives the next row, so the class comes from the first record alone.
    column.type = CMCellNumberLookup(top + 1, &number) ? 3 : 33;
    return column;
}

// A column of an external table: numbers apart from texts (and dates, which the driver gives as
// texts).
void AddColumn(void* user, const char* name, uint32_t type)
{
    // Without the driver-specific bit the type can be compared with the general number range.
    uint32_t general = type & ~uint32_t(kDXTypeSpecific);
    bool number = general >= kDXTypeNumberFirst && general <= kDXTypeDecimal;
    static_cast<std::vector<Column>*>(user)->push_back({name, number ? 3u : 33u});
}

// Qualifies field n against the fields before it; false when a field of the same table has its
// name.
bool CheckClash(DCLQueryDef* q, DCLFieldEntry* n)
{
    // The walk ends at n itself, so n must already be in the list and only earlier fields are
    // compared. Names are compared only when their hashes agree.
    for (DCLFieldEntry* f = q->fields; f && f != n; f = f->next) {
        if (f->nameHash != n->nameHash || !DCLSameName(f->name, n->name)) continue;
        // Two entries whose reference records are equal byte for byte count as the same table.
        // Earlier fields may already carry marks by the time this answers false; DCLAddTable
        // clears them by removing the table, which ends in Requalify.
        if (f->table == n->table ||
            (f->table->reference && n->table->reference &&
             !std::memcmp(f->table->reference, n->table->reference, sizeof(CMRefRecord))))
            return false;
        // Form 7 is for two tables with equal range names, two empty ones included, and 8 for
        // different ones. Columns called "Name" in SALES and STAFF both get 8.
        uint32_t form = std::strcmp(f->table->rangeName, n->table->rangeName) ? 8 : 7;
        n->qualification = form;
        // The earlier field keeps a 7 once it has one: a later clash of form 8 changes only a
        // field still at 1, while a 7 replaces an 8.
        if (f->qualification == 1 || form == 7) f->qualification = form;
        n->flags |= kDCLFieldQualified;
        f->flags |= kDCLFieldQualified;
    }
    return true;
}

void Append(DCLQueryDef* q, DCLFieldEntry* f)
{
    // The field must arrive with null links: next is not set here, and previous only when the list
    // already has entries.
    DCLFieldEntry** tail = &q->fields;
    while (*tail) f->previous = *tail, tail = &(*tail)->next;
    *tail = f;
}

}  // namespace

// Frees the entry with the record and texts it owns; null is accepted. It does not unlink, so the
// neighbours and the fields must have stopped pointing at the entry before.
void DCLFreeTable(DCLTableEntry* t)
{
    if (!t) return;
    for (void* p : {static_cast<void*>(t->reference), static_cast<void*>(t->driver),
                    static_cast<void*>(t->database), static_cast<void*>(t->table)})
        DCLFree(p);
    DCLFree(t);
}

void DCLKeepRangeText(DCLTableEntry* t)
{
    // A range name wins over the range text in DCLFindTable, so the text is written only for an
    // entry without a name.
    if (t->rangeName[0] || !t->reference) return;
    char* cursor = t->tableText;
    CMGlobalRangeToTextAtSheet(t->reference, CMAddrSheet(t->reference->first), &cursor, kDCLTableTextRoom, 0);
}

bool DCLTableRange(const DCLTableEntry* t, CMRefRecord* out)
{
    // False for an external table, which has no worksheet range, and for a reference that no
    // longer resolves.
    return t->reference && t->kind != kCMRefAnalysisName && CMRefResolve(t->reference, out, 0) == 0;
}

bool DCLResolveTable(DCLContext* c, DCLTableEntry* t)
{
    CMRefRecord found{};
    // The lookup works on a shallow copy that writes into a local record, so a failed search
    // leaves the entry's old reference as it was. The copy shares the entry's texts and must not
    // be freed.
    DCLTableEntry probe = *t;
    probe.reference = &found;
    if (!DCLFindTable(&probe)) return false;
    if (!t->reference) t->reference = static_cast<CMRefRecord*>(DCLAlloc(c, sizeof(CMRefRecord)));
    *t->reference = found;
    return true;
}

bool DCLAttachExternal(DCLContext* c, DCLTableEntry* t)
{
    if (t->kind != kCMRefAnalysisName || !t->driver || !t->database || !t->table || !t->rangeName[0])
        return false;
    // The table is opened under its range name first, because DCLResolveTable then finds it by
    // that name. The last test refuses a name that turns out to stand for a worksheet range.
    if (DXOpenExternalTable(t->driver, t->database, t->table, t->rangeName)) return false;
    return DCLResolveTable(c, t) && DCLIsExternal(t->reference);
}

bool DCLFindTable(DCLTableEntry* t)
{
    // The caller must supply the record to be filled, as DCLResolveTable and ResolveRecord do with
    // a local one. It may be partly written when the answer is false.
    CMRefRecord& found = *t->reference;
    if (t->rangeName[0]) {
        CMRefHandle name = CMNameLookup(t->rangeName, uint32_t(std::strlen(t->rangeName)), 0);
        if (!name) return false;
        // A use of the name, which the database engine knows the table by.
        found.kind = kCMRefName;
        found.first = name;
        CMRefRecord range;
        // The resolved range is thrown away; this only proves that a worksheet name still leads to
        // one.
        if (!DCLIsExternal(&found) && CMRefResolve(&found, &range, 0)) return false;
    } else {
        const char* cursor = t->tableText;
        CMRefRecord parsed{};
        CMRefHandle record = 0;
        // The whole text has to be a reference: an empty text, or anything left over after the
        // parsed part, is refused.
        if (!t->tableText[0] || CMParseRefText(&parsed, &cursor, 0, &record, 0) || *cursor) return false;
        // An address without a record of its own holds its range in global sheets.
        uint32_t rc = record ? CMRefResolve(CMRefGet(record), &found, 0) : 0;
        // This comes before the test of rc so that it also happens when the record did not
        // resolve.
        if (record) CMRefUse(record, 0);
        if (rc) return false;
        if (!record) CMRefMakeRange(&found, parsed.first, parsed.last);
    }
    return true;
}

namespace {

void RemoveTableEntry(DCLContext* c, DCLQueryDef* q, DCLTableEntry* t);

// A table record as the engine will read it: a record without a reference looked up by its
// range name or range text (into found), and its columns.
const DCLTableEntry* ResolveRecord(DCLContext* c, const DCLTableEntry* table, DCLTableEntry* named,
                                   CMRefRecord* found, std::vector<Column>* columns, CMRefRecord* range)
{
    // The pointer returned may lead to named, whose reference is found, so both must live as long
    // as the caller uses it. The caller's own record is never changed.
    if (!table->reference) {
        *named = *table;
        named->reference = found;
        if (!DCLFindTable(named)) DCLFail(c, kDCLErrNotFound);
        table = named;
    }
    // For an external table range stays as the caller initialised it.
    if (DCLIsExternal(table->reference)) {
        if (uint32_t rc = DXTableColumns(table->reference, AddColumn, columns))
            DCLFail(c, kDCLErrExternal, rc);
        return table;
    }
    if (uint32_t rc = CMRefResolve(table->reference, range, 0)) DCLFail(c, kDCLErrNotFound, rc);
    // The last column is included: a range from column 1 to column 3 gives k = 0, 1, 2 and so
    // three columns.
    for (uint32_t k = 0; k <= CMAddrColumn(range->last) - CMAddrColumn(range->first); ++k)
        columns->push_back(ColumnHeading(*range, k));
    return table;
}

// The entry's own copy of a resolved record: a use of a range name is kept as the engine knows
// the table by it, any other worksheet reference becomes its range.
void TakeRecord(DCLContext* c, DCLTableEntry* t, const DCLTableEntry* table, const CMRefRecord& range)
{
    if (DCLIsExternal(table->reference)) {
        // What attaches the table again once its range name names nothing, as after a reopening.
        DXTableTexts texts;
        if (!DXTableTextsOf(table->reference, &texts)) DCLFail(c, kDCLErrExternal);
        t->driver = DCLCopyText(c, texts.driver.c_str());
        t->database = DCLCopyText(c, texts.database.c_str());
        t->table = DCLCopyText(c, texts.table.c_str());
        t->kind = kCMRefAnalysisName;
        return;
    }
    t->fileId = c->doc ? c->doc->FileOfSheet(CMAddrSheet(range.first)) : 0;
    // The reference stays a use of the name instead of being fixed to the range it has now.
    if (CMRefKind(table->reference) == kCMRefName) return;
    *t->reference = range;
    DCLKeepRangeText(t);
}

void Requalify(DCLQueryDef* q)
{
    // Everything is worked out afresh from the table list, because CheckClash only adds marks and
    // never takes one back. The number is the table's zero-based place, the same as DCLAddTable
    // gives a new table.
    for (DCLFieldEntry* f = q->fields; f; f = f->next) {
        uint8_t number = 0;
        for (DCLTableEntry* at = q->tables; at && at != f->table; at = at->next) ++number;
        f->tableNumber = number;
        f->qualification = 1;
        f->flags &= ~kDCLFieldQualified;
    }
    for (DCLFieldEntry* f = q->fields; f; f = f->next) CheckClash(q, f);
}

}  // namespace

uint32_t DCLAddTable(DCLContext* c, const DCLTableEntry* table, DCLTableEntry** out)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        DCLTableEntry named;
        CMRefRecord found{}, range{};
        std::vector<Column> columns;
        // Lookup and column reading come before anything is linked, so a table that cannot be
        // found leaves the definition as it was.
        table = ResolveRecord(c, table, &named, &found, &columns, &range);
        DCLTableEntry* t = CopyTable(c, table);
        TakeRecord(c, t, table, range);
        DCLTableEntry** tail = &q->tables;
        while (*tail) t->previous = *tail, tail = &(*tail)->next;
        *tail = t;
        // New fields follow the existing output: with 4 output fields and 3 new columns they get
        // positions 5, 6 and 7.
        uint32_t base = q->outputFieldCount;
        bool clash = false;
        for (uint32_t k = 0; k < columns.size(); ++k) {
            auto* f = static_cast<DCLFieldEntry*>(DCLAlloc(c, sizeof(DCLFieldEntry)));
            f->dataType = columns[k].type;
            f->name = DCLCopyText(c, columns[k].heading.c_str());
            f->nameHash = DCLNameHash(f->name);
            f->table = t;
            // tableCount is raised only after the loop, so here it is the new table's zero-based
            // number.
            f->tableNumber = uint8_t(q->tableCount);
            f->column = k;
            f->outputPosition = base + k + 1;
            f->qualification = 1;
            // The text flag follows from the class: 33 & 0x30 is 0x20, while 3 & 0x30 is 0.
            f->flags = kDCLFieldSelected | ((f->dataType & 0x30) ? uint32_t(kDCLFieldText) : 0u);
            f->formats = static_cast<uint32_t*>(DCLAlloc(c, 2 * sizeof(uint32_t)));
            f->handle = q->nextHandle++;
            Append(q, f);
            // CheckClash stands first in the expression so that it still runs for the columns
            // after a clash.
            clash = !CheckClash(q, f) || clash;
        }
        DCLRebuildFields(c, q);
        q->outputFieldCount += uint32_t(columns.size());
        ++q->tableCount;
        q->options |= kDCLInputResolved;
        // The same table twice: the one just added goes again.
        if (clash) {
            RemoveTableEntry(c, q, t);
            DCLFail(c, kDCLErrDuplicate);
        }
        if (out) *out = t;
    });
}

uint32_t DCLReplaceTable(DCLContext* c, const DCLTableEntry* table, DCLTableEntry* old)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        // A null old means the first table; with no tables at all it stays null and the search
        // below fails.
        if (!old) old = q->tables;
        bool ours = false;
        // Compares pointers only, so a stale entry is refused without being read.
        for (DCLTableEntry* t = q->tables; t; t = t->next) ours = ours || t == old;
        if (!ours) DCLFail(c, kDCLErrNotFound);
        DCLTableEntry named;
        CMRefRecord found{}, range{};
        std::vector<Column> columns;
        table = ResolveRecord(c, table, &named, &found, &columns, &range);
        // The same reference again is a success with nothing to do.
        if (old->reference && !std::memcmp(old->reference, table->reference, sizeof(CMRefRecord))) return;
        if (q->outputReference && !DCLIsExternal(table->reference) && DCLOverlap(range, *q->outputReference))
            DCLFail(c, kDCLErrOutputOverInput);
        // The same columns by name: each field takes its column's new place.
        uint32_t fields = 0;
        for (DCLFieldEntry* f = q->fields; f; f = f->next)
            fields += f->table == old && !(f->flags & kDCLFieldComputed);
        // Equal counts together with a match for each heading let the columns stand in another
        // order, but not be added or left out. Computed fields have no column and are not counted.
        if (columns.size() != fields) DCLFail(c, kDCLErrColumns);
        std::vector<DCLFieldEntry*> matched(columns.size());
        for (uint32_t k = 0; k < columns.size(); ++k) {
            uint32_t hash = DCLNameHash(columns[k].heading.c_str());
            for (DCLFieldEntry* f = q->fields; f && !matched[k]; f = f->next)
                if (f->table == old && !(f->flags & kDCLFieldComputed) && f->nameHash == hash &&
                    DCLSameName(f->name, columns[k].heading.c_str()))
                    matched[k] = f;
            if (!matched[k]) DCLFail(c, kDCLErrColumns);
        }
        // Changes to the definition start here; a table refused by the checks above leaves it
        // untouched.
        DCLDropModify(c, q);
        DCLTableEntry* t = CopyTable(c, table);
        TakeRecord(c, t, table, range);
        // The new entry takes the old one's place in the list, so table order and numbers stay.
        t->previous = old->previous;
        t->next = old->next;
        (old->previous ? old->previous->next : q->tables) = t;
        if (old->next) old->next->previous = t;
        // Computed fields move too, since no field may point at the old entry once it is freed
        // below.
        for (DCLFieldEntry* f = q->fields; f; f = f->next)
            if (f->table == old) f->table = t;
        // Only the column changes. Handles stay, so criteria that name fields by handle still find
        // them.
        for (uint32_t k = 0; k < columns.size(); ++k) matched[k]->column = k;
        DCLFreeTable(old);
        // With a single table there is no other table to clash with.
        if (q->tableCount > 1) Requalify(q);
    });
}

uint32_t DCLSetOutputTable(DCLContext* c, const DCLTableEntry* table, uint32_t)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        if (!table->reference) DCLFail(c, kDCLErrNotFound);
        CMRefRecord range;
        if (CMRefResolve(table->reference, &range, 0)) DCLFail(c, kDCLErrOutputKind);
        // Compiled criteria and formulas follow the output to another sheet.
        DCLTranslateCompiled(c, q, DCLBaseAddress(c), range.first);
        DCLTableEntry* t = CopyTable(c, table);
        *t->reference = range;
        DCLKeepRangeText(t);
        t->fileId = c->doc ? c->doc->FileOfSheet(CMAddrSheet(range.first)) : 0;
        // The old output's file is needed to leave its group, so this precedes freeing the entry.
        if (q->output) {
            uint32_t index = c->currentIndex;
            DCLLeaveGroup(c, index, q->output->fileId);
        }
        DCLFreeTable(q->output);
        q->output = t;
        // This points into the output entry's own record and is not a copy. It must be set again
        // whenever the output is replaced and never freed by itself.
        q->outputReference = t->reference;
        q->options |= kDCLOutputResolved;
        DCLJoinGroup(c, q, t->fileId);
    });
}

// With a table, any operand field of that table counts; without one, only the given field does. No
// matrix, or one whose size cannot be read, answers false.
bool DCLMatrixUses(DCLQueryDef* q, uint32_t matrix, const DCLTableEntry* table, const DCLFieldEntry* field)
{
    uint32_t tag, rows = 0, columns = 0, rc, cc;
    if (!matrix || DQC_GetMatrixInfo(matrix, &tag, &rows, &columns, &rc, &cc)) return false;
    // Rows and columns of a matrix count from 1.
    for (uint32_t column = 1; column <= columns; ++column)
        for (uint32_t row = 1; row <= rows; ++row) {
            DQACritEntry e{};
            // The first call gives the operand kinds and lengths, the second below reads the
            // operands into buffers of that size. An entry that fails either call is passed over.
            if (DQC_GetDQACellInfo(matrix, row, column, &e)) continue;
            // The operands' bytes are read into buffers of their lengths; field handles come whole.
            std::vector<uint8_t> left(e.leftLength + 1), right(e.rightLength + 1);
            if (e.leftKind != kDQAFieldHandleOperand) e.leftValue = reinterpret_cast<uintptr_t>(left.data());
            if (e.rightKind != kDQAFieldHandleOperand)
                e.rightValue = reinterpret_cast<uintptr_t>(right.data());
            if (DQC_GetDQACell(matrix, row, column, &e)) continue;
            for (auto [kind, value] :
                 {std::pair{e.leftKind, e.leftValue}, std::pair{e.rightKind, e.rightValue}}) {
                DCLFieldEntry* f =
                    kind == kDQAFieldHandleOperand ? DCLFieldByHandle(q, uint32_t(value)) : nullptr;
                if (f && (table ? f->table == table : f == field)) return true;
            }
        }
    return false;
}

namespace {

void RemoveTableEntry(DCLContext* c, DCLQueryDef* q, DCLTableEntry* t)
{
    DCLDropModify(c, q);
    // Its fields leave the output, so that the others keep their places without gaps.
    for (DCLFieldEntry* f = q->fields; f; f = f->next)
        if (f->table == t && !(f->flags & kDCLFieldComputed) && DCLHideField(c, f)) TKThrow(c->pending.code);
    for (DCLFieldEntry* f = q->fields; f;) {
        // Taken before DCLFreeField, after which f can no longer be read.
        DCLFieldEntry* next = f->next;
        if (f->table == t && !(f->flags & kDCLFieldComputed)) {
            (f->previous ? f->previous->next : q->fields) = f->next;
            if (f->next) f->next->previous = f->previous;
            DCLFreeField(q, f);
        } else if (f->table == t) {
            // When the first table itself goes, its successor takes the field over; that is null
            // if it was the only table.
            f->table = q->tables == t ? t->next : q->tables;  // a computed field stays with the first table
        }
        f = next;
    }
    (t->previous ? t->previous->next : q->tables) = t->next;
    if (t->next) t->next->previous = t->previous;
    // By now neither the fields nor the list point at the entry.
    DCLFreeTable(t);
    --q->tableCount;
    DCLRebuildFields(c, q);
    // Later tables move up one number, and names that clashed only with the removed table lose
    // their qualification.
    Requalify(q);
}

}  // namespace

uint32_t DCLRemoveTable(DCLContext* c, uint32_t, uint32_t index)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        DCLTableEntry* t = q->tables;
        // The index counts from 0, unlike the cursor positions of TableAt, which count from 1.
        for (uint32_t i = 0; t && i < index; ++i) t = t->next;
        if (!t) DCLFail(c, kDCLErrNotFound);
        // A table still used by criteria or join conditions is refused before anything changes; if
        // both use it, the filter's error is the one given.
        if (DCLMatrixUses(q, q->filter, t, nullptr)) DCLFail(c, kDCLErrFilterUses);
        if (DCLMatrixUses(q, q->joinFilter, t, nullptr)) DCLFail(c, kDCLErrJoinFilterUses);
        RemoveTableEntry(c, q, t);
    });
}

namespace {

DCLTableEntry* TableAt(DCLQueryDef* q, uint32_t position)
{
    DCLTableEntry* t = q->tables;
    for (uint32_t i = 1; t && i < position; ++i) t = t->next;
    return t;
}

// The table at the cursor's current position: 0, or kDCLEndOfData with the last one.
uint32_t Fetch(DCLContext* c, DCLTableEntry** out)
{
    // Null when tables were removed during the walk, as with the cursor at 3 and two tables left.
    DCLTableEntry* t = TableAt(c->current, c->findState[1]);
    if (!t) {
        DCLPostError(c, kDCLErrFailed, 0, 0);
        DCLSetLastError(c, 0, 0, 0);
        return 1;
    }
    *out = t;
    // The end comes together with a valid table: of two tables the first answers 0 and the second
    // kDCLEndOfData, so a caller must still use the second.
    return c->findState[1] == c->findState[2] ? uint32_t(kDCLEndOfData) : 0;
}

}  // namespace

uint32_t DCLSetFirstTable(DCLContext* c, const DCLTableEntry* table, DCLTableEntry** out)
{
    // Refuses instead of adding when the definition already has a table.
    if (c->current && c->current->tables) {
        DCLSetLastError(c, 1, 0, kDCLHasTables);
        return 1;
    }
    return DCLAddTable(c, table, out);
}

// The entry still belongs to the definition, and DCLSetOutputTable frees it when another output is
// set.
uint32_t DCLGetOutputTable(DCLContext* c, DCLTableEntry** out)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        if (!q->output) DCLFail(c, kDCLErrNotFound);
        *out = q->output;
    });
}

uint32_t DCLGetTableCount(DCLContext* c, uint32_t* out)
{
    return DCLCall(c, [&] { *out = DCLCurrent(c)->tableCount; });
}

uint32_t DCLFirstTable(DCLContext* c, DCLTableEntry** out)
{
    uint32_t count = 0;
    if (DCLGetTableCount(c, &count) || !count) {
        DCLSetLastError(c, 1, 0, kDCLErrNoTables);
        return 1;
    }
    c->findState[0] = c->findState[1] = 1;
    // The count is taken once, so tables added during the walk are not visited.
    c->findState[2] = count;
    c->findState[3] = count;
    return Fetch(c, out);
}

uint32_t DCLNextTable(DCLContext* c, DCLTableEntry** out)
{
    // The cursor does not move at the end, so repeated calls give the same answer. DCLFirstTable
    // has to set the cursor before this is called.
    if (!c->current || c->findState[1] >= c->findState[2]) return kDCLNoMoreItems;
    ++c->findState[1];
    return Fetch(c, out);
}
