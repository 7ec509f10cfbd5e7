// Names that change under formulas: uses re-pointed when a range name is made or redefined,
// the removal and deletion of names, link entries defined from a loaded file's names, the
// any-file space kept up to date, moved ranges and names made from labels.
#include "core/cellmgr/cmlinks_internal.h"
#include "core/cellmgr/cmnames_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmrecalc_internal.h"
#include "core/cellmgr/cmshift.h"
#include "core/string/cmstring.h"
#include "core/system/cmerror.h"
#include "core/system/cmundo.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Carries changes of names through to the formulas and names that depend on them. A formula refers
// to a named range either by a name record or by an inline range with the same corners;
// CMNameRepointUses turns the first form into the second, and CMNameRemove turns it back. Both
// collect the new contents as Rewrite jobs from a snapshot of the formula records, and Apply then
// writes them. Removal and deletion deal with the same text under links bound to the file before
// the file's own entry. Any-file entries are adjusted by CMNameAnyOnCreate when a name is made and
// by CMNameRecheckAny after a deletion.
bool SameCorners(const CMRefRecord& a, const CMRefRecord& b)
{
    CMRefRecord x = a, y = b;
    CMRangeOrder(&x);
    CMRangeOrder(&y);
    return x.first == y.first && x.last == y.last;
}

// The links bound to a file.
std::vector<int16_t> LinksOf(int16_t file)
{
    // A file of -1 would collect every link, as CMLinkForEach takes it, so callers pass a loaded
    // file.
    std::vector<int16_t> links;
    CMLinkForEach(
        [](int16_t link, void* user) -> int32_t {
            static_cast<std::vector<int16_t>*>(user)->push_back(link);
            return 0;
        },
        &links, file);
    return links;
}

bool BoundTo(int16_t link, const std::vector<int16_t>& links)
{
    for (int16_t l : links)
        if (l == link) return true;
    return false;
}

// A range of global sheets in the own sheets of a link bound to its file.
CMRefRecord InLink(const CMRefRecord& range, int16_t link)
{
    // With a file that starts at global sheet 3, a range on global sheet 4 becomes sheet 1 of the
    // link.
    CMRefRecord r = range;
    int32_t loaded = CMLinkFileId(link);
    CMRangeMakeFileRelative(&r, loaded >= 0 ? int16_t(loaded) : -1);
    r.fileId = link;
    return r;
}

// The content is a copy that may be edited freely; the store changes only when Apply writes it
// back to the handle.
struct Rewrite {
    CMRefHandle handle;
    CMRefRecord content;
};

// Every formula's record: handle and content, taken before any is changed.
std::vector<Rewrite> FormulaRecords()
{
    std::vector<Rewrite> out;
    CMRefVisitAll(
        [](CMRefHandle h, const CMRefRecord* r, CMRefRole role, void* user) {
            uint8_t kind = r->kind & 0x0F;
            if (role == kCMRefRoleFormula && (kind == kCMRefCell || kind == kCMRefName))
                static_cast<std::vector<Rewrite>*>(user)->push_back({h, *r});
        },
        &out);
    return out;
}

// Stops at the first failure, with the records before it already rewritten. Each record is
// relinked after its rewrite, when the new content is in place.
uint32_t Apply(const std::vector<Rewrite>& jobs)
{
    for (const Rewrite& j : jobs) {
        if (uint32_t rc = CMRefRewriteUndoable(j.handle, &j.content)) return rc;
        CMRefChangedRelink(j.handle);
    }
    return 0;
}

// Bits 0x30 of the kind and the flags are taken from the use, so the formula's own marks survive
// while the name gives way to its range.
CMRefRecord InlineOf(const CMRefRecord& use, const CMRefRecord& range, int16_t file)
{
    return CMRefRecord{uint8_t((use.kind & 0x30) | kCMRefCell), use.flags, file, range.first, range.last};
}

