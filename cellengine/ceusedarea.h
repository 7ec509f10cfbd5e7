// The used area of a range's file: from a start position, the last used cell of a sheet, of a
// row or of the whole file, or the next used cell down a column or along a row.
#pragma once

#include <cstdint>

class RGcRange;

// Kinds of the question; positions are {column a, row start, sheet b} of the range's file.
enum : uint16_t {
    kCEUsedSheet = 0,  // the greatest used column and row of sheet b ({0, 0} when it is empty)
    kCEUsedRowEnd = 1,  // the last used column of row start (0 in an empty row)
    kCEUsedBelow = 2,  // the first used row below start in column a (65535 when there is none)
    kCEUsedRight = 3,  // the first used column right of a in row start (255 when there is none)
    kCEUsedFile = 9,  // the greatest used column and row over the file, and its last sheet with cells
};

// The answer {column, row, sheet} in out: 0; 0x803FC170 for a kind it does not know or a
// position outside the file, out untouched.
uint32_t CERangeUsedArea(RGcRange* range, uint16_t start, uint16_t a, uint16_t b, uint16_t kind,
                         uint16_t out[3]);
