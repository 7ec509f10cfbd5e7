// Writing cell addresses and column letters.
#include "core/formula/fmaddress.h"

#include "core/cellmgr/cellmgr.h"

#include <cstdio>
#include <cstring>

// Columns past 25 take two letters: 26 gives 1 + 64 and 0 + 65, "AA", and 255 gives 9 + 64 and 21
// + 65, "IV". No NUL is written.
void FMColumnLetters(char** cursor, uint32_t column)
{
    char* p = *cursor;
    if (column < 26) {
        *p++ = char('A' + column);
    } else {
        *p++ = char(column / 26 + 64);
        *p++ = char(column % 26 + 65);
    }
    *cursor = p;
}

char* FMPutColumnLetters(char** cursor, uint32_t column)
{
    FMColumnLetters(cursor, column);
    **cursor = '\0';
    return *cursor;
}

void FMWriteCellAddress(uint8_t flags, CMCellAddr address, int16_t fileId, uint32_t formulaSheet,
                        char** cursor, uint32_t writeFlags)
{
    bool columnRelative = flags & 0x01, rowRelative = flags & 0x02, sheetRelative = flags & 0x04;
    uint32_t sheet = CMAddrSheet(address);
    // On the formula's own sheet the sheet part is needed only where reading the text back
    // would give another sheet mark.
    bool writeSheet = sheet != formulaSheet || ((columnRelative || rowRelative) && !sheetRelative) ||
                      (!columnRelative && !rowRelative && sheetRelative);
    char* p = *cursor;
    // On the formula's own sheet, "$B$7" with a relative sheet is written like "C:$B$7", since
    // CMParseRefCorner would read the bare form as an absolute sheet.
    if (writeSheet) {
        if (!sheetRelative) *p++ = '$';
        uint32_t last = 0;
        uint32_t first = fileId < -2 ? 0 : CMFileSheetRange(fileId, &last);
        // Letters count from the file's first sheet. A sheet below it keeps its number, as the
        // unsigned subtraction would wrap.
        uint32_t inFile = sheet >= first ? sheet - first : sheet;
        const char* name =
            writeFlags & 0x100 && fileId >= 0 ? CMSheetName(inFile, uint32_t(fileId)) : nullptr;
        if (name) {
            size_t length = std::strlen(name);
            std::memcpy(p, name, length);
            p += length;
        } else {
            FMColumnLetters(&p, inFile);
        }
        *p++ = ':';
    }
    if (!columnRelative) *p++ = '$';
    FMColumnLetters(&p, CMAddrColumn(address));
    if (!rowRelative) *p++ = '$';
    // Rows are stored from 0, so 6 prints as 7. sprintf also writes a NUL, and the cursor ends on
    // it, where the next write replaces it.
    p += std::sprintf(p, "%u", CMAddrRow(address) + 1);
    *cursor = p;
}
