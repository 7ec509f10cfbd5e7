// Making names: range names (the name-creation routine), defined and indirect names, generated
// names and their texts, and names of the data-analysis tool.
#include "core/cellmgr/cmlinks_internal.h"
#include "core/cellmgr/cmnames_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmcells_internal.h"
#include "core/system/cmerror.h"

#include <cstdio>
#include <cstring>

namespace {

// Makes name entries out of ranges, references and analysis objects. CMNameCreate turns a range
// into global sheets and makes a range name in a loaded file. CMNameDefine either stores the range
// in the name itself or puts it in a generated name, which CMNameDefineRef then makes the text
// stand for. The temporary-name functions pick one of these last two ways by the kind of reference
// they get. CMNameCreate and CMNameDefineObject redefine the same text under links bound to the
// file only after the file's own entry is made, since those entries take their content from it.
constexpr uint32_t kLargeRow = 8192;
constexpr uint16_t kLargeRowName = 0x02;

// A range or name reaching row 8192 is noted in its file's marks.
void NoteLargeRows(int16_t file, const CMRefRecord& range)
{
    CMStoreState& s = CMStore();
    // A link id has bit 15 set and so is negative here; it leaves before the files array is
    // indexed.
    if (file < 0 || uint32_t(file) >= s.fileCapacity) return;
    if (CMAddrRow(range.first) >= kLargeRow || CMAddrRow(range.last) >= kLargeRow)
        s.files[file].largeRowMarks |= kLargeRowName;
}

void MarkSheetChanged(const CMRefRecord& range)
{
    CMStoreState& s = CMStore();
    uint32_t sheet = CMAddrSheet(range.first);
    if (sheet < s.sheetsUsed && !s.alt) CMSheetMarkChanged(&s.table[sheet], range.first, range.last);
}

// The range turned into global sheets, ordered, marks 0xff; its file.
int16_t ToGlobal(CMRefRecord* range)
{
    int16_t file = CMNameRangeToGlobal(range);
    CMRangeOrder(range);
    range->flags = 0xFF;
    return file;
}

// Sheets of a local file's range of global sheets made relative to the loaded file of f (a link).
void RelativeToLink(CMRefRecord* range, int16_t link)
{
    int32_t loaded = CMLinkFileId(link);
    CMRangeMakeFileRelative(range, loaded >= 0 ? int16_t(loaded) : -1);
    range->fileId = link;
}

uint32_t RedefineLinked(CMNameEntry* linkEntry, void* user)
{
    return CMNameRedefineFrom(linkEntry, static_cast<const CMNameEntry*>(user));
}

}  // namespace

// A range without a file (-1) already has global sheets, and its file is found from the sheet of
// its first corner. A link's range keeps its own sheets and the negative link id comes back. For a
// loaded file the file's first sheet is added to both corners.
int16_t CMNameRangeToGlobal(CMRefRecord* range)
{
    if (range->fileId == -1) return int16_t(CMSheetFileIndex(CMAddrSheet(range->first)));
    if (range->fileId < 0) return range->fileId;
    int16_t file = range->fileId;
    uint32_t last;
    uint32_t first = CMFileSheetRange(file, &last);
    // The sheet lies in bits 16 to 23: with a first sheet of 3, 0x00010005 (sheet 1) becomes
    // 0x00040005.
    range->first = (range->first & 0xFF00FFFFu) | ((CMAddrSheet(range->first) + first) & 0xFF) << 16;
    range->last = (range->last & 0xFF00FFFFu) | ((CMAddrSheet(range->last) + first) & 0xFF) << 16;
    // Marked as global, so that a second call does not add the first sheet again.
    range->fileId = -1;
    return file;
}

CMNameEntry* CMNameMakeRangeEntry(uint8_t kind, const char* text, const CMRefRecord* range)
{
    CMNameEntry* e = CMNameFindOrMake(text, kind, range->fileId);
    if (e) CMNameDefSetRange(e, range);
    return e;
}

