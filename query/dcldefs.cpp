// The definitions of a context: created, selected, renamed, removed, restored and deleted,
// grouped by the file that holds their output, and their options.
#include "query/dcl_internal.h"

#include "core/dbase/dqc/dqc.h"

#include <cstring>

namespace {

// Keeps the definitions in a linked list that owns them, with an array rebuilt from it that gives
// each one an index. Groups, one for each output file, store those indexes rather than pointers,
// so a deletion must rebuild the array and then lower the stored indexes. The current definition
// is held as pointer and index together, and both are set whenever it changes. Calls that take a
// definition look it up in the array first, which raises kDCLErrNoQuery for a pointer that is not
// there. Removing can merely mark a definition, which keeps its index and membership, or delete it
// for good.
uint32_t IndexOf(DCLContext* c, const DCLQueryDef* q)
{
    for (uint32_t i = 0; i < c->count; ++i)
        if (c->array[i] == q) return i;
    DCLFail(c, kDCLErrNoQuery);
}

DCLQueryGroup* FindGroup(DCLContext* c, uint16_t file)
{
    // A group that is found also becomes the current group; when none matches, the current group
    // stays as it was.
    for (DCLQueryGroup* g = c->groups; g; g = g->next)
        if (g->fileId == file) return c->currentGroup = g;
    return nullptr;
}

void SetOption(DCLContext* c, uint32_t bit, uint32_t flag)
{
    DCLQueryDef* q = DCLCurrent(c);
    q->options = flag ? q->options | bit : q->options & ~bit;
    DCLRefreshViews(c, q);
}

}  // namespace

void DCLRebuildQueries(DCLContext* c)
{
    DCLFree(c->array);
    // Cleared before the allocation, so a failure there does not leave the context pointing at the
    // freed array. An empty list ends with a null array and a count of 0.
    c->array = nullptr;
    uint32_t n = 0;
    for (DCLQueryDef* q = c->list; q; q = q->next) ++n;
    c->count = n;
    if (!n) return;
    c->array = static_cast<DCLQueryDef**>(DCLAlloc(c, n * sizeof(DCLQueryDef*)));
    n = 0;
    for (DCLQueryDef* q = c->list; q; q = q->next) c->array[n++] = q;
}

void DCLJoinGroup(DCLContext* c, DCLQueryDef* q, uint16_t file)
{
    // Members are array indexes, so the definition must already be in the rebuilt array.
    uint32_t index = IndexOf(c, q);
    DCLQueryGroup* g = FindGroup(c, file);
    if (!g) {
        g = static_cast<DCLQueryGroup*>(DCLAlloc(c, sizeof(DCLQueryGroup)));
        g->fileId = file;
        DCLQueryGroup** tail = &c->groups;
        while (*tail) g->previous = *tail, tail = &(*tail)->next;
        *tail = g;
        ++c->groupCount;
        c->currentGroup = g;
    }
    // Joining twice changes nothing.
    for (uint32_t i = 0; i < g->memberCount; ++i)
        if (g->members[i] == index) return;
    // The member array grows by one: {0, 2} joined by index 3 becomes {0, 2, 3}. The old array is
    // freed after its contents are copied, so a failed allocation leaves the group intact.
    auto* members = static_cast<uint32_t*>(DCLAlloc(c, (g->memberCount + 1) * 4));
    if (g->memberCount) std::memcpy(members, g->members, g->memberCount * 4);
    members[g->memberCount++] = index;
    DCLFree(g->members);
    g->members = members;
}

