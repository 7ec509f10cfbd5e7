// The commands of a range object: rows and columns inserted and deleted over it, its cells
// copied, moved, transposed, filled from its first cell, linked to another range, recalculated
// and erased, sorted, its first column parsed by format lines, one cell of it as a range object, and
// the range names that name it, and the database queries over it. Each command sends its document's structure events around a
// structural change (a listener's answer to the event before it stops the command and is
// returned); failures of the store are reported (CEReportError raises them).
#pragma once

#include "cellengine/cenamelist.h"
#include "cellengine/cerange.h"
#include "core/formula/fmcellvalue.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

// Columns or rows over the range: flag 0 whole columns or rows, else the range's cells only.
uint32_t RGRangeInsertColumns(RGcRange* range, uint32_t flag);
uint32_t RGRangeInsertRows(RGcRange* range, uint32_t flag);
uint32_t RGRangeDeleteColumns(RGcRange* range, uint32_t flag);
uint32_t RGRangeDeleteRows(RGcRange* range, uint32_t flag);

// The range's cells into the target range (with option also the third cell layer).
void RGRangeCopyTo(RGcRange* range, RGcRange* target, bool option);
// The same with the values of its formulas, brought up to date first.
void RGRangeCopyToRecalc(RGcRange* range, RGcRange* target, bool option);
// The cells moved to the target: its first corner takes the block; references follow them.
uint32_t RGRangeMoveTo(RGcRange* range, RGcRange* target, bool option);
// The move and copy commands by id (kRGCmdMoveTo, kRGCmdCopyTo) with the engine's own cells
// only; a listener's answer that stops the move is raised. kTKErrBadArgument without a target.
void RGRangeRunCommand(RGcRange* range, TKMemberCall& call);
// The range object that a command's argument holds, or null.
RGcRange* RGRangeOfArgument(const TKValue* argument);
// Rows with columns (mode 0), columns with sheets (1) or rows with sheets (2) into the target;
// a mode counts only when one of the ranges spans sheets.
void RGRangeTranspose(RGcRange* range, RGcRange* target, uint32_t mode);
// The first cell copied over the whole range; with the worksheet's ranges served, the first
// cell's worksheet range then runs its copy command into the range.
void RGRangeFillFromFirst(RGcRange* range);
// Every cell of the range gets the formula "+" and the address of the source's cell at the same
// place, absolute unless relative; 0x8006c106 when the range leaves its file.
void RGRangePasteLink(RGcRange* range, RGcRange* source, uint32_t relative);
// The range's formulas evaluated (mode 1 every formula, else the used cells), then its
// registrations told.
void RGRangeRecalc(RGcRange* range, uint32_t mode);
// Today's date entered into the document's current cell: its number format becomes the
// catalogue's date entry 110, then today's serial is entered as typed text (general format).
void RGRangeStampNow(TKcObject* document);
// Option bit 0 the contents, bit 4 the cells' flags too; range notices suspended when asked.
void RGRangeErase(RGcRange* range, uint32_t options, uint32_t suspend);
// The cell at the indexes inside the range as a new range object; 0x800cc10a beyond the range.
RGcRange* RGRangeCellAt(RGcRange* range, uint32_t row, uint32_t column, uint32_t sheet);
// The labels of the range's first column split into the output range by the format line; a
// first cell that is not the format line gets it as a '|' label in a row inserted above, the
// range growing by that row. 0x800cc107 for a range that does not resolve, 0x800bc145 for a
// first cell without a text, 0x800bc124 for a format line that is empty or not valid.
void RGRangeParseText(RGcRange* range, RGcRange* output, const char* format);
// The format line made from the label of the range's first cell, as a text value.
void RGRangeParseFormat(RGcRange* range, uint32_t option, TKValue* out);
// The first cell's value into out; 0 when it is a text that is a valid format line, else
// 0x800bc143 for no text or the check's code (nothing is reported).
uint32_t RGRangeCheckFormatLine(RGcRange* range, CECellValue* out);
// The rows of the range (of the document's current data range when the range is one cell)
// sorted by the document's numbered items as keys (each item's flag: descending), below the
// header rows its settings give; the sorted range becomes the current data range. Nothing
// without keys; 0x800cc12b for a range or key that does not resolve, 0x800cc103 for a missing
// key, 0x800cc11d for a key outside the range, 0x800cc133 for header rows that leave none.
void RGRangeSort(RGcRange* range);
// The range's own rows sorted by the document's numbered items as keys, with no header rows and
// no data range in place of one cell; the same refusals, and nothing without keys.
void RGRangeSortRows(RGcRange* range);

// The records of the range, a table under its headings, that the criteria text (a formula over
// the headings' names) chooses: deleted, or found as one collection of range objects, a record
// each, that becomes the selection (out: the collection, or null for none found). The
// document's query manager makes the query that reads the names and takes it away again;
// kTKErrNoInterface without a query tool.
void RGRangeDatabaseRun(RGcRange* range, const char* criteria);
void RGRangeQuery(RGcRange* range, const char* criteria, TKValue* out);
