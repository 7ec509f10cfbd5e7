#include "core/formula/fmsheetname.h"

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
        if (CMSheetIndexByName(name, file) >= 0) return kFMErrSheetNameUsed;
    }
    char* copy = CMPoolDupString(CMDataHeap(), name);
    if (!copy) return kCMErrOutOfMemory;
    uint32_t rc = CMReplaceSheetName(sheet, file, copy);
    if (rc) CMPoolFreeString(CMDataHeap(), copy);
    return rc;
}
