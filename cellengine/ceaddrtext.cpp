// Cell addresses, columns and ranges written as text for the cell API.
#include "cellengine/ceaddrtext.h"

#include "core/cellmgr/cmaddr.h"

#include <cstdio>

namespace {

// Writes grid coordinates as text into buffers the caller supplies. Cell and range requests share
// one bounded helper, which tests the corners and passes them to the address writer; a single cell
// is simply a range whose two corners are equal. The column and decimal writers append at a moving
// cursor and take no size, so their callers must reserve the space.
constexpr uint8_t kRelativeCorners = 0x3F;  // written without "$"

bool InGrid(const uint16_t t[3]) { return t[0] <= 255 && t[2] <= 255; }

bool RangeText(const uint16_t first[3], const uint16_t last[3], char* out, size_t room, uint32_t flags)
{
    if (room == 0) return false;
    out[0] = '\0';
    if (!InGrid(first) || !InGrid(last)) return false;
    CMCellAddr a = CMAddrMake(first[0], first[1], first[2]), b = CMAddrMake(last[0], last[1], last[2]);
    char* cursor = out;
    return CMLocalRangeToText(a, b, kRelativeCorners, a, &cursor, room, flags);
}

}  // namespace

void CEColumnText(char** cursor, uint32_t column, bool noDollar, bool withColon)
{
    char* p = *cursor;
    if (!noDollar) *p++ = '$';
    // The mask keeps the column within 0 to 255, so 256 comes out as A again.
    CMAppendLetters(&p, column & 0xFF);
    if (withColon) *p++ = ':';
    *p = '\0';
    *cursor = p;
}

// Six bytes hold the longest case, 65535 and its NUL.
void CEAppendDecimal16(char** cursor, uint16_t number)
{
    *cursor += std::snprintf(*cursor, 6, "%u", unsigned(number));
}

bool CECellAddrText(const uint16_t triple[3], char* out, size_t room, uint32_t flags)
{
    return RangeText(triple, triple, out, room, flags);
}

bool CERangeCornersText(const uint16_t first[3], const uint16_t last[3], char* out, size_t room)
{
    return RangeText(first, last, out, room, 0);
}
