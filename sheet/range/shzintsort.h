// One-click sort of a range (the Range trait's ZintSort, 0x01181514): the table around the
// selected cell or column sorted by that column, its header rows found from the table's shape.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class TDcRange;

// A single cell sorts the table around it below its header rows (the sort block finder's); a
// column of several rows sorts the rows of its block with no header row. Any other shape
// reports 0x8006C116 (raised) before anything changes. The document's sort keys are reset to
// the one key, ascending; its header preset is back to its old value afterwards, on every way out.
void SHRangeZintSort(TDcRange* range);