void DCLLeaveGroup(DCLContext* c, uint32_t index, uint16_t file)
{
    DCLQueryGroup* g = FindGroup(c, file);
    if (g) {
        // The members are closed up in place: leaving with index 3 turns {1, 3, 4} into {1, 4}.
        // The array keeps its size.
        uint32_t n = 0;
        for (uint32_t i = 0; i < g->memberCount; ++i)
            if (g->members[i] != index) g->members[n++] = g->members[i];
        g->memberCount = n;
        // An empty group is unlinked and freed. The current group may have been this one, so it
        // falls back to the first group, or to null.
        if (!n) {
            (g->previous ? g->previous->next : c->groups) = g->next;
            if (g->next) g->next->previous = g->previous;
            DCLFree(g->members);
            DCLFree(g);
            --c->groupCount;
            c->currentGroup = c->groups;
        }
    }
    // The indexes in every group follow the array, from which the definition has gone: after index
    // 3 left, {1, 4} becomes {1, 3}. Skipping this would make members name the wrong definitions.
    for (DCLQueryGroup* h = c->groups; h; h = h->next)
        for (uint32_t i = 0; i < h->memberCount; ++i)
            if (h->members[i] && h->members[i] >= index) --h->members[i];
}

uint32_t DCLNewQuery(DCLContext* c)
{
    return DCLCall(c, [&] {
        auto* q = static_cast<DCLQueryDef*>(DCLAlloc(c, sizeof(DCLQueryDef)));
        q->serial = ++c->serial;
        q->recordsLimit = kDCLNoRecordsLimit;
        // Handles start at 1, so 0 is not given to a computed field.
        q->nextHandle = 1;
        DCLQueryDef** tail = &c->list;
        while (*tail) q->previous = *tail, tail = &(*tail)->next;
        *tail = q;
        // The rebuild sets the count, which the current index below depends on; the new definition
        // is last in the list. It joins no group here.
        DCLRebuildQueries(c);
        c->current = q;
        c->currentIndex = c->count - 1;
        std::memset(c->findState, 0, sizeof c->findState);
    });
}

uint32_t DCLSelectQuery(DCLContext* c, DCLQueryDef* q)
{
    return DCLCall(c, [&] {
        if (!c->count) DCLFail(c, kDCLErrNoQuery);
        // The pointer is looked up before its options are read, so one that is not in the array is
        // refused without being followed.
        uint32_t index = IndexOf(c, q);
        if (q->options & kDCLRemoved) DCLFail(c, kDCLErrRemoved);
        c->current = q;
        c->currentIndex = index;
        std::memset(c->findState, 0, sizeof c->findState);
    });
}

uint32_t DCLGetCurrentQuery(DCLContext* c, DCLQueryDef** out)
{
    return DCLCall(c, [&] { *out = DCLCurrent(c); });
}

void DCLDeleteQuery(DCLContext* c, DCLQueryDef* q)
{
    // Taken while the definition is still in the array, since the group and the current index are
    // corrected with it at the end.
    uint32_t index = IndexOf(c, q);
    DCLDropModify(c, q);  // its kept records name the tables that go now
    DCLQueryDef* wasCurrent = c->current;
    // A matrix that cannot be deleted just posts an error; raising here would leave the definition
    // half taken apart.
    for (uint32_t* m : {&q->filter, &q->joinFilter})
        if (*m && DQC_DeleteMatrix(m)) DCLPostError(c, kDCLErrMatrix, 0, 0);
    // Remembered now because the output table is freed before the group is left.
    bool hadOutput = q->output != nullptr;
    uint16_t outputFile = hadOutput ? q->output->fileId : 0;
    while (DCLFieldEntry* f = q->fields) {
        q->fields = f->next;
        DCLFreeField(q, f);  // its block is relative to the output
    }
    DCLFreeTable(q->output);
    DCLFree(q->fieldArray);
    while (DCLTableEntry* t = q->tables) {
        q->tables = t->next;
        DCLFreeTable(t);
    }
    DCLFree(q->name);
    DCLClearValues(q);
    (q->previous ? q->previous->next : c->list) = q->next;
    if (q->next) q->next->previous = q->previous;
    DCLFree(q);
    // The array is rebuilt before the group is left, so the lowered member indexes match it.
    DCLRebuildQueries(c);
    if (hadOutput) DCLLeaveGroup(c, index, outputFile);
    if (wasCurrent != q) {
        // Another definition stays current and just moves down if it stood after the deleted one:
        // index 4 becomes 3 when 2 goes.
        if (c->currentIndex > index) --c->currentIndex;
        return;
    }
    // The one before the deleted definition becomes current: deleting 2 selects 1, and deleting 0
    // selects the new 0. When the last one goes, current is null and the index 0.
    uint32_t next = index ? index - 1 : 0;
    c->current = next < c->count ? c->array[next] : nullptr;
    c->currentIndex = c->current ? next : 0;
}