uint32_t ReleaseToUndefined(CMNameEntry* e, void*)
{
    return CMNameRelease(e, kCMRefDeleted, kCMReleaseUndoable);
}

// Holds copies of text, file and marks, because CMNameDefine works on the entry itself while
// redefining it.
struct Indirect {
    CMNameEntry* entry;
    char text[kCMNameKeyMax + 1];
    int16_t file;
    uint8_t marks;
};

// The indirect names that stand for the entry, defined directly with its range.
uint32_t RedefineIndirects(CMNameEntry* target)
{
    struct Find {
        CMRefHandle target;
        std::vector<Indirect> found;
    } f{target->record, {}};
    CMNameIndexWalk(
        gCMNames.index,
        [](void* data, void* user) -> int32_t {
            auto* f = static_cast<Find*>(user);
            auto* e = static_cast<CMNameEntry*>(data);
            if (CMNameDefKind(e) != kCMRefIndirectName || CMNameDef(e)->first != f->target) return 0;
            Indirect i{e, {}, CMNameFile(e), CMNameRecord(e)->flags};
            std::strcpy(i.text, CMNameText(e));
            f->found.push_back(i);
            return 0;
        },
        &f);
    CMRefRecord range;
    // Without a range to hand on, the indirect names are left as they are.
    if (f.found.empty() || CMRefResolve(CMRefGet(target->record), &range, 0)) return 0;
    for (const Indirect& i : f.found) {
        CMRefHandle out;
        if (uint32_t rc = CMNameDefine(i.text, &range, i.file, &out, i.marks & 1)) return rc;
    }
    return 0;
}

// Answers 0 when no hook is registered, which callers take as leave to go on.
uint32_t Notice(int16_t file, uint32_t notice, const char* text)
{
    const CMStoreHooks* h = CMStoreGetHooks();
    return h && h->documentNotice ? h->documentNotice(uint16_t(file), notice, text) : 0;
}

}  // namespace

// The entries are collected before the first call, so fn may release the entry it is given. It
// must not free another entry of the same text, whose pointer is still waiting in the list.
uint32_t CMNameWalkLinkedRecords(const char* text, int16_t file, uint32_t (*fn)(CMNameEntry* e, void* user),
                                 void* user)
{
    std::vector<CMNameEntry*> linked;
    for (void* data = CMNameIndexFirstRecord(gCMNames.index, text, 0); data;
         data = CMNameIndexNextRecord(data)) {
        auto* e = static_cast<CMNameEntry*>(data);
        int16_t owner = CMNameFile(e);
        // The file test matters because an unloaded link answers -1, which would otherwise match a
        // file of -1.
        if (CMIsLinkId(owner) && CMLinkFileId(owner) == file && file >= 0) linked.push_back(e);
    }
    for (CMNameEntry* e : linked)
        if (uint32_t rc = fn(e, user)) return rc;
    return 0;
}

// Gives a link's entry the content of the loaded file's name: the object pointer of an analysis
// name, or the range in the link's own sheets. If the source does not resolve, the link's entry
// stays unchanged and the result is 0.
uint32_t CMNameRedefineFrom(CMNameEntry* linkEntry, const CMNameEntry* from)
{
    int16_t link = CMNameFile(linkEntry);
    char text[kCMNameKeyMax + 1];
    std::strcpy(text, CMNameText(linkEntry));
    if (CMNameKind(from) == kCMRefAnalysisName) {
        CMNameEntry* e = CMNameFindOrMake(text, kCMRefAnalysisName, link);
        if (!e) return kCMErrOutOfMemory;
        e->object = from->object;
        CMNameUsesChanged(e);
        return 0;
    }
    CMRefRecord range;
    if (CMRefResolve(CMNameRecord(from), &range, 0)) return 0;
    CMRefRecord own = InLink(range, link);
    CMNameEntry* e = CMNameMakeRangeEntry(kCMRefLocalName, text, &own);
    if (!e) return kCMErrOutOfMemory;
    if (!CMRangeListReserve(e)) CMRangeListInsert(e, false);
    CMNameUsesChanged(e);
    return 0;
}

