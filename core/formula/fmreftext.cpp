// Reference text: external file parts, range names and reference operands.
#include "core/formula/fmreftext.h"

#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmaddress.h"
#include "core/formula/fmcode.h"
#include "core/formula/fmsyntax.h"

#include <cstring>

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// A name of one cell counts as one whatever its flags; an address only without two corners.
bool IsSingleCell(const CMRefRecord& r, bool named)
{
    return r.first == r.last && (named || !(r.flags & kCMRefTwoCorners));
}

}  // namespace

int CMMatchText(const char* pattern, const char** cursor)
{
    const char* p = *cursor;
    for (; *pattern; ++pattern, ++p) {
        unsigned char a = static_cast<unsigned char>(*pattern), b = static_cast<unsigned char>(*p);
        if (a < 128 ? Upper(char(a)) != Upper(char(b)) : a != b) return 1;
    }
    *cursor = p;
    return 0;
}

int CMParseFileRef(char* out, const char** cursor)
{
    const char* p = *cursor;
    if (p[0] != '<' || p[1] != '<') return 1;
    const char* close = std::strstr(p + 2, ">>");
    if (!close) return 1;
    size_t length = size_t(close - (p + 2));
    *cursor = close + 2;
    if (length == 1 && p[2] == '?') return 2;
    if (length == 1 && p[2] == '*') return 3;
    if (length > kCMFileNameMax) return 3;
    char name[kCMFileNameMax + 1];
    std::memcpy(name, p + 2, length);
    name[length] = '\0';
    return CMFileNameCheck(out, kCMFileNameMax + 1, name) ? 3 : 0;
}

uint32_t CMParseFileRefPart(const char** cursor, int32_t defaultSheet, CMFilePart* out)
{
    char name[kCMFileNameMax + 1];
    switch (CMParseFileRef(name, cursor)) {
    case 1: {
        int32_t file = CMSheetFileIndex(defaultSheet < 0 ? 0 : uint32_t(defaultSheet));
        *out = CMFilePart{1, int16_t(file < 0 ? 0 : file)};
        return 0;
    }
    case 2:
        *out = CMFilePart{2, -2};
        return 0;
    case 0: {
        uint32_t code = 0;
        int16_t link = CMLinkFind(name, &code);
        if (code) return code;
        *out = CMFilePart{0, link};
        return 0;
    }
    default:
        return kCMRefErrFileName;
    }
}

uint32_t CMParseRefText(CMRefRecord* R, const char** cursor, int32_t defaultSheet, CMRefHandle* P,
                        uint32_t flags)
{
    const char* p = *cursor;
    CMFilePart part{};
    if (uint32_t code = CMParseFileRefPart(&p, defaultSheet, &part)) return code;
    bool explicitFile = part.kind != 1;
    const char* text = p;
    *P = 0;

    if (flags & kCMRefTextNameFirst) {
        if (CMRefHandle name = CMNameLookup(text, uint32_t(std::strlen(text)), part.fileId)) {
            *P = name;
            CMRefUse(name, 1);
            CMRefResolve(CMRefGet(name), R, 0);
            *cursor = text + std::strlen(text);
            return 0;
        }
    }

    bool noDefault = (flags & kCMRefTextNoDefault) || ((flags & kCMRefTextOperand) && explicitFile);
    int32_t sheet = noDefault ? -1 : defaultSheet;
    int r = CMParseRef(&p, sheet, R, part.fileId);
    bool trailing = *p != '\0' && !((flags & kCMRefTextDelimited) && FMIsFormulaDelimiter(*p));
    bool asName = r == kCMParseBadSecond || r == kCMParseNotAddress || r == kCMParseOpenRange ||
                  r == kCMParseSheetOnly || (r == kCMParseSheetPast && (flags & kCMRefTextOperand)) ||
                  trailing;
    if (!asName) {
        if (part.kind == 2) return kCMRefErrUnusable;
        if (r == kCMParseSheetPast && !(flags & kCMRefTextSheetPast)) return kCMRefErrUnusable;
        if (!(flags & kCMRefTextAsWritten)) CMRefNormalise(R);
        R->fileId = part.fileId;
        if ((flags & kCMRefTextOwnRecord) || (explicitFile && !(flags & kCMRefTextOperand))) {
            uint8_t kind = CMLinkIsLoaded(part.fileId) ? kCMRefExternalLoaded : kCMRefExternalUnloaded;
            *P = CMRangeRecordMake(kind, part.fileId, R);
            if (!*P) return kCMErrOutOfMemory;
        }
        *cursor = p;
        return 0;
    }

    p = text;
    bool bang = *p == '!';
    if (bang) ++p;
    bool dollar = *p == '$';
    if (dollar) ++p;
    CMRefHandle name = 0;
    if (uint32_t code = CMNameParse(&p, part.fileId, &name)) return code;
    // A name that does not resolve now is still a name: it stays a record, never an inline cell.
    if (CMRefResolve(CMRefGet(name), R, 0) != 0) CMRefInit(R, part.fileId), R->kind = kCMRefDeleted;
    R->flags = dollar ? 0xC0 : 0xFF;
    CMRefUse(name, 1);
    *P = name;
    *cursor = p;
    return 0;
}

int32_t CMParseRefOperand(const char** cursor, int32_t sheet, CMRefHandle* out, CMRefRecord* cell,
                          uint32_t mode)
{
    CMRefRecord R{};
    CMRefHandle P = 0;
    if (uint32_t code = CMParseRefText(&R, cursor, sheet, &P, mode | kCMRefTextOperand)) return int32_t(code);
    bool local = R.fileId >= -1 || P;
    bool named = P && (CMRefGet(P)->kind & 0x0F) == kCMRefName;
    if (local && R.kind != kCMRefDeleted && IsSingleCell(R, named) && (!P || named)) {
        *cell = R;
        *out = P;
        return -1;
    }
    if (P) {
        *out = P;
        return 0;
    }
    // An address with a file part: one shared record of the external range.
    R.kind = CMLinkIsLoaded(R.fileId) ? kCMRefExternalLoaded : kCMRefExternalUnloaded;
    *out = CMRefMakeShared(&R, uint32_t(sheet < 0 ? 0 : sheet), R.flags & kCMRefTwoCorners);
    return *out ? 0 : int32_t(kCMErrOutOfMemory);
}