uint32_t DCLRemoveQuery(DCLContext* c, DCLQueryDef* q, uint32_t action)
{
    return DCLCall(c, [&] {
        if (!c->count) DCLFail(c, kDCLErrNoQuery);
        if (!q) q = DCLCurrent(c);
        IndexOf(c, q);
        // 1 marks the definition as removed, 2 restores it by clearing both removal flags, and 3
        // and 4 both delete it, after which q is no longer valid. Any other action raises
        // kDCLErrFailed.
        switch (action) {
        case 1:
            q->options |= kDCLRemoved;
            break;
        case 2:
            q->options &= ~(kDCLRemoved | kDCLRemovedWithFile);
            break;
        case 3:
        case 4:
            DCLDeleteQuery(c, q);
            break;
        default:
            DCLFail(c, kDCLErrFailed);
        }
        std::memset(c->findState, 0, sizeof c->findState);
    });
}

uint32_t DCLRenameQuery(DCLContext* c, const char* name)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        uint32_t hash = DCLNameHash(name);
        // A name has to be unique among the definitions of the current file that are not removed.
        // Without a document or a group there is nothing to compare with.
        if (DCLQueryGroup* g = c->doc ? FindGroup(c, c->doc->CurrentFile()) : nullptr) {
            for (uint32_t i = 0; i < g->memberCount; ++i) {
                DCLQueryDef* other = c->array[g->members[i]];
                // The hash sorts out most names cheaply; as different names can share one, the
                // texts decide.
                if (other != q && !(other->options & kDCLRemoved) && other->nameHash == hash && other->name &&
                    DCLSameName(other->name, name))
                    DCLFail(c, kDCLErrNameUsed);
            }
        }
        // Kept also before the definition has a file: it is saved with it.
        q->nameHash = hash;
        // Copied before the old name is freed, so name may point at the definition's present name.
        char* copy = DCLCopyText(c, name);
        DCLFree(q->name);
        q->name = copy;
    });
}

uint32_t DCLListActiveQueries(DCLContext* c, uint32_t* count, DCLQueryDef** out)
{
    uint32_t written = 0;
    if (DCLQueryGroup* g = c->doc ? FindGroup(c, c->doc->CurrentFile()) : nullptr) {
        // On entry *count is the room in out; on return it is the number written, which is lower
        // when removed definitions are skipped.
        uint32_t n = *count < g->memberCount ? *count : g->memberCount;
        for (uint32_t i = 0; i < n; ++i) {
            DCLQueryDef* q = c->array[g->members[i]];
            if (!(q->options & kDCLRemoved)) out[written++] = q;
        }
    }
    *count = written;
    return 0;
}

uint32_t DCLGetRunFlags(DCLContext* c, uint32_t* out)
{
    return DCLCall(c, [&] { *out = DCLCurrent(c)->runFlags; });
}

uint32_t DCLSetUniqueRecords(DCLContext* c, uint32_t flag)
{
    return DCLCall(c, [&] { SetOption(c, kDCLUnique, flag); });
}

uint32_t DCLSetAutoRefresh(DCLContext* c, uint32_t flag)
{
    return DCLCall(c, [&] { SetOption(c, kDCLAutoRefresh, flag); });
}

uint32_t DCLSetRecordsLimited(DCLContext* c, uint32_t flag)
{
    return DCLCall(c, [&] { SetOption(c, kDCLRecordsLimited, flag); });
}

uint32_t DCLSetOption10(DCLContext* c, uint32_t flag)
{
    return DCLCall(c, [&] { SetOption(c, kDCLOption10, flag); });
}

