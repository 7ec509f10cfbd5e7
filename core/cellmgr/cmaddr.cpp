// Packed cell addresses: validity, range tests, unpacking and column letters.
#include "core/cellmgr/cmaddr.h"

// Splits packed addresses, checks loose numbers against the widths of the packed fields, tests an
// address against a range part by part, and turns a column or sheet number into letters. It keeps
// no state.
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
    // Each part is tested alone because the packed order puts column before row: B9 sorts between
    // A1 and C5 as a word, yet lies outside that range.
    return CMAddrRow(a) >= CMAddrRow(first) && CMAddrRow(a) <= CMAddrRow(last) &&
           CMAddrColumn(a) >= CMAddrColumn(first) && CMAddrColumn(a) <= CMAddrColumn(last) &&
           CMAddrSheet(a) >= CMAddrSheet(first) && CMAddrSheet(a) <= CMAddrSheet(last);
}

void CMAppendLetters(char** cursor, uint32_t n)
{
    // 64 is one below 'A', as n / 26 is at least 1 here: 52 gives 2 and 0, "BA".
    if (n >= 26) *(*cursor)++ = char(64 + n / 26);
    *(*cursor)++ = char('A' + n % 26);
}