// Without an old range the name is new, and records that use it, or its namesakes under bound
// links, become inline ranges. With one, inline ranges that have exactly the old corners take the
// new ones: a name going from rows 0-4 to rows 0-9 takes a formula's range of rows 0-4 along.
// Matching goes by corners alone, in global sheets for the file and in own sheets for its links.
uint32_t CMNameRepointUses(CMNameEntry* e, const CMRefRecord* oldRange, int16_t file)
{
    CMRefRecord range;
    if (CMRefEntryRangeRaw(CMNameRecord(e), &range, 0)) return 0;
    std::vector<int16_t> links = LinksOf(file);
    // The entries of the same text that links bound to the file have.
    std::vector<CMRefHandle> linkEntries;
    for (int16_t l : links)
        if (const CMNameEntry* le = CMNameFind(CMNameText(e), l)) linkEntries.push_back(le->record);
    std::vector<Rewrite> jobs;
    for (Rewrite& j : FormulaRecords()) {
        CMRefRecord& r = j.content;
        uint8_t kind = r.kind & 0x0F;
        if (!oldRange) {
            if (kind == kCMRefName && r.first == e->record) {
                r = InlineOf(r, range, file);
            } else if (kind == kCMRefName && !linkEntries.empty() &&
                       std::find(linkEntries.begin(), linkEntries.end(), r.first) != linkEntries.end()) {
                r = InlineOf(r, InLink(range, r.fileId), r.fileId);
            } else if (kind == kCMRefCell && BoundTo(r.fileId, links) &&
                       SameCorners(r, InLink(range, r.fileId)) && !(r.flags & kCMRefTwoCorners)) {
                // On a link's range this flag notes that a name has these corners. CMNameRemove
                // turns only flagged link ranges back into names, and CMNameDelete clears the flag
                // when no name is left on the range.
                r.flags |= kCMRefTwoCorners;
            } else {
                continue;
            }
        } else if (kind == kCMRefCell && r.fileId == file && SameCorners(r, *oldRange)) {
            r.first = range.first, r.last = range.last;
        } else if (kind == kCMRefCell && BoundTo(r.fileId, links) &&
                   SameCorners(r, InLink(*oldRange, r.fileId))) {
            CMRefRecord own = InLink(range, r.fileId);
            r.first = own.first, r.last = own.last;
        } else {
            continue;
        }
        jobs.push_back(j);
    }
    if (uint32_t rc = Apply(jobs)) return rc;
    // A name that moves from one single cell to another also moves the operands holding that
    // address. Growing from one cell to three does not come here, since the new corners differ.
    if (oldRange && oldRange->first == oldRange->last && range.first == range.last &&
        oldRange->first != range.first)
        return CMRetargetOperands(oldRange->first, range.first);
    return 0;
}

