// The rows of worksheet tables: a row's fields loaded into transfer elements and tested, a
// record written into an output row, the table around a single cell, and the range helpers of
// the query operations.
#include "core/dbase/dbcrit_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmnames.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkframe.h"

#include <cstring>

namespace {

// Moves values between worksheet cells and transfer elements and works out which cells a table
// covers. DBSheetScanRows loads the elements that its map names from one row after another and
// stops at the first row whose filter passes. DBSheetWriteRecord goes the other way, storing
// output elements, with their formats, into the cursor's current row. Formats, styles and the
// current cell are reached through the service table held here, and each wrapper has a fallback
// for a missing table or entry. The range helpers grow a single cell to its table, test ranges for
// overlap and move a range's last row.
const DBCellServices* gCells = nullptr;

// Replaces whatever the element held with the cell's value. Text is borrowed: the element points
// at the view's characters and is marked not owned, so nothing frees it later. Owned text from an
// earlier value has to go first, before its pointer is overwritten.
void Load(DBXElem* e, CMCellAddr a)
{
    CMCellView v;
    CMCellViewAt(a, &v);
    if (e->owned) TKMemFree(const_cast<char*>(e->text));
    e->owned = false;
    e->text = nullptr;
    e->number = 0;
    switch (v.kind) {
    case kCMViewNumber:
    case kCMViewPacked:
    case kCMViewShortPacked: {
        double x = 0;
        FMCellViewNumber(v, &x);
        // A number can itself encode an error or NA. Such a value becomes the matching type with
        // number 0, so the coded double is not taken for a figure.
        uint8_t err = FMNumberErrKind(x);
        e->type = err == kFMTagErr ? kDBValueErr : err == kFMTagNA ? kDBValueNA : kDBValueNumber;
        e->number = err ? 0 : x;
        break;
    }
    case kCMViewLabel:
        // The label record: its prefix, then the text.
        e->type = kDBValueLabel;
        // The prefix byte lies just before the text, so stepping back one character makes it the
        // first character of the element's label. StoreElem splits it off again.
        e->text = v.text - 1;
        break;
    case kCMViewString:
        e->type = kDBValueText;
        e->text = v.text;
        break;
    case kCMViewErr:
        e->type = kDBValueErr;
        break;
    case kCMViewNA:
        e->type = kDBValueNA;
        break;
    default:
        e->type = kDBValueBlank;
        break;
    }
    // The source cell is remembered so that DBSheetWriteRecord can copy its style as well as its
    // format code.
    e->cell = a;
    e->formatFromCell = true;
}

// The inverse of Load. A label such as 'abc is stored as the text abc with prefix ', null text is
// stored as an empty string, and a type without a case of its own is stored as an error.
uint32_t StoreElem(const DBXElem& e, CMCellAddr a)
{
    CMCellView v{};
    uint8_t prefix = 0;
    switch (e.type) {
    case kDBValueNumber:
        v.kind = kCMViewNumber;
        v.number = e.number;
        break;
    case kDBValueLabel:
        v.kind = kCMViewLabel;
        v.text = e.text ? e.text + 1 : "";
        prefix = e.text ? uint8_t(e.text[0]) : 0;
        break;
    case kDBValueText:
    case kDBValueRaw:
        v.kind = kCMViewString;
        v.text = e.text ? e.text : "";
        break;
    case kDBValueBlank:
        v.kind = kCMViewAbsent;
        break;
    case kDBValueNA:
        v.kind = kCMViewNA;
        break;
    default:
        v.kind = kCMViewErr;
        break;
    }
    return CMStoreCellValue(a, &v, prefix, 0);
}

bool Blank(CMCellAddr a)
{
    CMCellView v;
    CMCellViewAt(a, &v);
    return v.kind == kCMViewAbsent || v.kind == kCMViewBlank;
}

}  // namespace

// Keeps the pointer, not a copy, so the table must outlive its use. Null brings back the
// fallbacks: cell 0 and file 0, no format, format class 0, and setters that do nothing.
void DBSetCellServices(const DBCellServices* services) { gCells = services; }

void DBCurrentCell(CMCellAddr* cell, int16_t* file)
{
    *cell = 0;
    *file = 0;
    if (gCells && gCells->currentCell) gCells->currentCell(cell, file);
}

uint32_t DBCellFormat(CMCellAddr a)
{
    return gCells && gCells->cellFormat ? gCells->cellFormat(a) : kDBNoFormat;
}

uint32_t DBFormatClass(uint32_t code)
{
    return code != kDBNoFormat && gCells && gCells->formatClass ? gCells->formatClass(code) : 0;
}