uint32_t DCLSetSampleCriteria(DCLContext* c, uint32_t flag)
{
    return DCLCall(c, [&] { SetOption(c, kDCLSampleCriteria, flag); });
}

uint32_t DCLGetOption(DCLContext* c, uint32_t bit, uint8_t* out)
{
    // The result is made 1 or 0, since a bit above the low byte would be lost in the uint8_t.
    return DCLCall(c, [&] { *out = (DCLCurrent(c)->options & bit) ? 1 : 0; });
}

uint32_t DCLGetRecordsLimitMax(DCLContext* c, uint32_t* out)
{
    return DCLCall(c, [&] { *out = DCLCurrent(c)->recordsLimit; });
}

uint32_t DCLGetQueryName(DCLContext* c, DCLQueryDef* q, const char** out)
{
    return DCLCall(c, [&] {
        // Checks a given definition, and with q null raises when there is no current one, so the
        // next line can read the name. The pointer handed out is the definition's own text and
        // ends with a rename or deletion.
        IndexOf(c, q ? q : DCLCurrent(c));
        *out = (q ? q : c->current)->name;
    });
}

uint32_t DCLGetFileQueries(DCLContext* c, uint32_t count, DCLQueryDef** out)
{
    // Removed definitions are included here, unlike in DCLListActiveQueries. Entries of out beyond
    // the group's members are not written.
    if (DCLQueryGroup* g = c->doc ? FindGroup(c, c->doc->CurrentFile()) : nullptr)
        for (uint32_t i = 0; i < count && i < g->memberCount; ++i) out[i] = c->array[g->members[i]];
    return 0;
}

uint32_t DCLSetRecordsLimitMax(DCLContext* c, uint32_t value)
{
    return DCLCall(c, [&] {
        DCLCurrent(c)->recordsLimit = value;
        DCLRefreshViews(c, c->current);
    });
}

uint32_t DCLFileClosing(DCLContext* c, uint16_t file)
{
    return DCLCall(c, [&] {
        DCLQueryGroup* g = FindGroup(c, file);
        if (!g) return;
        // The file's definitions go with it, the group with its last member.
        while (g && g->memberCount) {
            // The first member is taken each time, because every deletion closes up the member
            // list and shifts the indexes.
            DCLQueryDef* q = c->array[g->members[0]];
            q->options |= kDCLRemovedWithFile;
            // Noted before the deletion: the group is freed with its last member, so g must not be
            // read again after that.
            bool last = g->memberCount == 1;
            DCLDeleteQuery(c, q);
            if (last) g = nullptr;
        }
        // Tables of the closing file read by definitions of other files lose their reference.
        for (DCLQueryDef* q = c->list; q; q = q->next) {
            // Definitions that are removed, have no output, or have their output in the closing
            // file are passed over.
            if ((q->options & kDCLRemoved) || !q->output || q->output->fileId == file) continue;
            for (DCLTableEntry* t = q->tables; t; t = t->next) {
                if (t->fileId != file || !t->reference) continue;
                // Kinds 3 and 7 become 7 and the others 8. The entry itself stays in the
                // definition, with a null reference.
                t->kind = t->kind == 3 || t->kind == 7 ? 7 : 8;
                DCLFree(t->reference);
                t->reference = nullptr;
            }
        }
    });
}

uint32_t DCLTableDisconnected(DCLContext* c)
{
    return DCLCall(c, [&] {
        // Every definition is visited, removed ones too. A table entered as external whose
        // reference no longer leads to an external name loses the reference but keeps its entry,
        // so DCLResolveInputs can attach it again.
        for (DCLQueryDef* q = c->list; q; q = q->next)
            for (DCLTableEntry* t = q->tables; t; t = t->next)
                if (t->kind == kCMRefAnalysisName && t->reference && !DCLIsExternal(t->reference)) {
                    DCLFree(t->reference);
                    t->reference = nullptr;
                }
    });
}
