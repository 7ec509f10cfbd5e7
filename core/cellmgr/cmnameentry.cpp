// Name entries: making or replacing an entry with its definition, releasing a definition to
// another kind, freeing an entry, the release, deletion and free entry points, uses and
// annotations.
#include "core/cellmgr/cmlinks_internal.h"
#include "core/cellmgr/cmnames_internal.h"

#include "core/cellmgr/cmrecalc.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"

#include <cstring>

// Keeps each name as an index entry that owns two records: an entry record and, through its first
// field, a definition record. CMNameFindOrMake builds that set for a new name, and for a known one
// sends the old definition through CMNameRelease. CMNameRelease writes the journal first, then
// changes the kinds, marks dependants, lets cached data and objects go, and may end in CMNameFree.
// The calls that take a handle turn it into an entry and pick the flags for that path. An
// annotation keeps an entry without uses alive, so clearing one can free the entry.
CMNameState gCMNames;

namespace {

constexpr int32_t kOpDefinition = 9;
constexpr int32_t kOpIndirect = 10;
constexpr int32_t kOpAnnotation = 11;
constexpr int32_t kOpAnnotated = 14;

// Removes a record just made without journalling: nothing of it reached the journal.
void RemoveQuietly(CMNameEntry* e)
{
    // With undo off, CMNameIndexRemove journals nothing. The earlier setting is put back rather
    // than switched on, so a caller that had undo off keeps it off. The entry is gone afterwards.
    uint32_t old = CMSetUndoEnabled(0);
    CMNameIndexRemove(gCMNames.index, e);
    CMSetUndoEnabled(old);
}

CMRefRecord* EditDef(CMNameEntry* e) { return CMRefEdit(CMNameDefHandle(e)); }

// Operations 9 and 10: a definition as it was, so that undo makes it again.
uint32_t JournalDefinition(const CMNameEntry* e)
{
    // Answering 0 here lets callers treat "nothing to journal" as success. Any other code means
    // that the definition could not be saved, and the caller has to stop before changing the
    // entry.
    if (!CMUndoJournalling()) return 0;
    const CMRefRecord* def = CMNameDef(e);
    const char* text = CMNameText(e);
    size_t length = std::strlen(text) + 1;
    if ((def->kind & 0x0F) == kCMRefIndirectName) {
        // The target is saved by text and file, not by handle. The zeroed struct and the copy of
        // at most one byte less than the field keep the text terminated, and a definition without
        // a target leaves it empty.
        CMNameIndirectUndo u{};
        u.file = CMNameFile(e);
        u.marks = CMNameRecord(e)->flags;
        if (const CMNameEntry* target = CMNameEntryOf(def->first)) {
            u.targetFile = CMNameFile(target);
            std::strncpy(u.target, CMNameText(target), sizeof u.target - 1);
        }
        return CMSaveUndoTextAndBytes(kOpIndirect, text, length, &u, sizeof u);
    }
    CMNameDefUndo u{*def, uint8_t(CMNameKind(e)), CMNameRecord(e)->flags, CMNameFile(e),
                    CMRefUseCount(e->record)};
    return CMSaveUndoTextAndBytes(kOpDefinition, text, length, &u, sizeof u);
}

// Entries of a link file that stay in place with no use and no annotation left: CMNameUsesGone
// leaves them alone.
bool HeldForLink(const CMNameEntry* e)
{
    uint8_t kind = CMNameKind(e);
    return CMIsLinkId(CMNameFile(e)) &&
           (kind == kCMRefLocalName || kind == kCMRefExternalName || kind == kCMRefDeleted);
}

char* CopyText(const char* text)
{
    if (!text) return nullptr;
    return CMPoolDupString(CMDataHeap(), text);
}

void FreeText(char* text)
{
    // The size comes from the text itself, so a stored annotation must not be shortened in place:
    // the heap would be given too small a size.
    if (text) CMHeapFree(CMDataHeap(), text, uint32_t(std::strlen(text) + 1));
}

}  // namespace

CMNameEntry* CMNameEntryOf(CMRefHandle entry)
{
    // The role is tested before the cast. A definition record is also owned by a name entry, but
    // its handle answers null here.
    return CMRefRoleOf(entry) == kCMRefRoleEntry ? static_cast<CMNameEntry*>(CMRefOwner(entry)) : nullptr;
}