// Takes the range from a name while formulas may go on using it. With repoint, inline ranges that
// match the name turn back into uses of it, now as an undefined name. An entry that is not a range
// name is simply released.
uint32_t CMNameRemove(CMNameEntry* e, bool repoint)
{
    char text[kCMNameKeyMax + 1];
    std::strcpy(text, CMNameText(e));
    int16_t file = CMNameFile(e);
    if (uint32_t rc = CMNameWalkLinkedRecords(text, file, ReleaseToUndefined, nullptr)) return rc;
    if (CMNameKind(e) != kCMRefLocalName) return CMRefRelease(e->record);
    CMRefRecord range;
    // Read before the release, which takes the range away; the corners are needed below to
    // recognise the inline uses.
    bool resolved = CMRefEntryRangeRaw(CMNameRecord(e), &range, 0) == 0;
    if (uint32_t rc = CMNameRelease(e, kCMRefDeleted, kCMReleaseChanged | kCMReleaseUndoable)) return rc;
    if (repoint && resolved) {
        std::vector<int16_t> links = LinksOf(file);
        std::vector<Rewrite> jobs;
        for (Rewrite& j : FormulaRecords()) {
            CMRefRecord& r = j.content;
            if ((r.kind & 0x0F) != kCMRefCell) continue;
            if (r.fileId == file && SameCorners(r, range)) {
                r = CMRefRecord{kCMRefName, r.flags, file, e->record, 0};
            } else if (BoundTo(r.fileId, links) && (r.flags & kCMRefTwoCorners) &&
                       SameCorners(r, InLink(range, r.fileId))) {
                CMRefHandle linked;
                // A link's range needs an entry of the link itself, so the text is resolved in the
                // link's space instead of using the file's handle.
                if (uint32_t rc = CMNameResolveText(text, r.fileId, &linked, 2)) return rc;
                r = CMRefRecord{kCMRefName, r.flags, r.fileId, linked, 0};
            } else {
                continue;
            }
            jobs.push_back(j);
        }
        if (uint32_t rc = Apply(jobs)) return rc;
    }
    // The name's own use goes; formulas that now use it keep it as an undefined name.
    if (CMRefUseCount(e->record) <= 1 && !e->annotation) return CMNameFree(e, true);
    // With a count of 3 the two uses by others remain and keep the undefined entry alive; a count
    // of 1 would have been the name's own use, and the entry freed above.
    CMRefUseTakeBack(e->record);
    return 0;
}

// Unlike CMNameRemove this leaves inline ranges in formulas as ranges and only clears the flag
// that tied link ranges to a name. Indirect names that stand for the entry are first given its
// range. The text is copied at the start because it is needed after the entry may be gone.
uint32_t CMNameDelete(CMRefHandle entry, const char* text)
{
    CMNameEntry* e = CMNameEntryOf(entry);
    if (!e) return kCMRefErrUnusable;
    char name[kCMNameKeyMax + 1];
    std::strcpy(name, text ? text : CMNameText(e));
    int16_t file = CMNameFile(e);
    uint32_t rc = CMNameWalkLinkedRecords(
        name, file,
        [](CMNameEntry* l, void*) -> uint32_t {
            // The added use holds the entry while its indirect names are redefined, and
            // kCMReleaseDropUse gives it up. A count above 1 therefore means that something used
            // the entry before.
            CMRefUse(l->record, 1);
            if (CMRefUseCount(l->record) > 1)
                if (uint32_t rc = RedefineIndirects(l)) return rc;
            return CMNameRelease(l, kCMRefDeleted, kCMReleaseDropUse | kCMReleaseUndoable);
        },
        nullptr);
    if (rc) return rc;
    if ((rc = RedefineIndirects(e))) return rc;
    if (e->annotation && (rc = CMNameSetAnnotation(nullptr, entry))) return rc;
    // Removing the annotation can free the entry, so it is looked up again by handle; if it is
    // gone, nothing is left to release.
    if (!(e = CMNameEntryOf(entry))) return 0;
    CMRefRecord range;
    bool resolved = CMRefResolve(CMNameRecord(e), &range, 0) == 0;
    if ((rc = CMNameRelease(e, kCMRefDeleted, kCMReleaseChanged | kCMReleaseDropUse | kCMReleaseUndoable)))
        return rc;
    if (resolved) {
        CMRefRecord key = range;
        key.fileId = file;
        // If another name still has this range, the link ranges keep their flag, because a name
        // still covers them.
        if (!CMRangeNameLookup(&key, kCMRangeNameList)) {
            std::vector<int16_t> links = LinksOf(file);
            std::vector<Rewrite> jobs;
            for (Rewrite& j : FormulaRecords()) {
                CMRefRecord& r = j.content;
                if ((r.kind & 0x0F) != kCMRefCell || !BoundTo(r.fileId, links) ||
                    !(r.flags & kCMRefTwoCorners) || !SameCorners(r, InLink(range, r.fileId)))
                    continue;
                r.flags &= uint8_t(~kCMRefTwoCorners);
                jobs.push_back(j);
            }
            if ((rc = Apply(jobs))) return rc;
        }
    }
    CMRangeListsChanged();
    // Comes after the release, so that the search for a unique match no longer counts the deleted
    // name.
    CMNameRecheckAny(name);
    return 0;
}

