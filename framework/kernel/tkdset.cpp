// The data-set contract: cached owner answers, named owner, separators, children by tool.
#include "framework/kernel/tkdset.h"

#include "framework/kernel/tkcollectioniface.h"
#include "framework/kernel/tkdset_internal.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"

TKcDSet::TKcDSet(uintptr_t context, TKcNRoot* owner, uint16_t mode) : TKcNRoot(owner), context(context)
{
    classTag = "DSet";
    if (owner) {
        ownerContext = owner->GetContainer();
        ownerIndexHost = owner->GetIndexHost();
    }
    TKConstructed(this, mode);
}

void* TKcDSet::CastTo(TKClassId id)
{
    if (id == kTKcDSetId) return static_cast<TKcObject*>(this);
    return TKcNRoot::CastTo(id);
}

void TKcDSet::Save(TKArchiveRecord* record) { TKPersistSaveHeader(this, record); }
void TKcDSet::Load(TKArchiveRecord* record) { TKPersistLoadHeader(this, record); }

TKcNRoot* TKcDSet::GetNamedOwner()
{
    if (HasName() || !owner) return this;
    return owner->GetNamedOwner();
}

TKcViewData* TKcDSet::ViewOf(TKcObject*) { return nullptr; }
TKcNRoot* TKcDSet::FindChildByName(const char*) { return nullptr; }
TKcDSetChildIter* TKcDSet::NewChildIterator(uint16_t) { return nullptr; }
void TKcDSet::GetTypeName(char*, size_t) {}

const char* TKcDSet::FindLastSeparator(const char* text)
{
    const char separator = GetSeparator();
    const char* found = nullptr;
    for (const char* p = text; p && *p; ++p) {
        if (*p == separator) found = p + 1;
    }
    return found;
}

TKcObject* TKcDSet::NewChild(TKClassId classId, const char* name, TKcObject* attachObject,
                             uint16_t cleanupMode, bool attachFlag)
{
    return TKCreateObject(this, classId, name, attachObject, cleanupMode, attachFlag);
}

void TKcDSet::DeleteChild(TKcObject* child, uint16_t mode)
{
    // An item left in the collection would be deleted again with the data set.
    if (auto* items = static_cast<TKcCollectionIface*>(CastTo(kTKTraitCollectionIface)))
        TKCollectionIfaceRemove(items, child, mode);
    TKObjectDelete(this, child, mode);
}
TKcObject* TKcDSet::DetachChild(TKcObject*, uint16_t) { return nullptr; }
TKcObjNode* TKcDSet::AddChild(TKcObject*, uint16_t) { return nullptr; }

void TKDropNode(TKcList* list, TKcObjNode* node, uint16_t mode, bool undoableInAnyMode)
{
    list->Remove(&node->link, 1, mode);
    if (mode == 0)
        delete node;
    else if (mode == kTKUndoMode || undoableInAnyMode)
        node->UndoableDelete();
}
