// Reading address text into reference records.
#include "core/formula/fmaddress.h"

#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmcode.h"
#include "core/formula/fmsyntax.h"

namespace {

// The sheet space of the file being parsed, and whether a sheet fell beyond it.
struct ParseState {
    uint32_t firstSheet = 0, lastSheet = 255;
    bool outOfRange = false;
};
// CMParseRef fills this before reading corners. A direct call of CMParseRefCorner works with what
// the last CMParseRef left, or 0 to 255 before the first.
ParseState g_parse;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
uint32_t LetterValue(char c) { return uint32_t(CMPeekCharUpper(&c) - 'A'); }

// A sheet number of the file: beyond its last sheet it marks the parse and is kept below 256.
uint32_t CheckSheet(uint32_t sheet)
{
    if (sheet > g_parse.lastSheet) g_parse.outOfRange = true;
    return sheet > 255 ? 255 : sheet;
}

// The row of a corner whose column is read (p after its letters): 1 or 3.
int RowPart(const char** cursor, const char* p, uint32_t column, uint8_t f, uint32_t sheet, uint8_t* flags,
            CMCellAddr* address)
{
    uint8_t rowFlags = 0;
    int32_t row = CMParseRowNumber(&p, &rowFlags);
    if (row < 0) return kCMParseNotAddress;
    // A dot may follow, as it can start a range. Outputs are set only past this test, so
    // CMParseRefCorner can retry the same text as a sheet name.
    if (*p != '.' && !FMIsFormulaDelimiter(*p)) return kCMParseNotAddress;
    *flags = f | rowFlags;
    *address = CMAddrMake(column, uint32_t(row), sheet);
    *cursor = p;
    return kCMParseCell;
}

// "$"? column letters "$"? row, for a corner whose sheet is known; 1 or 3.
int CellPart(const char** cursor, uint32_t sheet, uint8_t* flags, CMCellAddr* address)
{
    const char* p = *cursor;
    // Only the sheet bit comes in from the caller. The others are built anew: a set bit means
    // relative, and a "$" leaves it clear.
    uint8_t f = *flags & 0x04;
    if (*p == '$')
        ++p;
    else
        f |= 0x01;
    uint32_t column = 0;
    if (!CMParseColumnLetters(&p, &column)) return kCMParseNotAddress;
    return RowPart(cursor, p, column, f, sheet, flags, address);
}

// A sheet named before ":"; the global sheet or -1.
int32_t SheetByName(const char* p, const char** colon, int16_t fileId)
{
    if (fileId == -1 || fileId == -2) return -1;
    const char* q = p;
    while (*q != ':') {
        if (FMIsFormulaDelimiter(*q)) return -1;
        ++q;
    }
    uint32_t length = uint32_t(q - p);
    if (length == 0 || length >= 16) return -1;
    *colon = q;
    return CMSheetIndexByName(p, length, fileId);
}

}  // namespace

bool CMParseColumnLetters(const char** cursor, uint32_t* value)
{
    const char* p = *cursor;
    if (!IsLetter(p[0])) return false;
    uint32_t v = LetterValue(p[0]);
    if (IsLetter(p[1])) {
        // The added 26 steps over the one-letter columns: "AA" is 0 * 26 + 26 + 0 = 26 and "IV" is
        // 8 * 26 + 26 + 21 = 255, while "IW" gives 256 and is refused below.
        v = v * 26 + 26 + LetterValue(p[1]);
        p += 2;
    } else {
        p += 1;
    }
    if (v >= 256) return false;
    *value = v;
    *cursor = p;
    return true;
}

int32_t CMParseRowNumber(const char** cursor, uint8_t* flags)
{
    const char* p = *cursor;
    *flags = 0x02;
    if (*p == '$') {
        *flags = 0;
        ++p;
    }
    uint32_t row = 0;
    int digits = 0;
    // Past six digits the value stops growing but the count goes on, so a long run cannot overflow
    // and still fails. Leading zeros count: "00007" is accepted, "000007" is not.
    for (; IsDigit(*p); ++p, ++digits)
        if (digits < 6) row = row * 10 + uint32_t(*p - '0');
    if (digits == 0 || digits > 5 || row < 1 || row > 65536) return -1;
    *cursor = p;
    return int32_t(row - 1);
}