namespace {

// The cell steps cells from the first along a column (direction 0), a row (1) or the sheets (2).
CMCellAddr StepCell(CMCellAddr first, uint32_t steps, uint32_t direction)
{
    return direction == 0   ? CMAddrMake(CMAddrColumn(first), CMAddrRow(first) + steps, CMAddrSheet(first))
           : direction == 1 ? CMAddrMake(CMAddrColumn(first) + steps, CMAddrRow(first), CMAddrSheet(first))
                            : CMAddrMake(CMAddrColumn(first), CMAddrRow(first), CMAddrSheet(first) + steps);
}

}  // namespace

void DBCellFormats(CMCellAddr first, uint32_t count, uint32_t* codes, uint32_t direction)
{
    for (uint32_t i = 0; i < count; ++i) codes[i] = DBCellFormat(StepCell(first, i, direction));
}

void DBSetCellFormats(CMCellAddr first, uint32_t count, uint32_t code, uint32_t direction)
{
    if (!gCells || !gCells->setCellFormat) return;
    for (uint32_t i = 0; i < count; ++i) gCells->setCellFormat(StepCell(first, i, direction), code);
}

// Format 0 copies no style, although DBSheetWriteRecord still sets that code on the target cell.
void DBCopyCellStyle(CMCellAddr target, CMCellAddr source, uint32_t format)
{
    if (format == 0 || format == kDBNoFormat || !gCells || !gCells->copyCellStyle) return;
    gCells->copyCellStyle(target, source);
}

// Finds the element's field in the cursor's own table. The preferred side wins if it belongs to
// this table, then the other side; failing both, the preferred reference's id, or the other's if
// it is null, is looked up in the table. Null means the element has no reference or the lookup
// found none.
DBFieldRef* DBSheetFieldOf(const DBCursor* c, const DBXElem& e, bool targetFirst)
{
    DBFieldRef* first = targetFirst ? e.target : e.source;
    DBFieldRef* second = targetFirst ? e.source : e.target;
    if (first && first->relation == c->relation) return first;
    if (second && second->relation == c->relation) return second;
    const DBFieldRef* any = first ? first : second;
    return any ? DBFindFieldRef(nullptr, any->id, c->relation) : nullptr;
}

// Both bounds are inclusive and step may be negative. Returns the first row that reaches the map's
// end entry, or to + step if none does: scanning 1 to 9 by 1 without a match gives 10.
int32_t DBSheetScanRows(DBCursor* c, int32_t from, int32_t to, int32_t step, const DBMapEntry* map)
{
    for (int32_t row = from; step > 0 ? row <= to : row >= to; row += step) {
        gDBRun.recordOffset = row;
        bool passed = true;
        for (const DBMapEntry* m = map; passed; ++m) {
            if (m->mode == kDBMapEnd) return row;
            // Entries run in order, so a filter sees only the elements loaded before it. A failed
            // filter skips the rest of the row's entries, which spares loading cells of rejected
            // rows.
            if (m->mode == kDBMapFilter) {
                passed = !c->filter || c->filter(c);
                continue;
            }
            DBXElem* e = m->elem;
            if (gDBRun.modifyReplace && !(e->flags & kDBFieldOutput)) continue;
            // The row is the low 16 bits of a cell address, so adding it to the entry's base cell
            // moves down the column.
            CMCellAddr a = m->cell + uint32_t(row);
            e->format = kDBNoFormat;
            Load(e, a);
            if (m->mode == kDBMapCellFormat && (e->flags & kDBFieldOutput)) e->format = DBCellFormat(a);
        }
    }
    return to + step;
}

uint32_t DBSheetWriteRecord(DBCursor* c)
{
    if (c->current < 0) return kDBErrNotStarted;
    TKChunkIter it;
    DBChunkIterBegin(c->fields, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it))) {
        if (!(e->flags & kDBFieldOutput)) continue;
        DBFieldRef* f = DBSheetFieldOf(c, *e, true);
        if (!f) continue;
        // The row is the sum of three parts: a range starting at row 4, current record 2 and row
        // offset 1 give row 7.
        CMCellAddr a = CMAddrMake(CMAddrColumn(c->range.first) + f->column,
                                  uint32_t(int32_t(CMAddrRow(c->range.first)) + c->current + f->rowOffset),
                                  CMAddrSheet(c->range.first));
        uint32_t rc;
        if (DBElemPlain(*e)) {
            rc = StoreElem(*e, a);
            // The value keeps the look it had in its table.
            if (!rc && e->format != kDBNoFormat) {
                // The style is copied first, so the format code set next is the one that stands.
                if (e->formatFromCell) DBCopyCellStyle(a, e->cell, e->format);
                DBSetCellFormats(a, 1, e->format, 0);
            }
        } else {
            if (e->flags < 8)
                FMEvalFormula(e->formula);
            else
                DBAggregateValue(*e);
            // Either evaluation leaves its result on top of the evaluator stack, from where it is
            // stored.
            rc = CMStoreTopInCell(a);
        }
        if (rc) TKThrow(rc);
    }
    // Owned texts are released in a second pass, which also reaches output elements skipped above
    // for having no field in this table. The two modify-extract query types keep their texts after
    // the call.
    if (gDBRun.type != kDBQueryModifyExtract && gDBRun.type != kDBQueryMatrixModifyExtract) {
        DBChunkIterBegin(c->fields, &it);
        while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it)))
            if (e->owned && DBElemPlain(*e) && (e->flags & kDBFieldOutput)) {
                TKMemFree(const_cast<char*>(e->text));
                e->text = nullptr;
                e->owned = false;
            }
    }
    return 0;
}

