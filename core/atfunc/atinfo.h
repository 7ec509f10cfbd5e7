// Information @functions: a cell answered by keyword (its address, contents, type, format,
// font, alignment, borders, fill, protection and dimensions, its sheet and file), and the
// application and its files (a published value, whether a file is open, the range name of a
// cell, a link to another application), with the settings accessors that other bodies use.
// Each body takes its argument count, the arguments on the value stack, and leaves one result.
#pragma once

#include "core/cellmgr/cmaddr.h"

#include <cstdint>

// Cell information by keyword (opcodes 79, 108, extended 378 to 380).
void AtCellInfo(int32_t count);  // keyword: of the active document's cell pointer
void AtRangeInfo(int32_t count);  // keyword, reference: of the reference's first cell
void AtSheetOfRange(int32_t count);  // reference: its sheet's number in its file, from 1
void AtColumnOfRange(int32_t count);  // reference: its column's number, from 1
void AtRowOfRange(int32_t count);  // reference: its row's number, from 1
// The keyword text on top replaced by its answer for the cell at a global address; ERR for a
// word that is no information keyword.
void AtInfoDispatch(CMCellAddr cell);
// The keyword index (0..43) of the dispatch running now; the handlers that several keywords
// share read it to choose their variant.
extern int32_t gATInfoKeyword;

// Workbook and application information (opcode 124, extended 244, 267, 269).
void AtNamedValue(int32_t count);  // name: the value the application publishes under it
void AtFileIsOpen(int32_t count);  // file name [, 0 open or 1 exists on disk]: 1 or 0
void AtRangeNameOfCell(int32_t count);  // a cell: the first range name whose range holds it
void AtOleLink(int32_t count);  // three or four texts, up to three counts: the link's value

// The settings: their decimal separator (1 with the text and its length, valid until the next
// call; 0 when there are no settings), the same through the number-format service, and their
// country (0 without settings).
uint32_t AtPrefsDecimalSeparator(const char** text, uint32_t* length);
void AtDecimalSeparator(const char** text, uint32_t* length);
int32_t AtPrefsCountry();
