// Index hosts: indexes made on demand in order-number order, found by class, kind and name,
// saved and loaded with their scope.
#include "framework/kernel/tkindexhost.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdset_internal.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkstream_internal.h"
#include "framework/kernel/tkundo.h"

#include <cstring>
#include <vector>

namespace {

// One index of the host: the node's object is the index.
class TKcIndexHostEntry final : public TKcObjNode {
public:
    // Takes its base part in kTKModeBase and passes the real mode to TKConstructed in its body,
    // when order and classId are already set.
    TKcIndexHostEntry(TKcObject* index, uint32_t order, TKClassId classId, uint16_t mode)
        : TKcObjNode(index, kTKModeBase), order(order), classId(classId)
    {
        TKConstructed(this, mode);
    }
    // Sort key of the ring: FindOrCreateIndex stops its walk at the first entry with a smaller
    // number, so entries must stay in descending order.
    uint32_t order;
    // The class FindOrCreateIndex was asked for, or after a load the one the index reports;
    // searches by class compare this and not the object.
    TKClassId classId;
};

// The indexes that kinds of named object ask for, X(kind id, class id, order number).
#define TK_INDEX_KINDS(X) \
    X(kVRDPropDocuments, kVRDcFileIDXId, 10100) \
    X(0x01007C23, kDRChartNameIndexClass, 9700) \
    X(0x01007C24, kDRDrawNameIndexClass, 9800) \
    X(0x01007C25, kDREmbedNameIndexClass, 9500) \
    X(0x01007C26, kDRMapNameIndexClass, 9600) \
    X(0x01007C29, kDRQueryNameIndexClass, 8900) \
    X(0x01007C2B, kDRDataLinkTableNameIndexClass, 9300) \
    X(0x01007C2C, 0x01620C00, 10000) \
    X(0x01007C2E, 0x015E1A00, 8600) \
    X(0x01007C2F, kDRWebNameIndexClass, 8700)

struct IndexKind {
    uint32_t kind;
    TKClassId classId;
    uint32_t order;
};

// Rows need no sorting by order number, since FindOrCreateIndex finds the place in the ring. Kind
// 0x01007C23, for example, leads to kDRChartNameIndexClass at 9700.
constexpr IndexKind kIndexKinds[] = {
#define TK_INDEX_KIND_ROW(kind, classId, order) {kind, classId, order},
    TK_INDEX_KINDS(TK_INDEX_KIND_ROW)
#undef TK_INDEX_KIND_ROW
};

// The cast is unchecked, so callers must stop before the sentinel, which is no entry.
TKcIndexHostEntry* EntryOf(TKListLink* link) { return static_cast<TKcIndexHostEntry*>(TKNodeOfLink(link)); }

// Gives null for an object that is not a name index; Load and FindOrCreateIndex rely on that to
// reject one.
TKcNameIndexObj* IndexOf(TKcObject* object) { return TKCastTo<TKcNameIndexObj>(object, kTKcNameIndexId); }

// Puts the new entry directly behind the link passed in, which need not be the last; the sentinel
// there means the front. The caller answers for the descending order, as nothing is compared here.
void Append(TKcObjList* entries, TKcNameIndexObj* index, uint32_t order, TKClassId classId, TKListLink* after,
            uint16_t mode)
{
    auto* entry = new (TKAllocType(mode), kTKGeneralPool) TKcIndexHostEntry(index, order, classId, 0);
    entries->Insert(&entry->link, after, mode);
}

}  // namespace

TKcIndexHost::TKcIndexHost(TKcDSet* scope) : scope(scope)
{
    entries = new (kTKAllocTracked, kTKGeneralPool) TKcObjList(0);
}

// The indexes go with their host, through the scope that made them: a scope that keeps no
// children would leave them to nobody.
TKcIndexHost::~TKcIndexHost() { TKDetachMemberList(scope, &entries, 0); }

void TKcIndexHost::UndoableDelete() { TKDetachMemberList(scope, &entries, kTKUndoMode); }

void TKcIndexHost::Save(TKArchiveRecord* record)
{
    // Collected beforehand because the count is written ahead of the orders. Indexes that are not
    // persistent are left out of both passes.
    std::vector<TKcIndexHostEntry*> saved;
    for (TKListLink* l = First(); l != End(); l = l->next) {
        if (IndexOf(l->object)->IsPersistent()) saved.push_back(EntryOf(l));
    }
    TKcArchive* a = record->saving;
    a->BeginRecord(kTKTagIndexHost);
    TKArchivePutWord(a, uint32_t(saved.size()));
    for (TKcIndexHostEntry* entry : saved) TKArchivePutWord(a, entry->order);
    a->EndRecord();
    // The objects follow the closed record in the same sequence as their order numbers; Load pairs
    // the two by position alone.
    for (TKcIndexHostEntry* entry : saved) TKArchiveWriteObject(record, entry->link.object);
}