// Handles are collected first because deletion changes the index; each is checked again since
// deleting one name may have freed another. The first error stops the loop, leaving the later
// names in place.
uint32_t CMNameDeleteAll(int16_t file)
{
    std::vector<CMRefHandle> names;
    CMNameIndexWalkFile(
        gCMNames.index, file,
        [](void* data, void* user) -> int32_t {
            auto* e = static_cast<CMNameEntry*>(data);
            if (CMNameKind(e) == kCMRefLocalName)
                static_cast<std::vector<CMRefHandle>*>(user)->push_back(e->record);
            return 0;
        },
        &names);
    for (CMRefHandle h : names)
        if (CMNameEntryOf(h))
            if (uint32_t rc = CMNameDelete(h, nullptr)) return rc;
    return 0;
}

// An undefined any-file entry takes the new range. One that already stood for a name becomes
// kCMRefAnyFileName, which has no single range; an entry already of that kind stays so.
void CMNameAnyOnCreate(const char* text, const CMRefRecord* range)
{
    CMNameEntry* any = CMNameFindAny(text);
    if (!any) return;
    uint8_t kind = CMNameDefKind(any);
    if (kind == kCMRefLocalName) {
        CMNameRelease(any, kCMRefAnyFileName, kCMReleaseUndoable);
    } else if (kind == kCMRefDeleted) {
        // Dependants are kept because the entry gets a range at once, and they are told of it just
        // after.
        if (CMNameRelease(any, kCMRefLocalName, kCMReleaseUndoable | kCMReleaseKeepDependants)) return;
        CMNameDefSetRange(any, range);
        CMNameUsesChanged(any);
    }
}

// Suppose files 1 and 2 both have SALES, so the entry is kCMRefAnyFileName. Deleting the name in
// file 2 leaves a unique match and the entry takes the range of file 1; deleting that one too
// makes it undefined.
void CMNameRecheckAny(const char* text)
{
    CMNameEntry* any = CMNameFind(text, -2);
    if (!any) return;
    uint8_t kind = CMNameDefKind(any);
    if (kind == kCMRefLocalName) {
        CMNameRelease(any, kCMRefDeleted, kCMReleaseUndoable);
    } else if (kind == kCMRefAnyFileName) {
        const CMNameEntry* match;
        if (CMNameFindUnique(text, &match) != kCMRefLocalName) return;
        if (CMNameRelease(any, kCMRefLocalName, kCMReleaseUndoable | kCMReleaseKeepDependants)) return;
        CMNameDefSetRange(any, CMNameDef(match));
        CMNameUsesChanged(any);
    }
}

