// Replays of the names' journal: new entries (8), definitions (9, 10), annotations and the
// entry they belong to (11, 14), and the release of a name index when its step is gone (-12).
// Rewritten reference records (12) and moved cell operands (3) are the shifts' records.
#include "core/cellmgr/cmnames_internal.h"

#include "core/cellmgr/cmrecalc_internal.h"
#include "core/cellmgr/cmshift.h"
#include "core/system/cmerror.h"
#include "core/system/cmundo.h"

#include <cstring>
#include <vector>

namespace {

// Positive numbers are undo replays registered with CMUndoRegister, negative ones deferred
// releases registered with CMDeferRegister. Code that journals under a number must write the
// payload its handler reads.
constexpr int32_t kOpEntry = 8;
constexpr int32_t kOpDefinition = 9;
constexpr int32_t kOpIndirect = 10;
constexpr int32_t kOpAnnotation = 11;
constexpr int32_t kOpAnnotated = 14;
constexpr int32_t kDeferIndex = -12;
constexpr int32_t kOpLists = 29;
constexpr int32_t kDeferLists = -11;

// Operation 29 and -11: the store's two lists of names by range.
struct ListsUndo {
    // The copies share the items of the live lists, so a snapshot must end in one place only: put
    // back by RestoreLists or freed by ReleaseLists.
    CMSortedList lists[2];
};

// Copies the value out because a journal payload need not be aligned for T; T must be trivially
// copyable.
template <typename T>
T Read(const void* data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// Operation 8: a name made in the step goes again.
void RestoreNewEntry(const void* data, uint32_t)
{
    auto file = Read<int16_t>(data);
    const char* text = static_cast<const char*>(data) + sizeof(uint16_t);
    CMNameEntry* e = CMNameFind(text, file);
    if (!e) return;
    // Range names of loaded files go through CMNameRemove; the rest become undefined and are freed
    // without journalling.
    if (file >= 0 && CMNameKind(e) == kCMRefLocalName)
        CMNameRemove(e, true);
    else
        CMRefFree(e->record);
}

// Operation 9: a definition as it was.
void RestoreDefinition(const void* data, uint32_t)
{
    auto u = Read<CMNameDefUndo>(data);
    const char* text = static_cast<const char*>(data) + sizeof u;
    // The low four bits are the kind: a kind byte of 0x43 gives 3, a range name.
    uint8_t kind = u.definition.kind & 0x0F;
    CMNameEntry* e = nullptr;
    // An any-file name is worked out anew from the files that define the text now, not from the
    // saved definition. match is read only when the answer is kCMRefLocalName.
    if (u.file == -2) {
        const CMNameEntry* match;
        uint8_t now = CMNameFindUnique(text, &match);
        if ((e = CMNameFindOrMake(text, kCMRefAnyFileName, -2))) {
            CMNameSetKinds(e, kCMRefAnyFileName, now);
            if (now == kCMRefLocalName) CMNameDefSetRange(e, CMNameDef(match));
        }
    } else if (kind == kCMRefLocalName && u.file >= 0) {
        CMRefHandle out;
        // CMNameCreate takes a plain range, so the kind is changed on a copy. Flags 0 skip its
        // check for an existing name and its re-pointing of references.
        CMRefRecord range = u.definition;
        range.kind = kCMRefPlainRange;
        range.fileId = -1;
        CMNameCreate(text, &range, &out, 0);
        e = CMNameEntryOf(out);
    } else if (kind == kCMRefDeleted || kind == kCMRefAnalysisName) {
        // A range name now under this text must go first, or the lookup below would find it
        // instead of an undefined entry.
        if (CMNameEntry* known = CMNameFind(text, u.file); known && CMNameKind(known) == kCMRefLocalName)
            CMNameRemove(known, false);
        e = CMNameFindOrMake(text, kCMRefDeleted, u.file);
    } else {
        if ((e = CMNameMakeRangeEntry(kind, text, &u.definition))) {
            if (kind == kCMRefDefinedName) CMRefUse(e->record, 1);
            // Only names with a negative file get here as kCMRefLocalName. The insertion needs a
            // reserved place, so when the reservation fails the name stays out of the list.
            if (kind == kCMRefLocalName && !CMRangeListReserve(e)) CMRangeListInsert(e, false);
            CMNameUsesChanged(e);
        }
    }
    if (!e) return;
    // Entry kind and definition kind are separate: this restores the first and keeps the second.
    // For file -2 both were just computed above.
    if (u.entryKind != CMNameKind(e) && u.file != -2) CMNameSetKinds(e, u.entryKind, CMNameDefKind(e));
    if (CMRefRecord* r = CMRefEdit(e->record)) r->flags = u.marks;
    // A replayed annotation carries no name, so RestoreAnnotation finds its entry here.
    gCMNames.current = e;
}

// Operation 10: an indirect name stands for its target again.
void RestoreIndirect(const void* data, uint32_t)
{
    auto u = Read<CMNameIndirectUndo>(data);
    const char* text = static_cast<const char*>(data) + sizeof u;
    CMRefHandle target = 0;
    // The target is looked up first. If missing, switch 2 makes it, except for an empty or
    // generated text; without a target the name is not redefined and only becomes current.
    if (CMNameEntry* t = CMNameFind(u.target, u.targetFile))
        target = t->record;
    else if (u.target[0] && u.target[0] != kCMGeneratedLead)
        CMNameResolveText(u.target, u.targetFile, &target, 2);
    CMRefHandle out = 0;
    if (target) CMNameDefineRef(text, target, &out, u.file, u.marks & 1);
    gCMNames.current = out ? CMNameEntryOf(out) : CMNameFind(text, u.file);
}

// Operation 11: the annotation of the current entry as it was.
void RestoreAnnotation(const void* data, uint32_t)
{
    // Depends on an earlier replay of operation 9, 10 or 14 having set the current entry; without
    // one the text is dropped.
    if (gCMNames.current) CMNameSetAnnotationQuietly(gCMNames.current, static_cast<const char*>(data));
}

// Operation 14: the entry the following annotation belongs to.
void RestoreAnnotated(const void* data, uint32_t)
{
    auto file = Read<int16_t>(data);
    gCMNames.current = CMNameFind(static_cast<const char*>(data) + sizeof file, file);
}

// Operation 12: a record rewritten by a change gets its twelve bytes back.
// -12: a name index whose step is gone goes with its names.
void ReleaseIndex(const void* data)
{
    // The payload is the pointer to the index, not the index itself, which is why CMNamesTerm
    // passes the address of its field.
    CMNameIndex* index;
    std::memcpy(&index, data, sizeof index);
    // Annotations and reference records lie outside the tree, so they are released while the
    // entries can still be walked.
    CMNameIndexWalk(
        index,
        [](void* data, void*) -> int32_t {
            auto* e = static_cast<CMNameEntry*>(data);
            if (e->annotation) CMNameSetAnnotationQuietly(e, nullptr);
            if (e->record) {
                // The definition goes first, because its handle is reached through the entry
                // record freed next.
                CMRefFreeRecord(CMNameDefHandle(e));
                CMRefFreeRecord(e->record);
                e->record = 0;
            }
            return 0;
        },
        nullptr);
    CMNameIndexFree(index);
}

void RestoreLists(const void* data, uint32_t)
{
    auto u = Read<ListsUndo>(data);
    *CMSortedListAt(kCMRangeNameList) = u.lists[0];
    *CMSortedListAt(kCMLinkNameList) = u.lists[1];
}

void ReleaseLists(const void* data)
{
    auto u = Read<ListsUndo>(data);
    for (CMSortedList& l : u.lists) CMSortedListFreeItems(&l);
}

}  // namespace

uint32_t CMNamesReset()
{
    // Annotations first: they are journalled one by one.
    std::vector<CMRefHandle> annotated;
    // The walk only collects handles, since dropping an annotation can also remove its entry and
    // so change the index being walked.
    CMNameIndexWalk(
        gCMNames.index,
        [](void* data, void* user) -> int32_t {
            auto* e = static_cast<CMNameEntry*>(data);
            if (e->annotation) static_cast<std::vector<CMRefHandle>*>(user)->push_back(e->record);
            return 0;
        },
        &annotated);
    for (CMRefHandle h : annotated)
        if (uint32_t rc = CMNameSetAnnotation(nullptr, h)) return rc;
    if (uint32_t rc = CMNameListsReset()) return rc;
    // Both pointers lead to entries of the index about to be detached.
    gCMNames.lastCreated = gCMNames.current = nullptr;
    return CMNameIndexDetach(&gCMNames.index);
}

uint32_t CMNameListsReset()
{
    ListsUndo u{{*CMSortedListAt(kCMRangeNameList), *CMSortedListAt(kCMLinkNameList)}};
    if (CMUndoJournalling()) {
        uint32_t rc = CMSaveUndoBytes(kOpLists, &u, sizeof u);
        // Undo record and deferred free stand or fall together: if the second fails, the first is
        // withdrawn and the live lists stay as they were.
        if (!rc && (rc = CMDeferOp(&u, kDeferLists, sizeof u))) CMUndoDropLast();
        if (rc) return rc;
    } else {
        ReleaseLists(&u);
    }
    // Must follow the snapshot. Without it the live lists would still hold items that now belong
    // to the journal or are already freed.
    CMRangeListsInit();
    return 0;
}

uint32_t CMRefSaveUndo(CMRefHandle handle)
{
    const CMRefRecord* r = CMRefGet(handle);
    // A handle without a record, or a change outside journalling, counts as success with nothing
    // saved.
    if (!r || !CMUndoJournalling()) return 0;
    return CMJournalReference(handle, r);
}

uint32_t CMRefRewriteUndoable(CMRefHandle handle, const CMRefRecord* content)
{
    // The old content is saved before the rewrite, so on an error the record is unchanged.
    if (uint32_t rc = CMRefSaveUndo(handle)) return rc;
    CMRefRewrite(handle, content);
    return 0;
}

void CMRegisterNameReplays()
{
    // Overwrites the state without freeing anything, so no index may be held at this point.
    gCMNames = CMNameState{};
    CMRangeListsInit();
    CMRegisterIndexReplays();
    CMUndoRegister(kOpEntry, RestoreNewEntry);
    CMUndoRegister(kOpDefinition, RestoreDefinition);
    CMUndoRegister(kOpIndirect, RestoreIndirect);
    CMUndoRegister(kOpAnnotation, RestoreAnnotation);
    CMUndoRegister(kOpAnnotated, RestoreAnnotated);
    CMUndoRegister(kOpLists, RestoreLists);
    CMDeferRegister(kDeferIndex, ReleaseIndex);
    CMDeferRegister(kDeferLists, ReleaseLists);
}

void CMNamesTerm()
{
    CMRangeListsFree();
    if (gCMNames.index) ReleaseIndex(&gCMNames.index);
    // Clears the pointers to the index and its entries, which are gone by now.
    gCMNames = CMNameState{};
}
