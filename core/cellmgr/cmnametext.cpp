// Names by text: the checks of a name a user gives, lookups, the entry of a text in a file, a
// link or the any-file space, and the text of the name a reference uses.
#include "core/cellmgr/cmlinks_internal.h"
#include "core/cellmgr/cmnames_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/string/cmstring.h"
#include "core/system/cmerror.h"

#include <cstring>

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Column or sheet letters ("A" to "IV") at p; false when there are none or they pass 255.
bool Letters(const char*& p)
{
    uint32_t n = 0, count = 0;
    while (IsLetter(*p) && count < 3) n = n * 26 + uint32_t((*p++ | 0x20) - 'a' + 1), ++count;
    return count && count <= 2 && n <= 256;
}

// One corner: an optional sheet ("A:"), "$" marks, column letters and a row of 1 to 65536.
bool Corner(const char*& p)
{
    const char* start = p;
    if (*p == '$') ++p;
    if (Letters(p) && *p == ':') {
        ++p;
    } else {
        p = start;
    }
    if (*p == '$') ++p;
    if (!Letters(p)) return false;
    if (*p == '$') ++p;
    uint32_t row = 0, digits = 0;
    while (IsDigit(*p) && digits < 6) row = row * 10 + uint32_t(*p++ - '0'), ++digits;
    return digits && row >= 1 && row <= 65536;
}

// Whether a text reads as a cell address or a range of addresses, which a name may not be.
bool ReadsAsAddress(const char* text)
{
    const char* p = text;
    if (!Corner(p)) return false;
    if (p[0] == '.' && p[1] == '.') {
        p += 2;
        if (!Corner(p)) return false;
    }
    return *p == '\0';
}

// The part of a text before its first operator character; false when it is 47 bytes or more.
bool NamePart(const char* text, char* out)
{
    const char* p = text;
    while (*p && !CMIsNameTerminator(CMMbCharAt(p))) p += CMMbCharLength(p);
    size_t length = size_t(p - text);
    if (length > kCMNamePartMax) return false;
    std::memcpy(out, text, length);
    out[length] = '\0';
    return true;
}

bool Defined(const CMNameEntry* e)
{
    uint8_t kind = CMNameKind(e);
    return kind != kCMRefDeleted && kind != kCMRefAnyFileName && CMNameDefKind(e) != kCMRefDeleted;
}

uint32_t AnyCode(uint8_t defKind)
{
    if (defKind == kCMRefLocalName) return 0;
    return defKind == kCMRefAnyFileName ? uint32_t(kCMNameErrSeveral) : uint32_t(kCMRefErrUnusable);
}

}  // namespace

uint32_t CMNameCheckText(const char* text)
{
    if (text[0] == '<' && text[1] == '<') return kCMNameErrFilePart;
    if (CMMbCharCount(text) > kCMNameUserMax) return kCMNameErrTooLong;
    if (!*text || ReadsAsAddress(text)) return kCMRefErrUnusable;
    return 0;
}

uint32_t CMLookupName(const char* text, int16_t file, CMRefHandle* out)
{
    const CMNameEntry* e = CMNameFind(text, file);
    *out = e ? e->record : 0;
    return e && CMNameKind(e) != kCMRefDeleted ? 1 : 0;
}

CMRefHandle CMNameLookup(const char* text, uint32_t length, int16_t file)
{
    char key[kCMNameKeyMax + 1];
    size_t cut = CMMbCutLength(text, length < kCMNameKeyMax ? length : kCMNameKeyMax);
    if (cut < length && length <= kCMNameKeyMax) return 0;
    std::memcpy(key, text, cut);
    key[cut] = '\0';
    const CMNameEntry* e = CMNameFind(key, file);
    return e ? e->record : 0;
}

CMNameEntry* CMNameFindAny(const char* text)
{
    const char* key = CMNameIndexFindPrefix(text, gCMNames.index);
    return key ? CMNameFind(key, -2) : nullptr;
}

