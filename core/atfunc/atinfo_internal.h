// The keyword handlers of the cell information @functions and what they share. Each handler
// pushes exactly one result for the cell at a global address.
#pragma once

#include "core/atfunc/atinfoservices.h"
#include "core/cellmgr/cmaddr.h"

#include <cstdint>

using ATInfoHandler = void (*)(CMCellAddr cell);

// The keywords that code names: their indexes in the table.
enum : int32_t {
    kATKeywordColumn = 6,
    kATKeywordCoordinate = 9,
    kATKeywordFormulaType = 16,
    kATKeywordParentheses = 23,
    kATKeywordRow = 31,
    kATKeywordSheet = 32,
    kATKeywordFormulaDataType = 39,
};

// Keywords answered from the cell store and the engine (atinfocell.cpp).
void AtInfoAddress(CMCellAddr cell);  // 1, 9: absolute address, 9 always with its sheet part
void AtInfoColumn(CMCellAddr cell);  // 6
void AtInfoContents(CMCellAddr cell);  // 8
void AtInfoCellType(CMCellAddr cell);  // 10, 38 the value's type; 16, 39 the formula's
void AtInfoFileDate(CMCellAddr cell);  // 11
void AtInfoFileName(CMCellAddr cell);  // 12
void AtInfoPrefix(CMCellAddr cell);  // 26
void AtInfoRow(CMCellAddr cell);  // 31
void AtInfoSheet(CMCellAddr cell);  // 32
void AtInfoSheetName(CMCellAddr cell);  // 33
void AtInfoValueKind(CMCellAddr cell);  // 37
// Keywords answered by a property of the worksheet range object, chosen by the keyword: 0, 2
// to 5, 13, 14, 17 to 22, 24, 25, 27 to 30, 34 to 36 and 40 to 43 (atinforange.cpp).
void AtInfoRangeProperty(CMCellAddr cell);
// Keywords answered by the owning worksheet's format codes (atinfoformat.cpp).
void AtInfoFormatBit(CMCellAddr cell);  // 7 the colour bit, 23 the parentheses bit
void AtInfoFormatText(CMCellAddr cell);  // 15

// A typed value that a range or a document fills in, cleared when it goes out of scope, also
// when an error raised inside leaves it.
struct ATValue {
    TKValue value;
    ATValue() { TKValueInitRecord(&value); }
    ~ATValue() { TKValueClear(&value); }
    ATValue(const ATValue&) = delete;
    ATValue& operator=(const ATValue&) = delete;
};

// Runs ask on the worksheet range object made over the cell for this call, and releases it. ERR
// in place of the answer when no object can be made, or when making or asking it raises.
void ATWithCellRange(CMCellAddr cell, void (*ask)(ATcSheetRange* range));
// Pushes the text of a resource string; ERR when the language module lacks it.
void ATPushResourceText(uint32_t id);
// The file that holds a global sheet (-1 for none), and in *inFile (when asked) the sheet counted
// in that file.
int16_t ATFileOfSheet(uint32_t sheet, uint32_t* inFile = nullptr);
