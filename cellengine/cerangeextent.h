// Questions on the corners of range objects and small tests on six-word extents
// {first column, row, sheet, last column, row, sheet} and reference records: counts, the corners
// in the order they were given, containment and overlap, and the walk over a range's cells.
#pragma once

#include "cellengine/cerange.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

// Counts over the normalised extent (refreshing the cache).
uint32_t CERangeColCount(RGcRange* range);
uint32_t CERangeRowCount(RGcRange* range);
uint32_t CERangeSheetCount(RGcRange* range);
// Corners in the range's own order (refreshing the cache in that order).
uint16_t CERangeFirstColumn(RGcRange* range);
uint16_t CERangeLastColumn(RGcRange* range);
uint16_t CERangeFirstRow(RGcRange* range);
uint16_t CERangeLastRow(RGcRange* range);
uint32_t CERangeRowsInside(RGcRange* range, uint32_t a, uint32_t b);  // 1 when both rows lie in it
uint32_t CERangeColumnsInside(RGcRange* range, uint32_t a, uint32_t b);
uint32_t CERangeEquals(RGcRange* range, const uint16_t extent[6]);  // the normalised extent is it
// 1 when b lies inside a on all three axes.
uint32_t CERangeContains(const CMRefRecord* a, const CMRefRecord* b);
// 1 when the range meets {first sheet, last sheet, first column, last column, first row, last row}.
uint32_t CERangeOverlaps(RGcRange* range, const uint32_t box[6]);
uint32_t CEExtentOverlaps(const uint16_t a[6], const uint16_t b[6]);
uint32_t CEExtentCornersInside(const uint16_t a[6], const uint16_t b[6]);  // a corner of a lies in b
uint32_t CEExtentBothCornersInside(const uint16_t a[6], const uint16_t b[6]);
void CEExtentNormalise(uint16_t extent[6]);  // per axis the smaller first

// A used cell of a range walk: its column, its sheet counted from its file's first sheet and its
// packed address (global sheet).
struct CERangeCell {
    uint16_t column;
    uint16_t sheet;
    CMCellAddr address;
};
// The caller of a range walk; a non-zero answer stops the walk and is returned.
class CERangeVisitor {
public:
    virtual uint32_t VisitCell(const CERangeCell& cell) = 0;

protected:
    ~CERangeVisitor() = default;
};
// Walks the used cells of the range (the range holds the visitor meanwhile; the store's visit
// flags as option): the resolution error, else 0 or the visitor's answer that stopped it.
uint32_t RGRangeForEachCell(RGcRange* range, CERangeVisitor* visitor, uint32_t option);
