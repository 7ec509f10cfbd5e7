// Running the current definition: its filter from criteria text, the output range worked out
// from the output table and the fields, the headings that bind the output's columns, the
// engine's matrix extract, the output cut to what was found and sorted by the sort keys, and
// the aliases written over the headings.
#include "query/dcl_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/cellmgr/cmsort.h"
#include "core/dbase/dqc/dqc.h"
#include "core/formula/fmreftext.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Runs a query definition against the sheet and leaves its answer there as an output table. An
// extract resolves the inputs, works out the largest range the output may fill, writes headings
// for the engine to bind, runs it, then shrinks the range to the records found, sorts them and
// rewrites the headings for display. A modify extract that the engine keeps stays in the context's
// modify fields until a modify replace of the same definition uses and frees it. Failed checks
// throw through DCLFail, and DCLCall turns the throw into a return code.
constexpr uint32_t kLastRow = 65535;

// The column sits in the address's top byte, so adding to it moves right without touching row or
// sheet. Positions count from 1: position 3 lands two columns right of the output's first cell.
// Position 0 means "not in the output" and must be filtered out by the caller.
CMCellAddr HeadingCell(const CMRefRecord& out, uint32_t position)
{
    return out.first + (CMCellAddr(position - 1) << 24);
}

// The output range: the output table's first row and a column for each field, down to the row
// above the nearest input table or other output below it.
CMRefRecord OutputRange(DCLContext* c, DCLQueryDef* q)
{
    if (!q->output || !q->outputReference) DCLFail(c, kDCLErrOutputKind);
    const CMRefRecord& ref = *q->outputReference;
    uint32_t count = q->outputFieldCount;
    uint32_t firstColumn = CMAddrColumn(ref.first), heading = CMAddrRow(ref.first),
             sheet = CMAddrSheet(ref.first);
    // The output is fitted to the fields that are in it.
    uint32_t width = count;
    // The last column taken is firstColumn + width - 1, so an output of 3 fields starting in
    // column 5 ends in column 7. An output with no fields is refused here too, before width - 1
    // could wrap.
    if (!width || firstColumn + width - 1 > kDCLMaxColumn) DCLFail(c, kDCLErrOutputKind);
    // These are the record rows below the heading. With the heading in row 4 and a records limit
    // of 10, the range ends in row 14.
    uint32_t rows = kLastRow - heading;
    if ((q->options & kDCLRecordsLimited) && q->recordsLimit < kDCLNoRecordsLimit && q->recordsLimit < rows)
        rows = q->recordsLimit;
    CMRefRecord range;
    CMRefMakeRange(&range, ref.first, CMAddrMake(firstColumn + width - 1, heading + rows, sheet));
    // Shortens the range to end just above another range that starts below the heading: one
    // starting in row 20 moves the end to row 19. Each cut tests the range as already shortened,
    // so the nearest obstacle decides whatever the order of the calls. Ranges that start at or
    // above the heading row are left for the overlap checks further down.
    auto cut = [&](const CMRefRecord& other) {
        if (DCLOverlap(other, range) && CMAddrRow(other.first) > heading)
            range.last = CMAddrMake(CMAddrColumn(range.last), CMAddrRow(other.first) - 1, sheet);
    };
    CMRefRecord table;
    for (DCLTableEntry* t = q->tables; t; t = t->next)
        if (DCLTableRange(t, &table)) cut(table);
    for (uint32_t i = 0; i < c->count; ++i) {
        DCLQueryDef* other = c->array[i];
        if (other != q && !(other->options & kDCLRemoved) && other->outputReference)
            cut(*other->outputReference);
    }
    // No record row is left, for instance because another range starts directly under the heading.
    if (CMAddrRow(range.last) == heading) DCLFail(c, kDCLErrOutputOverlap);
    // What still overlaps after the cuts starts at or above the heading row, where shortening the
    // output cannot help, so the run is refused before anything is written to the sheet.
    for (DCLTableEntry* t = q->tables; t; t = t->next)
        if (DCLTableRange(t, &table) && DCLOverlap(table, range)) DCLFail(c, kDCLErrOutputOverInput);
    for (uint32_t i = 0; i < c->count; ++i) {
        DCLQueryDef* other = c->array[i];
        if (other != q && !(other->options & kDCLRemoved) && other->outputReference &&
            DCLOverlap(*other->outputReference, range))
            DCLFail(c, kDCLErrOutputOverlap);
    }
    return range;
}

