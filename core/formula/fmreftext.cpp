// Reference text: external file parts, range names and reference operands.
#include "core/formula/fmreftext.h"

#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmaddress.h"
#include "core/formula/fmcode.h"
#include "core/formula/fmsyntax.h"
#include "core/string/cmstring.h"

#include <cstring>

namespace {

bool gUndefinedNames = false;  // names not defined read as undefined names (CMUndefinedNamesScope)

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The name at the cursor: up to a name terminator or a blank, at most a name part long. The
// cursor is left after it; false when there is none or it is too long.
bool ReadName(const char** cursor, char* out)
{
    const char* p = *cursor;
    while (*p && *p != ' ' && !CMIsNameTerminator(CMMbCharAt(p))) {
        // A character cut short by the end of the text is none: written before other text, it
        // would take the next byte with it.
        uint32_t n = CMMbCharLength(p);
        if (n < CMCharClass(uint8_t(*p))) return false;
        p += n;
    }
    size_t length = size_t(p - *cursor);
    if (!length || length > kCMNamePartMax) return false;
    std::memcpy(out, *cursor, length);
    out[length] = '\0';
    *cursor = p;
    return true;
}

// One cell whose two corners carry the same marks, as an inline cell operand may stand for it.
bool IsSingleCell(const CMRefRecord& r)
{
    return r.first == r.last && (r.flags & 0x07) == ((r.flags >> 3) & 0x07) && !(r.flags & kCMRefTwoCorners);
}

// A name text that reads whole as a cell or range address ("B3" before a blank) is no name: it
// would be written back as the address and come back as the cell.
bool IsAddress(const char* name, int16_t fileId)
{
    CMRefRecord r;
    const char* p = name;
    int result = CMParseRef(&p, -1, &r, fileId);
    return (result == kCMParseCell || result == kCMParseRange) && *p == '\0';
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
        int16_t link;
        if (uint32_t code = CMLinkFindOrAdd(name, &link)) return code;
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
            if (CMRefResolve(CMRefGet(name), R, 0)) CMRefInit(R, part.fileId), R->kind = kCMRefDeleted;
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
        if (!(flags & kCMRefTextAsWritten)) CMRangeNormalize(R);
        R->fileId = part.fileId;
        if ((flags & kCMRefTextOwnRecord) || (explicitFile && !(flags & kCMRefTextOperand))) {
            *P = CMRefIntern(kCMRefCell, R, uint32_t(defaultSheet < 0 ? 0 : defaultSheet));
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
    // A second bang would be read as the first one when the name is written back.
    if (*p == '!' && !dollar) return kCMRefErrUnusable;
    char name[kCMNamePartMax + 1];
    if (!ReadName(&p, name) || IsAddress(name, part.fileId)) return kCMRefErrUnusable;
    CMRefHandle entry = 0;
    if (uint32_t code = CMNameResolveText(name, part.fileId, &entry, gUndefinedNames ? 2 : 0)) return code;
    // A name of the any-file space gets its entry, so that formulas follow the files that gain
    // or lose it.
    if (!entry && part.fileId == -2)
        if (uint32_t code = CMNameResolveText(name, part.fileId, &entry, 2)) return code;
    // A name that does not resolve now is still a name: it stays a record, never an inline cell.
    if (CMRefResolve(CMRefGet(entry), R, 0) != 0) CMRefInit(R, part.fileId), R->kind = kCMRefDeleted;
    R->flags = dollar ? 0xC0 : 0xFF;
    CMRefUse(entry, 1);
    *P = entry;
    *cursor = p;
    return 0;
}

CMUndefinedNamesScope::CMUndefinedNamesScope() : previous_(gUndefinedNames) { gUndefinedNames = true; }
CMUndefinedNamesScope::~CMUndefinedNamesScope() { gUndefinedNames = previous_; }

uint32_t CMParseRefAtCell(const char** cursor, FMCellPosition cell, CMRefHandle* out, CMRefRecord* range,
                          uint32_t flags)
{
    uint32_t sheet = CMAddrSheet(CMAddrFromFileRelative(cell));
    if (uint32_t code = CMParseRefText(range, cursor, int32_t(sheet), out, flags)) return code;
    if (*out) return 0;
    // An address without a record of its own is a plain range, of its own file when it has one.
    if (range->fileId >= -1) {
        int32_t file = CMSheetFileIndex(CMAddrSheet(range->first));
        if (file >= 0) CMRangeMakeFileRelative(range, int16_t(file));
    }
    range->kind = kCMRefPlainRange;
    return 0;
}

uint32_t CMParseNameRef(const char** cursor, int32_t sheet, CMRefHandle* out)
{
    *out = 0;
    const char* p = *cursor;
    CMFilePart part{};
    if (uint32_t code = CMParseFileRefPart(&p, sheet, &part)) return code;
    char name[kCMNamePartMax + 1];
    if (!ReadName(&p, name)) return kCMRefErrUnusable;
    if (uint32_t code = CMNameResolveText(name, part.fileId, out, 0)) return code;
    *cursor = p;
    return 0;
}

int32_t CMRefParseOperand(const char** cursor, int32_t sheet, CMRefHandle* out, CMRefRecord* cell,
                          uint32_t mode)
{
    *out = 0;
    CMRefRecord R{};
    CMRefHandle P = 0;
    if (uint32_t code = CMParseRefText(&R, cursor, sheet, &P, mode | kCMRefTextOperand)) return int32_t(code);
    uint32_t home = uint32_t(sheet < 0 ? 0 : sheet);
    const CMRefRecord* entry = P ? CMRefGet(P) : nullptr;
    uint8_t kind = entry ? uint8_t(entry->kind & 0x0F) : uint8_t(kCMRefPlainRange);
    bool known7 = kind == kCMRefExternalName && R.kind != kCMRefDeleted;
    CMRefRecord record;
    if ((kind == kCMRefLocalName && R.kind != kCMRefDeleted) || known7) {
        // A range name is compiled as its range, marked so that it is shown by the name again.
        CMRefUse(P, 0);
        record = R;
        if (CMIsLinkId(entry->fileId)) {
            // A link's range in the link's own sheets.
            if (R.fileId == -1) CMRangeMakeFileRelative(&record, int16_t(CMLinkFileId(entry->fileId)));
            record.fileId = entry->fileId;
        } else {
            record.fileId = int16_t(CMSheetFileIndex(CMAddrSheet(R.first)));
        }
        *out = CMRefInternRange(&record, home, 1);
    } else if (!P) {
        // An address: a link's range joins the link's cache when its file is not loaded.
        record = R;
        if (CMIsLinkId(R.fileId) && !CMLinkIsLoaded(R.fileId) && CMLinkCacheAddRange(&record))
            return int32_t(kCMErrOutOfMemory);
        *out = CMRefInternRange(&record, home, record.flags & kCMRefTwoCorners);
    } else {
        *out = CMRefInternName(P, entry->fileId, home, uint8_t(R.flags & 0x3F));
        CMRefUse(P, 0);
        return *out ? 0 : int32_t(kCMErrOutOfMemory);
    }
    if (!*out) return int32_t(kCMErrOutOfMemory);
    // A name's mark of being shown by the name is no second corner.
    CMRefRecord probe = record;
    if (P) probe.flags &= uint8_t(~kCMRefTwoCorners);
    if (record.fileId >= 0 && IsSingleCell(probe)) {
        *cell = R;
        // An address the operand parse met keeps no record; a name's cell is shown by its name.
        if (!P) CMRefUse(*out, 0), *out = 0;
        return -1;
    }
    return 0;
}