const char* CMNameText(const CMNameEntry* e)
{
    return CMNameRecordText(CMNameRecordOf(const_cast<CMNameEntry*>(e)));
}
int16_t CMNameFile(const CMNameEntry* e) { return CMNameRecordOf(const_cast<CMNameEntry*>(e))->file; }
const CMRefRecord* CMNameRecord(const CMNameEntry* e) { return CMRefGet(e->record); }
// The callback's answer steers the walk: 0 goes on, anything else stops it, and a stop with 1
// comes back to the caller as 0.
int32_t CMNameWalkFile(int16_t file, CMFileNameFn callback, void* user)
{
    struct Walk {
        CMFileNameFn callback;
        void* user;
    } walk{callback, user};
    return CMNameIndexWalkFile(
        gCMNames.index, file,
        [](void* data, void* w) {
            const auto* e = static_cast<const CMNameEntry*>(data);
            auto* walk = static_cast<Walk*>(w);
            return walk->callback(CMNameText(e), CMNameRecord(e), walk->user);
        },
        &walk);
}
CMRefHandle CMNameDefHandle(const CMNameEntry* e)
{
    const CMRefRecord* r = CMNameRecord(e);
    // An entry whose record is gone has no definition either, which the readers below turn into a
    // free slot or a deleted kind instead of following a null pointer.
    return r ? r->first : 0;
}
const CMRefRecord* CMNameDef(const CMNameEntry* e) { return CMRefGet(CMNameDefHandle(e)); }
uint8_t CMNameKind(const CMNameEntry* e)
{
    const CMRefRecord* r = CMNameRecord(e);
    return r ? uint8_t(r->kind & 0x0F) : uint8_t(kCMRefFreeSlot);
}
uint8_t CMNameDefKind(const CMNameEntry* e)
{
    const CMRefRecord* d = CMNameDef(e);
    return d ? uint8_t(d->kind & 0x0F) : uint8_t(kCMRefDeleted);
}

// The kind sits in the low four bits and the high four are kept: 0x35 set to kind 2 becomes 0x32.
// A kind above 15 would spill into the kept bits.
void CMNameSetKinds(CMNameEntry* e, uint8_t entryKind, uint8_t defKind)
{
    if (CMRefRecord* r = CMRefEdit(e->record)) r->kind = uint8_t((r->kind & 0xF0) | entryKind);
    if (CMRefRecord* d = EditDef(e)) d->kind = uint8_t((d->kind & 0xF0) | defKind);
}

// Takes over flags, file and range but not the kind, which is changed through CMNameSetKinds.
void CMNameDefSetRange(CMNameEntry* e, const CMRefRecord* range)
{
    CMRefRecord* d = EditDef(e);
    if (!d) return;
    d->flags = range->flags;
    d->fileId = range->fileId;
    d->first = range->first;
    d->last = range->last;
}

CMNameEntry* CMNameFind(const char* text, int16_t file)
{
    return static_cast<CMNameEntry*>(CMNameIndexFind(gCMNames.index, text, file));
}

int16_t CMNameFileOf(CMRefHandle entry)
{
    const CMNameEntry* e = CMNameEntryOf(entry);
    return e ? CMNameFile(e) : -2;
}

// Null means failure, whether the name was new or known. A new entry is taken apart again on
// failure, while a known one is still in the index.
CMNameEntry* CMNameFindOrMake(const char* text, uint8_t kind, int16_t file)
{
    void* data = nullptr;
    uint32_t made = CMNameIndexFindOrAdd(&gCMNames.index, text, file, sizeof(CMNameEntry), &data);
    auto* e = static_cast<CMNameEntry*>(data);
    if (!e) return nullptr;
    if (made) {
        if (CMSaveUndoNameEntry(CMNameText(e), uint16_t(file))) {
            RemoveQuietly(e);
            return nullptr;
        }
        const CMRefRecord def{kind, 0, file, 0, 0};
        // The definition comes first because the entry record stores its handle. If either record
        // fails, the steps are undone backwards: definition record, journal record, index entry.
        CMRefHandle d = CMRefNewOwned(&def, kCMRefRoleDefinition, e);
        const CMRefRecord record{kind, 0, file, d, 0};
        e->record = d ? CMRefNewOwned(&record, kCMRefRoleEntry, e) : 0;
        if (!e->record) {
            if (d) CMRefFreeRecord(d);
            if (CMUndoJournalling()) CMUndoDropLast();
            RemoveQuietly(e);
            return nullptr;
        }
        return e;
    }
    // Read now because CMNameRelease overwrites the kind, and the test for giving back a use
    // depends on the old one.
    uint8_t old = CMNameKind(e);
    CMRefEdit(e->record)->flags = 0;
    // The flags ask neither for freeing nor for dropping a use, so the entry outlives this call
    // and can be returned.
    if (CMNameRelease(e, kind, kCMReleaseKeepDependants)) return nullptr;
    // The definer gives the use back.
    if ((old == kCMRefLocalName || old == kCMRefDefinedName || old == kCMRefAnalysisName) && file >= 0)
        CMRefUseTakeBack(e->record);
    return e;
}