// A heading that the engine reads as a formula over the fields.
void EnterFormula(DCLContext* c, CMCellAddr cell, const char* text)
{
    CMUndefinedNamesScope fieldNames;
    uint32_t offset = 0;
    if (CMFormulaCompileStore(cell, text, &offset)) DCLFail(c, kDCLErrCompile, 1);
}

// The headings: the names the engine binds (display false), a computed field's formula and an
// aggregate over its field among them, or what the user sees.
void WriteHeadings(DCLContext* c, DCLQueryDef* q, const CMRefRecord& out, bool display)
{
    uint32_t width = CMAddrColumn(out.last) - CMAddrColumn(out.first) + 1;
    // The order of the branches matters: an alias wins over an aggregate, and an aggregate over a
    // computed text, but only for display. In the engine's form a field that is both computed and
    // aggregated is entered as computed.
    for (DCLFieldEntry* f = q->fields; f; f = f->next) {
        // Fields outside the output have position 0 and get no heading.
        if (!f->outputPosition || f->outputPosition > width) continue;
        const CMCellAddr cell = HeadingCell(out, f->outputPosition);
        const bool aggregated = (f->flags & kDCLFieldAggregated) && f->aggregate;
        char text[kDCLAliasRoom];
        if (display && (f->flags & kDCLFieldAliased)) {
            std::snprintf(text, sizeof text, "%s", f->alias);
        } else if (display && aggregated) {
            std::snprintf(text, sizeof text, "%s", f->aggregate);
        } else if (f->flags & kDCLFieldComputed) {
            DCLFullName(c, f, display ? 1 : 8, text, sizeof text);
            if (!display) {
                EnterFormula(c, cell, text);
                continue;
            }
        } else if (aggregated) {
            if (f->table->rangeName[0]) {
                EnterFormula(c, cell, f->aggregate);
                continue;
            }
            // A table known by its range text has no name that a formula could qualify with.
            char name[kDCLAliasRoom];
            DCLFullName(c, f, f->qualification, name, sizeof name);
            // Keeps the function part of the aggregate and puts the field's full name in place of
            // its argument: "@SUM(QTY)" with the full name "T.QTY" becomes "@SUM(T.QTY)". An
            // aggregate without a parenthesis is taken whole as the function.
            const char* open = std::strchr(f->aggregate, '(');
            int length = open ? int(open - f->aggregate) : int(std::strlen(f->aggregate));
            int n = std::snprintf(text, sizeof text, "%.*s(%s)", length, f->aggregate, name);
            // A cut formula would be wrong or fail to compile, so running out of room is an error
            // here, while display texts may simply be cut.
            if (n < 0 || uint32_t(n) >= sizeof text) DCLFail(c, kDCLErrTextRoom);
            EnterFormula(c, cell, text);
            continue;
        } else {
            DCLFullName(c, f, f->qualification, text, sizeof text);
        }
        if (uint32_t rc = CMPutLabel(cell, text, '\'')) DCLFail(c, kDCLErrCellStore, rc);
    }
}

// Sorts the records under the heading of the stored output range. That range must already be cut
// to the records found, otherwise empty rows would take part.
void Sort(DCLContext* c, DCLQueryDef* q)
{
    if (!(q->options & kDCLHasSortKeys)) return;
    if (!q->outputReference) DCLFail(c, kDCLErrSort);
    const CMRefRecord& out = *q->outputReference;
    std::vector<DCLFieldEntry*> keys(q->fieldCount);
    uint32_t n = 0;
    // Slot i holds the key with sort position i + 1, which puts the keys in priority order
    // whatever the order of the fields. Keys not in the output have no column to sort by and are
    // left out, and of two fields with the same position the later one in the list stays.
    for (DCLFieldEntry* f = q->fields; f; f = f->next)
        if ((f->flags & kDCLFieldSortKey) && f->sortPosition && f->sortPosition <= keys.size() &&
            f->outputPosition)
            keys[f->sortPosition - 1] = f, n = f->sortPosition > n ? f->sortPosition : n;
    std::vector<uint8_t> entries;
    for (uint32_t i = 0; i < n; ++i) {
        if (!keys[i]) continue;
        // Each key becomes a pair of bytes, the sheet column and the direction. With the output
        // starting in column 2, a field at output position 3 gives column 4.
        entries.push_back(uint8_t(CMAddrColumn(out.first) + keys[i]->outputPosition - 1));
        entries.push_back(keys[i]->sortDirection == 'A' ? 0 : kCMSortDescending);
    }
    if (entries.empty() || CMAddrRow(out.last) <= CMAddrRow(out.first)) return;
    CMRefRecord data = out;
    // The row is the low part of the address, so adding 1 steps over the heading, which must not
    // be sorted among the records.
    data.first += 1;
    const uint8_t* first = entries.data();
    if (uint32_t rc = CMDataSort(&data, &first, uint32_t(entries.size() / 2))) DCLFail(c, kDCLErrSort, rc);
}

