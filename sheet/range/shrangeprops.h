// The Range trait (0x01181400) as scripts, dialogs and the info box see it: its twenty
// properties, served by five handlers, and its methods by member number; the reader that
// answers a row, column, format or style property of a range of many rows, columns and sheets
// with one value and says whether it holds for the whole range.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class SHcMVDS;
class TDcRange;
struct CEDocument;
struct SHCellRange;

// The property handlers of the trait.
enum : uint8_t {
    kSHRangeHandlerDimensions = 1,  // row, column, format and style settings
    kSHRangeHandlerHidden = 2,  // IsHidden
    kSHRangeHandlerCorners = 3,  // the four corner coordinates
    kSHRangeHandlerContents = 4,  // Contents and CellDisplay
    kSHRangeHandlerName = 5,  // RangeName
};

// The handler that serves a property of the trait (0 for an id that is none of its).
uint8_t SHRangeHandlerOf(uint32_t id);
// SHGetRangeDimProperty (ordinal 142): the value of one of the dimension handler's properties
// for the whole range, flags byte 8 when it does not hold for every row, column or cell; the
// row height and column width also mark their state word (bit 3 set, bit 2 clear) when some
// of the rows keep their height and others do not (columns: own widths); EnclosingTable gives
// a new range (held by the value) over the block of data around the range. Other ids leave
// the value as it was.
void SHGetRangeDimProperty(TDcRange* range, TKValue* value, uint32_t id);
// The Range trait's member call: properties to their handler, methods by member number. A
// set or a method that is not served raises kTKErrNotSupported.
void SHRangeTraitInvoke(TDcRange* range, TKMemberCall& call);
// The value given a range object over a block of the document (held while the document keeps
// its ranges), and the same for a worksheet's block (the worksheet's ActiveCell hook).
void SHRangeValueOver(CEDocument* doc, const uint16_t block[6], TKValue* value);
void SHCellRangeValue(SHcMVDS* ws, const SHCellRange& block, TKValue* value);
// Marks a value as one that may not change: bit 3 of its state word set, bit 2 cleared.
void SHValueMarkReadOnly(TKValue* value);