void TKcIndexHost::Load(TKArchiveRecord* record)
{
    // The orders come first and the indexes after them; an entry is made only once its
    // index is there, so a damaged file leaves the host with whole entries only.
    if (!entries) TKThrow(kTKErrBadArgument);  // a host deleted undoably loads nothing
    TKcArchive* a = record->loading;
    a->BeginRecord(kTKTagIndexHost);
    const uint32_t count = TKArchiveGetWord(a);
    std::vector<uint32_t> orders;
    for (uint32_t i = 0; i < count; ++i) orders.push_back(TKArchiveGetWord(a));
    a->EndRecord();
    for (uint32_t order : orders) {
        TKcObject* object = TKArchiveReadObject(record, scope);
        TKcNameIndexObj* index = IndexOf(object);
        // An object of another class is deleted before the error is raised, as neither the scope
        // nor an entry holds it yet.
        if (!index) {
            TKObjectDelete(scope, object, 0);
            TKStreamFail(kTKErrTruncateFailed);
        }
        scope->AddChild(index, 0);
        // Each entry goes to the end without a look at its number, so the descending order comes
        // from the sequence Save wrote.
        Append(entries, index, order, index->GetClassId(), entries->Last(), 0);
    }
}

// Without a list both this and End answer null, so loops that run until End do no turn and need no
// check of their own.
TKListLink* TKcIndexHost::First() { return entries ? entries->First() : nullptr; }
TKListLink* TKcIndexHost::End() { return entries ? &entries->sentinel : nullptr; }

TKcIterIface* TKcIndexHost::NewIterator()
{
    TKcListIter* it = entries ? entries->NewIterator() : nullptr;
    return it ? static_cast<TKcIterIface*>(it) : nullptr;
}

// Walks the entries whose number is at least the one asked for and answers the first of that
// class. If none is found, the new one goes behind the last entry passed: among 10100, 9700 and
// 8600, a new class at 9700 lands between 9700 and 8600. An index of the class with a smaller
// number is not seen, and a second one is made.
TKcNameIndexObj* TKcIndexHost::FindOrCreateIndex(TKClassId classId, uint32_t order, uint16_t mode)
{
    if (!entries) return nullptr;
    TKListLink* after = &entries->sentinel;
    for (TKListLink* l = entries->First(); l != &entries->sentinel && EntryOf(l)->order >= order;
         l = l->next) {
        if (EntryOf(l)->classId == classId) return IndexOf(l->object);
        after = l;
    }
    TKcObject* made = scope->NewChild(classId, nullptr, nullptr, mode, false);
    TKcNameIndexObj* index = IndexOf(made);
    // The entry is made only after this check, so a child that is no name index is deleted again
    // and the ring stays unchanged.
    if (!index) {
        if (made) scope->DeleteChild(made, 0);
        return nullptr;
    }
    Append(entries, index, order, classId, after, mode);
    return index;
}

// When several indexes hold the name, the one with the highest order number wins, since the ring
// is descending.
TKcNRoot* TKcIndexHost::FindInIndexes(const char* name)
{
    for (TKListLink* l = First(); l != End(); l = l->next) {
        if (TKcNRoot* found = IndexOf(l->object)->Find(name)) return found;
    }
    return nullptr;
}

// Unlike FindOrCreateIndex, looks at entries of any order number and makes nothing.
TKcNameIndexObj* TKcIndexHost::FindIndex(TKClassId classId)
{
    for (TKListLink* l = First(); l != End(); l = l->next) {
        if (EntryOf(l)->classId == classId) return IndexOf(l->object);
    }
    return nullptr;
}

// Asks the existing indexes first, so one that accepts the kind is used even if the table names
// another class. A kind that is neither accepted nor in the table gives null.
TKcNameIndexObj* TKcIndexHost::IndexForKind(uint32_t kindId)
{
    for (TKListLink* l = First(); l != End(); l = l->next) {
        if (IndexOf(l->object)->AcceptsId(kindId)) return IndexOf(l->object);
    }
    for (const IndexKind& k : kIndexKinds) {
        if (k.kind == kindId) return FindOrCreateIndex(k.classId, k.order, 0);
    }
    return nullptr;
}

TKcNameIndexObj* TKcIndexHost::FindIndexByName(const char* name)
{
    TKcIterIface* it = NewIterator();
    if (!it) return nullptr;
    TKcNameIndexObj* found = nullptr;
    // The step to the next item still runs once after a match; the result is kept in found, so
    // that does no harm.
    for (TKcObject* item = it->First(); item && item != TKEnumEnd && !found; item = it->Next()) {
        TKcNameIndexObj* index = IndexOf(item);
        const char* own = index ? index->GetEntryName(0) : nullptr;
        if (own && name && std::strcmp(own, name) == 0) found = index;
    }
    // The interface part has a protected destructor that is not virtual, so the iterator must be
    // deleted through the whole object.
    DeleteObject(it->GetNamedObject());
    return found;
}