uint32_t CMNameRelease(CMNameEntry* e, uint8_t kind, uint32_t flags)
{
    // Journalled before anything changes: on failure the entry still has its old definition and
    // the caller gets the code.
    if (uint32_t rc = JournalDefinition(e)) return rc;
    const CMRefRecord* def = CMNameDef(e);
    // Both old kinds and the target are read before CMNameSetKinds replaces them, since the
    // clean-up below goes by what the name was.
    uint8_t oldKind = CMNameKind(e), oldDef = uint8_t(def->kind & 0x0F);
    CMRefHandle target = oldDef == kCMRefIndirectName ? def->first : 0;
    if (flags & kCMReleaseChanged) CMRangeListsChanged();
    if (flags & kCMReleaseDropUse) {
        CMRefUseTakeBack(e->record);
        // Dropping the last use of an entry without annotation turns the release into a free. With
        // two uses, one remains and the entry stays with its new kind.
        if (!CMRefUseCount(e->record) && !e->annotation) flags |= kCMReleaseFree;
    }
    if (oldKind == kCMRefLocalName || oldKind == kCMRefExternalName) CMRangeListForget(e);
    // An any-file entry keeps its kind: only its definition says how many files define the name.
    CMNameSetKinds(e, oldKind == kCMRefAnyFileName ? oldKind : kind, kind);
    if (!(flags & (kCMReleaseFree | kCMReleaseKeepDependants)) && CMRefUseCount(e->record))
        CMNameUsesChanged(e);
    if (oldDef == kCMRefExternalName || oldDef == kCMRefGeneratedCached) {
        CMRefRecord* r = CMRefEdit(e->record);
        // The record holds the cache item number plus one, so that 0 can mean none: a stored 5
        // frees item 4.
        if (r->last) CMCacheFree(int32_t(r->last) - 1);
        r->last = 0;
    }
    if (oldKind == kCMRefAnalysisName && CMNameFile(e) >= 0) CMNameLetObjectGo(e);
    if (target && (kind != kCMRefIndirectName || (flags & kCMReleaseFree))) {
        // Cleared before the target's use is changed, so that CMNameFree, which tests this field,
        // does not do it a second time. An indirect name that stays indirect and is not freed
        // keeps its target.
        EditDef(e)->first = 0;
        CMRefUse(target, 0);
    }
    if (flags & kCMReleaseFree) return CMNameFree(e, (flags & kCMReleaseUndoable) != 0);
    return 0;
}

void CMNameLetObjectGo(CMNameEntry* e)
{
    // The pointer is cleared before the hook runs, so a hook that comes back to this entry finds
    // no object to release again.
    void* object = e->object;
    e->object = nullptr;
    if (object && gCMNames.releaseObject) gCMNames.releaseObject(object);
}

// The entry must not be touched after this call. With undoable set, the index removal is
// journalled and its code returned; otherwise the entry goes quietly and the answer is 0.
uint32_t CMNameFree(CMNameEntry* e, bool undoable)
{
    if (CMNameKind(e) == kCMRefAnalysisName && CMNameFile(e) >= 0) CMNameLetObjectGo(e);
    CMRangeListForget(e);
    FreeText(e->annotation);
    e->annotation = nullptr;
    if (CMNameDefKind(e) == kCMRefIndirectName && CMNameDef(e)->first) {
        CMRefHandle target = CMNameDef(e)->first;
        EditDef(e)->first = 0;
        CMRefUse(target, 0);
    }
    if (const CMRefRecord* r = CMNameRecord(e); r && r->last && (CMNameDefKind(e) == kCMRefGeneratedCached))
        CMCacheFree(int32_t(r->last) - 1);
    // The definition goes first because its handle is read through the entry record.
    CMRefFreeRecord(CMNameDefHandle(e));
    CMRefFreeRecord(e->record);
    e->record = 0;
    // The shared state may still point at this entry, and both pointers would dangle once its
    // block is freed.
    if (gCMNames.lastCreated == e) gCMNames.lastCreated = nullptr;
    if (gCMNames.current == e) gCMNames.current = nullptr;
    if (undoable) return CMNameIndexRemove(gCMNames.index, e);
    RemoveQuietly(e);
    return 0;
}