// The engine's answer as the definition's run flags and the pending code: 0 success.
uint32_t MapResult(DCLContext* c, uint32_t r, uint32_t* flags)
{
    switch (r) {
    case 0:
        return 0;
    // A full output counts as success with flag 1 set: the records that fitted are kept, and the
    // caller goes on to sort them and write the headings.
    case kDBWarnOutputFull:
    case kDBErrOutputFull:
        *flags |= 1;
        DCLPostError(c, kDCLWarnOutputFull, *flags, r);
        return 0;
    // The nonzero return makes Run throw the code posted here, so the posting has to come first.
    case kDBErrNoField:
    case kDBErrCriteriaRows:
        DCLPostError(c, kDCLErrCompile, 0, r);
        return r;
    case kDBErrHeader:
    case kDBErrAmbiguous:
        DCLPostError(c, kDCLErrDuplicate, 0, r);
        return 0;
    default:
        DCLPostError(c, kDCLErrFailed, 0, r);
        return r;
    }
}

}  // namespace

namespace {

// Serves both filters through a pointer to member. The definition owns the matrix it is given: a
// different one replacing it deletes the old handle, while setting the same handle again leaves
// the matrix alive.
uint32_t SetMatrix(DCLContext* c, uint32_t DCLQueryDef::*place, uint32_t matrix)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        if (q->*place && q->*place != matrix) DQC_DeleteMatrix(&(q->*place));
        q->*place = matrix;
    });
}

}  // namespace

uint32_t DCLSetFilter(DCLContext* c, uint32_t matrix) { return SetMatrix(c, &DCLQueryDef::filter, matrix); }
uint32_t DCLSetJoinFilter(DCLContext* c, uint32_t matrix)
{
    return SetMatrix(c, &DCLQueryDef::joinFilter, matrix);
}

// Hands out the definition's own handle, not a copy of the matrix, so a later DCLSetFilter with
// another handle deletes what it refers to.
uint32_t DCLGetFilter(DCLContext* c, uint32_t* out)
{
    return DCLCall(c, [&] { *out = DCLCurrent(c)->filter; });
}

uint32_t DCLGetJoinFilter(DCLContext* c, uint32_t* out)
{
    return DCLCall(c, [&] { *out = DCLCurrent(c)->joinFilter; });
}

namespace {

// The run operations of the DCL entries.
enum : uint32_t { kRunExtract = 11, kRunModifyExtract = 15, kRunModifyReplace = 17 };

// The headings in display form, the formats captured before the next run, the in-output marks.
void AfterRun(DCLContext* c, DCLQueryDef* q, const CMRefRecord& out)
{
    WriteHeadings(c, q, out, true);
    q->options |= kDCLCaptureFormats;
    uint32_t width = CMAddrColumn(out.last) - CMAddrColumn(out.first) + 1;
    for (DCLFieldEntry* f = q->fields; f; f = f->next)
        f->inOutputRange = f->outputPosition && f->outputPosition <= width;
}

}  // namespace

// Each condition runs only if the one before it has not settled the table: one that already has an
// external reference is skipped, then resolving is tried, then attaching. The failure comes only
// when both attempts answer false.
void DCLResolveInputs(DCLContext* c, DCLQueryDef* q)
{
    for (DCLTableEntry* t = q->tables; t; t = t->next)
        if (t->kind == kCMRefAnalysisName && !(t->reference && DCLIsExternal(t->reference)) &&
            !DCLResolveTable(c, t) && !DCLAttachExternal(c, t))
            DCLFail(c, kDCLErrExternal);
}

