// The checks of a proposed sheet name and the setter that applies them.
#include "core/formula/fmsheetname.h"

#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmaddress.h"
#include "core/formula/fmsyntax.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"

#include <cstring>

namespace {

// Formula text reads a cell address followed by "." as the start of a range or a number, and a
// leading "." as a number, so such a name could never be written in a reference to its sheet.
bool ReadsAsRangeStart(const char* text)
{
    if (*text == '.') return true;
    uint32_t column = 0;
    uint8_t flags = 0;
    return CMParseColumnLetters(&text, &column) && CMParseRowNumber(&text, &flags) >= 0 && *text == '.';
}

}  // namespace

uint32_t CMIsValidSheetName(const char* text)
{
    if (*text == '\0' || *text == '!' || *text == '$' || *text == '@') return 0;
    for (const char* p = text; *p; ++p)
        if (*p == ':' || FMIsFormulaDelimiter(*p)) return 0;
    return CMIsCellAddressText(text) || ReadsAsRangeStart(text) ? 0 : 1;
}

uint32_t CMSetSheetName(const char* name, uint32_t sheet, int16_t file, uint32_t check)
{
    if (check) {
        while (*name == ' ') ++name;
        if (std::strlen(name) > kCMSheetNameMax) return kFMErrSheetNameLong;
        // Sheet letters would be read as the letters, never as this sheet's name.
        if (!CMIsValidSheetName(name) || CMIsSheetLetters(name)) return kFMErrSheetNameBad;
        // The sheet's own name is no clash: a sheet may be renamed to a new spelling of it.
        int32_t found = CMSheetIndexByName(name, file);
        int32_t own = file < 0 ? int32_t(sheet) : CMFileFirstSheet(uint32_t(uint16_t(file))) + int32_t(sheet);
        if (found >= 0 && found != own) return kFMErrSheetNameUsed;
    }
    char* copy = CMPoolDupString(CMDataHeap(), name);
    if (!copy) return kCMErrOutOfMemory;
    uint32_t rc = CMReplaceSheetName(sheet, file, copy);
    if (rc) CMPoolFreeString(CMDataHeap(), copy);
    return rc;
}