// Names the cell that lies columns and rows away from each label. With columns 1 and rows 0, a
// label in column 0, row 4 names column 1, row 4. Cells without a label, or with nothing after the
// prefix, are skipped. An error ends the run, and names made before it stay.
uint32_t CMNamesFromLabels(int16_t file, const CMRefRecord* reference, int32_t columns, int32_t rows)
{
    if (CMRefIsNotRange(reference)) return kCMNameErrNotRange;
    CMRefRecord range;
    if (uint32_t rc = CMRefResolve(reference, &range, 2)) return rc;
    for (uint32_t s = CMAddrSheet(range.first); s <= CMAddrSheet(range.last); ++s)
        for (uint32_t c = CMAddrColumn(range.first); c <= CMAddrColumn(range.last); ++c)
            for (uint32_t r = CMAddrRow(range.first); r <= CMAddrRow(range.last); ++r) {
                const char* label = CMLabelText(CMAddrMake(c, r, s));
                if (!label || !label[0] || !label[1]) continue;
                int32_t tc = int32_t(c) + columns, tr = int32_t(r) + rows;
                // A label whose target falls off the sheet is skipped without an error, such as
                // one in column 255 with columns 1.
                if (tc < 0 || tc > 255 || tr < 0 || tr > 65535) continue;
                // The label's text after its prefix, cut to the characters a name may have.
                const char* text = label + 1;
                size_t length = 0;
                // Counts characters while length adds up their bytes, so the cut falls between
                // characters and not inside one.
                for (uint32_t n = 0; n < kCMNameUserMax && text[length]; ++n)
                    length += CMMbCharLength(text + length);
                char name[3 * kCMNameUserMax + 1];
                std::memcpy(name, text, length);
                name[length] = '\0';
                if (uint32_t rc = CMNameCheckText(name)) return rc;
                CMRefHandle known;
                if (CMLookupName(name, file, &known) && CMNameEntryOf(known) &&
                    CMNameKind(CMNameEntryOf(known)) == kCMRefAnalysisName)
                    return kCMRefErrAnalysis;
                // A non-zero answer from the hook ends the whole run with 0, not just this label.
                if (Notice(file, kCEEventNameWithRange, name)) return 0;
                CMCellAddr target = CMAddrMake(uint32_t(tc), uint32_t(tr), s);
                CMRefHandle out;
                // 0x41 is flag 1, which re-points uses, and 0x40, which keeps the corners flag as
                // CMRefMakeRange set it.
                uint32_t rc = CMNameCreateForRange(name, target, target, 0x41, &out);
                Notice(file, kCEEventNameDefined, name);
                if (rc) return rc;
            }
    return 0;
}

// Begin and end must stay paired: the end call is made only after a successful begin. The second
// parameter is not read.
uint32_t CMRangeMarkChanged(const CMRefRecord* range, uint32_t)
{
    if (uint32_t rc = CMRangeChangeBegin(range, 0)) return rc;
    CMRangeChangeEnd();
    CMCompactRequest();
    return 0;
}

uint32_t CMRefMarkChanged(const CMRefRecord* reference)
{
    CMRefRecord range;
    if (uint32_t rc = CMRefResolve(reference, &range, 2)) return rc;
    return CMRangeMarkChanged(&range, 3);
}

// Drops the caches of the links bound to the file, then every name of the file. It stops at the
// first error, with earlier names already gone.
uint32_t CMFileNamesDrop(int16_t file)
{
    CMLinkForEach(
        [](int16_t link, void*) -> int32_t {
            CMLinkDropCache(link);
            return 0;
        },
        nullptr, file);
    std::vector<CMRefHandle> names;
    CMNameIndexWalkFile(
        gCMNames.index, file,
        [](void* data, void* user) -> int32_t {
            static_cast<std::vector<CMRefHandle>*>(user)->push_back(static_cast<CMNameEntry*>(data)->record);
            return 0;
        },
        &names);
    // Works by handle, looked up again before each use, because removing an annotation or an
    // earlier name can free the entry.
    for (CMRefHandle h : names) {
        CMNameEntry* e = CMNameEntryOf(h);
        if (!e) continue;
        if (e->annotation)
            if (uint32_t rc = CMNameSetAnnotation(nullptr, h)) return rc;
        if (!(e = CMNameEntryOf(h))) continue;
        // Range names are removed with re-pointing, so that formulas keep the text as an undefined
        // name; other kinds are deleted outright.
        uint32_t rc = CMNameKind(e) == kCMRefLocalName ? CMNameRemove(e, true) : CMRefDelete(h);
        if (rc) return rc;
    }
    return 0;
}