namespace {

// An extract or a modify extract into the output range; the engine's result.
uint32_t Extract(DCLContext* c, DCLQueryDef* q, uint32_t operation)
{
    if (operation == kRunModifyExtract) DCLDropModify(c, nullptr);
    // Must come before the output range and the input list are built, since both work from the
    // tables as resolving leaves them.
    DCLResolveInputs(c, q);
    CMRefRecord out = OutputRange(c, q);
    // Copied now because the stored reference is overwritten after the run, and the old width is
    // needed to erase columns no longer used.
    const CMRefRecord before = *q->outputReference;
    q->options |= kDCLHeadingsWritten;
    WriteHeadings(c, q, out, false);
    uint32_t n = 0;
    for (DCLTableEntry* t = q->tables; t; t = t->next) n += t->reference != nullptr;
    if (!n) DCLFail(c, kDCLErrNoTables);
    // These four blocks are allocated rather than local because a kept modify extract refers to
    // them until its replace, long after this function has returned.
    auto* inputs = static_cast<CMRefRecord**>(DCLAlloc(c, (n + 1) * sizeof(CMRefRecord*)));
    auto* output = static_cast<CMRefRecord*>(DCLAlloc(c, sizeof(CMRefRecord)));
    auto* matrices = static_cast<DBCriteriaMatrices*>(DCLAlloc(c, sizeof(DBCriteriaMatrices)));
    auto* request = static_cast<DBQuery*>(DCLAlloc(c, sizeof(DBQuery)));
    n = 0;
    for (DCLTableEntry* t = q->tables; t; t = t->next)
        if (t->reference) inputs[n++] = t->reference;
    *output = out;
    *matrices = {q->filter, q->joinFilter, c, DCLFieldCallback};
    request->inputs = inputs;
    request->output = output;
    request->criteriaKind = kDBCriteriaMatrices;
    request->matrices = matrices;
    // A modify extract takes precedence over the unique option.
    uint8_t type = operation == kRunModifyExtract ? kDBQueryMatrixModifyExtract
                   : (q->options & kDCLUnique)    ? kDBQueryMatrixUnique
                                                  : kDBQueryMatrixExtract;
    uint32_t r = DBRunQueryOp(type, request);
    // Count and kept are read out now because DCLFreeModify below may release the request.
    uint32_t found = request->count;
    bool kept = operation == kRunModifyExtract && request->kept;
    // The blocks are handed to the context first, kept or not, so that DCLFreeModify is the one
    // place that releases them.
    c->modifyQuery = q;
    c->modifyRequest = request, c->modifyCriteria = matrices, c->modifyInputs = inputs,
    c->modifyOutput = output;
    if (!kept) DCLFreeModify(c);
    // Flag 2 says that some fields are not in the output. With 3 of 5 fields in it and the output
    // full, the flags end as 3.
    uint32_t flags = q->outputFieldCount < q->fieldCount ? 2 : 0;
    if (r == 0 || r == kDBWarnOutputFull || r == kDBErrOutputFull) {
        q->recordsFound = found;
        uint32_t heading = CMAddrRow(out.first);
        // With the heading in row 4, a range down to row 14 and 6 records found, the output now
        // ends in row 10. With no records only the heading row remains.
        if (heading + found < CMAddrRow(out.last))
            out.last = CMAddrMake(CMAddrColumn(out.last), heading + found, CMAddrSheet(out.last));
        *q->outputReference = out;
        q->output->tableText[0] = 0;
        DCLKeepRangeText(q->output);
        // Columns of the last output that the fields no longer take keep no old records.
        if (CMAddrColumn(before.last) > CMAddrColumn(out.last)) {
            // If the last output reached column 6 and this one ends in column 4, columns 5 and 6
            // are erased over the old output's rows, heading included.
            CMRefRecord gone = before;
            gone.first =
                CMAddrMake(CMAddrColumn(out.last) + 1, CMAddrRow(before.first), CMAddrSheet(before.first));
            if (uint32_t rc = CMRangeErase(&gone, nullptr, nullptr, 1)) DCLFail(c, kDCLErrCellStore, rc);
        }
    }
    uint32_t result = MapResult(c, r, &flags);
    // Leaving here keeps the previous run flags, and the headings stay in the form written for the
    // engine.
    if (result) return result;
    q->runFlags = flags;
    if (q->recordsFound) Sort(c, q);
    // The kept request still holds the uncut range, so it is given the range as shortened for the
    // later replace.
    if (kept) *c->modifyOutput = *q->outputReference;
    AfterRun(c, q, out);
    c->runOutput = out;
    return 0;
}

// Runs the current definition; 0, 1, or the engine's result, with the last-error record filled
// from the pending error in every case.
uint32_t Run(DCLContext* c, uint32_t operation)
{
    uint32_t result = 0;
    // Clears what an earlier call left pending, so that a failure reports this run's error.
    DCLPostError(c, 0, 0, 0);
    uint32_t failed = DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        if (operation != kRunModifyReplace) {
            result = Extract(c, q, operation);
        } else {
            // A replace works only on an extract kept for this same definition; switching to
            // another definition in between is refused.
            if (!c->modifyRequest || c->modifyQuery != q) DCLFail(c, kDCLErrFailed);
            c->modifyRequest->criteriaKind = kDBCriteriaMatricesModify;
            uint32_t r = DBQueryModifyReplace(c->modifyRequest);
            // One replace uses up the kept extract, whatever its result.
            DCLFreeModify(c);
            uint32_t flags = q->outputFieldCount < q->fieldCount ? 2 : 0;
            result = MapResult(c, r, &flags);
            if (!result) {
                q->runFlags = flags;
                AfterRun(c, q, *q->outputReference);
            }
        }
        // Throwing inside DCLCall sends an engine failure down the same path as DCLFail. The
        // engine's code survives in result, which is declared outside the lambda.
        if (result) TKThrow(c->pending.code);
    });
    if (!failed) DCLSetLastError(c, 0, 0, 0);
    // A check that throws before the engine answers leaves result at 0, which is reported as 1.
    return failed ? (result ? result : 1) : 0;
}

}  // namespace