int CMParseRefCorner(const char** cursor, int32_t defaultSheet, int16_t fileId, uint8_t* flags,
                     CMCellAddr* address)
{
    const char* start = *cursor;
    const char* p = start;
    // Whether a leading "$" belongs to the sheet or the column shows only after the letters: in
    // "$C:B7" it fixes the sheet, in "$B$7" the column.
    bool dollar = *p == '$';
    if (dollar) ++p;
    uint8_t sheetBit = dollar ? 0 : 0x04;
    uint32_t sheet = 0;

    const char* afterLetters = p;
    uint32_t letters = 0;
    // Letters before a colon win over a sheet name and count from the file's first sheet: with
    // firstSheet 4, "C:" is global sheet 4 + 2 = 6.
    if (CMParseColumnLetters(&afterLetters, &letters) && *afterLetters == ':') {
        sheet = CheckSheet(g_parse.firstSheet + letters);
        p = afterLetters + 1;
    } else {
        // Without a sheet part the corner is a cell on the default sheet.
        uint8_t f = 0;
        CMCellAddr a = 0;
        const char* q = start;
        if (afterLetters != p && RowPart(&q, afterLetters, letters, dollar ? 0 : 0x01, uint32_t(defaultSheet),
                                         &f, &a) == kCMParseCell) {
            // Without a sheet part the sheet is relative as soon as the column or row is: "B7"
            // gives 0x07 and "B$7" 0x05, while "$B$7" stays 0. FMWriteCellAddress counts on this
            // rule when it omits the sheet.
            if (f & 0x03) f |= 0x04;
            *flags = f;
            *address = a;
            *cursor = q;
            return kCMParseCell;
        }
        // Otherwise a sheet name: "Sales:B7".
        const char* colon = nullptr;
        int32_t named = SheetByName(p, &colon, fileId);
        if (named < 0) return kCMParseNotAddress;
        sheet = CheckSheet(uint32_t(named));
        p = colon + 1;
    }
    if (*p == '\0') {
        *flags = sheetBit;
        *address = CMAddrMake(0, 0, sheet);
        *cursor = p;
        return kCMParseSheetOnly;
    }
    uint8_t f = sheetBit;
    CMCellAddr a = 0;
    if (CellPart(&p, sheet, &f, &a) != kCMParseCell) return kCMParseNotAddress;
    *flags = f;
    *address = a;
    *cursor = p;
    return kCMParseCell;
}

int CMParseRef(const char** cursor, int32_t defaultSheet, CMRefRecord* out, int16_t fileId)
{
    CMRefInit(out, fileId);
    bool external = fileId < -2;
    // With no default sheet or no loaded file to ask, sheet letters stand for plain numbers from 0
    // to 255 and the default sheet becomes 0.
    if (defaultSheet == -1 || fileId == -2 || (external && !CMLinkIsLoaded(fileId))) {
        g_parse.firstSheet = 0;
        g_parse.lastSheet = 255;
        defaultSheet = 0;
    } else {
        g_parse.firstSheet = CMFileSheetRange(fileId, &g_parse.lastSheet);
        if (external) defaultSheet = int32_t(g_parse.firstSheet);
    }
    g_parse.outOfRange = false;

    const char* p = *cursor;
    bool bang = *p == '!';
    if (bang) ++p;
    uint8_t f1 = 0;
    int r = CMParseRefCorner(&p, defaultSheet, fileId, &f1, &out->first);
    if (r != kCMParseCell) {
        out->flags = uint8_t(f1 | kCMRefInOrder);
        *cursor = p;
        return r;
    }
    out->flags = f1;
    if (*p == '.') {
        const char* dots = p;
        while (*p == '.') ++p;
        bool oneDot = p - dots == 1;
        // With "." as the argument separator, "A1.B2" yields the cell A1 and leaves the cursor on
        // the dot; "A1..B2" is still a range.
        if (oneDot && FMArgSeparator() == '.') {
            p = dots;  // the dot separates arguments
        } else if (*p == '\0') {
            out->flags |= kCMRefInOrder;
            out->last = out->first;
            *cursor = p;
            return kCMParseOpenRange;
        } else {
            uint8_t f2 = 0;
            if (CMParseRefCorner(&p, defaultSheet, fileId, &f2, &out->last) != kCMParseCell) {
                *cursor = p;
                return kCMParseBadSecond;
            }
            // Bits 0 to 2 describe the first corner and bits 3 to 5 the second: "$A$1..B2" gives 0
            // | 7 << 3 = 0x38 before the marks are added.
            out->flags = uint8_t(f1 | f2 << 3 | kCMRefTwoCorners);
            CMRefOrderedMark(out);
            *cursor = p;
            return g_parse.outOfRange ? kCMParseSheetPast : kCMParseRange;
        }
    }
    out->last = out->first;
    // A lone cell is stored as two equal corners, so its bits fill both halves: "B7" gives 0x07 |
    // 0x38 = 0x3F before the marks. A leading "!" turns the same cell into a range.
    out->flags = uint8_t((bang ? kCMRefTwoCorners : 0) | f1 | f1 << 3 | kCMRefInOrder);
    *cursor = p;
    if (g_parse.outOfRange) return kCMParseSheetPast;
    return bang ? kCMParseRange : kCMParseCell;
}

int CMIsCellAddressText(const char* text)
{
    const char* p = text;
    uint32_t column = 0;
    // The digit test is needed because CMParseRowNumber would also accept a "$"; with it, "B$7" is
    // refused.
    if (!CMParseColumnLetters(&p, &column) || !IsDigit(*p)) return 0;
    uint8_t flags = 0;
    return CMParseRowNumber(&p, &flags) >= 0 && *p == '\0';
}

FMCellPosition FMCellPositionOf(CMCellAddr cell)
{
    int32_t file = CMSheetFileIndex(CMAddrSheet(cell));
    uint32_t last = 0;
    uint32_t first = file < 0 ? 0 : CMFileSheetRange(int16_t(file), &last);
    // The column in the top byte and the row in the low 16 bits stay. The sheet byte between them
    // becomes relative to its file: global sheet 6 in a file starting at 4 becomes 2. Without a
    // file the sheet is unchanged.
    return {(cell & 0xFF00FFFFu) | (((CMAddrSheet(cell) - first) & 0xFF) << 16),
            int16_t(file < 0 ? 0 : file)};
}