// Flag 1 re-points formulas when the name is new; flag 2 beside it does so for a name that already
// had a range. The range must be in global sheets and file a loaded file. Null means failure.
CMNameEntry* CMNameCreateEntry(const char* text, const CMRefRecord* range, int16_t file, uint32_t flags)
{
    CMRefRecord old{};
    bool existed = false;
    if (flags & 1) {
        // The old range has to be read before CMNameMakeRangeEntry, which writes the new range
        // into the same entry.
        CMNameEntry* known = CMNameFind(text, file);
        existed =
            known && CMNameKind(known) == kCMRefLocalName && CMRefResolve(CMNameRecord(known), &old, 2) == 0;
    }
    CMRefRecord r = *range;
    r.fileId = file;
    CMNameEntry* e = CMNameMakeRangeEntry(kCMRefLocalName, text, &r);
    if (!e) return nullptr;
    // Room in the range list is reserved first because the later insertion reports no failure;
    // without room the entry is turned back to an undefined name.
    if (CMRangeListReserve(e)) {
        CMNameRelease(e, kCMRefDeleted, kCMReleaseKeepDependants);
        return nullptr;
    }
    CMRefUse(e->record, 1);
    MarkSheetChanged(r);
    CMRangeListInsert(e, (flags & 1) && !existed);
    CMNameAnyOnCreate(text, &r);
    // A null old range tells CMNameRepointUses that the name is new and that its uses become
    // inline ranges; otherwise inline ranges with the old corners move to the new ones.
    if ((flags & 1) && (!existed || (flags & 2)) && CMNameRepointUses(e, existed ? &old : nullptr, file))
        return nullptr;
    return e;
}

uint32_t CMNameCreate(const char* text, const CMRefRecord* range, CMRefHandle* out, uint32_t flags)
{
    *out = 0;
    CMRefRecord r = *range;
    int16_t file = CMNameRangeToGlobal(&r);
    // Refuses links, and sheets that belong to no loaded file.
    if (file < 0) return kCMRefErrUnusable;
    CMNameEntry* e = CMNameCreateEntry(text, &r, file, flags | 2);
    if (!e) return kCMErrOutOfMemory;
    *out = e->record;
    gCMNames.lastCreated = e;
    uint32_t rc = CMNameWalkLinkedRecords(text, file, RedefineLinked, e);
    CMNamesChanged();
    NoteLargeRows(file, r);
    return rc;
}

void CMNamesChanged()
{
    const CMStoreHooks* h = CMStoreGetHooks();
    if (h && h->namesChanged) h->namesChanged();
}

uint32_t CMNameCreateForRange(const char* text, CMCellAddr first, CMCellAddr last, uint32_t flags,
                              CMRefHandle* out)
{
    *out = 0;
    // No text is no error: the result is 0 with a zero handle, so a caller that needs the name
    // must look at the handle too.
    if (!text || !*text) return 0;
    CMRefRecord range;
    CMRefMakeRange(&range, first, last);
    CMRangeOrder(&range);
    if (!(flags & 0x40)) range.flags &= uint8_t(~kCMRefTwoCorners);
    // Only flag 1 is passed on; 0x40 has done its work on the corners flag above.
    return CMNameCreate(text, &range, out, flags & 1);
}

// The caller's buffer must hold 16 bytes; the lead, "T", at most ten digits and the NUL take 13.
// The counter moves on with each call, so the texts differ until it wraps.
uint32_t CMNameMakeTempText(char* out)
{
    int n = std::snprintf(out, 16, "%cT%u", kCMGeneratedLead, gCMNames.generated++);
    return uint32_t(n);
}

// The entry belongs to file, which may be a link. For kCMRefGeneratedCached the range also joins
// the needed extents of the owner's cache, and if that fails the new name is freed again, so no
// cached name is left without its extent.
CMNameEntry* CMNameMakeGenerated(uint8_t kind, int16_t file, const CMRefRecord* range)
{
    CMRefRecord r = *range;
    if (file >= 0 && r.fileId >= 0) CMNameRangeToGlobal(&r);
    char text[16];
    CMNameMakeTempText(text);
    CMNameEntry* e = CMNameFindOrMake(text, kind, file);
    if (!e) return nullptr;
    r.fileId = file;
    CMNameDefSetRange(e, &r);
    if (kind == kCMRefGeneratedCached) {
        int32_t cache = CMCacheFind(file, true);
        uint16_t bits = 0;
        if (cache < 0 || CMCacheAddRange(&r, cache, &bits)) {
            CMNameRelease(e, kCMRefDeleted, kCMReleaseFree | kCMReleaseUndoable);
            return nullptr;
        }
        // Merged into the state, so that bits already pending on the link stay set.
        if (CMLinkEntry* link = CMLinkAt(file)) link->state |= bits;
    }
    return e;
}

