#include "core/cellmgr/cmaddr.h"

#include <cstdio>
#include <cstring>

namespace {

struct Corner {
    uint32_t column, row, sheet;
    bool columnRel, rowRel, sheetRel;
};

// Room enough for one corner: "$IV:$IV$65536".
constexpr size_t kCornerBytes = 16;

void WriteCorner(char** out, const Corner& c, uint32_t contextSheet, uint32_t flags)
{
    bool sheetPart = (flags & kCMTextAllSheets) || c.sheet != contextSheet ||
                     (!c.sheetRel && (c.columnRel || c.rowRel)) || (c.sheetRel && !c.columnRel && !c.rowRel);
    if (sheetPart) {
        if (!c.sheetRel) *(*out)++ = '$';
        CMAppendLetters(out, c.sheet);
        *(*out)++ = ':';
    }
    if (!c.columnRel) *(*out)++ = '$';
    CMAppendLetters(out, c.column);
    if (!c.rowRel) *(*out)++ = '$';
    *out += std::snprintf(*out, 8, "%u", c.row + 1);
}

Corner MakeCorner(CMCellAddr a, uint8_t marks, bool absolute)
{
    Corner c{CMAddrColumn(a), CMAddrRow(a), CMAddrSheet(a), false, false, false};
    if (!absolute) {
        c.columnRel = marks & 1;
        c.rowRel = marks & 2;
        c.sheetRel = marks & 4;
    }
    return c;
}

void ToDistance(Corner& c, CMCellAddr base)
{
    if (c.rowRel) c.row = (c.row - CMAddrRow(base)) & 0xFFFF;
    if (c.columnRel) c.column = (c.column - CMAddrColumn(base)) & 0xFF;
}

bool Same(const Corner& a, const Corner& b)
{
    return a.column == b.column && a.row == b.row && a.sheet == b.sheet;
}

}  // namespace

void CMAddrUnpack(CMCellAddr a, uint16_t* column, uint16_t* row, uint16_t* sheet)
{
    *column = uint16_t(CMAddrColumn(a));
    *row = uint16_t(CMAddrRow(a));
    *sheet = uint16_t(CMAddrSheet(a));
}

uint32_t CMAddrIsValid(uint32_t column, uint32_t row, uint32_t sheet)
{
    return column <= 255 && row <= 65535 && sheet <= 255;
}

uint32_t CMAddrInRange(CMCellAddr a, CMCellAddr first, CMCellAddr last)
{
    return CMAddrRow(a) >= CMAddrRow(first) && CMAddrRow(a) <= CMAddrRow(last) &&
           CMAddrColumn(a) >= CMAddrColumn(first) && CMAddrColumn(a) <= CMAddrColumn(last) &&
           CMAddrSheet(a) >= CMAddrSheet(first) && CMAddrSheet(a) <= CMAddrSheet(last);
}

void CMAppendLetters(char** cursor, uint32_t n)
{
    if (n >= 26) *(*cursor)++ = char(64 + n / 26);
    *(*cursor)++ = char('A' + n % 26);
}

bool CMLocalRangeToText(CMCellAddr first, CMCellAddr last, uint8_t marks, CMCellAddr base, char** cursor,
                        size_t capacity, uint32_t flags)
{
    if (capacity < 2 * kCornerBytes + 3) {
        if (capacity) **cursor = 0;
        return false;
    }
    bool absolute = flags & kCMTextAbsolute;
    Corner a = MakeCorner(first, marks, absolute);
    Corner b = MakeCorner(last, uint8_t(marks >> 3), absolute);
    // Under distances the corners are compared once the first is converted, so that a
    // one-cell range whose relative parts move is written in the range form.
    if (flags & kCMTextDistances) ToDistance(a, base);
    bool rangeForm = (flags & kCMTextRangeForm) || !Same(a, b);
    if (flags & kCMTextDistances) ToDistance(b, base);
    uint32_t contextSheet = CMAddrSheet(base);
    WriteCorner(cursor, a, contextSheet, flags);
    if (rangeForm) {
        *(*cursor)++ = '.';
        *(*cursor)++ = '.';
        WriteCorner(cursor, b, contextSheet, flags);
    }
    **cursor = 0;
    return true;
}

bool CMRangeCornersToText(CMCellAddr first, CMCellAddr last, uint8_t marks, char** cursor, size_t capacity,
                          uint32_t flags)
{
    return CMLocalRangeToText(first, last, marks, 0, cursor, capacity, flags);
}