// The kind the any-file space gives a text: 3 when exactly one loaded file has a range name of
// it (*match that entry), 13 when several do, 10 when none.
uint8_t CMNameFindUnique(const char* text, const CMNameEntry** match)
{
    *match = nullptr;
    uint32_t found = 0;
    for (void* data = CMNameIndexFirstRecord(gCMNames.index, text, 0); data;
         data = CMNameIndexNextRecord(data)) {
        const auto* e = static_cast<const CMNameEntry*>(data);
        int16_t file = CMNameFile(e);
        uint8_t kind = CMNameKind(e);
        if (file < 0 || kind == kCMRefDeleted || kind == kCMRefAnyFileName || !Defined(e)) continue;
        ++found;
        *match = e;
    }
    if (found > 1) return kCMRefAnyFileName;
    return found == 1 && CMNameKind(*match) == kCMRefLocalName ? uint8_t(kCMRefLocalName)
                                                               : uint8_t(kCMRefDeleted);
}

uint32_t CMNameResolveText(const char* text, int16_t file, CMRefHandle* out, uint32_t switches)
{
    *out = 0;
    char part[kCMNamePartMax + 1];
    if (file == -2) {
        if ((switches & 1) && !NamePart(text, part)) return kCMRefErrUnusable;
        const char* name = (switches & 1) ? part : text;
        if (CMNameEntry* e = CMNameFind(name, -2)) {
            *out = e->record;
            return (switches & 2) ? 0 : AnyCode(CMNameDefKind(e));
        }
        const CMNameEntry* match;
        uint8_t kind = CMNameFindUnique(name, &match);
        if (!(switches & 2)) return AnyCode(kind);
        CMNameEntry* e = CMNameFindOrMake(name, kCMRefAnyFileName, -2);
        if (!e) return kCMErrOutOfMemory;
        CMNameSetKinds(e, kCMRefAnyFileName, kind);
        if (kind == kCMRefLocalName) CMNameDefSetRange(e, CMNameDef(match));
        *out = e->record;
        return 0;
    }
    CMNameEntry* e = CMNameFind(text, file);
    if (e && CMNameKind(e) == kCMRefExternalName) {
        if (CMLinkEntry* link = CMLinkAt(file)) link->state |= kCMLinkStampDue | kCMLinkReread;
        *out = e->record;
        return 0;
    }
    if (e && CMNameKind(e) != kCMRefDeleted) {
        *out = e->record;
        return 0;
    }
    if ((switches & 1) && !NamePart(text, part)) return kCMRefErrUnusable;
    const char* name = (switches & 1) ? part : text;
    bool unloaded = false;
    if (CMIsLinkId(file)) {
        CMLinkEntry* link = CMLinkAt(file);
        if (!link) return kCMRefErrUnusable;
        if (link->loadedFile < 0) {
            switches |= 2;
            unloaded = true;
            link->state |= kCMLinkStampDue | kCMLinkReread;
        } else if (const CMNameEntry* from = CMNameFind(name, link->loadedFile); from && Defined(from)) {
            if (!e && !(e = CMNameFindOrMake(name, kCMRefDeleted, file))) return kCMErrOutOfMemory;
            if (uint32_t rc = CMNameRedefineFrom(e, from)) return rc;
            *out = e->record;
            return 0;
        }
    }
    if (!(switches & 2)) return kCMRefErrUnusable;
    if (!e && !(e = CMNameFindOrMake(name, kCMRefDeleted, file))) return kCMErrOutOfMemory;
    // A name of an unloaded file waits for the file's names to be read.
    if (unloaded) CMNameSetKinds(e, kCMRefExternalName, kCMRefDeleted);
    *out = e->record;
    return 0;
}

const char* CMRefGetName(const CMRefRecord* reference)
{
    if (!reference) return nullptr;
    switch (reference->kind & 0x0F) {
    case kCMRefName: {
        const CMNameEntry* e = CMNameEntryOf(reference->first);
        return e ? CMNameText(e) : nullptr;
    }
    case kCMRefCell:
        return CMRefFindName(reference, 0);
    case kCMRefPlainRange:
        return nullptr;
    default: {
        // A name's entry record: its definition knows the entry.
        const auto* e = static_cast<const CMNameEntry*>(CMRefOwner(reference->first));
        return e && CMRefRoleOf(reference->first) == kCMRefRoleDefinition ? CMNameText(e) : nullptr;
    }
    }
}