// A range in the name's own file with direct set goes straight into a defined name. Everything
// else takes two entries: a generated name holding the range, and the text as an indirect name for
// it. For example, a name of file 0 for cells of file 1 gets a generated name under the link of
// file 1. A range given with a link id keeps that link as owner.
uint32_t CMNameDefine(const char* text, const CMRefRecord* range, int16_t file, CMRefHandle* out,
                      uint32_t direct)
{
    *out = 0;
    CMRefRecord r = *range;
    int16_t f = ToGlobal(&r);
    // Sheets that no file holds are the name's own file's.
    if (f == -1) f = file;
    if (f == file && direct) {
        r.fileId = f;
        CMNameEntry* e = CMNameMakeRangeEntry(kCMRefDefinedName, text, &r);
        if (!e) return kCMErrOutOfMemory;
        // Only what uses the name follows it: a new name has nothing to relink.
        bool used = CMRefUseCount(e->record) > 0;
        CMRefUse(e->record, 1);
        if (used) CMNameUsesChanged(e);
        MarkSheetChanged(r);
        NoteLargeRows(f, r);
        *out = e->record;
        return 0;
    }
    if (f != file && f >= 0) {
        int16_t link;
        if (uint32_t rc = CMLinkOfFile(f, &link)) return rc;
        RelativeToLink(&r, link);
        f = link;
    } else if (f >= 0) {
        CMRangeMakeFileRelative(&r, f);
    }
    // Only a link whose file is not loaded needs its values kept in a cache.
    uint8_t kind = CMIsLinkId(f) && !CMLinkIsLoaded(f) ? kCMRefGeneratedCached : kCMRefGenerated;
    CMNameEntry* generated = CMNameMakeGenerated(kind, f, &r);
    if (!generated) return kCMErrOutOfMemory;
    return CMNameDefineRef(text, generated->record, out, file, direct);
}

uint32_t CMNameDefineRange(const char* text, CMCellAddr first, CMCellAddr last, CMRefHandle* out,
                           int16_t file)
{
    CMRefRecord range;
    return CMNameDefine(text, CMRefMakeRange(&range, first, last), file, out, 1);
}

// Makes the text an indirect name whose definition holds the handle of the reference. A reference
// owned by another loaded file is first replaced by the entry of the same text under that file's
// link; one owned by a link is taken as it is.
uint32_t CMNameDefineRef(const char* text, CMRefHandle reference, CMRefHandle* out, int16_t file,
                         uint32_t direct)
{
    *out = 0;
    const CMRefRecord* ref = CMRefGet(reference);
    if (!ref) return kCMRefErrUnusable;
    int16_t owner = CMRefFileId(ref);
    if (owner >= 0 && owner != file) {
        // Another loaded file's name is reached through the link of that file.
        const char* name = CMRefGetName(ref);
        int16_t link;
        if (!name) return kCMRefErrUnusable;
        // Copied, so that the text does not depend on the entry while the link and its name are
        // looked up or made.
        char copy[kCMNameKeyMax + 1];
        std::strcpy(copy, name);
        if (uint32_t rc = CMLinkOfFile(owner, &link)) return rc;
        if (uint32_t rc = CMNameResolveText(copy, link, &reference, 2)) return rc;
    }
    // The generated name that only served the old definition is deleted, unless it is the very
    // reference being assigned, which is still needed.
    if (CMNameEntry* old = CMNameFind(text, file); old && CMNameDefKind(old) == kCMRefIndirectName) {
        const CMNameEntry* target = CMNameEntryOf(CMNameDef(old)->first);
        if (target && CMNameKind(target) == kCMRefGenerated && target->record != reference)
            CMRefDelete(target->record);
    }
    // The use is taken before the entry is found or made, and given back if that fails.
    CMRefUse(reference, 1);
    CMNameEntry* e = CMNameFindOrMake(text, kCMRefIndirectName, file);
    if (!e) {
        CMRefUse(reference, 0);
        return kCMErrOutOfMemory;
    }
    CMRefEdit(CMNameDefHandle(e))->first = reference;
    // An entry already in use gets no further use, so redefining it does not raise its count; its
    // users are told instead.
    bool used = CMRefUseCount(e->record) > 0;
    if (!used) CMRefUse(e->record, 1);
    // RedefineIndirects reads this bit back to define the name in the same way again.
    if (direct) CMRefEdit(e->record)->flags |= 0x01;
    if (used) CMNameUsesChanged(e);
    CMRefRecord range;
    // A reference that does not resolve is still a valid definition; the range serves only the
    // large-row mark.
    if (CMRefResolve(CMRefGet(reference), &range, 2) == 0) {
        int16_t f = int16_t(CMSheetFileIndex(CMAddrSheet(range.first)));
        NoteLargeRows(f, range);
    }
    *out = e->record;
    return 0;
}

