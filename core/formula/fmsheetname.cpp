#include "core/formula/fmsheetname.h"

#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmaddress.h"
#include "core/formula/fmsyntax.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"

#include <cstring>

uint32_t CMIsValidSheetName(const char* text)
{
    if (*text == '\0' || *text == '!' || *text == '$' || *text == '@') return 0;
    for (const char* p = text; *p; ++p)
        if (*p == ':' || FMIsFormulaDelimiter(*p)) return 0;
    return CMIsCellAddressText(text) ? 0 : 1;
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
