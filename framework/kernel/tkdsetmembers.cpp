// The member set of list data sets: name, child links, lookup by path, removal of all.
#include "framework/kernel/tkdset.h"

#include "framework/kernel/tkdset_internal.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

TKcNRoot* AsNamed(TKcObject* object) { return TKCastTo<TKcNRoot>(object, kTKcNRootId); }

}  // namespace

TKcMemberSet::TKcMemberSet(TKcDSet* set) : set(set)
{
    children = new (kTKAllocTracked, kTKGeneralPool) TKcObjList(0);
}

TKcMemberSet::~TKcMemberSet() { TKMemFree(name); }

void TKcMemberSet::DisposeChild(TKcObject* child, uint16_t mode) { TKObjectDelete(set, child, mode); }

void TKcMemberSet::SetName(const char* text)
{
    char* copy = nullptr;
    if (text && *text) {
        const size_t n = std::strlen(text) + 1;
        copy = static_cast<char*>(TKMemAlloc(kTKGeneralPool, n, 0, kTKCleanupKeep));
        std::memcpy(copy, text, n);
    }
    TKMemFree(name);
    name = copy;
}

void TKcMemberSet::GetName(char* buffer, size_t size) const
{
    if (!size) return;
    char* out = buffer;
    TKCopyTruncatedRecord r{name ? name : "", -1, &out, uint32_t(size), 0, 1};
    TKStrCopyTruncated(&r);
}

TKcNRoot* TKcMemberSet::FindChild(const char* path)
{
    if (!children || !path) return nullptr;
    for (TKListLink* l = children->First(); l != &children->sentinel; l = l->next) {
        TKcNRoot* child = AsNamed(l->object);
        if (!child || !child->HasName()) continue;
        const char* rest = nullptr;
        if (!child->MatchName(path, &rest)) continue;
        if (!rest || !child->IsDSet()) return child;
        if (TKcNRoot* found = static_cast<TKcDSet*>(child)->FindChildByName(rest)) return found;
    }
    return nullptr;
}

TKcDSetChildIter* TKcMemberSet::NewIterator(uint16_t filter)
{
    if (!children) return nullptr;
    return new (kTKAllocTracked, kTKGeneralPool) TKcDSetChildIter(children, filter, 0);
}

TKcObjNode* TKcMemberSet::Add(TKcObject* child, uint16_t mode)
{
    if (!children) TKThrow(kTKErrBadArgument);  // the set has let all its members go
    auto* node = new (TKAllocType(mode), kTKGeneralPool) TKcObjNode(child, 0);
    children->Insert(&node->link, children->Last(), mode);
    return node;
}

TKcObject* TKcMemberSet::Detach(TKcObject* child, uint16_t mode)
{
    TKcObjNode* node = children ? TKFindNode(children, child) : nullptr;
    if (!node) return nullptr;
    TKDropNode(children, node, mode, true);
    return child;
}

void TKDSetRemoveAllMembers(TKcMemberSet* members, uint16_t mode)
{
    TKcObjList* list = members->children;
    if (!list) return;
    while (!list->Empty()) {
        TKcObject* child = list->First()->object;
        if (mode == kTKUndoMode)
            TKNodeOfLink(list->First())->UndoableDelete();
        else
            members->Detach(child, mode);
        members->DisposeChild(child, mode);
    }
    if (mode == kTKUndoMode) {
        TKUndoSaveWord(&members->children, kTKUndoMode);
        list->Discard();
    } else {
        delete list;
    }
    members->children = nullptr;
}

TKcObject* TKCreateByClassId(TKClassId classId, TKcDSet* owner, uint16_t zone, TKcObject* attachObject,
                             bool attachFlag)
{
    return owner ? owner->NewChild(classId, nullptr, attachObject, zone, attachFlag) : nullptr;
}

void TKDetachMemberList(TKcDSet* owner, TKcObjList** list, uint16_t mode)
{
    TKcObjList* members = *list;
    if (!members) return;
    while (!members->Empty()) {
        TKcObjNode* node = TKNodeOfLink(members->First());
        TKcObject* member = node->link.object;
        TKDropNode(members, node, mode == kTKUndoMode ? mode : 0, false);
        owner->DeleteChild(member, mode);
    }
    if (mode == kTKUndoMode) {
        TKUndoSaveWord(list, kTKUndoMode);
        members->Discard();
    } else {
        delete members;
    }
    *list = nullptr;
}

void TKDetachMemberSet(TKcDSet* owner, TKcPtrArray** set, uint16_t mode)
{
    TKcPtrArray* members = *set;
    if (!members) return;
    for (int32_t i = int32_t(members->Count()) - 1; i >= 0; --i) {
        TKcObject* member = members->RemoveRange(i, 1, mode);
        if (member) owner->DeleteChild(member, mode);
    }
    if (mode == kTKUndoMode) {
        TKUndoSaveWord(set, kTKUndoMode);
        members->DeleteUndoable();
    } else {
        delete members;
    }
    *set = nullptr;
}

void TKDSetSaveMembers(TKcMemberSet* members, TKArchiveRecord* record)
{
    TKArchiveBeginList(record);
    if (TKcObjList* list = members->children) {
        for (TKListLink* l = list->First(); l != &list->sentinel; l = l->next) {
            TKcNRoot* child = AsNamed(l->object);
            if (child && child->AcceptsArchive(record->saving)) TKArchiveWriteObject(record, child);
        }
    }
    TKArchiveEndList(record);
}

TKcNRoot* TKListCallUntil(TKcMemberSet* members, const char* name)
{
    if (!members->children) return nullptr;
    for (TKListLink* l = members->children->First(); l != &members->children->sentinel; l = l->next) {
        auto* index = TKCastTo<TKcNameIndexObj>(l->object, kTKcNameIndexId);
        if (TKcNRoot* found = index ? index->Find(name) : nullptr) return found;
    }
    return nullptr;
}