// The entry keeps the caller's pointer, and the entries of bound links get the same pointer, not a
// copy of the object.
uint32_t CMNameDefineObject(const char* text, void* object, int16_t file, CMRefHandle* out)
{
    *out = 0;
    CMNameEntry* e = CMNameFindOrMake(text, kCMRefAnalysisName, file);
    if (!e) return kCMErrOutOfMemory;
    e->object = object;
    CMNameUsesChanged(e);
    CMRefUse(e->record, 1);
    *out = e->record;
    return CMNameWalkLinkedRecords(text, file, RedefineLinked, e);
}

void* CMNameObject(CMRefHandle entry)
{
    const CMNameEntry* e = CMNameEntryOf(entry);
    return e && CMNameKind(e) == kCMRefAnalysisName ? e->object : nullptr;
}

// A name record leads to its entry by handle. Any other record is matched by its address against
// the entries' own records, so a copy of an entry's record finds nothing.
void* CMRefObject(const CMRefRecord* reference)
{
    if (!reference) return nullptr;
    if ((reference->kind & 0x0F) == kCMRefName) return CMNameObject(reference->first);
    struct Find {
        const CMRefRecord* record;
        void* object;
    } find{reference, nullptr};
    CMNameIndexWalk(
        gCMNames.index,
        [](void* data, void* user) -> int32_t {
            auto* e = static_cast<CMNameEntry*>(data);
            auto* f = static_cast<Find*>(user);
            if (CMNameKind(e) != kCMRefAnalysisName || CMNameRecord(e) != f->record) return 0;
            f->object = e->object;
            return 1;
        },
        &find);
    return find.object;
}

void CMSetNameObjectRelease(void (*release)(void* object)) { gCMNames.releaseObject = release; }

// Kinds that must go on following their name become an indirect name for the reference. Plain
// ranges, generated and defined names are resolved now, and the new name holds the range found.
// Other kinds, indirect names among them, and any failure give 0.
CMRefHandle CMNameMakeTemp(CMRefHandle reference, int16_t file)
{
    const CMRefRecord* ref = CMRefGet(reference);
    if (!ref) return 0;
    char text[16];
    CMNameMakeTempText(text);
    CMRefHandle out = 0;
    switch (ref->kind & 0x0F) {
    case kCMRefLocalName:
    case kCMRefExternalName:
    case kCMRefAnalysisName:
    case kCMRefAnyFileName:
        return CMNameDefineRef(text, reference, &out, file, 0) ? 0 : out;
    case kCMRefGenerated:
    case kCMRefDefinedName:
    case kCMRefGeneratedCached:
    case kCMRefPlainRange: {
        CMRefRecord range;
        if (CMRefResolveToFile(ref, &range, 1)) return 0;
        return CMNameDefine(text, &range, file, &out, 1) ? 0 : out;
    }
    default:
        return 0;
    }
}

// Unlike CMNameMakeTemp this keeps generated names as references and resolves only defined names;
// a plain range gives 0.
CMRefHandle CMNameMakeTempFor(CMRefHandle reference, int16_t file)
{
    const CMRefRecord* ref = CMRefGet(reference);
    if (!ref) return 0;
    char text[16];
    CMNameMakeTempText(text);
    CMRefHandle out = 0;
    switch (ref->kind & 0x0F) {
    case kCMRefLocalName:
    case kCMRefGenerated:
    case kCMRefExternalName:
    case kCMRefGeneratedCached:
    case kCMRefAnalysisName:
    case kCMRefAnyFileName:
        return CMNameDefineRef(text, reference, &out, file, 0) ? 0 : out;
    case kCMRefDefinedName: {
        CMRefRecord range;
        if (CMRefResolve(ref, &range, 0)) return 0;
        return CMNameDefine(text, &range, file, &out, 1) ? 0 : out;
    }
    // Followed one step, so the new name stands for the target and not for the other indirect
    // name.
    case kCMRefIndirectName: {
        const CMRefRecord* def = CMRefGet(ref->first);
        return def && def->first && !CMNameDefineRef(text, def->first, &out, file, 0) ? out : 0;
    }
    default:
        return 0;
    }
}
