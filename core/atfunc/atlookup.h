// Lookup and reference @functions: a table searched for a key, a cell of a range by offsets,
// the numbers of columns, rows and sheets of a range, the test of a reference, address text, the
// reference a text names and the tests of the scripting side. Offsets count from 0. Each body
// takes its argument count and leaves one result.
#pragma once

#include <cstdint>

void AtLookupVertical(int32_t count);  // key, range, column offset: that cell of the found row
void AtLookupHorizontal(int32_t count);  // key, range, row offset: that cell of the found column
void AtRangeCellAt(int32_t count);  // range, column, row [, sheet]: the cell at those offsets
void AtRangeColumns(int32_t count);  // range: its columns
void AtRangeRows(int32_t count);  // range: its rows
void AtRangeSheets(int32_t count);  // range: its sheets
void AtIsValidReference(int32_t count);  // value: 1 a usable reference, 0 not, ERR its file is not loaded
void AtAddressText(int32_t count);  // sheet, column, row, kind 1..8: the address with its dollar signs
void AtIndirectRef(int32_t count);  // text: the value of the cell it names, or the range
void AtScriptCommandTest(int32_t count);  // text: 1 when the scripting command answers, else 0
void AtScriptNameTest(int32_t count);  // text: 1 when an add-in @function has that name, else 0
