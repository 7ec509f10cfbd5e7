// The two chains of the anchor list as one axis description, so that every walk is written
// once for columns and rows, and the sizes of a worksheet's columns or rows as they place
// anchors.
#pragma once

#include "draw/drsheetanchor.h"
#include "sheet/model/shdimlist.h"

#include <cstdint>

struct SHAnchorAxis {
    bool rows;
    int32_t TKcAnchor::*place;  // x or y
    uint32_t TDcAnchor::*index;  // column or row
    uint32_t TDcAnchor::*fraction;
    TDcAnchor* TDcAnchor::*next;
    TDcAnchor* TDcAnchor::*prev;
    TDcAnchor* SHcAnchorList::*head;
    TDcAnchor* SHcAnchorList::*tail;
    TDcAnchor* SHcAnchorList::*cursor;
    uint32_t maxIndex;
    uint32_t leadEdge;  // left or top: kept at or after the low bound
    uint32_t trailEdge;  // right or bottom: kept at or before the high bound
    uint32_t hiddenMark;
    int32_t DRRect::*low;
    int32_t DRRect::*high;
};

inline constexpr SHAnchorAxis kSHColumnAxis{false,
                                            &TKcAnchor::x,
                                            &TDcAnchor::column,
                                            &TDcAnchor::xFraction,
                                            &TDcAnchor::nextInColumns,
                                            &TDcAnchor::prevInColumns,
                                            &SHcAnchorList::columnHead,
                                            &SHcAnchorList::columnTail,
                                            &SHcAnchorList::columnCursor,
                                            kSHAnchorMaxColumn,
                                            kSHAnchorLeft,
                                            kSHAnchorRight,
                                            kSHAnchorInHiddenColumns,
                                            &DRRect::left,
                                            &DRRect::right};
inline constexpr SHAnchorAxis kSHRowAxis{true,
                                         &TKcAnchor::y,
                                         &TDcAnchor::row,
                                         &TDcAnchor::yFraction,
                                         &TDcAnchor::nextInRows,
                                         &TDcAnchor::prevInRows,
                                         &SHcAnchorList::rowHead,
                                         &SHcAnchorList::rowTail,
                                         &SHcAnchorList::rowCursor,
                                         kSHAnchorMaxRow,
                                         kSHAnchorTop,
                                         kSHAnchorBottom,
                                         kSHAnchorInHiddenRows,
                                         &DRRect::top,
                                         &DRRect::bottom};

// The sizes of one axis of the worksheet's current sheet.
class SHAnchorSizes {
public:
    SHAnchorSizes(SHcAnchorList* list, const SHAnchorAxis& axis, WGLHCTX context);
    int32_t Size(uint32_t index);  // 0 past the list and for hidden entries not shown
    int32_t Before(uint32_t index);  // the total of the entries before it
    bool Hidden(uint32_t index);  // hidden (flags 0x120000), unless the list shows hidden entries
    // The place of an index's fraction: the entries before it and the share of its own.
    int32_t PlaceOf(uint32_t index, uint32_t fraction)
    {
        return Before(index) + Size(index) * int32_t(fraction) / 1000;
    }

private:
    SHDimensionList* list_;
    uint32_t sheet_;
    WGLHCTX context_;
};