void CMNameUsesGone(CMRefHandle entry)
{
    CMNameEntry* e = CMNameEntryOf(entry);
    if (!e || e->annotation || HeldForLink(e)) return;
    // These kinds are freed directly, without a definition record in the journal; the others pass
    // through CMNameRelease, which saves theirs first.
    if (CMNameKind(e) == kCMRefDeleted || CMNameKind(e) == kCMRefAnyFileName)
        CMNameFree(e, CMUndoJournalling());
    else
        CMNameRelease(e, kCMRefDeleted, kCMReleaseFree | kCMReleaseUndoable);
}

// Formulas are found by visiting all the records and comparing the handle they name, so the cost
// grows with the whole record table, not with the number of uses.
void CMNameUsesChanged(CMNameEntry* e)
{
    CMRefChangedRelink(e->record);
    CMRefVisitAll(
        [](CMRefHandle h, const CMRefRecord* r, CMRefRole role, void* user) {
            if (role == kCMRefRoleFormula && (r->kind & 0x0F) == kCMRefName &&
                r->first == *static_cast<CMRefHandle*>(user))
                CMRefChangedRelink(h);
        },
        &e->record);
}

uint32_t CMRefRelease(CMRefHandle entry)
{
    CMNameEntry* e = CMNameEntryOf(entry);
    if (!e) return 0;
    switch (CMNameKind(e)) {
    case kCMRefGenerated:
    case kCMRefDefinedName:
    case kCMRefAnalysisName:
        return CMNameRelease(e, kCMRefDeleted, kCMReleaseDropUse | kCMReleaseUndoable);
    case kCMRefIndirectName:
        // The kind stays indirect so that the target is kept while other uses remain: from 3 uses
        // to 2 nothing else changes, from 1 to 0 the entry is freed and the target let go.
        return CMNameRelease(e, kCMRefIndirectName, kCMReleaseDropUse | kCMReleaseUndoable);
    case kCMRefDeleted:
        return 0;
    default:
        return CMNameRelease(e, kCMRefDeleted, kCMReleaseUndoable);
    }
}

uint32_t CMRefDelete(CMRefHandle entry)
{
    CMNameEntry* e = CMNameEntryOf(entry);
    if (!e) return 0;
    uint8_t kind = CMNameKind(e);
    if (kind == kCMRefLocalName || kind == kCMRefAnalysisName) return CMNameRemove(e, true);
    return CMRefRelease(entry);
}

// Frees the entry even if it still has uses. Nothing is journalled and dependants are not marked,
// because the free flag skips that step.
uint32_t CMRefFree(CMRefHandle entry)
{
    CMNameEntry* e = CMNameEntryOf(entry);
    if (!e) return 0;
    uint32_t old = CMSetUndoEnabled(0);
    uint32_t rc = CMNameRelease(e, kCMRefDeleted, kCMReleaseFree);
    CMSetUndoEnabled(old);
    return rc;
}

const char* CMNameAnnotation(CMRefHandle entry)
{
    const CMNameEntry* e = CMNameEntryOf(entry);
    return e && CMNameKind(e) != kCMRefGeneratedCached ? e->annotation : nullptr;
}

uint32_t CMNameSetAnnotation(const char* text, CMRefHandle entry)
{
    CMNameEntry* e = CMNameEntryOf(entry);
    if (!e) return kCMRefErrUnusable;
    char* copy = nullptr;
    // Copied before anything is journalled or freed, so running out of memory leaves the old
    // annotation in place.
    if (text && !(copy = CopyText(text))) return kCMErrOutOfMemory;
    // The old text first, then the entry it belongs to: undo finds the entry before the text.
    if (CMUndoJournalling()) {
        const char* old = e->annotation ? e->annotation : "";
        int16_t file = CMNameFile(e);
        uint32_t rc = CMSaveUndoTextAndBytes(kOpAnnotation, old, std::strlen(old) + 1, nullptr, 0);
        if (!rc && (rc = CMSaveUndoTextAndBytes(kOpAnnotated, CMNameText(e), std::strlen(CMNameText(e)) + 1,
                                                &file, sizeof file)))
            CMUndoDropLast();
        if (rc) {
            FreeText(copy);
            return rc;
        }
    }
    FreeText(e->annotation);
    e->annotation = copy;
    // An entry without uses may have been held by its annotation alone. It can be freed here, so
    // nothing may read it afterwards.
    if (!copy && !CMRefUseCount(e->record)) CMNameUsesGone(e->record);
    return 0;
}

// Neither journals nor frees an entry left without uses. An empty text removes the annotation
// here, just as the journal writes an empty text for none.
uint32_t CMNameSetAnnotationQuietly(CMNameEntry* e, const char* text)
{
    char* copy = nullptr;
    if (text && *text && !(copy = CopyText(text))) return kCMErrOutOfMemory;
    FreeText(e->annotation);
    e->annotation = copy;
    return 0;
}