// A range that cannot be resolved is passed on unchanged and one of several cells is only put in
// order; a single cell is grown to the table around it.
void DBTableExtent(const CMRefRecord* range, CMRefRecord* out)
{
    CMRefRecord r;
    if (CMRefResolve(range, &r, 0)) {
        *out = *range;
        return;
    }
    CMRangeOrder(&r);
    if (r.first != r.last) {
        *out = r;
        return;
    }
    uint32_t sheet = CMAddrSheet(r.first), col = CMAddrColumn(r.first), row = CMAddrRow(r.first);
    // Up and down along the column: two blank cells in a row end the table.
    auto edge = [&](int32_t step, uint32_t bound) {
        if (row == bound) return row;
        uint32_t pending = 0;
        for (int32_t at = int32_t(row) + step;; at += step) {
            if (Blank(CMAddrMake(col, uint32_t(at), sheet))) {
                // Steps back over both blanks: from row 5 with rows 6 and 7 blank, at is 7 and the
                // result is 5. One blank row alone stays inside the table.
                if (++pending == 2) return uint32_t(at - 2 * step);
            } else {
                pending = 0;
            }
            // At the sheet's edge a single trailing blank is taken off again, so a blank row 0
            // gives 1 as the top.
            if (uint32_t(at) == bound)
                return uint32_t(step < 0 ? int32_t(bound) + int32_t(pending)
                                         : int32_t(bound) - int32_t(pending));
        }
    };
    uint32_t top = edge(-1, 0), bottom = edge(1, 65535);
    // Sideways one blank column ends the table, judged over the rows top to bottom just found, so
    // the rows must be settled first.
    auto columnBlank = [&](uint32_t c) {
        for (uint32_t at = top; at <= bottom; ++at)
            if (!Blank(CMAddrMake(c, at, sheet))) return false;
        return true;
    };
    uint32_t left = col, right = col;
    while (left > 0 && !columnBlank(left - 1)) --left;
    while (right < 255 && !columnBlank(right + 1)) ++right;
    CMRefMakeRange(out, CMAddrMake(left, top, sheet), CMAddrMake(right, bottom, sheet));
}

bool DBRangesOverlap(const CMRefRecord* a, const CMRefRecord* b)
{
    if (!a || !b || CMRefIsNotRange(a) || CMRefIsNotRange(b)) return false;
    CMRefRecord x, y;
    if (CMRefResolve(a, &x, 0) || CMRefResolve(b, &y, 0)) return false;
    CMRangeOrder(&x);
    CMRangeOrder(&y);
    uint32_t box[6] = {CMAddrRow(y.first), CMAddrColumn(y.first), CMAddrSheet(y.first),
                       CMAddrRow(y.last),  CMAddrColumn(y.last),  CMAddrSheet(y.last)};
    return CMRefOverlaps(&x, box) != 0;
}

// Moves the last row by rows, which may be negative, and fails before changing anything if it
// would pass row 65535 or rise above the first row. With first row 5 and last row 10, -3 gives 7
// and -6 is refused.
uint32_t DBAdjustRange(CMRefRecord* range, CMRefRecord* reference, int32_t rows)
{
    int32_t last = int32_t(CMAddrRow(range->last)) + rows;
    if (last > 65535 || last < int32_t(CMAddrRow(range->first))) return kCMRefErrIterDone;
    range->last = (range->last & 0xFFFF0000u) | uint32_t(last);
    if (!reference) return 0;
    uint8_t kind = CMRefKind(reference);
    if (kind == kCMRefCell || kind == kCMRefPlainRange) {
        int32_t own = int32_t(CMAddrRow(reference->last)) + rows;
        if (own >= 0 && own <= 65535) reference->last = (reference->last & 0xFFFF0000u) | uint32_t(own);
    } else if (kind == kCMRefName) {
        // A range name is defined again over the table's new extent.
        if (const char* text = CMRefFindName(reference, 0)) {
            CMRefRecord r;
            CMRefMakeRange(&r, range->first, range->last);
            CMRefHandle handle = 0;
            char* name = DBStrDup(0, text);
            uint32_t rc = CMNameDefine(name, &r, CMRefFileId(reference), &handle, 1);
            TKMemFree(name);
            if (rc) return rc;
        }
    }
    return 0;
}