uint32_t DCLExtract(DCLContext* c, uint32_t) { return Run(c, kRunExtract); }
uint32_t DCLModifyExtract(DCLContext* c) { return Run(c, kRunModifyExtract); }
uint32_t DCLModifyReplace(DCLContext* c) { return Run(c, kRunModifyReplace); }

// Updates need each output value to trace back to one record of one table, hence no computed or
// aggregated fields and no second table. A failed check leaves the option as it was, since it is
// set after the checks.
uint32_t DCLSetAllowsUpdates(DCLContext* c, uint32_t flag, uint32_t check)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        if (flag) {
            for (DCLFieldEntry* f = q->fields; f; f = f->next)
                if (f->flags & (kDCLFieldComputed | kDCLFieldAggregated)) DCLFail(c, kDCLErrUpdates);
            if (q->tableCount >= 2) DCLFail(c, kDCLErrTables);
            if (q->tables && (q->tables->kind == 7 || q->tables->kind == 8)) DCLFail(c, kDCLErrOtherFile);
            q->options |= kDCLAllowsUpdates;
        } else {
            if (check) DCLDropModify(c, q);
            q->options &= ~kDCLAllowsUpdates;
        }
        DCLRefreshViews(c, q);
    });
}

// The answer is 1 only if each check passes; otherwise it is 0 and the return code gives the
// reason. Tables of kind kCMRefAnalysisName skip the range check, and the fields are not looked
// at.
uint32_t DCLCanUpdate(DCLContext* c, uint32_t* out)
{
    *out = 0;
    uint32_t rc = DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        if (q->tableCount >= 2) DCLFail(c, kDCLErrTables);
        const DCLTableEntry* t = q->tables;
        if (!t || !t->reference) DCLFail(c, kDCLErrNoTables);
        if (t->kind == 7 || t->kind == 8) DCLFail(c, kDCLErrOtherFile);
        CMRefRecord range;
        if (t->kind != kCMRefAnalysisName &&
            (!DCLTableRange(t, &range) ||
             !CMAddrIsValid(CMAddrColumn(range.last), CMAddrRow(range.last), CMAddrSheet(range.last))))
            DCLFail(c, kDCLErrOutsideSheet);
    });
    *out = rc == 0;
    return rc;
}

// Sorts the existing output again without running the query. A definition without sort keys
// succeeds with nothing moved.
uint32_t DCLSortOutput(DCLContext* c)
{
    DCLPostError(c, 0, 0, 0);
    uint32_t failed = DCLCall(c, [&] { Sort(c, DCLCurrent(c)); });
    if (!failed) DCLSetLastError(c, 0, 0, 0);
    return failed;
}

uint32_t DCLGetOutputRange(DCLContext* c, CMRefRecord* out)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        if (!q->outputReference) DCLFail(c, kDCLErrNotFound);
        *out = *q->outputReference;
    });
}
